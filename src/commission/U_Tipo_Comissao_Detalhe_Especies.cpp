/*
 * Keeps each kind code of the commission type together with its description. Leaving a code edit
 * runs buscaNome, which looks the name up and writes it beside the code; a search button, or F3 in
 * the edit, opens the shared search window through pesquisaEspecie, stores the picked code and
 * then calls the same exit handler, so typing and picking end alike. Fields are written only while
 * MainTable is being edited. The returns code also drives the reversal code, with
 * m_codigoDevolucao remembering the last value seen.
 */
#include "commission/U_Tipo_Comissao_Detalhe.h"

#include "commission/CamposDataSet.h"

#include "data/U_Rotinas.h"
#include "search/C_PesquisaGlobal.h"
#include "search/PesquisasGlobais.h"

#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TQuery.h"
#include "vcl/TDBEdit.h"
#include "vcl/TSpeedButton.h"

using namespace talvo;
using namespace talvo::vcl;

// The commission kinds the type posts to: the names looked up on leaving a code edit, F3 and the search
// buttons.

namespace {

// The search statements of the code edits: two columns titled for the dialog.
QString pesquisaEspecie4746(const QString& condicoes) {
    // The conditions are glued on after "AND ", so they must never be empty. The name comes first
    // and the code second, which is why callers of this statement pass 2 as the result column.
    return QStringLiteral("SELECT /*PRG#4746*/ nome \"Descrição\", Codigo_Especie \"Código\" "
                          "FROM TALVO_FIN.Especie_Comissao WHERE nome like :wordsearch AND ") +
           condicoes;
}
// The search is narrower than the check on leaving the edit: the dialog lists just kinds with
// visibilidade_vendas = 1, while a typed code is looked up by operacao alone.
const QString kCondCreditoVisivel = QStringLiteral("operacao = 'C' AND visibilidade_vendas = 1");
const QString kCondDebitoVisivel = QStringLiteral("operacao = 'D' AND visibilidade_vendas = 1");
// Here the code is the first column, so callers pass 1. There is no visibility condition.
const QString kPesquisaDebito4050 = QStringLiteral(
    "SELECT /*PRG #4050*/ CODIGO_ESPECIE \"Código\", NOME \"Descrição\" FROM TALVO_FIN.ESPECIE_COMISSAO "
    "WHERE OPERACAO = 'D' AND NOME like :wordsearch");

} // namespace

// Reads the code from campoChave, asks BuscaCampo for the name and writes the answer into
// campoNome whatever it is, so the description of an earlier code does not stay beside a new one.
void TF_Tipo_Comissao_Detalhe::buscaNome(const QString& tabela, const QString& retorno, const QString& chave,
                                         const QString& condicao, const QString& campoChave,
                                         const QString& campoNome) {
    // Merely passing through an edit while browsing must not write to the record, so nothing
    // happens outside edit mode.
    if (!campos::editando(MainTable)) return;
    const Variant nome = BuscaCampo(tabela, retorno, chave, condicao, campo(campoChave)->Value());
    campos::escreve(MainTable, campoNome, nome);
}

namespace {
const QString kEspecies = QStringLiteral("TALVO_FIN.Especie_Comissao");
const QString kNome = QStringLiteral("Nome");
const QString kCodigoEspecie = QStringLiteral("Codigo_Especie");
const QString kOpC = QStringLiteral("operacao = 'C'");
const QString kOpD = QStringLiteral("operacao = 'D'");
} // namespace

// The condition restricts the lookup to kinds with operacao 'C'. The handlers that follow differ
// in the operacao they accept and in the pair of fields they read and write.
void TF_Tipo_Comissao_Detalhe::DBEdit1Exit() {
    buscaNome(kEspecies, kNome, kCodigoEspecie, kOpC, QStringLiteral("codigo_especie_comissao"),
              QStringLiteral("descricao_especie_comissao"));
}

void TF_Tipo_Comissao_Detalhe::DBEdit10Exit() {
    buscaNome(kEspecies, kNome, kCodigoEspecie, kOpC, QStringLiteral("codigo_especie_variavel"),
              QStringLiteral("descricao_especie_variavel"));
}

// Uses kOpD, so a code whose operacao is 'C' is not accepted as a match here.
void TF_Tipo_Comissao_Detalhe::DBEdit7Exit() {
    buscaNome(kEspecies, kNome, kCodigoEspecie, kOpD, QStringLiteral("codigo_especie_pagamento"),
              QStringLiteral("descricao_especie_pagamento"));
}

// With "5" remembered and 8 typed, the name of 8 is looked up, "8" is remembered, 8 is copied to
// the reversal code and its name follows. Leaving the edit again finds "8" equal and stops.
// Clearing the returns code counts as a change too and is copied in the same way.
void TF_Tipo_Comissao_Detalhe::DBEdit11Exit() {
    buscaNome(kEspecies, kNome, kCodigoEspecie, kOpD, QStringLiteral("codigo_especie_devolucao"),
              QStringLiteral("descricao_especie_devolucao"));
    // The reversal kind follows the returns kind only when the user changed the returns kind: passing
    // through the edit keeps a reversal kind chosen on its own.
    if (!campos::editando(MainTable)) return;
    // The comparison relies on m_codigoDevolucao holding the code the loaded record came with;
    // otherwise the first pass through the edit would count as a change and overwrite the reversal
    // code.
    const QString codigo = campo(QStringLiteral("codigo_especie_devolucao"))->AsString();
    if (codigo == m_codigoDevolucao) return;
    // Remembered before the copy, so a later pass with the same code leaves a reversal kind the
    // user has since changed.
    m_codigoDevolucao = codigo;
    campos::escreve(MainTable, QStringLiteral("codigo_especie_estorno"),
                    campo(QStringLiteral("codigo_especie_devolucao"))->Value());
    // Writing the field does not fire the exit of its edit, so the handler is called to bring the
    // reversal description in line.
    DBEdit13Exit();
}

void TF_Tipo_Comissao_Detalhe::DBEdit12Exit() {
    buscaNome(kEspecies, kNome, kCodigoEspecie, kOpD, QStringLiteral("cd_especie_preco_abaixo_tabela"),
              QStringLiteral("ds_especie_preco_abaixo_tabela"));
}

// Called both on leaving its own edit and from DBEdit11Exit, so it must work from the field values
// and not from the focus.
void TF_Tipo_Comissao_Detalhe::DBEdit13Exit() {
    buscaNome(kEspecies, kNome, kCodigoEspecie, kOpD, QStringLiteral("codigo_especie_estorno"),
              QStringLiteral("descricao_especie_estorno"));
}

void TF_Tipo_Comissao_Detalhe::DBEdit_ConversaoTitulosExit() {
    buscaNome(kEspecies, kNome, kCodigoEspecie, kOpD, QStringLiteral("CODIGO_CONVERSAO_TITULOS"),
              QStringLiteral("DESCRICAO_CONVERSAO_TITULOS"));
}

void TF_Tipo_Comissao_Detalhe::DBEdit16Exit() {
    buscaNome(kEspecies, kNome, kCodigoEspecie, kOpC, QStringLiteral("codigo_especie_estorno_debito"),
              QStringLiteral("desc_especie_estorno_debito"));
}

// The one lookup for operacao 'M', written in place because no other exit handler shares it.
void TF_Tipo_Comissao_Detalhe::DBEdit17Exit() {
    buscaNome(kEspecies, kNome, kCodigoEspecie, QStringLiteral("operacao = 'M'"),
              QStringLiteral("CODIGO_ESPECIE_CONTA_GRAFICA"), QStringLiteral("DESC_ESPECIE_CONTA_GRAFICA"));
}

void TF_Tipo_Comissao_Detalhe::dbeEstornoGNREExit() {
    buscaNome(kEspecies, kNome, kCodigoEspecie, kOpD, QStringLiteral("CODIGO_ESPECIE_DEV_GNRE"),
              QStringLiteral("DESC_ESPECIE_DEV_GNRE"));
}

void TF_Tipo_Comissao_Detalhe::DBEdiFundersulExit() {
    buscaNome(kEspecies, kNome, kCodigoEspecie, kOpD, QStringLiteral("ESPECIE_COMISSAO_FUNDERSUL"),
              QStringLiteral("DESC_ESPECIE_FUNDERSUL"));
}

// Looks in ESPECIE_TITULO rather than in the commission kinds, so no operacao condition is passed.
// An empty edit skips the lookup.
void TF_Tipo_Comissao_Detalhe::DBEditEspecieTitClienteExit() {
    if (DBEditEspecieTitCliente->Text().trimmed().isEmpty()) return;
    buscaNome(QStringLiteral("TALVO_FIN.ESPECIE_TITULO"), QStringLiteral("Descricao"), kCodigoEspecie,
              QString(), QStringLiteral("CODIGO_ESPECIE"), QStringLiteral("Descricao_Especie_Titulo"));
}

// Another table again, keyed by id_especie_cobranca. Edit mode is tested before the field is read,
// and a null code ends here without a lookup.
void TF_Tipo_Comissao_Detalhe::DBEditEspecieCobrancaCobMarchantExit() {
    if (!campos::editando(MainTable) || campo(QStringLiteral("SEQ_ESPECIE_COBRANCA_MARCHANT"))->IsNull())
        return;
    buscaNome(QStringLiteral("TALVO_FIN.Especie_Cobranca"), QStringLiteral("Descricao"),
              QStringLiteral("id_especie_cobranca"), QString(),
              QStringLiteral("SEQ_ESPECIE_COBRANCA_MARCHANT"), QStringLiteral("DESCRICAO_ESPECIE_COBRANCA"));
}

// --- F3 in a code edit

void TF_Tipo_Comissao_Detalhe::teclaPesquisa(int key, TSpeedButton* botao) {
    // A disabled search button keeps its row locked for the keyboard too.
    if (key == Qt::Key_F3 && botao->isEnabled()) emit botao->Click();
}

// Each key handler pairs its edit with its own search button, so F3 does what a click on that
// button does. Other keys pass through unchanged.
void TF_Tipo_Comissao_Detalhe::DBEdit1KeyDown(int& key, Qt::KeyboardModifiers) {
    teclaPesquisa(key, b_especie_comissao);
}
void TF_Tipo_Comissao_Detalhe::DBEdit10KeyDown(int& key, Qt::KeyboardModifiers) {
    teclaPesquisa(key, b_especie_variavel);
}
void TF_Tipo_Comissao_Detalhe::DBEdit7KeyDown(int& key, Qt::KeyboardModifiers) {
    teclaPesquisa(key, b_especie_pagamento);
}
void TF_Tipo_Comissao_Detalhe::DBEdit11KeyDown(int& key, Qt::KeyboardModifiers) {
    teclaPesquisa(key, b_especie_devolucao);
}
// Also asks whether the edit itself is enabled, a second condition on top of the button test in
// teclaPesquisa.
void TF_Tipo_Comissao_Detalhe::DBEdit12KeyDown(int& key, Qt::KeyboardModifiers) {
    if (DBEdit12->isEnabled()) teclaPesquisa(key, b_EspeciePreco);
}
void TF_Tipo_Comissao_Detalhe::DBEdit13KeyDown(int& key, Qt::KeyboardModifiers) {
    teclaPesquisa(key, btnEspecieEstorno);
}
void TF_Tipo_Comissao_Detalhe::DBEdit_ConversaoTitulosKeyDown(int& key, Qt::KeyboardModifiers) {
    teclaPesquisa(key, btnConversaoTitulos);
}
void TF_Tipo_Comissao_Detalhe::DBEdit16KeyDown(int& key, Qt::KeyboardModifiers) {
    teclaPesquisa(key, b_EstornoDebito);
}
void TF_Tipo_Comissao_Detalhe::DBEdit17KeyDown(int& key, Qt::KeyboardModifiers) {
    teclaPesquisa(key, b_ContaGrafica);
}
void TF_Tipo_Comissao_Detalhe::dbeEstornoGNREKeyDown(int& key, Qt::KeyboardModifiers) {
    teclaPesquisa(key, btnEstornoGNRE);
}
void TF_Tipo_Comissao_Detalhe::DBEdiFundersulKeyDown(int& key, Qt::KeyboardModifiers) {
    teclaPesquisa(key, B_especie_fundersul);
}
void TF_Tipo_Comissao_Detalhe::DBEditEspecieTitClienteKeyDown(int& key, Qt::KeyboardModifiers) {
    teclaPesquisa(key, B_Especie);
}
void TF_Tipo_Comissao_Detalhe::DBEditEspecieCobrancaCobMarchantKeyDown(int& key, Qt::KeyboardModifiers) {
    teclaPesquisa(key, b_Especie_Cobranca);
}

// --- search buttons

void TF_Tipo_Comissao_Detalhe::pesquisaEspecie(TDBEdit* edit, const QString& sql, int resultado,
                                               const QString& nomeCampo,
                                               void (TF_Tipo_Comissao_Detalhe::*saida)()) {
    // A disabled or hidden control cannot take the focus, so it is tested first. The search goes
    // on either way.
    if (edit->isEnabled() && edit->isVisible()) edit->SetFocus();
    // F_PesquisaGlobal is shared by all these searches, so the statement, result column and word
    // search flag are set anew each time; one left out would keep the value of the previous
    // search. The query is closed before its SQL is replaced.
    F_PesquisaGlobal->Query->Close();
    F_PesquisaGlobal->Query->SQL().clear();
    F_PesquisaGlobal->Query->SQL().add(sql);
    // Counted from 1: it names the column of the statement that holds the code, 2 where the
    // description comes first and 1 where the code does.
    F_PesquisaGlobal->ResultField = resultado;
    // Derived from the statement, so the flag and the parameter cannot disagree. Of the searches
    // below, only the one on ESPECIE_TITULO has no :wordsearch and turns it off.
    F_PesquisaGlobal->WordSearch = sql.contains(QLatin1String(":wordsearch"));
    const Variant escolhido = F_PesquisaGlobal->Open();
    // A null result means nothing was picked. A pick made while the record is not being edited is
    // dropped as well, before any field is touched.
    if (escolhido.isNull() || !campos::editando(MainTable)) return;
    // The type of the field decides the form of the value: a picked "12" goes into a numeric field
    // as 12.0, but stays "12" in a string field, where a conversion would lose letters or leading
    // zeros. The exit handler passed in then fills the description.
    db::TField* f = campo(nomeCampo);
    // Codes travel as numbers; the customer's title kind keeps its code as picked.
    f->setValue(f->DataType() == db::ftString ? escolhido : Variant(escolhido.asFloat()));
    (this->*saida)();
}

// Passes the exit handler of the same edit, which reads the code from the same field; button,
// field and handler must be kept matched in each of these calls.
void TF_Tipo_Comissao_Detalhe::b_especie_comissaoClick() {
    pesquisaEspecie(DBEdit1, pesquisaEspecie4746(kCondCreditoVisivel), 2,
                    QStringLiteral("codigo_especie_comissao"), &TF_Tipo_Comissao_Detalhe::DBEdit1Exit);
}
void TF_Tipo_Comissao_Detalhe::b_especie_variavelClick() {
    pesquisaEspecie(DBEdit10, pesquisaEspecie4746(kCondCreditoVisivel), 2,
                    QStringLiteral("codigo_especie_variavel"), &TF_Tipo_Comissao_Detalhe::DBEdit10Exit);
}
void TF_Tipo_Comissao_Detalhe::b_especie_pagamentoClick() {
    pesquisaEspecie(DBEdit7, pesquisaEspecie4746(kCondDebitoVisivel), 2,
                    QStringLiteral("codigo_especie_pagamento"), &TF_Tipo_Comissao_Detalhe::DBEdit7Exit);
}
// Because DBEdit11Exit runs after the pick, choosing a new returns kind here also replaces the
// reversal kind.
void TF_Tipo_Comissao_Detalhe::b_especie_devolucaoClick() {
    pesquisaEspecie(DBEdit11, pesquisaEspecie4746(kCondDebitoVisivel), 2,
                    QStringLiteral("codigo_especie_devolucao"), &TF_Tipo_Comissao_Detalhe::DBEdit11Exit);
}
// Asks for operacao 'D' without the visibility condition, so this list can be longer than the one
// for the payment kind.
void TF_Tipo_Comissao_Detalhe::b_EspeciePrecoClick() {
    pesquisaEspecie(DBEdit12, pesquisaEspecie4746(QStringLiteral("operacao = 'D'")), 2,
                    QStringLiteral("cd_especie_preco_abaixo_tabela"),
                    &TF_Tipo_Comissao_Detalhe::DBEdit12Exit);
}
void TF_Tipo_Comissao_Detalhe::btnEspecieEstornoClick() {
    pesquisaEspecie(DBEdit13, pesquisaEspecie4746(kCondDebitoVisivel), 2,
                    QStringLiteral("CODIGO_ESPECIE_ESTORNO"), &TF_Tipo_Comissao_Detalhe::DBEdit13Exit);
}
void TF_Tipo_Comissao_Detalhe::btnConversaoTitulosClick() {
    pesquisaEspecie(DBEdit_ConversaoTitulos, pesquisaEspecie4746(kCondDebitoVisivel), 2,
                    QStringLiteral("CODIGO_CONVERSAO_TITULOS"),
                    &TF_Tipo_Comissao_Detalhe::DBEdit_ConversaoTitulosExit);
}
void TF_Tipo_Comissao_Detalhe::b_EstornoDebitoClick() {
    pesquisaEspecie(DBEdit16, pesquisaEspecie4746(kCondCreditoVisivel), 2,
                    QStringLiteral("codigo_especie_estorno_debito"), &TF_Tipo_Comissao_Detalhe::DBEdit16Exit);
}
// The same condition as in DBEdit17Exit, so a kind offered here is also found by the lookup that
// follows.
void TF_Tipo_Comissao_Detalhe::b_ContaGraficaClick() {
    pesquisaEspecie(DBEdit17, pesquisaEspecie4746(QStringLiteral("operacao = 'M'")), 2,
                    QStringLiteral("codigo_especie_conta_grafica"), &TF_Tipo_Comissao_Detalhe::DBEdit17Exit);
}
// Uses the statement with the code in front, hence result column 1 instead of 2.
void TF_Tipo_Comissao_Detalhe::btnEstornoGNREClick() {
    pesquisaEspecie(dbeEstornoGNRE, kPesquisaDebito4050, 1, QStringLiteral("CODIGO_ESPECIE_DEV_GNRE"),
                    &TF_Tipo_Comissao_Detalhe::dbeEstornoGNREExit);
}
void TF_Tipo_Comissao_Detalhe::B_especie_fundersulClick() {
    pesquisaEspecie(DBEdiFundersul, kPesquisaDebito4050, 1, QStringLiteral("ESPECIE_COMISSAO_FUNDERSUL"),
                    &TF_Tipo_Comissao_Detalhe::DBEdiFundersulExit);
}
// Searches its own table by description. The picked id goes to SEQ_ESPECIE_COBRANCA_MARCHANT, from
// which the exit handler reads it back.
void TF_Tipo_Comissao_Detalhe::b_Especie_CobrancaClick() {
    pesquisaEspecie(
        DBEditEspecieCobrancaCobMarchant,
        QStringLiteral("SELECT /*PRG #4050*/ ID_ESPECIE_COBRANCA \"Código\", DESCRICAO \"Descrição\" "
                       "FROM TALVO_FIN.ESPECIE_COBRANCA WHERE DESCRICAO like :wordsearch"),
        1, QStringLiteral("SEQ_ESPECIE_COBRANCA_MARCHANT"),
        &TF_Tipo_Comissao_Detalhe::DBEditEspecieCobrancaCobMarchantExit);
}
// The whole list is shown sorted by description, with no word to filter it. The code is the second
// column, and its field may be a string, the case pesquisaEspecie handles when it stores the
// value.
void TF_Tipo_Comissao_Detalhe::B_EspecieClick() {
    pesquisaEspecie(DBEditEspecieTitCliente,
                    QStringLiteral("SELECT /*PRG #4050*/ descricao \"Descrição\", Codigo_especie \"Código\" "
                                   "FROM TALVO_FIN.ESPECIE_TITULO ORDER BY descricao"),
                    2, QStringLiteral("Codigo_especie"),
                    &TF_Tipo_Comissao_Detalhe::DBEditEspecieTitClienteExit);
}
