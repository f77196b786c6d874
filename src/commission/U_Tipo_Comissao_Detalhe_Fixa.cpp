/*
 * Lets the user enter the codes of one fixed commission criterion and shows the description that
 * belongs to each. A code arrives by typing or through a search, started by a button or by F3.
 * Both ways end in the same Exit handler, which looks the description up and writes it into the
 * current row of MainTable. Nothing is written unless that row is being edited or inserted.
 */
#include "commission/U_Tipo_Comissao_Detalhe_Fixa.h"

#include "ui_U_Tipo_Comissao_Detalhe_Fixa.h"

#include "commission/PesquisaCodigo.h"

#include "data/U_Rotinas.h"

#include "core/Exception.h"
#include "db/TQuery.h"
#include "vcl/ButtonGlyph.h"
#include "vcl/Dialogs.h"
#include "vcl/TDBEdit.h"
#include "vcl/TSpeedButton.h"

#include <QStyle>

using namespace talvo;
using namespace talvo::vcl;

// The ui object is only needed during construction: the controls it creates belong to this window,
// so the pointers copied here outlive it.
TF_Tipo_Comissao_Detalhe_Fixa::TF_Tipo_Comissao_Detalhe_Fixa(QWidget* owner) : TF_DetailGrid2(owner) {
    Ui::TF_Tipo_Comissao_Detalhe_Fixa ui;
    ui.setupUi(this);
    setObjectName(QStringLiteral("F_Tipo_Comissao_Detalhe_Fixa"));
    DBEdit1 = ui.DBEdit1;
    DBEdit2 = ui.DBEdit2;
    DBEdtCodTabelaPreco = ui.DBEdtCodTabelaPreco;
    DBEdit3 = ui.DBEdit3;
    DBEdit4 = ui.DBEdit4;
    DBEdit5 = ui.DBEdit5;
    b_regiao = ui.b_regiao;
    b_linha = ui.b_linha;
    b_tbpreco = ui.b_tbpreco;
    b_produto = ui.b_produto;
    b_cliente = ui.b_cliente;
    const QIcon lupa = ButtonGlyph::icon(QStringLiteral("edit-find"), style());
    for (TSpeedButton* botao : {b_regiao, b_linha, b_tbpreco, b_produto, b_cliente})
        botao->setGlyph(lupa);
}

void TF_Tipo_Comissao_Detalhe_Fixa::FormShow() {
    // Set before the base class's FormShow, so that the base finds the first field already chosen.
    FirstTabField = DBEdit1;
    TF_DetailGrid2::FormShow();
}

// Also false while no MainTable is attached, which lets the handlers run before a record is
// opened.
bool TF_Tipo_Comissao_Detalhe_Fixa::editando() const {
    return MainTable && (MainTable->State() == db::dsEdit || MainTable->State() == db::dsInsert);
}

// Does not check MainTable, so callers must have passed editando first.
db::TField* TF_Tipo_Comissao_Detalhe_Fixa::campo(const QString& nome) const {
    return MainTable->FieldByName(nome);
}

// Looks up retorno in tabela where chave equals valor and stores the result in campoDescricao. The
// result is stored without a test and without a message, unlike the price table, which has its own
// handler.
void TF_Tipo_Comissao_Detalhe_Fixa::descreve(const QString& tabela, const QString& retorno,
                                             const QString& chave, const QString& condicao,
                                             const Variant& valor, const QString& campoDescricao) {
    if (!editando()) return;
    campo(campoDescricao)->setValue(BuscaCampo(tabela, retorno, chave, condicao, valor));
}

// --- leaving a code edit: its description

void TF_Tipo_Comissao_Detalhe_Fixa::DBEdit1Exit() {
    // Needed although descreve checks again: the field's value is read while the arguments are
    // built, before descreve runs, and that already needs a MainTable.
    if (!editando()) return;
    descreve(QStringLiteral("talvo_fin.regiao_venda"), QStringLiteral("nome"),
             QStringLiteral("sequencial_regiao_venda"), QString(),
             campo(QStringLiteral("SEQUENCIAL_REGIAO_VENDA"))->Value(), QStringLiteral("nome_regiao_venda"));
}

void TF_Tipo_Comissao_Detalhe_Fixa::DBEdit2Exit() {
    if (!editando()) return;
    descreve(QStringLiteral("TALVO_VEN.Linha"), QStringLiteral("Descricao"), QStringLiteral("Codigo_Linha"),
             QString(), campo(QStringLiteral("CODIGO_LINHA"))->Value(), QStringLiteral("descricao_linha"));
}

// The one code here whose absence is refused on leaving the edit. It works from the edit's text
// instead of the field, so after a search it relies on the edit showing the number just stored.
void TF_Tipo_Comissao_Detalhe_Fixa::DBEdtCodTabelaPrecoExit() {
    if (!editando()) return;
    db::TField* descricao = campo(QStringLiteral("DESCRICAO_TABELA_PRECO"));
    const QString numero = DBEdtCodTabelaPreco->Text().trimmed();
    // An emptied code is accepted and takes its description with it; otherwise the old text would
    // stay beside an empty number.
    if (numero.isEmpty()) {
        descricao->Clear();
        return;
    }
    // The condition leaves cancelled tables out, so the number of a cancelled table is treated
    // like one that does not exist.
    const Variant achada =
        BuscaCampo(QStringLiteral("TALVO_VEN.TABELA_PRECO"), QStringLiteral("DESCRICAO"),
                   QStringLiteral("NUMERO_TABELA"), QStringLiteral("cancelado <> 1"), Variant(numero));
    if (achada.isNull()) {
        MessageDlg(QStringLiteral("ATENÇÃO! Tabela Preço não encontrado. Por favor verifique."),
                   TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
        // Only the description is cleared. The number stays for the user to correct, and Abort
        // stops whatever was to follow the exit.
        descricao->Clear();
        DBEdtCodTabelaPreco->SetFocus();
        Abort();
    }
    descricao->setValue(Variant(achada.asString()));
}

void TF_Tipo_Comissao_Detalhe_Fixa::DBEdit3Exit() {
    if (!editando()) return;
    descreve(QStringLiteral("talvo_ven.produto"), QStringLiteral("descricao"),
             QStringLiteral("codigo_produto"), QString(), campo(QStringLiteral("CODIGO_PRODUTO"))->Value(),
             QStringLiteral("descricao_produto"));
}

void TF_Tipo_Comissao_Detalhe_Fixa::DBEdit4Exit() {
    if (!editando()) return;
    descreve(QStringLiteral("talvo_fin.cliente"), QStringLiteral("razao_social"),
             QStringLiteral("codigo_cliente"), QString(), campo(QStringLiteral("CODIGO_CLIENTE"))->Value(),
             QStringLiteral("razao_social_cliente"));
}

// --- F3 in a code edit: its search, while the search button is enabled

namespace {
// The button's state decides, so disabling a search button also switches off F3 in its edit. Other
// keys pass untouched.
void teclaPesquisa(int key, TSpeedButton* botao) {
    if (key == Qt::Key_F3 && botao->isEnabled()) emit botao->Click();
}
} // namespace

void TF_Tipo_Comissao_Detalhe_Fixa::DBEdit1KeyDown(int& key, Qt::KeyboardModifiers) {
    teclaPesquisa(key, b_regiao);
}
void TF_Tipo_Comissao_Detalhe_Fixa::DBEdit2KeyDown(int& key, Qt::KeyboardModifiers) {
    teclaPesquisa(key, b_linha);
}
void TF_Tipo_Comissao_Detalhe_Fixa::DBEdtCodTabelaPrecoKeyDown(int& key, Qt::KeyboardModifiers) {
    teclaPesquisa(key, b_tbpreco);
}
void TF_Tipo_Comissao_Detalhe_Fixa::DBEdit3KeyDown(int& key, Qt::KeyboardModifiers) {
    teclaPesquisa(key, b_produto);
}
void TF_Tipo_Comissao_Detalhe_Fixa::DBEdit4KeyDown(int& key, Qt::KeyboardModifiers) {
    teclaPesquisa(key, b_cliente);
}

// --- search buttons

void TF_Tipo_Comissao_Detalhe_Fixa::pesquisa(TDBEdit* edit, const QString& sql, int resultado,
                                             const QString& campoCodigo, bool comoNumero,
                                             void (TF_Tipo_Comissao_Detalhe_Fixa::*saida)()) {
    // The flag tells the search whether the SQL takes a typed word. It is true for region, product
    // and customer, and false for product line and price table, whose SQL has no :wordsearch.
    const Variant escolhido =
        PesquisaCodigo(edit, sql, resultado, sql.contains(QLatin1String(":wordsearch")));
    // A search may be used while viewing, but its choice is then dropped, as it is when the user
    // picks nothing.
    if (escolhido.isNull() || !editando()) return;
    // Region and price table codes are stored as numbers, the others as the search returned them.
    // The Exit handler is then called directly, because setting a field from code does not leave
    // the edit and the description would stay old.
    campo(campoCodigo)->setValue(comoNumero ? Variant(escolhido.asFloat()) : escolhido);
    (this->*saida)();
}

// The result number counts the SELECT's columns from 1: here 2 is the code, behind the name.
// Reordering the columns means changing that number as well.
void TF_Tipo_Comissao_Detalhe_Fixa::b_regiaoClick() {
    pesquisa(DBEdit1,
             QStringLiteral("SELECT /*PRG#4747*/ nome \"Nome\", sequencial_regiao_venda \"Código\" FROM "
                            "talvo_fin.regiao_venda WHERE nome like :wordsearch"),
             2, QStringLiteral("sequencial_regiao_venda"), true, &TF_Tipo_Comissao_Detalhe_Fixa::DBEdit1Exit);
}

void TF_Tipo_Comissao_Detalhe_Fixa::b_linhaClick() {
    pesquisa(DBEdit2,
             QStringLiteral("SELECT /*PRG#4747*/ descricao \"Descrição\", Codigo_Linha \"Código\" FROM "
                            "TALVO_VEN.Linha"),
             2, QStringLiteral("codigo_linha"), false, &TF_Tipo_Comissao_Detalhe_Fixa::DBEdit2Exit);
}

// The number comes first in this SELECT, hence result 1. The filter on cancelado matches the one
// in DBEdtCodTabelaPrecoExit, so a table offered here is not refused there.
void TF_Tipo_Comissao_Detalhe_Fixa::b_tbprecoClick() {
    pesquisa(DBEdtCodTabelaPreco,
             QStringLiteral("SELECT /*PRG#4747*/ t.numero_tabela \"Número\", t.descricao \"Descrição\" FROM "
                            "talvo_ven.tabela_preco t WHERE t.cancelado <> 1"),
             1, QStringLiteral("NUMERO_TABELA"), true,
             &TF_Tipo_Comissao_Detalhe_Fixa::DBEdtCodTabelaPrecoExit);
}

void TF_Tipo_Comissao_Detalhe_Fixa::b_produtoClick() {
    pesquisa(DBEdit3,
             QStringLiteral("SELECT /*PRG#4747*/ p.descricao \"Descrição\", p.codigo_produto \"Código\" FROM "
                            "talvo_ven.produto p WHERE p.descricao like :wordsearch"),
             2, QStringLiteral("codigo_produto"), false, &TF_Tipo_Comissao_Detalhe_Fixa::DBEdit3Exit);
}

// The third column only helps the user to tell customers apart; the code is still column 2.
void TF_Tipo_Comissao_Detalhe_Fixa::b_clienteClick() {
    pesquisa(
        DBEdit4,
        QStringLiteral("SELECT /*PRG#4747*/ razao_social \"Razão Social\", Codigo_Cliente \"Código\", cgc "
                       "\"CGC\" FROM talvo_fin.cliente WHERE razao_social like :wordsearch"),
        2, QStringLiteral("codigo_cliente"), false, &TF_Tipo_Comissao_Detalhe_Fixa::DBEdit4Exit);
}
