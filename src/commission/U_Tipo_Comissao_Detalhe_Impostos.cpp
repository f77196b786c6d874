/*
 * Edits one tax row of a commission type: tax type, commission kind, withholding code and rate.
 * Leaving a code edit looks its description up and writes it into the row; unknown tax types and
 * commission kinds are refused, as is a rate out of range. The searches store the chosen code and
 * then call the same Exit handler, so typed and picked codes go through one check. Writing depends
 * on the row being in edit or insert state.
 */
#include "commission/U_Tipo_Comissao_Detalhe_Impostos.h"

#include "ui_U_Tipo_Comissao_Detalhe_Impostos.h"

#include "data/U_Rotinas.h"
#include "search/C_PesquisaGlobal5.h"
#include "search/PesquisasGlobais.h"

#include "core/Exception.h"
#include "db/TQuery.h"
#include "vcl/ButtonGlyph.h"
#include "vcl/Dialogs.h"
#include "vcl/TDBEdit.h"
#include "vcl/TSpeedButton.h"

#include <QStyle>

using namespace talvo;
using namespace talvo::vcl;

// The controls outlive the local ui object because they belong to this window.
TF_Tipo_Comissao_Detalhe_Impostos::TF_Tipo_Comissao_Detalhe_Impostos(QWidget* owner) : TF_DetailGrid5(owner) {
    Ui::TF_Tipo_Comissao_Detalhe_Impostos ui;
    ui.setupUi(this);
    setObjectName(QStringLiteral("F_Tipo_Comissao_Detalhe_Impostos"));
    DBEdit1 = ui.DBEdit1;
    DBEdit3 = ui.DBEdit3;
    DBEdit2 = ui.DBEdit2;
    DBEdit5 = ui.DBEdit5;
    b_linha = ui.b_linha;
    b_tiporetencao = ui.b_tiporetencao;
    SpeedButton1 = ui.SpeedButton1;
    const QIcon lupa = ButtonGlyph::icon(QStringLiteral("edit-find"), style());
    for (TSpeedButton* botao : {b_linha, b_tiporetencao, SpeedButton1})
        botao->setGlyph(lupa);
}

// A missing MainTable counts as not editing, so the Exit handlers may run before a record is
// opened.
bool TF_Tipo_Comissao_Detalhe_Impostos::editando() const {
    return MainTable && (MainTable->State() == db::dsEdit || MainTable->State() == db::dsInsert);
}

// --- checks on leaving an edit

void TF_Tipo_Comissao_Detalhe_Impostos::DBEdit1Exit() {
    if (!editando()) return;
    db::TField* codigo = MainTable->FieldByName(QStringLiteral("CODIGO_TIPO_IMPOSTO"));
    // A blank code is let through here, so the user can leave the edit without being held in it.
    if (codigo->AsString().trimmed().isEmpty()) return;
    const Variant descricao =
        BuscaCampo(QStringLiteral("talvo_fis.tipo_imposto"), QStringLiteral("descricao"),
                   QStringLiteral("codigo_tipo_imposto"), QString(), Variant(codigo->AsFloat()));
    if (descricao.isNull()) {
        MessageDlg(QStringLiteral("Tipo de Imposto não cadastrado no Sistema!"), TMsgDlgType::mtWarning,
                   {TMsgDlgBtn::mbOK});
        // The wrong code is cleared before the focus goes back, so the next exit finds a blank and
        // lets the user out. Abort then stops the action that caused the exit.
        codigo->Clear();
        DBEdit1->SetFocus();
        Abort();
    }
    MainTable->FieldByName(QStringLiteral("DESCRICAO_IMPOSTOS"))->setValue(Variant(descricao.asString()));
}

// Works like DBEdit1Exit, but for the commission kind, whose row also carries a sequence number.
void TF_Tipo_Comissao_Detalhe_Impostos::DBEdit2Exit() {
    if (!editando()) return;
    db::TField* codigo = MainTable->FieldByName(QStringLiteral("CODIGO_ESPECIE"));
    if (codigo->AsString().trimmed().isEmpty()) return;
    const Variant nome = BuscaCampo(QStringLiteral("talvo_fin.especie_comissao"), QStringLiteral("nome"),
                                    QStringLiteral("codigo_especie"), QString(), Variant(codigo->AsFloat()));
    if (nome.isNull()) {
        MessageDlg(QStringLiteral("Espécie de Comissão inválida!"), TMsgDlgType::mtWarning,
                   {TMsgDlgBtn::mbOK});
        codigo->Clear();
        // The sequence number goes together with the code, or the row would still point to a kind
        // its code no longer names.
        MainTable->FieldByName(QStringLiteral("SEQUENCIAL_ESPECIE_COMISSAO"))->Clear();
        DBEdit2->SetFocus();
        Abort();
    }
    MainTable->FieldByName(QStringLiteral("DESCRICAO_ESPECIE_COMISSAO"))->setValue(Variant(nome.asString()));
}

// More lenient than the other two codes: an unknown one brings no message and stays in the row,
// and the description is written only when one is found.
void TF_Tipo_Comissao_Detalhe_Impostos::DBEdit3Exit() {
    if (!editando()) return;
    const Variant descricao =
        BuscaCampo(QStringLiteral("talvo_fis.tipo_retencao_irrf"), QStringLiteral("descricao"),
                   QStringLiteral("codigo_retencao"), QString(),
                   Variant(MainTable->FieldByName(QStringLiteral("CODIGO_RETENCAO"))->AsFloat()));
    if (!descricao.isNull())
        MainTable->FieldByName(QStringLiteral("DESCRICAO_RETENCAO"))->setValue(Variant(descricao.asString()));
}

void TF_Tipo_Comissao_Detalhe_Impostos::DBEdit5Exit() {
    if (!editando()) return;
    const double aliquota = MainTable->FieldByName(QStringLiteral("ALIQUOTA"))->AsFloat();
    // Both ends are allowed: 0 and 100 pass, 100.5 and -1 are refused. The refused rate stays in
    // the edit for correction.
    if (aliquota >= 0 && aliquota <= 100) return;
    MessageDlg(QStringLiteral("Operação não Permitida! \rPercentual deve estar entre a faixa de 0 a 100+ "),
               TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
    DBEdit5->SetFocus();
    Abort();
}

// --- F3 and the searches

void TF_Tipo_Comissao_Detalhe_Impostos::DBEdit1KeyDown(int& key, Qt::KeyboardModifiers) {
    // In this window F3 does not look at the button's enabled state.
    if (key == Qt::Key_F3) emit b_linha->Click();
}
void TF_Tipo_Comissao_Detalhe_Impostos::DBEdit2KeyDown(int& key, Qt::KeyboardModifiers) {
    if (key == Qt::Key_F3) emit SpeedButton1->Click();
}
void TF_Tipo_Comissao_Detalhe_Impostos::DBEdit3KeyDown(int& key, Qt::KeyboardModifiers) {
    if (key == Qt::Key_F3) emit b_tiporetencao->Click();
}

// Stores the choice only while the row is being edited, but returns it in either case; a null
// result tells the caller that nothing was picked. The code is stored as a number, so campoCodigo
// must be a numeric field.
Variant TF_Tipo_Comissao_Detalhe_Impostos::pesquisa(const QString& sql, const QString& campoCodigo) {
    const Variant escolhido = F_PesquisaGlobal5->Open(sql, 1, 2, 1, pgWordSearch, QString());
    if (!escolhido.isNull() && editando())
        MainTable->FieldByName(campoCodigo)->setValue(Variant(escolhido.asFloat()));
    return escolhido;
}

// Despite its name, this button searches the tax types and serves DBEdit1.
void TF_Tipo_Comissao_Detalhe_Impostos::b_linhaClick() {
    if (pesquisa(QStringLiteral("SELECT ti.codigo_tipo_imposto \"Código\", ti.descricao \"Descrição\" FROM "
                                "talvo_fis.tipo_imposto ti ORDER BY \"Código\""),
                 QStringLiteral("codigo_tipo_imposto"))
            .isNull())
        return;
    // Storing a field from code does not leave the edit, so the check that also fills the
    // description is called by hand.
    DBEdit1Exit();
}

// Serves DBEdit2, the commission kind; F3 in that edit comes here as well.
void TF_Tipo_Comissao_Detalhe_Impostos::SpeedButton1Click() {
    if (pesquisa(QStringLiteral("SELECT ec.codigo_especie \"Código\", ec.nome \"Descrição\" FROM "
                                "talvo_fin.especie_comissao ec ORDER BY \"Código\""),
                 QStringLiteral("codigo_especie"))
            .isNull())
        return;
    DBEdit2Exit();
}

void TF_Tipo_Comissao_Detalhe_Impostos::b_tiporetencaoClick() {
    const Variant escolhido = pesquisa(
        QStringLiteral("SELECT * FROM (SELECT t.codigo_retencao \"Código Retenção\", t.descricao "
                       "\"Descrição\" FROM talvo_fis.tipo_retencao_irrf t ORDER BY t.codigo_retencao)"),
        QStringLiteral("codigo_retencao"));
    // The focus returns to the edit whether or not something was picked. The test comes first
    // because a disabled or hidden control cannot take the focus.
    if (DBEdit3->isEnabled() && DBEdit3->isVisible()) DBEdit3->SetFocus();
    // The description is looked up after the focus has moved, and only for a real choice, so
    // closing the search leaves the row as it was.
    if (!escolhido.isNull()) DBEdit3Exit();
}
