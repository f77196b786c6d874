#include "core/DateTyping.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace talvo;

namespace {

const QDate kNoDate;

// Plays keys as a user presses them: '\b' is Backspace, '\x7f' Delete, any other character is typed.
DateTyping play(DateTyping typing, const char* keys) {
    for (const char* k = keys; *k; ++k) {
        if (*k == '\b')
            typing.backspace();
        else if (*k == '\x7f')
            typing.deleteForward();
        else
            typing.type(QLatin1Char(*k));
    }
    return typing;
}

TEST(DateTyping, KeysAtTheCursorOrOverASelection) {
    const struct {
        const char* start;
        int cursor, selectionStart, selectionLength;
        const char* keys;
        const char* text;
        QDate date; // null: no date
    } cases[] = {
        // From the start of the field (Home), with and without separators.
        {"01/02/2024", 0, 0, 0, "05032025", "05/03/2025", QDate(2025, 3, 5)},
        {"01/02/2024", 0, 0, 0, "05/03/2025", "05/03/2025", QDate(2025, 3, 5)},
        {"01/02/2024", 0, 0, 0, "5/3/2026", "05/03/2026", QDate(2026, 3, 5)},
        // Over the whole text selected.
        {"01/02/2024", 10, 0, 10, "01/01/2020", "01/01/2020", QDate(2020, 1, 1)},
        {"01/02/2024", 10, 0, 10, "05032025", "05/03/2025", QDate(2025, 3, 5)},
        {"01/02/2024", 10, 0, 10, "5/3/2026", "05/03/2026", QDate(2026, 3, 5)},
        {"01/02/2024", 10, 0, 10, "31/12/26", "31/12/26  ", QDate(2026, 12, 31)},
        // The day selected, as the edit selects it when the user tabs in.
        {"01/02/2024", 2, 0, 2, "15", "15/02/2024", QDate(2024, 2, 15)},
        // A day that cannot be: the text stands, no date.
        {"01/02/2024", 0, 0, 0, "31022020", "31/02/2020", kNoDate},
        {"01/02/2024", 10, 0, 10, "5/13/2026", "05/13/2026", kNoDate},
        // Keys without a place change nothing; a refused key keeps the selection for the next one.
        {"01/02/2024", 10, 0, 0, "7", "01/02/2024", QDate(2024, 2, 1)},
        {"01/02/2024", 0, 0, 0, "/", "01/02/2024", QDate(2024, 2, 1)},
        {"01/02/2024", 7, 0, 0, "/", "01/02/2024", QDate(2024, 2, 1)},
        {"01/02/2024", 10, 0, 10, "a-x.1", "1 /  /    ", kNoDate},
        // Digits past the field's end go on into the next field.
        {"01/02/2024", 0, 0, 0, "0503", "05/03/2024", QDate(2024, 3, 5)},
        // Backspace and Delete empty places; typing fills them again.
        {"05/03/2025", 10, 0, 0, "\b\b26", "05/03/2026", QDate(2026, 3, 5)},
        {"05/03/2025", 6, 0, 0, "\b4", "05/04/2025", QDate(2025, 4, 5)},
        {"05/03/2025", 10, 0, 10, "\b", "  /  /    ", kNoDate},
        {"05/03/2025", 2, 0, 0, "\x7f", "05/ 3/2025", QDate(2025, 3, 5)},
        {"05/03/2025", 3, 0, 0, "\x7f\x7f", "05/  /2025", kNoDate},
        // A text of another shape (pasted) starts as its date, or empty.
        {"5/3/2026", 0, 0, 0, "1", "15/03/2026", QDate(2026, 3, 15)},
        {"abc", 0, 0, 0, "01", "01/  /    ", kNoDate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " [" + std::to_string(c.cursor) + "] keys " + c.keys);
        const DateTyping typed = play(
            DateTyping(QString::fromLatin1(c.start), c.cursor, c.selectionStart, c.selectionLength), c.keys);
        EXPECT_EQ(typed.text(), QString::fromLatin1(c.text));
        EXPECT_EQ(DateTyping::read(typed.text()).value_or(QDate()), c.date);
    }
}

TEST(DateTyping, CursorMovesPastSeparators) {
    DateTyping typing(QStringLiteral("01/02/2024"), 0);
    ASSERT_TRUE(typing.type(QLatin1Char('1')));
    EXPECT_EQ(typing.cursor(), 1);
    ASSERT_TRUE(typing.type(QLatin1Char('2')));
    EXPECT_EQ(typing.cursor(), 3);
    ASSERT_TRUE(typing.type(QLatin1Char('/'))); // already past it
    EXPECT_EQ(typing.cursor(), 3);
    EXPECT_FALSE(typing.type(QLatin1Char('x')));
    EXPECT_EQ(typing.cursor(), 3);
}

TEST(DateTyping, ReadsTypedTexts) {
    const int thisYear = QDate::currentDate().year();
    const struct {
        const char* text;
        QDate date;
    } cases[] = {
        {"05/03/2025", QDate(2025, 3, 5)},
        {"5/3/2026", QDate(2026, 3, 5)},
        {" 05032025 ", QDate(2025, 3, 5)},
        {"050325", QDate(2025, 3, 5)},
        {"31/12/26  ", QDate(2026, 12, 31)},
        {"05/03/    ", QDate(thisYear, 3, 5)},
        {"29/02/2024", QDate(2024, 2, 29)},
        {"29/02/2023", kNoDate},
        {"  /  /    ", kNoDate},
        {"05/03/202 ", kNoDate},
        {"05/13/2025", kNoDate},
        {"00/03/2025", kNoDate},
        {"0 5/03/2025", kNoDate},
        {"5032025", kNoDate},
        {"05-03-2025", kNoDate},
        {"abc", kNoDate},
        {"", kNoDate},
        {"05/03/2025/1", kNoDate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DateTyping::read(QString::fromLatin1(c.text)).value_or(QDate()), c.date);
    }
}

TEST(DateTyping, TextsOnTheWayToADate) {
    for (const char* text : {"  /  /    ", "05/0 /2025", "05032025", "", "5/3", "5/3/2026"})
        EXPECT_TRUE(DateTyping::onTheWay(QString::fromLatin1(text))) << text;
    for (const char* text : {"05-03-2025", "abc", "123456789", "5/3/20261", "05/03/2025 x"})
        EXPECT_FALSE(DateTyping::onTheWay(QString::fromLatin1(text))) << text;
}

} // namespace
