/*
 * Checks that the number and date columns of the host schema hold values of their declared kind.
 * The embedded path runs one query per column over the stored values; the server path compares
 * column types from the server's catalogue with the declarations of an embedded reference
 * database. Both take their list from declaredColumns, use kindOf to sort the declared types, skip
 * those of another kind, and return one readable line per mismatch.
 */
#include "host/db/StoredTypes.h"

#include "core/Variant.h"
#include "db/Connection.h"
#include "db/Cursor.h"
#include "db/Routine.h"
#include "host/db/HostDatabase.h"

#include <QRegularExpression>

namespace talvo::hostdb {

namespace {

using db::Connection;

// Reads the first `columns` values of each row as text. The cursor is closed on return, so callers
// can loop over the result and run further queries inside the loop.
QList<QStringList> rows(Connection& c, const QString& sql, int columns) {
    QList<QStringList> out;
    const auto cursor = c.query(sql);
    while (cursor->next()) {
        QStringList row;
        for (int i = 0; i < columns; ++i)
            row << cursor->value(i).asString();
        out << row;
    }
    return out;
}

// "TALVO_FIN__TIPO_COMISSAO" as the host names it: "TALVO_FIN.TIPO_COMISSAO".
QString hostName(const QString& table) {
    // Only the first double underscore becomes a dot, and only when something stands before it;
    // later ones remain part of the table name.
    QString name = table.toUpper();
    const qsizetype split = name.indexOf(QLatin1String("__"));
    if (split > 0) name.replace(split, 2, QLatin1Char('.'));
    return name;
}

// The declared kind of every column of the host tables, as the embedded schema declares them:
// "TALVO_FIN.TABLE.COLUMN" -> declared type.
QList<QStringList> declaredColumns(Connection& c) {
    // Each entry is {table, column, declared type}, with the table still in its "__" spelling, as
    // the embedded queries need it. Callers use hostName where the dotted form is wanted.
    QList<QStringList> out;
    for (const QStringList& table :
         rows(c,
              QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'TALVO%' "
                             "ORDER BY name"),
              1))
        for (const QStringList& column :
             rows(c, QStringLiteral("SELECT name, type FROM pragma_table_info('%1')").arg(table.value(0)), 2))
            out << QStringList{table.value(0), column.value(0), column.value(1)};
    return out;
}

QStringList embeddedMismatches(Connection& c) {
    QStringList found;
    for (const QStringList& column : declaredColumns(c)) {
        const StoredTypes::Kind kind = StoredTypes::kindOf(column.value(2));
        if (kind == StoredTypes::Kind::Other) continue;
        // Quoted, so that a column named like an SQL keyword is still read as a column.
        const QString name = QLatin1Char('"') + column.value(1) + QLatin1Char('"');
        // The condition selects the offending values. Nulls pass for both kinds. A date must be
        // text in the form 2024-05-01 13:45:00; a bare 2024-05-01 is reported. The pattern tests
        // the digits' shape and not the calendar, so a month 19 would pass.
        const QString wrong =
            kind == StoredTypes::Kind::Number
                ? QStringLiteral("typeof(%1) NOT IN ('integer', 'real', 'null')").arg(name)
                : QStringLiteral(
                      "%1 IS NOT NULL AND (typeof(%1) <> 'text' OR %1 NOT GLOB "
                      "'[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]')")
                      .arg(name);
        // One query fetches both the number of offending values and the smallest of them as a
        // sample, joined by a slash.
        const auto cursor = c.query(QStringLiteral("SELECT COUNT(*) || '/' || MIN(%1) FROM \"%2\" WHERE %3")
                                        .arg(name, column.value(0), wrong));
        // An aggregate without GROUP BY returns exactly one row, so the result of next() needs no
        // test.
        cursor->next();
        const QString result = cursor->value(0).asString();
        // Only the first slash separates: "2/01/02/2024" is reported as 2 values with the sample
        // "01/02/2024".
        if (!result.startsWith(QLatin1String("0/")) && result != QLatin1String("0"))
            found << QStringLiteral("%1.%2: %3 value(s) of another kind, e.g. '%4'")
                         .arg(hostName(column.value(0)), column.value(1),
                              result.section(QLatin1Char('/'), 0, 0), result.section(QLatin1Char('/'), 1));
    }
    return found;
}

QStringList serverMismatches(Connection& server) {
    QHash<QString, QString> serverTypes;
    // Keys are upper-cased SCHEMA.TABLE.COLUMN, the same form that is built from the declared
    // names below; the lookup depends on both sides agreeing.
    for (const QStringList& row :
         rows(server,
              QStringLiteral(
                  "SELECT upper(table_schema) || '.' || upper(table_name) || '.' || upper(column_name), "
                  "data_type FROM information_schema.columns WHERE table_schema IN ('talvo', "
                  "'talvo_fin', 'talvo_fis', 'talvo_ven')"),
              2))
        serverTypes.insert(row.value(0), row.value(1));
    QStringList found;
    // The server's catalogue knows only its own types, so the declared ones are taken from an
    // embedded database opened in memory.
    const auto reference = openMemoryDatabase(false);
    for (const QStringList& column : declaredColumns(*reference)) {
        const StoredTypes::Kind kind = StoredTypes::kindOf(column.value(2));
        if (kind == StoredTypes::Kind::Other) continue;
        const QString name = hostName(column.value(0)) + QLatin1Char('.') + column.value(1).toUpper();
        const auto type = serverTypes.constFind(name);
        if (type == serverTypes.constEnd()) continue; // a table the server keeps as a view
        // Matches the catalogue's type names by part: "int" covers smallint, integer and bigint,
        // "double" covers double precision, and the timestamp prefix covers the forms with and
        // without time zone.
        const bool holds =
            kind == StoredTypes::Kind::Number
                ? type->contains(QLatin1String("numeric")) || type->contains(QLatin1String("int")) ||
                      type->contains(QLatin1String("double")) || *type == QLatin1String("real")
                : type->startsWith(QLatin1String("timestamp")) || *type == QLatin1String("date");
        if (!holds)
            found << QStringLiteral("%1: declared %2, a %3 column on the server")
                         .arg(name, column.value(2), *type);
    }
    return found;
}

} // namespace

// A number type needs only to start the declaration, so NUMBER(7,2) is a Number, while DATE must
// stand alone, so DATETIME is Other. Case and surrounding blanks do not matter.
StoredTypes::Kind StoredTypes::kindOf(const QString& declared) {
    static const QRegularExpression number(
        QStringLiteral("^\\s*(NUMBER|NUMERIC|DECIMAL|INTEGER|INT|FLOAT|REAL|DOUBLE)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression date(QStringLiteral("^\\s*DATE\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (number.match(declared).hasMatch()) return Kind::Number;
    if (date.match(declared).hasMatch()) return Kind::Date;
    return Kind::Other;
}

QStringList StoredTypes::mismatches(Connection& connection) {
    // The host's own check: it reads every table, the role passwords included.
    const db::RoutineScope own;
    return connection.engine() == Connection::Engine::PostgreSQL ? serverMismatches(connection)
                                                                 : embeddedMismatches(connection);
}

} // namespace talvo::hostdb
