// Forms, handler binding, event exceptions, dialogs through the automation hook, class tree.
#include "QtAppEnvironment.h"
#include "QtPrinters.h"

#include "core/Exception.h"
#include "vcl/Dialogs.h"
#include "vcl/TApplication.h"
#include "vcl/TButton.h"
#include "vcl/TCheckBox.h"
#include "vcl/TColor.h"
#include "vcl/TComboBox.h"
#include "vcl/TCustomRadioGroup.h"
#include "vcl/TDBCheckBox.h"
#include "vcl/TDBEdit.h"
#include "vcl/TDBGrid.h"
#include "vcl/TDBNumEdit.h"
#include "vcl/TDBRadioGroup.h"
#include "vcl/TEdit.h"
#include "vcl/TForm.h"
#include "vcl/TListBox.h"
#include "vcl/TMaskEdit.h"
#include "vcl/TMemo.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TSpeedButton.h"
#include "vcl/TcxDBCheckBox.h"
#include "vcl/TcxRadioGroup.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>

using namespace talvo::vcl;

// Records what the user interface shows and answers message boxes and prompts from queues.
struct Recorder : UiObserver {
    // Holds "shown" or "closed" plus the object name, in the order the windows reported it.
    QStringList events;
    // Answers are used from the front, one for each message box, so a test queues them in the
    // order the boxes will appear.
    std::deque<TModalResult> answers;
    std::deque<InputAnswer> inputs;
    QList<MessageBoxRequest> boxes;

    void windowShown(QWidget* w) override { events << QStringLiteral("shown ") + w->objectName(); }
    void windowClosed(QWidget* w) override { events << QStringLiteral("closed ") + w->objectName(); }
    // The request is recorded first, so tests can check its text, icon and buttons. With no answer
    // queued the test fails, but mrCancel is still returned so that the calling code can go on.
    std::optional<TModalResult> answerMessageBox(const MessageBoxRequest& r) override {
        boxes << r;
        if (answers.empty()) ADD_FAILURE() << "unanswered message box: " << r.text.toStdString();
        const TModalResult a = answers.empty() ? mrCancel : answers.front();
        if (!answers.empty()) answers.pop_front();
        return a;
    }
    // Takes the front of the queue without checking it, so a test must queue one answer for every
    // prompt it causes.
    std::optional<InputAnswer> answerInput(const InputRequest&) override {
        InputAnswer a = inputs.front();
        inputs.pop_front();
        return a;
    }
};

class BaseForm : public TForm {
    Q_OBJECT
public:
    explicit BaseForm(QWidget* owner = nullptr) : TForm(owner) {
        // The object names carry the wiring: a slot called B_NovoClick belongs to the component
        // named "B_Novo". Nothing here connects them by hand, so renaming a component or a slot
        // breaks the link.
        setObjectName(QStringLiteral("F_Base"));
        B_Novo = new TSpeedButton(this);
        B_Novo->setObjectName(QStringLiteral("B_Novo"));
        B_Novo->setGeometry(0, 0, 60, 26);
        B_Ok = new TButton(this);
        B_Ok->setObjectName(QStringLiteral("B_Ok"));
        B_Ok->setGeometry(0, 30, 60, 26);
        resize(200, 100);
    }
    TSpeedButton* B_Novo;
    TButton* B_Ok;
    int baseClicks = 0;
    int shows = 0;
    int destroys = 0;
    // Lets each test give the Ok button its own behaviour; left empty, a click does nothing.
    std::function<void()> onOk;

public Q_SLOTS:
    // Virtual, so a descendant changes what the click does while the slot keeps the name it is
    // bound by.
    virtual void B_NovoClick() { ++baseClicks; }
    virtual void B_OkClick() {
        if (onOk) onOk();
    }
    virtual void FormShow() { ++shows; }
    virtual void FormDestroy() { ++destroys; }
    // No component "B_Nada": stays unbound.
    virtual void B_NadaClick() { ADD_FAILURE() << "bound to nothing"; }
};

class DerivedForm : public BaseForm {
    Q_OBJECT
public:
    using BaseForm::BaseForm;
    // Counted apart from baseClicks, so a test can see which of the two versions ran.
    int derivedClicks = 0;

public Q_SLOTS:
    void B_NovoClick() override { ++derivedClicks; }
};

class VclTest : public ::testing::Test {
protected:
    // The handler belongs to the application and tests install lambdas that refer to their locals,
    // so it is removed after each test, also after a failed one.
    void TearDown() override { Application()->OnException = nullptr; }
    Recorder recorder;
    // Declared after the recorder, so it is destroyed first and the recorder outlives its
    // registration as observer.
    ScopedUiObserver hook{&recorder};
};

TEST_F(VclTest, HandlersBindByNameAndADescendantOverridesThem) {
    std::unique_ptr<DerivedForm> form(TForm::Create<DerivedForm>());
    form->Show();
    QTest::mouseClick(form->B_Novo, Qt::LeftButton);
    // One click runs the override once and the base version not at all, so the slot was neither
    // bound twice nor bound to the base class.
    EXPECT_EQ(form->derivedClicks, 1);
    EXPECT_EQ(form->baseClicks, 0);
    EXPECT_EQ(form->shows, 1);
    // The lookup ignores case: "b_novo" finds "B_Novo".
    EXPECT_EQ(form->FindComponent(QStringLiteral("b_novo")), form->B_Novo);
    // Components are listed in the order they were created, and B_Novo is made first in the
    // constructor.
    EXPECT_EQ(form->Components().indexOf(form->B_Novo), 0);
    EXPECT_TRUE(recorder.events.contains(QStringLiteral("shown F_Base")));
}

TEST_F(VclTest, ExceptionsFromUserEventsGoToTheHandlerAndCallsPropagate) {
    std::unique_ptr<BaseForm> form(TForm::Create<BaseForm>());
    form->Show();
    form->onOk = [] { throw talvo::Exception(QStringLiteral("Código inválido")); };

    // Default handling: a plain error box with the text.
    recorder.answers = {mrOk};
    // The exception thrown in the slot does not come out of the simulated click; it is turned into
    // a message box, which takes the queued mrOk.
    QTest::mouseClick(form->B_Ok, Qt::LeftButton);
    ASSERT_EQ(recorder.boxes.size(), 1);
    EXPECT_EQ(recorder.boxes[0].text, QStringLiteral("Código inválido"));
    EXPECT_EQ(recorder.boxes[0].icon, TMsgDlgType::mtError);

    // An installed handler gets it instead.
    QString handled;
    QObject* where = nullptr;
    Application()->OnException = [&](QObject* sender, std::exception_ptr e) {
        where = sender;
        handled = TApplication::messageOf(e);
    };
    QTest::mouseClick(form->B_Ok, Qt::LeftButton);
    EXPECT_EQ(handled, QStringLiteral("Código inválido"));
    // The handler is told which control raised the event, here the button and not the form.
    EXPECT_EQ(where, form->B_Ok);
    // Still the one box from the first click: an installed handler replaces the default box rather
    // than adding to it.
    EXPECT_EQ(recorder.boxes.size(), 1);

    // A call from code gets the exception itself.
    EXPECT_THROW(emit form->B_Ok->Click(), talvo::Exception);
}

TEST_F(VclTest, SilentAbortIsShownByNobody) {
    std::unique_ptr<BaseForm> form(TForm::Create<BaseForm>());
    form->Show();
    form->onOk = [] { talvo::Abort(); };
    // The first click runs with the default handling, the second with a handler installed; the
    // abort must stay silent in both. No answer is queued, so a message box would fail the test in
    // the recorder too.
    QTest::mouseClick(form->B_Ok, Qt::LeftButton);
    int calls = 0;
    Application()->OnException = [&](QObject*, std::exception_ptr) { ++calls; };
    QTest::mouseClick(form->B_Ok, Qt::LeftButton);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(recorder.boxes.isEmpty());
}

TEST_F(VclTest, ModalWindowRunsItsOwnLoopAndItsMessageBoxIsAnswered) {
    std::unique_ptr<BaseForm> form(TForm::Create<BaseForm>());
    // Only Yes sets a modal result. After No the slot simply returns and the window stays open.
    form->onOk = [&] {
        if (MessageDlg(QStringLiteral("Deseja gravar?"), TMsgDlgType::mtConfirmation,
                       {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) == mrYes)
            form->setModalResult(mrOk);
    };
    recorder.answers = {mrNo, mrYes};
    // First answer No: the window stays; then Yes closes it with mrOk.
    QTimer::singleShot(0, form.get(), [&] {
        // ShowModal does not return until the window closes, so the clicks are queued beforehand
        // and run inside its event loop.
        QTest::mouseClick(form->B_Ok, Qt::LeftButton);
        EXPECT_TRUE(form->isVisible());
        QTest::mouseClick(form->B_Ok, Qt::LeftButton);
    });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_FALSE(form->isVisible());
    ASSERT_EQ(recorder.boxes.size(), 2);
    EXPECT_EQ(recorder.boxes[1].icon, TMsgDlgType::mtConfirmation);
    EXPECT_EQ(recorder.boxes[1].buttons, (QList<TMsgDlgBtn>{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}));
    // One shown and one closed event for the whole run: the answer No neither closed the window
    // nor showed it again.
    EXPECT_EQ(recorder.events, (QStringList{"shown F_Base", "closed F_Base"}));
}

TEST_F(VclTest, CloseHandlersCanRefuseAndClosingEndsShowModalWithCancel) {
    std::unique_ptr<BaseForm> form(TForm::Create<BaseForm>());
    bool allow = false;
    // The slot receives the decision by reference, so setting canClose to false keeps the window
    // open and Close returns false.
    QObject::connect(form.get(), &TForm::OnCloseQuery, form.get(), [&](bool& canClose) { canClose = allow; });
    QTimer::singleShot(0, form.get(), [&] {
        EXPECT_FALSE(form->Close());
        EXPECT_TRUE(form->isVisible());
        allow = true;
        EXPECT_TRUE(form->Close());
    });
    // No modal result was set, so a plain close ends the loop with mrCancel.
    EXPECT_EQ(form->ShowModal(), mrCancel);
}

TEST_F(VclTest, AnOwnerDestroysItsFormsAfterTheirDestroyHandlers) {
    auto* owner = new QWidget;
    // The owner deletes the form, so it is held by a plain pointer; a unique_ptr would delete it a
    // second time.
    auto* form = TForm::Create<BaseForm>(owner);
    int destroyed = 0;
    QObject::connect(form, &QObject::destroyed, [&] { ++destroyed; });
    int handlerRuns = 0;
    // Copies the form's own counter while the form still exists. It reads 1 only if FormDestroy
    // has already run when this slot is called, and a form already half destroyed could not give
    // it.
    QObject::connect(form, &TForm::OnDestroy, [&] { handlerRuns = form->destroys; });
    delete owner;
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(handlerRuns, 1);
}

TEST_F(VclTest, InputPromptGivesTheDefaultOnCancel) {
    // Each answer is an accepted flag and a text. The first is a cancel, so InputBox drops
    // "ignored" and returns its default "LPT2"; the second is accepted, so InputQuery returns true
    // and puts "LPT1" into value.
    recorder.inputs = {{false, QStringLiteral("ignored")}, {true, QStringLiteral("LPT1")}};
    EXPECT_EQ(InputBox(QStringLiteral("Impressora"), QStringLiteral("Porta:"), QStringLiteral("LPT2")),
              QStringLiteral("LPT2"));
    QString value = QStringLiteral("LPT2");
    EXPECT_TRUE(InputQuery(QStringLiteral("Impressora"), QStringLiteral("Porta:"), value));
    EXPECT_EQ(value, QStringLiteral("LPT1"));
}

TEST_F(VclTest, CursorGuardRestoresTheCursorAlsoOnFailure) {
    try {
        // The guard sets the hourglass for its scope. The throw below leaves that scope early, so
        // the cursor can be restored only by the guard's destructor.
        TCursorGuard busy;
        EXPECT_EQ(Screen()->Cursor(), TCursor::crHourGlass);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        throw std::runtime_error("x");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(Screen()->Cursor(), TCursor::crDefault);
    // No override cursor may be left on Qt's stack; a null pointer means that each one set was
    // also removed.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(VclTest, ClassTreeMatchesDerivedClasses) {
    QWidget parent;
    struct Case {
        QWidget* control;
        const char* base;
        bool matches;
    };
    // Base classes are given by name, as inherits compares names from the Qt meta-object,
    // namespace included. The rows with false matter as much as the others: TMemo and TDBEdit are
    // edits of the TCustomEdit kind but not TEdit. The parent widget owns and frees the controls.
    const Case cases[] = {
        {new TEdit(&parent), "talvo::vcl::TCustomEdit", true},
        {new TMemo(&parent), "talvo::vcl::TCustomEdit", true},
        {new TMemo(&parent), "talvo::vcl::TEdit", false},
        {new TMaskEdit(&parent), "talvo::vcl::TCustomEdit", true},
        {new TDBEdit(&parent), "talvo::vcl::TCustomEdit", true},
        {new TDBEdit(&parent), "talvo::vcl::TEdit", false},
        {new TDBNumEdit(&parent), "talvo::vcl::TDBEdit", true},
        {new TRadioGroup(&parent), "talvo::vcl::TCustomRadioGroup", true},
        {new TDBRadioGroup(&parent), "talvo::vcl::TCustomRadioGroup", true},
        {new TcxRadioGroup(&parent), "talvo::vcl::TCustomRadioGroup", false},
        {new TDBCheckBox(&parent), "talvo::vcl::TCheckBox", false},
        {new TcxDBCheckBox(&parent), "talvo::vcl::TDBCheckBox", false},
        {new TButton(&parent), "talvo::vcl::TSpeedButton", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.control->inherits(c.base), c.matches)
            << c.control->metaObject()->className() << " vs " << c.base;
}

TEST_F(VclTest, SortedListBoxKeepsItsItemsInOrder) {
    TListBox list;
    list.setSorted(true);
    // Added out of order; each item must land in its alphabetical place and not at the end.
    list.Add(QStringLiteral("Transportadora"));
    list.Add(QStringLiteral("Agente"));
    list.Add(QStringLiteral("Cliente"));
    EXPECT_EQ(list.Items(), (QStringList{"Agente", "Cliente", "Transportadora"}));
    // Without sorting, a new item goes to the end: "Banco" comes after "Transportadora" and not
    // between "Agente" and "Cliente".
    list.setSorted(false);
    list.Add(QStringLiteral("Banco"));
    EXPECT_EQ(list.Items().last(), QStringLiteral("Banco"));
}

TEST_F(VclTest, ComboChangeAnswersTheUserButNotCode) {
    TComboBox combo;
    combo.setStyle(TComboBoxStyle::csDropDownList);
    combo.setItems({QStringLiteral("Padrão"), QStringLiteral("Sobre Preço"), QStringLiteral("Margem")});
    int changes = 0;
    QObject::connect(&combo, &TComboBox::Change, [&] { ++changes; });

    combo.setItemIndex(2);
    // On a drop-down list, setting the text picks the item with that text, so the index goes from
    // 2 to 0, still without a Change.
    combo.setText(QStringLiteral("Padrão"));
    EXPECT_EQ(changes, 0) << "code setting the choice stays quiet";
    EXPECT_EQ(combo.ItemIndex(), 0);

    combo.show();
    // A real key event takes the user's path: Down moves from index 0 to 1 and fires Change once.
    QTest::keyClick(&combo, Qt::Key_Down); // the user moves to the next item
    EXPECT_EQ(combo.ItemIndex(), 1);
    EXPECT_EQ(changes, 1);

    // This combo keeps its default style, in which text can be typed. Text set from code is quiet,
    // while each typed character counts as one change, so "xy" gives 2.
    TComboBox typed;
    int typedChanges = 0;
    QObject::connect(&typed, &TComboBox::Change, [&] { ++typedChanges; });
    typed.setText(QStringLiteral("abc"));
    EXPECT_EQ(typedChanges, 0);
    typed.show();
    QTest::keyClicks(&typed, QStringLiteral("xy"));
    EXPECT_EQ(typedChanges, 2);
}

TEST_F(VclTest, ClassicColoursPaintEditsAndGrids) {
    EXPECT_EQ(ColorToQColor(clNavy), QColor(0, 0, 128)) << "stored as blue, green, red";
    // Read from the high byte down, 0x0080FF is blue 0, green 128 and red 255, which Qt takes in
    // the opposite order as (255, 128, 0).
    EXPECT_EQ(ColorToQColor(0x0080FF), QColor(255, 128, 0));
    const QPalette palette = QApplication::palette();
    // System colours have no fixed value; they are looked up in the application's palette, so the
    // test compares with the palette and not with numbers.
    EXPECT_EQ(ColorToQColor(clWindow), palette.color(QPalette::Base));
    EXPECT_EQ(ColorToQColor(clBtnFace), palette.color(QPalette::Button));
    EXPECT_EQ(ColorToQColor(clMenu), palette.color(QPalette::Window));

    QWidget parent;
    auto* edit = new TDBEdit(&parent);
    SetColor(edit, clMenu);
    EXPECT_EQ(edit->Color(), ColorToQColor(clMenu));
    // A second colour replaces the first, so the edit does not hold on to an earlier setting.
    SetColor(edit, clWhite);
    EXPECT_EQ(edit->Color(), QColor(Qt::white));
    auto* grid = new TDBGrid(&parent);
    SetColor(grid, clYellow);
    // The grid takes its colour through the Base role of its palette, the one item views use for
    // their background.
    EXPECT_EQ(grid->palette().color(QPalette::Base), QColor(255, 255, 0));
}

TEST_F(VclTest, AControlsMenuAnswersItsKeysBeforeTheWindowsMenuAndKeyPreview) {
    std::unique_ptr<TForm> form(TForm::Create<TForm>());
    // Key preview lets the form see keys before its controls do, which makes it a rival to both
    // menus for the Return key.
    form->setKeyPreview(true);
    auto* grade = new TEdit(form.get());
    auto* outro = new TEdit(form.get());
    outro->move(0, 30);
    auto* janela = new TPopupMenu(form.get(), QStringLiteral("PopupMenu1"));
    TMenuItem* novo =
        janela->AddItem(QStringLiteral("Novo1"), QStringLiteral("&Novo"), QKeySequence(Qt::Key_Insert));
    // The window's menu and the control's menu both claim Insert, so the key has to be settled by
    // where the focus is.
    form->setPopupMenu(janela);
    auto* linhas = new TPopupMenu(form.get(), QStringLiteral("PopupMenu3"));
    TMenuItem* adiciona = linhas->AddItem(QStringLiteral("Adiciona2"), QStringLiteral("A&diciona"),
                                          QKeySequence(Qt::Key_Insert));
    // Return is claimed by the control's menu alone; the window's menu has no item for it.
    TMenuItem* modifica = linhas->AddItem(QStringLiteral("Modifica2"), QStringLiteral("M&odifica"),
                                          QKeySequence(Qt::Key_Return));
    setControlPopupMenu(grade, linhas);
    int novos = 0, adicionados = 0, modificados = 0, enters = 0;
    QObject::connect(novo, &TMenuItem::Click, [&] { ++novos; });
    QObject::connect(adiciona, &TMenuItem::Click, [&] { ++adicionados; });
    QObject::connect(modifica, &TMenuItem::Click, [&] { ++modificados; });
    // Counts just the carriage return, so enters shows whether a Return got past the menus to the
    // key preview.
    QObject::connect(form.get(), &TForm::OnKeyPress, [&](QChar& key) {
        if (key == QLatin1Char('\r')) ++enters;
    });
    form->Show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));

    grade->setFocus();
    // The key goes to whichever widget really holds the focus, as a key from the keyboard would.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(adicionados, 1);
    EXPECT_EQ(modificados, 1);
    EXPECT_EQ(novos, 0);
    EXPECT_EQ(enters, 0) << "the menu took the key before the key preview";
    // A disabled item keeps its key: the window's item does not run in its place.
    adiciona->setEnabled(false);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert);
    // The control's menu still owns Insert although its item is disabled: neither counter moves,
    // so the key is swallowed and not passed on to "Novo1".
    EXPECT_EQ(adicionados, 1);
    EXPECT_EQ(novos, 0);
    // Elsewhere in the window the window's menu answers.
    outro->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // With the focus in the other edit, Insert runs the window's item. Return matches nothing in
    // that menu, so it reaches the key preview and enters becomes 1, while modificados keeps its
    // earlier 1.
    EXPECT_EQ(novos, 1);
    EXPECT_EQ(modificados, 1);
    EXPECT_EQ(enters, 1);
}

#include "VclTest.moc"
