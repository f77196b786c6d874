/*
 * Edits one row holding a product line code, a payment condition code and a third value, keeping a
 * description beside each code. Leaving a code field runs descreve, which looks the description up
 * and writes it to the row. F3 or the search button goes through pesquisa, which stores the picked
 * code and then runs that field's exit handler, so typed and picked codes end the same way. The
 * writes happen only while MainTable is in edit or insert state.
 */
#include "commission/U_Tipo_Comissao_Detalhe_Sobre_Preco.h"

#include "ui_U_Tipo_Comissao_Detalhe_Sobre_Preco.h"

#include "commission/PesquisaCodigo.h"

#include "data/U_Rotinas.h"

#include "db/TQuery.h"
#include "vcl/ButtonGlyph.h"
#include "vcl/TDBEdit.h"
#include "vcl/TSpeedButton.h"

#include <QStyle>

using namespace talvo;
using namespace talvo::vcl;

TF_Tipo_Comissao_Detalhe_Sobre_Preco::TF_Tipo_Comissao_Detalhe_Sobre_Preco(QWidget* owner)
    : TF_DetailGrid2(owner) {
    Ui::TF_Tipo_Comissao_Detalhe_Sobre_Preco ui;
    ui.setupUi(this);
    setObjectName(QStringLiteral("F_Tipo_Comissao_Detalhe_Sobre_Preco"));
    DBEdit1 = ui.DBEdit1;
    DBEdit2 = ui.DBEdit2;
    DBEdit3 = ui.DBEdit3;
    b_linha = ui.b_linha;
    b_condicao = ui.b_condicao;
    const QIcon lupa = ButtonGlyph::icon(QStringLiteral("edit-find"), style());
    b_linha->setGlyph(lupa);
    b_condicao->setGlyph(lupa);
}

void TF_Tipo_Comissao_Detalhe_Sobre_Preco::FormShow() {
    FirstTabField = DBEdit1;
    TF_DetailGrid2::FormShow();
}

// Also false when no dataset has been handed over, so callers can test it before touching
// MainTable.
bool TF_Tipo_Comissao_Detalhe_Sobre_Preco::editando() const {
    return MainTable && (MainTable->State() == db::dsEdit || MainTable->State() == db::dsInsert);
}

void TF_Tipo_Comissao_Detalhe_Sobre_Preco::descreve(const QString& tabela, const QString& chave,
                                                    const QString& campoCodigo,
                                                    const QString& campoDescricao) {
    if (!editando()) return;
    const Variant codigo = MainTable->FieldByName(campoCodigo)->Value();
    // The lookup result is stored as it comes, with no test or message here for a code that
    // matches nothing.
    MainTable->FieldByName(campoDescricao)
        ->setValue(BuscaCampo(tabela, QStringLiteral("Descricao"), chave, QString(), codigo));
}

void TF_Tipo_Comissao_Detalhe_Sobre_Preco::DBEdit1Exit() {
    descreve(QStringLiteral("TALVO_VEN.linha"), QStringLiteral("Codigo_Linha"),
             QStringLiteral("CODIGO_LINHA"), QStringLiteral("descricao_linha"));
}

void TF_Tipo_Comissao_Detalhe_Sobre_Preco::DBEdit2Exit() {
    descreve(QStringLiteral("TALVO_VEN.condicao_pagamento"), QStringLiteral("codigo_condicao_pagamento"),
             QStringLiteral("CODIGO_CONDICAO_PAGAMENTO"), QStringLiteral("descricao_condicao_pagamento"));
}

void TF_Tipo_Comissao_Detalhe_Sobre_Preco::DBEdit1KeyDown(int& key, Qt::KeyboardModifiers) {
    // F3 raises the button's own signal, so key and mouse share one path, and a disabled button
    // blocks both.
    if (key == Qt::Key_F3 && b_linha->isEnabled()) emit b_linha->Click();
}

void TF_Tipo_Comissao_Detalhe_Sobre_Preco::DBEdit2KeyDown(int& key, Qt::KeyboardModifiers) {
    if (key == Qt::Key_F3 && b_condicao->isEnabled()) emit b_condicao->Click();
}

// The exit handler arrives as a member pointer because writing the field from code does not make
// the user leave the edit. Without that last call, picking a line would change codigo_linha and
// leave descricao_linha showing the previous line.
void TF_Tipo_Comissao_Detalhe_Sobre_Preco::pesquisa(TDBEdit* edit, const QString& sql,
                                                    const QString& campoCodigo,
                                                    void (TF_Tipo_Comissao_Detalhe_Sobre_Preco::*saida)()) {
    const Variant escolhido = PesquisaCodigo(edit, sql, 2, true);
    // A null choice leaves the row as it was, and so does a choice made while the row is not being
    // edited.
    if (escolhido.isNull() || !editando()) return;
    MainTable->FieldByName(campoCodigo)->setValue(Variant(escolhido.asString()));
    (this->*saida)();
}

void TF_Tipo_Comissao_Detalhe_Sobre_Preco::b_linhaClick() {
    pesquisa(
        DBEdit1,
        QStringLiteral("SELECT descricao \"Descrição\", codigo_linha \"Código\" FROM TALVO_VEN.linha WHERE "
                       "descricao like :wordsearch"),
        QStringLiteral("codigo_linha"), &TF_Tipo_Comissao_Detalhe_Sobre_Preco::DBEdit1Exit);
}

void TF_Tipo_Comissao_Detalhe_Sobre_Preco::b_condicaoClick() {
    pesquisa(DBEdit2,
             QStringLiteral("SELECT descricao \"Descrição\", codigo_condicao_pagamento \"Código\" FROM "
                            "TALVO_VEN.condicao_pagamento WHERE descricao like :wordsearch"),
             QStringLiteral("codigo_condicao_pagamento"), &TF_Tipo_Comissao_Detalhe_Sobre_Preco::DBEdit2Exit);
}
