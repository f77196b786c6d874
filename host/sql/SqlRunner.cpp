/*
 * Runs one SQL statement and writes its result as tab-separated text. A query gives a header line
 * and then one line per row; another statement gives the number returned by execute. Values pass
 * through format, with the national settings when they are present, and text is escaped so that a
 * tab in the output always separates columns and a line break always ends a row.
 */
#include "host/sql/SqlRunner.h"

#include "db/Connection.h"
#include "db/Cursor.h"
#include "db/SqlTranslator.h"

#include <QLocale>
#include <QStringList>

namespace talvo::hostsql {

namespace {

// Uses the shortest digits that read back as the same double. If that has an exponent, it is
// rewritten with 15 decimals and trimmed: 1e-7 becomes 0.000000100000000 and then 0.0000001. The
// loop stops once the point is gone, so the zeros of 100000000000000000000 survive.
QString formatNumber(double value) {
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('e'))) return text;
    // Very large or very small magnitudes: plain digits all the same.
    text = QString::number(value, 'f', 15);
    while (text.contains(QLatin1Char('.')) &&
           (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
        text.chop(1);
    return text;
}

// The backslash is escaped as well, so a real tab, written \t, stays distinct from a backslash
// followed by the letter t, written \\t.
QString escapeText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

// Null gives an empty field, which reads the same as an empty string. A blob shows only its size.
QString SqlRunner::format(const Variant& value) {
    switch (value.type()) {
    case Variant::Type::Null:
        return {};
    case Variant::Type::Bool:
        return value.asBool() ? QStringLiteral("1") : QStringLiteral("0");
    case Variant::Type::Int:
        return QString::number(value.asInteger());
    case Variant::Type::Float:
        return formatNumber(value.asFloat());
    case Variant::Type::DateTime:
        return value.asDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case Variant::Type::Blob:
        return QStringLiteral("<BLOB %1 bytes>").arg(value.asBlob().size());
    case Variant::Type::String:
        break;
    }
    return escapeText(value.asString());
}

QString SqlRunner::format(const Variant& value, const FormatSettings& national) {
    // The user's decimal separator; no grouping, so that codes and numbers of documents read as they are.
    QString text = format(value);
    // Only floats are changed: 1234.5 becomes 1234,5 with a decimal comma, while a string holding
    // "1.5" keeps its point.
    if (value.type() == Variant::Type::Float) text.replace(QLatin1Char('.'), national.decimalSeparator);
    return text;
}

void SqlRunner::run(const QString& statement) {
    const db::SqlTarget target = m_connection.engine() == db::Connection::Engine::PostgreSQL
                                     ? db::SqlTarget::PostgreSQL
                                     : db::SqlTarget::SQLite;
    // The translation serves only to learn the statement's kind; the connection is given the
    // original text.
    if (db::SqlTranslator::translate(statement, target)->kind != db::TranslatedStatement::Query) {
        m_out << m_connection.execute(statement) << '\n';
        m_out.flush();
        return;
    }
    auto cursor = m_connection.query(statement);
    QStringList line;
    // The header is written before the first row is fetched, so a query without rows still shows
    // its columns.
    for (int i = 0; i < cursor->columnCount(); ++i)
        line.append(escapeText(cursor->columnName(i)));
    m_out << line.join(QLatin1Char('\t')) << '\n';
    while (cursor->next()) {
        line.clear();
        for (int i = 0; i < cursor->columnCount(); ++i)
            line.append(m_national ? format(cursor->value(i), *m_national) : format(cursor->value(i)));
        m_out << line.join(QLatin1Char('\t')) << '\n';
    }
    m_out.flush();
}

} // namespace talvo::hostsql
