/*
 * Shows the bands of one indicator in a grid where only the rate and the kind can be changed. The
 * constructor builds the lookup query and the columns, and FormShow binds the caller's data
 * sources by name, reloads the lookup and cancels the row inserted on opening. From then on the
 * user works on stored rows, and B_GravaClick either passes to the base save or just closes. New
 * rows are shut out twice, by a hidden button and an empty Novo1Click.
 */
#include "commission/U_Tipo_Comissao_Detalhe_VarIndicador.h"

#include "ui_U_Tipo_Comissao_Detalhe_VarIndicador.h"

#include "data/U_Rotinas.h"

#include "db/TDataSource.h"
#include "db/TQuery.h"
#include "vcl/TColor.h"
#include "vcl/TDBText.h"
#include "vcl/TLabel.h"
#include "vcl/TPanel.h"
#include "vcl/TSpeedButton.h"
#include "vcl/TcxGrid.h"
#include "vcl/TcxGridDBTableView.h"

using namespace talvo;
using namespace talvo::vcl;

namespace {

// Two constant rows, so the lookup needs no table of its own; the codes are what TIPO_COMISSAO
// stores and the descriptions are what the grid shows.
const char* const kTipos = R"(SELECT 'F' codigo, 'Fixo' descricao FROM dual
UNION ALL
SELECT 'V' codigo, 'Variável' descricao FROM dual)";

constexpr TColor kEditavel = 8454143;
constexpr TColor kLaranja = 33023;
constexpr TColor kLima = 0x00FF00;

} // namespace

TF_Tipo_Comissao_Detalhe_VarIndicador::TF_Tipo_Comissao_Detalhe_VarIndicador(QWidget* owner)
    : TF_DetailGrid5(owner) {
    // The lookup source must exist before criaColunas runs at the end of the constructor, because
    // the kind column is given dsrTipos there.
    qryTipos = new db::TQuery(this);
    qryTipos->setObjectName(QStringLiteral("qryTipos"));
    qryTipos->setDatabaseName(QStringLiteral("data_base"));
    qryTipos->SQL().setText(QString::fromUtf8(kTipos));
    dsrTipos = new db::TDataSource(this);
    dsrTipos->setObjectName(QStringLiteral("dsrTipos"));
    dsrTipos->setDataSet(qryTipos);
    Ui::TF_Tipo_Comissao_Detalhe_VarIndicador ui;
    ui.setupUi(this);
    setObjectName(QStringLiteral("F_Tipo_Comissao_Detalhe_VarIndicador"));
    // Wider than the base window, so that every column of the bands shows.
    setFixedSize(640, 380);
    Panel1 = ui.Panel1;
    Label1 = ui.Label1;
    txtIndicador = ui.txtIndicador;
    lblSemFaixas = ui.lblSemFaixas;
    grdIndicadores = ui.grdIndicadores;
    grdIndicadoresDBTableView1 = ui.grdIndicadoresDBTableView1;
    QFont negrito = txtIndicador->font();
    negrito.setBold(true);
    txtIndicador->setFont(negrito);
    lblSemFaixas->setWordWrap(true);
    B_Novo->setVisible(false);
    criaColunas();
}

void TF_Tipo_Comissao_Detalhe_VarIndicador::criaColunas() {
    TcxGridDBTableView* v = grdIndicadoresDBTableView1;
    // Editing and background colour follow the same flag, so the coloured columns are exactly
    // those the user can type in.
    auto coluna = [v](const char* nome, const char* campo, const char* titulo, int largura, bool editavel) {
        TcxGridDBColumn* c = v->CreateColumn(QString::fromLatin1(nome));
        c->setFieldName(QString::fromLatin1(campo));
        c->setCaption(QString::fromUtf8(titulo));
        c->setWidth(largura);
        c->setEditing(editavel);
        if (editavel) c->setColor(kEditavel);
        return c;
    };
    for (TcxGridDBColumn* c :
         {coluna("grdIndicadoresFaixaInicial", "FAIXA_INICIAL", "Faixa Inicial", 120, false),
          coluna("grdIndicadoresFaixaFinal", "FAIXA_FINAL", "Faixa Final", 120, false)})
        c->setDisplayFormat(QStringLiteral(",0.00 %"));
    TcxGridDBColumn* aliquota = coluna("grdIndicadoresAliquota", "ALIQUOTA", "Alíquota", 120, true);
    aliquota->setDisplayFormat(QStringLiteral(",0.00 %"));
    // Limits the typed rate to 0 to 100; the two band limits need no such range because their
    // columns are read-only.
    aliquota->setMinMaxValue(0, 100);
    coluna("grdIndicadoresTipo", "TIPO_COMISSAO", "Tipo", 150, true)
        ->setLookup(dsrTipos, QStringLiteral("codigo"), QStringLiteral("descricao"));
    coluna("grdIndicadoresCor", "COR", "Cor", 100, false)
        ->setColorSwatch({clBlack, clRed, kLaranja, clYellow, kLima}, 5);
    for (int i = 0; i < v->ColumnCount(); ++i)
        v->Columns(i)->setAlignment(Qt::AlignCenter);
}

void TF_Tipo_Comissao_Detalhe_VarIndicador::ligaFontes() {
    // The indicator's name and the bands come through the caller's data sources.
    QObject* dono = MainTable ? MainTable->parent() : nullptr;
    // Both sources are found by object name under the dataset's owner, so renaming them there
    // would leave the name and the grid unbound. A missing owner or source gives null, which is
    // passed on as no source.
    db::TDataSource* metas = dono ? dono->findChild<db::TDataSource*>(QStringLiteral("dsrMetas")) : nullptr;
    db::TDataSource* faixas =
        dono ? dono->findChild<db::TDataSource*>(QStringLiteral("dsrComissaoVarIndicador")) : nullptr;
    txtIndicador->bindDataSource(metas);
    grdIndicadoresDBTableView1->DataController()->setDataSource(faixas);
}

void TF_Tipo_Comissao_Detalhe_VarIndicador::FormShow() {
    ligaFontes();
    FirstTabField = grdIndicadoresDBTableView1;
    TF_DetailGrid5::FormShow();
    qryTipos->Close();
    qryTipos->Open();
    // Drops the blank row the opening operation inserted: only the stored bands are edited.
    Cancela();
    // Tested after Cancela, so that the inserted blank row cannot hide the notice that the
    // indicator has no bands.
    lblSemFaixas->setVisible(MainTable->IsEmpty());
    grdIndicadoresDBTableView1->setEditable(!NO_Update && B_Grava->isEnabled());
}

void TF_Tipo_Comissao_Detalhe_VarIndicador::B_GravaClick() {
    // Any row's pending change is saved, not only the current one's.
    ExecutaOnExit();
    // Saving needs permission, an enabled save button and a real change, either pending in the
    // dataset or made in the current row. If one of these is lacking, the button simply closes the
    // window.
    if (!NO_Update && B_Grava->isEnabled() && (MainTable->UpdatesPending() || RegistroAlterado(MainTable))) {
        TF_DetailGrid5::B_GravaClick();
        return;
    }
    Close();
}

// Overrides the base action with nothing, so a call that does not come from the hidden button adds
// no row either.
void TF_Tipo_Comissao_Detalhe_VarIndicador::Novo1Click() {}
