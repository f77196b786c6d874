/*
 * Stateless text functions on which the statement rewriting rests: quoting, conversion between one
 * text and its lines, and finding a marker line. The two markers are matched as exact text, so a
 * statement must carry them with the same blanks and capitals.
 */
#include "SqlText.h"

const QString SqlText::ClausulaWhere = QStringLiteral("/* Clausula WHERE */");
const QString SqlText::ClausulaOrderBy = QStringLiteral("/* Clausula ORDER BY */");

QString SqlText::quoteName(const QString& name) {
    QString inner = name;
    // Doubling keeps the quote part of the name: A"B becomes "A""B".
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString SqlText::quoteLiteral(const QString& value) {
    QString inner = value;
    inner.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

QString SqlText::text(const QStringList& lines) {
    QString result;
    for (const QString& line : lines)
        result += line + QLatin1Char('\n');
    return result;
}

QStringList SqlText::lines(const QString& text) {
    QStringList result;
    QString current;
    // Tells whether characters follow the last break. "a\n\nb\n" gives "a", "" and "b": the blank
    // line in the middle stays, and nothing is added after the final break.
    bool pending = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // Skips the LF of a CR LF pair, which would otherwise count as a second, empty line.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
            result << current;
            current.clear();
            pending = false;
        } else {
            current += c;
            pending = true;
        }
    }
    if (pending) result << current;
    return result;
}

QString SqlText::chopFinalBreak(const QString& text) {
    if (text.endsWith(QLatin1String("\r\n"))) return text.left(text.size() - 2);
    if (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        return text.left(text.size() - 1);
    return text;
}

QString SqlText::upperAZ(const QString& text) {
    QString result = text;
    for (QChar& c : result)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
    return result;
}

QString SqlText::lowerAZ(const QString& text) {
    QString result = text;
    for (QChar& c : result)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() - 'A' + 'a');
    return result;
}

int SqlText::lastLineContaining(const QStringList& lines, const QString& what) {
    // Searches from the end, so a marker inside a wrapped inner statement loses to the outer one
    // after it.
    for (int i = int(lines.size()) - 1; i >= 0; --i)
        if (lines.at(i).contains(what)) return i;
    return -1;
}
