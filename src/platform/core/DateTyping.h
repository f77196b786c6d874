#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace talvo {

// How keys land in a date edit's "dd/mm/yyyy" text, as in a masked edit: the separators stand still and
// every other place holds a digit or a blank. A digit fills the place at the cursor, replacing what was
// there, and the cursor moves on, past a separator; typed over a selection it first empties the
// selected places. The separator typed after one digit of the day or the month completes it with a
// leading zero ("5/3/2026"); typed where the cursor already passed the separator it changes nothing, so
// "05032025" and "05/03/2025" give the same text. A key that has no place changes nothing.
class DateTyping {
public:
    static constexpr int kLength = 10;

    // `text` as the edit shows it, the cursor and the selection (start and length) in it. A text of
    // another shape (pasted, say) starts as the date it reads as, or as the empty mask.
    explicit DateTyping(const QString& text, int cursor = 0, int selectionStart = 0, int selectionLength = 0);

    // A typed character; false when it has no place (the text, the cursor and the selection stay).
    bool type(QChar c);
    // Backspace and Delete: the place before (after) the cursor, or the selected places, become blank;
    // the cursor stands before the blank place after Backspace, after it after Delete.
    void backspace();
    void deleteForward();

    const QString& text() const { return m_text; }
    int cursor() const { return m_cursor; }

    // The date a text reads as: day and month of one or two digits and a year of two or four (a missing
    // year is the current one), blanks around each part ignored, or the eight or six digits typed without
    // separators.
    // No date for anything else, an impossible day included ("31/02/2020").
    static std::optional<QDate> read(const QString& text);
    // Whether a text may stand in the edit while the user types: the mask with blanks, or a date being
    // typed freely (digits and separators in their places).
    static bool onTheWay(const QString& text);

private:
    static bool isSeparator(int pos) { return pos == 2 || pos == 5; }
    static bool inShape(const QString& text);
    bool clearSelection();
    bool typeDigit(QChar digit);
    bool typeSeparator();

    QString m_text;
    int m_cursor;
    int m_selectionStart;
    int m_selectionLength;
};

} // namespace talvo
