/*
 * Lists the commission types in a grid and hands the work on a single type to a detail window that
 * shares the same dataset. The dataset joins the type to its kinds, companies and title kinds for
 * display, while generated statements write the type's own table alone. Inserting, posting and
 * deleting run through the dataset's events: defaults on insert, validation before a post, removal
 * of the tax rows before a delete. The detail window is created once in FormCreate and reused for
 * each type, so its state has to be reset whenever another type is opened. Event handlers that
 * touch it after creation test the pointer first, because FormDestroy clears it.
 */
#include "commission/U_Tipo_Comissao.h"

#include "ui_U_Tipo_Comissao.h"

#include "commission/U_Tipo_Comissao_Detalhe.h"
#include "commission/ValidacaoTipoComissao.h"

#include "data/U_Rotinas.h"

#include "core/Exception.h"
#include "db/Connection.h"
#include "db/Cursor.h"
#include "db/EDatabaseError.h"
#include "db/TDataSource.h"
#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "db/TUpdateSQL.h"
#include "vcl/Dialogs.h"
#include "vcl/TComboBox.h"
#include "vcl/TCustomEdit.h"
#include "vcl/TDBGrid.h"
#include "vcl/TDBGridColumn.h"
#include "vcl/TForm.h"
#include "vcl/TPageControl.h"
#include "vcl/TSpeedButton.h"
#include "vcl/TTabSheet.h"

#include <memory>

using namespace talvo;

namespace {

// The lookups of a validation in one exchange with the database, each as BuscaCampo makes it.
QList<Variant> buscaCampos(const QList<PedidoDeBusca>& pedidos) {
    // Each request becomes one statement with a single bound value. Table, column and condition
    // names are joined into the SQL text, so they must come from the program and never from what a
    // user types; the key value alone travels as a parameter, as text.
    QList<QPair<QString, db::BoundParams>> consultas;
    for (const PedidoDeBusca& p : pedidos) {
        QString sql = QStringLiteral("SELECT ") + p.campoRetorno + QStringLiteral(" FROM ") + p.tabela +
                      QStringLiteral(" WHERE ") + p.campoChave + QStringLiteral(" = :1");
        // The condition is put in parentheses so that an OR inside it cannot escape the key
        // comparison.
        if (!p.condicao.isEmpty()) sql += QStringLiteral("\nAND (") + p.condicao + QStringLiteral(")");
        consultas.append({sql, {{QStringLiteral("1"), Variant(p.valorChave.asString())}}});
    }
    db::TDatabase* database = db::TDatabase::find(QStringLiteral("Data_Base"));
    if (!database) throw db::EDatabaseError(QStringLiteral("Database 'Data_Base' not found"));
    // One value is added per cursor, in the order the cursors come back, and a lookup without a
    // row adds a null instead of being skipped. The caller can therefore match results to requests
    // by position.
    QList<Variant> valores;
    for (const auto& cursor : database->connection().queryAll(consultas))
        valores << (cursor->next() ? cursor->value(0) : Variant());
    return valores;
}

// Every kind, company and title kind is outer-joined, so a type whose kind is missing still lists.
// The Fundersul column holds the kind's code as the detail window writes it, so ESF joins on the code.
const char* const kSelect = R"(SELECT /*PRG#4745*/ T.*,
       E.CODIGO_ESPECIE CODIGO_ESPECIE_COMISSAO, E.NOME DESCRICAO_ESPECIE_COMISSAO,
       EV.CODIGO_ESPECIE CODIGO_ESPECIE_VARIAVEL, EV.NOME DESCRICAO_ESPECIE_VARIAVEL,
       EP.CODIGO_ESPECIE CODIGO_ESPECIE_PAGAMENTO, EP.NOME DESCRICAO_ESPECIE_PAGAMENTO,
       EI.CODIGO_ESPECIE CODIGO_ESPECIE_IRRF, EI.NOME DESCRICAO_ESPECIE_IRRF,
       ED.CODIGO_ESPECIE CODIGO_ESPECIE_DEVOLUCAO, ED.NOME DESCRICAO_ESPECIE_DEVOLUCAO,
       EST.CODIGO_ESPECIE CODIGO_ESPECIE_ESTORNO, EST.NOME DESCRICAO_ESPECIE_ESTORNO,
       EPAT.CODIGO_ESPECIE CD_ESPECIE_PRECO_ABAIXO_TABELA, EPAT.NOME DS_ESPECIE_PRECO_ABAIXO_TABELA,
       EED.CODIGO_ESPECIE CODIGO_ESPECIE_ESTORNO_DEBITO, EED.NOME DESC_ESPECIE_ESTORNO_DEBITO,
       ECG.CODIGO_ESPECIE CODIGO_ESPECIE_CONTA_GRAFICA, ECG.NOME DESC_ESPECIE_CONTA_GRAFICA,
       EDG.CODIGO_ESPECIE CODIGO_ESPECIE_DEV_GNRE, EDG.NOME DESC_ESPECIE_DEV_GNRE,
       ESF.NOME DESC_ESPECIE_FUNDERSUL,
       ECT.CODIGO_ESPECIE CODIGO_CONVERSAO_TITULOS, ECT.NOME DESCRICAO_CONVERSAO_TITULOS,
       ET.CODIGO_ESPECIE, ET.DESCRICAO DESCRICAO_ESPECIE_TITULO,
       EC.DESCRICAO DESCRICAO_ESPECIE_COBRANCA,
       EMP.RAZAO_SOCIAL RAZAO_EMPRESA, EMP_LOCAL.RAZAO_SOCIAL RAZAO_EMP_LOCAL
  FROM TALVO_FIN.TIPO_COMISSAO T, TALVO_FIN.ESPECIE_COMISSAO E, TALVO_FIN.ESPECIE_COMISSAO EV,
       TALVO_FIN.ESPECIE_COMISSAO EP, TALVO_FIN.ESPECIE_COMISSAO EI, TALVO_FIN.ESPECIE_COMISSAO ED,
       TALVO_FIN.ESPECIE_COMISSAO EST, TALVO_FIN.ESPECIE_COMISSAO EPAT, TALVO_FIN.ESPECIE_COMISSAO EED,
       TALVO_FIN.ESPECIE_COMISSAO ECG, TALVO_FIN.ESPECIE_COMISSAO EDG, TALVO_FIN.ESPECIE_COMISSAO ESF,
       TALVO_FIN.ESPECIE_COMISSAO ECT, TALVO_FIN.ESPECIE_TITULO ET, TALVO_FIN.ESPECIE_COBRANCA EC,
       TALVO_FIS.EMPRESA EMP, TALVO_FIS.EMPRESA EMP_LOCAL
 WHERE E.SEQUENCIAL_ESPECIE_COMISSAO(+) = T.SEQUENCIAL_ESPECIE_COMISSAO
   AND EV.SEQUENCIAL_ESPECIE_COMISSAO(+) = T.ESPECIE_COMISSAO_VARIAVEL
   AND EP.SEQUENCIAL_ESPECIE_COMISSAO(+) = T.ESPECIE_COMISSAO_PAGAMENTO
   AND EI.SEQUENCIAL_ESPECIE_COMISSAO(+) = T.ESPECIE_COMISSAO_IRRF
   AND ED.SEQUENCIAL_ESPECIE_COMISSAO(+) = T.ESPECIE_COMISSAO_DEVOLUCAO
   AND EST.SEQUENCIAL_ESPECIE_COMISSAO(+) = T.ESPECIE_ESTORNO_LIQUIDACAO
   AND EPAT.SEQUENCIAL_ESPECIE_COMISSAO(+) = T.ESPECIE_PRECO_ABAIXO_TABELA
   AND EED.SEQUENCIAL_ESPECIE_COMISSAO(+) = T.ESPECIE_ESTORNO_DEBITO
   AND ECG.SEQUENCIAL_ESPECIE_COMISSAO(+) = T.ESPECIE_CONTA_GRAFICA
   AND EDG.SEQUENCIAL_ESPECIE_COMISSAO(+) = T.ESPECIE_COMISSAO_DEB_GNRE
   AND ESF.CODIGO_ESPECIE(+) = T.ESPECIE_COMISSAO_FUNDERSUL
   AND ECT.SEQUENCIAL_ESPECIE_COMISSAO(+) = T.ESPECIE_COMISSAO_CONVERSAO
   AND ET.SEQUENCIAL_ESPECIE_TITULO(+) = T.SEQ_ESPECIE_TIT_MARCHANT
   AND EC.ID_ESPECIE_COBRANCA(+) = T.SEQ_ESPECIE_COBRANCA_MARCHANT
   AND EMP.CODIGO_EMPRESA(+) = T.CODIGO_EMPRESA_TIT_MARCHANT
   AND EMP_LOCAL.CODIGO_EMPRESA(+) = T.CODIGO_EMP_LOCAL_TIT_MARCHANT
 ORDER BY T.ID_TIPO_COMISSAO ASC)";

// The columns the window writes, in the order of the insert statement.
const char* const kColunas[] = {
    "ID_TIPO_COMISSAO",
    "DESCRICAO",
    "COMPOSICAO",
    "COMISSAO_FIXA",
    "COMISSAO_VARIAVEL",
    "COMISSAO_ABAIXO_TABELA",
    "FATURAMENTO",
    "LIQUIDACAO",
    "DEDUZ_ALIQUOTA_COMISSAO",
    "APLICAR_ALIQUOTA_SOBRE_PRECO",
    "ALIQUOTA_SOBREPRECO",
    "SEQUENCIAL_ESPECIE_COMISSAO",
    "ESPECIE_COMISSAO_VARIAVEL",
    "ESPECIE_COMISSAO_PAGAMENTO",
    "ESPECIE_COMISSAO_DEVOLUCAO",
    "ESPECIE_PRECO_ABAIXO_TABELA",
    "ESPECIE_ESTORNO_LIQUIDACAO",
    "ESPECIE_COMISSAO_CONVERSAO",
    "ESPECIE_ESTORNO_DEBITO",
    "ESPECIE_CONTA_GRAFICA",
    "ESPECIE_COMISSAO_DEB_GNRE",
    "ESPECIE_COMISSAO_FUNDERSUL",
    "EMITE_BOLETO_NOTA",
    "CODIGO_EMPRESA_TIT_MARCHANT",
    "CODIGO_EMP_LOCAL_TIT_MARCHANT",
    "SEQ_ESPECIE_COBRANCA_MARCHANT",
    "SEQ_ESPECIE_TIT_MARCHANT",
    "TABELA_PRECO",
    "BONUS_EXTRA",
};

// Columns and parameters come from the same list, so they cannot drift apart: DESCRICAO adds
// "DESCRICAO" to the first part and ":DESCRICAO" to the second. A column added to kColunas is
// written by both the insert and the update.
QString insertSql() {
    QStringList colunas, valores;
    for (const char* c : kColunas) {
        colunas << QString::fromLatin1(c);
        valores << QLatin1Char(':') + QString::fromLatin1(c);
    }
    return QStringLiteral("INSERT /*PRG#4745*/ INTO TALVO_FIN.TIPO_COMISSAO (") +
           colunas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
           valores.join(QStringLiteral(", ")) + QStringLiteral(")");
}

// The id is left out of the SET list and appears in the WHERE clause alone, through the OLD_
// parameter that stands for the value the row had when it was read. The key of a stored type is
// thus never changed by an update.
QString modifySql() {
    QStringList sets;
    for (const char* c : kColunas)
        if (qstrcmp(c, "ID_TIPO_COMISSAO") != 0)
            sets << QString::fromLatin1(c) + QStringLiteral(" = :") + QString::fromLatin1(c);
    return QStringLiteral("UPDATE /*PRG#4745*/ TALVO_FIN.TIPO_COMISSAO SET ") +
           sets.join(QStringLiteral(", ")) +
           QStringLiteral(" WHERE ID_TIPO_COMISSAO = :OLD_ID_TIPO_COMISSAO");
}

// Also finds the row by its original key, as the update does.
const QString kDeleteSql = QStringLiteral(
    "DELETE /*PRG#4745*/ FROM TALVO_FIN.TIPO_COMISSAO WHERE ID_TIPO_COMISSAO = :OLD_ID_TIPO_COMISSAO");

// Numbers that the insert starts at zero.
const char* const kZeros[] = {"tabela_preco",
                              "comissao_fixa",
                              "comissao_variavel",
                              "faturamento",
                              "liquidacao",
                              "deduz_aliquota_comissao",
                              "bonus_extra",
                              "comissao_abaixo_tabela",
                              "emite_boleto_nota",
                              "aliquota_sobrepreco",
                              "aplicar_aliquota_sobre_preco"};

// The record for the validation: the row of the query and the code edits of the detail window.
class RegistroNaConsulta : public RegistroTipoComissao {
public:
    // Keeps both pointers without owning them, so the object must not outlive the post it is built
    // for. The window may be null; the dataset may not.
    RegistroNaConsulta(db::TDataSet* dados, vcl::TForm* detalhe) : m_dados(dados), m_detalhe(detalhe) {}
    Variant valor(const QString& campo) const override { return m_dados->FieldByName(campo)->Value(); }
    void define(const QString& campo, const Variant& valor) override {
        m_dados->FieldByName(campo)->setValue(valor);
    }
    // The value before the current edit, which lets the validation tell a changed field from an
    // untouched one.
    Variant valorOriginal(const QString& campo) const override {
        return m_dados->FieldByName(campo)->OldValue();
    }
    // Reads what is on screen rather than in the dataset. A missing window or control gives an
    // empty string, and surrounding blanks are dropped, so a field holding only spaces counts as
    // empty.
    QString textoDoControle(const QString& controle) const override {
        auto* edit = m_detalhe ? m_detalhe->findChild<vcl::TCustomEdit*>(controle) : nullptr;
        return edit ? edit->Text().trimmed() : QString();
    }
    // Qt reports a control as disabled when one of its parents is, so a field inside a disabled
    // panel counts as locked too. A control that is not found counts as not locked.
    bool controleTravado(const QString& controle) const override {
        auto* w = m_detalhe ? m_detalhe->findChild<QWidget*>(controle) : nullptr;
        return w && (!w->isEnabled() || w->property("ReadOnly").toBool());
    }

private:
    db::TDataSet* m_dados;
    vcl::TForm* m_detalhe;
};

} // namespace

TF_Tipo_Comissao::TF_Tipo_Comissao(QWidget* owner) : TF_EntryGrid2(owner) {
    // The dataset, its update object and its data source exist under their object names before
    // setupUi builds the controls.
    criaConsulta();
    Ui::TF_Tipo_Comissao ui;
    ui.setupUi(this);
    setObjectName(QStringLiteral("F_Tipo_Comissao"));
    DBGrid1 = ui.DBGrid1;
    // Each entry reads field, caption, width and alignment. The width may stay blank, as in
    // "FATURAMENTO|Faturamento||R".
    DBGrid1->setColumnList(
        {QStringLiteral("ID_TIPO_COMISSAO|Código||R"), QStringLiteral("DESCRICAO|Descrição|287|L"),
         QStringLiteral("COMISSAO_FIXA|Fixa|68|R"), QStringLiteral("COMISSAO_VARIAVEL|Variável|67|R"),
         QStringLiteral("FATURAMENTO|Faturamento||R"), QStringLiteral("LIQUIDACAO|Liquidação||R")});
    DBGrid1->setReadOnly(true);
    for (int i = 0; i < DBGrid1->Columns()->Count(); ++i)
        DBGrid1->Columns()->Items(i)->Title()->setAlignment(Qt::AlignCenter);
    B_Print->setEnabled(true);
}

// Builds the dataset chain in code: query, update object, data source. All three are children of
// the window and are freed with it.
void TF_Tipo_Comissao::criaConsulta() {
    Q_Tipo_Comissao = new db::TQuery(this);
    Q_Tipo_Comissao->setObjectName(QStringLiteral("Q_Tipo_Comissao"));
    Q_Tipo_Comissao->setDatabaseName(QStringLiteral("Data_Base"));
    Q_Tipo_Comissao->SQL().setText(QString::fromUtf8(kSelect));
    UpdQ_Tipo_Comissao = new db::TUpdateSQL(this);
    UpdQ_Tipo_Comissao->setObjectName(QStringLiteral("UpdQ_Tipo_Comissao"));
    UpdQ_Tipo_Comissao->InsertSQL().setText(insertSql());
    UpdQ_Tipo_Comissao->ModifySQL().setText(modifySql());
    UpdQ_Tipo_Comissao->DeleteSQL().setText(kDeleteSql);
    // With cached updates a post stays in memory until the updates are applied, and applying them
    // runs the three statements above. The joined query could not be written back directly, since
    // most of its columns belong to other tables.
    Q_Tipo_Comissao->setCachedUpdates(true);
    Q_Tipo_Comissao->setUpdateObject(UpdQ_Tipo_Comissao);
    DSQ_Tipo_Comissao = new db::TDataSource(this);
    DSQ_Tipo_Comissao->setObjectName(QStringLiteral("DSQ_Tipo_Comissao"));
    DSQ_Tipo_Comissao->setDataSet(Q_Tipo_Comissao);
}

void TF_Tipo_Comissao::FormCreate() {
    TF_EntryGrid2::FormCreate();
    // The framework's buttons act on MainTable, so it is set before the detail window is created.
    MainTable = Q_Tipo_Comissao;
    F_Tipo_Comissao_Detalhe = vcl::TForm::Create<TF_Tipo_Comissao_Detalhe>(this);
}

void TF_Tipo_Comissao::FormDestroy() {
    TF_EntryGrid2::FormDestroy();
    TF_Tipo_Comissao_Detalhe* detalhe = F_Tipo_Comissao_Detalhe;
    // The pointer is cleared before the window is freed, so that a dataset event raised during the
    // teardown finds null instead of a window being destroyed.
    F_Tipo_Comissao_Detalhe = nullptr;
    if (detalhe) detalhe->Free();
}

// Unlike change and delete, this does not call the base class first: the detail window starts the
// new record itself.
void TF_Tipo_Comissao::B_NovoClick() {
    F_Tipo_Comissao_Detalhe->NovoRegistro(Q_Tipo_Comissao);
}

void TF_Tipo_Comissao::B_AlteraClick() {
    TF_EntryGrid2::B_AlteraClick();
    F_Tipo_Comissao_Detalhe->AlteraRegistro(Q_Tipo_Comissao);
}

void TF_Tipo_Comissao::B_ExcluiClick() {
    TF_EntryGrid2::B_ExcluiClick();
    F_Tipo_Comissao_Detalhe->ExcluiRegistro(Q_Tipo_Comissao);
}

void TF_Tipo_Comissao::B_PrintClick() {
    // The base class prints the grid it finds in Grid, so this must be set before the call.
    Grid = DBGrid1;
    TF_EntryGrid2::B_PrintClick();
}

// Takes the same path as the change button, including the base class's own step.
void TF_Tipo_Comissao::DBGrid1DblClick() {
    B_AlteraClick();
}

void TF_Tipo_Comissao::DBGrid1TitleClick(vcl::TColumn* column) {
    OnCliqueTitulo(column);
}

// Affects the display and not the stored values: a rate of 2.5 shows with two decimals, and the
// bonus carries the currency sign and thousands separators. Set on each opening, when the fields
// are known to exist.
void TF_Tipo_Comissao::Q_Tipo_ComissaoAfterOpen(db::TDataSet* dataSet) {
    for (const char* campo : {"COMISSAO_FIXA", "COMISSAO_VARIAVEL", "FATURAMENTO", "LIQUIDACAO",
                              "COMISSAO_ABAIXO_TABELA", "ALIQUOTA_SOBREPRECO"})
        dataSet->FieldByName(QString::fromLatin1(campo))->setDisplayFormat(QStringLiteral("##0.00"));
    dataSet->FieldByName(QStringLiteral("BONUS_EXTRA"))->setDisplayFormat(QStringLiteral("R$###,##0.00"));
}

void TF_Tipo_Comissao::Q_Tipo_ComissaoAfterInsert(db::TDataSet* dataSet) {
    // The id is drawn at insert time rather than at posting, so the record has its key while it is
    // still being filled in. A number drawn for an insert that is then cancelled is not reused.
    dataSet->FieldByName(QStringLiteral("ID_Tipo_Comissao"))
        ->setValue(ProximoSequencial(QStringLiteral("Talvo_Fin.SQ_Tipo_comissao")));
    dataSet->FieldByName(QStringLiteral("Composicao"))->setValue(QStringLiteral("S"));
    // Zero instead of null, so that the percentages and flags can be compared and summed from the
    // start.
    for (const char* campo : kZeros)
        dataSet->FieldByName(QString::fromLatin1(campo))->setValue(0.0);
    // While a type is being inserted, SincronizaComposicao copies the combo's letter into
    // COMPOSICAO. An index left over from the type shown before would overwrite the "S" set above,
    // so the combo goes back to its first entry.
    if (F_Tipo_Comissao_Detalhe) F_Tipo_Comissao_Detalhe->CMB_Apuracao->setItemIndex(0);
}

// Runs the whole validation against the row about to be posted and the text still in the detail
// window's edits. The single-lookup function and the batched one are both passed in, which keeps
// the validation free of database code.
void TF_Tipo_Comissao::Q_Tipo_ComissaoBeforePost(db::TDataSet* dataSet) {
    RegistroNaConsulta registro(dataSet, F_Tipo_Comissao_Detalhe);
    ValidacaoTipoComissao validacao(registro, BuscaCampo, buscaCampos);
    const std::optional<RecusaTipoComissao> recusa = validacao.valida();
    if (!recusa) return;
    vcl::MessageDlg(recusa->mensagem, recusa->tipo, {vcl::TMsgDlgBtn::mbOK});
    // Shown after the message is closed, so that the focus lands on the offending field and stays
    // there.
    if (F_Tipo_Comissao_Detalhe) F_Tipo_Comissao_Detalhe->MostraRecusa(recusa->aba, recusa->foco);
    // Abort raises a silent exception that stops the post. The row stays in its editing state with
    // what the user typed, and no second message appears.
    Abort();
}

// The method cannot be changed once the type has been posted; aplicaModo applies the same lock
// when an existing type is opened.
void TF_Tipo_Comissao::Q_Tipo_ComissaoAfterPost(db::TDataSet*) {
    if (F_Tipo_Comissao_Detalhe) F_Tipo_Comissao_Detalhe->CMB_Apuracao->setEnabled(false);
}

void TF_Tipo_Comissao::Q_Tipo_ComissaoBeforeDelete(db::TDataSet* dataSet) {
    // Runs inside the delete's transaction: a failing delete of the type brings the tax rows back.
    std::unique_ptr<db::TQuery> impostos(new db::TQuery(this));
    impostos->setDatabaseName(QStringLiteral("Data_Base"));
    impostos->SQL().add(QStringLiteral("DELETE /*PRG#4745*/ FROM talvo_fin.tipo_comissao_imposto WHERE "
                                       "id_tipo_comissao = :id_tipo_comissao"));
    // The id is read from the row while it is still current, which is why the tax rows go before
    // the delete and not after it. Child rows of other tables are not touched here.
    impostos->ParamByName(QStringLiteral("id_tipo_comissao"))
        .setAsInteger(dataSet->FieldByName(QStringLiteral("id_tipo_comissao"))->AsInteger());
    impostos->ExecSQL();
}
