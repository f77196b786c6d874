/*
 * Turns a failed libpq result into an EDatabaseError whose text mostly follows Oracle's numbered
 * messages. pgErrorFields first copies the server's diagnostics into strings, so they no longer
 * depend on the PGresult, and pgErrorFrom then chooses the text from the SQLSTATE and, for some
 * codes, from the SQL that failed. The checks run from top to bottom and the first match returns,
 * so a narrow case has to stand before the broader one it belongs to. The wording matters to
 * callers: PgSession::execute looks for the ORA-00904 prefix.
 */
#include "PgErrors.h"

#include "db/Routine.h"

#include <QRegularExpression>

namespace talvo::db {

namespace {

// Schema "sales" and name "uk_item" give SALES.UK_ITEM; with schema "public" or none the result is
// UK_ITEM.
QString qualified(const PgErrorFields& f, const QString& name) {
    return (f.schema.isEmpty() || f.schema == QLatin1String("public") ? name
                                                                      : f.schema + QLatin1Char('.') + name)
        .toUpper();
}

// The first name in double quotes of the server's message ("relation \"x\" does not exist").
QString quotedName(const QString& message) {
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]+)\""));
    const auto m = quoted.match(message);
    return m.hasMatch() ? m.captured(1).toUpper() : QString();
}

// The table a DML statement writes ("DELETE FROM X", "INSERT INTO X", "UPDATE X").
QString targetTable(const QString& sql) {
    // DELETE FROM has to come before the bare DELETE: the other way round, "DELETE FROM item"
    // would match with FROM captured as the table.
    static const QRegularExpression target(
        QStringLiteral("^\\s*(?:DELETE\\s+FROM|DELETE|INSERT\\s+INTO|UPDATE)\\s+([\\w$#.\"]+)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = target.match(sql);
    // Quotes are dropped after the match, so "App"."Item" becomes APP.ITEM. A statement that
    // starts with another word, such as WITH, gives "?".
    return m.hasMatch() ? m.captured(1).remove(QLatin1Char('"')).toUpper() : QStringLiteral("?");
}

} // namespace

// Both pointers may be null: without a result the text comes from the connection, and without
// either the fields stay empty.
PgErrorFields pgErrorFields(const PGresult* result, PGconn* conn) {
    PgErrorFields f;
    const auto field = [&](int code) {
        const char* v = result ? PQresultErrorField(result, code) : nullptr;
        return v ? QString::fromUtf8(v) : QString();
    };
    f.sqlState = field(PG_DIAG_SQLSTATE);
    f.message = field(PG_DIAG_MESSAGE_PRIMARY);
    f.schema = field(PG_DIAG_SCHEMA_NAME);
    f.table = field(PG_DIAG_TABLE_NAME);
    f.column = field(PG_DIAG_COLUMN_NAME);
    f.constraint = field(PG_DIAG_CONSTRAINT_NAME);
    // With no primary message, the result's whole error text is used, then the connection's. These
    // end in a line break, hence the trim.
    if (f.message.isEmpty()) {
        const char* m = result ? PQresultErrorMessage(result) : nullptr;
        if (!m || !*m) m = conn ? PQerrorMessage(conn) : "";
        f.message = QString::fromUtf8(m).trimmed();
    }
    // A lost connection often comes without an SQLSTATE. 08006, the standard connection failure
    // code, leads pgErrorFrom to its class 08 branch; a code the server did send is kept.
    if (f.sqlState.isEmpty() && conn && PQstatus(conn) != CONNECTION_OK) f.sqlState = QStringLiteral("08006");
    return f;
}

EDatabaseError pgErrorFrom(const PgErrorFields& f, const QString& sql) {
    const QString& s = f.sqlState;
    const auto ora = [](const QString& text) { return EDatabaseError(text); };
    // A routine raised its own Oracle-style error: that text is the message.
    static const QRegularExpression own(QStringLiteral("^ORA-\\d{5}"));
    // Tested before the SQLSTATE, so the routine's own text wins whatever code it was raised with.
    if (own.match(f.message).hasMatch()) return ora(f.message);
    if (s == QLatin1String("23505"))
        return ora(
            QStringLiteral("ORA-00001: unique constraint (%1) violated").arg(qualified(f, f.constraint)));
    // The server uses one code for both sides of a foreign key, so the verb of the statement
    // decides: DELETE means that children remain, anything else that the parent is missing.
    if (s == QLatin1String("23503")) {
        if (sql.trimmed().startsWith(QLatin1String("DELETE"), Qt::CaseInsensitive))
            return ora(QStringLiteral("ORA-02292: integrity constraint (%1) violated - child record found")
                           .arg(targetTable(sql)));
        return ora(QStringLiteral("ORA-02291: integrity constraint (%1) violated - parent key not found")
                       .arg(targetTable(sql)));
    }
    if (s == QLatin1String("23502")) {
        // Each part is quoted by itself: schema sales, table item, column code give
        // "SALES"."ITEM"."CODE", and in public just "ITEM"."CODE".
        QStringList parts;
        if (!f.schema.isEmpty() && f.schema != QLatin1String("public")) parts << f.schema.toUpper();
        parts << f.table.toUpper() << f.column.toUpper();
        for (QString& p : parts)
            p = QLatin1Char('"') + p + QLatin1Char('"');
        return ora(
            QStringLiteral("ORA-01400: cannot insert NULL into (%1)").arg(parts.join(QLatin1Char('.'))));
    }
    if (s == QLatin1String("23514"))
        return ora(
            QStringLiteral("ORA-02290: check constraint (%1) violated").arg(qualified(f, f.constraint)));
    // A missing sequence has the same code as a missing table. It is told apart by finding
    // nextval('name') in the SQL, which must happen before the general 42P01 case below.
    if (s == QLatin1String("42P01") &&
        sql.contains(QStringLiteral("nextval('%1')").arg(quotedName(f.message)), Qt::CaseInsensitive))
        return ora(QStringLiteral("ORA-02289: sequence does not exist (%1)").arg(quotedName(f.message)));
    if (s == QLatin1String("42P01"))
        return ora(QStringLiteral("ORA-00942: table or view does not exist (%1)").arg(quotedName(f.message)));
    // The message for an unknown function carries its signature without double quotes, so
    // quotedName finds nothing and the whole message stands in.
    if (s == QLatin1String("42703") || s == QLatin1String("42883"))
        return ora(QStringLiteral("ORA-00904: \"%1\": invalid identifier")
                       .arg(quotedName(f.message).isEmpty() ? f.message : quotedName(f.message)));
    if (s == QLatin1String("42809") && f.message.contains(QLatin1String("is a procedure"))) {
        // A procedure named inside a query: the server's name SCHEMA.PACKAGE__NAME as the layer's.
        QString name = f.message.section(QLatin1Char(' '), 0, 0).toUpper();
        // The first word can hold the start of the argument list: "pkg__calc(timestamp without
        // time zone) is a procedure" gives PKG__CALC(TIMESTAMP, the cut leaves PKG__CALC, and the
        // replacement below makes it PKG.CALC.
        const qsizetype paren = name.indexOf(QLatin1Char('('));
        if (paren >= 0) name.truncate(paren);
        return ora(Routine::calledInExpression(name.replace(QStringLiteral("__"), QStringLiteral("."))));
    }
    if (s == QLatin1String("42601"))
        return ora(QStringLiteral("ORA-00933: SQL command not properly ended (%1)").arg(f.message));
    if (s == QLatin1String("42702"))
        return ora(QStringLiteral("ORA-00918: column ambiguously defined (%1)").arg(quotedName(f.message)));
    if (s == QLatin1String("42P07"))
        return ora(
            QStringLiteral("ORA-00955: name is already used by an existing object (%1)").arg(f.message));
    if (s == QLatin1String("22012")) return ora(QStringLiteral("ORA-01476: divisor is equal to zero"));
    if (s == QLatin1String("22P02"))
        return ora(QStringLiteral("ORA-01722: invalid number (%1)").arg(f.message));
    if (s == QLatin1String("22001"))
        return ora(QStringLiteral("ORA-12899: value too large for column (%1)").arg(f.message));
    if (s == QLatin1String("22003"))
        return ora(
            QStringLiteral("ORA-01438: value larger than specified precision allowed for this column"));
    if (s == QLatin1String("22007") || s == QLatin1String("22008"))
        return ora(QStringLiteral("ORA-01861: literal does not match format string (%1)").arg(f.message));
    if (s == QLatin1String("40P01") || s == QLatin1String("40001"))
        return ora(QStringLiteral("ORA-00060: deadlock detected while waiting for resource"));
    if (s == QLatin1String("55P03"))
        return ora(QStringLiteral("ORA-00054: resource busy and acquire with NOWAIT specified"));
    if (s == QLatin1String("57014"))
        return ora(QStringLiteral("ORA-01013: user requested cancel of current operation"));
    if (s == QLatin1String("42501"))
        return ora(QStringLiteral("ORA-01031: insufficient privileges (%1)").arg(f.message));
    if (s == QLatin1String("42P02"))
        return ora(QStringLiteral("ORA-01008: not all variables bound (%1)").arg(f.message));
    // Whole classes are matched by prefix here. 57014, a cancelled statement, does not begin with
    // 57P and has already returned above.
    if (s.startsWith(QLatin1String("08")) || s.startsWith(QLatin1String("57P")))
        return EDatabaseError(
            QString::fromUtf8("A conexão com o servidor de banco de dados foi perdida ou recusada."),
            f.message);
    if (s.startsWith(QLatin1String("53")))
        return EDatabaseError(
            QString::fromUtf8("O servidor de banco de dados está sem recursos (disco, memória "
                              "ou conexões); tente de novo em instantes."),
            f.message);
    // A code without a case of its own keeps the server's message unchanged.
    return ora(f.message);
}

} // namespace talvo::db
