/*
 * Rewrites the embedded engine's SQL as PostgreSQL SQL by text substitution, without parsing it.
 * statements cuts a script at its semicolons; schema and data then pass each piece through their
 * own replacements and join the results with ";" again. The patterns rely on how the scripts are
 * written, including upper-case keywords and single spaces in the schema, so a new construct there
 * may need a new rule here.
 */
#include "host/db/PgHostScript.h"

#include "db/EDatabaseError.h"

#include <QRegularExpression>

namespace talvo::hostdb {

namespace {

const QString kSessionTable = QStringLiteral("TALVO__TALVO_SESSION");

// SCHEMA__NAME as the server's SCHEMA.NAME.
QString qualifyNames(QString text) {
    // The prefix must be a whole schema name followed by two underscores: TALVO_FIS__EMPRESA
    // becomes TALVO_FIS.EMPRESA, while TALVO_USER stays as it is.
    static const QRegularExpression name(QStringLiteral("\\b(TALVO|TALVO_FIN|TALVO_FIS|TALVO_VEN)__(\\w+)"));
    return text.replace(name, QStringLiteral("\\1.\\2"));
}

// The rows of TALVO_SEQUENCES as sequences: VALUE is the last value handed out.
QString sequences(const QString& insert) {
    static const QRegularExpression row(QStringLiteral("\\('([\\w.]+)',\\s*(\\d+)\\)"));
    QString out;
    // A sequence starts one past the stored value: ('TALVO.SQ_X', 12) gives CREATE SEQUENCE
    // TALVO.SQ_X START WITH 13.
    for (const auto& m : row.globalMatch(insert))
        out += QStringLiteral("CREATE SEQUENCE %1 START WITH %2;\n")
                   .arg(m.captured(1))
                   .arg(m.captured(2).toLongLong() + 1);
    // No recognised row means the script's layout changed; stopping here avoids a schema without
    // its sequences.
    if (out.isEmpty())
        throw db::EDatabaseError(QStringLiteral("Sequências do esquema não reconhecidas: %1").arg(insert));
    return out;
}

QString tableStatement(QString statement) {
    // The session rows carry the session they belong to (see sql/schema-pg.sql).
    if (statement.contains(kSessionTable + QStringLiteral(" ("))) {
        // Must come before qualifyNames, which would turn the table into TALVO.TALVO_SESSION, the
        // name the view takes.
        statement.replace(kSessionTable + QStringLiteral(" ("),
                          QStringLiteral("TALVO.TALVO_SESSION_DADOS (\n"
                                         "    SESSAO VARCHAR(64) DEFAULT TALVO.SESSAO_ATUAL() NOT NULL,"));
    }
    static const QRegularExpression dayOf(QStringLiteral("DATETIME\\(DATE\\(([\\w.]+)\\)\\)"));
    // Oracle's DATE holds a time to the second, which PostgreSQL's DATE would drop, hence
    // TIMESTAMP(0). The lookahead spares calls such as DATE(X).
    static const QRegularExpression dateType(QStringLiteral("\\bDATE\\b(?!\\s*\\()"));
    statement.replace(dayOf, QStringLiteral("DATE_TRUNC('day', \\1)::TIMESTAMP(0)"));
    statement.replace(dateType, QStringLiteral("TIMESTAMP(0)"));
    statement.replace(QRegularExpression(QStringLiteral("\\bVARCHAR2\\(")), QStringLiteral("VARCHAR("));
    statement.replace(QRegularExpression(QStringLiteral("\\bNUMBER\\b")), QStringLiteral("NUMERIC"));
    statement.replace(QRegularExpression(QStringLiteral("\\bBLOB\\b")), QStringLiteral("BYTEA"));
    statement.replace(QRegularExpression(QStringLiteral("\\bIFNULL\\(")), QStringLiteral("COALESCE("));
    return qualifyNames(statement);
}

} // namespace

QStringList PgHostScript::statements(const QString& script) {
    QStringList result;
    QString current;
    bool inString = false;
    for (const QString& line : script.split(QLatin1Char('\n'))) {
        // Inside a string that spans lines, a line starting with "--" is data and is kept.
        if (!inString && line.trimmed().startsWith(QLatin1String("--"))) continue;
        for (const QChar c : line) {
            // A doubled apostrophe flips the flag twice, so in 'D''OESTE; SP' the semicolon is
            // still inside the string.
            if (c == QLatin1Char('\'')) inString = !inString;
            if (c == QLatin1Char(';') && !inString) {
                if (!current.trimmed().isEmpty()) result.append(current.trimmed());
                current.clear();
            } else {
                current += c;
            }
        }
        // Splitting removed the line break; putting it back keeps words apart and multi-line
        // strings intact.
        current += QLatin1Char('\n');
    }
    // The last statement may lack its semicolon.
    if (!current.trimmed().isEmpty()) result.append(current.trimmed());
    return result;
}

QString PgHostScript::schema(const QString& embeddedSchema) {
    static const QRegularExpression index(QStringLiteral("^CREATE INDEX \\w+?__(\\w+) ON"));
    QString out;
    for (const QString& statement : statements(embeddedSchema)) {
        // The server has real sequences, so the table that imitates them is dropped and its rows
        // are turned into sequences instead.
        if (statement.startsWith(QLatin1String("CREATE TABLE TALVO_SEQUENCES"))) continue;
        if (statement.startsWith(QLatin1String("INSERT INTO TALVO_SEQUENCES"))) {
            out += sequences(statement);
            continue;
        }
        // An index lives in its table's schema: its name takes none.
        QString text = statement;
        // Done before tableStatement, since PostgreSQL rejects a schema in a new index's name:
        // CREATE INDEX TALVO_FIS__IX_A ON TALVO_FIS__A ends as CREATE INDEX IX_A ON TALVO_FIS.A.
        text.replace(index, QStringLiteral("CREATE INDEX \\1 ON"));
        out += tableStatement(text) + QStringLiteral(";\n");
    }
    return out;
}

QString PgHostScript::data(const QString& embeddedData) {
    static const QRegularExpression character(QStringLiteral("\\bchar\\((\\d+)\\)"),
                                              QRegularExpression::CaseInsensitiveOption);
    QString out;
    // PostgreSQL calls this function chr, so char(13) becomes chr(13). The loop takes a copy of
    // each statement because replace changes it in place.
    for (QString statement : statements(embeddedData))
        out += qualifyNames(statement.replace(character, QStringLiteral("chr(\\1)"))) + QStringLiteral(";\n");
    return out;
}

} // namespace talvo::hostdb
