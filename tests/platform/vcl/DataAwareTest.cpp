// Data-aware controls and grids over an in-memory dataset.
#include "QtPrinters.h"

#include "MemDataSet.h"

#include "core/FormatSettings.h"
#include "db/TDataSource.h"
#include "vcl/PackTexts.h"
#include "vcl/TApplication.h"
#include "vcl/TDBCheckBox.h"
#include "vcl/TDBEdit.h"
#include "vcl/TDBGrid.h"
#include "vcl/TDBNumEdit.h"
#include "vcl/TEdit.h"
#include "vcl/TForm.h"
#include "vcl/TcxGridDBTableView.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace talvo;
using namespace talvo::vcl;
using talvo::db::TDataSource;

namespace {

// Rows count from 1, so grid row r holds ID r + 1. With count 3 the VALOR column is 1000.5, 2001
// and 3001.5, and ATIVO is S, N, S. The dataset comes back open, and the caller owns it.
std::unique_ptr<MemDataSet> makeRows(int count) {
    QList<QList<Variant>> rows;
    for (int i = 1; i <= count; ++i)
        rows.append({Variant(double(i)), Variant(QStringLiteral("Nome %1").arg(i)), Variant(i * 1000.5),
                     Variant(i % 2 ? "S" : "N")});
    auto ds = std::make_unique<MemDataSet>(
        QStringList{"ID", "NOME", "VALOR", "ATIVO"},
        QList<db::TFieldType>{db::ftFloat, db::ftString, db::ftFloat, db::ftString}, rows);
    ds->Open();
    return ds;
}

struct Fixture : ::testing::Test {
    void SetUp() override {
        // The expected texts below, such as "1.000,50", depend on these process-wide separators,
        // so they are set before each test body runs.
        FormatSettings::defaults().decimalSeparator = QLatin1Char(',');
        FormatSettings::defaults().thousandSeparator = QLatin1Char('.');
        form.resize(400, 300);
    }
    // Shows the window and makes it active, so that focus changes reach its controls.
    void show() {
        form.Show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    TForm form;
};

} // namespace

TEST_F(Fixture, DataAwareEditWritesItsFieldWhenItLosesTheFocus) {
    auto ds = makeRows(3);
    TDataSource source;
    source.setDataSet(ds.get());
    auto* edit = new TDBEdit(&form);
    edit->setDataSource(&source);
    edit->setDataField(QStringLiteral("NOME"));
    auto* other = new TEdit(&form);
    other->move(0, 40);
    QString atExit;
    // The slot copies the field at the moment Exit fires, which lets the test tell whether the
    // write came before or after the event.
    QObject::connect(edit, &TDBEdit::Exit, [&] { atExit = ds->FieldByName("NOME")->AsString(); });
    show();
    EXPECT_EQ(edit->Text(), QStringLiteral("Nome 1"));

    edit->setFocus();
    // With everything selected, the first typed key replaces "Nome 1" instead of adding to it.
    edit->lineEdit()->selectAll();
    QTest::keyClicks(edit->lineEdit(), QStringLiteral("Frigorifico"));
    // Typing already puts the dataset into the edit state, yet the field keeps its old value until
    // the control loses the focus.
    EXPECT_EQ(ds->State(), db::dsEdit);
    EXPECT_EQ(ds->FieldByName("NOME")->AsString(), QStringLiteral("Nome 1"));
    // Moving the focus is what writes the typed text into the field; nothing else in the test asks
    // for the write.
    other->setFocus();
    EXPECT_EQ(ds->FieldByName("NOME")->AsString(), QStringLiteral("Frigorifico"));
    EXPECT_EQ(atExit, QStringLiteral("Frigorifico")) << "the field is written before the exit event";

    // Moving to another record shows it.
    ds->Post();
    ds->Next();
    EXPECT_EQ(edit->Text(), QStringLiteral("Nome 2"));
}

TEST_F(Fixture, NumericEditGroupsThousandsOnlyWithoutTheFocus) {
    auto ds = makeRows(2);
    TDataSource source;
    source.setDataSet(ds.get());
    auto* num = new TDBNumEdit(&form);
    num->setDataSource(&source);
    num->setDataField(QStringLiteral("VALOR"));
    num->setDecimals(2);
    auto* other = new TEdit(&form);
    other->move(0, 40);
    show();
    // The focus is placed elsewhere first, because the grouped form "1.000,50" belongs to the
    // unfocused control. Focusing it turns the same 1000.5 into "1000,50", without the thousands
    // point.
    other->setFocus();
    EXPECT_EQ(num->Text(), QStringLiteral("1.000,50"));
    num->setFocus();
    EXPECT_EQ(num->Text(), QStringLiteral("1000,50"));
    // What cannot be read whole (a letter, a third decimal) stays as typed and is refused on leaving,
    // with the value and the field named; the field keeps what it held.
    QString reported;
    // The refusal reaches the test through the application-wide exception handler, not as an
    // exception out of setFocus. The lambda holds a reference to the local reported.
    talvo::vcl::Application()->OnException = [&](QObject*, std::exception_ptr error) {
        reported = talvo::vcl::TApplication::messageOf(error);
    };
    // The first text has a letter inside the number; the second has three decimals where
    // setDecimals(2) allows two. Both must stay visible exactly as typed until the focus leaves.
    for (const char* typed : {"12a34,56", "1234,567"}) {
        num->lineEdit()->selectAll();
        QTest::keyClicks(num->lineEdit(), QString::fromUtf8(typed));
        EXPECT_EQ(num->Text(), QString::fromUtf8(typed));
        other->setFocus();
        EXPECT_EQ(reported,
                  QStringLiteral("\"%1\" não é um valor válido para o campo \"VALOR\".").arg(typed));
        EXPECT_DOUBLE_EQ(ds->FieldByName("VALOR")->AsFloat(), 1000.5);
        // Emptied after each pass, so that the message of one refused text cannot satisfy the
        // check for the next.
        reported.clear();
    }
    num->setFocus();
    num->lineEdit()->selectAll();
    // Typed thousands points are accepted: "1.234,56" is read as 1234.56 and shown grouped again
    // once the focus has gone.
    QTest::keyClicks(num->lineEdit(), QStringLiteral("1.234,56"));
    other->setFocus();
    EXPECT_TRUE(reported.isEmpty()) << reported.toStdString();
    EXPECT_DOUBLE_EQ(ds->FieldByName("VALOR")->AsFloat(), 1234.56);
    EXPECT_EQ(num->Text(), QStringLiteral("1.234,56"));
    // The handler refers to a local of this test, so it must be removed before that local goes out
    // of scope.
    talvo::vcl::Application()->OnException = nullptr;
}

TEST_F(Fixture, DataAwareCheckBoxUsesItsCheckedAndUncheckedValues) {
    auto ds = makeRows(2);
    TDataSource source;
    source.setDataSet(ds.get());
    auto* box = new TDBCheckBox(&form);
    // These two strings are the whole mapping between field and box: record 1 holds "S" and shows
    // checked, record 2 holds "N" and shows unchecked.
    box->setValueChecked(QStringLiteral("S"));
    box->setValueUnchecked(QStringLiteral("N"));
    box->setDataSource(&source);
    box->setDataField(QStringLiteral("ATIVO"));
    box->resize(100, 20);
    show();
    EXPECT_TRUE(box->Checked());
    // The point lies near the left edge at half the height of the 100 by 20 box, where the check
    // mark is drawn. The click writes "N" at once, without a change of focus.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, 10));
    EXPECT_EQ(ds->FieldByName("ATIVO")->AsString(), QStringLiteral("N"));
    EXPECT_FALSE(box->Checked());
    // Cancel drops the edit before the move, so the unchecked state after Next comes from record 2
    // and not from the click.
    ds->Cancel();
    ds->Next();
    EXPECT_FALSE(box->Checked());
}

TEST_F(Fixture, MultiSelectKeepsSelectedRowsInDatasetOrder) {
    auto ds = makeRows(6);
    TDataSource source;
    source.setDataSet(ds.get());
    auto* grid = new TDBGrid(&form);
    grid->setOptions(grid->Options() | dgMultiSelect | dgRowSelect);
    grid->setDataSource(&source);
    grid->resize(400, 250);
    show();
    // Clicks the middle of the cell in column 1 with Ctrl held, which adds the row to the
    // selection or takes it out and leaves the other rows as they are.
    auto clickRow = [&](int row) {
        const QRect r = grid->visualRect(grid->model()->index(row, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, r.center());
    };
    // The rows are clicked in the order 4, 0, 2 on purpose. Since ID is row + 1, click order would
    // give 5, 1, 3, while dataset order gives 1, 3, 5.
    clickRow(4);
    clickRow(0);
    clickRow(2);
    ASSERT_EQ(grid->SelectedRows()->Count(), 3);
    QList<int> ids;
    for (int i = 0; i < grid->SelectedRows()->Count(); ++i) {
        // The selection holds bookmarks, not values, so each one has to be made the current record
        // before its ID can be read.
        ds->GotoBookmark(grid->SelectedRows()->Items(i));
        ids << int(ds->FieldByName("ID")->AsInteger());
    }
    EXPECT_EQ(ids, (QList<int>{1, 3, 5}));
    // Ctrl+click again deselects.
    clickRow(0);
    EXPECT_EQ(grid->SelectedRows()->Count(), 2);
}

TEST_F(Fixture, ReadingTheDatasetAgainDropsTheSelection) {
    auto ds = makeRows(6);
    TDataSource source;
    source.setDataSet(ds.get());
    auto* grid = new TDBGrid(&form);
    grid->setOptions(grid->Options() | dgMultiSelect | dgRowSelect);
    grid->setDataSource(&source);
    grid->resize(400, 250);
    show();
    auto clickRow = [&](int row, Qt::KeyboardModifiers keys) {
        const QRect r = grid->visualRect(grid->model()->index(row, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, keys, r.center());
    };
    // The second pass closes and reopens the dataset between DisableControls and EnableControls.
    // The old selection must be gone by the time the controls are enabled again, just as after a
    // plain reopen.
    for (const bool quiet : {false, true}) {
        SCOPED_TRACE(quiet ? "reopened with controls disabled" : "reopened");
        clickRow(1, Qt::ControlModifier);
        clickRow(3, Qt::ControlModifier);
        ASSERT_EQ(grid->SelectedRows()->Count(), 2);
        if (quiet) ds->DisableControls();
        ds->Close();
        ds->Open();
        if (quiet) ds->EnableControls();
        EXPECT_EQ(grid->SelectedRows()->Count(), 0);
        // The list of bookmarks and the selection model of the view are checked separately, since
        // both must be emptied.
        EXPECT_FALSE(grid->selectionModel()->hasSelection());
        // A plain click afterwards selects that one row, and its bookmark leads to it.
        clickRow(4, {});
        ASSERT_EQ(grid->SelectedRows()->Count(), 1);
        ds->GotoBookmark(grid->SelectedRows()->Items(0));
        EXPECT_EQ(ds->FieldByName("ID")->AsInteger(), 5);
        // Ctrl+click on the one selected row leaves nothing selected, so the next pass starts from
        // an empty selection.
        clickRow(4, Qt::ControlModifier);
        ASSERT_EQ(grid->SelectedRows()->Count(), 0);
    }
}

TEST_F(Fixture, GridReadsRowsOnlyAsItScrolls) {
    auto ds = makeRows(1000);
    TDataSource source;
    source.setDataSet(ds.get());
    auto* grid = new TDBGrid(&form);
    grid->setDataSource(&source);
    grid->resize(400, 250);
    show();
    QApplication::processEvents();
    // Counts the rows the cursor has handed out since Open. Staying below 200 of 1000 shows that
    // opening and painting the grid does not read everything.
    const int first = ds->fetched();
    EXPECT_LT(first, 200);
    EXPECT_EQ(grid->model()->rowCount(), ds->bufferedCount());
    // The maximum is read anew in each round, because the scroll range grows as rows are fetched.
    // Each jump goes to the end of what is known so far, and five of them still leave rows unread.
    for (int i = 0; i < 5; ++i) {
        grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
        QApplication::processEvents();
    }
    EXPECT_GT(ds->fetched(), first);
    EXPECT_LT(ds->fetched(), 1000);
    EXPECT_EQ(grid->model()->rowCount(), ds->bufferedCount());
    // Clicking a row makes it the current record.
    const QRect r = grid->visualRect(grid->model()->index(3, 1));
    // visualRect depends on the scroll position, so the grid returns to the top before the
    // rectangle for the click is taken.
    grid->scrollToTop();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(3, 1)).center());
    // RecNo counts from 1, so model row 3 is record 4.
    EXPECT_EQ(ds->RecNo(), 4);
    (void)r;
}

TEST_F(Fixture, PackViewSumsItsFooterAndShowsTheNoDataText) {
    auto ds = makeRows(3);
    TDataSource source;
    source.setDataSet(ds.get());
    auto* view = new TcxGridDBTableView(&form);
    TcxGridDBColumn* nome = view->CreateColumn(QStringLiteral("cxNome"));
    nome->setFieldName(QStringLiteral("NOME"));
    TcxGridDBColumn* valor = view->CreateColumn(QStringLiteral("cxValor"));
    valor->setFieldName(QStringLiteral("VALOR"));
    view->setFooterVisible(true);
    view->addFooterSummary(valor, TcxSummaryKind::skSum, QStringLiteral(",0.00"));
    view->addFooterSummary(nome, TcxSummaryKind::skCount, QStringLiteral("0"));
    view->DataController()->setDataSource(&source);
    // The sum is 1000.5 + 2001 + 3001.5 = 6003, and the format ",0.00" adds grouping and two
    // decimals.
    EXPECT_EQ(view->FooterText(valor), QStringLiteral("6.003,00"));
    EXPECT_EQ(view->FooterText(nome), QStringLiteral("3"));
    EXPECT_EQ(view->DataController()->RecordCount(), 3);

    EXPECT_EQ(view->NoDataText(), QStringLiteral("<No data to display>"));
    // The texts are shared through one instance and looked up by key. The existing view shows the
    // new text without being rebuilt.
    PackTexts::instance()->setTexts(
        {{QStringLiteral("scxGridNoDataInfoText"), QStringLiteral("<Sem dados>")}});
    EXPECT_EQ(view->NoDataText(), QStringLiteral("<Sem dados>"));
    // An empty set brings the default texts back, so the translation does not leak into later
    // tests.
    PackTexts::instance()->setTexts({});
}
