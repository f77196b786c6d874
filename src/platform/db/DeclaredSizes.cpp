/*
 * Makes SQLite check written values against the declared column types, which it does not enforce
 * by itself. guard() finds the table that an INSERT or UPDATE writes, and guardTable() turns its
 * column declarations into calls of the talvo_check functions inside temporary BEFORE triggers,
 * one for inserts and one for updates. The triggers live in the connection's temp schema, so the
 * database file is unchanged and each connection needs its own. A trigger's name carries a hash of
 * its checks, which is how ensureTriggers() tells a current trigger from an outdated one.
 */
#include "DeclaredSizes.h"

#include "ConnectionPrivate.h"
#include "db/EDatabaseError.h"

#include <QHash>
#include <QPair>
#include <QRegularExpression>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>

namespace talvo::db {

namespace {

// Doubles the quote inside the name, as SQL asks: A"B becomes "A""B". Serves both identifiers (")
// and text literals (').
QString quoted(const QString& name, QChar quote) {
    return quote + QString(name).replace(quote, QString(2, quote)) + quote;
}

// The table an INSERT or UPDATE writes, as the engine knows it; empty for other statements.
QString writtenTable(const QString& sql) {
    // Captures the name after an optional OR clause and an optional "main." prefix, either quoted
    // or plain: UPDATE OR IGNORE main.CLIENTE gives CLIENTE.
    static const QRegularExpression target(
        QStringLiteral(
            "^\\s*(?:INSERT\\s+(?:OR\\s+\\w+\\s+)?INTO|REPLACE\\s+INTO|UPDATE(?:\\s+OR\\s+\\w+)?)\\s+"
            "(?:main\\s*\\.\\s*)?(\"(?:[^\"]|\"\")+\"|[\\w$#]+)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = target.match(sql);
    if (!m.hasMatch()) return {};
    QString name = m.captured(1);
    if (name.startsWith(QLatin1Char('"')))
        name = name.mid(1, name.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return name;
}

// Runs one statement that returns rows and gives them as texts.
QList<QStringList> rowsOf(ConnectionPrivate& d, const QString& sql, const QString& bound = QString()) {
    // Prepared directly and finalized here, so these lookups do not enter the cache of idle
    // statements. The guard also covers fail(), which throws.
    sqlite3_stmt* stmt = d.prepare(sql);
    struct Finalize {
        sqlite3_stmt* s;
        ~Finalize() { sqlite3_finalize(s); }
    } finalize{stmt};
    const QByteArray value = bound.toUtf8();
    // A null string means that the statement has no parameter; an empty one would still be bound.
    if (!bound.isNull())
        sqlite3_bind_text(stmt, 1, value.constData(), static_cast<int>(value.size()), SQLITE_STATIC);
    QList<QStringList> rows;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QStringList row;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i)
            row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                     sqlite3_column_bytes(stmt, i));
        rows << row;
    }
    if (rc != SQLITE_DONE) d.fail(rc, sql);
    return rows;
}

// "TALVO_FIN__TIPO_COMISSAO" and "NOME" as Oracle names the column: "TALVO_FIN"."TIPO_COMISSAO"."NOME".
QString oracleColumn(const QString& table, const QString& column) {
    QStringList parts;
    // A name that begins with the two underscores has no schema part and stays whole, as does a
    // table outside the TALVO schemas: CLIENTE and NOME give "CLIENTE"."NOME".
    const qsizetype split = table.indexOf(QLatin1String("__"));
    if (split > 0 && table.startsWith(QLatin1String("TALVO"), Qt::CaseInsensitive))
        parts << table.left(split) << table.mid(split + 2);
    else
        parts << table;
    parts << column;
    for (QString& p : parts)
        p = QLatin1Char('"') + p.toUpper() + QLatin1Char('"');
    return parts.join(QLatin1Char('.'));
}

// The trigger's body: one check per sized column of the table.
QString checks(const QList<QStringList>& columns, const QString& table, bool update) {
    // Each entry of columns is cid, name and type, in the order guardTable() selects them; columns
    // without a limit add no call, and a table without any gives an empty body.
    QStringList calls;
    for (const QStringList& column : columns) {
        const DeclaredSizes::Limit limit = DeclaredSizes::limitOf(column.value(2));
        if (!limit.kind) continue;
        const QString name = quoted(column.value(1), QLatin1Char('"'));
        // An update passes NULL for a column whose value stays the same, so a row that already
        // holds an oversized value can still have its other columns changed. IS NOT compares NULLs
        // as values, where <> would give NULL.
        const QString value = update
                                  ? QStringLiteral("CASE WHEN NEW.%1 IS NOT OLD.%1 THEN NEW.%1 END").arg(name)
                                  : QStringLiteral("NEW.") + name;
        const QString label = quoted(oracleColumn(table, column.value(1)), QLatin1Char('\''));
        if (limit.kind == 'F' || limit.kind == 'D') {
            calls << QStringLiteral("%1(%2, %3)")
                         .arg(limit.kind == 'F' ? QLatin1String("talvo_check_number")
                                                : QLatin1String("talvo_check_date"),
                              label, value);
            continue;
        }
        // Texts pass their length and NULL for the scale; numbers pass precision and scale, so
        // NUMBER(15,2) ends in 15, 2 and the value.
        calls << (limit.kind == 'T' ? QStringLiteral("talvo_check_size(%1, %2, NULL, %3)")
                                          .arg(label)
                                          .arg(limit.length)
                                          .arg(value)
                                    : QStringLiteral("talvo_check_size(%1, %2, %3, %4)")
                                          .arg(label)
                                          .arg(limit.precision)
                                          .arg(limit.scale)
                                          .arg(value));
    }
    return calls.join(QStringLiteral(", "));
}

// Makes the size triggers of the table exactly `wanted` (name and statement), dropping the others.
void ensureTriggers(ConnectionPrivate& d, const QString& table,
                    const QList<QPair<QString, QString>>& wanted) {
    // The table name is compared exactly, so it must be spelled as it was when the triggers were
    // made; guard() therefore passes the name the table was created with.
    const QList<QStringList> existing =
        rowsOf(d,
               QStringLiteral("SELECT name FROM temp.sqlite_master WHERE type = 'trigger' AND tbl_name = ?1 "
                              "AND name LIKE 'talvo_size_%'"),
               table);
    QStringList present;
    for (const QStringList& row : existing) {
        const QString name = row.value(0);
        const bool keep =
            std::any_of(wanted.begin(), wanted.end(), [&](const auto& w) { return w.first == name; });
        if (keep)
            present << name;
        else
            d.execPlain(QStringLiteral("DROP TRIGGER temp.%1")
                            .arg(quoted(name, QLatin1Char('"')))
                            .toUtf8()
                            .constData());
    }
    // A trigger already present under its name has the same checks, so for an unchanged table
    // nothing is dropped or created.
    for (const auto& [name, sql] : wanted)
        if (!present.contains(name)) d.execPlain(sql.toUtf8().constData());
}

} // namespace

// Kind T is a sized text, N a sized number, F a number without a size and D a date; other types
// have no kind and no check. VARCHAR2(40 CHAR) gives T with length 40, NUMBER(10) gives N with
// precision 10 and scale 0, and NUMBER gives F.
DeclaredSizes::Limit DeclaredSizes::limitOf(const QString& declaredType) {
    static const QRegularExpression sized(
        QStringLiteral("^\\s*(N?VARCHAR2?|N?CHAR|VARCHAR|NUMBER|NUMERIC|DECIMAL)\\s*\\(\\s*(\\d+)\\s*(?:CHAR|"
                       "BYTE)?\\s*(?:,\\s*(-?\\d+)\\s*)?\\)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression unsized(
        QStringLiteral("^\\s*(NUMBER|NUMERIC|DECIMAL|INTEGER|INT|FLOAT|REAL|DOUBLE PRECISION|DATE)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = sized.match(declaredType);
    Limit limit;
    if (!m.hasMatch()) {
        const auto plain = unsized.match(declaredType);
        if (plain.hasMatch())
            limit.kind =
                plain.captured(1).compare(QLatin1String("DATE"), Qt::CaseInsensitive) == 0 ? 'D' : 'F';
        return limit;
    }
    const QString type = m.captured(1).toUpper();
    bool ok = false;
    // Twelve digits always fit a qint64, so an absurdly long size cannot fail the conversion.
    const qint64 size = m.captured(2).left(12).toLongLong(&ok);
    if (!ok || size <= 0) return limit;
    if (type.contains(QLatin1String("CHAR"))) {
        limit.kind = 'T';
        limit.length = size;
    } else {
        limit.kind = 'N';
        // Oracle's NUMBER has at most 38 digits of precision and a scale from -84 to 127; a
        // missing scale reads as 0.
        limit.precision = static_cast<int>(std::min<qint64>(size, 38));
        limit.scale = std::clamp(m.captured(3).toInt(), -84, 127);
    }
    return limit;
}

// Has to run before the statement itself, since a trigger checks only the writes that come after
// its creation.
void DeclaredSizes::guard(ConnectionPrivate& d, const QString& sql) {
    const QString written = writtenTable(sql);
    if (written.isEmpty()) return;
    // The table's name as it was created; none for a view, a temporary table, or no table at all.
    const QList<QStringList> table =
        rowsOf(d,
               QStringLiteral(
                   "SELECT name FROM main.sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE"),
               written);
    if (!table.isEmpty()) guardTable(d, table.first().value(0));
}

void DeclaredSizes::guardTable(ConnectionPrivate& d, const QString& table) {
    const QList<QStringList> columns =
        rowsOf(d, QStringLiteral("SELECT cid, name, type FROM pragma_table_info(?1, 'main')"), table);
    QList<QPair<QString, QString>> wanted;
    // Inserts and updates have different bodies, hence two triggers. A table without limits leaves
    // wanted empty, and ensureTriggers() then drops the triggers it still has.
    for (const bool update : {false, true}) {
        const QString body = checks(columns, table, update);
        if (body.isEmpty()) continue;
        // The name tells the checks apart, so that a changed table gets new triggers.
        const QString name = QStringLiteral("talvo_size_%1_%2_%3")
                                 .arg(table, update ? QLatin1String("u") : QLatin1String("i"))
                                 .arg(qHash(body, 0), 0, 16);
        // The strings are filled in by a single arg() call, so a percent marker inside a name or
        // the body is not replaced in turn.
        wanted.append(
            {name, QStringLiteral("CREATE TEMP TRIGGER %1 BEFORE %2 ON main.%3 BEGIN SELECT %4; END")
                       .arg(quoted(name, QLatin1Char('"')),
                            update ? QLatin1String("UPDATE") : QLatin1String("INSERT"),
                            quoted(table, QLatin1Char('"')), body)});
    }
    ensureTriggers(d, table, wanted);
}

} // namespace talvo::db
