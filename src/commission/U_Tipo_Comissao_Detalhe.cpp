#include "commission/U_Tipo_Comissao_Detalhe.h"

#include "ui_U_Tipo_Comissao_Detalhe.h"

#include "commission/MetodoApuracao.h"
#include "commission/RegraVariavel.h"
#include "commission/U_Tipo_Comissao_Detalhe_Fixa.h"
#include "commission/U_Tipo_Comissao_Detalhe_Impostos.h"
#include "commission/U_Tipo_Comissao_Detalhe_Sobre_Preco.h"
#include "commission/U_Tipo_Comissao_Detalhe_VarIndicador.h"
#include "commission/U_Tipo_Comissao_Detalhe_VarVolume.h"
#include "commission/U_Tipo_Comissao_Detalhe_Variavel.h"
#include "commission/U_tipo_Comissao_Detalhe_Margem.h"
#include "commission/ValidacaoCriterioFixo.h"
#include "commission/ValidacaoCriterioSobrePreco.h"
#include "commission/ValidacaoFaixaVolume.h"
#include "commission/ValidacaoImposto.h"
#include "commission/ValidacaoTipoComissao.h"

#include "data/U_Rotinas.h"
#include "search/C_PesquisaGlobal.h"
#include "shell/U_Library.h"

#include "core/Exception.h"
#include "db/TDataSource.h"
#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "db/TUpdateSQL.h"
#include "db/Transacao.h"
#include "vcl/ButtonGlyph.h"
#include "vcl/Dialogs.h"
#include "vcl/TApplication.h"
#include "vcl/TColor.h"
#include "vcl/TComboBox.h"
#include "vcl/TDBCheckBox.h"
#include "vcl/TDBEdit.h"
#include "vcl/TDBGrid.h"
#include "vcl/TDBLookupComboBox.h"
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

#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <memory>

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

const char* const kCriterioSobrePreco =
    R"(SELECT /*PRG#4746*/ C.*, L.codigo_linha, L.descricao descricao_linha,
       P.codigo_condicao_pagamento, P.descricao descricao_condicao_pagamento
  FROM talvo_fin.criterio_comissao_sobre_preco C, talvo_ven.linha L, talvo_ven.condicao_pagamento P
 WHERE L.sequencial_linha(+) = C.sequencial_linha
   AND P.sequencial_condicao_pagamento(+) = C.sequencial_condicao_pagamento
   AND C.id_tipo_comissao = :id_tipo_comissao)";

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

const char* const kTipoComissaoVariavel =
    R"(SELECT /*PRG#4746*/ V.*, L.descricao descricao_linha, L.codigo_linha,
       E.codigo_especie "Código", E.nome "Espécie"
  FROM TALVO_FIN.TIPO_COMISSAO_VARIAVEL V, TALVO_VEN.LINHA L, TALVO_FIN.ESPECIE_COMISSAO E
 WHERE L.sequencial_linha(+) = V.sequencial_linha
   AND E.sequencial_especie_comissao(+) = V.sequencial_especie_comissao
   AND V.Id_Tipo_Comissao = :ID_Tipo_Comissao)";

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

// The search statements of the code edits: two columns titled for the dialog.
QString pesquisaEspecie4746(const QString& condicoes) {
    return QStringLiteral("SELECT /*PRG#4746*/ nome \"Descrição\", Codigo_Especie \"Código\" "
                          "FROM TALVO_FIN.Especie_Comissao WHERE nome like :wordsearch AND ") +
           condicoes;
}
const QString kCondCreditoVisivel = QStringLiteral("operacao = 'C' AND visibilidade_vendas = 1");
const QString kCondDebitoVisivel = QStringLiteral("operacao = 'D' AND visibilidade_vendas = 1");
const QString kPesquisaDebito4050 = QStringLiteral(
    "SELECT /*PRG #4050*/ CODIGO_ESPECIE \"Código\", NOME \"Descrição\" FROM TALVO_FIN.ESPECIE_COMISSAO "
    "WHERE OPERACAO = 'D' AND NOME like :wordsearch");

void pintaNome(QWidget* texto) {
    QFont fonte = texto->font();
    fonte.setBold(true);
    texto->setFont(fonte);
    QPalette p = texto->palette();
    p.setColor(QPalette::WindowText, ColorToQColor(clNavy));
    texto->setPalette(p);
}

} // namespace

TF_Tipo_Comissao_Detalhe::TF_Tipo_Comissao_Detalhe(QWidget* owner) : TF_DetailGrid2(owner) {
    criaConsultas();
    criaAtualizacoes();
    Ui::TF_Tipo_Comissao_Detalhe ui;
    ui.setupUi(this);
    setObjectName(QStringLiteral("F_Tipo_Comissao_Detalhe"));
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
    CMB_Apuracao->setStyle(TComboBoxStyle::csDropDownList);
    CMB_Apuracao->setItems(MetodoApuracao::itens());
    B_Novo->setHint(QStringLiteral("Grava e insere um novo registro"));
    B_Grava->setHint(QStringLiteral("Grava e fecha a tela"));
    DBText2->setProperty("ReadOnly", true);
    for (TDBText* nome : findChildren<TDBText*>())
        pintaNome(nome);
    const QIcon lupa = ButtonGlyph::icon(QStringLiteral("edit-find"), style());
    for (TSpeedButton* botao :
         {b_especie_comissao, b_especie_variavel, b_especie_pagamento, b_especie_devolucao, b_EspeciePreco,
          btnEspecieEstorno, btnConversaoTitulos, b_EstornoDebito, b_ContaGrafica, btnEstornoGNRE,
          B_especie_fundersul, b_Especie_Cobranca, B_Especie})
        botao->setGlyph(lupa);
    DBEDT_AliquotaPreco->setEnabled(false);
    LBL_Porcentagem->setEnabled(false);
    // DBCHK_AliquotaSobrePrecoClick also follows changes of the flag made by code.
    connect(DBCHK_AliquotaSobrePreco, &QAbstractButton::toggled, this,
            [this] { DBCHK_AliquotaSobrePrecoClick(); });
    criaGrades();
    ligaCriterios();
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

void TF_Tipo_Comissao_Detalhe::criaConsultas() {
    auto consulta = [this](const char* nome, const char* sql) {
        auto* q = new db::TQuery(this);
        q->setObjectName(QString::fromLatin1(nome));
        q->SQL().setText(QString::fromUtf8(sql));
        return q;
    };
    auto fonte = [this](const char* nome, db::TDataSet* dados) {
        auto* s = new db::TDataSource(this);
        s->setObjectName(QString::fromLatin1(nome));
        s->setDataSet(dados);
        return s;
    };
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

void TF_Tipo_Comissao_Detalhe::criaGrades() {
    DBGrid2->setColumnList(
        {QStringLiteral("NOME_REGIAO_VENDA|Região Venda|128"), QStringLiteral("DESCRICAO_LINHA|Linha|134"),
         QStringLiteral("DESCRICAO_PRODUTO|Produto|144"), QStringLiteral("RAZAO_SOCIAL_CLIENTE|Cliente|153"),
         QStringLiteral("descricao_tabela_preco|Tabela Preço|165"),
         QStringLiteral("COMISSAO|Comissão %|110|R")});
    for (int i = 0; i < DBGrid2->Columns()->Count(); ++i)
        DBGrid2->Columns()->Items(i)->Title()->setAlignment(Qt::AlignCenter);
    for (TDBGrid* grade : {DBGrid2, DBGrid3, DBGrid4, DBGrid5})
        grade->setReadOnly(true);

    struct Coluna {
        const char* campo;
        const char* titulo;
    };
    auto colunas = [](TcxGridDBTableView* view, const QList<Coluna>& lista, const QList<int>& larguras) {
        for (int i = 0; i < lista.size(); ++i) {
            TcxGridDBColumn* c = view->CreateColumn();
            c->setFieldName(QString::fromLatin1(lista[i].campo));
            c->setCaption(QString::fromUtf8(lista[i].titulo));
            c->setWidth(larguras[i]);
            c->setEditing(false);
        }
    };
    const QList<Coluna> faixas{{"META_VENDA_DESCRICAO", "Indicador Comercial"},
                               {"FAIXA_INICIAL", "Faixa Inicial"},
                               {"FAIXA_FINAL", "Faixa Final"},
                               {"ALIQUOTA", "% Comissão"},
                               {"BASE_CALCULO_DESCRICAO", "Base Cálculo"}};
    colunas(grdComissaoVarVolumeDBTableView1, faixas, {254, 90, 90, 93, 204});
    colunas(grdComissaoVarIndicadorDBTableView1,
            {{"DESCRICAO", "Indicador"}, {"POSSUI_REGRAS", "Possui Regras"}}, {588, 151});
    TcxGridDBColumn* codigoVolume =
        CX_GridComissaoVolume_TableView->CreateColumn(QStringLiteral("codigoVolume"));
    codigoVolume->setFieldName(QStringLiteral("id_comissao_variavel_volume"));
    codigoVolume->setVisible(false);
    colunas(CX_GridComissaoVolume_TableView, faixas, {225, 86, 86, 93, 246});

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

db::TField* TF_Tipo_Comissao_Detalhe::campo(const QString& nome) const {
    return MainTable->FieldByName(nome);
}

namespace {

bool editando(db::TDataSet* dados) {
    return dados && (dados->State() == db::dsEdit || dados->State() == db::dsInsert);
}

// Writes a field of the record being edited, leaving it untouched when it already holds the value.
void escreve(db::TDataSet* dados, const QString& nome, const Variant& valor) {
    if (!editando(dados)) return;
    db::TField* f = dados->FieldByName(nome);
    if (f->Value() != valor) f->setValue(valor);
}

double numero(db::TDataSet* dados, const QString& nome) {
    const Variant v = dados->FieldByName(nome)->Value();
    return v.isNull() ? 0.0 : v.asFloat();
}

QString letraDoTipo(db::TDataSet* dados) {
    return dados ? dados->FieldByName(QStringLiteral("COMPOSICAO"))->AsString() : QString();
}

// Binds a number to every use of a parameter name in a statement (a name may stand twice).
void numeroParam(db::TQuery* q, const QString& nome, const Variant& valor) {
    bool achou = false;
    for (int i = 0; i < q->ParamCount(); ++i) {
        db::TParam& p = q->Params().Items(i);
        if (p.Name().compare(nome, Qt::CaseInsensitive) != 0) continue;
        p.setDataType(db::ftFloat);
        p.setValue(valor);
        achou = true;
    }
    if (!achou) q->ParamByName(nome); // reports the unknown name
}

} // namespace

void TF_Tipo_Comissao_Detalhe::reabre(db::TQuery* query, bool comTipo) {
    query->Close();
    if (comTipo) numeroParam(query, QStringLiteral("id_tipo_comissao"), idDoTipo());
    query->Open();
}

void TF_Tipo_Comissao_Detalhe::FormCreate() {
    TF_DetailGrid2::FormCreate();
    criaJanelasCriterios();
}

void TF_Tipo_Comissao_Detalhe::FormDestroy() {
    liberaJanelasCriterios();
}

void TF_Tipo_Comissao_Detalhe::FormShow() {
    reabre(qryMetas, false);
    PgCntrlComissaoVariavel->setActivePage(tbVolume);
    reabre(Q_empresa, false);
    reabre(Q_empresaLocal, false);
    FirstTabField = DBEdit2;
    TF_DetailGrid2::FormShow();
    for (db::TQuery* q : {Q_Tipo_Comissao_Variavel, qryComissaoVarVolume, Q_Impostos, Q_Comissao_Fixa,
                          Q_Criterio_Sobre_Preco, Q_criterio_comissao_margem})
        reabre(q, true);
    m_codigoDevolucao = campo(QStringLiteral("CODIGO_ESPECIE_DEVOLUCAO"))->AsString();
    aplicaTravaMargem();
    CMB_ApuracaoChange();
    PageControl1->setActivePage(TabSheet2);
    VerificaEspeciePrecoAbaixoTabela();
    aplicaRegraGnre();
    HabilitaControles(Panel9, letraDoTipo(MainTable) == QLatin1String("S"));
    aplicaRegraFundersul();
    aplicaModo();
    SincronizaComposicao(CMB_Apuracao);
    aplicaDireitosCriterios();
}

void TF_Tipo_Comissao_Detalhe::qryMetasBeforeOpen(db::TDataSet*) {
    numeroParam(qryMetas, QStringLiteral("id_tipo_comissao"), idDoTipo());
}

void TF_Tipo_Comissao_Detalhe::aplicaTravaMargem() {
    // A margin type settles everything at settlement.
    const bool margem = letraDoTipo(MainTable) == QLatin1String("M");
    if (margem) {
        escreve(MainTable, QStringLiteral("LIQUIDACAO"), Variant(100.0));
        escreve(MainTable, QStringLiteral("FATURAMENTO"), Variant(0.0));
    }
    for (QWidget* w : std::initializer_list<QWidget*>{DBEdit10, DBEdit5, DBEdit6, b_especie_variavel})
        w->setEnabled(!margem);
    DBTextEspecieVariavel->setVisible(!margem);
}

void TF_Tipo_Comissao_Detalhe::aplicaRegraGnre() {
    const Variant usa = GetConfig(QStringLiteral("UTILIZA_ICMS_ST_ANTECIPADO"));
    const bool editavel = !usa.isNull() && usa.asFloat() == 1;
    HabilitaControles(pnlEstornoGNRE, editavel);
    btnEstornoGNRE->setEnabled(editavel);
    lblEstornoGNRE->setEnabled(false);
    DBTextEstornoGNRE->setEnabled(false);
    SetColor(dbeEstornoGNRE, dbeEstornoGNRE->ReadOnly() ? clBtnFace : clWhite);
}

void TF_Tipo_Comissao_Detalhe::aplicaRegraFundersul() {
    const bool editavel = !DBEdiFundersul->ReadOnly();
    lblFundersul->setEnabled(editavel);
    DBTextFundersul->setEnabled(editavel);
    SetColor(DBEdiFundersul, editavel ? clWhite : clBtnFace);
}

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
    if (existente) DBEdit2->setReadOnly(false);
    setPopupItems(!existente);
    for (QWidget* w :
         std::initializer_list<QWidget*>{DBCheckBox1, DBEdit5, DBEdit6, CMB_Apuracao, DBEDT_AliquotaPreco,
                                         LBL_Porcentagem, DBCHK_AliquotaSobrePreco})
        w->setEnabled(!existente);
    SetColor(DBEdit5, existente ? clMenu : clWindow);
    SetColor(DBEdit6, existente ? clMenu : clWindow);
}

void TF_Tipo_Comissao_Detalhe::SincronizaComposicao(TComboBox* combo) {
    if (!MainTable) return;
    if (MainTable->State() == db::dsInsert) {
        const QString letra = MetodoApuracao::letra(combo->ItemIndex());
        if (!letra.isEmpty()) campo(QStringLiteral("COMPOSICAO"))->setValue(letra);
    } else if (MainTable->State() == db::dsEdit) {
        const int indice = MetodoApuracao::indice(letraDoTipo(MainTable));
        if (indice >= 0) combo->setItemIndex(indice);
    }
}

void TF_Tipo_Comissao_Detalhe::CMB_ApuracaoChange() {
    SincronizaComposicao(CMB_Apuracao);
    const int i = CMB_Apuracao->ItemIndex();
    const AbasDoMetodo abas = AbasDoMetodo::para(i);
    PNL_SobrePreco->setVisible(abas.painelSobrePreco);
    TabSheet1->setTabVisible(i == MetodoApuracao::Padrao);
    TabSheet3->setTabVisible(i == MetodoApuracao::Padrao);
    SetColor(DBEdit3, i == MetodoApuracao::Padrao ? clWindow : clMenu);
    SetColor(DBEdit4, i == MetodoApuracao::Padrao ? clWindow : clMenu);
    if (i != MetodoApuracao::Padrao) {
        escreve(MainTable, QStringLiteral("comissao_fixa"), Variant(0.0));
        escreve(MainTable, QStringLiteral("comissao_variavel"), Variant(0.0));
    }
    TabSheet4->setTabVisible(abas.criteriosSobrePreco);
    TSFinanceiro->setTabVisible(abas.financeiro);
    if (!abas.financeiro) escreve(MainTable, QStringLiteral("EMITE_BOLETO_NOTA"), Variant(0.0));
    tbsCriterios_Margem->setTabVisible(abas.criteriosMargem);
    tbsComissaoporVolume->setTabVisible(abas.comissaoPorVolume);
    VerificaEspeciePrecoAbaixoTabela();
    DBCHK_AliquotaSobrePreco->setEnabled(true);
    DBEDT_AliquotaPreco->setEnabled(true);
    // The over-price flag follows the method only while the type is new.
    if (MainTable && MainTable->State() == db::dsInsert) {
        const QString flag = QStringLiteral("APLICAR_ALIQUOTA_SOBRE_PRECO");
        if (i == MetodoApuracao::PorcentagemSobrePreco)
            escreve(MainTable, flag, Variant(1.0));
        else if (numero(MainTable, flag) == 1)
            escreve(MainTable, flag, Variant(0.0));
    }
    if (abas.flagSobrePrecoForcada) DBCHK_AliquotaSobrePreco->setEnabled(false);
    if (abas.taxaSobrePrecoBloqueada) DBEDT_AliquotaPreco->setEnabled(false);
}

void TF_Tipo_Comissao_Detalhe::VerificaEspeciePrecoAbaixoTabela() {
    const QString letra = letraDoTipo(MainTable);
    const bool sobrePreco = letra == QLatin1String("O") || letra == QLatin1String("P");
    DBEdit12->setEnabled(sobrePreco);
    b_EspeciePreco->setEnabled(sobrePreco);
    Label19->setEnabled(sobrePreco);
    SetColor(DBEdit12, sobrePreco ? clWindow : clMenu);
}

void TF_Tipo_Comissao_Detalhe::MostraRecusa(const QString& aba, const QString& foco) {
    if (!aba.isEmpty())
        if (auto* pagina = findChild<TTabSheet*>(aba)) PageControl1->setActivePage(pagina);
    if (foco.isEmpty()) return;
    if (auto* controle = findChild<QWidget*>(foco);
        controle && controle->isEnabled() && controle->isVisible())
        controle->setFocus(Qt::OtherFocusReason);
}

void TF_Tipo_Comissao_Detalhe::B_NovoClick() {
    if (NO_Insert) return;
    HabilitaControles(Panel1, true);
    TF_DetailGrid2::B_NovoClick();
}

void TF_Tipo_Comissao_Detalhe::PageControl1Change() {
    CBGeraBoletoClienteClick();
}

void TF_Tipo_Comissao_Detalhe::CBGeraBoletoClienteClick() {
    const bool marcado = CBGeraBoletoCliente->isChecked();
    GBBoletoCliente->setEnabled(marcado);
    for (QWidget* w :
         std::initializer_list<QWidget*>{CBEmpresaTitMarchant, CBEmpresaLocalTitMarchant,
                                         DBEditEspecieCobrancaCobMarchant, DBEditEspecieTitCliente})
        SetColor(w, marcado ? clWindow : clMenu);
}

void TF_Tipo_Comissao_Detalhe::DBCHK_AliquotaSobrePrecoClick() {
    const bool marcado = DBCHK_AliquotaSobrePreco->isChecked();
    DBEDT_AliquotaPreco->setEnabled(marcado);
    LBL_Porcentagem->setEnabled(marcado);
    SetColor(DBEDT_AliquotaPreco, marcado ? clWindow : clMenu);
}

void TF_Tipo_Comissao_Detalhe::DBEDT_AliquotaPrecoExit() {
    const double aliquota = numero(MainTable, QStringLiteral("ALIQUOTA_SOBREPRECO"));
    if (aliquota > 100)
        MessageDlg(QStringLiteral("Porcentagem de Aliquota Sobre Preço Excede 100%."), TMsgDlgType::mtError,
                   {TMsgDlgBtn::mbOK});
    else if (aliquota < 0)
        MessageDlg(QStringLiteral("Porcentagem de Aliquota Sobre Preço Menor 0%."), TMsgDlgType::mtError,
                   {TMsgDlgBtn::mbOK});
}

void TF_Tipo_Comissao_Detalhe::DBEdit5Exit() {
    const double faturamento = numero(MainTable, QStringLiteral("FATURAMENTO"));
    if (auto texto =
            ValidacaoTipoComissao::percentualForaDaFaixa(QStringLiteral("Faturamento"), faturamento)) {
        MessageDlg(*texto, TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
        return;
    }
    escreve(MainTable, QStringLiteral("LIQUIDACAO"), Variant(100.0 - faturamento));
}

void TF_Tipo_Comissao_Detalhe::DBEdit6Exit() {
    const double liquidacao = numero(MainTable, QStringLiteral("LIQUIDACAO"));
    if (auto texto = ValidacaoTipoComissao::percentualForaDaFaixa(QStringLiteral("Liquidação"), liquidacao)) {
        MessageDlg(*texto, TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
        return;
    }
    escreve(MainTable, QStringLiteral("FATURAMENTO"), Variant(100.0 - liquidacao));
}

// --- name lookups on leaving a code edit

void TF_Tipo_Comissao_Detalhe::buscaNome(const QString& tabela, const QString& retorno, const QString& chave,
                                         const QString& condicao, const QString& campoChave,
                                         const QString& campoNome) {
    if (!editando(MainTable)) return;
    const Variant nome = BuscaCampo(tabela, retorno, chave, condicao, campo(campoChave)->Value());
    escreve(MainTable, campoNome, nome);
}

namespace {
const QString kEspecies = QStringLiteral("TALVO_FIN.Especie_Comissao");
const QString kNome = QStringLiteral("Nome");
const QString kCodigoEspecie = QStringLiteral("Codigo_Especie");
const QString kOpC = QStringLiteral("operacao = 'C'");
const QString kOpD = QStringLiteral("operacao = 'D'");
} // namespace

void TF_Tipo_Comissao_Detalhe::DBEdit1Exit() {
    buscaNome(kEspecies, kNome, kCodigoEspecie, kOpC, QStringLiteral("codigo_especie_comissao"),
              QStringLiteral("descricao_especie_comissao"));
}

void TF_Tipo_Comissao_Detalhe::DBEdit10Exit() {
    buscaNome(kEspecies, kNome, kCodigoEspecie, kOpC, QStringLiteral("codigo_especie_variavel"),
              QStringLiteral("descricao_especie_variavel"));
}

void TF_Tipo_Comissao_Detalhe::DBEdit7Exit() {
    buscaNome(kEspecies, kNome, kCodigoEspecie, kOpD, QStringLiteral("codigo_especie_pagamento"),
              QStringLiteral("descricao_especie_pagamento"));
}

void TF_Tipo_Comissao_Detalhe::DBEdit11Exit() {
    buscaNome(kEspecies, kNome, kCodigoEspecie, kOpD, QStringLiteral("codigo_especie_devolucao"),
              QStringLiteral("descricao_especie_devolucao"));
    // The reversal kind follows the returns kind only when the user changed the returns kind: passing
    // through the edit keeps a reversal kind chosen on its own.
    if (!editando(MainTable)) return;
    const QString codigo = campo(QStringLiteral("codigo_especie_devolucao"))->AsString();
    if (codigo == m_codigoDevolucao) return;
    m_codigoDevolucao = codigo;
    escreve(MainTable, QStringLiteral("codigo_especie_estorno"),
            campo(QStringLiteral("codigo_especie_devolucao"))->Value());
    DBEdit13Exit();
}

void TF_Tipo_Comissao_Detalhe::DBEdit12Exit() {
    buscaNome(kEspecies, kNome, kCodigoEspecie, kOpD, QStringLiteral("cd_especie_preco_abaixo_tabela"),
              QStringLiteral("ds_especie_preco_abaixo_tabela"));
}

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

void TF_Tipo_Comissao_Detalhe::DBEditEspecieTitClienteExit() {
    if (DBEditEspecieTitCliente->Text().trimmed().isEmpty()) return;
    buscaNome(QStringLiteral("TALVO_FIN.ESPECIE_TITULO"), QStringLiteral("Descricao"), kCodigoEspecie,
              QString(), QStringLiteral("CODIGO_ESPECIE"), QStringLiteral("Descricao_Especie_Titulo"));
}

void TF_Tipo_Comissao_Detalhe::DBEditEspecieCobrancaCobMarchantExit() {
    if (!editando(MainTable) || campo(QStringLiteral("SEQ_ESPECIE_COBRANCA_MARCHANT"))->IsNull()) return;
    buscaNome(QStringLiteral("TALVO_FIN.Especie_Cobranca"), QStringLiteral("Descricao"),
              QStringLiteral("id_especie_cobranca"), QString(),
              QStringLiteral("SEQ_ESPECIE_COBRANCA_MARCHANT"), QStringLiteral("DESCRICAO_ESPECIE_COBRANCA"));
}

// --- F3 in a code edit

void TF_Tipo_Comissao_Detalhe::teclaPesquisa(int key, TSpeedButton* botao) {
    // A disabled search button keeps its row locked for the keyboard too.
    if (key == Qt::Key_F3 && botao->isEnabled()) emit botao->Click();
}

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
    if (edit->isEnabled() && edit->isVisible()) edit->SetFocus();
    F_PesquisaGlobal->Query->Close();
    F_PesquisaGlobal->Query->SQL().clear();
    F_PesquisaGlobal->Query->SQL().add(sql);
    F_PesquisaGlobal->ResultField = resultado;
    F_PesquisaGlobal->WordSearch = sql.contains(QLatin1String(":wordsearch"));
    const Variant escolhido = F_PesquisaGlobal->Open();
    if (escolhido.isNull() || !editando(MainTable)) return;
    db::TField* f = campo(nomeCampo);
    // Codes travel as numbers; the customer's title kind keeps its code as picked.
    f->setValue(f->DataType() == db::ftString ? escolhido : Variant(escolhido.asFloat()));
    (this->*saida)();
}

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
void TF_Tipo_Comissao_Detalhe::b_especie_devolucaoClick() {
    pesquisaEspecie(DBEdit11, pesquisaEspecie4746(kCondDebitoVisivel), 2,
                    QStringLiteral("codigo_especie_devolucao"), &TF_Tipo_Comissao_Detalhe::DBEdit11Exit);
}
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
void TF_Tipo_Comissao_Detalhe::b_ContaGraficaClick() {
    pesquisaEspecie(DBEdit17, pesquisaEspecie4746(QStringLiteral("operacao = 'M'")), 2,
                    QStringLiteral("codigo_especie_conta_grafica"), &TF_Tipo_Comissao_Detalhe::DBEdit17Exit);
}
void TF_Tipo_Comissao_Detalhe::btnEstornoGNREClick() {
    pesquisaEspecie(dbeEstornoGNRE, kPesquisaDebito4050, 1, QStringLiteral("CODIGO_ESPECIE_DEV_GNRE"),
                    &TF_Tipo_Comissao_Detalhe::dbeEstornoGNREExit);
}
void TF_Tipo_Comissao_Detalhe::B_especie_fundersulClick() {
    pesquisaEspecie(DBEdiFundersul, kPesquisaDebito4050, 1, QStringLiteral("ESPECIE_COMISSAO_FUNDERSUL"),
                    &TF_Tipo_Comissao_Detalhe::DBEdiFundersulExit);
}
void TF_Tipo_Comissao_Detalhe::b_Especie_CobrancaClick() {
    pesquisaEspecie(
        DBEditEspecieCobrancaCobMarchant,
        QStringLiteral("SELECT /*PRG #4050*/ ID_ESPECIE_COBRANCA \"Código\", DESCRICAO \"Descrição\" "
                       "FROM TALVO_FIN.ESPECIE_COBRANCA WHERE DESCRICAO like :wordsearch"),
        1, QStringLiteral("SEQ_ESPECIE_COBRANCA_MARCHANT"),
        &TF_Tipo_Comissao_Detalhe::DBEditEspecieCobrancaCobMarchantExit);
}
void TF_Tipo_Comissao_Detalhe::B_EspecieClick() {
    pesquisaEspecie(DBEditEspecieTitCliente,
                    QStringLiteral("SELECT /*PRG #4050*/ descricao \"Descrição\", Codigo_especie \"Código\" "
                                   "FROM TALVO_FIN.ESPECIE_TITULO ORDER BY descricao"),
                    2, QStringLiteral("Codigo_especie"),
                    &TF_Tipo_Comissao_Detalhe::DBEditEspecieTitClienteExit);
}

// --- variable commission bands

namespace {

const char* const kUpdIndicadorModify = R"(UPDATE talvo_fin.comissao_variavel_indicador
   SET ID_META_VENDA = :ID_META_VENDA, FAIXA_INICIAL = :FAIXA_INICIAL, FAIXA_FINAL = :FAIXA_FINAL,
       ALIQUOTA = :ALIQUOTA, TIPO_COMISSAO = :TIPO_COMISSAO, COR = :COR, ID_TIPO_COMISSAO = :ID_TIPO_COMISSAO
 WHERE ID_COMISSAO_VARIAVEL_INDICADOR = :OLD_ID_COMISSAO_VARIAVEL_INDICADOR)";
const char* const kUpdIndicadorInsert = R"(INSERT INTO talvo_fin.comissao_variavel_indicador
  (ID_COMISSAO_VARIAVEL_INDICADOR, ID_META_VENDA, FAIXA_INICIAL, FAIXA_FINAL, ALIQUOTA, TIPO_COMISSAO, COR,
   ID_TIPO_COMISSAO)
VALUES
  (:ID_COMISSAO_VARIAVEL_INDICADOR, :ID_META_VENDA, :FAIXA_INICIAL, :FAIXA_FINAL, :ALIQUOTA, :TIPO_COMISSAO, :COR,
   :ID_TIPO_COMISSAO))";
const char* const kUpdIndicadorDelete =
    "DELETE FROM talvo_fin.comissao_variavel_indicador WHERE "
    "ID_COMISSAO_VARIAVEL_INDICADOR = :OLD_ID_COMISSAO_VARIAVEL_INDICADOR";

const char* const kUpdVolumeModify = R"(UPDATE talvo_fin.comissao_variavel_volume
   SET ID_META_VENDA = :ID_META_VENDA, ID_TIPO_COMISSAO = :ID_TIPO_COMISSAO, FAIXA_INICIAL = :FAIXA_INICIAL,
       FAIXA_FINAL = :FAIXA_FINAL, ALIQUOTA = :ALIQUOTA, BASE_CALCULO = :BASE_CALCULO,
       SEQUENCIAL_ESPECIE_COMISSAO = :SEQUENCIAL_ESPECIE_COMISSAO
 WHERE ID_COMISSAO_VARIAVEL_VOLUME = :OLD_ID_COMISSAO_VARIAVEL_VOLUME)";
const char* const kUpdVolumeInsert = R"(INSERT INTO talvo_fin.comissao_variavel_volume
  (ID_COMISSAO_VARIAVEL_VOLUME, ID_META_VENDA, ID_TIPO_COMISSAO, FAIXA_INICIAL, FAIXA_FINAL, ALIQUOTA,
   BASE_CALCULO, SEQUENCIAL_ESPECIE_COMISSAO)
VALUES
  (:ID_COMISSAO_VARIAVEL_VOLUME, :ID_META_VENDA, :ID_TIPO_COMISSAO, :FAIXA_INICIAL, :FAIXA_FINAL, :ALIQUOTA,
   :BASE_CALCULO, :SEQUENCIAL_ESPECIE_COMISSAO))";
const char* const kUpdVolumeDelete = "DELETE FROM talvo_fin.comissao_variavel_volume WHERE "
                                     "ID_COMISSAO_VARIAVEL_VOLUME = :OLD_ID_COMISSAO_VARIAVEL_VOLUME";

const char* const kFaixasDoTipo = R"(SELECT /*PRG#4746*/ id_comissao_variavel_volume, id_meta_venda
  FROM talvo_fin.comissao_variavel_volume
 WHERE id_tipo_comissao = :id_tipo_comissao)";

const char* const kVariacaoComissao =
    "BEGIN TALVO_VEN.PKG_META_VENDA_DESEMPENHO.inserir_Variacao_Da_Comissao("
    ":p_id_meta_venda, :p_id_tipo_comissao); END;";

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

void TF_Tipo_Comissao_Detalhe::criaFaixas() {
    auto atualizacao = [this](const char* nome, const char* modify, const char* insert, const char* del) {
        auto* u = new db::TUpdateSQL(this);
        u->setObjectName(QString::fromLatin1(nome));
        u->ModifySQL().setText(QString::fromUtf8(modify));
        u->InsertSQL().setText(QString::fromUtf8(insert));
        u->DeleteSQL().setText(QString::fromUtf8(del));
        return u;
    };
    updComissaoVarIndicador =
        atualizacao("updComissaoVarIndicador", kUpdIndicadorModify, kUpdIndicadorInsert, kUpdIndicadorDelete);
    updComissaoVarVolume =
        atualizacao("updComissaoVarVolume", kUpdVolumeModify, kUpdVolumeInsert, kUpdVolumeDelete);
    qryComissaoVarIndicador->setCachedUpdates(true);
    qryComissaoVarIndicador->setUpdateObject(updComissaoVarIndicador);
    qryComissaoVarIndicador->setDataSource(dsrMetas);
    qryComissaoVarVolume->setCachedUpdates(true);
    qryComissaoVarVolume->setUpdateObject(updComissaoVarVolume);
}

Variant TF_Tipo_Comissao_Detalhe::idDoTipo() const {
    // The band queries may follow their master while the type's query is closed (the windows closing).
    if (!MainTable || !MainTable->Active()) return {};
    return MainTable->FieldByName(QStringLiteral("id_tipo_comissao"))->Value();
}

bool TF_Tipo_Comissao_Detalhe::podeGravarTipo() const {
    // A user who may not change the type (the window is in view mode) writes no band either.
    if (!MainTable || NO_Update) return false;
    return MainTable->State() != db::dsInsert || !NO_Insert;
}

void TF_Tipo_Comissao_Detalhe::regraBotoesVolume() {
    const bool temFaixas = qryComissaoVarVolume->Active() && !qryComissaoVarVolume->IsEmpty();
    BTN_ModificarVolume->setEnabled(temFaixas);
    BTN_ExcluirVolume->setEnabled(temFaixas);
}

void TF_Tipo_Comissao_Detalhe::qryComissaoVarIndicadorBeforeOpen(db::TDataSet*) {
    numeroParam(qryComissaoVarIndicador, QStringLiteral("id_tipo_comissao"), idDoTipo());
    numeroParam(qryComissaoVarIndicador, QStringLiteral("id_meta_venda"),
                qryMetas->Active() && !qryMetas->IsEmpty()
                    ? qryMetas->FieldByName(QStringLiteral("id_meta_venda"))->Value()
                    : Variant());
}

void TF_Tipo_Comissao_Detalhe::qryComissaoVarIndicadorAfterOpen(db::TDataSet* dataSet) {
    for (const char* campo : {"aliquota", "faixa_inicial", "faixa_final"})
        dataSet->FieldByName(QString::fromLatin1(campo))->setDisplayFormat(QStringLiteral("0.00"));
}

void TF_Tipo_Comissao_Detalhe::qryComissaoVarVolumeAfterOpen(db::TDataSet* dataSet) {
    dataSet->FieldByName(QStringLiteral("aliquota"))->setDisplayFormat(QStringLiteral("0.00"));
    dataSet->FieldByName(QStringLiteral("faixa_inicial"))->setDisplayFormat(QStringLiteral(",0.00"));
    dataSet->FieldByName(QStringLiteral("faixa_final"))->setDisplayFormat(QStringLiteral(",0.00"));
    regraBotoesVolume();
}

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

void TF_Tipo_Comissao_Detalhe::qryComissaoVarVolumeAfterInsert(db::TDataSet* dataSet) {
    dataSet->FieldByName(QStringLiteral("ID_COMISSAO_VARIAVEL_VOLUME"))
        ->setValue(ProximoSequencial(QStringLiteral("TALVO_FIN.SQ_COMISSAO_VARIAVEL_VOLUME")));
    dataSet->FieldByName(QStringLiteral("ID_TIPO_COMISSAO"))
        ->setValue(MainTable->FieldByName(QStringLiteral("ID_TIPO_COMISSAO"))->Value());
    dataSet->FieldByName(QStringLiteral("BASE_CALCULO"))->setValue(QStringLiteral("P"));
    for (const char* campo : {"FAIXA_INICIAL", "FAIXA_FINAL", "ALIQUOTA"})
        dataSet->FieldByName(QString::fromLatin1(campo))->setValue(0.0);
}

void TF_Tipo_Comissao_Detalhe::qryComissaoVarVolumeBeforePost(db::TDataSet* dataSet) {
    auto valor = [dataSet](const char* campo) {
        return dataSet->FieldByName(QString::fromLatin1(campo))->Value();
    };
    const FaixaVolume faixa{valor("FAIXA_INICIAL"), valor("FAIXA_FINAL"),
                            valor("ALIQUOTA"),      valor("BASE_CALCULO"),
                            valor("ID_META_VENDA"), valor("ID_COMISSAO_VARIAVEL_VOLUME")};
    auto recusa = [](const QString& mensagem) {
        MessageDlg(mensagem, TMsgDlgType::mtError, {TMsgDlgBtn::mbOK}, QStringLiteral("Atenção"));
        Abort();
    };
    if (auto r = ValidacaoFaixaVolume::validaValores(faixa)) recusa(*r);
    if (auto descricao = ValidacaoFaixaVolume::descricaoBase(valor("BASE_CALCULO").asString()))
        dataSet->FieldByName(QStringLiteral("BASE_CALCULO_DESCRICAO"))->setValue(*descricao);
    const Variant tipoDaFaixa = valor("ID_TIPO_COMISSAO");
    auto gravadas = [this, &tipoDaFaixa]() {
        std::unique_ptr<db::TQuery> faixas = consultaAvulsa(this, kFaixasDoTipo);
        numeroParam(faixas.get(), QStringLiteral("id_tipo_comissao"), tipoDaFaixa);
        faixas->Open();
        QList<FaixaGravada> lidas;
        for (; !faixas->Eof(); faixas->Next())
            lidas.append({faixas->Fields(0)->Value(), faixas->Fields(1)->Value()});
        return lidas;
    };
    if (auto r = ValidacaoFaixaVolume::validaIndicador(faixa, gravadas)) recusa(*r);
}

void TF_Tipo_Comissao_Detalhe::editaFaixaVolume(int baseCalculo, bool nova) {
    JanelaAvulsa<TF_Tipo_Comissao_Detalhe_VarVolume> janela;
    if (!podeGravarTipo()) {
        // Without the right to change the type the band is only shown.
        if (nova || qryComissaoVarVolume->IsEmpty()) return;
        janela->FBaseCalculo = baseCalculo;
        janela->NO_Update = true;
        janela->ConsultaRegistro(qryComissaoVarVolume);
        CancelaEstadoEdicao(qryComissaoVarVolume);
        return;
    }
    if (nova && NO_Insert) return;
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
    AplicaEmTransacao(
        faixas, true, [](bool) {}, [faixas] { faixas->CancelUpdates(); });
}

void TF_Tipo_Comissao_Detalhe::btnVolumeAdicionaClick() {
    editaFaixaVolume(0, true);
}

void TF_Tipo_Comissao_Detalhe::btnVolumeModificaClick() {
    editaFaixaVolume(0, false);
}

void TF_Tipo_Comissao_Detalhe::btnVolumeExcluiClick() {
    if (!podeGravarTipo() || NO_Delete) return;
    if (!qryComissaoVarVolume->Active() || qryComissaoVarVolume->IsEmpty()) return;
    confirmaExclusaoFaixa();
    excluiFaixaVolume();
}

void TF_Tipo_Comissao_Detalhe::grdComissaoVarVolumeDBTableView1CellDblClick(TcxGridDBColumn*, int) {
    btnVolumeModificaClick();
}

void TF_Tipo_Comissao_Detalhe::ManutencaoComissaoVolume(const QString& operacao) {
    const bool nova = operacao == QLatin1String("INSERT");
    if (!nova) {
        const int registro = CX_GridComissaoVolume_TableView->DataController()->FocusedRecordIndex();
        TcxGridDBColumn* codigo = CX_GridComissaoVolume_TableView->GetColumnByFieldName(
            QStringLiteral("id_comissao_variavel_volume"));
        const Variant id = CX_GridComissaoVolume_TableView->DataController()->Values(registro, codigo);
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
    regraBotoesVolume();
}

void TF_Tipo_Comissao_Detalhe::CX_GridComissaoVolume_TableViewCellDblClick(TcxGridDBColumn*, int) {
    if (BTN_ModificarVolume->isEnabled()) emit BTN_ModificarVolume->Click();
}

void TF_Tipo_Comissao_Detalhe::InsereVariacaoComissao() {
    std::unique_ptr<db::TQuery> variacao = consultaAvulsa(this, kVariacaoComissao);
    numeroParam(variacao.get(), QStringLiteral("p_id_meta_venda"),
                qryMetas->FieldByName(QStringLiteral("id_meta_venda"))->Value());
    numeroParam(variacao.get(), QStringLiteral("p_id_tipo_comissao"),
                MainTable->FieldByName(QStringLiteral("id_tipo_comissao"))->Value());
    variacao->ExecSQL();
}

void TF_Tipo_Comissao_Detalhe::btnDetalhesIndicadorClick() {
    JanelaAvulsa<TF_Tipo_Comissao_Detalhe_VarIndicador> janela;
    // The indicator list is read again afterwards, whatever happened: the indicator acted on stays current.
    const Variant meta = qryMetas->Active() && !qryMetas->IsEmpty()
                             ? qryMetas->FieldByName(QStringLiteral("id_meta_venda"))->Value()
                             : Variant();
    auto reabreMetas = [this, meta] {
        qryMetas->Close();
        qryMetas->Open();
        if (!meta.isNull()) qryMetas->Locate(QStringLiteral("id_meta_venda"), meta);
    };
    try {
        if (qryMetas->Active() && !qryMetas->IsEmpty()) {
            // The server routine adds and removes premium rows: it runs only for a user who may do so.
            if (podeGravarTipo() && !NO_Insert && !NO_Delete) {
                gravaPrimeiro();
                // The rows the routine prepares are kept once the window shows them; a failure before
                // (the routine, the new row's number) takes them back.
                auto preparo = std::make_unique<db::Transacao>(*MainTable->Database());
                InsereVariacaoComissao();
                qryComissaoVarIndicador->Close();
                qryComissaoVarIndicador->Open();
                QObject::connect(janela.janela, &vcl::TForm::OnShow, janela.janela, [&preparo] {
                    if (!preparo) return;
                    preparo->commit();
                    preparo.reset();
                });
                try {
                    janela->NovoRegistro(qryComissaoVarIndicador);
                } catch (...) {
                    if (preparo) {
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

void TF_Tipo_Comissao_Detalhe::grdComissaoVarIndicadorDBTableView1CustomDrawCell(TcxGridDBColumn*, int,
                                                                                 QPainter*,
                                                                                 QStyleOptionViewItem& option,
                                                                                 bool&) {
    if (!(option.state & QStyle::State_Selected)) return;
    const QColor fundo(10, 36, 106);
    option.palette.setColor(QPalette::Highlight, fundo);
    option.palette.setColor(QPalette::HighlightedText, Qt::white);
    option.backgroundBrush = fundo;
}

// --- criteria and taxes

namespace {

// The statements that write one child table: the changed columns, the columns of a new row and the key.
struct Atualizacao {
    const char* nome;
    const char* tabela;
    const char* chave;
    QStringList alteradas;
    QStringList inseridas;
    bool marcada; // the statements carry the window's tag
};

db::TUpdateSQL* criaAtualizacao(QObject* dono, const Atualizacao& a) {
    auto* upd = new db::TUpdateSQL(dono);
    upd->setObjectName(QString::fromLatin1(a.nome));
    const QString tag = a.marcada ? QStringLiteral(" /*PRG#4746*/") : QString();
    const QString tabela = QString::fromLatin1(a.tabela);
    const QString chave = QString::fromLatin1(a.chave);
    QStringList sets, valores;
    for (const QString& c : a.alteradas)
        sets << c + QStringLiteral(" = :") + c;
    for (const QString& c : a.inseridas)
        valores << QLatin1Char(':') + c;
    const QString onde = QStringLiteral(" WHERE ") + chave + QStringLiteral(" = :OLD_") + chave;
    upd->ModifySQL().setText(QStringLiteral("UPDATE") + tag + QLatin1Char(' ') + tabela +
                             QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) + onde);
    upd->InsertSQL().setText(QStringLiteral("INSERT") + tag + QStringLiteral(" INTO ") + tabela +
                             QStringLiteral(" (") + a.inseridas.join(QStringLiteral(", ")) +
                             QStringLiteral(") VALUES (") + valores.join(QStringLiteral(", ")) +
                             QLatin1Char(')'));
    upd->DeleteSQL().setText(QStringLiteral("DELETE") + tag + QStringLiteral(" FROM ") + tabela + onde);
    return upd;
}

// A criteria row as its checks see it.
class RegistroNoDataSet : public RegistroCriterio {
public:
    explicit RegistroNoDataSet(db::TDataSet* dados) : m_dados(dados) {}
    Variant valor(const QString& campo) const override { return m_dados->FieldByName(campo)->Value(); }
    void define(const QString& campo, const Variant& valor) override {
        db::TField* f = m_dados->FieldByName(campo);
        if (f->Value() != valor) f->setValue(valor);
    }

private:
    db::TDataSet* m_dados;
};

// Every column compares with nulls as 0, so a criterion without a region matches another without one.
const char* const kMesmoCriterio = R"(SELECT /*PRG#4746*/ comissao FROM talvo_fin.criterio_comissao_fixa
 WHERE nvl(id_tipo_comissao,0) = :p_id_tipo_comissao
   AND nvl(sequencial_regiao_venda,0) = :p_sequencial_regiao_venda
   AND nvl(sequencial_linha,0) = :p_sequencial_linha
   AND nvl(sequencial_produto,0) = :p_sequencial_produto
   AND nvl(codigo_cliente,0) = :p_codigo_cliente
   AND nvl(sequencial_tabela_preco,0) = :p_sequencial_tabela_preco
   AND nvl(id_criterio_comissao_fixa,0) <> :p_id_criterio_comissao_fixa)";

const char* const kCriteriosDoTipo = R"(SELECT /*PRG#4746*/ nvl(id_criterio_comissao_fixa,0),
       nvl(comissao,0), nvl(sequencial_tabela_preco,0)
  FROM talvo_fin.criterio_comissao_fixa
 WHERE nvl(id_tipo_comissao,0) = :p_id_tipo_comissao)";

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
        q.ParamByName(QStringLiteral("p_id_criterio_comissao_fixa")).setAsFloat(c.idCriterio);
        q.Open();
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
        for (; !q.Eof(); q.Next())
            criterios.append({q.Fields(0)->AsFloat(), q.Fields(1)->AsFloat(), q.Fields(2)->AsFloat()});
        return criterios;
    }
};

void formata(db::TDataSet* dados, std::initializer_list<const char*> campos, const QString& mascara) {
    for (const char* campo : campos)
        dados->FieldByName(QString::fromLatin1(campo))->setDisplayFormat(mascara);
}

} // namespace

void TF_Tipo_Comissao_Detalhe::criaAtualizacoes() {
    const QStringList fixa{QStringLiteral("SEQUENCIAL_REGIAO_VENDA"),
                           QStringLiteral("SEQUENCIAL_LINHA"),
                           QStringLiteral("SEQUENCIAL_PRODUTO"),
                           QStringLiteral("CODIGO_CLIENTE"),
                           QStringLiteral("COMISSAO"),
                           QStringLiteral("SEQUENCIAL_TABELA_PRECO")};
    Upd_Comissao_Fixa = criaAtualizacao(
        this,
        {"Upd_Comissao_Fixa", "talvo_fin.criterio_comissao_fixa", "ID_CRITERIO_COMISSAO_FIXA", fixa,
         QStringList{QStringLiteral("ID_CRITERIO_COMISSAO_FIXA"), QStringLiteral("ID_TIPO_COMISSAO")} + fixa,
         true});
    const QStringList sobrePreco{QStringLiteral("SEQUENCIAL_LINHA"),
                                 QStringLiteral("SEQUENCIAL_CONDICAO_PAGAMENTO"), QStringLiteral("PREMIO")};
    Upd_Criterio_Sobre_Preco = criaAtualizacao(
        this,
        {"Upd_Criterio_Sobre_Preco", "talvo_fin.criterio_comissao_sobre_preco",
         "ID_CRITERIO_COMISSAO_SOBRE_PRE", sobrePreco,
         QStringList{QStringLiteral("ID_CRITERIO_COMISSAO_SOBRE_PRE"), QStringLiteral("ID_TIPO_COMISSAO")} +
             sobrePreco,
         true});
    const QStringList margem{QStringLiteral("ALIQUOTA_MARGEM_INICIAL"),
                             QStringLiteral("ALIQUOTA_MARGEM_FINAL"),
                             QStringLiteral("DIAS_VENCIMENTO_INICIAL"),
                             QStringLiteral("DIAS_VENCIMENTO_FINAL"),
                             QStringLiteral("ALIQUOTA"),
                             QStringLiteral("ID_TIPO_COMISSAO")};
    UpdateCriterio_comissao_margem =
        criaAtualizacao(this, {"UpdateCriterio_comissao_margem", "talvo_fin.criterio_comissao_margem",
                               "ID_CRITERIO_COMISSAO_MARGEM", margem,
                               QStringList{QStringLiteral("ID_CRITERIO_COMISSAO_MARGEM")} + margem, true});
    const QStringList impostos{QStringLiteral("ID_TIPO_COMISSAO_IMPOSTO"),
                               QStringLiteral("ID_TIPO_COMISSAO"),
                               QStringLiteral("CODIGO_TIPO_IMPOSTO"),
                               QStringLiteral("SEQUENCIAL_ESPECIE_COMISSAO"),
                               QStringLiteral("ALIQUOTA"),
                               QStringLiteral("id_tipo_retencao_irrf")};
    UPD_Impostos = criaAtualizacao(this, {"UPD_Impostos", "talvo_fin.tipo_comissao_imposto",
                                          "ID_TIPO_COMISSAO_IMPOSTO", impostos, impostos, false});
    const QStringList variavel{QStringLiteral("ID_TIPO_COMISSAO_VARIAVEL"),
                               QStringLiteral("ID_TIPO_COMISSAO"),
                               QStringLiteral("TIPO"),
                               QStringLiteral("DESCRICAO"),
                               QStringLiteral("FAIXA_INICIAL"),
                               QStringLiteral("FAIXA_FINAL"),
                               QStringLiteral("PREMIO"),
                               QStringLiteral("SEQUENCIAL_LINHA"),
                               QStringLiteral("SEQUENCIAL_ESPECIE_COMISSAO"),
                               QStringLiteral("TIPO_PREMIO"),
                               QStringLiteral("TIPO_VALOR_PREMIO"),
                               QStringLiteral("VALOR_PREMIO")};
    UpdQ_Tipo_Comissao_Variavel =
        criaAtualizacao(this, {"UpdQ_Tipo_Comissao_Variavel", "TALVO_FIN.TIPO_COMISSAO_VARIAVEL",
                               "ID_TIPO_COMISSAO_VARIAVEL", variavel, variavel, true});
    const std::pair<db::TQuery*, db::TUpdateSQL*> pares[] = {
        {Q_Comissao_Fixa, Upd_Comissao_Fixa},
        {Q_Criterio_Sobre_Preco, Upd_Criterio_Sobre_Preco},
        {Q_criterio_comissao_margem, UpdateCriterio_comissao_margem},
        {Q_Impostos, UPD_Impostos},
        {Q_Tipo_Comissao_Variavel, UpdQ_Tipo_Comissao_Variavel}};
    for (const auto& [consulta, atualizacao] : pares) {
        consulta->setCachedUpdates(true);
        consulta->setUpdateObject(atualizacao);
    }
    Q_Impostos->setRefreshAfterPost(true);
}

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
    // The tax grid and its menu run the tax buttons' handlers.
    connect(DBGrid5, &TDBGrid::DblClick, this, [this] { b_ModificaImpostoClick(); });
    const QList<TMenuItem*> itens = PopupMenu5->Items();
    connect(itens[0], &TMenuItem::Click, this, [this] { B_AdicionaImpostoClick(); });
    connect(itens[1], &TMenuItem::Click, this, [this] { b_ModificaImpostoClick(); });
    connect(itens[2], &TMenuItem::Click, this, [this] { b_ExcluiImpostoClick(); });
}

void TF_Tipo_Comissao_Detalhe::criaJanelasCriterios() {
    F_Tipo_Comissao_Detalhe_Variavel = TForm::Create<TF_Tipo_Comissao_Detalhe_Variavel>(this);
    F_Tipo_Comissao_Detalhe_Fixa = TForm::Create<TF_Tipo_Comissao_Detalhe_Fixa>(this);
    F_Tipo_Comissao_Detalhe_Sobre_Preco = TForm::Create<TF_Tipo_Comissao_Detalhe_Sobre_Preco>(this);
    F_Tipo_Comissao_Detalhe_Margem = TForm::Create<TF_Tipo_Comissao_Detalhe_Margem>(this);
    F_Tipo_Comissao_Detalhe_Impostos = TForm::Create<TF_Tipo_Comissao_Detalhe_Impostos>(this);
}

void TF_Tipo_Comissao_Detalhe::liberaJanelasCriterios() {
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

void TF_Tipo_Comissao_Detalhe::aplicaDireitosCriterios() {
    for (TSpeedButton* b : {b_add_fixa, b_add_criterio, b_MargemAdiciona, B_AdicionaImposto})
        b->setEnabled(podeAdicionar());
    for (TSpeedButton* b : {b_modifica_fixa, b_modifica_criterio, b_MargemModifica, b_ModificaImposto})
        b->setEnabled(podeModificar());
    for (TSpeedButton* b : {b_exclui_fixa, b_exclui_criterio, b_MargemExclui, b_ExcluiImposto})
        b->setEnabled(podeExcluir());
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

// The child rows need their type stored: save it with its checks, then keep editing it.
void TF_Tipo_Comissao_Detalhe::gravaPrimeiro() {
    Grava();
    Altera();
}

// The tax tab saves the type only while it is being edited; a new type is saved only by a user who may
// insert it. False when the type may not be saved.
bool TF_Tipo_Comissao_Detalhe::gravaTipoEmEdicao() {
    if (!editando(MainTable)) return true;
    if (!podeGravarTipo()) return false;
    gravaPrimeiro();
    return true;
}

void TF_Tipo_Comissao_Detalhe::recusaCriterio(const RecusaCriterio& recusa, TForm* janela) {
    MessageDlg(recusa.mensagem, recusa.tipo, {TMsgDlgBtn::mbOK}, recusa.titulo);
    if (janela && !recusa.foco.isEmpty())
        if (auto* controle = janela->findChild<QWidget*>(recusa.foco);
            controle && controle->isEnabled() && controle->isVisible())
            controle->setFocus(Qt::OtherFocusReason);
    Abort();
}

void TF_Tipo_Comissao_Detalhe::b_add_fixaClick() {
    if (!podeAdicionar()) return;
    gravaPrimeiro();
    F_Tipo_Comissao_Detalhe_Fixa->NovoRegistro(Q_Comissao_Fixa);
}

void TF_Tipo_Comissao_Detalhe::b_modifica_fixaClick() {
    if (!podeModificar() || Q_Comissao_Fixa->IsEmpty()) return;
    F_Tipo_Comissao_Detalhe_Fixa->AlteraRegistro(Q_Comissao_Fixa);
}

void TF_Tipo_Comissao_Detalhe::b_exclui_fixaClick() {
    if (!podeExcluir() || Q_Comissao_Fixa->IsEmpty()) return;
    F_Tipo_Comissao_Detalhe_Fixa->ExcluiRegistro(Q_Comissao_Fixa);
}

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

void TF_Tipo_Comissao_Detalhe::B_AdicionaImpostoClick() {
    if (!podeAdicionar() || !gravaTipoEmEdicao()) return;
    F_Tipo_Comissao_Detalhe_Impostos->NovoRegistro(Q_Impostos);
}

void TF_Tipo_Comissao_Detalhe::b_ModificaImpostoClick() {
    if (!podeModificar() || Q_Impostos->IsEmpty() || !gravaTipoEmEdicao()) return;
    F_Tipo_Comissao_Detalhe_Impostos->AlteraRegistro(Q_Impostos);
}

void TF_Tipo_Comissao_Detalhe::b_ExcluiImpostoClick() {
    if (!podeExcluir() || Q_Impostos->IsEmpty() || !gravaTipoEmEdicao()) return;
    F_Tipo_Comissao_Detalhe_Impostos->ExcluiRegistro(Q_Impostos, true, mrYes);
}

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
void TF_Tipo_Comissao_Detalhe::DBGrid5TitleClick(TColumn* column) {
    OrdenaGridPorTitulo(DBGrid5, column);
}

void TF_Tipo_Comissao_Detalhe::Q_Comissao_FixaAfterOpen(db::TDataSet* dataSet) {
    formata(dataSet, {"comissao"}, QStringLiteral(",0.00"));
}

void TF_Tipo_Comissao_Detalhe::Q_Comissao_FixaAfterInsert(db::TDataSet* dataSet) {
    dataSet->FieldByName(QStringLiteral("id_criterio_comissao_fixa"))
        ->setValue(ProximoSequencial(QStringLiteral("talvo_fin.sq_criterio_comissao_fixa")));
    dataSet->FieldByName(QStringLiteral("id_tipo_comissao"))->setValue(idDoTipo());
    dataSet->FieldByName(QStringLiteral("comissao"))->setValue(Variant(0.0));
}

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

void TF_Tipo_Comissao_Detalhe::Q_Criterio_Sobre_PrecoAfterInsert(db::TDataSet* dataSet) {
    dataSet->FieldByName(QStringLiteral("id_criterio_comissao_sobre_pre"))
        ->setValue(ProximoSequencial(QStringLiteral("talvo_fin.sq_criterio_comissao_sobre_pre")));
    dataSet->FieldByName(QStringLiteral("id_tipo_comissao"))->setValue(idDoTipo());
    dataSet->FieldByName(QStringLiteral("premio"))->setValue(Variant(0.0));
}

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

void TF_Tipo_Comissao_Detalhe::Q_criterio_comissao_margemAfterInsert(db::TDataSet* dataSet) {
    dataSet->FieldByName(QStringLiteral("ID_CRITERIO_COMISSAO_MARGEM"))
        ->setValue(ProximoSequencial(QStringLiteral("talvo_fin.sq_criterio_comissao_margem")));
    dataSet->FieldByName(QStringLiteral("ID_TIPO_COMISSAO"))->setValue(idDoTipo());
    dataSet->FieldByName(QStringLiteral("DIAS_VENCIMENTO_INICIAL"))->setValue(Variant(0.0));
    dataSet->FieldByName(QStringLiteral("DIAS_VENCIMENTO_FINAL"))->setValue(Variant(0.0));
}

void TF_Tipo_Comissao_Detalhe::Q_ImpostosAfterInsert(db::TDataSet* dataSet) {
    dataSet->FieldByName(QStringLiteral("ID_Tipo_Comissao_imposto"))
        ->setValue(ProximoSequencial(QStringLiteral("Talvo_Fin.SQ_Tipo_Comissao_imposto")));
    dataSet->FieldByName(QStringLiteral("ID_Tipo_Comissao"))->setValue(idDoTipo());
}

void TF_Tipo_Comissao_Detalhe::Q_ImpostosBeforePost(db::TDataSet* dataSet) {
    RegistroNoDataSet registro(dataSet);
    ValidacaoImposto validacao(registro, BuscaCampo);
    if (const std::optional<RecusaCriterio> recusa = validacao.valida())
        recusaCriterio(*recusa, F_Tipo_Comissao_Detalhe_Impostos);
}

void TF_Tipo_Comissao_Detalhe::Q_Tipo_Comissao_VariavelAfterOpen(db::TDataSet* dataSet) {
    formata(dataSet, {"Faixa_Inicial", "Faixa_Final", "Premio"}, QStringLiteral("##0.00"));
    formata(dataSet, {"VALOR_PREMIO"}, QStringLiteral("R$###,##0.00"));
}

void TF_Tipo_Comissao_Detalhe::Q_Tipo_Comissao_VariavelAfterInsert(db::TDataSet* dataSet) {
    dataSet->FieldByName(QStringLiteral("ID_Tipo_Comissao_Variavel"))
        ->setValue(ProximoSequencial(QStringLiteral("Talvo_Fin.SQ_Tipo_Comissao_Variavel")));
    dataSet->FieldByName(QStringLiteral("ID_Tipo_Comissao"))->setValue(idDoTipo());
    RegistroNoDataSet registro(dataSet);
    RegraVariavel::preenchePadroes(registro);
}

void TF_Tipo_Comissao_Detalhe::Q_Tipo_Comissao_VariavelBeforePost(db::TDataSet* dataSet) {
    RegistroNoDataSet registro(dataSet);
    if (const std::optional<RecusaCriterio> recusa = RegraVariavel::antesDeGravar(registro, BuscaCampo))
        recusaCriterio(*recusa, F_Tipo_Comissao_Detalhe_Variavel);
}
