/*
 * Edits one volume band through controls bound to whichever of the caller's data sources serves
 * MainTable. FormShow binds them before the base class shows the row, then fixes the calculation
 * basis according to FBaseCalculo, which the caller must have set by then. The indicator can be
 * typed or searched for, and both ways end in edtIndicadorComercialExit, which fills in the
 * description or holds the user in the field. The rate check only warns.
 */
#include "commission/U_Tipo_Comissao_Detalhe_VarVolume.h"

#include "ui_U_Tipo_Comissao_Detalhe_VarVolume.h"

#include "commission/ValidacaoFaixaVolume.h"

#include "data/U_Rotinas.h"
#include "search/C_PesquisaGlobal.h"
#include "search/C_PesquisaGlobal5.h"
#include "search/PesquisasGlobais.h"

#include "core/Exception.h"
#include "db/TDataSource.h"
#include "db/TQuery.h"
#include "vcl/ButtonGlyph.h"
#include "vcl/Dialogs.h"
#include "vcl/TDBEdit.h"
#include "vcl/TDBText.h"
#include "vcl/TLabel.h"
#include "vcl/TSpeedButton.h"
#include "vcl/TcxDBImageComboBox.h"

#include <QStyle>

using namespace talvo;
using namespace talvo::vcl;

namespace {

// The TIPO_APURACAO = 0 filter is repeated in the lookup of edtIndicadorComercialExit. The two
// must stay equal, or the search would offer indicators that the exit check then rejects.
const char* const kPesquisaIndicador =
    "SELECT DESCRICAO \"Descrição\", id_meta_venda \"Código\" FROM TALVO_VEN.META_VENDA "
    "WHERE TIPO_APURACAO = 0 ORDER BY descricao";

} // namespace

TF_Tipo_Comissao_Detalhe_VarVolume::TF_Tipo_Comissao_Detalhe_VarVolume(QWidget* owner)
    : TF_DetailGrid5(owner) {
    Ui::TF_Tipo_Comissao_Detalhe_VarVolume ui;
    ui.setupUi(this);
    setObjectName(QStringLiteral("F_Tipo_Comissao_Detalhe_VarVolume"));
    Label1 = ui.Label1;
    Label2 = ui.Label2;
    Label3 = ui.Label3;
    Label4 = ui.Label4;
    Label5 = ui.Label5;
    Label6 = ui.Label6;
    txtIdComissaoVarVolume = ui.txtIdComissaoVarVolume;
    edtIndicadorComercial = ui.edtIndicadorComercial;
    btnIndicadorComercial = ui.btnIndicadorComercial;
    txtIndicadorComercial = ui.txtIndicadorComercial;
    cmbBaseCalculo = ui.cmbBaseCalculo;
    edtFaixaInicial1 = ui.edtFaixaInicial1;
    edtFaixaFinal1 = ui.edtFaixaFinal1;
    edtAliquota1 = ui.edtAliquota1;
    btnIndicadorComercial->setGlyph(ButtonGlyph::icon(QStringLiteral("edit-find"), style()));
    // Each pair is the text shown and the value stored, so choosing weight stores P and choosing
    // value stores V.
    cmbBaseCalculo->setItems({{QStringLiteral("Sobre Peso Vendido"), QStringLiteral("P")},
                              {QStringLiteral("Sobre Valor Vendido"), QStringLiteral("V")}});
    setTabOrder(edtIndicadorComercial, cmbBaseCalculo);
    setTabOrder(cmbBaseCalculo, edtFaixaInicial1);
    setTabOrder(edtFaixaInicial1, edtFaixaFinal1);
    setTabOrder(edtFaixaFinal1, edtAliquota1);
}

void TF_Tipo_Comissao_Detalhe_VarVolume::ligaFonte() {
    // The controls show the band row of the caller's dataset, through the caller's own data source.
    db::TDataSource* fonte = nullptr;
    // The source is recognised by the dataset it serves, not by its name, and only among direct
    // children of the dataset's owner. If several serve MainTable the last one found is used; if
    // none does, the controls are bound to null.
    if (MainTable && MainTable->parent())
        for (auto* s : MainTable->parent()->findChildren<db::TDataSource*>(Qt::FindDirectChildrenOnly))
            if (s->DataSet() == MainTable) fonte = s;
    // The controls are of different classes, so each is reached through the IDataAware interface
    // they share.
    for (QWidget* c :
         std::initializer_list<QWidget*>{txtIdComissaoVarVolume, edtIndicadorComercial, txtIndicadorComercial,
                                         cmbBaseCalculo, edtFaixaInicial1, edtFaixaFinal1, edtAliquota1})
        if (auto* aware = dynamic_cast<IDataAware*>(c)) aware->bindDataSource(fonte);
}

void TF_Tipo_Comissao_Detalhe_VarVolume::FormShow() {
    ligaFonte();
    FirstTabField = edtIndicadorComercial;
    TF_DetailGrid5::FormShow();
    // With FBaseCalculo 0 the user picks from the P and V items set in the constructor. With 1 the
    // list is replaced by the single item Q, which is selected while the box stays disabled. The
    // items must be replaced before index 0 is chosen, or it would point at weight.
    cmbBaseCalculo->setEnabled(FBaseCalculo == 0);
    if (FBaseCalculo == 1) {
        cmbBaseCalculo->setItems({{QStringLiteral("Sobre Quantidade Vendida"), QStringLiteral("Q")}});
        cmbBaseCalculo->setItemIndex(0);
    }
}

void TF_Tipo_Comissao_Detalhe_VarVolume::btnIndicadorComercialClick() {
    if (edtIndicadorComercial->isEnabled() && edtIndicadorComercial->isVisible())
        edtIndicadorComercial->SetFocus();
    const Variant escolhido =
        F_PesquisaGlobal5->Open(QString::fromUtf8(kPesquisaIndicador), 2, 1, 1, pgWordSearch, QString());
    if (escolhido.isNull() || !MainTable) return;
    // A row that is only being browsed is put into edit first; otherwise the exit handler called
    // below would return at once and leave the old description.
    if (MainTable->State() == db::dsBrowse) MainTable->Edit();
    MainTable->FieldByName(QStringLiteral("ID_META_VENDA"))->setValue(Variant(escolhido.asFloat()));
    edtIndicadorComercialExit();
}

void TF_Tipo_Comissao_Detalhe_VarVolume::edtIndicadorComercialKeyDown(int& key, Qt::KeyboardModifiers) {
    if (key == Qt::Key_F3) btnIndicadorComercialClick();
}

// Blank text is accepted and just clears the description. Any other code must belong to an
// indicator with TIPO_APURACAO 0.
void TF_Tipo_Comissao_Detalhe_VarVolume::edtIndicadorComercialExit() {
    if (!MainTable || (MainTable->State() != db::dsEdit && MainTable->State() != db::dsInsert)) return;
    db::TField* descricao = MainTable->FieldByName(QStringLiteral("META_VENDA_DESCRICAO"));
    if (edtIndicadorComercial->Text().trimmed().isEmpty()) {
        descricao->Clear();
        return;
    }
    const Variant nome =
        BuscaCampo(QStringLiteral("TALVO_VEN.META_VENDA"), QStringLiteral("DESCRICAO"),
                   QStringLiteral("ID_META_VENDA"), QStringLiteral("TIPO_APURACAO = 0"),
                   Variant(MainTable->FieldByName(QStringLiteral("ID_META_VENDA"))->AsFloat()));
    if (nome.isNull()) {
        // The old description goes first, so the row never pairs an unknown code with another
        // indicator's name. Focus returns to the field before Abort, because Abort raises an
        // exception and nothing after it in this handler runs.
        descricao->Clear();
        MessageDlg(QStringLiteral("O Indicador Comercial informado não foi encontrado"), TMsgDlgType::mtError,
                   {TMsgDlgBtn::mbOK});
        edtIndicadorComercial->SetFocus();
        Abort();
    }
    descricao->setValue(Variant(nome.asString()));
}

void TF_Tipo_Comissao_Detalhe_VarVolume::edtAliquota1Exit() {
    if (!MainTable) return;
    const auto aviso =
        ValidacaoFaixaVolume::avisoAliquota(MainTable->FieldByName(QStringLiteral("ALIQUOTA"))->Value());
    // Unlike the indicator check, this one neither moves the focus nor aborts, so the user can
    // leave the field with the rate as typed.
    if (aviso) MessageDlg(*aviso, TMsgDlgType::mtError, {TMsgDlgBtn::mbOK}, QStringLiteral("Atenção"));
}
