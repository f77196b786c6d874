/*
 * Edits one variable rule, keeping the descriptions of its product line and commission kind in
 * step with their codes. Typed codes are described when their field is left; picked codes are
 * stored by the click handlers, which then call the same exit handlers. The first radio group
 * supplies a default description for new rules, while the other two lead the user to the value
 * that goes with their first option. Code and description writes require MainTable to be in a
 * suitable state.
 */
#include "commission/U_Tipo_Comissao_Detalhe_Variavel.h"

#include "ui_U_Tipo_Comissao_Detalhe_Variavel.h"

#include "commission/PesquisaCodigo.h"
#include "commission/RegraVariavel.h"

#include "data/U_Rotinas.h"

#include "db/TQuery.h"
#include "vcl/ButtonGlyph.h"
#include "vcl/TDBEdit.h"
#include "vcl/TDBRadioGroup.h"
#include "vcl/TSpeedButton.h"

#include <QStyle>

using namespace talvo;
using namespace talvo::vcl;

TF_Tipo_Comissao_Detalhe_Variavel::TF_Tipo_Comissao_Detalhe_Variavel(QWidget* owner) : TF_DetailGrid2(owner) {
    Ui::TF_Tipo_Comissao_Detalhe_Variavel ui;
    ui.setupUi(this);
    setObjectName(QStringLiteral("F_Tipo_Comissao_Detalhe_Variavel"));
    DBEdit5 = ui.DBEdit5;
    b_linha = ui.b_linha;
    DBRadioGroup1 = ui.DBRadioGroup1;
    DBEdit1 = ui.DBEdit1;
    DBEdit2 = ui.DBEdit2;
    DBEdit3 = ui.DBEdit3;
    DBRadioGroup2 = ui.DBRadioGroup2;
    DBEdit4 = ui.DBEdit4;
    DBRadioGroup3 = ui.DBRadioGroup3;
    DBEdit7 = ui.DBEdit7;
    DBEdit6 = ui.DBEdit6;
    b_especie_comissao = ui.b_especie_comissao;
    const QIcon lupa = ButtonGlyph::icon(QStringLiteral("edit-find"), style());
    b_linha->setGlyph(lupa);
    b_especie_comissao->setGlyph(lupa);
}

void TF_Tipo_Comissao_Detalhe_Variavel::FormShow() {
    // Set before the base FormShow runs, so the first field is already known when the base class
    // prepares the window.
    FirstTabField = DBEdit5;
    TF_DetailGrid2::FormShow();
}

// The null test comes first, so the handlers can run before a dataset has been handed over.
bool TF_Tipo_Comissao_Detalhe_Variavel::editando() const {
    return MainTable && (MainTable->State() == db::dsEdit || MainTable->State() == db::dsInsert);
}

void TF_Tipo_Comissao_Detalhe_Variavel::DBEdit5Exit() {
    if (!editando()) return;
    MainTable->FieldByName(QStringLiteral("descricao_linha"))
        ->setValue(BuscaCampo(QStringLiteral("TALVO_VEN.linha"), QStringLiteral("Descricao"),
                              QStringLiteral("Codigo_Linha"), QString(),
                              MainTable->FieldByName(QStringLiteral("CODIGO_LINHA"))->Value()));
}

void TF_Tipo_Comissao_Detalhe_Variavel::DBEdit6Exit() {
    if (!editando()) return;
    // The accented names here are the dataset's field names and must match it exactly. An empty
    // code is passed to the lookup as null rather than converted to a number, so it is not
    // searched for as if it were a real code.
    const Variant codigo = MainTable->FieldByName(QStringLiteral("Código"))->Value();
    MainTable->FieldByName(QStringLiteral("Espécie"))
        ->setValue(BuscaCampo(QStringLiteral("TALVO_FIN.Especie_Comissao"), QStringLiteral("Nome"),
                              QStringLiteral("codigo_especie"), QString(),
                              codigo.isNull() ? Variant() : Variant(codigo.asFloat())));
}

void TF_Tipo_Comissao_Detalhe_Variavel::DBEdit5KeyDown(int& key, Qt::KeyboardModifiers) {
    // Raising the button's signal instead of calling the handler keeps F3 and a mouse click on the
    // same path.
    if (key == Qt::Key_F3) emit b_linha->Click();
}

void TF_Tipo_Comissao_Detalhe_Variavel::DBEdit6KeyDown(int& key, Qt::KeyboardModifiers) {
    if (key == Qt::Key_F3) emit b_especie_comissao->Click();
}

void TF_Tipo_Comissao_Detalhe_Variavel::b_linhaClick() {
    const Variant escolhido = PesquisaCodigo(
        DBEdit5,
        QStringLiteral("SELECT /*PRG#4748*/ descricao \"Descrição\", codigo_linha \"Código\" FROM "
                       "TALVO_VEN.linha WHERE descricao like :wordsearch"),
        2, true);
    if (escolhido.isNull() || !editando()) return;
    // The line code is stored as text, whereas the commission kind below is stored as a number.
    MainTable->FieldByName(QStringLiteral("codigo_linha"))->setValue(Variant(escolhido.asString()));
    // Setting the field from code does not trigger the edit's exit, so the description is
    // refreshed by hand.
    DBEdit5Exit();
}

void TF_Tipo_Comissao_Detalhe_Variavel::b_especie_comissaoClick() {
    const Variant escolhido =
        PesquisaCodigo(DBEdit6,
                       QStringLiteral("SELECT /*PRG#4748*/ nome \"Espécie\", Codigo_Especie \"Código\" FROM "
                                      "TALVO_FIN.Especie_Comissao WHERE nome like :wordsearch"),
                       2, true);
    // Cancelling the search, or picking while the row is not being edited, leaves code and
    // description untouched.
    if (escolhido.isNull() || !editando()) return;
    MainTable->FieldByName(QStringLiteral("Código"))->setValue(Variant(escolhido.asFloat()));
    DBEdit6Exit();
}

void TF_Tipo_Comissao_Detalhe_Variavel::DBRadioGroup1Click() {
    // Only a new rule takes the description of its kind.
    if (!MainTable || MainTable->State() != db::dsInsert) return;
    const int i = DBRadioGroup1->ItemIndex();
    const QList<RegraVariavel::Escolha>& escolhas = RegraVariavel::escolhas();
    // The radio index is used directly as a position in escolhas, so the buttons must follow that
    // list's order: button 1 takes the description of escolhas[1]. With no button chosen the index
    // is negative and the description stays.
    if (i < 0 || i >= escolhas.size()) return;
    MainTable->FieldByName(QStringLiteral("DESCRICAO"))->setValue(Variant(escolhas[i].descricao));
}

void TF_Tipo_Comissao_Detalhe_Variavel::DBRadioGroup2Click() {
    // Only the first option leads on to a value. Its text is selected after the focus moves, so
    // typing replaces the old value at once.
    if (DBRadioGroup2->ItemIndex() != 0) return;
    DBEdit4->SetFocus();
    DBEdit4->SelectAll();
}

void TF_Tipo_Comissao_Detalhe_Variavel::DBRadioGroup3Click() {
    // The same rule as for the second group, with DBEdit7 as the value to fill in.
    if (DBRadioGroup3->ItemIndex() != 0) return;
    DBEdit7->SetFocus();
    DBEdit7->SelectAll();
}
