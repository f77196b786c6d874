/*
 * Edits the fixed ten-place date text key by key and reads such text as a date. The constructor
 * brings whatever the edit shows into the mask's shape, and the editing methods rely on that
 * shape, changing only the digit places and moving the cursor over the separators. After an edit
 * the caller takes back text() and cursor(). The static read() and onTheWay() work on any text and
 * need no object.
 */
#include "core/DateTyping.h"

#include "core/DateText.h"

#include <QRegularExpression>

#include <algorithm>

namespace talvo {

namespace {

const QChar kSeparator = QLatin1Char('/');
const QChar kBlank = QLatin1Char(' ');

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QString emptyMask() {
    // Must be kLength places long with separators at 2 and 5, as inShape() demands.
    return QStringLiteral("  /  /    ");
}

} // namespace

DateTyping::DateTyping(const QString& text, int cursor, int selectionStart, int selectionLength) {
    // Tested before read(), so a half-typed mask keeps its blanks instead of being replaced by a
    // date or the empty mask.
    if (inShape(text))
        m_text = text;
    else if (const auto date = read(text))
        m_text = date->toString(QStringLiteral("dd/MM/yyyy"));
    else
        m_text = emptyMask();
    m_cursor = std::clamp(cursor, 0, kLength);
    m_selectionStart = std::clamp(selectionStart, 0, kLength);
    // A negative start means no selection. A selection that runs past the end is cut: start 8 with
    // length 5 becomes 2.
    m_selectionLength = selectionStart < 0 ? 0 : std::clamp(selectionLength, 0, kLength - m_selectionStart);
}

bool DateTyping::inShape(const QString& text) {
    if (text.size() != kLength) return false;
    for (int i = 0; i < kLength; ++i) {
        const QChar c = text.at(i);
        if (isSeparator(i) ? c != kSeparator : !isDigit(c) && c != kBlank) return false;
    }
    return true;
}

// Returns whether there was a selection; for Backspace and Delete, emptying it is then the whole
// effect of the key.
bool DateTyping::clearSelection() {
    if (m_selectionLength == 0) return false;
    for (int i = m_selectionStart; i < m_selectionStart + m_selectionLength; ++i)
        if (!isSeparator(i)) m_text[i] = kBlank;
    m_cursor = m_selectionStart;
    m_selectionLength = 0;
    return true;
}

bool DateTyping::type(QChar c) {
    // The selection is emptied before the key is known to fit, so a refused key must bring back
    // text, cursor and selection together.
    const DateTyping before = *this;
    clearSelection();
    const bool placed = isDigit(c) ? typeDigit(c) : c == kSeparator && typeSeparator();
    if (!placed) *this = before;
    return placed;
}

bool DateTyping::typeDigit(QChar digit) {
    int pos = m_cursor;
    if (isSeparator(pos)) ++pos;
    if (pos >= kLength) return false;
    m_text[pos] = digit;
    ++pos;
    // Typing the second digit of the day at place 1 leads to 2, a separator, so the cursor ends at
    // 3.
    if (isSeparator(pos)) ++pos;
    m_cursor = pos;
    return true;
}

bool DateTyping::typeSeparator() {
    switch (m_cursor) {
    case 2:
    case 5: // before a separator: past it
        ++m_cursor;
        return true;
    case 3:
    case 6: // the field before was filled and the cursor went past its separator already
        return true;
    case 1:
    case 4: { // one digit of the day or the month typed: it is the whole field
        const int start = m_cursor - 1;
        if (!isDigit(m_text.at(start))) return false;
        // The digit is copied right before its old place gets the zero: "5 /" with the cursor at 1
        // becomes "05/" with the cursor at 3.
        m_text[start + 1] = m_text.at(start);
        m_text[start] = QLatin1Char('0');
        m_cursor = start + 3;
        return true;
    }
    default: // nothing of the field typed yet, or inside the year
        return false;
    }
}

void DateTyping::backspace() {
    if (clearSelection()) return;
    int pos = m_cursor - 1;
    // From cursor 3 the place before is a separator, so the digit at 1 is emptied and the cursor
    // lands there.
    if (isSeparator(pos)) --pos;
    if (pos < 0) return;
    m_text[pos] = kBlank;
    m_cursor = pos;
}

void DateTyping::deleteForward() {
    if (clearSelection()) return;
    int pos = m_cursor;
    if (isSeparator(pos)) ++pos;
    if (pos >= kLength) return;
    m_text[pos] = kBlank;
    // Nothing moves up into the place, so the cursor goes on: Delete held down empties the field.
    m_cursor = pos + 1;
}

std::optional<QDate> DateTyping::read(const QString& text) {
    static const QRegularExpression digitsOnly(QStringLiteral("^(\\d{6}|\\d{8})$"));
    QString trimmed = text.trimmed();
    // "05032025" becomes "05/03/2025" and "050325" becomes "05/03/25".
    if (digitsOnly.match(trimmed).hasMatch())
        trimmed = trimmed.left(2) + kSeparator + trimmed.mid(2, 2) + kSeparator + trimmed.mid(4);
    QStringList parts = trimmed.split(kSeparator);
    if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
    for (QString& part : parts)
        part = part.trimmed();
    // A mask with a blank year, "05/03/    ", reads as day and month of the current year.
    if (parts.size() == 3 && parts.last().isEmpty()) parts.removeLast();
    // TryStrToDate would take a year of one or three digits, so a half-typed "202" is stopped
    // here.
    if (parts.size() == 3 && parts.last().size() != 2 && parts.last().size() != 4) return std::nullopt;
    QDate date;
    // Uses a newly built FormatSettings, not the shared defaults; its date separator must be '/'
    // to match the join.
    if (!TryStrToDate(parts.join(kSeparator), date, FormatSettings()) || !date.isValid()) return std::nullopt;
    return date;
}

// Checks the form only: "99/99/9999" passes here, and read() is what refuses it.
bool DateTyping::onTheWay(const QString& text) {
    static const QRegularExpression typing(
        QStringLiteral("^\\s*(\\d{0,8}|\\d{0,2}/\\d{0,2}(/\\d{0,4})?)\\s*$"));
    return inShape(text) || typing.match(text).hasMatch();
}

} // namespace talvo
