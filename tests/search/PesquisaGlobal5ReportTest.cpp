/*
 * Drives the search dialog through its parameters and its grid. Each round fills
 * parametrosPesquisa, registers a script for the moment the window appears, and calls Open, which
 * blocks until the script closes the window. The outcome has three forms: a list of values, an
 * empty list when rows were offered but none marked, and no list at all after a cancel or a failed
 * statement. Open also puts the parameters back to their defaults, so each round has to set them
 * again. Other tests look at the check box column, the column widths and the row colours.
 */
#include "QtPrinters.h"
#include "WindowTesting.h"

#include "search/C_PesquisaGlobal5Report.h"

#include "db/StatementTrace.h"
#include "db/TDataSource.h"
#include "db/TQuery.h"
#include "vcl/TCheckBox.h"
#include "vcl/TComboBox.h"
#include "vcl/TEdit.h"
#include "vcl/TPanel.h"
#include "vcl/TSpeedButton.h"
#include "vcl/TcxGridDBTableView.h"

#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace talvo;

namespace {

// Holds one dialog for the whole test, which may open it several times. The dialog is the last
// member and so is destroyed first, while the database and the scripted user still exist. A script
// stays registered until the next onShown replaces it.
class PesquisaReportTest : public ::testing::Test {
protected:
    void SetUp() override { dialog.reset(vcl::TForm::Create<TF_PesquisaGlobal5Report>()); }
    void onShown(std::function<void()> script) {
        user.onWindowShown = [this, script](QWidget* w) {
            // The timer delays the script until the window's event loop runs, and being tied to
            // the dialog it is dropped if the dialog is destroyed first.
            if (w == dialog.get()) QTimer::singleShot(0, dialog.get(), script);
        };
    }

    TestDatabase database;
    ScriptedUser user;
    std::unique_ptr<TF_PesquisaGlobal5Report> dialog;
};

TEST_F(PesquisaReportTest, MultipleSelectionReturnsMarkedRowsOrTheOnlyRow) {
    // The constant 0 SEL supplies the mark of each row. It is not offered among the search fields
    // and does not count for ResultField.
    dialog->parametrosPesquisa.Sql = "SELECT 0 SEL, CODIGO, NOME FROM ITEM";
    dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
    onShown([&] {
        EXPECT_TRUE(dialog->pnlMultiplasSelecao->isVisible());
        EXPECT_FALSE(dialog->pnlAtivo->isVisible());
        EXPECT_EQ(dialog->ComboBox1->Items(), (QStringList{"CODIGO", "NOME"}));
        EXPECT_EQ(dialog->ComboBox2->Text(), "Contendo");
        EXPECT_EQ(dialog->Query->RecordCount(), 3);
        // All three rows are marked here and the inversion clears them again. The second
        // inversion, made from row 2, marks all three without moving the current row, and the next
        // button clears them. Only the double click is left to decide the result.
        emit dialog->btnSelecionarTodos->Click();
        emit dialog->btnInverterSelecao->Click();
        dialog->Query->First();
        dialog->Query->Next();
        emit dialog->btnInverterSelecao->Click();
        EXPECT_EQ(dialog->Query->RecNo(), 2) << "the current row stays current";
        emit dialog->btnDesmarcarTodos->Click();
        // Records count from 0, so record 1 is the row with CODIGO 2.
        dialog->grdPesquisaDBTableView1CellDblClick(nullptr, 1); // marks that row and accepts
    });
    EXPECT_EQ(dialog->Open(), QStringList{"2"});
    EXPECT_TRUE(dialog->parametrosPesquisa.Sql.isEmpty()) << "parameters reset after use";

    // No marks among several rows: an empty list.
    dialog->parametrosPesquisa.Sql = "SELECT 0 SEL, CODIGO, NOME FROM ITEM";
    dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
    // Fields count from 1 without SEL, so 2 stands for NOME.
    dialog->parametrosPesquisa.ResultField = 2;
    onShown([&] { emit dialog->B_OK->Click(); });
    // This list is empty but present, unlike the missing value that a cancel gives.
    EXPECT_EQ(dialog->Open(), QStringList{});

    // One row is returned without being marked, at once.
    dialog->parametrosPesquisa.Sql = "SELECT 0 SEL, CODIGO, NOME FROM ITEM WHERE CODIGO = 3";
    dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
    dialog->parametrosPesquisa.ResultField = 2;
    // The old script would press OK; without one, Open has to return by itself.
    user.onWindowShown = nullptr;
    EXPECT_EQ(dialog->Open(), QStringList{"JOSE D'AVILA"});
}

TEST_F(PesquisaReportTest, ActivePanelRestrictsRowsAndNeedsAChoice) {
    // ATIVO is found anywhere in the text, also inside INATIVO.
    dialog->parametrosPesquisa.Sql =
        "SELECT CODIGO, NOME, 1 - INATIVO ATIVO FROM (SELECT CODIGO, NOME, CASE WHEN "
        "CODIGO = 2 THEN 1 ELSE 0 END INATIVO FROM ITEM)";
    dialog->parametrosPesquisa.DefaultField = 1;
    onShown([&] {
        // The name inside INATIVO comes first in the text and must not be mistaken for the field.
        EXPECT_EQ(dialog->parametrosPesquisa.nomeCampoAtivo, "ATIVO");
        EXPECT_TRUE(dialog->pnlAtivo->isVisible());
        EXPECT_EQ(dialog->ComboBox1->Items(), (QStringList{"CODIGO", "NOME"}));
        // The search starts with active rows only, which leaves out CODIGO 2.
        EXPECT_EQ(dialog->Query->SQL().lines().last(), " AND ATIVO = 1 ");
        EXPECT_EQ(dialog->Query->RecordCount(), 2);

        // Queued first, because unticking the box searches at once and, with neither state ticked,
        // brings up the message.
        user.answer(vcl::mrOk);
        dialog->chkAtivos->setChecked(false); // the click searches
        ASSERT_FALSE(user.boxes.isEmpty());
        EXPECT_EQ(user.boxes.last().text, "Informe uma das situações, \"Ativo\" ou \"Inativo\" !");
        dialog->chkInativos->setChecked(true); // one inactive row: accepted at once
    });
    EXPECT_EQ(dialog->Open(), QStringList{"2"});
}

// Clicks the check box of a record as the user does.
void clickMark(vcl::TcxGridDBTableView* view, int record) {
    const QRect cell = view->visualRect(view->model()->index(record, 0));
    // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
    // view.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
}

TEST_F(PesquisaReportTest, CheckBoxColumnMarksTheRowsReturned) {
    dialog->parametrosPesquisa.Sql = "SELECT 0 SEL, CODIGO, NOME FROM ITEM";
    dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
    onShown([&] {
        vcl::TcxGridDBTableView* view = dialog->grdPesquisaDBTableView1;
        EXPECT_TRUE(dialog->grdColunSelecionado->Visible());
        EXPECT_TRUE(dialog->grdColunSelecionado->IsCheckBox());
        EXPECT_EQ(view->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "")
            << "the mark column has an empty title, not SEL";
        EXPECT_EQ(view->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "CODIGO");
        EXPECT_FALSE(view->model()->flags(view->model()->index(0, 1)) & Qt::ItemIsEditable)
            << "data columns are not editable";
        EXPECT_LT(view->columnWidth(0), view->columnWidth(1)) << "the mark column stays narrow";
        EXPECT_LT(dialog->B_OK->x(), dialog->B_Cancela->x());
        EXPECT_LT(dialog->B_Cancela->x(), dialog->B_Localizar->x()) << "tool bar buttons in their order";

        // Started after the opening search, so any statement recorded here would come from the
        // marking.
        db::StatementTrace trace;
        clickMark(view, 0);
        clickMark(view, 2);
        clickMark(view, 1);
        clickMark(view, 1); // ticked and cleared again
        EXPECT_EQ(view->DisplayText(0, dialog->grdColunSelecionado), "1");
        EXPECT_EQ(view->DisplayText(1, dialog->grdColunSelecionado), "0");
        EXPECT_TRUE(trace.records().isEmpty()) << "marks stay in the local cache";
        // Space on the focused mark toggles it too.
        view->setFocus();
        view->setCurrentIndex(view->model()->index(1, 0));
        // Two presses cancel each other, so this row stays out of the list expected below.
        QTest::keyClick(view, Qt::Key_Space);
        QTest::keyClick(view, Qt::Key_Space);
        EXPECT_EQ(view->DisplayText(1, dialog->grdColunSelecionado), "0");
        emit dialog->B_OK->Click();
    });
    EXPECT_EQ(dialog->Open(), (QStringList{"1", "3"}));

    // Outside multiple selection the mark column and the marking panel are not shown.
    dialog->parametrosPesquisa.Sql = "SELECT CODIGO, NOME FROM ITEM";
    onShown([&] {
        EXPECT_FALSE(dialog->grdColunSelecionado->Visible());
        EXPECT_FALSE(dialog->pnlMultiplasSelecao->isVisible());
        // grdColunas holds the data columns only: two are in use here, so the one at index 2 is
        // hidden.
        EXPECT_TRUE(dialog->grdColunas[0]->Visible());
        EXPECT_EQ(dialog->grdColunas[0]->FieldName(), "CODIGO");
        EXPECT_FALSE(dialog->grdColunas[2]->Visible());
        emit dialog->B_Cancela->Click();
    });
    EXPECT_FALSE(dialog->Open().has_value());
}

TEST_F(PesquisaReportTest, MoreThanThreeColumnsAreFittedToTheirContent) {
    // Three columns are the limit: up to there they share the view's width, and a fourth makes
    // each take the width of its content.
    const struct {
        const char* sql;
        bool autoWidth;
    } cases[] = {
        {"SELECT CODIGO, NOME, DATA FROM ITEM", true},
        {"SELECT CODIGO, NOME, DATA, CODIGO * 2 DOBRO FROM ITEM", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        dialog->parametrosPesquisa.Sql = c.sql;
        onShown([&] {
            vcl::TcxGridDBTableView* view = dialog->grdPesquisaDBTableView1;
            EXPECT_EQ(view->ColumnAutoWidth(), c.autoWidth);
            if (c.autoWidth) {
                int shown = 0;
                // Hidden columns are left out, since they take no room in the viewport.
                for (int i = 0; i < view->ColumnCount(); ++i)
                    if (!view->isColumnHidden(i)) shown += view->columnWidth(i);
                EXPECT_EQ(shown, view->viewport()->width()) << "the columns share the view's width";
            }
            if (!c.autoWidth) {
                // NOME is wide enough for the longest name read.
                EXPECT_EQ(view->columnWidth(2), dialog->grdColunas[1]->Width());
                EXPECT_GE(view->columnWidth(2), view->fontMetrics().horizontalAdvance("JOSE D'AVILA"));
            }
            emit dialog->B_Cancela->Click();
        });
        dialog->Open();
    }
}

// The colours the drawing hook left in the palette for one cell.
struct Drawn {
    QColor text;
    QColor highlight;
    QColor highlightedText;
};

// Runs the view's custom drawing hook for a cell of a record as the view does before drawing it.
Drawn drawCell(vcl::TcxGridDBTableView* view, int record, bool selected) {
    // The hook needs a working painter, but the result is read from the palette, so a small image
    // is enough.
    QImage image(40, 20, QImage::Format_RGB32);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = image.rect();
    option.palette = view->palette();
    option.state = QStyle::State_Enabled | (selected ? QStyle::State_Selected : QStyle::State_None);
    bool done = false;
    // The hook receives the option by reference and changes its palette, which is what the return
    // below reads.
    emit view->CustomDrawCell(view->Columns(1), record, &painter, option, done);
    return {option.palette.color(QPalette::Text), option.palette.color(QPalette::Highlight),
            option.palette.color(QPalette::HighlightedText)};
}

TEST_F(PesquisaReportTest, InactiveRowsAreDrawnRedAndTheSelectedRowWhiteOnBlue) {
    dialog->parametrosPesquisa.Sql =
        "SELECT CODIGO, NOME, CASE WHEN CODIGO = 2 THEN 0 ELSE 1 END ATIVO FROM ITEM";
    onShown([&] {
        // Ticking the second box as well brings back the row with CODIGO 2, which is record 1 and
        // the only inactive one.
        dialog->chkInativos->setChecked(true); // both: every row
        vcl::TcxGridDBTableView* view = dialog->grdPesquisaDBTableView1;
        ASSERT_EQ(view->DataController()->RecordCount(), 3);
        EXPECT_EQ(dialog->grdAtivo->FieldName(), "ATIVO");
        // The column stays in the grid unseen, because the drawing needs its value for each row.
        EXPECT_FALSE(dialog->grdAtivo->Visible());
        EXPECT_EQ(drawCell(view, 0, false).text, QColor(Qt::black));
        EXPECT_EQ(drawCell(view, 1, false).text, QColor(Qt::red));
        EXPECT_EQ(drawCell(view, 2, false).text, QColor(Qt::black));
        // This row is inactive and selected at once, and the selection colours must still be the
        // ones set.
        const Drawn selected = drawCell(view, 1, true);
        EXPECT_EQ(selected.highlight, QColor(10, 36, 106));
        EXPECT_EQ(selected.highlightedText, QColor(Qt::white));

        // The real painting goes through the hook: the current row's cell is filled dark blue.
        view->setCurrentIndex(view->model()->index(2, 1));
        const QRect cell = view->visualRect(view->model()->index(2, 1));
        const QImage shot = view->viewport()->grab().toImage();
        // A pixel just inside the corner shows the cell's fill rather than its text.
        EXPECT_EQ(QColor(shot.pixel(cell.left() + 1, cell.top() + 1)), QColor(10, 36, 106));
        emit dialog->B_Cancela->Click();
    });
    EXPECT_FALSE(dialog->Open().has_value());

    // Without an active column nothing is drawn as inactive.
    dialog->parametrosPesquisa.Sql = "SELECT CODIGO, NOME FROM ITEM";
    onShown([&] {
        EXPECT_FALSE(dialog->pnlAtivo->isVisible());
        // The same record 1 was red above; without the active column there is nothing to mark it
        // as inactive.
        EXPECT_EQ(drawCell(dialog->grdPesquisaDBTableView1, 1, false).text, QColor(Qt::black));
        emit dialog->B_Cancela->Click();
    });
    dialog->Open();
}

TEST_F(PesquisaReportTest, CancelReturnsNoListAndResetsTheParameters) {
    dialog->parametrosPesquisa.Sql = "SELECT CODIGO, NOME FROM ITEM";
    // A value other than the default, so that finding 1 after Open proves the reset.
    dialog->parametrosPesquisa.ResultField = 2;
    onShown([&] { emit dialog->B_Cancela->Click(); });
    EXPECT_FALSE(dialog->Open().has_value());
    EXPECT_EQ(dialog->parametrosPesquisa.ResultField.asInteger(), 1);
    EXPECT_EQ(dialog->parametrosPesquisa.DefaultOperator.asInteger(), 3);
    EXPECT_FALSE(dialog->parametrosPesquisa.utilizaMultiplasSelecao);

    // A failing statement is swallowed: no list, defaults back.
    dialog->parametrosPesquisa.Sql = "SELECT NADA FROM TABELA_INEXISTENTE";
    // No answer is queued, so a message box about the error would fail the test.
    EXPECT_FALSE(dialog->Open().has_value());
    EXPECT_TRUE(dialog->parametrosPesquisa.Sql.isEmpty());
}

} // namespace
