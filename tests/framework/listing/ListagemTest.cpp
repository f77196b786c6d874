/*
 * Checks the two listing reports, TF_Listagem and TF_Listagem5, which turn a query or a grid into
 * a printed table. Each test starts from an in-memory demo database with company 1 chosen and an
 * open query over the companies. CriaRelatorio fills ColumnHeaderBand1 with titles and DetailBand1
 * with the matching data, and the tests read captions, places and alignments back from those
 * bands. Where the layout is not enough, the report is prepared into pages or exported to a PDF
 * whose text is searched; CriaRelatorio has to come before either.
 */
#include "PdfProbe.h"
#include "QtPrinters.h"

#include "db/Connection.h"
#include "db/TDataSource.h"
#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "framework/U_Listagem.h"
#include "framework/U_Listagem5.h"
#include "host/db/HostDatabase.h"
#include "vcl/TDBGrid.h"
#include "vcl/TDBGridColumn.h"
#include "vcl/TcxGridDBBandedTableView.h"
#include "vcl/TcxGridDBTableView.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace talvo;
using namespace talvo::report;

namespace {

// QApplication keeps references to argc and argv, so they are static and live as long as it does.
// The object is created on the first call, shared by all tests and deliberately not deleted, which
// keeps it out of the destruction of statics at exit.
QApplication& qtApp() {
    static int argc = 1;
    static char name[] = "test_listing";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// The demo host database attached as "Data_Base", a company chosen for the session, and a query over the
// companies to list.
class ListingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come first: Qt aborts when a widget is built before the application object.
        qtApp();
        ASSERT_TRUE(dir.isValid());
        connection = hostdb::openMemoryDatabase(true);
        database.setDatabaseName(QStringLiteral("Data_Base"));
        database.setHandle(connection.get());
        useCompany(1);
        query.SQL().add(QStringLiteral("SELECT CODIGO_EMPRESA, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ"));
        query.SQL().add(QStringLiteral("FROM TALVO_FIS.EMPRESA ORDER BY CODIGO_EMPRESA"));
        query.Open();
    }

    // The choice is kept in the database session, so it holds for whatever uses this connection
    // afterwards, until the next call.
    void useCompany(int company) {
        connection->execute(QStringLiteral("BEGIN TALVO.PKG_TALVO.SET_EMPRESA(%1); END;").arg(company));
    }

    // Columns of the given widths over the query's fields, in order.
    static QList<ListingColumn> columns(const QList<double>& widths) {
        // Takes at most four widths, since the position indexes both lists; {60, 300} gives the
        // code and the company name.
        static const QStringList fields{"CODIGO_EMPRESA", "RAZAO_SOCIAL", "NOME_FANTASIA", "CNPJ"};
        static const QStringList titles{"Código", "Razão Social", "Fantasia", "CNPJ"};
        QList<ListingColumn> list;
        for (int i = 0; i < widths.size(); ++i)
            list.append({titles[i], fields[i], widths[i], Qt::AlignLeft, Qt::AlignLeft});
        return list;
    }

    // For header bands, whose elements are labels. The cast gives null for another kind of
    // element, and the result is used without a check.
    static QStringList captions(const TQRBand* band) {
        QStringList list;
        for (const TQRPrintable* e : band->elements())
            list.append(qobject_cast<const TQRLabel*>(e)->caption());
        return list;
    }

    QTemporaryDir dir;
    // Declared before database and query, so it is destroyed after them; database holds just the
    // bare pointer.
    std::unique_ptr<db::Connection> connection;
    db::TDatabase database;
    db::TQuery query;
};

} // namespace

// Columns start at 1 and stand 10 apart. The first case ends at 1 + 60 + 10 + 300 + 10 + 200 + 10
// + 120 = 711 and stays portrait; ten more make 721 and turn the page. In the third the 600 column
// would end at 1 + 60 + 10 + 500 + 10 + 600 = 1181, past 1046, and is left out. It takes no room
// either, so CNPJ starts at 581, ends at 781 and is kept.
TEST_F(ListingTest, WideGridsTurnTheListingAndMoveTheFooter) {
    struct Case {
        const char* name;
        QList<double> widths;
        bool landscape;
        QStringList titles;
    };
    const Case cases[] = {
        {"fits portrait",
         {60, 300, 200, 120},
         false,
         {"Código", "Razão Social", "Fantasia", "CNPJ"}}, // ends at 711
        {"slightly wide",
         {60, 300, 200, 130},
         true,
         {"Código", "Razão Social", "Fantasia", "CNPJ"}},                            // ends at 721
        {"too wide", {60, 500, 600, 200}, true, {"Código", "Razão Social", "CNPJ"}}, // 600 ends past 1046
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TF_Listagem listing;
        listing.CriaRelatorio(&query, columns(c.widths));
        EXPECT_EQ(captions(listing.ColumnHeaderBand1), c.titles);
        EXPECT_EQ(listing.orientation(), c.landscape ? Orientation::Landscape : Orientation::Portrait);
        // What the turned page adds to the footer: the labels on the right move by 328, for
        // example QRLabel5 from 435 to 763, while QRLabel4 stays at the left edge.
        const double shift = c.landscape ? 328 : 0;
        EXPECT_EQ(listing.QRLabel4->left(), -2);
        EXPECT_EQ(listing.QRLabel5->left(), 435 + shift);
        EXPECT_EQ(listing.QRSysData1->left(), 496 + shift);
        EXPECT_EQ(listing.QRLabel6->left(), 624 + shift);
        EXPECT_EQ(listing.QRSysData2->left(), 676 + shift);

        // The later template chooses columns and direction alike but has footer places of its own,
        // such as 393 instead of 435 for QRLabel5.
        TF_Listagem5 listing5;
        listing5.CriaRelatorio(&query, columns(c.widths));
        EXPECT_EQ(captions(listing5.ColumnHeaderBand1), c.titles);
        EXPECT_EQ(listing5.QRLabel5->left(), 393 + shift);
        EXPECT_EQ(listing5.QRSysData1->left(), 451 + shift);
        EXPECT_EQ(listing5.QRLabel6->left(), 624 + shift);
    }
}

// Column descriptions alone are not enough: without a data set both bands stay empty, and nothing
// fails.
TEST_F(ListingTest, NoDataSetGivesNoColumns) {
    TF_Listagem listing;
    listing.CriaRelatorio(nullptr, columns({60, 300}));
    EXPECT_TRUE(listing.ColumnHeaderBand1->elements().isEmpty());
    EXPECT_TRUE(listing.DetailBand1->elements().isEmpty());
    EXPECT_EQ(listing.dataSet(), nullptr);
}

// Prints once in each direction. The expected sizes are A4 in points, 595.3 by 841.9, with the
// sides swapped for landscape.
TEST_F(ListingTest, PdfCarriesTitleColumnsRowsAndFooter) {
    struct Case {
        QList<double> widths;
        QSizeF points;
    };
    for (const Case& c :
         {Case{{60, 300, 200, 120}, {595.3, 841.9}}, Case{{60, 300, 200, 130}, {841.9, 595.3}}}) {
        TF_Listagem listing;
        listing.CriaRelatorio(&query, columns(c.widths));
        listing.QRLabel1->setCaption(QStringLiteral("Listagem Empresas"));
        // Both rounds write to the same file, so it has to be read before the next export replaces
        // it.
        const QString file = dir.filePath(QStringLiteral("listagem.pdf"));
        listing.exportToPdf(file);

        const PdfInfo info = pdfInfo(file);
        EXPECT_EQ(info.pages, 1);
        // Half a point of tolerance absorbs the rounding of the page size in the PDF.
        EXPECT_NEAR(info.pageSizePts.width(), c.points.width(), 0.5);
        EXPECT_NEAR(info.pageSizePts.height(), c.points.height(), 0.5);
        const QString text = pdfText(file);
        for (const char* expected : {"Listagem Empresas", "Código", "Razão Social", "Fantasia", "CNPJ",
                                     "TALVO - Sistemas Corporativos", "Emissão:"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
        // MultilineOption lets $ match at the end of any line, so the page number must be the last
        // thing on its line but need not end the document.
        EXPECT_TRUE(text.contains(
            QRegularExpression(QStringLiteral("Página:\\s+1\\s*$"), QRegularExpression::MultilineOption)));
        // The time of printing is not known beforehand, so just its shape is checked.
        EXPECT_TRUE(text.contains(
            QRegularExpression(QStringLiteral("Emissão:\\s+\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d"))));
        // Every company is a row.
        query.First();
        // The report reads this same query, so it is rewound first; starting at Eof, the loop
        // would check nothing.
        while (!query.Eof()) {
            EXPECT_TRUE(text.contains(query.FieldByName(QStringLiteral("NOME_FANTASIA"))->AsString()));
            query.Next();
        }
    }
}

TEST_F(ListingTest, LogoIsLoadedOnceAndLeftEmptyWithoutOne) {
    TF_Listagem withLogo;
    withLogo.CriaRelatorio(&query, columns({60, 300}));
    QList<ReportPage> pages = withLogo.preparePages();
    // ASSERT, because first() below must not be called on an empty list.
    ASSERT_EQ(pages.size(), 1);
    ASSERT_EQ(pages.first().itemsNamed(QStringLiteral("QRImage1")).size(), 1);
    EXPECT_FALSE(withLogo.QRImage1->picture().isNull());
    // Tried once per report object: a second print does not read it again.
    withLogo.QRImage1->setPicture(QImage());
    // The picture was blanked by hand. Had this second preparation read the logo again, the
    // picture would no longer be null.
    withLogo.preparePages();
    EXPECT_TRUE(withLogo.QRImage1->picture().isNull());

    useCompany(4); // a company without a logo
    for (bool five : {false, true}) {
        SCOPED_TRACE(five);
        // Declared outside the branches because each listing is destroyed at the end of its own,
        // while the prepared pages are examined afterwards.
        QList<ReportPage> noLogo;
        if (five) {
            TF_Listagem5 listing;
            listing.CriaRelatorio(&query, columns({60, 300}));
            // TF_Listagem5 holds its report in QuickRep, whereas TF_Listagem is prepared directly.
            noLogo = listing.QuickRep->preparePages();
        } else {
            TF_Listagem listing;
            listing.CriaRelatorio(&query, columns({60, 300}));
            noLogo = listing.preparePages();
        }
        ASSERT_EQ(noLogo.size(), 1);
        // Without a picture the page gets no image item at all, not a blank one.
        EXPECT_TRUE(noLogo.first().itemsNamed(QStringLiteral("QRImage1")).isEmpty());
    }
}

// The condition 1 = 0 gives a query with its field but no rows. The first template then produces
// no page, while the later one still produces one.
TEST_F(ListingTest, EmptyDataSetPrintsOnlyOnTheLaterTemplate) {
    query.Close();
    query.SQL().clear();
    query.SQL().add(QStringLiteral("SELECT CODIGO_EMPRESA FROM TALVO_FIS.EMPRESA WHERE 1 = 0"));
    query.Open();
    TF_Listagem listing;
    // One width, because the new query returns just the first of the four fields.
    listing.CriaRelatorio(&query, columns({60}));
    EXPECT_TRUE(listing.preparePages().isEmpty());
    TF_Listagem5 listing5;
    listing5.CriaRelatorio(&query, columns({60}));
    EXPECT_EQ(listing5.QuickRep->preparePages().size(), 1);
    EXPECT_EQ(listing5.QuickRep->reportTitle(), QStringLiteral("Visualização"));
}

// The same grid goes to both templates. The first leaves out the hidden column and follows the
// alignments set on the grid; the later one prints the hidden column too and aligns by the type of
// the data.
TEST_F(ListingTest, ClassicGridHiddenColumnsAndAlignment) {
    // Declared before the grid, so the grid is destroyed first and does not outlive its source.
    db::TDataSource source;
    source.setDataSet(&query);
    vcl::TDBGrid grid;
    grid.setDataSource(&source);
    grid.Columns()->Add(QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("Código"), 60);
    grid.Columns()
        ->Add(QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("Razão Social"), 250)
        ->setVisible(false);
    vcl::TColumn* fantasia = grid.Columns()->Add(QStringLiteral("NOME_FANTASIA"), QStringLiteral("Fantasia"),
                                                 200, Qt::AlignHCenter);
    // Title and data get different alignments, so the checks can tell which of the two each band
    // follows.
    fantasia->Title()->setAlignment(Qt::AlignRight);

    TF_Listagem listing;
    listing.CriaRelatorio(&grid);
    EXPECT_EQ(captions(listing.ColumnHeaderBand1), (QStringList{"Código", "Fantasia"}));
    const auto alignments = [](const TQRBand* band) {
        QList<Qt::Alignment> list;
        for (const TQRPrintable* e : band->elements())
            list.append(e->alignment());
        return list;
    };
    // Titles as the column titles, data as the columns (a number column without its own: right).
    EXPECT_EQ(alignments(listing.ColumnHeaderBand1), (QList<Qt::Alignment>{Qt::AlignLeft, Qt::AlignRight}));
    EXPECT_EQ(alignments(listing.DetailBand1), (QList<Qt::Alignment>{Qt::AlignRight, Qt::AlignHCenter}));
    // 1 + 60 + 10 = 71: the hidden column of 250 takes no room. Had it been counted, this one
    // would start at 331.
    EXPECT_EQ(listing.DetailBand1->elements()[1]->left(), 71);
    EXPECT_EQ(listing.DetailBand1->elements()[1]->width(), 200);

    TF_Listagem5 listing5;
    listing5.CriaRelatorio(&grid);
    EXPECT_EQ(captions(listing5.ColumnHeaderBand1), (QStringList{"Código", "Razão Social", "Fantasia"}));
    // Numbers right, texts left, titles like their data.
    EXPECT_EQ(alignments(listing5.ColumnHeaderBand1),
              (QList<Qt::Alignment>{Qt::AlignRight, Qt::AlignLeft, Qt::AlignLeft}));
    EXPECT_EQ(alignments(listing5.DetailBand1), alignments(listing5.ColumnHeaderBand1));

    // The hidden column prints only in the later listing.
    const QString file = dir.filePath(QStringLiteral("grade.pdf"));
    listing.exportToPdf(file);
    // Twelve characters are enough to recognise the name, even if the rest is cut or wrapped in
    // its column.
    const QString razao = query.FieldByName(QStringLiteral("RAZAO_SOCIAL"))->AsString().left(12);
    // An empty text is contained in any other, so the two searches below would say nothing.
    ASSERT_FALSE(razao.isEmpty());
    EXPECT_FALSE(pdfText(file).contains(razao));
    listing5.QuickRep->exportToPdf(file);
    EXPECT_TRUE(pdfText(file).contains(razao));

    // A grid without a data source lists nothing.
    vcl::TDBGrid empty;
    TF_Listagem none;
    none.CriaRelatorio(&empty);
    EXPECT_TRUE(none.ColumnHeaderBand1->elements().isEmpty());
}

// Both views are filled alike, with the middle column hidden. The plain table view lists it all
// the same, and the banded view leaves it out.
TEST_F(ListingTest, PackViewsTableAllColumnsBandedVisibleOnly) {
    db::TDataSource source;
    source.setDataSet(&query);
    // Takes the plain view type and serves the banded view as well, which is derived from it.
    const auto fill = [&](vcl::TcxGridDBTableView& view) {
        view.DataController()->setDataSource(&source);
        const QStringList fields{"CODIGO_EMPRESA", "RAZAO_SOCIAL", "CNPJ"};
        for (const QString& field : fields) {
            vcl::TcxGridDBColumn* column = view.CreateColumn();
            column->setFieldName(field);
            // A caption that differs from the field name shows that the titles come from the
            // view's columns.
            column->setCaption(field.toLower());
            column->setWidth(100);
        }
        view.Columns(1)->setVisible(false);
    };
    vcl::TcxGridDBTableView table;
    fill(table);
    vcl::TcxGridDBBandedTableView banded;
    fill(banded);

    TF_Listagem5 fromTable;
    fromTable.CriaRelatorio(&table);
    EXPECT_EQ(captions(fromTable.ColumnHeaderBand1), (QStringList{"codigo_empresa", "razao_social", "cnpj"}));
    // In the pack's views numbers and texts alike are right-aligned.
    for (const TQRPrintable* e : fromTable.DetailBand1->elements())
        EXPECT_EQ(e->alignment(), Qt::AlignRight);
    // The report does not read the query directly: it goes through Dados, which points at the
    // query behind the view.
    EXPECT_EQ(fromTable.QuickRep->dataSet(), fromTable.Dados);
    EXPECT_EQ(fromTable.Dados->dataSet(), &query);

    TF_Listagem5 fromBanded;
    fromBanded.CriaRelatorio(&banded);
    EXPECT_EQ(captions(fromBanded.ColumnHeaderBand1), (QStringList{"codigo_empresa", "cnpj"}));

    // A view without a data source gives an empty listing, like the classic grid above.
    vcl::TcxGridDBTableView unbound;
    TF_Listagem5 none;
    none.CriaRelatorio(&unbound);
    EXPECT_TRUE(none.ColumnHeaderBand1->elements().isEmpty());
}
