/*
 * Builds a window that shows the recorded inconsistencies in a read-only grid and prints the same
 * rows as a report. One query feeds both: the grid reads it through the data source, and the
 * report through a pipeline on that same source. The constructor creates the query and source
 * first, because the grid and report builders attach to them. FormCreate then prepares the header
 * texts and opens the query, and the print button starts the report, whose beforePrint signal
 * copies those texts into the header labels.
 */
#include "accounting/U_ProcessarContabilizacaoInconsistencia.h"

#include "ui_U_ProcessarContabilizacaoInconsistencia.h"

#include "core/Variant.h"
#include "data/U_Rotinas.h"
#include "report/TQRShape.h"
#include "report/TQRSysData.h"
#include "vcl/Control.h"
#include "vcl/TcxGrid.h"
#include "vcl/TcxGridDBTableView.h"

#include <QHeaderView>

using namespace talvo::report;

namespace {

// Columns of the printed list: title, field, left and width (pixels).
struct Coluna {
    const char* titulo;
    const char* campo;
    double left;
    double width;
};
// The lefts leave 5 pixels between columns: Data starts at 60 and is 70 wide, so it ends at 130
// and Chave starts at 135. The last column ends at 450 + 295 = 745, the right edge of the title
// and the page number too. The description must stay last, because criaRelatorio makes the last
// detail element stretch.
constexpr Coluna kColunas[] = {
    {"Empresa", "CODIGO_EMPRESA", 0, 55}, {"Data", "DATA", 60, 70},
    {"Chave", "CHAVE", 135, 80},          {"Espécie", "ESPECIE", 220, 110},
    {"Documento", "DOCUMENTO", 335, 110}, {"Descrição", "DESCRICAO_ERRO", 450, 295},
};

// Adds a caption to a band and returns it, so that the caller can set its font or keep the pointer
// for a text filled in later.
TQRLabel* label(TQRBand* band, const QString& name, const QString& caption, double left, double top,
                double width, double height = 17) {
    TQRLabel* l = band->add<TQRLabel>(name, left, top, width, height);
    l->setCaption(caption);
    return l;
}

// Sets the time to midnight before converting, so the text does not depend on the time of day.
QString dataCurta(const QDateTime& quando) {
    return talvo::Variant(QDateTime(quando.date(), QTime(0, 0))).asString();
}

} // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* owner)
    : TF_Single_Form5(owner) {
    Ui::TF_ProcessarContabilizacaoInconsistencia ui;
    ui.setupUi(this);
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    resize(885, 560);
    setBorderIcons(true, true, true);
    ToolButton1 = ui.ToolButton1;
    B_Imprime = ui.B_Imprime;

    Q_Inconsistencia = new talvo::db::TQuery(this);
    Q_Inconsistencia->setObjectName(QStringLiteral("Q_Inconsistencia"));
    // DESCRICAO is the error text cut to 250 characters for the grid; I.* still brings the full
    // DESCRICAO_ERRO, which the report prints.
    Q_Inconsistencia->SQL().add(QStringLiteral("SELECT I.*, SUBSTR(I.DESCRICAO_ERRO, 1, 250) DESCRICAO"));
    Q_Inconsistencia->SQL().add(QStringLiteral("  FROM TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO I"));
    Q_Inconsistencia->SQL().add(QStringLiteral(" ORDER BY I.DATA, I.ESPECIE"));
    DS_Inconsistencia = new talvo::db::TDataSource(this);
    DS_Inconsistencia->setObjectName(QStringLiteral("DS_Inconsistencia"));
    DS_Inconsistencia->setDataSet(Q_Inconsistencia);

    criaGrade();
    criaRelatorio();
}

// Needs DS_Inconsistencia to exist already. The columns are created in code from a local table,
// whose widths and description field differ from those of the printed list.
void TF_ProcessarContabilizacaoInconsistencia::criaGrade() {
    using namespace talvo::vcl;
    cxGrid1 = new TcxGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    setAlign(cxGrid1, TAlign::alClient);
    cxGrid1DBTableView1 = new TcxGridDBTableView(cxGrid1);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1->setActiveView(cxGrid1DBTableView1);
    cxGrid1DBTableView1->DataController()->setDataSource(DS_Inconsistencia);
    cxGrid1DBTableView1->setEditable(false);

    struct Definicao {
        const char* campo;
        const char* titulo;
        int largura;
    };
    const Definicao colunas[] = {{"CODIGO_EMPRESA", "Empresa", 76},
                                 {"DATA", "Data", 74},
                                 {"CHAVE", "Chave", 69},
                                 {"ESPECIE", "Espécie", 126},
                                 {"DOCUMENTO", "Documento", 146},
                                 {"DESCRICAO", "Descrição", 300}};
    for (const Definicao& d : colunas) {
        // The column's object name is the view's name followed by the field, for example
        // cxGrid1DBTableView1DATA.
        TcxGridDBColumn* coluna = cxGrid1DBTableView1->CreateColumn(
            QStringLiteral("cxGrid1DBTableView1%1").arg(QLatin1String(d.campo)));
        coluna->setFieldName(QLatin1String(d.campo));
        coluna->setCaption(QString::fromUtf8(d.titulo));
        coluna->setWidth(d.largura);
    }
    // Relies on CODIGO_EMPRESA being the first entry of the table above; moving it would attach
    // the footer count to another column.
    cxGrid1DBTableView1CODIGO_EMPRESA = cxGrid1DBTableView1->Columns(0);
    // Titles centred; the description takes the rest of the width.
    cxGrid1DBTableView1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    cxGrid1DBTableView1->horizontalHeader()->setStretchLastSection(true);
    cxGrid1DBTableView1->setFooterVisible(true);
    // The footer counts rows and does not add up the company codes; the company column is only
    // where the count is shown.
    cxGrid1DBTableView1->addFooterSummary(cxGrid1DBTableView1CODIGO_EMPRESA, TcxSummaryKind::skCount,
                                          QStringLiteral("Total:,0"));
}

// Lays out the page header, detail and page footer bands, with positions relative to each band.
// The report takes its rows from the grid's data source, so it prints what the query currently
// holds.
void TF_ProcessarContabilizacaoInconsistencia::criaRelatorio() {
    Q_Relatorio = new TDBPipeline(this, QStringLiteral("Q_Relatorio"));
    Q_Relatorio->setDataSource(DS_Inconsistencia);
    Relatorio = new TQuickRep(this, QStringLiteral("Relatorio"));
    Relatorio->page().setMargins(6.35, 6.35, 6.35, 19.05);
    Relatorio->setFont(QFont(QStringLiteral("Arial"), 8));
    Relatorio->setReportTitle(QStringLiteral("Relação Inconsistências Contabilização"));
    Relatorio->setDataSet(Q_Relatorio);

    auto* cabecalho = new TQRBand(Relatorio, BandType::PageHeader, QStringLiteral("ppHeaderBand1"), 100);
    TQRLabel* titulo = label(cabecalho, QStringLiteral("ppLabelTitulo"),
                             QStringLiteral("Relação Inconsistências Contabilização"), 400, 4, 345, 24);
    titulo->setFont(QFont(QStringLiteral("Arial"), 14, QFont::Bold));
    titulo->setAlignment(Qt::AlignRight);
    titulo->setAlignToBand(true);
    titulo->setAutoSize(true);
    QFont negrito(QStringLiteral("Arial"), 8, QFont::Bold);
    label(cabecalho, QStringLiteral("ppLabelEmpresa"), QStringLiteral("Empresa:"), 0, 38, 60)
        ->setFont(negrito);
    // Created empty, like the period label below; RelatorioBeforePrint fills both on each print.
    pplbEmpresa = label(cabecalho, QStringLiteral("pplbEmpresa"), QString(), 62, 38, 500);
    label(cabecalho, QStringLiteral("ppLabelPeriodo"), QStringLiteral("Período:"), 0, 56, 60)
        ->setFont(negrito);
    pplbPeriodo = label(cabecalho, QStringLiteral("pplbPeriodo"), QString(), 62, 56, 300);
    // One width for the three horizontal rules, so that they span the bands alike.
    const double largura = Relatorio->bandWidth();
    cabecalho->add<TQRShape>(QStringLiteral("ppLineTopo"), 0, 76, largura, 1);
    // The titles sit between the two rules: they start at 80 and are 17 high, so they end at 97,
    // just above the rule at 98.
    for (const Coluna& c : kColunas)
        label(cabecalho, QStringLiteral("ppLabel_%1").arg(QLatin1String(c.campo)),
              QString::fromUtf8(c.titulo), c.left, 80, c.width)
            ->setFont(negrito);
    cabecalho->add<TQRShape>(QStringLiteral("ppLineBase"), 0, 98, largura, 1);

    auto* detalhe = new TQRBand(Relatorio, BandType::Detail, QStringLiteral("ppDetailBand1"), 16);
    // Uses the same table as the titles, so each value stands under its own title. A text starts
    // at 1 and is 14 high, which fits the band's height of 16.
    for (const Coluna& c : kColunas) {
        auto* campo = detalhe->add<TQRDBText>(QStringLiteral("ppDB_%1").arg(QLatin1String(c.campo)), c.left,
                                              1, c.width, 14);
        campo->setDataField(QLatin1String(c.campo));
    }
    // The full description wraps and makes its row as tall as it needs.
    qobject_cast<TQRDBText*>(detalhe->elements().last())->setAutoStretch(true);

    auto* rodape = new TQRBand(Relatorio, BandType::PageFooter, QStringLiteral("ppFooterBand1"), 24);
    rodape->add<TQRShape>(QStringLiteral("ppLineRodape"), 0, 1, largura, 1);
    label(rodape, QStringLiteral("ppLabelSistema"), QStringLiteral("Talvo - Sistemas Corporativos - RB"), 0,
          5, 250);
    label(rodape, QStringLiteral("ppLabelEmissao"), QStringLiteral("Emissão:"), 470, 5, 50);
    rodape->add<TQRSysData>(QStringLiteral("ppSystemVariableData"), 522, 5, 80, 17)
        ->setData(TQRSysData::Data::Date);
    label(rodape, QStringLiteral("ppLabelPagina"), QStringLiteral("Pag.:"), 650, 5, 35);
    auto* pagina = rodape->add<TQRSysData>(QStringLiteral("ppSystemVariablePagina"), 690, 5, 55, 17);
    pagina->setData(TQRSysData::Data::PageNumber);
    pagina->setAlignment(Qt::AlignRight);
    pagina->setAlignToBand(true);

    connect(Relatorio, &TQuickRep::beforePrint, this,
            &TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint);
}

// Runs the base class's step first, then builds the header texts and opens the query. A caller
// that needs rows recorded after the form was created has to close and reopen the query.
void TF_ProcessarContabilizacaoInconsistencia::FormCreate() {
    TF_Single_Form5::FormCreate();
    sEmpresaContabil = GetNomeEmpresa(GetEmpresaAtual().asFloat());
    const QString inicio = dataCurta(DataHoraServidor());
    const QString fim = dataCurta(DataHoraServidor());
    sPeriodoContabil = inicio + QStringLiteral(" a ") + fim;
    Q_Inconsistencia->Open();
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow() {
    TF_Single_Form5::FormShow();
}

// Printing raises beforePrint, which brings control back to RelatorioBeforePrint before the header
// is printed.
void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick() {
    Relatorio->print();
}

// Copies the texts at print time, so a change made to the two public strings after FormCreate
// still reaches the paper. The print flag is left untouched, so this handler does not cancel a
// print.
void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint(TQuickRep*, bool*) {
    pplbEmpresa->setCaption(sEmpresaContabil);
    pplbPeriodo->setCaption(sPeriodoContabil);
}
