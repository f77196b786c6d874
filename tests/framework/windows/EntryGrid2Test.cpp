/*
 * Drives an entry-grid window against a test database and checks its permissions, filtering, title
 * sorting, row reload and print preview. The fixture builds the window with a query, data source
 * and grid, and each test calls Show, which opens the query. Later steps are checked through the
 * window's remembered filter fields, the query's SQL text, the rows read back and the statements
 * traced. Modal dialogs are answered by callbacks queued before the click that opens them, since
 * that click returns only when the dialog closes.
 */
#include "QtPrinters.h"
#include "WindowTesting.h"

#include "framework/C_EntryGrid2.h"
#include "framework/U_Listagem.h"
#include "search/C_FiltroGlobal.h"

#include "db/StatementTrace.h"
#include "db/TDataSource.h"
#include "db/TQuery.h"
#include "db/TUpdateSQL.h"
#include "report/TQRLabel.h"
#include "report/TQRPreview.h"
#include "vcl/TApplication.h"
#include "vcl/TDBGrid.h"
#include "vcl/TDBGridColumn.h"
#include "vcl/TListBox.h"
#include "vcl/TMemo.h"
#include "vcl/TMenuItem.h"
#include "vcl/TSpeedButton.h"

#include <QTimer>

#include <gtest/gtest.h>

using namespace talvo;

namespace {

// Tests compare the wrapped SQL character by character with this text inside it, so spacing
// matters.
const QString kBase = "SELECT CODIGO, NOME, DATA FROM ITEM";

// The query, source and grid are created with the window as owner, so deleting the window in
// TearDown is the only cleanup. The database and scripted user are members and outlive it.
class EntryGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = vcl::TForm::Create<TF_EntryGrid2>();
        query = new db::TQuery(window);
        query->setObjectName("Q_Item");
        query->SQL().add(kBase);
        // Has to be set before Show, which opens this query and keeps its SQL as the starting
        // statement for filters.
        window->MainTable = query;
        source = new db::TDataSource(window);
        source->setDataSet(query);
        grid = new vcl::TDBGrid(window);
        grid->setDataSource(source);
    }
    void TearDown() override { delete window; }

    // Walks the whole result in its current order and leaves the cursor at the end, so a test that
    // needs a certain row must locate it again afterwards.
    QStringList names() {
        QStringList values;
        for (query->First(); !query->Eof(); query->Next())
            values << query->FieldByName("NOME")->AsString();
        return values;
    }
    vcl::TColumn* gridColumn(const QString& field) {
        for (int i = 0; i < grid->Columns()->Count(); ++i)
            if (grid->Columns()->Items(i)->FieldName() == field) return grid->Columns()->Items(i);
        return nullptr;
    }
    // Answers the filter dialog when it shows.
    void onFilter(std::function<void(TF_FiltroGlobal*)> script) {
        user.onWindowShown = [script](QWidget* w) {
            // The zero timer delays the script until the dialog's own event loop runs, when its
            // controls can be filled and clicked. With the dialog as context, the call is dropped
            // if the dialog is destroyed first.
            if (auto* dialog = qobject_cast<TF_FiltroGlobal*>(w))
                QTimer::singleShot(0, dialog, [dialog, script] { script(dialog); });
        };
    }

    TestDatabase database;
    ScriptedUser user;
    TF_EntryGrid2* window = nullptr;
    db::TQuery* query = nullptr;
    db::TDataSource* source = nullptr;
    vcl::TDBGrid* grid = nullptr;
};

TEST_F(EntryGridTest, ToolBarShowsTheButtonsInTheirOrder) {
    window->Show();
    const QList<QWidget*> order{window->B_Novo,   window->B_Altera, window->B_Exclui,
                                window->B_Filtro, window->B_Print,  window->B_Sair};
    for (int i = 1; i < order.size(); ++i)
        EXPECT_GE(order[i]->x(), order[i - 1]->x() + order[i - 1]->width())
            << order[i]->objectName().toStdString();
}

TEST_F(EntryGridTest, ShowReadsPermissionsAndOpensTheQuery) {
    // Set before Show, which reads them. With these values the change button stays enabled but its
    // caption turns to "&Visualiza", while new and print are disabled.
    database.setPermissions(1, 1, 0);
    window->Show();
    EXPECT_TRUE(query->Active());
    EXPECT_EQ(window->SQL_INICIAL_Filtro, kBase);
    EXPECT_EQ(window->MainTableFiltro, query);
    EXPECT_FALSE(window->B_Novo->isEnabled());
    EXPECT_FALSE(window->Novo1->isEnabled());
    EXPECT_EQ(window->B_Altera->Caption(), "&Visualiza");
    EXPECT_TRUE(window->B_Altera->isEnabled());
    EXPECT_TRUE(window->B_Exclui->isEnabled());
    EXPECT_TRUE(window->Exclui1->isEnabled());
    EXPECT_FALSE(window->B_Print->isEnabled());
}

TEST_F(EntryGridTest, FilterReopensOnlyForAChangedStatement) {
    window->Show();
    onFilter([](TF_FiltroGlobal* dialog) {
        dialog->MemoWhere->setText("NOME like 'JO%'");
        dialog->ListFieldOrderSelect->setItems({"CODIGO desc"});
        emit dialog->B_OK->Click();
    });
    emit window->B_Filtro->Click();
    EXPECT_EQ(window->ULTIMO_CRITERIO_Filtro, "NOME like 'JO%'");
    // The list entry is quoted as a whole, direction included; reopening the dialog below gives it
    // back without quotes.
    EXPECT_EQ(window->ULTIMO_ORDER_BY_Filtro, "\"CODIGO desc\"");
    // JOSE D'AVILA has code 3 and JOAO code 1, so descending order puts JOSE first; MARIA, code 2,
    // fails the condition.
    EXPECT_EQ(names(), (QStringList{"JOSE D'AVILA", "JOAO"}));

    // The same statement as written counts as unchanged: nothing is reopened or remembered.
    onFilter([](TF_FiltroGlobal* dialog) {
        EXPECT_EQ(dialog->MemoWhere->Text(), "NOME like 'JO%'");
        EXPECT_EQ(dialog->ListFieldOrderSelect->Items(), (QStringList{"CODIGO desc"}));
        dialog->MemoWhere->setText("NOME like 'JO%'");
        emit dialog->B_OK->Click();
    });
    {
        // Traces this one trigger only; reopening the query would add a second record.
        db::StatementTrace trace;
        window->Filtro1->trigger();
        EXPECT_EQ(trace.records().size(), 1) << "only the dialog's test statement runs";
    }
    EXPECT_EQ(window->ULTIMO_CRITERIO_Filtro, "NOME like 'JO%'");

    // Cancel: nothing is reopened.
    onFilter([](TF_FiltroGlobal* dialog) {
        dialog->MemoWhere->setText("CODIGO = 2");
        emit dialog->B_Cancela->Click();
    });
    db::StatementTrace trace;
    emit window->B_Filtro->Click();
    EXPECT_TRUE(trace.records().isEmpty());
    EXPECT_EQ(window->ULTIMO_CRITERIO_Filtro, "NOME like 'JO%'");
}

TEST_F(EntryGridTest, AplicaFiltroRunsHiddenAndKeepsTheCondition) {
    window->Show();
    window->AplicaFiltro("CODIGO > 1");
    EXPECT_EQ(window->ULTIMA_CONDICAO_EXTRA, "CODIGO > 1");
    // The base statement becomes a derived table, so the condition applies to its result columns,
    // whatever clauses it holds itself.
    EXPECT_EQ(query->SQL().text(), "SELECT * FROM ( " + kBase + ") X where (CODIGO > 1)");
    EXPECT_EQ(names(), (QStringList{"MARIA", "JOSE D'AVILA"}));
    EXPECT_TRUE(user.boxes.isEmpty());
}

// The first click wraps the base statement and appends the ordering as its last line. A second
// click on the same column reverses the direction, and another column starts ascending again.
TEST_F(EntryGridTest, TitleClicksWrapOnceAndToggle) {
    window->Show();
    window->OnCliqueTitulo(gridColumn("NOME"));
    EXPECT_EQ(query->SQL().lines(), (QStringList{"SELECT * FROM (" + kBase, ") X", "/* Clausula ORDER BY */",
                                                 "ORDER BY \"NOME\" ASC /* ORDER ASC */"}));
    EXPECT_EQ(names(), (QStringList{"JOAO", "JOSE D'AVILA", "MARIA"}));
    // Only the quoted field name is remembered, without the direction, which is why the dialog
    // later lists plain CODIGO.
    EXPECT_EQ(window->ULTIMO_ORDER_BY_Filtro, "\"NOME\"");
    window->OnCliqueTitulo(gridColumn("NOME"));
    EXPECT_EQ(names(), (QStringList{"MARIA", "JOSE D'AVILA", "JOAO"}));
    window->OnCliqueTitulo(gridColumn("CODIGO"));
    EXPECT_EQ(query->SQL().lines().last(), "ORDER BY \"CODIGO\" ASC /* ORDER ASC */");
    // Still four lines after three clicks: the ordering line was replaced, not wrapped again.
    EXPECT_EQ(query->SQL().count(), 4);

    // The filter dialog starts with the clicked ordering.
    onFilter([](TF_FiltroGlobal* dialog) {
        EXPECT_EQ(dialog->ListFieldOrderSelect->Items(), (QStringList{"CODIGO"}));
        emit dialog->B_Cancela->Click();
    });
    emit window->B_Filtro->Click();
}

TEST_F(EntryGridTest, AtualizaValueFieldsReloadsTheCurrentRowAndLeavesOtherChangesPending) {
    auto* update = new db::TUpdateSQL(window);
    update->ModifySQL().add("UPDATE ITEM SET NOME = :NOME WHERE CODIGO = :OLD_CODIGO");
    // With cached updates on, Post below keeps the edit in the dataset and writes nothing until
    // ApplyUpdates.
    query->setCachedUpdates(true);
    query->setUpdateObject(update);
    window->Show();
    // Another row has a change the user has not saved yet.
    ASSERT_TRUE(query->Locate("CODIGO", Variant(1.0)));
    query->Edit();
    query->FieldByName("NOME")->setAsString("JOAO PEDRO");
    query->Post();
    ASSERT_TRUE(query->Locate("CODIGO", Variant(2.0)));
    // Changes row 2 behind the dataset's back, so its loaded copy is stale and only a reload can
    // show the new name.
    database.connection().execute("UPDATE ITEM SET NOME = 'MARIA LUIZA' WHERE CODIGO = 2");

    db::StatementTrace trace;
    window->AtualizaValueFields("CODIGO");
    EXPECT_EQ(query->FieldByName("NOME")->AsString(), "MARIA LUIZA");
    // The old value must move too, or the reloaded name would look like a user's edit of the row.
    EXPECT_EQ(query->FieldByName("NOME")->OldValue().asString(), "MARIA LUIZA");
    EXPECT_EQ(query->FieldByName("CODIGO")->AsInteger(), 2);
    EXPECT_EQ(query->State(), db::dsBrowse);
    for (const QString& statement : trace.statements())
        EXPECT_FALSE(statement.startsWith("UPDATE")) << statement.toStdString();
    EXPECT_EQ(update->ModifySQL().text(), "UPDATE ITEM SET NOME = :NOME WHERE CODIGO = :OLD_CODIGO");

    // The other row's change is still pending, and still unwritten.
    EXPECT_TRUE(query->UpdatesPending());
    // Read straight from the database, past the dataset's cache.
    EXPECT_EQ(database.connection().selectValue("SELECT NOME FROM ITEM WHERE CODIGO = 1").asString(), "JOAO");
    ASSERT_TRUE(query->Locate("CODIGO", Variant(1.0)));
    EXPECT_EQ(query->FieldByName("NOME")->AsString(), "JOAO PEDRO");
    // ApplyUpdates sends the pending row through ModifySQL; CommitUpdates then clears the cache.
    query->ApplyUpdates();
    query->CommitUpdates();
    EXPECT_EQ(database.connection().selectValue("SELECT NOME FROM ITEM WHERE CODIGO = 1").asString(),
              "JOAO PEDRO");
}

TEST_F(EntryGridTest, PrintPreviewsTheGridListingOrDoesNothing) {
    window->setCaption("Itens");
    window->Show();
    window->B_PrintClick();
    EXPECT_TRUE(vcl::Application()->findChildren<TF_Listagem*>().isEmpty()) << "no grid: nothing happens";

    // The fixture leaves Grid unset, which the first half relies on.
    window->Grid = grid;
    QString title;
    int pages = 0;
    // Queued before the click because the preview blocks it. The callback runs inside the
    // preview's loop, while the captured locals are still alive, and reject lets the click return.
    // With no preview, pages stays 0 and the check fails.
    QTimer::singleShot(0, [&] {
        const auto reports = vcl::Application()->findChildren<TF_Listagem*>();
        if (reports.size() == 1) title = reports.first()->QRLabel1->caption();
        if (auto* preview = report::TQRPreview::active()) {
            pages = preview->pageCount();
            preview->reject();
        }
    });
    emit window->B_Print->Click();
    EXPECT_EQ(title, "Listagem Itens");
    EXPECT_GE(pages, 1);
    EXPECT_TRUE(vcl::Application()->findChildren<TF_Listagem*>().isEmpty()) << "released after the preview";
}

} // namespace
