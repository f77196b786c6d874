/*
 * Drives the search dialogs as a user would and checks the rows, the statement text, the bound
 * parameters and the returned value. Most tests give onShown a script and then call Open, which
 * blocks while the script types, clicks and at last closes the dialog; only then are the result
 * and the closed query checked. The fixture's in-memory ITEM table supplies three rows: 1 JOAO, 2
 * MARIA and 3 JOSE D'AVILA. A StatementTrace created before Open also takes in what the dialog
 * runs as it opens.
 */
#include "QtPrinters.h"
#include "WindowTesting.h"

#include "search/C_PesquisaGlobal.h"
#include "search/C_PesquisaGlobal2.h"
#include "search/C_PesquisaGlobal5.h"
#include "search/C_PesquisaGlobal5Report.h"

#include "core/Exception.h"
#include "db/StatementTrace.h"
#include "db/TDataSource.h"
#include "db/TQuery.h"
#include "vcl/DataSetModel.h"
#include "vcl/TComboBox.h"
#include "vcl/TDBGrid.h"
#include "vcl/TDBGridColumn.h"
#include "vcl/TEdit.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPanel.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TRadioButton.h"
#include "vcl/TSpeedButton.h"

#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

using namespace talvo;

namespace {

// Walks the live query that the dialog itself shows, so the current row is bookmarked and
// restored. Without that, a later click on OK or a check of RecNo would see the position left by
// this loop.
QStringList column(db::TQuery* query, const QString& field) {
    QStringList values;
    const db::TBookmark here = query->GetBookmark();
    for (query->First(); !query->Eof(); query->Next())
        values << query->FieldByName(field)->AsString();
    query->GotoBookmark(here);
    return values;
}

// Returns the first column bound to the field, or null if there is none. The name must match in
// case. Tests look the column up again for each click instead of holding a pointer while the query
// is run anew.
vcl::TColumn* gridColumn(vcl::TDBGrid* grid, const QString& field) {
    for (int i = 0; i < grid->Columns()->Count(); ++i)
        if (grid->Columns()->Items(i)->FieldName() == field) return grid->Columns()->Items(i);
    return nullptr;
}

// Runs `script` on a dialog once it is shown modally.
void onShown(ScriptedUser& user, QWidget* dialog, std::function<void()> script) {
    // The zero timer puts the script off until the dialog's own event loop runs, so it acts on a
    // window that is already modal. With the dialog as its context, the timer cannot fire after
    // the dialog is gone. There is one hook: a second call replaces the first script, and other
    // windows are ignored. Scripts capture locals by reference, which holds because Open returns
    // before those locals go out of scope.
    user.onWindowShown = [dialog, script](QWidget* w) {
        if (w == dialog) QTimer::singleShot(0, dialog, script);
    };
}

// Gives the first match in the order of the trace, not the latest, so a test that wants a later
// value must clear the trace first. An unbound name gives a null string.
QString boundValue(const db::StatementTrace& trace, const QString& name) {
    for (const auto& record : trace.records())
        for (const auto& p : record.params)
            if (p.first.compare(name, Qt::CaseInsensitive) == 0) return p.second.asString();
    return QString();
}

// The database is declared first, so the QApplication exists and "Data_Base" is attached before
// any dialog is made. Dialogs are locals of the test bodies and are therefore destroyed before the
// user and the database.
class PesquisaTest : public ::testing::Test {
protected:
    TestDatabase database;
    ScriptedUser user;
};

TEST_F(PesquisaTest, WordSearchFeedsTheParameterAndReturnsTheChosenRow) {
    std::unique_ptr<TF_PesquisaGlobal> dialog(vcl::TForm::Create<TF_PesquisaGlobal>());
    dialog->Query->SQL().clear();
    dialog->Query->SQL().add("SELECT CODIGO, NOME FROM ITEM");
    dialog->Query->SQL().add("WHERE UPPER(NOME) LIKE :WordSearch");
    dialog->ResultField = 2;
    dialog->WordSearch = true;

    // Started before Open so that the opening statement is recorded too: with nothing typed it
    // binds "%%", which lets all three rows through.
    db::StatementTrace trace;
    onShown(user, dialog.get(), [&] {
        EXPECT_EQ(boundValue(trace, "WordSearch"), "%%");
        EXPECT_EQ(dialog->Query->RecordCount(), 3);
        EXPECT_TRUE(dialog->Pesquisar1->isEnabled());
        // Drops the opening's "%%", which boundValue would otherwise find first.
        trace.clear();
        // The blanks are trimmed and only plain letters are raised, so " são " becomes "%SãO%"
        // with the accent kept.
        dialog->Word_Search->setText(" são ");
        emit dialog->B_Pesquisar->Click();
        EXPECT_EQ(boundValue(trace, "WordSearch"), "%SãO%");
        // Accents and case typed differently from what is stored still find the row.
        dialog->Word_Search->setText("joão");
        emit dialog->B_Pesquisar->Click();
        EXPECT_EQ(column(dialog->Query, "NOME"), (QStringList{"JOAO"}));
        // Switches from "contains" to "starts with": "jo" is bound as "JO%" and finds JOAO and
        // JOSE D'AVILA.
        dialog->RadioButton2->setChecked(true);
        dialog->Word_Search->setText("jo");
        emit dialog->B_Pesquisar->Click();
        EXPECT_EQ(column(dialog->Query, "NOME"), (QStringList{"JOAO", "JOSE D'AVILA"}));
        // Moves to the second of the two rows found, so that the result proves the current row is
        // returned and not simply the first.
        dialog->Query->Last();
        emit dialog->B_OK->Click();
    });
    // ResultField 2 picks NOME from the chosen row. GetResults still answers once the query is
    // closed, so it does not depend on the open cursor. Its columns count from 1, and with two
    // columns selected a 3 throws.
    EXPECT_EQ(dialog->Open().asString(), "JOSE D'AVILA");
    EXPECT_FALSE(dialog->Query->Active());
    EXPECT_EQ(dialog->GetResults(1).asInteger(), 3);
    EXPECT_EQ(dialog->GetResults(2).asString(), "JOSE D'AVILA");
    EXPECT_THROW(dialog->GetResults(3), Exception);

    // Cancel returns Null and keeps the last accepted row; the text is emptied on each showing.
    onShown(user, dialog.get(), [&] {
        EXPECT_EQ(dialog->Word_Search->Text(), "");
        // The same dialog object is shown again, so the search mode chosen in the first showing is
        // still set.
        EXPECT_TRUE(dialog->RadioButton2->isChecked());
        emit dialog->B_Cancela->Click();
    });
    EXPECT_TRUE(dialog->Open().isNull());
    EXPECT_EQ(dialog->GetResults(2).asString(), "JOSE D'AVILA");
}

TEST_F(PesquisaTest, TitleClicksToggleTheOrderingAndAFailureRestoresTheStatement) {
    std::unique_ptr<TF_PesquisaGlobal> dialog(vcl::TForm::Create<TF_PesquisaGlobal>());
    dialog->Query->SQL().clear();
    dialog->Query->SQL().add("SELECT CODIGO, NOME FROM ITEM");
    dialog->WordSearch = false;
    onShown(user, dialog.get(), [&] {
        EXPECT_FALSE(dialog->Panel_Pesquisa->isVisible());
        vcl::TColumn* nome = gridColumn(dialog->DBGrid1, "NOME");
        ASSERT_NE(nome, nullptr);
        dialog->DBGrid1TitleClick(nome);
        EXPECT_EQ(column(dialog->Query, "NOME"), (QStringList{"JOAO", "JOSE D'AVILA", "MARIA"}));
        // A second click on the same title turns the order to descending and a third turns it back
        // to ascending.
        dialog->DBGrid1TitleClick(gridColumn(dialog->DBGrid1, "NOME"));
        EXPECT_EQ(column(dialog->Query, "NOME"), (QStringList{"MARIA", "JOSE D'AVILA", "JOAO"}));
        dialog->DBGrid1TitleClick(gridColumn(dialog->DBGrid1, "NOME"));
        EXPECT_EQ(column(dialog->Query, "NOME"), (QStringList{"JOAO", "JOSE D'AVILA", "MARIA"}));
        const QString text = dialog->Query->SQL().text();
        EXPECT_TRUE(text.endsWith(" order by \"NOME\" ASC /* ORDER ASC */")) << text.toStdString();
        // Three clicks leave one ordering in the statement: each click replaces the last one.
        EXPECT_EQ(text.count("order by"), 1);
        emit dialog->B_Cancela->Click();
    });
    dialog->Open();

    // "order by" inside a text literal splits the statement in the wrong place: the reordered statement
    // fails, the user is told and the old statement comes back.
    const QString original = "SELECT CODIGO, 'order by' TXT FROM ITEM";
    dialog->Query->SQL().clear();
    dialog->Query->SQL().add(original);
    onShown(user, dialog.get(), [&] {
        // The answer must be queued before the failing call, since ScriptedUser fails the test on
        // a box it has no answer for.
        user.answer(vcl::mrOk);
        EXPECT_THROW(OrdenaGridPorTitulo(dialog->DBGrid1, gridColumn(dialog->DBGrid1, "CODIGO")), EAbort);
        // After the EAbort the old text is back and the query is open again, so the dialog can
        // still be used.
        EXPECT_EQ(dialog->Query->SQL().text(), original);
        EXPECT_TRUE(dialog->Query->Active());
        emit dialog->B_Cancela->Click();
    });
    dialog->Open();
    // Counts the boxes of both showings, so the successful title clicks must not have raised one.
    ASSERT_EQ(user.boxes.size(), 1);
    EXPECT_EQ(user.boxes.first().text, "Erro no filtro!");
}

TEST_F(PesquisaTest, ExtendedSearchBindsTheValueNeverWritingIt) {
    std::unique_ptr<TF_PesquisaGlobal2> dialog(vcl::TForm::Create<TF_PesquisaGlobal2>());
    db::StatementTrace trace;
    onShown(user, dialog.get(), [&] {
        EXPECT_EQ(dialog->ComboBox1->Text(), "NOME");
        EXPECT_EQ(dialog->ComboBox2->Text(), "<>");
        dialog->Word_Search->setText("joao");
        emit dialog->B_Pesquisar->Click();
        // "joao" is raised to "JOAO" and compared by <>, which leaves the two other rows.
        EXPECT_EQ(column(dialog->Query, "NOME"), (QStringList{"MARIA", "JOSE D'AVILA"}));
        EXPECT_TRUE(dialog->Query->SQL().lines().contains(
            "WHERE talvo_fold(\"NOME\") <> talvo_fold(:pValorPesquisa)"));
        // The trace has not been cleared, so the first match being JOAO also means that opening
        // the dialog bound no other value to this parameter.
        EXPECT_EQ(boundValue(trace, "pValorPesquisa"), "JOAO");

        // A quote in the value is just a value.
        dialog->RadioButton3->setChecked(true);
        dialog->ComboBox2->setItemIndex(3);
        dialog->Word_Search->setText("JOSE D'AVILA");
        emit dialog->B_Pesquisar->Click();
        EXPECT_EQ(column(dialog->Query, "CODIGO"), (QStringList{"3"}));
        // Goes over every statement since the opening: the typed value may appear among the
        // parameters but never in the text.
        for (const QString& sql : trace.statements())
            EXPECT_FALSE(sql.contains("AVILA")) << sql.toStdString();

        dialog->DBGrid1TitleClick(gridColumn(dialog->DBGrid1, "CODIGO"));
        // Five lines come first: the opening of the outer SELECT, the caller's statement, its
        // closing bracket, the WHERE marker and the condition. The title click must leave these
        // alone and write only behind the ORDER BY marker.
        EXPECT_EQ(dialog->Query->SQL().lines().mid(5),
                  (QStringList{"/* Clausula ORDER BY */", "ORDER BY \"CODIGO\""}));
        emit dialog->B_OK->Click();
    });
    // The 1 selects CODIGO as the result, hence 3 for JOSE D'AVILA.
    EXPECT_EQ(dialog->Open("SELECT CODIGO, NOME FROM ITEM", 1, 2, 9, pgWordSearch).asInteger(), 3);
    EXPECT_FALSE(dialog->Query->Active());
}

TEST_F(PesquisaTest, ExtendedSearchWithExactlyOneRowAcceptsAtOnce) {
    std::unique_ptr<TF_PesquisaGlobal5> dialog(vcl::TForm::Create<TF_PesquisaGlobal5>());
    const QString sql = "SELECT CODIGO, NOME FROM ITEM";
    onShown(user, dialog.get(), [&] {
        EXPECT_EQ(dialog->ComboBox1->Items(), (QStringList{"CODIGO", "NOME"}));
        EXPECT_EQ(dialog->ComboBox1->Text(), "NOME");
        EXPECT_EQ(dialog->ComboBox2->Text(), "Iniciado");
        // The last argument of Open, " NOME ", is trimmed and quoted to become the first ordering.
        EXPECT_EQ(dialog->Query->SQL().lines().last(), "ORDER BY \"NOME\"");
        // Two rows: the first is current and the dialog stays open.
        dialog->Word_Search->setText("jo");
        emit dialog->B_Localizar->Click();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->Query->RecNo(), 1);
        // One row: accepted without a further click.
        dialog->Word_Search->setText("mar");
        // Nothing clicks OK here. Open returns only because the single row, MARIA, is accepted by
        // the search itself.
        emit dialog->B_Localizar->Click();
    });
    EXPECT_EQ(dialog->Open(sql, 1, 2, 1, pgWordSearch, " NOME ").asInteger(), 2);
}

// The grid's titles as shown.
QStringList shownTitles(vcl::TDBGrid* grid) {
    // Reads the headers from the model, where hidden columns still have an index, and asks the
    // grid which of them to leave out.
    QStringList titles;
    for (int i = 0; i < grid->model()->columnCount(); ++i)
        if (!grid->isColumnHidden(i))
            titles << grid->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
    return titles;
}

TEST_F(PesquisaTest, ExtendedSearchHidesRowid) {
    std::unique_ptr<TF_PesquisaGlobal5> dialog(vcl::TForm::Create<TF_PesquisaGlobal5>());
    onShown(user, dialog.get(), [&] {
        // The default entry is counted before ROWID leaves the list.
        EXPECT_EQ(dialog->ComboBox1->Items(), (QStringList{"CODIGO", "NOME"}));
        EXPECT_EQ(dialog->ComboBox1->Text(), "NOME");
        EXPECT_EQ(shownTitles(dialog->DBGrid1), (QStringList{"CODIGO", "NOME"}));
        dialog->Word_Search->setText("jo");
        emit dialog->B_Localizar->Click(); // reopened: still hidden
        EXPECT_EQ(dialog->Query->RecordCount(), 2);
        EXPECT_EQ(shownTitles(dialog->DBGrid1), (QStringList{"CODIGO", "NOME"}));
        dialog->Word_Search->setText("mar");
        emit dialog->B_Localizar->Click();
    });
    // ResultField counts the statement's columns, ROWID included.
    EXPECT_EQ(dialog->Open("SELECT rowid, CODIGO, NOME FROM ITEM", 2, 3, 1, pgWordSearch, "").asInteger(), 2);
}

// A dialog's menu items as "name text shortcut".
QStringList menuItems(QObject* dialog, const char* menu) {
    auto* popup = dialog->findChild<vcl::TPopupMenu*>(QString::fromLatin1(menu));
    // A missing menu becomes an entry of its own, so the comparison fails with the menu's name
    // instead of a null pointer being used.
    if (!popup) return {QStringLiteral("no %1").arg(QLatin1String(menu))};
    QStringList items;
    for (const vcl::TMenuItem* item : popup->Items())
        items << item->objectName() + ' ' + item->text() + ' ' + item->shortcut().toString();
    return items;
}

// Every search dialog shows its query through its data source and offers the same menus: search (F3), OK
// and cancel on the dialog, find (Enter) on the search word.
TEST_F(PesquisaTest, SearchDialogsShareTheirDataAndMenus) {
    // Holds a factory instead of a dialog, so that each dialog is created and destroyed within its
    // own turn of the loop.
    struct Case {
        std::function<vcl::TForm*()> create;
        QStringList dialogMenu;
        QStringList wordMenu;
    };
    const QStringList okCancel{"OK1 OK Return", "Cancela1 Cancela Esc"};
    const Case cases[] = {
        {[] { return vcl::TForm::Create<TF_PesquisaGlobal>(); },
         QStringList{"Pesquisar1 &Pesquisar F3"} + okCancel,
         {"Localizar1 &Localizar Return"}},
        {[] { return vcl::TForm::Create<TF_PesquisaGlobal2>(); },
         QStringList{"Pesquisar1 &Pesquisar F3"} + okCancel,
         {"Localizar1 &Localizar Return"}},
        {[] { return vcl::TForm::Create<TF_PesquisaGlobal5>(); },
         QStringList{"Localizar1 &Localizar F3"} + okCancel,
         {"Localizar2 Localizar Return"}},
        {[] { return vcl::TForm::Create<TF_PesquisaGlobal5Report>(); },
         QStringList{"Localizar1 &Localizar F3"} + okCancel,
         {"Localizar2 Localizar Return"}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<vcl::TForm> dialog(c.create());
        SCOPED_TRACE(dialog->objectName().toStdString());
        // The dialogs are handled here as plain TForm, so their parts are looked up by object name
        // and type.
        auto* query = dialog->findChild<db::TQuery*>(QStringLiteral("Query"));
        auto* source = dialog->findChild<db::TDataSource*>(QStringLiteral("DataSource1"));
        ASSERT_TRUE(query && source);
        EXPECT_EQ(source->DataSet(), query);
        EXPECT_EQ(menuItems(dialog.get(), "PopupMenu1"), c.dialogMenu);
        EXPECT_EQ(menuItems(dialog.get(), "PopupMenu2"), c.wordMenu);
        // The grid is checked only where a dialog has one under this name; the query and the
        // source are required of all four.
        if (auto* grid = dialog->findChild<vcl::TDBGrid*>(QStringLiteral("DBGrid1"))) {
            EXPECT_TRUE(grid->ReadOnly());
            EXPECT_TRUE(grid->Options() & vcl::dgRowSelect);
        }
    }
}

} // namespace
