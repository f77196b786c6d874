/*
 * Edits the variable part of a commission type: volume bands, reached from two grids that share
 * qryComissaoVarVolume, and premiums for each sales indicator. Band actions from either grid meet
 * in editaFaixaVolume or excluiFaixaVolume, which work on the query's current row, so that row
 * must be right before they are called. New rows get their keys and defaults in the AfterInsert
 * handlers, and a band is checked in BeforePost, where a refusal stops the post by Abort. Premiums
 * follow the current row of qryMetas; their rows are prepared by a database routine inside a
 * transaction that lasts until the window shows.
 */
#include "commission/U_Tipo_Comissao_Detalhe.h"

#include "commission/CamposDataSet.h"
#include "commission/U_Tipo_Comissao_Detalhe_VarIndicador.h"
#include "commission/U_Tipo_Comissao_Detalhe_VarVolume.h"
#include "commission/ValidacaoFaixaVolume.h"

#include "data/U_Rotinas.h"

#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TQuery.h"
#include "db/Transacao.h"
#include "vcl/Dialogs.h"
#include "vcl/TApplication.h"
#include "vcl/TSpeedButton.h"
#include "vcl/TcxGrid.h"
#include "vcl/TcxGridDBTableView.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <memory>

using namespace talvo;
using namespace talvo::vcl;

// The variable commission: the volume bands and the premiums of each sales indicator.

namespace {

// The column order matters: qryComissaoVarVolumeBeforePost reads the band's id as Fields(0) and
// its indicator as Fields(1).
const char* const kFaixasDoTipo = R"(SELECT /*PRG#4746*/ id_comissao_variavel_volume, id_meta_venda
  FROM talvo_fin.comissao_variavel_volume
 WHERE id_tipo_comissao = :id_tipo_comissao)";

const char* const kVariacaoComissao =
    "BEGIN TALVO_VEN.PKG_META_VENDA_DESEMPENHO.inserir_Variacao_Da_Comissao("
    ":p_id_meta_venda, :p_id_tipo_comissao); END;";

// The caller owns the query and must set its parameters before it opens or executes it. Being
// separate from the form's own queries, it does not move the row the user stands on.
std::unique_ptr<db::TQuery> consultaAvulsa(QObject* dono, const char* sql) {
    auto q = std::make_unique<db::TQuery>(dono);
    q->setDatabaseName(QStringLiteral("Data_base"));
    q->SQL().setText(QString::fromUtf8(sql));
    return q;
}

// The band windows are made for one use and freed when it ends, also when it fails.
template <class Janela> struct JanelaAvulsa {
    Janela* janela = vcl::TForm::Create<Janela>(Application()->Handle());
    ~JanelaAvulsa() { janela->Free(); }
    Janela* operator->() const { return janela; }
};

} // namespace

// Active is tested first, so a closed query counts as having no bands and both buttons go off. It
// runs when the query opens and again after the actions of this tab, which may add the first band
// or remove the last.
void TF_Tipo_Comissao_Detalhe::regraBotoesVolume() {
    const bool temFaixas = qryComissaoVarVolume->Active() && !qryComissaoVarVolume->IsEmpty();
    BTN_ModificarVolume->setEnabled(temFaixas);
    BTN_ExcluirVolume->setEnabled(temFaixas);
}

// Binds the type and the current indicator at each opening, so closing and reopening the query is
// how the premiums follow a change of indicator. With qryMetas closed or empty the indicator is
// passed as a null Variant rather than read from a row that is not there.
void TF_Tipo_Comissao_Detalhe::qryComissaoVarIndicadorBeforeOpen(db::TDataSet*) {
    campos::numeroParam(qryComissaoVarIndicador, QStringLiteral("id_tipo_comissao"), idDoTipo());
    campos::numeroParam(qryComissaoVarIndicador, QStringLiteral("id_meta_venda"),
                        qryMetas->Active() && !qryMetas->IsEmpty()
                            ? qryMetas->FieldByName(QStringLiteral("id_meta_venda"))->Value()
                            : Variant());
}

void TF_Tipo_Comissao_Detalhe::qryComissaoVarIndicadorAfterOpen(db::TDataSet* dataSet) {
    for (const char* campo : {"aliquota", "faixa_inicial", "faixa_final"})
        dataSet->FieldByName(QString::fromLatin1(campo))->setDisplayFormat(QStringLiteral("0.00"));
}

// The leading comma in the limits' format asks for thousands separators, so 12500 is shown like
// 12,500.00, while a rate of 2.5 reads 2.50.
void TF_Tipo_Comissao_Detalhe::qryComissaoVarVolumeAfterOpen(db::TDataSet* dataSet) {
    dataSet->FieldByName(QStringLiteral("aliquota"))->setDisplayFormat(QStringLiteral("0.00"));
    dataSet->FieldByName(QStringLiteral("faixa_inicial"))->setDisplayFormat(QStringLiteral(",0.00"));
    dataSet->FieldByName(QStringLiteral("faixa_final"))->setDisplayFormat(QStringLiteral(",0.00"));
    regraBotoesVolume();
}

// The key is taken from the sequence as soon as the row is inserted, not when it is posted. The
// row also copies the ids of the current type and the current indicator, so MainTable and qryMetas
// must both stand on the intended row.
void TF_Tipo_Comissao_Detalhe::qryComissaoVarIndicadorAfterInsert(db::TDataSet* dataSet) {
    dataSet->FieldByName(QStringLiteral("ID_COMISSAO_VARIAVEL_INDICADOR"))
        ->setValue(ProximoSequencial(QStringLiteral("TALVO_FIN.SQ_COMISSAO_VARIAVEL_INDICADOR")));
    dataSet->FieldByName(QStringLiteral("ID_TIPO_COMISSAO"))
        ->setValue(MainTable->FieldByName(QStringLiteral("ID_TIPO_COMISSAO"))->Value());
    dataSet->FieldByName(QStringLiteral("ID_META_VENDA"))
        ->setValue(qryMetas->FieldByName(QStringLiteral("ID_META_VENDA"))->Value());
    for (const char* campo : {"FAIXA_INICIAL", "FAIXA_FINAL", "ALIQUOTA"})
        dataSet->FieldByName(QString::fromLatin1(campo))->setValue(0.0);
    dataSet->FieldByName(QStringLiteral("TIPO_COMISSAO"))->setValue(QStringLiteral("F"));
}

// Unlike a premium, a new band gets no indicator here; BeforePost reads ID_META_VENDA as the row
// holds it by then.
void TF_Tipo_Comissao_Detalhe::qryComissaoVarVolumeAfterInsert(db::TDataSet* dataSet) {
    dataSet->FieldByName(QStringLiteral("ID_COMISSAO_VARIAVEL_VOLUME"))
        ->setValue(ProximoSequencial(QStringLiteral("TALVO_FIN.SQ_COMISSAO_VARIAVEL_VOLUME")));
    dataSet->FieldByName(QStringLiteral("ID_TIPO_COMISSAO"))
        ->setValue(MainTable->FieldByName(QStringLiteral("ID_TIPO_COMISSAO"))->Value());
    dataSet->FieldByName(QStringLiteral("BASE_CALCULO"))->setValue(QStringLiteral("P"));
    for (const char* campo : {"FAIXA_INICIAL", "FAIXA_FINAL", "ALIQUOTA"})
        dataSet->FieldByName(QString::fromLatin1(campo))->setValue(0.0);
}

// Checks run from the cheap to the costly: first the row's own values, then the comparison with
// the stored bands, which may need a query. The base's description is filled in between, so a row
// refused by the second check already carries it.
void TF_Tipo_Comissao_Detalhe::qryComissaoVarVolumeBeforePost(db::TDataSet* dataSet) {
    auto valor = [dataSet](const char* campo) {
        return dataSet->FieldByName(QString::fromLatin1(campo))->Value();
    };
    const FaixaVolume faixa{valor("FAIXA_INICIAL"), valor("FAIXA_FINAL"),
                            valor("ALIQUOTA"),      valor("BASE_CALCULO"),
                            valor("ID_META_VENDA"), valor("ID_COMISSAO_VARIAVEL_VOLUME")};
    // Abort leaves by an exception, so no refusal returns to the checks below and the row is not
    // posted.
    auto recusa = [](const QString& mensagem) {
        MessageDlg(mensagem, TMsgDlgType::mtError, {TMsgDlgBtn::mbOK}, QStringLiteral("Atenção"));
        Abort();
    };
    if (auto r = ValidacaoFaixaVolume::validaValores(faixa)) recusa(*r);
    // A base without a known description leaves BASE_CALCULO_DESCRICAO as it was.
    if (auto descricao = ValidacaoFaixaVolume::descricaoBase(valor("BASE_CALCULO").asString()))
        dataSet->FieldByName(QStringLiteral("BASE_CALCULO_DESCRICAO"))->setValue(*descricao);
    const Variant tipoDaFaixa = valor("ID_TIPO_COMISSAO");
    // Passed as a function, so the stored bands are read only if the validator asks for them. The
    // capture of tipoDaFaixa by reference requires that it be called before this handler returns.
    // Each band comes with its id, and faixa carries its own id too, which lets a band be told
    // apart from its stored copy.
    auto gravadas = [this, &tipoDaFaixa]() {
        std::unique_ptr<db::TQuery> faixas = consultaAvulsa(this, kFaixasDoTipo);
        campos::numeroParam(faixas.get(), QStringLiteral("id_tipo_comissao"), tipoDaFaixa);
        faixas->Open();
        QList<FaixaGravada> lidas;
        for (; !faixas->Eof(); faixas->Next())
            lidas.append({faixas->Fields(0)->Value(), faixas->Fields(1)->Value()});
        return lidas;
    };
    if (auto r = ValidacaoFaixaVolume::validaIndicador(faixa, gravadas)) recusa(*r);
}

// Common path of both grids for adding, changing and viewing a band. The caller passes 0 or 1 as
// baseCalculo, depending on the grid, and it must be set before the window opens its record.
// Adding works on an empty query; changing and viewing need a current row and otherwise do
// nothing.
void TF_Tipo_Comissao_Detalhe::editaFaixaVolume(int baseCalculo, bool nova) {
    JanelaAvulsa<TF_Tipo_Comissao_Detalhe_VarVolume> janela;
    if (!podeGravarTipo()) {
        // Without the right to change the type the band is only shown.
        if (nova || qryComissaoVarVolume->IsEmpty()) return;
        janela->FBaseCalculo = baseCalculo;
        janela->NO_Update = true;
        janela->ConsultaRegistro(qryComissaoVarVolume);
        // The view may leave the query in an edit state, which is ended here so that nothing is
        // posted later by accident.
        CancelaEstadoEdicao(qryComissaoVarVolume);
        return;
    }
    if (nova && NO_Insert) return;
    // The type is saved before the band's window opens, because the band refers to it by
    // ID_TIPO_COMISSAO.
    gravaPrimeiro();
    janela->FBaseCalculo = baseCalculo;
    if (nova)
        janela->NovoRegistro(qryComissaoVarVolume);
    else if (!qryComissaoVarVolume->IsEmpty())
        janela->AlteraRegistro(qryComissaoVarVolume);
}

// A band is deleted, from either tab, only after the user confirmed it (No ends the action silently).
void TF_Tipo_Comissao_Detalhe::confirmaExclusaoFaixa() {
    if (MessageDlg(QStringLiteral("Confirmar Exclusão?"), TMsgDlgType::mtWarning,
                   {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) != mrYes)
        Abort();
}

void TF_Tipo_Comissao_Detalhe::excluiFaixaVolume() {
    db::TQuery* faixas = qryComissaoVarVolume;
    // The last callback drops the query's pending changes, which brings back a row that was
    // deleted only in memory.
    AplicaEmTransacao(
        faixas, true, [](bool) {}, [faixas] { faixas->CancelUpdates(); });
}

void TF_Tipo_Comissao_Detalhe::btnVolumeAdicionaClick() {
    editaFaixaVolume(0, true);
}

void TF_Tipo_Comissao_Detalhe::btnVolumeModificaClick() {
    editaFaixaVolume(0, false);
}

// Rights and an existing row are checked before the question, so the user is not asked to confirm
// a deletion that cannot happen. Answering No leaves through Abort and excluiFaixaVolume is not
// reached.
void TF_Tipo_Comissao_Detalhe::btnVolumeExcluiClick() {
    if (!podeGravarTipo() || NO_Delete) return;
    if (!qryComissaoVarVolume->Active() || qryComissaoVarVolume->IsEmpty()) return;
    confirmaExclusaoFaixa();
    excluiFaixaVolume();
}

void TF_Tipo_Comissao_Detalhe::grdComissaoVarVolumeDBTableView1CellDblClick(TcxGridDBColumn*, int) {
    btnVolumeModificaClick();
}

// INSERT opens a new band; any other text means changing the focused one. The grid's focused
// record is turned into an id and the query is moved to it, since editaFaixaVolume edits the
// query's row and knows nothing of the grid's focus.
void TF_Tipo_Comissao_Detalhe::ManutencaoComissaoVolume(const QString& operacao) {
    const bool nova = operacao == QLatin1String("INSERT");
    if (!nova) {
        const int registro = CX_GridComissaoVolume_TableView->DataController()->FocusedRecordIndex();
        TcxGridDBColumn* codigo = CX_GridComissaoVolume_TableView->GetColumnByFieldName(
            QStringLiteral("id_comissao_variavel_volume"));
        const Variant id = CX_GridComissaoVolume_TableView->DataController()->Values(registro, codigo);
        // A null id means there is no band to change, so the window is not opened.
        if (id.isNull()) return;
        qryComissaoVarVolume->Locate(QStringLiteral("id_comissao_variavel_volume"),
                                     Variant(double(id.asInteger())));
    }
    editaFaixaVolume(1, nova);
    regraBotoesVolume();
}

void TF_Tipo_Comissao_Detalhe::BTN_AdicionarVolumeClick() {
    ManutencaoComissaoVolume(QStringLiteral("INSERT"));
}

void TF_Tipo_Comissao_Detalhe::BTN_ModificarVolumeClick() {
    ManutencaoComissaoVolume(QStringLiteral("UPDATE"));
}

void TF_Tipo_Comissao_Detalhe::BTN_ExcluirVolumeClick() {
    if (!podeGravarTipo() || NO_Delete) return;
    confirmaExclusaoFaixa();
    if (qryComissaoVarVolume->Active() && !qryComissaoVarVolume->IsEmpty()) excluiFaixaVolume();
    // Deleting the last band must switch Modify and Delete off. After a No this line is skipped,
    // which does no harm because the rows are unchanged.
    regraBotoesVolume();
}

// Follows the state of the Modify button, so a double click on a grid without bands does nothing.
void TF_Tipo_Comissao_Detalhe::CX_GridComissaoVolume_TableViewCellDblClick(TcxGridDBColumn*, int) {
    if (BTN_ModificarVolume->isEnabled()) emit BTN_ModificarVolume->Click();
}

// Reads the current rows of qryMetas and MainTable, so both need one. Nothing is committed here:
// the caller holds the transaction and decides whether the prepared rows stay.
void TF_Tipo_Comissao_Detalhe::InsereVariacaoComissao() {
    std::unique_ptr<db::TQuery> variacao = consultaAvulsa(this, kVariacaoComissao);
    campos::numeroParam(variacao.get(), QStringLiteral("p_id_meta_venda"),
                        qryMetas->FieldByName(QStringLiteral("id_meta_venda"))->Value());
    campos::numeroParam(variacao.get(), QStringLiteral("p_id_tipo_comissao"),
                        MainTable->FieldByName(QStringLiteral("id_tipo_comissao"))->Value());
    variacao->ExecSQL();
}

// Opens the premiums of the current indicator, for editing when the user may save the type, insert
// and delete, otherwise for viewing. With no indicator it just reads the list again.
void TF_Tipo_Comissao_Detalhe::btnDetalhesIndicadorClick() {
    JanelaAvulsa<TF_Tipo_Comissao_Detalhe_VarIndicador> janela;
    // The indicator list is read again afterwards, whatever happened: the indicator acted on stays current.
    const Variant meta = qryMetas->Active() && !qryMetas->IsEmpty()
                             ? qryMetas->FieldByName(QStringLiteral("id_meta_venda"))->Value()
                             : Variant();
    // The id was copied before, because closing qryMetas loses its position. Without an id the
    // list stays where opening puts it.
    auto reabreMetas = [this, meta] {
        qryMetas->Close();
        qryMetas->Open();
        if (!meta.isNull()) qryMetas->Locate(QStringLiteral("id_meta_venda"), meta);
    };
    try {
        if (qryMetas->Active() && !qryMetas->IsEmpty()) {
            // The server routine adds and removes premium rows: it runs only for a user who may do so.
            if (podeGravarTipo() && !NO_Insert && !NO_Delete) {
                // Runs before the transaction starts, so a type saved here stays saved even when
                // the prepared premiums are taken back.
                gravaPrimeiro();
                // The rows the routine prepares are kept once the window shows them; a failure before
                // (the routine, the new row's number) takes them back.
                auto preparo = std::make_unique<db::Transacao>(*MainTable->Database());
                InsereVariacaoComissao();
                // Reopening runs BeforeOpen again and brings in the rows the routine has just
                // written.
                qryComissaoVarIndicador->Close();
                qryComissaoVarIndicador->Open();
                // A filled preparo means that the window has not been shown yet. The first OnShow
                // commits and empties it, and a repeated OnShow then finds nothing to do. The
                // handler holds preparo by reference, so the window must not be shown again once
                // this block has ended.
                QObject::connect(janela.janela, &vcl::TForm::OnShow, janela.janela, [&preparo] {
                    if (!preparo) return;
                    preparo->commit();
                    preparo.reset();
                });
                try {
                    janela->NovoRegistro(qryComissaoVarIndicador);
                } catch (...) {
                    // If the routine wrote three rows and NovoRegistro fails before showing,
                    // preparo is still filled and the three rows go. If it fails after showing,
                    // preparo is empty, the rows stay and the exception just passes on.
                    if (preparo) {
                        // The transaction must end before the query is reopened, or the reading
                        // would still find the rows being withdrawn.
                        preparo.reset();
                        // What it shows was taken back.
                        qryComissaoVarIndicador->Close();
                        qryComissaoVarIndicador->Open();
                    }
                    throw;
                }
            } else {
                // View only: the stored premiums, nothing run and nothing written.
                qryComissaoVarIndicador->Close();
                qryComissaoVarIndicador->Open();
                janela->NO_Update = true;
                janela->ConsultaRegistro(qryComissaoVarIndicador);
                CancelaEstadoEdicao(qryComissaoVarIndicador);
                qryComissaoVarIndicador->CancelUpdates();
            }
        }
    } catch (...) {
        reabreMetas();
        throw;
    }
    reabreMetas();
}

void TF_Tipo_Comissao_Detalhe::grdComissaoVarIndicadorDBTableView1CellDblClick(TcxGridDBColumn*, int) {
    btnDetalhesIndicadorClick();
}

// Paints nothing itself; it changes the colours in option for selected cells and leaves the others
// as they are.
void TF_Tipo_Comissao_Detalhe::grdComissaoVarIndicadorDBTableView1CustomDrawCell(TcxGridDBColumn*, int,
                                                                                 QPainter*,
                                                                                 QStyleOptionViewItem& option,
                                                                                 bool&) {
    if (!(option.state & QStyle::State_Selected)) return;
    const QColor fundo(10, 36, 106);
    // Both the palette and the background brush get the dark blue, so the cell looks the same
    // whichever of them the drawing uses.
    option.palette.setColor(QPalette::Highlight, fundo);
    option.palette.setColor(QPalette::HighlightedText, Qt::white);
    option.backgroundBrush = fundo;
}
