/*
 * Turns table contents into sorted text and finds the first line where two such texts differ. A
 * dump taken before an operation and one taken after it can be compared this way, with the "== "
 * heading lines telling which table a difference belongs to.
 */
#include "TableDump.h"

#include "db/Connection.h"
#include "db/Cursor.h"

#include <QRegularExpression>

#include <algorithm>
#include <stdexcept>

namespace talvo::host {

namespace {

QString rowsOf(db::Connection& connection, const QString& table) {
    // A table name cannot be bound as a parameter and goes into the SQL as text, so its form is
    // checked first. One optional qualifier is allowed: A.B passes, A.B.C throws before the query
    // is sent.
    static const QRegularExpression name(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    if (!name.match(table).hasMatch())
        throw std::runtime_error(QStringLiteral("not a table name: %1").arg(table).toStdString());
    auto cursor = connection.query(QStringLiteral("SELECT * FROM %1").arg(table));
    QStringList header;
    for (int c = 0; c < cursor->columnCount(); ++c)
        header << cursor->columnName(c).toUpper();
    QStringList rows;
    while (cursor->next()) {
        QStringList values;
        for (int c = 0; c < cursor->columnCount(); ++c) {
            const Variant v = cursor->value(c);
            values << (v.isNull() ? QStringLiteral("NULL") : v.asString());
        }
        rows << values.join(QStringLiteral(" | "));
    }
    // Rows are sorted as text, so "10" comes before "9"; only the same order in both dumps
    // matters.
    std::sort(rows.begin(), rows.end());
    return QStringLiteral("== %1 (%2)\n").arg(table.toUpper(), header.join(QStringLiteral(" | "))) +
           (rows.isEmpty() ? QString() : rows.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

} // namespace

QString TableDump::text(db::Connection& connection, const QStringList& tables) {
    QString dump;
    for (const QString& table : tables)
        dump += rowsOf(connection, table);
    return dump;
}

QString TableDump::firstDifference(const QString& before, const QString& after) {
    const QStringList a = before.split(QLatin1Char('\n'));
    const QStringList b = after.split(QLatin1Char('\n'));
    QString table;
    // Lines are compared by position. With rows 1, 3 before and 1, 2, 3 after, the result reports
    // before "3", now "2". Past the end of the shorter text value(i) is empty, and the size tests
    // tell that from a line that really is empty.
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const QString left = a.value(i), right = b.value(i);
        if (left.startsWith(QLatin1String("== "))) table = left.mid(3);
        if (left != right)
            return QStringLiteral("%1: before \"%2\", now \"%3\"")
                .arg(table, i < a.size() ? left : QStringLiteral("(no row)"),
                     i < b.size() ? right : QStringLiteral("(no row)"));
    }
    return {};
}

} // namespace talvo::host
