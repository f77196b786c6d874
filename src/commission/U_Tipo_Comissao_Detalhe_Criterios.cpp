/*
 * Serves the criteria grids of a commission type: buttons, menu items and double clicks lead to a
 * row window, and dataset events fill and check the row being edited. An add runs gravaPrimeiro
 * and then opens the window; on insert the row gets its key and its type's id, and before a post
 * the fixed, over-price and variable rows go through their rule classes. A refusal ends in
 * recusaCriterio, which aborts the post. The rights flags decide both which buttons are enabled
 * and whether a handler goes on. ligaCriterios and criaJanelasCriterios must run before the
 * handlers, which use those buttons and windows directly.
 */
#include "commission/U_Tipo_Comissao_Detalhe.h"

#include "commission/RegistroNoDataSet.h"
#include "commission/RegraVariavel.h"
#include "commission/U_Tipo_Comissao_Detalhe_Fixa.h"
#include "commission/U_Tipo_Comissao_Detalhe_Impostos.h"
#include "commission/U_Tipo_Comissao_Detalhe_Sobre_Preco.h"
#include "commission/U_Tipo_Comissao_Detalhe_Variavel.h"
#include "commission/U_tipo_Comissao_Detalhe_Margem.h"
#include "commission/ValidacaoCriterioFixo.h"
#include "commission/ValidacaoCriterioSobrePreco.h"

#include "data/U_Rotinas.h"
#include "search/C_PesquisaGlobal.h"

#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TQuery.h"
#include "vcl/Dialogs.h"
#include "vcl/TDBGrid.h"
#include "vcl/TMenuItem.h"
#include "vcl/TSpeedButton.h"

#include <optional>

using namespace talvo;
using namespace talvo::vcl;

// The criteria tabs (fixed, over price, margin, variable): their grids, their row windows and the checks
// before a row is stored.

namespace {

// Every column compares with nulls as 0, so a criterion without a region matches another without one.
const char* const kMesmoCriterio = R"(SELECT /*PRG#4746*/ comissao FROM talvo_fin.criterio_comissao_fixa
 WHERE nvl(id_tipo_comissao,0) = :p_id_tipo_comissao
   AND nvl(sequencial_regiao_venda,0) = :p_sequencial_regiao_venda
   AND nvl(sequencial_linha,0) = :p_sequencial_linha
   AND nvl(sequencial_produto,0) = :p_sequencial_produto
   AND nvl(codigo_cliente,0) = :p_codigo_cliente
   AND nvl(sequencial_tabela_preco,0) = :p_sequencial_tabela_preco
   AND nvl(id_criterio_comissao_fixa,0) <> :p_id_criterio_comissao_fixa)";

// The column order is a contract with criteriosDoTipo, which reads the fields by position: key,
// commission, price table.
const char* const kCriteriosDoTipo = R"(SELECT /*PRG#4746*/ nvl(id_criterio_comissao_fixa,0),
       nvl(comissao,0), nvl(sequencial_tabela_preco,0)
  FROM talvo_fin.criterio_comissao_fixa
 WHERE nvl(id_tipo_comissao,0) = :p_id_tipo_comissao)";

// Answers the questions of ValidacaoCriterioFixo with queries on the table, so the rule class
// itself needs no SQL.
class CriteriosFixosNaBase : public CriteriosFixosGravados {
public:
    Variant comissaoDoMesmoCriterio(const ChaveCriterioFixo& c) override {
        db::TQuery q;
        q.SQL().setText(QString::fromUtf8(kMesmoCriterio));
        q.ParamByName(QStringLiteral("p_id_tipo_comissao")).setAsFloat(c.idTipoComissao);
        q.ParamByName(QStringLiteral("p_sequencial_regiao_venda")).setAsFloat(c.regiaoVenda);
        q.ParamByName(QStringLiteral("p_sequencial_linha")).setAsFloat(c.linha);
        q.ParamByName(QStringLiteral("p_sequencial_produto")).setAsFloat(c.produto);
        q.ParamByName(QStringLiteral("p_codigo_cliente")).setAsFloat(c.cliente);
        q.ParamByName(QStringLiteral("p_sequencial_tabela_preco")).setAsFloat(c.tabelaPreco);
        // Keeps the row under edit from matching itself: when criterion 7 is changed, the stored
        // row 7 is left out of the search.
        q.ParamByName(QStringLiteral("p_id_criterio_comissao_fixa")).setAsFloat(c.idCriterio);
        q.Open();
        // A null result means that no such criterion exists, so a row found with a null commission
        // must come back as 0.0, or it would look like no match.
        if (q.IsEmpty()) return Variant();
        const Variant comissao = q.Fields(0)->Value();
        return comissao.isNull() ? Variant(0.0) : comissao;
    }
    QList<CriterioFixoGravado> criteriosDoTipo(double idTipoComissao) override {
        db::TQuery q;
        q.SQL().setText(QString::fromUtf8(kCriteriosDoTipo));
        q.ParamByName(QStringLiteral("p_id_tipo_comissao")).setAsFloat(idTipoComissao);
        q.Open();
        QList<CriterioFixoGravado> criterios;
        // The braces fill CriterioFixoGravado by position, in the column order of
        // kCriteriosDoTipo. A type without criteria gives an empty list.
        for (; !q.Eof(); q.Next())
            criterios.append({q.Fields(0)->AsFloat(), q.Fields(1)->AsFloat(), q.Fields(2)->AsFloat()});
        return criterios;
    }
};

// Needs an open dataset, since the mask is set on its field objects; that is why the callers are
// AfterOpen events.
void formata(db::TDataSet* dados, std::initializer_list<const char*> campos, const QString& mascara) {
    for (const char* campo : campos)
        dados->FieldByName(QString::fromLatin1(campo))->setDisplayFormat(mascara);
}

} // namespace

// Finds the buttons by object name. findChild gives null for a name the form doesn't have, and
// aplicaDireitosCriterios uses these pointers directly, so renaming a button in the form means
// renaming it here too.
void TF_Tipo_Comissao_Detalhe::ligaCriterios() {
    auto botao = [this](const char* nome) { return findChild<TSpeedButton*>(QString::fromLatin1(nome)); };
    b_add_fixa = botao("b_add_fixa");
    b_modifica_fixa = botao("b_modifica_fixa");
    b_exclui_fixa = botao("b_exclui_fixa");
    b_add_criterio = botao("b_add_criterio");
    b_modifica_criterio = botao("b_modifica_criterio");
    b_exclui_criterio = botao("b_exclui_criterio");
    b_MargemAdiciona = botao("b_MargemAdiciona");
    b_MargemModifica = botao("b_MargemModifica");
    b_MargemExclui = botao("b_MargemExclui");
    B_AdicionaImposto = botao("B_AdicionaImposto");
    b_ModificaImposto = botao("b_ModificaImposto");
    b_ExcluiImposto = botao("b_ExcluiImposto");
}

// The five row windows are created once and reused by each click, so the handlers below rely on
// this having run.
void TF_Tipo_Comissao_Detalhe::criaJanelasCriterios() {
    F_Tipo_Comissao_Detalhe_Variavel = TForm::Create<TF_Tipo_Comissao_Detalhe_Variavel>(this);
    F_Tipo_Comissao_Detalhe_Fixa = TForm::Create<TF_Tipo_Comissao_Detalhe_Fixa>(this);
    F_Tipo_Comissao_Detalhe_Sobre_Preco = TForm::Create<TF_Tipo_Comissao_Detalhe_Sobre_Preco>(this);
    F_Tipo_Comissao_Detalhe_Margem = TForm::Create<TF_Tipo_Comissao_Detalhe_Margem>(this);
    F_Tipo_Comissao_Detalhe_Impostos = TForm::Create<TF_Tipo_Comissao_Detalhe_Impostos>(this);
}

// The counterpart of criaJanelasCriterios. It can run twice or before the windows exist, since a
// null pointer is skipped.
void TF_Tipo_Comissao_Detalhe::liberaJanelasCriterios() {
    // The member is cleared before Free, so code that runs while the window goes away finds null
    // instead of a dying window. Taking the pointer by reference is what lets the lambda clear the
    // member itself.
    auto libera = [](auto*& janela) {
        auto* j = janela;
        janela = nullptr;
        if (j) j->Free();
    };
    libera(F_Tipo_Comissao_Detalhe_Variavel);
    libera(F_Tipo_Comissao_Detalhe_Fixa);
    libera(F_Tipo_Comissao_Detalhe_Sobre_Preco);
    libera(F_Tipo_Comissao_Detalhe_Margem);
    libera(F_Tipo_Comissao_Detalhe_Impostos);
}

// Without the rights to write, the rows of the tabs can only be looked at: adding needs the insert right,
// deleting the delete right, and every operation the update right, since the type itself is saved first.
bool TF_Tipo_Comissao_Detalhe::podeAdicionar() const {
    return !NO_Insert && !NO_Update;
}

bool TF_Tipo_Comissao_Detalhe::podeModificar() const {
    return !NO_Update;
}

bool TF_Tipo_Comissao_Detalhe::podeExcluir() const {
    return !NO_Delete && !NO_Update;
}

// Must follow ligaCriterios and the setting of the NO_ flags, and has to run again if the flags
// change, because the enabled state is computed here and not on each click.
void TF_Tipo_Comissao_Detalhe::aplicaDireitosCriterios() {
    for (TSpeedButton* b : {b_add_fixa, b_add_criterio, b_MargemAdiciona, B_AdicionaImposto})
        b->setEnabled(podeAdicionar());
    for (TSpeedButton* b : {b_modifica_fixa, b_modifica_criterio, b_MargemModifica, b_ModificaImposto})
        b->setEnabled(podeModificar());
    for (TSpeedButton* b : {b_exclui_fixa, b_exclui_criterio, b_MargemExclui, b_ExcluiImposto})
        b->setEnabled(podeExcluir());
    // Menu items are only ever switched off here, so an item disabled for another reason stays
    // disabled. An item missing from the form is passed over, unlike a button.
    auto restringe = [this](const char* nome, bool permitido) {
        if (auto* item = findChild<TMenuItem*>(QString::fromLatin1(nome)); item && !permitido)
            item->setEnabled(false);
    };
    for (const char* nome : {"Adiciona2", "Adiciona3", "Adiciona4"})
        restringe(nome, podeAdicionar());
    for (const char* nome : {"Modifica2", "Modifica3", "Modifica4"})
        restringe(nome, podeModificar());
    for (const char* nome : {"Exclui2", "Exclui3", "Exclui4"})
        restringe(nome, podeExcluir());
}

// Does not return to its caller: Abort raises the silent VCL exception, which leaves the
// BeforePost event and so keeps the row from being posted. The user has already seen the reason in
// the message.
void TF_Tipo_Comissao_Detalhe::recusaCriterio(const RecusaCriterio& recusa, TForm* janela) {
    MessageDlg(recusa.mensagem, recusa.tipo, {TMsgDlgBtn::mbOK}, recusa.titulo);
    // The focus moves after the message box has closed, and just to a control that can take it; a
    // field that is disabled or on a hidden page is left alone.
    if (janela && !recusa.foco.isEmpty())
        if (auto* controle = janela->findChild<QWidget*>(recusa.foco);
            controle && controle->isEnabled() && controle->isVisible())
            controle->setFocus(Qt::OtherFocusReason);
    Abort();
}

// The type is saved before the window opens, so the new criterion has a stored type to refer to.
// If gravaPrimeiro raises, the window does not open.
void TF_Tipo_Comissao_Detalhe::b_add_fixaClick() {
    // The right is tested again although the button is disabled without it, so the handler does
    // not depend on who calls it.
    if (!podeAdicionar()) return;
    gravaPrimeiro();
    F_Tipo_Comissao_Detalhe_Fixa->NovoRegistro(Q_Comissao_Fixa);
}

// An empty dataset has no current row to edit. Unlike adding, this does not call gravaPrimeiro:
// the row already carries the id of its type.
void TF_Tipo_Comissao_Detalhe::b_modifica_fixaClick() {
    if (!podeModificar() || Q_Comissao_Fixa->IsEmpty()) return;
    F_Tipo_Comissao_Detalhe_Fixa->AlteraRegistro(Q_Comissao_Fixa);
}

// Needs both the delete and the update right, plus a current row.
void TF_Tipo_Comissao_Detalhe::b_exclui_fixaClick() {
    if (!podeExcluir() || Q_Comissao_Fixa->IsEmpty()) return;
    F_Tipo_Comissao_Detalhe_Fixa->ExcluiRegistro(Q_Comissao_Fixa);
}

// Same order as for the fixed criteria: right, save of the type, then the window.
void TF_Tipo_Comissao_Detalhe::b_add_criterioClick() {
    if (!podeAdicionar()) return;
    gravaPrimeiro();
    F_Tipo_Comissao_Detalhe_Sobre_Preco->NovoRegistro(Q_Criterio_Sobre_Preco);
}

void TF_Tipo_Comissao_Detalhe::b_modifica_criterioClick() {
    if (!podeModificar() || Q_Criterio_Sobre_Preco->IsEmpty()) return;
    F_Tipo_Comissao_Detalhe_Sobre_Preco->AlteraRegistro(Q_Criterio_Sobre_Preco);
}

void TF_Tipo_Comissao_Detalhe::b_exclui_criterioClick() {
    if (!podeExcluir() || Q_Criterio_Sobre_Preco->IsEmpty()) return;
    F_Tipo_Comissao_Detalhe_Sobre_Preco->ExcluiRegistro(Q_Criterio_Sobre_Preco);
}

// The margin criteria follow the same pattern with their own window and query.
void TF_Tipo_Comissao_Detalhe::b_MargemAdicionaClick() {
    if (!podeAdicionar()) return;
    gravaPrimeiro();
    F_Tipo_Comissao_Detalhe_Margem->NovoRegistro(Q_criterio_comissao_margem);
}

void TF_Tipo_Comissao_Detalhe::b_MargemModificaClick() {
    if (!podeModificar() || Q_criterio_comissao_margem->IsEmpty()) return;
    F_Tipo_Comissao_Detalhe_Margem->AlteraRegistro(Q_criterio_comissao_margem);
}

void TF_Tipo_Comissao_Detalhe::b_MargemExcluiClick() {
    if (!podeExcluir() || Q_criterio_comissao_margem->IsEmpty()) return;
    F_Tipo_Comissao_Detalhe_Margem->ExcluiRegistro(Q_criterio_comissao_margem);
}

// The menu items go through the button, so they obey its enabled state and run whatever is
// connected to its click, rather than repeating the checks here.
void TF_Tipo_Comissao_Detalhe::Adiciona2Click() {
    if (b_add_fixa->isEnabled()) emit b_add_fixa->Click();
}
void TF_Tipo_Comissao_Detalhe::Modifica2Click() {
    if (b_modifica_fixa->isEnabled()) emit b_modifica_fixa->Click();
}
void TF_Tipo_Comissao_Detalhe::Exclui2Click() {
    if (b_exclui_fixa->isEnabled()) emit b_exclui_fixa->Click();
}
void TF_Tipo_Comissao_Detalhe::Adiciona3Click() {
    if (b_add_criterio->isEnabled()) emit b_add_criterio->Click();
}
void TF_Tipo_Comissao_Detalhe::Modifica3Click() {
    if (b_modifica_criterio->isEnabled()) emit b_modifica_criterio->Click();
}
void TF_Tipo_Comissao_Detalhe::Exclui3Click() {
    if (b_exclui_criterio->isEnabled()) emit b_exclui_criterio->Click();
}

void TF_Tipo_Comissao_Detalhe::DBGrid2DblClick() {
    if (b_modifica_fixa->isEnabled()) emit b_modifica_fixa->Click();
}
// Calls the handler without asking the button, which works because the handler tests the right and
// the empty dataset itself. DBGrid2DblClick above goes through the button instead.
void TF_Tipo_Comissao_Detalhe::DBGrid3DblClick() {
    b_modifica_criterioClick();
}
void TF_Tipo_Comissao_Detalhe::DBGrid4DblClick() {
    b_MargemModificaClick();
}

void TF_Tipo_Comissao_Detalhe::DBGrid2TitleClick(TColumn* column) {
    OrdenaGridPorTitulo(DBGrid2, column);
}
void TF_Tipo_Comissao_Detalhe::DBGrid4TitleClick(TColumn* column) {
    OrdenaGridPorTitulo(DBGrid4, column);
}

// Set on each open. The mask groups thousands and keeps two decimals, so 1234.5 shows with a
// thousands separator and as ...234 plus 50 hundredths; the stored value is untouched.
void TF_Tipo_Comissao_Detalhe::Q_Comissao_FixaAfterOpen(db::TDataSet* dataSet) {
    formata(dataSet, {"comissao"}, QStringLiteral(",0.00"));
}

// The key is drawn when the row is inserted, not when it is posted, so the duplicate check in
// BeforePost can already exclude the row by its id. The commission starts at 0 rather than null.
void TF_Tipo_Comissao_Detalhe::Q_Comissao_FixaAfterInsert(db::TDataSet* dataSet) {
    dataSet->FieldByName(QStringLiteral("id_criterio_comissao_fixa"))
        ->setValue(ProximoSequencial(QStringLiteral("talvo_fin.sq_criterio_comissao_fixa")));
    dataSet->FieldByName(QStringLiteral("id_tipo_comissao"))->setValue(idDoTipo());
    dataSet->FieldByName(QStringLiteral("comissao"))->setValue(Variant(0.0));
}

// Runs for new and changed rows alike. The record and the table reader are declared before the
// rule object that works with them, so they outlive it.
void TF_Tipo_Comissao_Detalhe::Q_Comissao_FixaBeforePost(db::TDataSet* dataSet) {
    RegistroNoDataSet registro(dataSet);
    CriteriosFixosNaBase gravados;
    ValidacaoCriterioFixo validacao(registro, BuscaCampo, gravados);
    if (const std::optional<RecusaCriterio> recusa = validacao.valida())
        recusaCriterio(*recusa, F_Tipo_Comissao_Detalhe_Fixa);
}

void TF_Tipo_Comissao_Detalhe::Q_Criterio_Sobre_PrecoAfterOpen(db::TDataSet* dataSet) {
    formata(dataSet, {"premio"}, QStringLiteral(",0.00"));
}

// Key, type and a zero premium are in place before the user types anything, as with the fixed
// criteria.
void TF_Tipo_Comissao_Detalhe::Q_Criterio_Sobre_PrecoAfterInsert(db::TDataSet* dataSet) {
    dataSet->FieldByName(QStringLiteral("id_criterio_comissao_sobre_pre"))
        ->setValue(ProximoSequencial(QStringLiteral("talvo_fin.sq_criterio_comissao_sobre_pre")));
    dataSet->FieldByName(QStringLiteral("id_tipo_comissao"))->setValue(idDoTipo());
    dataSet->FieldByName(QStringLiteral("premio"))->setValue(Variant(0.0));
}

// This rule needs just the row and the lookup function BuscaCampo; no reader of stored criteria is
// passed, unlike for the fixed ones.
void TF_Tipo_Comissao_Detalhe::Q_Criterio_Sobre_PrecoBeforePost(db::TDataSet* dataSet) {
    RegistroNoDataSet registro(dataSet);
    ValidacaoCriterioSobrePreco validacao(registro, BuscaCampo);
    if (const std::optional<RecusaCriterio> recusa = validacao.valida())
        recusaCriterio(*recusa, F_Tipo_Comissao_Detalhe_Sobre_Preco);
}

void TF_Tipo_Comissao_Detalhe::Q_criterio_comissao_margemAfterOpen(db::TDataSet* dataSet) {
    formata(dataSet, {"Aliquota", "Aliquota_margem_inicial", "Aliquota_margem_final"},
            QStringLiteral(",0.00"));
}

// Both due-day limits start at 0, so a row left untouched there carries 0 to 0 instead of nulls.
void TF_Tipo_Comissao_Detalhe::Q_criterio_comissao_margemAfterInsert(db::TDataSet* dataSet) {
    dataSet->FieldByName(QStringLiteral("ID_CRITERIO_COMISSAO_MARGEM"))
        ->setValue(ProximoSequencial(QStringLiteral("talvo_fin.sq_criterio_comissao_margem")));
    dataSet->FieldByName(QStringLiteral("ID_TIPO_COMISSAO"))->setValue(idDoTipo());
    dataSet->FieldByName(QStringLiteral("DIAS_VENCIMENTO_INICIAL"))->setValue(Variant(0.0));
    dataSet->FieldByName(QStringLiteral("DIAS_VENCIMENTO_FINAL"))->setValue(Variant(0.0));
}

// Ranges and premium use a mask without a thousands separator, while VALOR_PREMIO is shown as
// money with the R$ prefix.
void TF_Tipo_Comissao_Detalhe::Q_Tipo_Comissao_VariavelAfterOpen(db::TDataSet* dataSet) {
    formata(dataSet, {"Faixa_Inicial", "Faixa_Final", "Premio"}, QStringLiteral("##0.00"));
    formata(dataSet, {"VALOR_PREMIO"}, QStringLiteral("R$###,##0.00"));
}

// Key and type are set first, so preenchePadroes receives a row that already has both and adds the
// remaining defaults.
void TF_Tipo_Comissao_Detalhe::Q_Tipo_Comissao_VariavelAfterInsert(db::TDataSet* dataSet) {
    dataSet->FieldByName(QStringLiteral("ID_Tipo_Comissao_Variavel"))
        ->setValue(ProximoSequencial(QStringLiteral("Talvo_Fin.SQ_Tipo_Comissao_Variavel")));
    dataSet->FieldByName(QStringLiteral("ID_Tipo_Comissao"))->setValue(idDoTipo());
    RegistroNoDataSet registro(dataSet);
    RegraVariavel::preenchePadroes(registro);
}

// The rule is a static function, so no validator object is built; a refusal still ends in
// recusaCriterio and stops the post.
void TF_Tipo_Comissao_Detalhe::Q_Tipo_Comissao_VariavelBeforePost(db::TDataSet* dataSet) {
    RegistroNoDataSet registro(dataSet);
    if (const std::optional<RecusaCriterio> recusa = RegraVariavel::antesDeGravar(registro, BuscaCampo))
        recusaCriterio(*recusa, F_Tipo_Comissao_Detalhe_Variavel);
}
