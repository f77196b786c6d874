/*
 * Declares the window that edits one commission type, with the queries for its child rows and the
 * slots that answer its controls and datasets. A click, key or dataset event enters through a
 * public virtual slot, and the private helpers hold the work that several slots can share. The
 * widgets, queries and row windows are plain pointer members that every implementation file of the
 * class works on, so a change to one of them reaches across all those files. FormCreate has to run
 * before the row windows are used, and FormDestroy ends their life.
 */
#pragma once

#include "framework/C_DetailGrid2.h"

#include "core/Variant.h"

#include <QStyleOptionViewItem>

namespace talvo::db {
class TDataSet;
class TDataSource;
class TField;
class TQuery;
class TUpdateSQL;
} // namespace talvo::db
namespace talvo::vcl {
// The members below are pointers, so a bare name is enough here, and a source file that calls into
// one of these classes needs its full header. TPanel, TSpeedButton, TPopupMenu and TForm are used
// further down but are not in this list: they arrive through the two framework includes, which
// therefore cannot be dropped even if nothing else seems to need them.
class TColumn;
class TComboBox;
class TDBCheckBox;
class TDBEdit;
class TDBGrid;
class TDBLookupComboBox;
class TDBText;
class TGroupBox;
class TLabel;
class TPageControl;
class TTabSheet;
class TcxGrid;
class TcxGridDBColumn;
class TcxGridDBTableView;
} // namespace talvo::vcl

class QPainter;
// Naming the five row windows without including their headers lets those headers include this one
// with no cycle. The file that releases them must include the real definitions, because deleting
// through an incomplete type does not run the destructor properly.
class TF_Tipo_Comissao_Detalhe_Variavel;
class TF_Tipo_Comissao_Detalhe_Fixa;
class TF_Tipo_Comissao_Detalhe_Sobre_Preco;
class TF_Tipo_Comissao_Detalhe_Margem;
class TF_Tipo_Comissao_Detalhe_Impostos;
struct RecusaCriterio;

// One commission type: its general data, the commission kinds its postings go to, its payment split and
// financial data, and the tabs of criteria, bands and taxes that its method of apuration calls for. The
// type fields are bound to the owning list window's data source; the window edits that row in place.
//
// Its members are defined by concern: the type record in U_Tipo_Comissao_Detalhe.cpp, the commission kinds
// of its postings in _Especies, the criteria tabs and their row windows in _Criterios, the tax grid in
// _GradeImpostos, the volume bands and indicator premiums in _Faixas, and the update statements of every
// child dataset in _Atualizacoes.
class TF_Tipo_Comissao_Detalhe : public TF_DetailGrid2 {
    Q_OBJECT
public:
    // Construction and FormCreate are separate steps: the row window pointers start as null and
    // stay so until FormCreate has run. The explicit keyword stops a plain QWidget pointer from
    // turning silently into a new window where this class is expected by value or const reference.
    explicit TF_Tipo_Comissao_Detalhe(QWidget* owner = nullptr);

    // The price-below-table row is editable exactly for the over-price methods.
    Q_INVOKABLE void VerificaEspeciePrecoAbaixoTabela();
    // Brings the combo and the stored method letter into line (insert: the combo writes; edit: it reads).
    void SincronizaComposicao(talvo::vcl::TComboBox* combo);
    // After a refused post: brings the tab forward and focuses the control (objectNames, empty: none).
    void MostraRecusa(const QString& aba, const QString& foco);

    // Header.
    talvo::vcl::TPanel* Panel1;
    // The widget pointers have no initialiser, unlike the row windows further down, so each must
    // be assigned before its first read; testing one for null before then tells nothing. They are
    // public, so other windows can reach them directly, and renaming or retyping one can break
    // code outside this class.
    talvo::vcl::TDBText* DBText2;
    talvo::vcl::TDBEdit* DBEdit2;
    talvo::vcl::TComboBox* CMB_Apuracao;
    talvo::vcl::TPageControl* PageControl1;
    talvo::vcl::TTabSheet* TabSheet2;
    talvo::vcl::TTabSheet* TabSheet3;
    talvo::vcl::TTabSheet* TabSheet1;
    talvo::vcl::TTabSheet* TabSheet4;
    talvo::vcl::TTabSheet* tbsComissaoporVolume;
    talvo::vcl::TTabSheet* tbsCriterios_Margem;
    talvo::vcl::TTabSheet* TabSheet5;
    talvo::vcl::TTabSheet* TSFinanceiro;

    // "Parâmetros".
    talvo::vcl::TPanel* Panel9;
    talvo::vcl::TDBCheckBox* DBCheckBox1;
    talvo::vcl::TPanel* PNL_SobrePreco;
    talvo::vcl::TDBCheckBox* DBCHK_AliquotaSobrePreco;
    talvo::vcl::TDBEdit* DBEDT_AliquotaPreco;
    talvo::vcl::TLabel* LBL_Porcentagem;
    talvo::vcl::TDBEdit* DBEdit1;
    talvo::vcl::TDBEdit* DBEdit10;
    talvo::vcl::TDBEdit* DBEdit7;
    talvo::vcl::TDBEdit* DBEdit11;
    talvo::vcl::TDBEdit* DBEdit12;
    talvo::vcl::TDBEdit* DBEdit13;
    talvo::vcl::TDBEdit* DBEdit_ConversaoTitulos;
    talvo::vcl::TDBEdit* DBEdit16;
    talvo::vcl::TDBEdit* DBEdit17;
    talvo::vcl::TDBEdit* dbeEstornoGNRE;
    talvo::vcl::TDBEdit* DBEdiFundersul;
    talvo::vcl::TSpeedButton* b_especie_comissao;
    talvo::vcl::TSpeedButton* b_especie_variavel;
    talvo::vcl::TSpeedButton* b_especie_pagamento;
    talvo::vcl::TSpeedButton* b_especie_devolucao;
    talvo::vcl::TSpeedButton* b_EspeciePreco;
    talvo::vcl::TSpeedButton* btnEspecieEstorno;
    talvo::vcl::TSpeedButton* btnConversaoTitulos;
    talvo::vcl::TSpeedButton* b_EstornoDebito;
    talvo::vcl::TSpeedButton* b_ContaGrafica;
    talvo::vcl::TSpeedButton* btnEstornoGNRE;
    talvo::vcl::TSpeedButton* B_especie_fundersul;
    talvo::vcl::TLabel* Label19;
    talvo::vcl::TLabel* lblEstornoGNRE;
    talvo::vcl::TLabel* lblFundersul;
    talvo::vcl::TDBText* DBTextEspecieVariavel;
    talvo::vcl::TDBText* DBTextEstornoGNRE;
    talvo::vcl::TDBText* DBTextFundersul;
    talvo::vcl::TPanel* pnlEstornoGNRE;
    talvo::vcl::TPanel* Panel14;
    talvo::vcl::TDBEdit* DBEdit5;
    talvo::vcl::TDBEdit* DBEdit6;

    // Criteria, bands and taxes (their rows are edited by the criteria and band windows).
    talvo::vcl::TDBEdit* DBEdit3;
    talvo::vcl::TDBEdit* DBEdit15;
    talvo::vcl::TDBEdit* DBEdit4;
    talvo::vcl::TDBGrid* DBGrid2;
    talvo::vcl::TDBGrid* DBGrid3;
    talvo::vcl::TDBGrid* DBGrid4;
    talvo::vcl::TDBGrid* DBGrid5;
    talvo::vcl::TPageControl* PgCntrlComissaoVariavel;
    talvo::vcl::TTabSheet* tbVolume;
    talvo::vcl::TTabSheet* tbIndicador;
    talvo::vcl::TcxGrid* grdComissaoVarVolume;
    talvo::vcl::TcxGridDBTableView* grdComissaoVarVolumeDBTableView1;
    talvo::vcl::TcxGrid* grdComissaoVarIndicador;
    talvo::vcl::TcxGridDBTableView* grdComissaoVarIndicadorDBTableView1;
    talvo::vcl::TcxGrid* CX_GridComissaoVolume;
    talvo::vcl::TcxGridDBTableView* CX_GridComissaoVolume_TableView;
    talvo::vcl::TPopupMenu* PopupMenu3;
    talvo::vcl::TPopupMenu* PopupMenu4;
    talvo::vcl::TPopupMenu* PopupMenu5;

    // "Financeiro".
    talvo::vcl::TDBCheckBox* CBGeraBoletoCliente;
    talvo::vcl::TGroupBox* GBBoletoCliente;
    // A lookup combo works with two data sources: one supplies the list to choose from, the other
    // is the row that receives the chosen key. Closing the list query empties the choices but does
    // not change the key already stored in the row.
    talvo::vcl::TDBLookupComboBox* CBEmpresaTitMarchant;
    talvo::vcl::TDBLookupComboBox* CBEmpresaLocalTitMarchant;
    talvo::vcl::TDBEdit* DBEditEspecieCobrancaCobMarchant;
    talvo::vcl::TSpeedButton* b_Especie_Cobranca;
    talvo::vcl::TDBEdit* DBEditEspecieTitCliente;
    talvo::vcl::TSpeedButton* B_Especie;

    // Datasets the window owns.
    talvo::db::TQuery* Q_empresa;
    talvo::db::TQuery* Q_empresaLocal;
    // Each of the ten queries in this block is paired with its own data source. Controls bind to
    // the source and not to the query, so a query can be closed and reopened without binding its
    // controls again. The commission type itself has no query here, because its row belongs to the
    // owning list window.
    talvo::db::TDataSource* DS_empresa;
    talvo::db::TDataSource* DS_empresaLocal;
    talvo::db::TQuery* qryMetas;
    talvo::db::TDataSource* dsrMetas;
    talvo::db::TQuery* qryComissaoVarIndicador;
    talvo::db::TDataSource* dsrComissaoVarIndicador;
    talvo::db::TQuery* qryComissaoVarVolume;
    talvo::db::TDataSource* dsrComissaoVarVolume;
    talvo::db::TQuery* Q_Comissao_Fixa;
    talvo::db::TDataSource* DS_Comissao_Fixa;
    talvo::db::TQuery* Q_Criterio_Sobre_Preco;
    talvo::db::TDataSource* DS_Criterio_Sobre_Preco;
    talvo::db::TQuery* Q_criterio_comissao_margem;
    talvo::db::TDataSource* ds_criterio_comissao_margem;
    talvo::db::TQuery* Q_Impostos;
    talvo::db::TDataSource* DS_Impostos;
    talvo::db::TQuery* Q_Tipo_Comissao_Variavel;
    talvo::db::TDataSource* DSQ_Tipo_Comissao_Variavel;

    // --- variable commission bands
    talvo::db::TUpdateSQL* updComissaoVarIndicador;
    // An update object carries the insert, modify and delete statements for one query, so a column
    // added to a query's select is written back only once these statements name it too. Seven of
    // the ten queries have such an object; Q_empresa, Q_empresaLocal and qryMetas have none.
    talvo::db::TUpdateSQL* updComissaoVarVolume;
    talvo::vcl::TSpeedButton* btnVolumeAdiciona;
    talvo::vcl::TSpeedButton* btnVolumeModifica;
    talvo::vcl::TSpeedButton* btnVolumeExclui;
    talvo::vcl::TSpeedButton* btnDetalhesIndicador;
    // This is a second trio of volume buttons, apart from btnVolumeAdiciona, btnVolumeModifica and
    // btnVolumeExclui above. Each trio has its own click slots, so a change of rule for one does
    // not reach the other unless it is made in code that both use.
    talvo::vcl::TSpeedButton* BTN_AdicionarVolume;
    talvo::vcl::TSpeedButton* BTN_ModificarVolume;
    talvo::vcl::TSpeedButton* BTN_ExcluirVolume;
    // The band windows' operation: "INSERT" or "UPDATE" from the "Comissão por Volume" tab.
    void ManutencaoComissaoVolume(const QString& operacao);
    // Runs the server routine that leaves the indicator's bands of this type in place.
    void InsereVariacaoComissao();
    // --- criteria and taxes: the buttons of their tabs, the update objects of their datasets and the
    // windows that edit one row each (created in FormCreate, released in FormDestroy in the same order).
    talvo::vcl::TSpeedButton* b_add_fixa;
    // Fixed, over-price, margin and tax rows each have an add, a modify and an exclude button.
    // Q_Tipo_Comissao_Variavel has an update object and a row window like them, but no button trio
    // of its own in this group.
    talvo::vcl::TSpeedButton* b_modifica_fixa;
    talvo::vcl::TSpeedButton* b_exclui_fixa;
    talvo::vcl::TSpeedButton* b_add_criterio;
    talvo::vcl::TSpeedButton* b_modifica_criterio;
    talvo::vcl::TSpeedButton* b_exclui_criterio;
    talvo::vcl::TSpeedButton* b_MargemAdiciona;
    talvo::vcl::TSpeedButton* b_MargemModifica;
    talvo::vcl::TSpeedButton* b_MargemExclui;
    talvo::vcl::TSpeedButton* B_AdicionaImposto;
    talvo::vcl::TSpeedButton* b_ModificaImposto;
    talvo::vcl::TSpeedButton* b_ExcluiImposto;
    talvo::db::TUpdateSQL* Upd_Comissao_Fixa;
    talvo::db::TUpdateSQL* Upd_Criterio_Sobre_Preco;
    talvo::db::TUpdateSQL* UpdateCriterio_comissao_margem;
    talvo::db::TUpdateSQL* UPD_Impostos;
    talvo::db::TUpdateSQL* UpdQ_Tipo_Comissao_Variavel;
    // The null initialisers make these five pointers testable before FormCreate has filled them,
    // and deleting a null pointer does nothing. This class declares no destructor, so the release
    // order described above depends on FormDestroy being run.
    TF_Tipo_Comissao_Detalhe_Variavel* F_Tipo_Comissao_Detalhe_Variavel = nullptr;
    TF_Tipo_Comissao_Detalhe_Fixa* F_Tipo_Comissao_Detalhe_Fixa = nullptr;
    TF_Tipo_Comissao_Detalhe_Sobre_Preco* F_Tipo_Comissao_Detalhe_Sobre_Preco = nullptr;
    TF_Tipo_Comissao_Detalhe_Margem* F_Tipo_Comissao_Detalhe_Margem = nullptr;
    TF_Tipo_Comissao_Detalhe_Impostos* F_Tipo_Comissao_Detalhe_Impostos = nullptr;

public Q_SLOTS:
    // The slots marked override are checked by the compiler against the base window, so a changed
    // signature there fails to build. The ones marked only virtual get no such check: a descendant
    // that means to replace one should write override itself.
    void FormCreate() override;
    virtual void FormDestroy();
    void FormShow() override;
    void B_NovoClick() override;
    virtual void CMB_ApuracaoChange();
    virtual void PageControl1Change();
    virtual void CBGeraBoletoClienteClick();
    virtual void DBCHK_AliquotaSobrePrecoClick();
    virtual void DBEDT_AliquotaPrecoExit();
    virtual void DBEdit5Exit();
    virtual void DBEdit6Exit();
    // A before-open event comes before the query is executed, so it is the last point at which
    // parameters can still affect the result, and the new rows cannot be read yet.
    virtual void qryMetasBeforeOpen(talvo::db::TDataSet* dataSet);

    // These exit slots take no argument and return nothing, which is exactly the shape of the
    // member pointer that pesquisaEspecie accepts. Adding a parameter to one would stop it from
    // being passed there.
    virtual void DBEdit1Exit();
    virtual void DBEdit10Exit();
    virtual void DBEdit7Exit();
    virtual void DBEdit11Exit();
    virtual void DBEdit12Exit();
    virtual void DBEdit13Exit();
    virtual void DBEdit_ConversaoTitulosExit();
    virtual void DBEdit16Exit();
    virtual void DBEdit17Exit();
    virtual void dbeEstornoGNREExit();
    virtual void DBEdiFundersulExit();
    virtual void DBEditEspecieTitClienteExit();
    virtual void DBEditEspecieCobrancaCobMarchantExit();

    // The key arrives by reference, so a handler can change it for whoever raised the event; by
    // VCL convention, setting it to zero swallows the key. There is one handler for each of the
    // thirteen exit slots above.
    virtual void DBEdit1KeyDown(int& key, Qt::KeyboardModifiers shift);
    virtual void DBEdit10KeyDown(int& key, Qt::KeyboardModifiers shift);
    virtual void DBEdit7KeyDown(int& key, Qt::KeyboardModifiers shift);
    virtual void DBEdit11KeyDown(int& key, Qt::KeyboardModifiers shift);
    virtual void DBEdit12KeyDown(int& key, Qt::KeyboardModifiers shift);
    virtual void DBEdit13KeyDown(int& key, Qt::KeyboardModifiers shift);
    virtual void DBEdit_ConversaoTitulosKeyDown(int& key, Qt::KeyboardModifiers shift);
    virtual void DBEdit16KeyDown(int& key, Qt::KeyboardModifiers shift);
    virtual void DBEdit17KeyDown(int& key, Qt::KeyboardModifiers shift);
    virtual void dbeEstornoGNREKeyDown(int& key, Qt::KeyboardModifiers shift);
    virtual void DBEdiFundersulKeyDown(int& key, Qt::KeyboardModifiers shift);
    virtual void DBEditEspecieTitClienteKeyDown(int& key, Qt::KeyboardModifiers shift);
    virtual void DBEditEspecieCobrancaCobMarchantKeyDown(int& key, Qt::KeyboardModifiers shift);

    // The thirteen search buttons match the thirteen exit and key slots, so one commission kind is
    // served by an edit, a button and three slots. A new kind needs all of them to behave like the
    // rest.
    virtual void b_especie_comissaoClick();
    virtual void b_especie_variavelClick();
    virtual void b_especie_pagamentoClick();
    virtual void b_especie_devolucaoClick();
    virtual void b_EspeciePrecoClick();
    virtual void btnEspecieEstornoClick();
    virtual void btnConversaoTitulosClick();
    virtual void b_EstornoDebitoClick();
    virtual void b_ContaGraficaClick();
    virtual void btnEstornoGNREClick();
    virtual void B_especie_fundersulClick();
    virtual void b_Especie_CobrancaClick();
    virtual void B_EspecieClick();

    // --- variable commission bands
    virtual void qryComissaoVarIndicadorBeforeOpen(talvo::db::TDataSet* dataSet);
    // For a new row the dataset events come in a fixed order: AfterInsert once the blank row
    // exists, which suits default values, then BeforePost just before the write, the last point
    // where an exception can still stop it. AfterOpen comes earlier, when the result set is ready,
    // and also when it is empty.
    virtual void qryComissaoVarIndicadorAfterOpen(talvo::db::TDataSet* dataSet);
    virtual void qryComissaoVarVolumeAfterOpen(talvo::db::TDataSet* dataSet);
    virtual void qryComissaoVarIndicadorAfterInsert(talvo::db::TDataSet* dataSet);
    virtual void qryComissaoVarVolumeAfterInsert(talvo::db::TDataSet* dataSet);
    virtual void qryComissaoVarVolumeBeforePost(talvo::db::TDataSet* dataSet);
    virtual void btnVolumeAdicionaClick();
    virtual void btnVolumeModificaClick();
    virtual void btnVolumeExcluiClick();
    virtual void grdComissaoVarVolumeDBTableView1CellDblClick(talvo::vcl::TcxGridDBColumn* column,
                                                              int record);
    virtual void BTN_AdicionarVolumeClick();
    virtual void BTN_ModificarVolumeClick();
    virtual void BTN_ExcluirVolumeClick();
    virtual void CX_GridComissaoVolume_TableViewCellDblClick(talvo::vcl::TcxGridDBColumn* column, int record);
    virtual void btnDetalhesIndicadorClick();
    virtual void grdComissaoVarIndicadorDBTableView1CellDblClick(talvo::vcl::TcxGridDBColumn* column,
                                                                 int record);
    // The style option and the done flag are passed by reference, so the handler answers through
    // them. By the grid's convention, done set to true means that the cell is already painted and
    // default drawing is skipped; leaving it false after adjusting the option lets the normal
    // painting go on.
    virtual void grdComissaoVarIndicadorDBTableView1CustomDrawCell(talvo::vcl::TcxGridDBColumn* column,
                                                                   int record, QPainter* painter,
                                                                   QStyleOptionViewItem& option, bool& done);
    // --- criteria and taxes
    virtual void b_add_fixaClick();
    virtual void b_modifica_fixaClick();
    virtual void b_exclui_fixaClick();
    virtual void b_add_criterioClick();
    virtual void b_modifica_criterioClick();
    virtual void b_exclui_criterioClick();
    virtual void b_MargemAdicionaClick();
    virtual void b_MargemModificaClick();
    virtual void b_MargemExcluiClick();
    virtual void B_AdicionaImpostoClick();
    virtual void b_ModificaImpostoClick();
    virtual void b_ExcluiImpostoClick();
    virtual void Adiciona2Click();
    virtual void Modifica2Click();
    virtual void Exclui2Click();
    virtual void Adiciona3Click();
    virtual void Modifica3Click();
    virtual void Exclui3Click();
    // Unlike the cell double-click slots of the band grids, these carry neither column nor record,
    // so the row meant has to be taken from the dataset's current position. DBGrid5 has a title
    // slot but no double-click slot, and DBGrid3 is the reverse.
    virtual void DBGrid2DblClick();
    virtual void DBGrid3DblClick();
    virtual void DBGrid4DblClick();
    virtual void DBGrid2TitleClick(talvo::vcl::TColumn* column);
    virtual void DBGrid4TitleClick(talvo::vcl::TColumn* column);
    virtual void DBGrid5TitleClick(talvo::vcl::TColumn* column);
    // The event sets differ by dataset: the fixed, over-price and variable queries have AfterOpen,
    // AfterInsert and BeforePost, the margin query has no BeforePost, and the tax query has no
    // AfterOpen. A rule meant for all criteria therefore cannot be put in one event alone.
    virtual void Q_Comissao_FixaAfterOpen(talvo::db::TDataSet* dataSet);
    virtual void Q_Comissao_FixaAfterInsert(talvo::db::TDataSet* dataSet);
    virtual void Q_Comissao_FixaBeforePost(talvo::db::TDataSet* dataSet);
    virtual void Q_Criterio_Sobre_PrecoAfterOpen(talvo::db::TDataSet* dataSet);
    virtual void Q_Criterio_Sobre_PrecoAfterInsert(talvo::db::TDataSet* dataSet);
    virtual void Q_Criterio_Sobre_PrecoBeforePost(talvo::db::TDataSet* dataSet);
    virtual void Q_criterio_comissao_margemAfterOpen(talvo::db::TDataSet* dataSet);
    virtual void Q_criterio_comissao_margemAfterInsert(talvo::db::TDataSet* dataSet);
    virtual void Q_ImpostosAfterInsert(talvo::db::TDataSet* dataSet);
    virtual void Q_ImpostosBeforePost(talvo::db::TDataSet* dataSet);
    virtual void Q_Tipo_Comissao_VariavelAfterOpen(talvo::db::TDataSet* dataSet);
    virtual void Q_Tipo_Comissao_VariavelAfterInsert(talvo::db::TDataSet* dataSet);
    virtual void Q_Tipo_Comissao_VariavelBeforePost(talvo::db::TDataSet* dataSet);

private:
    // The type record (U_Tipo_Comissao_Detalhe.cpp).
    void criaConsultas();
    void criaGrades();
    void reabre(talvo::db::TQuery* query, bool comTipo);
    // The method is const but returns a field that can be written, so a caller can still alter the
    // row being edited through the result.
    talvo::db::TField* campo(const QString& nome) const;
    talvo::Variant idDoTipo() const;
    bool podeGravarTipo() const;
    void gravaPrimeiro();
    void aplicaTravaMargem();
    void aplicaRegraGnre();
    void aplicaRegraFundersul();
    void aplicaModo();
    void setPopupItems(bool enabled);

    // The commission kinds of its postings (_Especies).
    void buscaNome(const QString& tabela, const QString& retorno, const QString& chave,
                   const QString& condicao, const QString& campoChave, const QString& campoNome);
    // The last argument is a pointer to a member function, and calling a virtual slot through it
    // still reaches a descendant's override. The buscaNome call above takes six strings in a row,
    // so two swapped arguments compile without a warning; check their order against the
    // declaration.
    void pesquisaEspecie(talvo::vcl::TDBEdit* edit, const QString& sql, int resultado, const QString& campo,
                         void (TF_Tipo_Comissao_Detalhe::*saida)());
    // The key comes by value here, unlike in the key slots, so this helper cannot swallow it; only
    // the calling slot can do that.
    void teclaPesquisa(int key, talvo::vcl::TSpeedButton* botao);

    // The criteria tabs and their row windows (_Criterios).
    void ligaCriterios();
    void criaJanelasCriterios();
    void liberaJanelasCriterios();
    void aplicaDireitosCriterios();
    bool podeAdicionar() const;
    bool podeModificar() const;
    bool podeExcluir() const;
    void recusaCriterio(const RecusaCriterio& recusa, talvo::vcl::TForm* janela);

    // The tax grid (_GradeImpostos).
    void ligaImpostos();
    // The result tells the caller whether to go on, so it should be tested and not dropped.
    // gravaPrimeiro returns nothing and gives its callers no such answer.
    bool gravaTipoEmEdicao();

    // The volume bands and indicator premiums (_Faixas).
    void regraBotoesVolume();
    // Integers and booleans convert to each other silently, so a call with the two arguments
    // swapped still compiles: (true, 3) would arrive as base 1 and a new band.
    void editaFaixaVolume(int baseCalculo, bool nova);
    // The method returns nothing, so code placed after the call cannot learn the outcome from it.
    // excluiFaixaVolume takes no argument either, so the band to remove must come from the
    // window's own state.
    void confirmaExclusaoFaixa();
    void excluiFaixaVolume();

    // The update statements (_Atualizacoes).
    void criaAtualizacoes();
    void criaFaixas();

    // Starts as an empty string and lives as long as the window, so a value set by one slot is
    // still there for later ones until it is replaced.
    QString m_codigoDevolucao;
};
