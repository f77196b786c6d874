/*
 * Checks the accounting inconsistency window against an in-memory demo database: its header texts,
 * the query, the grid and the printed report. The fixture opens the database, sends printer output
 * to a PDF in a temporary directory, and deletes the window before the database goes. A test picks
 * the session's company and records its rows first, then creates the window, because the window is
 * expected to come up with its header filled and its query open. The print test reads the PDF back
 * to see what reached the page.
 */
#include "PdfProbe.h"
#include "QtPrinters.h"

#include "accounting/U_ProcessarContabilizacaoInconsistencia.h"
#include "db/Clock.h"
#include "db/Connection.h"
#include "db/TDatabase.h"
#include "host/db/HostDatabase.h"
#include "report/ReportPrinter.h"
#include "vcl/TForm.h"
#include "vcl/TcxGridDBTableView.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace talvo;

namespace {

// Qt allows one application object per process, so all tests share this one. argc and argv are
// static because QApplication keeps referring to them for as long as it lives.
QApplication& qtApp() {
    static int argc = 1;
    static char name[] = "test_accounting";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Six repeats of 60 characters plus a closing sentence of 17 make 377, well over the 250 at which
// DESCRICAO is cut. The closing sentence therefore shows up only where the full text is used.
const QString kLongDescription =
    QStringLiteral("Conta contábil não encontrada para o evento de faturamento. ").repeated(6) +
    QStringLiteral("Fim da descrição.");

// The demo host database as "Data_Base", with the session's company chosen and inconsistency rows
// recorded.
class InconsistenciaTest : public ::testing::Test {
protected:
    // The application must exist before any widget is created, and the connection before its
    // handle is given to the database.
    void SetUp() override {
        qtApp();
        ASSERT_TRUE(dir.isValid());
        connection = hostdb::openMemoryDatabase(true);
        database.setDatabaseName(QStringLiteral("Data_Base"));
        database.setHandle(connection.get());
        report::ReportPrinter::setPdfOutputFile(dir.filePath(QStringLiteral("impressora.pdf")));
    }
    // The window goes first, while the database and connection it works with are still alive. The
    // output file is a static setting, so it is cleared to keep it from reaching later tests.
    void TearDown() override {
        delete window;
        report::ReportPrinter::setPdfOutputFile({});
    }

    void useCompany(int company) {
        connection->execute(QStringLiteral("BEGIN TALVO.PKG_TALVO.SET_EMPRESA(%1); END;").arg(company));
    }
    // Company, key and document are the same on every row; date, kind and description are what the
    // tests vary. The date must be in DD/MM/YYYY form.
    void record(const QString& date, const QString& especie, const QString& descricao) {
        connection->execute(
            QStringLiteral(
                "INSERT INTO TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, "
                "DOCUMENTO, DESCRICAO_ERRO) VALUES (1, TO_DATE(:D, 'DD/MM/YYYY'), 'NF-123', :E, '000123', "
                ":X)"),
            {{QStringLiteral("D"), date}, {QStringLiteral("E"), especie}, {QStringLiteral("X"), descricao}});
    }
    // The fixture owns the result through `window`. Delete the previous window before calling this
    // again, or its pointer is lost.
    TF_ProcessarContabilizacaoInconsistencia* create() {
        window = vcl::TForm::Create<TF_ProcessarContabilizacaoInconsistencia>();
        return window;
    }

    QTemporaryDir dir;
    // Declared before `database` and so destroyed after it, since the database holds this object's
    // raw pointer.
    std::unique_ptr<db::Connection> connection;
    db::TDatabase database;
    TF_ProcessarContabilizacaoInconsistencia* window = nullptr;
};

} // namespace

TEST_F(InconsistenciaTest, HeaderTextsComeFromTheSessionAndTheServerClock) {
    struct Case {
        int company;
        bool named;
    };
    // Company 1 must show a name in capitals, company 0 the text for all companies. The window is
    // created anew for each, after the session's company has changed.
    for (const Case& c : {Case{1, true}, Case{0, false}}) {
        SCOPED_TRACE(c.company);
        useCompany(c.company);
        delete window;
        create();
        if (c.named) {
            EXPECT_FALSE(window->sEmpresaContabil.isEmpty());
            EXPECT_EQ(window->sEmpresaContabil, window->sEmpresaContabil.toUpper());
            EXPECT_NE(window->sEmpresaContabil, QStringLiteral("<Todas>"));
        } else {
            EXPECT_EQ(window->sEmpresaContabil, QStringLiteral("<Todas>"));
        }
        // Today is taken from the database clock, not from the machine running the test. The
        // initial period starts and ends on that day.
        const QString today = db::sysdate().date().toString(QStringLiteral("dd/MM/yyyy"));
        EXPECT_EQ(window->sPeriodoContabil, today + QStringLiteral(" a ") + today);
    }
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Inconsistências Contábeis"));
    EXPECT_EQ(window->B_Imprime->Caption(), QStringLiteral("&Imprime"));
    EXPECT_EQ(window->B_Imprime->toolTip(), QStringLiteral("Imprimir o relatório"));
}

TEST_F(InconsistenciaTest, QueryListsRowsInOrderWithTheDescriptionCut) {
    // The rows go in as NFS, NFE, CTE. The expected order puts 01/12 first and then, within 02/12,
    // CTE before NFS, which the order of insertion would not give.
    useCompany(1);
    record(QStringLiteral("02/12/2026"), QStringLiteral("NFS"), kLongDescription);
    record(QStringLiteral("01/12/2026"), QStringLiteral("NFE"), QStringLiteral("Centro de custo inválido"));
    record(QStringLiteral("02/12/2026"), QStringLiteral("CTE"), QStringLiteral("Histórico ausente"));
    create();
    db::TQuery* q = window->Q_Inconsistencia;
    ASSERT_TRUE(q->Active());
    QStringList order;
    for (q->First(); !q->Eof(); q->Next())
        order.append(q->FieldByName(QStringLiteral("ESPECIE"))->AsString());
    EXPECT_EQ(order, (QStringList{"NFE", "CTE", "NFS"}));
    // The last row is the NFS one, which holds the long description.
    q->Last();
    EXPECT_EQ(q->FieldByName(QStringLiteral("DESCRICAO"))->AsString(), kLongDescription.left(250));
    EXPECT_EQ(q->FieldByName(QStringLiteral("DESCRICAO_ERRO"))->AsString(), kLongDescription);
}

TEST_F(InconsistenciaTest, PrintGoesStraightToThePrinterWithTheHeaderFilled) {
    useCompany(1);
    record(QStringLiteral("01/12/2026"), QStringLiteral("NFE"), kLongDescription);
    create();
    window->B_Imprime->Click();

    const QString file = dir.filePath(QStringLiteral("impressora.pdf"));
    const PdfInfo info = pdfInfo(file);
    EXPECT_EQ(info.pages, 1);
    // A4 portrait in points, with half a point of tolerance for rounding.
    EXPECT_NEAR(info.pageSizePts.width(), 595.3, 0.5);
    EXPECT_NEAR(info.pageSizePts.height(), 841.9, 0.5);
    const QString text = pdfText(file);
    for (const QString& expected :
         {QStringLiteral("Relação Inconsistências Contabilização"), QStringLiteral("Empresa:"),
          window->sEmpresaContabil, QStringLiteral("Período:"), window->sPeriodoContabil,
          QStringLiteral("Espécie"), QStringLiteral("Documento"), QStringLiteral("Descrição"),
          QStringLiteral("NF-123"), QStringLiteral("01/12/2026"),
          QStringLiteral("Talvo - Sistemas Corporativos - RB"), QStringLiteral("Emissão:")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // The pattern accepts any run of white space, as text extracted from a PDF may not keep the
    // spacing between label and number.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Pag\\.:\\s+1"))));
    // The whole description prints, wrapped over several lines.
    EXPECT_TRUE(text.contains(QStringLiteral("Fim da descrição.")));
}

TEST_F(InconsistenciaTest, GridCountsRowsAndShowsTheCutDescription) {
    useCompany(1);
    record(QStringLiteral("01/12/2026"), QStringLiteral("NFE"), kLongDescription);
    create();
    vcl::TcxGridDBTableView* view = window->cxGrid1DBTableView1;
    QStringList titles;
    for (int i = 0; i < view->ColumnCount(); ++i)
        titles.append(view->Columns(i)->Caption());
    EXPECT_EQ(titles, (QStringList{"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"}));
    EXPECT_EQ(view->Columns(0)->Width(), 76);
    EXPECT_EQ(view->Columns(4)->Width(), 146);
    EXPECT_EQ(view->FooterText(window->cxGrid1DBTableView1CODIGO_EMPRESA), QStringLiteral("Total:1"));
    EXPECT_EQ(view->DisplayText(0, view->Columns(5)), kLongDescription.left(250));

    // A second row after reopening, as the error window does.
    record(QStringLiteral("02/12/2026"), QStringLiteral("CTE"), QStringLiteral("Histórico ausente"));
    // The new row went in through the connection, so the query has to run again before the footer
    // can count it.
    window->Q_Inconsistencia->Close();
    window->Q_Inconsistencia->Open();
    view->refreshSummaries();
    EXPECT_EQ(view->FooterText(window->cxGrid1DBTableView1CODIGO_EMPRESA), QStringLiteral("Total:2"));
}
