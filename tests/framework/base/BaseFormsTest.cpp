// The base windows: Enter moving through fields, Esc closing through the exit button's handler.
#include "QtAppEnvironment.h"
#include "QtPrinters.h"

#include "MemDataSet.h"

#include "db/TDataSource.h"
#include "framework/C_Form5.h"
#include "vcl/TDBGrid.h"
#include "vcl/TEdit.h"
#include "vcl/TMemo.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace talvo;
using namespace talvo::vcl;

namespace {

// A window with two edits, a memo and a grid, enough to try each way the base form treats Enter.
// Edit2 is created right after Edit1, which in Qt also puts it next in the default tab order.
// Q_OBJECT in a .cpp file needs the .moc include at the end.
class TestWindow : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TestWindow(QWidget* owner = nullptr) : TF_Single_Form5(owner) {
        setObjectName(QStringLiteral("F_Teste"));
        Edit1 = new TEdit(this);
        Edit1->setObjectName(QStringLiteral("Edit1"));
        Edit1->setGeometry(10, 50, 120, 22);
        Edit2 = new TEdit(this);
        Edit2->setObjectName(QStringLiteral("Edit2"));
        Edit2->setGeometry(10, 80, 120, 22);
        Memo1 = new TMemo(this);
        Memo1->setObjectName(QStringLiteral("Memo1"));
        Memo1->setGeometry(140, 50, 120, 60);
        DBGrid1 = new TDBGrid(this);
        DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
        DBGrid1->setGeometry(10, 115, 370, 85);
    }
    TEdit* Edit1;
    TEdit* Edit2;
    TMemo* Memo1;
    TDBGrid* DBGrid1;
    int exits = 0;

public Q_SLOTS:
    // Counts the call and then lets the base close the window, so a test can tell a close that
    // came through this handler from one that went around it.
    void B_SairClick() override {
        ++exits;
        TF_Single_Form5::B_SairClick();
    }
};

// Counts the key presses that reach a widget.
struct KeyCounter : QObject {
    int returns = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        // The cast is valid because a KeyPress event is a QKeyEvent. The keypad's Enter is
        // Qt::Key_Enter and is not counted.
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return) ++returns;
        // False passes the event on, so watching a widget does not change what it receives.
        return false;
    }
};

struct BaseForms : ::testing::Test {
    void SetUp() override {
        form.reset(TForm::Create<TestWindow>());
        form->Show();
        // Without an active window QApplication::focusWidget() is null and the key clicks would
        // have no target. A failed ASSERT in SetUp makes gtest skip the test body.
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    std::unique_ptr<TestWindow> form;
};

} // namespace

TEST_F(BaseForms, LayoutOfTheStrip) {
    EXPECT_EQ(form->Caption(), QStringLiteral("<Inserir um Título>"));
    EXPECT_EQ(form->size(), QSize(398, 210));
    // The strip is 37 pixels high and the bevel fills its last three: 34 + 3 = 37.
    EXPECT_EQ(form->Panel_ToolBar->geometry(), QRect(0, 0, 398, 37));
    EXPECT_EQ(form->ToolBar1->geometry(), QRect(0, 5, 398, 30));
    EXPECT_EQ(form->Bevel_Panel->geometry(), QRect(0, 34, 398, 3));
    EXPECT_EQ(form->B_Sair->parentWidget(), form->ToolBar1);
    // Relative to ToolBar1, its parent, not to the form.
    EXPECT_EQ(form->B_Sair->geometry(), QRect(1, 0, 65, 26)) << "after the 1-pixel separator";
    EXPECT_EQ(form->B_Sair->Caption(), QStringLiteral("&Sair"));
    EXPECT_EQ(form->B_Sair->Hint(), QStringLiteral("Fechar a tela"));
    EXPECT_EQ(form->Sair1->ShortCut(), QKeySequence(Qt::Key_Escape));
    EXPECT_TRUE(form->KeyPreview());

    // The picture is written for a person to look at; whether the save succeeds is not checked.
    const QString dir = qEnvironmentVariable("TALVO_BINARY_DIR", QDir::tempPath());
    const QImage shot = form->grab().toImage();
    shot.save(dir + QStringLiteral("/TF_Single_Form5.png"));
    // A point on the strip well to the right of the exit button, which ends at x = 66.
    EXPECT_EQ(shot.pixelColor(200, 20), QColor(Qt::white));
}

TEST_F(BaseForms, EnterInASingleLineEditMovesOnWithoutReachingIt) {
    KeyCounter counter;
    // The filter sits on the inner QLineEdit, the widget that would receive the key if the form
    // did not take it first.
    form->Edit1->lineEdit()->installEventFilter(&counter);
    form->Edit1->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(form->ActiveControl(), form->Edit2);
    EXPECT_EQ(counter.returns, 0);
}

TEST_F(BaseForms, EnterInAMemoStartsANewLine) {
    form->Memo1->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("linha"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("dois"));
    EXPECT_EQ(form->ActiveControl(), form->Memo1);
    EXPECT_EQ(form->Memo1->Lines(), (QStringList{"linha", "dois"}));
}

// The grid has three columns, 0 to 2: from 1 Enter goes to 2, then wraps to 0, and the focus stays
// in the grid instead of moving to the next control.
TEST_F(BaseForms, EnterInAGridMovesToTheNextColumnAndWraps) {
    QList<QList<Variant>> rows = {{Variant(1.0), Variant("a"), Variant("b")},
                                  {Variant(2.0), Variant("c"), Variant("d")}};
    MemDataSet ds({"ID", "A", "B"}, {db::ftFloat, db::ftString, db::ftString}, rows);
    ds.Open();
    db::TDataSource source;
    source.setDataSet(&ds);
    form->DBGrid1->setDataSource(&source);
    form->DBGrid1->setFocus();
    form->DBGrid1->setSelectedIndex(1);
    QTest::keyClick(form->DBGrid1, Qt::Key_Return);
    EXPECT_EQ(form->DBGrid1->SelectedIndex(), 2);
    QTest::keyClick(form->DBGrid1, Qt::Key_Return);
    EXPECT_EQ(form->DBGrid1->SelectedIndex(), 0);
    EXPECT_EQ(form->ActiveControl(), form->DBGrid1);
    // The form outlives the local source and data set, so the grid has to let go of them before
    // they are destroyed.
    form->DBGrid1->setDataSource(nullptr);
}

// One counted exit shows that Esc runs the overridden B_SairClick and does not just hide the form.
TEST_F(BaseForms, EscClosesThroughTheExitButtonsHandler) {
    form->Edit2->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(form->exits, 1);
    EXPECT_FALSE(form->isVisible());
}

#include "BaseFormsTest.moc"
