/*
 * Drives the two detail windows, TF_DetailGrid2 and TF_DetailGrid5, over a cached query on the
 * ITEM table. A test hands onShown a script and then calls NovoRegistro, AlteraRegistro or
 * ConsultaRegistro, which returns once the window has closed; the script runs in between, as the
 * user would act. A script therefore has to end by closing the window or saving, and the answers
 * to message boxes have to be in user.answers before the step that asks. What was kept is then
 * read from the query and, separately, from the database.
 */
#include "QtPrinters.h"
#include "WindowTesting.h"

#include "framework/C_DetailGrid2.h"
#include "framework/C_DetailGrid5.h"

#include "core/Exception.h"
#include "data/U_Datamodule_Library.h"
#include "db/EDatabaseError.h"
#include "db/StatementTrace.h"
#include "db/TDataSource.h"
#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "db/TUpdateSQL.h"
#include "lang/TsiLang.h"
#include "lang/TsiLangDispatcher.h"
#include "vcl/Control.h"
#include "vcl/TDBEdit.h"
#include "vcl/TDBGrid.h"
#include "vcl/TDBGridColumn.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TSpeedButton.h"

#include <QApplication>
#include <QCoreApplication>
#include <QScopeGuard>
#include <QTimer>

#include <gtest/gtest.h>

using namespace talvo;

namespace {

// A detail window as a business window builds one: a grid of child rows and a counted show handler.
template <class Base> class TestWindow : public Base {
public:
    explicit TestWindow(QWidget* owner = nullptr) : Base(owner) {
        DBGrid1 = new vcl::TDBGrid(this);
        DBGrid1->setObjectName("DBGrid1");
        // Stands for a button that a business window adds by itself; view mode has to disable it
        // along with the base's own.
        extra = new vcl::TSpeedButton(this);
        extra->setObjectName("B_Extra");
    }
    // Counting before the base call shows whether the handler still runs after view mode has been
    // entered and left.
    void FormShow() override {
        ++shows;
        Base::FormShow();
    }
    vcl::TDBGrid* DBGrid1;
    vcl::TSpeedButton* extra;
    int shows = 0;
};

// Qt's moc does not support Q_OBJECT in a class template, so the shared parts sit in TestWindow
// and each concrete window is an ordinary class.
class TF_TestDetail2 : public TestWindow<TF_DetailGrid2> {
    Q_OBJECT
public:
    using TestWindow::TestWindow;
public Q_SLOTS:
    // Declared again so that moc lists it as a slot of this class; the template cannot do so.
    void FormShow() override { TestWindow::FormShow(); }
};

// Adds two edits bound to DS_Item, which has no data set until a test gives it one. The second
// edit gives the focus another place to go.
class TF_TestDetail5 : public TestWindow<TF_DetailGrid5> {
    Q_OBJECT
public:
    explicit TF_TestDetail5(QWidget* owner = nullptr) : TestWindow(owner) {
        DS_Item = new db::TDataSource(this);
        DS_Item->setObjectName("DS_Item");
        DBEdit1 = new vcl::TDBEdit(this);
        DBEdit1->setObjectName("DBEdit1");
        DBEdit1->setDataSource(DS_Item);
        DBEdit1->setDataField("NOME");
        DBEdit2 = new vcl::TDBEdit(this);
        DBEdit2->setObjectName("DBEdit2");
        DBEdit2->setDataSource(DS_Item);
        DBEdit2->setDataField("CODIGO");
        DBEdit2->move(0, 60);
    }
    db::TDataSource* DS_Item;
    vcl::TDBEdit* DBEdit1;
    vcl::TDBEdit* DBEdit2;
    int exits = 0;
    QString valueSeenOnExit;
public Q_SLOTS:
    void FormShow() override { TestWindow::FormShow(); }
    // Reads the field and not the edit, so valueSeenOnExit tells whether the typed text had
    // already reached the data set when the handler ran.
    void DBEdit1Exit() {
        ++exits;
        valueSeenOnExit = DS_Item->DataSet()->FieldByName("NOME")->AsString();
    }
};

// Each test gets its own query with insert, update and delete statements, so that windows can save
// through it. ITEM starts with three rows, the first being 1, JOAO.
class DetailGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        query = new db::TQuery;
        query->SQL().add("SELECT CODIGO, NOME FROM ITEM ORDER BY CODIGO");
        // Created with query as its owner, which is why TearDown deletes query alone.
        update = new db::TUpdateSQL(query);
        update->InsertSQL().add("INSERT INTO ITEM (CODIGO, NOME) VALUES (:CODIGO, :NOME)");
        // OLD_CODIGO is the key as it was read, so the row is found by its stored key and not by
        // what was typed since.
        update->ModifySQL().add("UPDATE ITEM SET NOME = :NOME WHERE CODIGO = :OLD_CODIGO");
        update->DeleteSQL().add("DELETE FROM ITEM WHERE CODIGO = :OLD_CODIGO");
        // With cached updates a posted change stays in the query until it is applied. That is what
        // UpdatesPending reports on and what allows a refused change to be taken back.
        query->setCachedUpdates(true);
        query->setUpdateObject(update);
        query->Open();
    }
    // TearDown runs before the fixture's members are destroyed, so the query goes while the
    // database is still there.
    void TearDown() override { delete query; }

    // Arranges for script to run when this window is shown; other windows are ignored. The zero
    // timer postpones it until the event loop runs, after the show handling has finished. There is
    // one hook, so a later call replaces the earlier script. Scripts may capture a test's locals
    // by reference because the call that opens the window does not return before it closes.
    void onShown(QWidget* window, std::function<void()> script) {
        user.onWindowShown = [window, script](QWidget* w) {
            if (w == window)
                QTimer::singleShot(0, window, [script] {
                    QCoreApplication::processEvents(); // let the activation arrive first
                    script();
                });
        };
    }
    // Asks the connection directly, so a change that is merely cached in the query does not show
    // up here.
    QString storedName(int codigo) {
        return database.connection()
            .selectValue(QString("SELECT NOME FROM ITEM WHERE CODIGO = %1").arg(codigo))
            .asString();
    }
    int storedCount() {
        return int(database.connection().selectValue("SELECT COUNT(*) FROM ITEM").asInteger());
    }

    TestDatabase database;
    ScriptedUser user;
    db::TQuery* query = nullptr;
    db::TUpdateSQL* update = nullptr;
};

TEST_F(DetailGridTest, ViewModeDisablesActionsAndNewRecordUndoesIt) {
    // A 1 in the second place leaves the user with viewing only; the test on the insert right uses
    // the first place. Zeros leave the user unrestricted.
    database.setPermissions(0, 1, 0);
    std::unique_ptr<TF_TestDetail2> window(vcl::TForm::Create<TF_TestDetail2>());
    window->Grava1->setEnabled(false); // a state of the caller's own, given back later
    onShown(window.get(), [&] {
        EXPECT_FALSE(window->B_Novo->isEnabled());
        EXPECT_FALSE(window->B_Grava->isEnabled());
        EXPECT_FALSE(window->extra->isEnabled());
        EXPECT_TRUE(window->B_Sair->isEnabled());
        EXPECT_FALSE(window->Novo1->isEnabled());
        EXPECT_FALSE(window->Adiciona1->isEnabled());
        EXPECT_TRUE(window->Sair1->isEnabled());
        EXPECT_TRUE(window->DBGrid1->ReadOnly());
        EXPECT_EQ(query->State(), db::dsEdit);
        // The record is in edit state even in view mode, so a change can be forced in from code.
        // Closing has to drop it without a question.
        query->FieldByName("NOME")->setAsString("ALTERADO");
        // Emits the button's own signal, so the exit button is shown to work while the others are
        // disabled.
        emit window->B_Sair->Click();
    });
    window->AlteraRegistro(query);
    EXPECT_TRUE(user.boxes.isEmpty()) << "view mode asks nothing on close";
    EXPECT_EQ(query->State(), db::dsBrowse);
    EXPECT_EQ(storedName(1), "JOAO");
    EXPECT_EQ(window->shows, 1);

    // The same window object is used again: the rights count at each opening, not at construction.
    database.setPermissions(0, 0, 0);
    onShown(window.get(), [&] {
        EXPECT_TRUE(window->B_Novo->isEnabled());
        EXPECT_TRUE(window->extra->isEnabled());
        EXPECT_TRUE(window->Novo1->isEnabled());
        // Still disabled, because leaving view mode gives back the state the caller had set
        // instead of enabling everything.
        EXPECT_FALSE(window->Grava1->isEnabled());
        EXPECT_FALSE(window->DBGrid1->ReadOnly());
        EXPECT_EQ(query->State(), db::dsInsert);
        window->Close();
    });
    window->NovoRegistro(query);
    EXPECT_EQ(window->shows, 2) << "the show handler is back";
    // Zero means that the remembered states were given back and forgotten, so a later view mode
    // starts afresh.
    EXPECT_EQ(window->viewMode().SavedObjectsCount, 0);
    EXPECT_EQ(query->State(), db::dsBrowse);
}

TEST_F(DetailGridTest, FailingSaveKeepsTheWindowOpenAndRollsBack) {
    std::unique_ptr<TF_TestDetail2> window(vcl::TForm::Create<TF_TestDetail2>());
    bool committed = false;
    onShown(window.get(), [&] {
        // The argument tells a delete from a save, so committed turns true on a successful save
        // and stays false if the hook is not called.
        window->OnCommit = [&](bool deleting) { committed = !deleting; };
        query->FieldByName("CODIGO")->setAsFloat(1); // key already taken
        query->FieldByName("NOME")->setAsString("DUPLICADO");
        // The error reaches the caller instead of being swallowed, and the typed values survive it
        // for the user to correct.
        EXPECT_THROW(window->B_GravaClick(), db::EDatabaseError);
        EXPECT_TRUE(window->isVisible());
        // The record was started as an insert and is open for editing again after the refusal.
        EXPECT_EQ(query->State(), db::dsEdit);
        EXPECT_EQ(query->FieldByName("NOME")->AsString(), "DUPLICADO");
        EXPECT_FALSE(database.database().InTransaction());
        EXPECT_FALSE(committed);
        // Save and insert another fails the same way and starts no new record.
        EXPECT_THROW(window->B_NovoClick(), db::EDatabaseError);
        // A new record would show an empty name here.
        EXPECT_EQ(query->FieldByName("NOME")->AsString(), "DUPLICADO");

        // With a free key the same record saves. It has to go out as an insert, since it never
        // reached the table: three rows become four.
        query->FieldByName("CODIGO")->setAsFloat(10);
        window->B_GravaClick();
    });
    window->NovoRegistro(query);
    EXPECT_TRUE(committed);
    EXPECT_EQ(storedName(10), "DUPLICADO");
    EXPECT_EQ(storedCount(), 4);
    EXPECT_FALSE(query->UpdatesPending());
}

// Without the insert right "&Novo" of either window is disabled with its menu item (the Insert key), and
// running it anyway neither saves nor starts a record: the record being changed stays current.
TEST_F(DetailGridTest, WithoutTheInsertRightNovoAddsNothing) {
    database.setPermissions(1, 0, 0);
    // A generic lambda, so the same steps run on both window types, which share no base class in
    // these tests.
    auto tryNovo = [this](auto* window) {
        onShown(window, [this, window] {
            EXPECT_FALSE(window->B_Novo->isEnabled());
            EXPECT_FALSE(window->Novo1->isEnabled());
            // A pending change makes an unwanted save visible: the stored name would no longer be
            // JOAO.
            query->FieldByName("NOME")->setAsString("ALTERADO");
            // Calls the handlers directly, past the disabled button and menu item, to show that
            // they check the right themselves.
            window->B_NovoClick();
            window->Novo1Click();
            EXPECT_EQ(query->State(), db::dsEdit);
            EXPECT_EQ(query->FieldByName("CODIGO")->AsInteger(), 1);
            EXPECT_EQ(window->shows, 1);
            // Dropping the change first lets Close go through without the question about saving.
            query->Cancel();
            window->Close();
        });
        // The checks expect record 1, wherever the previous window left the query.
        query->First();
        window->AlteraRegistro(query);
        EXPECT_EQ(storedName(1), "JOAO");
        EXPECT_EQ(storedCount(), 3);
        EXPECT_FALSE(query->UpdatesPending());
    };
    std::unique_ptr<TF_TestDetail2> window2(vcl::TForm::Create<TF_TestDetail2>());
    tryNovo(window2.get());
    std::unique_ptr<TF_TestDetail5> window5(vcl::TForm::Create<TF_TestDetail5>());
    tryNovo(window5.get());

    // With the right given back, the next opening offers "&Novo" again.
    database.setPermissions(0, 0, 0);
    onShown(window2.get(), [&] {
        EXPECT_TRUE(window2->B_Novo->isEnabled());
        EXPECT_TRUE(window2->Novo1->isEnabled());
        window2->Close();
    });
    window2->AlteraRegistro(query);
}

TEST_F(DetailGridTest, CloseQuestionHonoursAllThreeAnswers) {
    std::unique_ptr<TF_TestDetail2> window(vcl::TForm::Create<TF_TestDetail2>());
    // Cancel keeps the window open with the change; No then discards it.
    onShown(window.get(), [&] {
        query->FieldByName("NOME")->setAsString("TROCADO");
        // Answers are used up in order: the first Close gets Cancel and returns false, the second
        // gets No and returns true.
        user.answers = {vcl::mrCancel, vcl::mrNo};
        EXPECT_FALSE(window->Close());
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(query->FieldByName("NOME")->AsString(), "TROCADO");
        EXPECT_TRUE(window->Close());
    });
    window->AlteraRegistro(query);
    // ASSERT, because first() below needs at least one box.
    ASSERT_EQ(user.boxes.size(), 2);
    EXPECT_EQ(user.boxes.first().text, "Dados alterados. Deseja gravar o registro?");
    EXPECT_EQ(
        user.boxes.first().buttons,
        (QList<vcl::TMsgDlgBtn>{vcl::TMsgDlgBtn::mbYes, vcl::TMsgDlgBtn::mbNo, vcl::TMsgDlgBtn::mbCancel}));
    EXPECT_EQ(storedName(1), "JOAO");
    // The cached record is restored too, not just left unsaved, so the next opening starts from
    // the stored name.
    EXPECT_EQ(query->FieldByName("NOME")->AsString(), "JOAO");

    // Yes saves.
    onShown(window.get(), [&] {
        query->FieldByName("NOME")->setAsString("JOAO PEDRO");
        user.answers = {vcl::mrYes};
        window->Close();
    });
    window->AlteraRegistro(query);
    EXPECT_EQ(storedName(1), "JOAO PEDRO");
}

TEST_F(DetailGridTest, DeleteAsksFirstAndRestoresTheRowOnFailure) {
    std::unique_ptr<TF_TestDetail2> window(vcl::TForm::Create<TF_TestDetail2>());
    {
        // Records the statements sent while it is in scope. An empty list after No shows that the
        // question comes before any SQL, not just before the commit.
        db::StatementTrace trace;
        user.answers = {vcl::mrNo};
        window->ExcluiRegistro(query);
        EXPECT_TRUE(trace.records().isEmpty());
        EXPECT_EQ(user.boxes.last().text, "Deseja excluir registro?");
    }
    user.answers = {vcl::mrYes};
    window->ExcluiRegistro(query);
    EXPECT_EQ(storedCount(), 2);
    EXPECT_FALSE(query->UpdatesPending());

    // A delete the database refuses: rolled back and the row is back in the query, current again even
    // as the last row, so that trying again acts on it.
    update->DeleteSQL().setText("DELETE FROM ITEM_INEXISTENTE WHERE CODIGO = :OLD_CODIGO");
    const int before = query->RecordCount();
    // The last row is the hard case: removing it moves the query to the row before, so putting it
    // back does not by itself make it current again.
    query->Last();
    const Variant last = query->FieldByName("CODIGO")->Value();
    user.answers = {vcl::mrYes};
    EXPECT_THROW(window->ExcluiRegistro(query), db::EDatabaseError);
    EXPECT_EQ(query->RecordCount(), before);
    EXPECT_EQ(query->FieldByName("CODIGO")->Value(), last);
    EXPECT_FALSE(query->UpdatesPending());
    // An open transaction left behind by the failure would also take in whatever is saved next.
    EXPECT_FALSE(database.database().InTransaction());
}

TEST_F(DetailGridTest, DetailGrid5DeletesWithoutQuestionAndAsksInTheActiveLanguage) {
    std::unique_ptr<TF_TestDetail5> window(vcl::TForm::Create<TF_TestDetail5>());
    // False leaves out the question and the row goes at once. Further down true is passed with the
    // same third argument, and there the user's No decides.
    window->ExcluiRegistro(query, false, vcl::mrYes);
    EXPECT_TRUE(user.boxes.isEmpty());
    EXPECT_EQ(storedCount(), 2);

    lang::TsiLangDispatcher dispatcher(nullptr, "siLangDispatcher_Main");
    window->siLang_F_DetailGrid5->setLangDispatcher(&dispatcher);
    struct Case {
        int language;
        QStringList captions; // B_Novo, Novo1, B_Sair, Sair1, Adiciona1, Exclui1, B_Grava
        QString deleteQuestion;
        QString saveQuestion;
    };
    // Portuguese comes last, so the loop also covers the way back from translated texts. "&Grava"
    // is the same in all three languages.
    const Case cases[] = {
        {3,
         {"&New", "&New", "E&xit", "E&xit", "&Adds", "&Delete", "&Grava"},
         "Do you delete record?",
         "Do you save record?"},
        {2,
         {"&Nuevo", "&Nuevo", "&Salir", "&Salir", "&Añade", "&Borra", "&Grava"},
         "Desea borrar el registro?",
         "Desea gravar el registro?"},
        {1,
         {"&Novo", "&Novo", "&Sair", "&Sair", "&Adiciona", "&Exclui", "&Grava"},
         "Deseja excluir registro?",
         "Dados alterados. Deseja gravar o registro?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        dispatcher.setActiveLanguage(c.language);
        EXPECT_EQ((QStringList{window->B_Novo->Caption(), window->Novo1->Caption(), window->B_Sair->Caption(),
                               window->Sair1->Caption(), window->Adiciona1->Caption(),
                               window->Exclui1->Caption(), window->B_Grava->Caption()}),
                  c.captions);
        user.answers = {vcl::mrNo};
        window->ExcluiRegistro(query, true, vcl::mrYes);
        EXPECT_EQ(user.boxes.last().text, c.deleteQuestion);
        onShown(window.get(), [&] {
            query->FieldByName("NOME")->setAsString("TROCADO");
            // No discards the change, so each language starts from the same unchanged row.
            user.answers = {vcl::mrNo};
            window->Close();
        });
        window->AlteraRegistro(query);
        EXPECT_EQ(user.boxes.last().text, c.saveQuestion);
    }
    // The two rows left by the delete without a question at the start.
    EXPECT_EQ(storedCount(), 2) << "every delete was answered No";

    // A language with no texts of its own shows the Portuguese ones.
    window->siLang_F_DetailGrid5->setActiveLanguage(4);
    // Language 4 is set on the window's own translator, and both the captions and the message
    // texts fall back.
    EXPECT_EQ(window->B_Novo->Caption(), "&Novo");
    EXPECT_EQ(window->siLang_F_DetailGrid5->GetTextOrDefault("IDS_1"),
              "Dados alterados. Deseja gravar o registro?");
}

TEST_F(DetailGridTest, DetailGrid2SwitchesItsMenusButAsksInPortuguese) {
    TDataModule_Library module;
    DataModule_Library = &module;
    // DataModule_Library is a global pointer to a local object, so it has to be cleared even if
    // the test ends early. The guard is declared after module and before the window, so the window
    // goes first, then the pointer is cleared, then module is destroyed.
    const auto restore = qScopeGuard([] { DataModule_Library = nullptr; });
    std::unique_ptr<TF_TestDetail2> window(vcl::TForm::Create<TF_TestDetail2>());
    // Set after the window was built, so the menus have to follow a change while the window
    // exists.
    module.setLanguage(3);
    // "&Modifica" stays as it is, having no text of its own in language 3.
    EXPECT_EQ((QStringList{window->Novo1->Caption(), window->Sair1->Caption(), window->Adiciona1->Caption(),
                           window->Exclui1->Caption(), window->Modifica1->Caption()}),
              (QStringList{"&New", "E&xit", "&Adds", "&Delete", "&Modifica"}));
    EXPECT_EQ(window->B_Novo->Caption(), "&Novo") << "the buttons keep the Portuguese text";
    user.answers = {vcl::mrNo};
    window->ExcluiRegistro(query);
    EXPECT_EQ(user.boxes.last().text, "Deseja excluir registro?");
}

TEST_F(DetailGridTest, DetailGrid5FollowsTheLibraryLanguage) {
    TDataModule_Library module;
    DataModule_Library = &module;
    const auto restore = qScopeGuard([] { DataModule_Library = nullptr; });

    module.setLanguage(3); // as DBSync does with the host's LANGUAGE
    std::unique_ptr<TF_TestDetail5> window(vcl::TForm::Create<TF_TestDetail5>());
    // The window connects itself to the module's dispatcher on creation, so it starts in the
    // language already set and follows the later change to 2.
    EXPECT_EQ(window->siLang_F_DetailGrid5->LangDispatcher(), module.siLangDispatcher_Main);
    EXPECT_EQ(window->B_Novo->Caption(), "&New");
    module.setLanguage(2);
    EXPECT_EQ(window->Sair1->Caption(), "&Salir");
    user.answers = {vcl::mrNo};
    window->ExcluiRegistro(query, true, vcl::mrYes);
    EXPECT_EQ(user.boxes.last().text, "Desea borrar el registro?");
}

// Both detail windows offer the same menu keys but for "&Modifica": Alt+Enter in the first, Enter in the
// second.
TEST_F(DetailGridTest, DetailWindowsShareTheirMenuKeys) {
    // Lists the items of both menus in order as name, space and shortcut. An item without a
    // shortcut ends in the space, as the separator "N1 " does. toString() gives Qt's portable key
    // names, which do not depend on the system's language.
    const auto keys = [](const vcl::TForm* window) {
        QStringList items;
        for (const char* menu : {"PopupMenu1", "PopupMenu2"})
            for (const vcl::TMenuItem* item :
                 window->findChild<vcl::TPopupMenu*>(QLatin1String(menu))->Items())
                items << item->objectName() + ' ' + item->shortcut().toString();
        return items;
    };
    const QStringList window{"Novo1 Ins", "Grava1 Ctrl+S", "N1 ", "Sair1 Esc", "Adiciona1 Ins"};
    std::unique_ptr<TF_TestDetail2> detail2(vcl::TForm::Create<TF_TestDetail2>());
    EXPECT_EQ(keys(detail2.get()), window + QStringList({"Modifica1 Alt+Return", "Exclui1 Ctrl+Del"}));
    std::unique_ptr<TF_TestDetail5> detail5(vcl::TForm::Create<TF_TestDetail5>());
    EXPECT_EQ(keys(detail5.get()), window + QStringList({"Modifica1 Return", "Exclui1 Ctrl+Del"}));
}

// Here it is ConsultaRegistro that puts the window in view mode; the test sets no rights. Novo1 is
// disabled beforehand and must remain so, while Grava1 and B_Grava come back enabled.
TEST_F(DetailGridTest, DetailGrid5ConsultGivesBackEarlierStates) {
    std::unique_ptr<TF_TestDetail5> window(vcl::TForm::Create<TF_TestDetail5>());
    window->Novo1->setEnabled(false);
    onShown(window.get(), [&] {
        EXPECT_FALSE(window->B_Grava->isEnabled());
        EXPECT_FALSE(window->B_Novo->isEnabled());
        window->Close();
    });
    window->ConsultaRegistro(query);
    EXPECT_TRUE(window->B_Grava->isEnabled());
    EXPECT_TRUE(window->Grava1->isEnabled());
    EXPECT_FALSE(window->Novo1->isEnabled());
    EXPECT_EQ(query->State(), db::dsBrowse);
}

TEST_F(DetailGridTest, DetailGrid5HandsTheTypedValueOverBeforeSaving) {
    std::unique_ptr<TF_TestDetail5> window(vcl::TForm::Create<TF_TestDetail5>());
    // Connects the edits to the record; without it the typed text would have no field to go to.
    window->DS_Item->setDataSet(query);
    onShown(window.get(), [&] {
        window->DBEdit1->SetFocus();
        // Lets the focus change arrive, so that DBEdit1 is the control being left when
        // ExecutaOnExit runs.
        QCoreApplication::processEvents();
        // Changes the edit's text; the field gets it when the edit is left, which is what
        // ExecutaOnExit brings about before a save.
        window->DBEdit1->setText("JOAO CARLOS");
        window->ExecutaOnExit();
        EXPECT_EQ(window->exits, 1) << "the exit handler runs once";
        EXPECT_EQ(window->valueSeenOnExit, "JOAO CARLOS");
        // The focus may sit on an inner Qt widget, so it is mapped back to the control that owns
        // it.
        EXPECT_EQ(QApplication::focusWidget() ? vcl::controlOf(QApplication::focusWidget()) : nullptr,
                  window->DBEdit1)
            << "the focus comes back";
        window->B_GravaClick();
    });
    window->AlteraRegistro(query);
    EXPECT_EQ(storedName(1), "JOAO CARLOS");
    EXPECT_FALSE(window->isVisible());
}

TEST_F(DetailGridTest, DetailGrid5TitleClickReplacesTheOrdering) {
    db::TQuery children;
    children.SQL().add("SELECT CODIGO, NOME FROM ITEM");
    // Called twice on purpose: the second click must replace the ORDER BY, not add another. The
    // original text has no clause markers, and the expected lines show them once each.
    TF_DetailGrid5::OrdenaPorTitulo(&children, "NOME");
    TF_DetailGrid5::OrdenaPorTitulo(&children, "NOME");
    EXPECT_EQ(children.SQL().lines(), (QStringList{"SELECT CODIGO, NOME FROM ITEM", "/* Clausula WHERE */",
                                                   "/* Clausula ORDER BY */", "ORDER BY \"NOME\""}));
    // The test does not open the query itself, so being active shows that the ordering call did.
    ASSERT_TRUE(children.Active());
    children.Last();
    // MARIA is the last name in alphabetical order, so the new ordering is in effect and not just
    // written in the text.
    EXPECT_EQ(children.FieldByName("NOME")->AsString(), "MARIA");
}

} // namespace

#include "DetailGridTest.moc"
