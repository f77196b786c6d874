/*
 * Edits one commission type in place on the list window's dataset and shows the rows that hang
 * from it: fixed criteria, over-price criteria, margins, taxes, variable rules and bands by volume
 * or indicator. The constructor builds the queries, then the controls, then the grids and menus
 * that need both; FormShow reopens the child queries for the current type and applies the rules
 * that enable fields. The calculation method drives most of this, being held as a combo index on
 * screen and as a letter in COMPOSICAO, which SincronizaComposicao keeps in step. Several rules
 * set the same controls, so the later call wins and their order matters.
 */
#include "commission/U_Tipo_Comissao_Detalhe.h"

#include "ui_U_Tipo_Comissao_Detalhe.h"

#include "commission/CamposDataSet.h"
#include "commission/MetodoApuracao.h"
#include "commission/ValidacaoTipoComissao.h"

#include "data/U_Rotinas.h"

#include "db/TDataSource.h"
#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "vcl/ButtonGlyph.h"
#include "vcl/Dialogs.h"
#include "vcl/TColor.h"
#include "vcl/TComboBox.h"
#include "vcl/TDBCheckBox.h"
#include "vcl/TDBEdit.h"
#include "vcl/TDBGrid.h"
#include "vcl/TDBText.h"
#include "vcl/TGroupBox.h"
#include "vcl/TLabel.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPageControl.h"
#include "vcl/TPanel.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TSpeedButton.h"
#include "vcl/TTabSheet.h"
#include "vcl/TcxGrid.h"
#include "vcl/TcxGridDBTableView.h"

using namespace talvo;
using namespace talvo::vcl;

namespace {

// The child rows of the type, each opened with the type's id.
const char* const kComissaoFixa = R"(SELECT /*PRG#4746*/ F.id_criterio_comissao_fixa, F.id_tipo_comissao,
       F.sequencial_regiao_venda, F.sequencial_linha, F.sequencial_produto, F.codigo_cliente,
       cast(to_char(F.comissao) as decimal(7,2))comissao, F.sequencial_tabela_preco,
       R.nome nome_regiao_venda, C.razao_social razao_social_cliente, P.codigo_produto,
       P.descricao descricao_produto, L.codigo_linha, L.descricao descricao_linha, tp.numero_tabela,
       tp.descricao descricao_tabela_preco, tp.sequencial_tabela_preco
  FROM talvo_fin.criterio_comissao_fixa F, talvo_fin.regiao_venda R, talvo_fin.cliente C,
       talvo_ven.produto P, talvo_ven.linha L, talvo_ven.tabela_preco tp
 WHERE R.sequencial_regiao_venda(+) = F.sequencial_regiao_venda
   AND C.codigo_cliente(+) = F.codigo_cliente
   AND P.sequencial_produto(+) = F.sequencial_produto
   AND L.sequencial_linha(+) = F.sequencial_linha
   AND tp.sequencial_tabela_preco(+) = F.sequencial_tabela_preco
   AND F.id_tipo_comissao = :id_tipo_comissao)";

// The line and the payment condition are outer-joined, so a criterion that names neither still
// lists, with those descriptions empty.
const char* const kCriterioSobrePreco =
    R"(SELECT /*PRG#4746*/ C.*, L.codigo_linha, L.descricao descricao_linha,
       P.codigo_condicao_pagamento, P.descricao descricao_condicao_pagamento
  FROM talvo_fin.criterio_comissao_sobre_preco C, talvo_ven.linha L, talvo_ven.condicao_pagamento P
 WHERE L.sequencial_linha(+) = C.sequencial_linha
   AND P.sequencial_condicao_pagamento(+) = C.sequencial_condicao_pagamento
   AND C.id_tipo_comissao = :id_tipo_comissao)";

// Needs no lookup tables, as the criterion's own columns are read and nothing else.
const char* const kCriterioMargem = "SELECT /*PRG#4746*/ C.* FROM talvo_fin.criterio_comissao_margem C WHERE "
                                    "C.ID_TIPO_COMISSAO = :ID_TIPO_COMISSAO";

// Inner joins on the tax type and the kind: a row missing either is not listed.
// Every column carries its name as an alias, so that a title click may order by a name that two of the
// joined tables share.
const char* const kImpostos = R"(SELECT c.id_tipo_comissao_imposto id_tipo_comissao_imposto,
       c.id_tipo_comissao id_tipo_comissao, c.codigo_tipo_imposto codigo_tipo_imposto,
       c.sequencial_especie_comissao sequencial_especie_comissao, c.aliquota aliquota,
       ti.descricao descricao_impostos, ec.nome descricao_especie_comissao, ec.codigo_especie codigo_especie,
       c.id_tipo_retencao_irrf id_tipo_retencao_irrf, tr.codigo_retencao codigo_retencao,
       tr.descricao descricao_retencao
  FROM talvo_fin.tipo_comissao_imposto c, talvo_fis.tipo_imposto ti, talvo_fin.especie_comissao ec,
       talvo_fis.tipo_retencao_irrf tr
 WHERE ti.codigo_tipo_imposto = c.codigo_tipo_imposto
   AND ec.sequencial_especie_comissao = c.sequencial_especie_comissao
   AND tr.id_tipo_retencao_irrf(+) = c.id_tipo_retencao_irrf
   AND c.id_tipo_comissao = :id_tipo_comissao)";

// The two quoted aliases keep their case and accent, and RegraVariavel::antesDeGravar reads the
// kind's code under exactly the name "Código". Renaming the alias would break that lookup.
const char* const kTipoComissaoVariavel =
    R"(SELECT /*PRG#4746*/ V.*, L.descricao descricao_linha, L.codigo_linha,
       E.codigo_especie "Código", E.nome "Espécie"
  FROM TALVO_FIN.TIPO_COMISSAO_VARIAVEL V, TALVO_VEN.LINHA L, TALVO_FIN.ESPECIE_COMISSAO E
 WHERE L.sequencial_linha(+) = V.sequencial_linha
   AND E.sequencial_especie_comissao(+) = V.sequencial_especie_comissao
   AND V.Id_Tipo_Comissao = :ID_Tipo_Comissao)";

// Lists every indicator, with or without premiums for this type, since the type takes part only in
// the count. With three stored premiums the column reads "Sim" and with none "Não". A null type id
// matches no row, so every indicator then reads "Não".
const char* const kMetas =
    R"(SELECT /*PRG#4746*/ m.id_meta_venda, m.descricao, :id_tipo_comissao id_tipo_comissao,
       CASE WHEN (SELECT COUNT(*) FROM talvo_fin.comissao_variavel_indicador i
                   WHERE i.id_meta_venda = m.id_meta_venda AND i.id_tipo_comissao = :id_tipo_comissao) > 0
            THEN 'Sim' ELSE 'Não' END possui_regras
  FROM talvo_ven.meta_venda m)";

// The premiums of the type for the indicator. While none is stored (nobody with the rights to write has
// opened the indicator for this type yet), the indicator's performance bands show as the server would lay
// them out, rate 0 and fixed, so that a user who may only look still sees them.
const char* const kComissaoVarIndicador =
    R"(SELECT /*PRG#4746*/ id_comissao_variavel_indicador, id_meta_venda,
       faixa_inicial, faixa_final, aliquota, tipo_comissao, cor, id_tipo_comissao
  FROM talvo_fin.comissao_variavel_indicador
 WHERE id_meta_venda = :id_meta_venda AND id_tipo_comissao = :id_tipo_comissao
UNION ALL
SELECT NULL, d.id_meta_venda, d.faixa_inicial, d.faixa_final, 0, 'F', d.cor, t.id_tipo_comissao
  FROM talvo_ven.meta_venda_desempenho d, talvo_fin.tipo_comissao t
 WHERE d.id_meta_venda = :id_meta_venda AND t.id_tipo_comissao = :id_tipo_comissao
   AND NOT EXISTS (SELECT 1 FROM talvo_fin.comissao_variavel_indicador i
                    WHERE i.id_meta_venda = :id_meta_venda AND i.id_tipo_comissao = :id_tipo_comissao)
 ORDER BY faixa_inicial)";

// The rate is brought to two decimals for display, so 2.345 shows as 2.35. The calculation base is
// turned into words from its letter, P giving "Sobre Peso Vendido"; any other letter than P, V or
// Q leaves the text null. Bands come in order of their start, so they read from the lowest
// upwards.
const char* const kComissaoVarVolume = R"(SELECT /*PRG#4746*/ t.id_comissao_variavel_volume, t.id_meta_venda,
       t.id_tipo_Comissao, t.faixa_inicial, t.faixa_final, cast(to_char(t.aliquota) as decimal(7,2))aliquota,
       t.base_calculo, t.sequencial_especie_comissao, m.descricao meta_venda_descricao, e.nome especie_descricao,
       e.codigo_especie especie_codigo,
       CASE t.base_calculo WHEN 'P' THEN 'Sobre Peso Vendido' WHEN 'V' THEN 'Sobre Valor Vendido'
                           WHEN 'Q' THEN 'Sobre Quantidade Vendida' END base_calculo_descricao
  FROM talvo_fin.comissao_variavel_volume t, talvo_ven.meta_Venda m, talvo_fin.especie_comissao e
 WHERE m.id_meta_venda(+) = t.id_meta_venda
   AND e.sequencial_especie_comissao(+) = t.sequencial_especie_comissao
   AND t.id_tipo_comissao = :id_tipo_comissao
 ORDER BY t.faixa_inicial)";

// Only the companies the user may see.
const char* const kEmpresas = R"(SELECT /*PRG#4746*/ * FROM (
  SELECT codigo_empresa, '('||to_char(codigo_empresa,'09')||') '||razao_social razao_social
    FROM talvo_fis.empresa
   WHERE TALVO.PERMISSAO_EMPRESA(EMPRESA.CODIGO_EMPRESA)=1)
 ORDER BY razao_social)";

// Works on copies of the font and palette and sets them back, so the widget's other font and
// colour settings are kept.
void pintaNome(QWidget* texto) {
    QFont fonte = texto->font();
    fonte.setBold(true);
    texto->setFont(fonte);
    QPalette p = texto->palette();
    p.setColor(QPalette::WindowText, ColorToQColor(clNavy));
    texto->setPalette(p);
}

// A null field counts as zero, so callers can compare the result with limits without testing for
// null first.
double numero(db::TDataSet* dados, const QString& nome) {
    const Variant v = dados->FieldByName(nome)->Value();
    return v.isNull() ? 0.0 : v.asFloat();
}

// Returns an empty string without a dataset. An empty letter equals none of the letters the rules
// test for, so each rule falls to its ordinary case.
QString letraDoTipo(db::TDataSet* dados) {
    return dados ? dados->FieldByName(QStringLiteral("COMPOSICAO"))->AsString() : QString();
}

} // namespace

// Creation order matters here: queries before the controls, the grids' columns and menus after the
// control pointers are set, and the band setup last, once its buttons are known.
TF_Tipo_Comissao_Detalhe::TF_Tipo_Comissao_Detalhe(QWidget* owner) : TF_DetailGrid2(owner) {
    criaConsultas();
    criaAtualizacoes();
    Ui::TF_Tipo_Comissao_Detalhe ui;
    ui.setupUi(this);
    setObjectName(QStringLiteral("F_Tipo_Comissao_Detalhe"));
    // The ui object is local to the constructor, but the widgets it creates belong to the window
    // and outlive it. The pointers are copied into members so that the other methods can reach
    // them.
    Panel1 = ui.Panel1;
    DBText2 = ui.DBText2;
    DBEdit2 = ui.DBEdit2;
    CMB_Apuracao = ui.CMB_Apuracao;
    PageControl1 = ui.PageControl1;
    TabSheet2 = ui.TabSheet2;
    TabSheet3 = ui.TabSheet3;
    TabSheet1 = ui.TabSheet1;
    TabSheet4 = ui.TabSheet4;
    tbsComissaoporVolume = ui.tbsComissaoporVolume;
    tbsCriterios_Margem = ui.tbsCriterios_Margem;
    TabSheet5 = ui.TabSheet5;
    TSFinanceiro = ui.TSFinanceiro;
    Panel9 = ui.Panel9;
    DBCheckBox1 = ui.DBCheckBox1;
    PNL_SobrePreco = ui.PNL_SobrePreco;
    DBCHK_AliquotaSobrePreco = ui.DBCHK_AliquotaSobrePreco;
    DBEDT_AliquotaPreco = ui.DBEDT_AliquotaPreco;
    LBL_Porcentagem = ui.LBL_Porcentagem;
    DBEdit1 = ui.DBEdit1;
    DBEdit10 = ui.DBEdit10;
    DBEdit7 = ui.DBEdit7;
    DBEdit11 = ui.DBEdit11;
    DBEdit12 = ui.DBEdit12;
    DBEdit13 = ui.DBEdit13;
    DBEdit_ConversaoTitulos = ui.DBEdit_ConversaoTitulos;
    DBEdit16 = ui.DBEdit16;
    DBEdit17 = ui.DBEdit17;
    dbeEstornoGNRE = ui.dbeEstornoGNRE;
    DBEdiFundersul = ui.DBEdiFundersul;
    b_especie_comissao = ui.b_especie_comissao;
    b_especie_variavel = ui.b_especie_variavel;
    b_especie_pagamento = ui.b_especie_pagamento;
    b_especie_devolucao = ui.b_especie_devolucao;
    b_EspeciePreco = ui.b_EspeciePreco;
    btnEspecieEstorno = ui.btnEspecieEstorno;
    btnConversaoTitulos = ui.btnConversaoTitulos;
    b_EstornoDebito = ui.b_EstornoDebito;
    b_ContaGrafica = ui.b_ContaGrafica;
    btnEstornoGNRE = ui.btnEstornoGNRE;
    B_especie_fundersul = ui.B_especie_fundersul;
    Label19 = ui.Label19;
    lblEstornoGNRE = ui.lblEstornoGNRE;
    lblFundersul = ui.lblFundersul;
    DBTextEspecieVariavel = ui.DBTextEspecieVariavel;
    DBTextEstornoGNRE = ui.DBTextEstornoGNRE;
    DBTextFundersul = ui.DBTextFundersul;
    pnlEstornoGNRE = ui.pnlEstornoGNRE;
    Panel14 = ui.Panel14;
    DBEdit5 = ui.DBEdit5;
    DBEdit6 = ui.DBEdit6;
    DBEdit3 = ui.DBEdit3;
    DBEdit15 = ui.DBEdit15;
    DBEdit4 = ui.DBEdit4;
    DBGrid2 = ui.DBGrid2;
    DBGrid3 = ui.DBGrid3;
    DBGrid4 = ui.DBGrid4;
    DBGrid5 = ui.DBGrid5;
    PgCntrlComissaoVariavel = ui.PgCntrlComissaoVariavel;
    tbVolume = ui.tbVolume;
    tbIndicador = ui.tbIndicador;
    grdComissaoVarVolume = ui.grdComissaoVarVolume;
    grdComissaoVarVolumeDBTableView1 = ui.grdComissaoVarVolumeDBTableView1;
    grdComissaoVarIndicador = ui.grdComissaoVarIndicador;
    grdComissaoVarIndicadorDBTableView1 = ui.grdComissaoVarIndicadorDBTableView1;
    CX_GridComissaoVolume = ui.CX_GridComissaoVolume;
    CX_GridComissaoVolume_TableView = ui.CX_GridComissaoVolume_TableView;
    CBGeraBoletoCliente = ui.CBGeraBoletoCliente;
    GBBoletoCliente = ui.GBBoletoCliente;
    CBEmpresaTitMarchant = ui.CBEmpresaTitMarchant;
    CBEmpresaLocalTitMarchant = ui.CBEmpresaLocalTitMarchant;
    DBEditEspecieCobrancaCobMarchant = ui.DBEditEspecieCobrancaCobMarchant;
    b_Especie_Cobranca = ui.b_Especie_Cobranca;
    DBEditEspecieTitCliente = ui.DBEditEspecieTitCliente;
    B_Especie = ui.B_Especie;
    // The drop-down list style stops the user from typing a method that does not exist.
    CMB_Apuracao->setStyle(TComboBoxStyle::csDropDownList);
    // Positions in this list are what MetodoApuracao converts to and from letters, so the items
    // must not be sorted or rearranged on screen.
    CMB_Apuracao->setItems(MetodoApuracao::itens());
    B_Novo->setHint(QStringLiteral("Grava e insere um novo registro"));
    B_Grava->setHint(QStringLiteral("Grava e fecha a tela"));
    DBText2->setProperty("ReadOnly", true);
    // findChildren also looks inside nested panels and pages, so each database text of the window
    // is styled, including ones added to the form later.
    for (TDBText* nome : findChildren<TDBText*>())
        pintaNome(nome);
    const QIcon lupa = ButtonGlyph::icon(QStringLiteral("edit-find"), style());
    for (TSpeedButton* botao :
         {b_especie_comissao, b_especie_variavel, b_especie_pagamento, b_especie_devolucao, b_EspeciePreco,
          btnEspecieEstorno, btnConversaoTitulos, b_EstornoDebito, b_ContaGrafica, btnEstornoGNRE,
          B_especie_fundersul, b_Especie_Cobranca, B_Especie})
        botao->setGlyph(lupa);
    // The toggled signal comes only when the flag changes. A box that starts unchecked sends none,
    // so the unchecked state is set by hand.
    DBEDT_AliquotaPreco->setEnabled(false);
    LBL_Porcentagem->setEnabled(false);
    // DBCHK_AliquotaSobrePrecoClick also follows changes of the flag made by code.
    connect(DBCHK_AliquotaSobrePreco, &QAbstractButton::toggled, this,
            [this] { DBCHK_AliquotaSobrePrecoClick(); });
    criaGrades();
    ligaCriterios();
    ligaImpostos();
    // These buttons are copied just before criaFaixas, which is called once they are all in place.
    btnVolumeAdiciona = ui.btnVolumeAdiciona;
    btnVolumeModifica = ui.btnVolumeModifica;
    btnVolumeExclui = ui.btnVolumeExclui;
    btnDetalhesIndicador = ui.btnDetalhesIndicador;
    BTN_AdicionarVolume = ui.BTN_AdicionarVolume;
    BTN_ModificarVolume = ui.BTN_ModificarVolume;
    BTN_ExcluirVolume = ui.BTN_ExcluirVolume;
    criaFaixas();
    FirstTabField = DBEdit2;
}

// Creates each query with a data source next to it and opens none of them. The objects are
// children of the window and freed with it.
void TF_Tipo_Comissao_Detalhe::criaConsultas() {
    auto consulta = [this](const char* nome, const char* sql) {
        auto* q = new db::TQuery(this);
        q->setObjectName(QString::fromLatin1(nome));
        // The texts hold accented characters, such as the alias "Código" and the value 'Não', so
        // they must be decoded as UTF-8; read as Latin-1 they would no longer match the field
        // names used elsewhere.
        q->SQL().setText(QString::fromUtf8(sql));
        return q;
    };
    auto fonte = [this](const char* nome, db::TDataSet* dados) {
        auto* s = new db::TDataSource(this);
        s->setObjectName(QString::fromLatin1(nome));
        s->setDataSet(dados);
        return s;
    };
    // The same statement is opened twice so that each company list has its own current row; with a
    // shared dataset, moving in one would move the other.
    Q_empresa = consulta("Q_empresa", kEmpresas);
    Q_empresaLocal = consulta("Q_empresaLocal", kEmpresas);
    Q_empresa->setKeptForSession(true);
    Q_empresaLocal->setKeptForSession(true);
    DS_empresa = fonte("DS_empresa", Q_empresa);
    DS_empresaLocal = fonte("DS_empresaLocal", Q_empresaLocal);
    qryMetas = consulta("qryMetas", kMetas);
    dsrMetas = fonte("dsrMetas", qryMetas);
    qryComissaoVarIndicador = consulta("qryComissaoVarIndicador", kComissaoVarIndicador);
    dsrComissaoVarIndicador = fonte("dsrComissaoVarIndicador", qryComissaoVarIndicador);
    qryComissaoVarVolume = consulta("qryComissaoVarVolume", kComissaoVarVolume);
    dsrComissaoVarVolume = fonte("dsrComissaoVarVolume", qryComissaoVarVolume);
    Q_Comissao_Fixa = consulta("Q_Comissao_Fixa", kComissaoFixa);
    DS_Comissao_Fixa = fonte("DS_Comissao_Fixa", Q_Comissao_Fixa);
    Q_Criterio_Sobre_Preco = consulta("Q_Criterio_Sobre_Preco", kCriterioSobrePreco);
    DS_Criterio_Sobre_Preco = fonte("DS_Criterio_Sobre_Preco", Q_Criterio_Sobre_Preco);
    Q_criterio_comissao_margem = consulta("Q_criterio_comissao_margem", kCriterioMargem);
    ds_criterio_comissao_margem = fonte("ds_criterio_comissao_margem", Q_criterio_comissao_margem);
    Q_Impostos = consulta("Q_Impostos", kImpostos);
    DS_Impostos = fonte("DS_Impostos", Q_Impostos);
    Q_Tipo_Comissao_Variavel = consulta("Q_Tipo_Comissao_Variavel", kTipoComissaoVariavel);
    DSQ_Tipo_Comissao_Variavel = fonte("DSQ_Tipo_Comissao_Variavel", Q_Tipo_Comissao_Variavel);
}

// Defines the columns of the grids and the context menus. It runs once, from the constructor, as a
// second call would add the columns again.
void TF_Tipo_Comissao_Detalhe::criaGrades() {
    DBGrid2->setColumnList(
        {QStringLiteral("NOME_REGIAO_VENDA|Região Venda|128"), QStringLiteral("DESCRICAO_LINHA|Linha|134"),
         QStringLiteral("DESCRICAO_PRODUTO|Produto|144"), QStringLiteral("RAZAO_SOCIAL_CLIENTE|Cliente|153"),
         QStringLiteral("descricao_tabela_preco|Tabela Preço|165"),
         QStringLiteral("COMISSAO|Comissão %|110|R")});
    for (int i = 0; i < DBGrid2->Columns()->Count(); ++i)
        DBGrid2->Columns()->Items(i)->Title()->setAlignment(Qt::AlignCenter);
    // Criteria, taxes and rules are changed through their own windows and menus, never by typing
    // in these grids.
    for (TDBGrid* grade : {DBGrid2, DBGrid3, DBGrid4, DBGrid5})
        grade->setReadOnly(true);

    struct Coluna {
        const char* campo;
        const char* titulo;
    };
    // Fields and widths are paired by position, so both lists must have the same length: a width
    // missing at the end would be read past the list. Captions may carry accents and are decoded
    // as UTF-8, while field names are plain.
    auto colunas = [](TcxGridDBTableView* view, const QList<Coluna>& lista, const QList<int>& larguras) {
        for (int i = 0; i < lista.size(); ++i) {
            TcxGridDBColumn* c = view->CreateColumn();
            c->setFieldName(QString::fromLatin1(lista[i].campo));
            c->setCaption(QString::fromUtf8(lista[i].titulo));
            c->setWidth(larguras[i]);
            c->setEditing(false);
        }
    };
    // Shared by the two volume views, which show the same columns of qryComissaoVarVolume with
    // different widths.
    const QList<Coluna> faixas{{"META_VENDA_DESCRICAO", "Indicador Comercial"},
                               {"FAIXA_INICIAL", "Faixa Inicial"},
                               {"FAIXA_FINAL", "Faixa Final"},
                               {"ALIQUOTA", "% Comissão"},
                               {"BASE_CALCULO_DESCRICAO", "Base Cálculo"}};
    colunas(grdComissaoVarVolumeDBTableView1, faixas, {254, 90, 90, 93, 204});
    colunas(grdComissaoVarIndicadorDBTableView1,
            {{"DESCRICAO", "Indicador"}, {"POSSUI_REGRAS", "Possui Regras"}}, {588, 151});
    // A hidden column that carries the band's key, so that a row can be traced to its record
    // without showing the number. It has a name of its own because it has no caption to find it
    // by.
    TcxGridDBColumn* codigoVolume =
        CX_GridComissaoVolume_TableView->CreateColumn(QStringLiteral("codigoVolume"));
    codigoVolume->setFieldName(QStringLiteral("id_comissao_variavel_volume"));
    codigoVolume->setVisible(false);
    colunas(CX_GridComissaoVolume_TableView, faixas, {225, 86, 86, 93, 246});

    // The three menus offer the same add, change and delete actions on Insert, Enter and
    // Ctrl+Delete. Their item names end in different digits, Adiciona2 here and Adiciona3 in the
    // next, so each action can be told apart by name. DBGrid4 receives no menu here.
    PopupMenu3 = new TPopupMenu(this, QStringLiteral("PopupMenu3"));
    PopupMenu3->AddItem(QStringLiteral("Adiciona2"), QStringLiteral("A&diciona"),
                        QKeySequence(Qt::Key_Insert));
    PopupMenu3->AddItem(QStringLiteral("Modifica2"), QStringLiteral("M&odifica"),
                        QKeySequence(Qt::Key_Return));
    PopupMenu3->AddItem(QStringLiteral("Exclui2"), QStringLiteral("E&xclui"),
                        QKeySequence(Qt::CTRL | Qt::Key_Delete));
    setControlPopupMenu(DBGrid2, PopupMenu3);
    PopupMenu4 = new TPopupMenu(this, QStringLiteral("PopupMenu4"));
    PopupMenu4->AddItem(QStringLiteral("Adiciona3"), QStringLiteral("Adiciona"),
                        QKeySequence(Qt::Key_Insert));
    PopupMenu4->AddItem(QStringLiteral("Modifica3"), QStringLiteral("Modifica"),
                        QKeySequence(Qt::Key_Return));
    PopupMenu4->AddItem(QStringLiteral("Exclui3"), QStringLiteral("Exclui"),
                        QKeySequence(Qt::CTRL | Qt::Key_Delete));
    setControlPopupMenu(DBGrid3, PopupMenu4);
    PopupMenu5 = new TPopupMenu(this, QStringLiteral("PopupMenu5"));
    PopupMenu5->AddItem(QStringLiteral("Adiciona4"), QStringLiteral("Adiciona"),
                        QKeySequence(Qt::Key_Insert));
    PopupMenu5->AddItem(QStringLiteral("Modifica4"), QStringLiteral("Modifica"),
                        QKeySequence(Qt::Key_Return));
    PopupMenu5->AddItem(QStringLiteral("Exclui4"), QStringLiteral("Exclui"),
                        QKeySequence(Qt::CTRL | Qt::Key_Delete));
    setControlPopupMenu(DBGrid5, PopupMenu5);
}

// Needs MainTable to be set; methods that may run without it test it before coming here.
db::TField* TF_Tipo_Comissao_Detalhe::campo(const QString& nome) const {
    return MainTable->FieldByName(nome);
}

// Returns null rather than failing when there is no open type. Queries given that null match no
// row, since a comparison with null is never true in SQL.
Variant TF_Tipo_Comissao_Detalhe::idDoTipo() const {
    // The band queries may follow their master while the type's query is closed (the windows closing).
    if (!MainTable || !MainTable->Active()) return {};
    return MainTable->FieldByName(QStringLiteral("id_tipo_comissao"))->Value();
}

bool TF_Tipo_Comissao_Detalhe::podeGravarTipo() const {
    // A user who may not change the type (the window is in view mode) writes no band either.
    if (!MainTable || NO_Update) return false;
    // Changing a stored type needs the update right alone. A type still being inserted needs the
    // insert right as well, so a user who may update but not insert gets false for a new type and
    // true for an old one.
    return MainTable->State() != db::dsInsert || !NO_Insert;
}

// The child rows need their type stored: save it with its checks, then keep editing it.
void TF_Tipo_Comissao_Detalhe::gravaPrimeiro() {
    Grava();
    Altera();
}

// A new parameter value takes effect only when the query is opened again, so it is closed first;
// this also brings in rows changed since. With comTipo false the type's id is not set here, which
// suits the company lists, that have no such parameter, and qryMetas, which gets it in its
// BeforeOpen handler.
void TF_Tipo_Comissao_Detalhe::reabre(db::TQuery* query, bool comTipo) {
    query->Close();
    if (comTipo) campos::numeroParam(query, QStringLiteral("id_tipo_comissao"), idDoTipo());
    query->Open();
}

void TF_Tipo_Comissao_Detalhe::FormCreate() {
    TF_DetailGrid2::FormCreate();
    criaJanelasCriterios();
}

void TF_Tipo_Comissao_Detalhe::FormDestroy() {
    liberaJanelasCriterios();
}

// Runs at each showing, as the window is reused from one type to the next. Data is loaded first,
// then the rules are applied from the general to the specific, with later calls overriding earlier
// ones.
void TF_Tipo_Comissao_Detalhe::FormShow() {
    reabre(qryMetas, false);
    PgCntrlComissaoVariavel->setActivePage(tbVolume);
    reabre(Q_empresa, false);
    reabre(Q_empresaLocal, false);
    FirstTabField = DBEdit2;
    TF_DetailGrid2::FormShow();
    // These depend on the type's id, so they are reopened for the current row; otherwise the rows
    // of the type shown before would remain.
    for (db::TQuery* q : {Q_Tipo_Comissao_Variavel, qryComissaoVarVolume, Q_Impostos, Q_Comissao_Fixa,
                          Q_Criterio_Sobre_Preco, Q_criterio_comissao_margem})
        reabre(q, true);
    // Remembers the return kind's code as it stood on opening, before the user can edit it.
    m_codigoDevolucao = campo(QStringLiteral("CODIGO_ESPECIE_DEVOLUCAO"))->AsString();
    aplicaTravaMargem();
    // Called by hand because the combo may not have changed since the last showing. It also puts
    // the tabs in line with the method before the first page is chosen.
    CMB_ApuracaoChange();
    PageControl1->setActivePage(TabSheet2);
    VerificaEspeciePrecoAbaixoTabela();
    aplicaRegraGnre();
    // The fields of Panel9 open for method "S" and stay locked for the others.
    HabilitaControles(Panel9, letraDoTipo(MainTable) == QLatin1String("S"));
    aplicaRegraFundersul();
    // Comes after CMB_ApuracaoChange, which enables the over-price flag and rate again; run
    // earlier, the lock on an existing type would be lost.
    aplicaModo();
    SincronizaComposicao(CMB_Apuracao);
    // Comes after aplicaModo, which has just enabled or disabled the items of all three menus.
    aplicaDireitosCriterios();
}

// Fills the parameter on each opening, whoever opens the query, so the column that tells whether
// rules exist refers to the current type.
void TF_Tipo_Comissao_Detalhe::qryMetasBeforeOpen(db::TDataSet*) {
    campos::numeroParam(qryMetas, QStringLiteral("id_tipo_comissao"), idDoTipo());
}

void TF_Tipo_Comissao_Detalhe::aplicaTravaMargem() {
    // A margin type settles everything at settlement.
    const bool margem = letraDoTipo(MainTable) == QLatin1String("M");
    // Both halves are written together to keep the split at 100: all of it on settlement, nothing
    // on billing.
    if (margem) {
        campos::escreve(MainTable, QStringLiteral("LIQUIDACAO"), Variant(100.0));
        campos::escreve(MainTable, QStringLiteral("FATURAMENTO"), Variant(0.0));
    }
    // The controls are also enabled again for the other methods, because the window may have shown
    // a margin type just before.
    for (QWidget* w : std::initializer_list<QWidget*>{DBEdit10, DBEdit5, DBEdit6, b_especie_variavel})
        w->setEnabled(!margem);
    DBTextEspecieVariavel->setVisible(!margem);
}

void TF_Tipo_Comissao_Detalhe::aplicaRegraGnre() {
    const Variant usa = GetConfig(QStringLiteral("UTILIZA_ICMS_ST_ANTECIPADO"));
    // Only the value 1 opens the field. A parameter that is missing counts as off.
    const bool editavel = !usa.isNull() && usa.asFloat() == 1;
    HabilitaControles(pnlEstornoGNRE, editavel);
    btnEstornoGNRE->setEnabled(editavel);
    lblEstornoGNRE->setEnabled(false);
    DBTextEstornoGNRE->setEnabled(false);
    // The colour is taken from the edit's ReadOnly state, so this must come after
    // HabilitaControles.
    SetColor(dbeEstornoGNRE, dbeEstornoGNRE->ReadOnly() ? clBtnFace : clWhite);
}

// Takes the state from the edit itself instead of deciding it, so it must run after whatever makes
// the field read-only. Label, description and colour then follow the edit.
void TF_Tipo_Comissao_Detalhe::aplicaRegraFundersul() {
    const bool editavel = !DBEdiFundersul->ReadOnly();
    lblFundersul->setEnabled(editavel);
    DBTextFundersul->setEnabled(editavel);
    SetColor(DBEdiFundersul, editavel ? clWhite : clBtnFace);
}

// Acts on the three menus at once. Disabling an item also stops its keyboard shortcut, so Insert
// or Ctrl+Delete cannot get round the lock.
void TF_Tipo_Comissao_Detalhe::setPopupItems(bool enabled) {
    for (TPopupMenu* menu : {PopupMenu3, PopupMenu4, PopupMenu5})
        for (QAction* item : menu->findChildren<QAction*>())
            item->setEnabled(enabled);
}

void TF_Tipo_Comissao_Detalhe::aplicaModo() {
    // The method, the payment split, the discount flag and the over-price settings are chosen when a type
    // is created; changing it later leaves only the description editable in the header.
    const bool existente = MainTable->State() == db::dsEdit;
    HabilitaControles(Panel1, !existente);
    // The header panel has just been locked as a whole, so the description is opened again
    // afterwards; in the other order it would stay locked.
    if (existente) DBEdit2->setReadOnly(false);
    setPopupItems(!existente);
    for (QWidget* w :
         std::initializer_list<QWidget*>{DBCheckBox1, DBEdit5, DBEdit6, CMB_Apuracao, DBEDT_AliquotaPreco,
                                         LBL_Porcentagem, DBCHK_AliquotaSobrePreco})
        w->setEnabled(!existente);
    // Disabled edits do not change colour by themselves, so the two percentages are given the menu
    // colour when locked and the window colour when open.
    SetColor(DBEdit5, existente ? clMenu : clWindow);
    SetColor(DBEdit6, existente ? clMenu : clWindow);
}

// The direction depends on the state. While a type is inserted, the combo is the source and its
// letter goes to COMPOSICAO; while one is edited, the stored letter is the source and moves the
// combo. In any other state nothing is copied.
void TF_Tipo_Comissao_Detalhe::SincronizaComposicao(TComboBox* combo) {
    if (!MainTable) return;
    if (MainTable->State() == db::dsInsert) {
        const QString letra = MetodoApuracao::letra(combo->ItemIndex());
        // With no item chosen there is no letter, and COMPOSICAO keeps its value.
        if (!letra.isEmpty()) campo(QStringLiteral("COMPOSICAO"))->setValue(letra);
    } else if (MainTable->State() == db::dsEdit) {
        const int indice = MetodoApuracao::indice(letraDoTipo(MainTable));
        // A stored letter that matches no method gives a negative index, and the combo is left as
        // it was.
        if (indice >= 0) combo->setItemIndex(indice);
    }
}

// Applies the chosen method to the whole window: visible tabs, colours, values that do not apply
// and the over-price fields. It runs when the user picks a method and from FormShow.
void TF_Tipo_Comissao_Detalhe::CMB_ApuracaoChange() {
    // Must come before the index is read: for an existing type it moves the combo to the stored
    // method, and the tabs below are chosen from that index.
    SincronizaComposicao(CMB_Apuracao);
    const int i = CMB_Apuracao->ItemIndex();
    const AbasDoMetodo abas = AbasDoMetodo::para(i);
    PNL_SobrePreco->setVisible(abas.painelSobrePreco);
    TabSheet1->setTabVisible(i == MetodoApuracao::Padrao);
    TabSheet3->setTabVisible(i == MetodoApuracao::Padrao);
    SetColor(DBEdit3, i == MetodoApuracao::Padrao ? clWindow : clMenu);
    SetColor(DBEdit4, i == MetodoApuracao::Padrao ? clWindow : clMenu);
    // The fixed and variable rates belong to the standard method, so any other method sets them to
    // zero instead of leaving figures the user can no longer see.
    if (i != MetodoApuracao::Padrao) {
        campos::escreve(MainTable, QStringLiteral("comissao_fixa"), Variant(0.0));
        campos::escreve(MainTable, QStringLiteral("comissao_variavel"), Variant(0.0));
    }
    TabSheet4->setTabVisible(abas.criteriosSobrePreco);
    TSFinanceiro->setTabVisible(abas.financeiro);
    // With the financial tab hidden the billet flag could not be cleared by hand, so it is cleared
    // here.
    if (!abas.financeiro) campos::escreve(MainTable, QStringLiteral("EMITE_BOLETO_NOTA"), Variant(0.0));
    tbsCriterios_Margem->setTabVisible(abas.criteriosMargem);
    tbsComissaoporVolume->setTabVisible(abas.comissaoPorVolume);
    // Reads the letter in COMPOSICAO and not the combo, so it relies on the synchronisation at the
    // top.
    VerificaEspeciePrecoAbaixoTabela();
    // Both are enabled first, so that a lock left by the method chosen before does not remain. The
    // locks of the current method follow at the end.
    DBCHK_AliquotaSobrePreco->setEnabled(true);
    DBEDT_AliquotaPreco->setEnabled(true);
    // The over-price flag follows the method only while the type is new.
    if (MainTable && MainTable->State() == db::dsInsert) {
        // The flag is set to 1 for the over-price percentage method. For the others it is written
        // only when it stands at 1, so a flag already at zero is not written again.
        const QString flag = QStringLiteral("APLICAR_ALIQUOTA_SOBRE_PRECO");
        if (i == MetodoApuracao::PorcentagemSobrePreco)
            campos::escreve(MainTable, flag, Variant(1.0));
        else if (numero(MainTable, flag) == 1)
            campos::escreve(MainTable, flag, Variant(0.0));
    }
    // These locks come after the flag is written, because changing the flag can toggle the check
    // box, whose handler enables or disables the rate by itself.
    if (abas.flagSobrePrecoForcada) DBCHK_AliquotaSobrePreco->setEnabled(false);
    if (abas.taxaSobrePrecoBloqueada) DBEDT_AliquotaPreco->setEnabled(false);
}

// The below-table price kind applies to methods "O" and "P" only. The edit, its search button and
// its label are switched together, so none of them looks usable alone.
void TF_Tipo_Comissao_Detalhe::VerificaEspeciePrecoAbaixoTabela() {
    const QString letra = letraDoTipo(MainTable);
    const bool sobrePreco = letra == QLatin1String("O") || letra == QLatin1String("P");
    DBEdit12->setEnabled(sobrePreco);
    b_EspeciePreco->setEnabled(sobrePreco);
    Label19->setEnabled(sobrePreco);
    SetColor(DBEdit12, sobrePreco ? clWindow : clMenu);
}

void TF_Tipo_Comissao_Detalhe::MostraRecusa(const QString& aba, const QString& foco) {
    // The page is changed before the focus is set, because a control on a page that is not shown
    // counts as invisible and would be passed over below. An empty or unknown page name leaves the
    // current page.
    if (!aba.isEmpty())
        if (auto* pagina = findChild<TTabSheet*>(aba)) PageControl1->setActivePage(pagina);
    if (foco.isEmpty()) return;
    // Focus is given only to a control that can take it; one that is missing, disabled or hidden
    // leaves the focus where it is.
    if (auto* controle = findChild<QWidget*>(foco);
        controle && controle->isEnabled() && controle->isVisible())
        controle->setFocus(Qt::OtherFocusReason);
}

// The header is unlocked before the new record starts, since an existing type leaves it locked.
// Without the right to insert, nothing happens and the current type stays as it is.
void TF_Tipo_Comissao_Detalhe::B_NovoClick() {
    if (NO_Insert) return;
    HabilitaControles(Panel1, true);
    TF_DetailGrid2::B_NovoClick();
}

// Applies the billet fields' state again on each page change, so they agree with the check box
// even when it was changed other than by a click.
void TF_Tipo_Comissao_Detalhe::PageControl1Change() {
    CBGeraBoletoClienteClick();
}

// The group box switches its contents as a whole, but colours are not inherited, so each field is
// coloured by hand.
void TF_Tipo_Comissao_Detalhe::CBGeraBoletoClienteClick() {
    const bool marcado = CBGeraBoletoCliente->isChecked();
    GBBoletoCliente->setEnabled(marcado);
    for (QWidget* w :
         std::initializer_list<QWidget*>{CBEmpresaTitMarchant, CBEmpresaLocalTitMarchant,
                                         DBEditEspecieCobrancaCobMarchant, DBEditEspecieTitCliente})
        SetColor(w, marcado ? clWindow : clMenu);
}

// Keeps the rate field, its percent sign and its colour in step with the flag. Clearing the flag
// does not erase the rate already typed.
void TF_Tipo_Comissao_Detalhe::DBCHK_AliquotaSobrePrecoClick() {
    const bool marcado = DBCHK_AliquotaSobrePreco->isChecked();
    DBEDT_AliquotaPreco->setEnabled(marcado);
    LBL_Porcentagem->setEnabled(marcado);
    SetColor(DBEDT_AliquotaPreco, marcado ? clWindow : clMenu);
}

// Tells the user at once, on leaving the field, but neither corrects the rate nor keeps the focus
// there. Exactly 0 and exactly 100 pass, and an empty rate counts as 0.
void TF_Tipo_Comissao_Detalhe::DBEDT_AliquotaPrecoExit() {
    const double aliquota = numero(MainTable, QStringLiteral("ALIQUOTA_SOBREPRECO"));
    if (aliquota > 100)
        MessageDlg(QStringLiteral("Porcentagem de Aliquota Sobre Preço Excede 100%."), TMsgDlgType::mtError,
                   {TMsgDlgBtn::mbOK});
    else if (aliquota < 0)
        MessageDlg(QStringLiteral("Porcentagem de Aliquota Sobre Preço Menor 0%."), TMsgDlgType::mtError,
                   {TMsgDlgBtn::mbOK});
}

// Keeps billing and settlement adding up to 100 by deriving one from the other: 30 on billing
// writes 70 on settlement. An empty field counts as 0 and writes 100.
void TF_Tipo_Comissao_Detalhe::DBEdit5Exit() {
    const double faturamento = numero(MainTable, QStringLiteral("FATURAMENTO"));
    if (auto texto =
            ValidacaoTipoComissao::percentualForaDaFaixa(QStringLiteral("Faturamento"), faturamento)) {
        MessageDlg(*texto, TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
        // A percentage out of range leaves the other half as it was; 120 would otherwise write -20
        // there.
        return;
    }
    campos::escreve(MainTable, QStringLiteral("LIQUIDACAO"), Variant(100.0 - faturamento));
}

// The mirror of DBEdit5Exit: 25 on settlement writes 75 on billing. Whichever field the user
// leaves last decides the split.
void TF_Tipo_Comissao_Detalhe::DBEdit6Exit() {
    const double liquidacao = numero(MainTable, QStringLiteral("LIQUIDACAO"));
    if (auto texto = ValidacaoTipoComissao::percentualForaDaFaixa(QStringLiteral("Liquidação"), liquidacao)) {
        MessageDlg(*texto, TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
        return;
    }
    campos::escreve(MainTable, QStringLiteral("FATURAMENTO"), Variant(100.0 - liquidacao));
}
