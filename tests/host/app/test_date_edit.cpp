// The freight window's date edit typed as a user types: keys sent to the focused edit one at a time.
#include "TAdrockDateTimeEdit.h"

#include "QtPrinters.h"
#include "WidgetTestSupport.h"

#include "vcl/UiObserver.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Records the message boxes instead of showing them.
class Messages : public talvo::vcl::UiObserver {
public:
    std::optional<talvo::vcl::TModalResult>
    answerMessageBox(const talvo::vcl::MessageBoxRequest& r) override {
        texts << r.text;
        return talvo::vcl::mrOk;
    }
    QStringList texts;
};

// The edit and a next field to leave it for, in a shown window, the edit holding 01/02/2024.
class DateEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        widgetApp();
        auto* layout = new QVBoxLayout(&window);
        edit = new TAdrockDateTimeEdit(&window);
        next = new QLineEdit(&window);
        layout->addWidget(edit);
        layout->addWidget(next);
        edit->setDate(QDateTime(QDate(2024, 2, 1), QTime(0, 0)));
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
    }

    // Clicks into the edit's text near its start, as a user clicks into the field.
    void clickIn() {
        QLineEdit* line = edit->findChild<QLineEdit*>();
        QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(3, line->height() / 2));
        QCoreApplication::processEvents();
        ASSERT_TRUE(edit->hasFocus());
    }

    void typeKeys(const char* text) {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(QApplication::focusWidget(), *c);
    }

    void leave() {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
    }

    // The observer outlives the window: nothing the window does as it goes reaches a real dialog.
    Messages messages;
    talvo::vcl::ScopedUiObserver observing{&messages};
    QWidget window;
    TAdrockDateTimeEdit* edit = nullptr;
    QLineEdit* next = nullptr;
};

TEST_F(DateEditTest, DigitsTypedFromTheStartGiveTheDate) {
    for (const char* typed : {"05032025", "05/03/2025"}) {
        SCOPED_TRACE(typed);
        edit->setDate(QDateTime(QDate(2024, 2, 1), QTime(0, 0)));
        clickIn();
        QTest::keyClick(edit, Qt::Key_End); // the click may land anywhere in the text
        QTest::keyClick(edit, Qt::Key_Home);
        typeKeys(typed);
        leave();
        EXPECT_TRUE(next->hasFocus());
        EXPECT_EQ(edit->Date(), QDateTime(QDate(2025, 3, 5), QTime(0, 0)));
        EXPECT_EQ(edit->Text(), "05/03/2025");
    }
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(DateEditTest, TypingOverTheWholeTextGivesTheDate) {
    const struct {
        const char* typed;
        QDate date;
    } cases[] = {
        {"01/01/2020", QDate(2020, 1, 1)},
        {"5/3/2026", QDate(2026, 3, 5)},
        {"31/12/26", QDate(2026, 12, 31)},
        {"15082023", QDate(2023, 8, 15)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        clickIn();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        ASSERT_EQ(edit->findChild<QLineEdit*>()->selectedText(), edit->Text());
        typeKeys(c.typed);
        leave();
        EXPECT_EQ(edit->Date().date(), c.date);
        EXPECT_EQ(edit->Text(), c.date.toString("dd/MM/yyyy"));
    }
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(DateEditTest, ADayThatCannotBeIsRefusedAndTheLastDateStays) {
    // Typing "31022020" over 01/01/2024 passes 31/01/2024 on the way: that is not the date held.
    edit->setDate(QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
    clickIn();
    QTest::keyClick(edit, Qt::Key_Home);
    typeKeys("31022020");
    leave();
    EXPECT_EQ(messages.texts, QStringList{"\"31/02/2020\" não é uma data válida."});
    EXPECT_EQ(edit->Date().date(), QDate(2024, 1, 1));
    EXPECT_EQ(edit->Text(), "01/01/2024");
}

} // namespace
