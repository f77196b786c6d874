// The automation's grid steps on real grids (offscreen).
#include "GridDriver.h"

#include "MemDataSet.h"
#include "QtPrinters.h"
#include "WidgetTestSupport.h"

#include "db/TDataSource.h"
#include "vcl/TApplication.h"
#include "vcl/TDBGrid.h"
#include "vcl/TcxGrid.h"
#include "vcl/TcxGridDBTableView.h"

#include <QApplication>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace talvo;
using talvo::host::GridDriver;

namespace {

// Three rows in a window: a classic grid or a grid pack view is put on it per test.
class GridDriverTest : public ::testing::Test {
protected:
    // Each test starts from a fresh dataset, opened and standing on its first record. Tests that
    // say nothing about the current row rely on that and work on record 1 (Picanha).
    void SetUp() override {
        // Each inner list is one record in the order of the field names. RecNo() counts records
        // from 1 and the views count rows from 0, so Alcatra is record 2 and view row 1.
        data = std::make_unique<MemDataSet>(
            QStringList{"CODIGO", "NOME", "TIPO", "VALOR"},
            QList<db::TFieldType>{db::ftFloat, db::ftString, db::ftString, db::ftFloat},
            QList<QList<Variant>>{{Variant(1.0), Variant("Picanha"), Variant("F"), Variant(10.0)},
                                  {Variant(2.0), Variant("Alcatra"), Variant("V"), Variant(20.0)},
                                  {Variant(3.0), Variant("Fraldinha"), Variant("F"), Variant(30.0)}});
        data->Open();
        source.setDataSet(data.get());
        window.resize(420, 240);
        // A layout built with a widget as its parent installs itself there, so the window owns it
        // and show() can reach it through window.layout().
        new QVBoxLayout(&window);
    }
    // The handler sits on the application object that the tests share, and one test sets a lambda
    // that refers to its own locals. It is cleared here so that a later error cannot call into a
    // stack frame that is gone.
    void TearDown() override { vcl::Application()->OnException = nullptr; }

    // Running the pending events lets the layout give the grid its size before a test clicks or
    // scrolls in it.
    void show(QWidget* grid) {
        window.layout()->addWidget(grid);
        window.show();
        QCoreApplication::processEvents();
    }

    // Column indexes follow the field list: 0 CODIGO, 1 NOME, 2 TIPO, 3 VALOR. At the default
    // width the four columns take 4 x 90 = 360 of the window's 420 pixels, so no title needs
    // scrolling.
    vcl::TDBGrid* classicGrid(int columnWidth = 90) {
        auto* grid = new vcl::TDBGrid(&window);
        grid->setObjectName(QStringLiteral("DBGrid1"));
        for (const char* field : {"CODIGO", "NOME", "TIPO", "VALOR"})
            grid->Columns()->Add(QLatin1String(field), QLatin1String(field), columnWidth);
        grid->setDataSource(&source);
        show(grid);
        return grid;
    }

    // Returns the view, since most steps act on it; a caller that also needs the surrounding grid
    // passes a pointer to receive it. Columns have the same indexes as in classicGrid(), so
    // Columns(1) is NOME and Columns(2) is TIPO.
    vcl::TcxGridDBTableView* packView(vcl::TcxGrid** pack = nullptr) {
        auto* grid = new vcl::TcxGrid(&window);
        auto* view = new vcl::TcxGridDBTableView(grid);
        grid->setActiveView(view);
        for (const char* field : {"CODIGO", "NOME", "TIPO", "VALOR"})
            view->CreateColumn(QStringLiteral("col") + QLatin1String(field))
                ->setFieldName(QLatin1String(field));
        view->DataController()->setDataSource(&source);
        show(grid);
        if (pack) *pack = grid;
        return view;
    }

    // Reads the current record, edit buffer included, so a test has to stand on the right record
    // before it calls this.
    QString field(const char* name) const { return data->FieldByName(QLatin1String(name))->AsString(); }

    // The application exists before the window.
    QApplication& application = widgetApp();
    QWidget window;
    std::unique_ptr<MemDataSet> data;
    db::TDataSource source;
};

TEST_F(GridDriverTest, SelectOnAPackViewOrItsGridMovesToTheRow) {
    vcl::TcxGrid* pack = nullptr;
    vcl::TcxGridDBTableView* view = packView(&pack);

    GridDriver(view, QStringLiteral("V")).selectRows(QStringLiteral("NOME"), {QStringLiteral("Alcatra")});
    EXPECT_EQ(data->RecNo(), 2);
    EXPECT_EQ(view->currentIndex().row(), 1);
    EXPECT_TRUE(view->selectionModel()->isRowSelected(1, {}));

    // The outer grid is accepted in place of its view, and the selection lands on the active view.
    // The text "3" finds the record whose numeric CODIGO is 3.0, so values are matched in their
    // text form.
    GridDriver(pack, QStringLiteral("G")).selectRows(QStringLiteral("CODIGO"), {QStringLiteral("3")});
    EXPECT_EQ(data->RecNo(), 3);
    EXPECT_EQ(view->currentIndex().row(), 2);

    struct Case {
        QStringList values;
        const char* error;
    };
    // Both names of the first case exist in the data, so only their number can cause the refusal.
    // The second case passes one value that no row holds.
    const Case cases[] = {
        {{QStringLiteral("Alcatra"), QStringLiteral("Picanha")}, "V selects one row at a time"},
        {{QStringLiteral("Cupim")}, "no row with NOME = Cupim"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf([&] {
                      GridDriver(view, QStringLiteral("V")).selectRows(QStringLiteral("NOME"), c.values);
                  }),
                  QLatin1String(c.error));
    EXPECT_EQ(data->RecNo(), 3) << "a failed select leaves the row";

    // The widget is refused in the constructor, before any step is asked for.
    QWidget notAGrid;
    EXPECT_EQ(errorOf([&] { GridDriver(&notAGrid, QStringLiteral("W")); }),
              QStringLiteral("W is not a grid"));
    // The dataset is closed last because the checks above need its rows. The view is still a grid,
    // so the constructor accepts it and the refusal comes from selectRows().
    data->Close();
    EXPECT_EQ(
        errorOf([&] {
            GridDriver(view, QStringLiteral("V")).selectRows(QStringLiteral("NOME"), {QStringLiteral("x")});
        }),
        QStringLiteral("V is not a grid with open data"));
}

TEST_F(GridDriverTest, SetCellTypesIntoTheCurrentRowAndLeavesItInEdit) {
    vcl::TDBGrid* grid = classicGrid();
    // setCell() takes no row: it types into whatever record is current, so the record is chosen
    // first.
    data->setRecNo(2);
    // The column is asked for as "nome" while the field is NOME: column names match without regard
    // to case.
    GridDriver(grid, QStringLiteral("DBGrid1"))
        .setCell(QStringLiteral("nome"), QStringLiteral("Alcatra Completa"));
    // The new text is only in the edit buffer at this point. The step does not post, which leaves
    // the choice between posting and cancelling to the script.
    EXPECT_EQ(data->State(), db::dsEdit);
    EXPECT_EQ(data->RecNo(), 2);
    EXPECT_EQ(field("NOME"), QStringLiteral("Alcatra Completa"));
    EXPECT_EQ(grid->currentIndex().column(), 1) << "the cell typed into becomes the current one";
    // This second step runs while the record is still in edit from the first one, as when a user
    // goes from cell to cell.
    GridDriver(grid, QStringLiteral("DBGrid1")).setCell(QStringLiteral("TIPO"), QString());
    EXPECT_TRUE(data->FieldByName(QStringLiteral("TIPO"))->IsNull()) << "an empty value clears the cell";
    // After posting record 2, record 1 is read to show that the typing did not reach a
    // neighbouring row.
    data->Post();
    data->setRecNo(1);
    EXPECT_EQ(field("NOME"), QStringLiteral("Picanha"));

    vcl::TcxGridDBTableView* view = packView();
    // The pack view has to be made editable, or the step would be refused as read-only, as the
    // next test shows.
    view->setEditable(true);
    data->setRecNo(3);
    GridDriver(view, QStringLiteral("V")).setCell(QStringLiteral("NOME"), QStringLiteral("Fraldinha Limpa"));
    EXPECT_EQ(data->State(), db::dsEdit);
    EXPECT_EQ(field("NOME"), QStringLiteral("Fraldinha Limpa"));
}

TEST_F(GridDriverTest, SetCellRefusesWhatAUserCouldNotType) {
    vcl::TDBGrid* grid = classicGrid();
    // Grid and view share one data source, so the single state check in the loop covers both
    // targets.
    vcl::TcxGridDBTableView* view = packView();
    view->setEditable(true);
    struct Case {
        const char* what;
        // Puts exactly one obstacle in the way. It runs inside the loop just before its case, not
        // when the table is built.
        std::function<void()> prepare;
        QObject* target;
        const char* column;
        const char* error;
    };
    const Case cases[] = {
        {"read-only grid", [&] { grid->setReadOnly(true); }, grid, "NOME", "G is read-only"},
        {"grid without editing", [&] { grid->setOptions(grid->Options() & ~vcl::dgEditing); }, grid, "NOME",
         "G is read-only"},
        {"read-only column", [&] { grid->Columns()->Items(1)->setReadOnly(true); }, grid, "NOME",
         "the column NOME of G is read-only"},
        {"hidden column", [&] { grid->Columns()->Items(1)->setVisible(false); }, grid, "NOME",
         "the column NOME of G is hidden"},
        {"unknown column", [] {}, grid, "PRECO", "G has no column PRECO"},
        {"view not editable", [&] { view->setEditable(false); }, view, "NOME", "G is read-only"},
        {"column without editing", [&] { view->Columns(1)->setEditing(false); }, view, "NOME",
         "the column NOME of G is read-only"},
        {"disabled view", [&] { view->setEnabled(false); }, view, "NOME", "G is disabled"},
    };
    // Each pass sets one obstacle, expects its message and then undoes every obstacle, so a new
    // case that changes another property needs its own line in the part that restores.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        EXPECT_EQ(errorOf([&] {
                      GridDriver(c.target, QStringLiteral("G"))
                          .setCell(QLatin1String(c.column), QStringLiteral("X"));
                  }),
                  QLatin1String(c.error));
        // The refusal has to come before the dataset enters edit; otherwise a failed step would
        // leave a record open for the next one.
        EXPECT_EQ(data->State(), db::dsBrowse);
        // Back to an editable grid and view for the next case.
        grid->setReadOnly(false);
        // Options() is a set of flags: the case took out dgEditing with a mask, and this puts that
        // one flag back and keeps the others.
        grid->setOptions(grid->Options() | vcl::dgEditing);
        grid->Columns()->Items(1)->setReadOnly(false);
        grid->Columns()->Items(1)->setVisible(true);
        view->setEditable(true);
        view->Columns(1)->setEditing(true);
        view->setEnabled(true);
    }
    // No refused "X" reached record 1, which stayed current through all the cases.
    EXPECT_EQ(field("NOME"), QStringLiteral("Picanha"));
}

TEST_F(GridDriverTest, SetCellPicksALookupEntryByItsText) {
    // The list maps stored keys to shown texts, F to Fixo and V to Variável. The two sides differ,
    // so the test can tell which of them the step looks up.
    MemDataSet tipos(
        QStringList{"CODIGO", "DESCRICAO"}, QList<db::TFieldType>{db::ftString, db::ftString},
        QList<QList<Variant>>{{Variant("F"), Variant("Fixo")}, {Variant("V"), Variant("Variável")}});
    tipos.Open();
    db::TDataSource tiposSource;
    tiposSource.setDataSet(&tipos);
    vcl::TcxGridDBTableView* view = packView();
    view->setEditable(true);
    vcl::TcxGridDBColumn* tipo = view->Columns(2);
    // TIPO goes on storing CODIGO while the cell shows DESCRICAO: row 0 holds F and shows Fixo,
    // row 1 holds V and shows Variável.
    tipo->setLookup(&tiposSource, QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"));
    EXPECT_EQ(view->DisplayText(0, tipo), QStringLiteral("Fixo"));
    EXPECT_EQ(view->DisplayText(1, tipo), QStringLiteral("Variável"));

    EXPECT_EQ(errorOf([&] {
                  GridDriver(view, QStringLiteral("V")).setCell(QStringLiteral("TIPO"), QStringLiteral("F"));
              }),
              QStringLiteral("the list of TIPO in V has no entry F"))
        << "the shown text is typed, not the key";
    EXPECT_EQ(data->State(), db::dsBrowse);

    // The text is looked up in DESCRICAO and its CODIGO is stored: record 1 goes from F to V, and
    // its cell then shows Variável.
    GridDriver(view, QStringLiteral("V")).setCell(QStringLiteral("TIPO"), QStringLiteral("Variável"));
    EXPECT_EQ(data->State(), db::dsEdit);
    EXPECT_EQ(data->RecNo(), 1);
    EXPECT_EQ(field("TIPO"), QStringLiteral("V"));
    EXPECT_EQ(view->DisplayText(0, tipo), QStringLiteral("Variável"));
    EXPECT_EQ(tipos.RecNo(), 1) << "reading the list leaves its current record";
}

TEST_F(GridDriverTest, AValueTheFieldRefusesGoesToTheApplicationHandler) {
    vcl::TDBGrid* grid = classicGrid();
    QString reported;
    // setCell() does not throw for a bad value. The field's error goes to this handler, as it
    // would for a user's typing, and the test keeps its text.
    vcl::Application()->OnException = [&](QObject*, std::exception_ptr error) {
        reported = vcl::TApplication::messageOf(error);
    };
    GridDriver(grid, QStringLiteral("DBGrid1")).setCell(QStringLiteral("VALOR"), QStringLiteral("abc"));
    EXPECT_EQ(reported, QStringLiteral("\"abc\" não é um valor válido para o campo \"VALOR\"."));
    // The number field keeps the 10.0 of record 1 when the text cannot be converted.
    EXPECT_EQ(data->FieldByName(QStringLiteral("VALOR"))->AsFloat(), 10.0);
}

TEST_F(GridDriverTest, ClickTitleRunsTheTitleHandlers) {
    // Columns wider than the window: the last title is scrolled into view first.
    vcl::TDBGrid* grid = classicGrid(200);
    QString clicked;
    // The handler receives the column itself, so the test learns which title was hit and not
    // merely that one was.
    QObject::connect(grid, &vcl::TDBGrid::TitleClick, [&](vcl::TColumn* c) { clicked = c->FieldName(); });
    GridDriver(grid, QStringLiteral("DBGrid1")).clickTitle(QStringLiteral("VALOR"));
    EXPECT_EQ(clicked, QStringLiteral("VALOR"));
    // The view was scrolled right for VALOR: four columns of 200 make 800 pixels in a 420 pixel
    // window. The first title therefore has to be brought back before it can be clicked.
    GridDriver(grid, QStringLiteral("DBGrid1")).clickTitle(QStringLiteral("codigo"));
    EXPECT_EQ(clicked, QStringLiteral("CODIGO"));

    vcl::TcxGridDBTableView* view = packView();
    vcl::TcxGridDBColumn* header = nullptr;
    QObject::connect(view, &vcl::TcxGridDBTableView::ColumnHeaderClick,
                     [&](vcl::TcxGridDBColumn* c) { header = c; });
    GridDriver(view, QStringLiteral("V")).clickTitle(QStringLiteral("TIPO"));
    EXPECT_EQ(header, view->Columns(2));

    // The two refusals differ in scope: here one column is hidden and its title with it, while
    // further down the whole title row is switched off.
    grid->Columns()->Items(3)->setVisible(false);
    EXPECT_EQ(errorOf([&] { GridDriver(grid, QStringLiteral("G")).clickTitle(QStringLiteral("VALOR")); }),
              QStringLiteral("the column VALOR of G is hidden"));
    grid->setOptions(grid->Options() & ~vcl::dgTitles);
    // Cleared so that the last check proves the refused click ran no handler; otherwise the
    // earlier CODIGO would still be there.
    clicked.clear();
    EXPECT_EQ(errorOf([&] { GridDriver(grid, QStringLiteral("G")).clickTitle(QStringLiteral("NOME")); }),
              QStringLiteral("G shows no titles"));
    EXPECT_EQ(clicked, QString());
}

} // namespace
