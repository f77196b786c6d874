/*
 * Holds the lines in one list and emits changed() only after an edit is in place, so a directly
 * connected slot already reads the new text().
 */
#include "db/TSQLStrings.h"

#include <QRegularExpression>

namespace talvo::db {

void TSQLStrings::clear() {
    m_lines.clear();
    emit changed();
}

void TSQLStrings::add(const QString& line) {
    m_lines.append(line);
    emit changed();
}

QString TSQLStrings::text() const {
    return m_lines.join(QLatin1Char('\n'));
}

void TSQLStrings::setText(const QString& text) {
    // "\r\n" stands first so that it counts as one break: "a\r\nb" gives two lines, where "\r"
    // tried first would give three.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    m_lines = text.isEmpty() ? QStringList() : text.split(lineBreak);
    // A text ending in a line break has no empty last line.
    if (!m_lines.isEmpty() && m_lines.last().isEmpty()) m_lines.removeLast();
    emit changed();
}

void TSQLStrings::setAt(int index, const QString& line) {
    m_lines[index] = line;
    emit changed();
}

void TSQLStrings::insert(int index, const QString& line) {
    m_lines.insert(index, line);
    emit changed();
}

void TSQLStrings::removeAt(int index) {
    m_lines.removeAt(index);
    emit changed();
}

} // namespace talvo::db
