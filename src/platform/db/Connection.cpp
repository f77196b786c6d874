/*
 * Runs translated SQL against an embedded SQLite file or a PostgreSQL server, chosen once at open
 * by the form of the address. A statement is translated, its parameters are matched to slots, and
 * it goes to the server session or to a SQLite statement taken from a pool. Two pools save
 * preparation: idle pieces per translation, and repeated statements lent out as CachedStatement.
 * Session reads are kept as whole results and dropped when a statement, a rollback or another
 * session may have changed them. SQLite failures are reworded before they reach the caller, mostly
 * as ORA messages.
 */
#include "db/Connection.h"

#include "ConnectionPrivate.h"
#include "DeclaredSizes.h"
#include "PgSession.h"
#include "SqlFunctions.h"
#include "db/Cursor.h"
#include "db/EDatabaseError.h"
#include "db/FaultInjection.h"
#include "db/Routine.h"
#include "db/SqlTranslator.h"
#include "db/StatementTrace.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QUrl>

#include <sqlite3.h>

namespace talvo::db {

namespace {

// "TALVO_FIN__TIPO_COMISSAO" back to the name the host knows, "TALVO_FIN.TIPO_COMISSAO".
QString oracleName(QString name) {
    // The schema suffix is optional, so "TALVO__X" becomes "TALVO.X" just as "TALVO_FIN__X"
    // becomes "TALVO_FIN.X". Other double underscores in a name stay as they are.
    static const QRegularExpression stored(QStringLiteral("\\b(TALVO(?:_FIN|_FIS|_VEN)?)__"),
                                           QRegularExpression::CaseInsensitiveOption);
    return name.replace(stored, QStringLiteral("\\1."));
}

// The table a DML statement writes ("DELETE FROM X", "INSERT INTO X", "UPDATE X").
QString writtenTableName(const QString& sql) {
    // Expects the stored form of the name, where schema and table are one word: "UPDATE
    // TALVO_FIN__X SET ..." captures TALVO_FIN__X and yields TALVO_FIN.X. A statement of another
    // shape yields "?", so the message can still be built.
    static const QRegularExpression target(
        QStringLiteral("^\\s*(?:DELETE\\s+FROM|INSERT\\s+INTO|UPDATE)\\s+([\\w$#\"]+)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = target.match(sql);
    return m.hasMatch() ? oracleName(m.captured(1)).toUpper() : QStringLiteral("?");
}

// Chooses first by the extended result code, which tells the kinds of constraint apart, and then
// by the wording of SQLite's message. The wording tests depend on SQLite's English texts, so a
// changed text falls through to the last line, which only restores the table names.
QString oracleMessage(int extended, const QString& message, const QString& sql) {
    const auto after = [&](const QString& prefix) {
        return oracleName(message.mid(message.indexOf(prefix) + prefix.size()).trimmed());
    };
    switch (extended) {
    // SQLite names the columns here and not the constraint, so the parentheses hold the columns:
    // "UNIQUE constraint failed: TALVO_FIN__T.A" gives (TALVO_FIN.T.A).
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return QStringLiteral("ORA-00001: unique constraint (%1) violated")
            .arg(after(QStringLiteral("failed:")).toUpper());
    // Each part gets its own quotes. "NOT NULL constraint failed: TALVO_FIN__T.A" is first turned
    // into TALVO_FIN.T.A, then split at the dots and joined again as "TALVO_FIN"."T"."A".
    case SQLITE_CONSTRAINT_NOTNULL: {
        QStringList parts = after(QStringLiteral("failed:")).toUpper().split(QLatin1Char('.'));
        for (QString& p : parts)
            p = QLatin1Char('"') + p + QLatin1Char('"');
        return QStringLiteral("ORA-01400: cannot insert NULL into (%1)").arg(parts.join(QLatin1Char('.')));
    }
    // SQLite's foreign key message names neither table nor constraint, so both answers are worked
    // out from the statement: its first word picks the child or parent wording, and the table it
    // writes stands in for the constraint name.
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        if (sql.trimmed().startsWith(QLatin1String("DELETE"), Qt::CaseInsensitive))
            return QStringLiteral("ORA-02292: integrity constraint (%1) violated - child record found")
                .arg(writtenTableName(sql));
        return QStringLiteral("ORA-02291: integrity constraint (%1) violated - parent key not found")
            .arg(writtenTableName(sql));
    case SQLITE_CONSTRAINT_CHECK:
        return QStringLiteral("ORA-02290: check constraint (%1) violated")
            .arg(after(QStringLiteral("failed:")).toUpper());
    default:
        break;
    }
    if (message.startsWith(QLatin1String("no such table:")))
        return QStringLiteral("ORA-00942: table or view does not exist (%1)")
            .arg(after(QStringLiteral("table:")).toUpper());
    if (message.startsWith(QLatin1String("no such column:")))
        return QStringLiteral("ORA-00904: \"%1\": invalid identifier")
            .arg(after(QStringLiteral("column:")).toUpper());
    if (message.startsWith(QLatin1String("no such function:")))
        return QStringLiteral("ORA-00904: \"%1\": invalid identifier")
            .arg(after(QStringLiteral("function:")).toUpper());
    if (message.contains(QLatin1String("syntax error")))
        return QStringLiteral("ORA-00933: SQL command not properly ended (%1)").arg(oracleName(message));
    if (message.contains(QLatin1String("incomplete input")))
        return QStringLiteral("ORA-00921: unexpected end of SQL command");
    if (extended == SQLITE_TOOBIG)
        return QStringLiteral("ORA-01489: result of string concatenation is too long");
    if (message.startsWith(QLatin1String("Expression tree is too large")) ||
        message.contains(QLatin1String("parser stack overflow")))
        return QStringLiteral("ORA-00900: invalid SQL statement (%1)").arg(message);
    // The text before the function name, with its closing space, is 38 characters long, so mid(38)
    // starts at the name: "wrong number of arguments to function nvl()" leaves "nvl()", which is
    // then shown as NVL.
    if (message.startsWith(QLatin1String("wrong number of arguments to function")))
        return QStringLiteral("ORA-00909: invalid number of arguments (%1)")
            .arg(message.mid(38).remove(QStringLiteral("()")).toUpper());
    if (message.startsWith(QLatin1String("ambiguous column name:")))
        return QStringLiteral("ORA-00918: column ambiguously defined (%1)")
            .arg(after(QStringLiteral("name:")).toUpper());
    if (message.startsWith(QLatin1String("table ")) && message.endsWith(QLatin1String("already exists")))
        return QStringLiteral("ORA-00955: name is already used by an existing object (%1)")
            .arg(oracleName(message));
    return oracleName(message);
}

// An engine failure as the user reads it: the Oracle-style text when it has one, else (a file that is
// read-only, damaged, busy or out of room) a message in Portuguese with the engine's text as detail.
EDatabaseError engineError(int extended, const QString& message, const QString& sql) {
    const auto plain = [&](const char* text) { return EDatabaseError(QString::fromUtf8(text), message); };
    // The low byte of an extended code is its primary code, so one case covers a whole family:
    // SQLITE_IOERR_READ is 266, and 266 & 0xFF is 10, SQLITE_IOERR. The full code still goes to
    // oracleMessage, which needs the detail.
    switch (extended & 0xFF) {
    case SQLITE_READONLY:
        return plain("A base de dados está aberta somente para leitura: não é possível gravar nela.");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return plain("O arquivo da base de dados está danificado ou não é uma base de dados.");
    case SQLITE_CANTOPEN:
        return plain("Não foi possível abrir o arquivo da base de dados.");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return plain("A base de dados está ocupada por outro processo; tente de novo em instantes.");
    case SQLITE_FULL:
        return plain("Não há espaço em disco para gravar na base de dados.");
    case SQLITE_IOERR:
        return plain("Falha de leitura ou gravação no arquivo da base de dados.");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return plain("O acesso à base de dados foi negado.");
    default:
        return EDatabaseError(oracleMessage(extended, message, sql));
    }
}

// The values stand in the order of the statement's paramNames, one for each slot, whatever order
// the caller gave them in. The shared pointer keeps the translation alive for as long as the run
// needs it.
struct PreparedRun {
    std::shared_ptr<const TranslatedStatement> statement;
    std::vector<Variant> values;
};

} // namespace

// Maps each of the caller's parameters to a slot in names, or to -1 when it fills none. Named
// parameters choose first, then the unnamed ones take the free slots from left to right. With
// names {A, B} and parameters "" and ":B", the second takes slot 1 and the first then gets slot 0,
// so the result is {0, 1}.
std::vector<qsizetype> parameterSlots(const QStringList& names, qsizetype count,
                                      const std::function<QString(qsizetype)>& nameAt) {
    std::vector<qsizetype> targets(static_cast<size_t>(count), -1);
    std::vector<bool> given(static_cast<size_t>(names.size()), false);
    for (qsizetype k = 0; k < count; ++k) {
        const QString name = nameAt(k);
        if (name.isEmpty()) continue;
        const auto index = names.indexOf(name.startsWith(QLatin1Char(':')) ? name.mid(1) : name);
        // indexOf is case-sensitive; the names are few, so look again ignoring case.
        qsizetype found = index;
        if (found < 0)
            for (qsizetype i = 0; i < names.size(); ++i)
                if (names[i].compare(name, Qt::CaseInsensitive) == 0) found = i;
        // A slot is filled once. A second parameter with the same name keeps -1 and its value is
        // not used, and a name the statement lacks also keeps -1 instead of falling back to its
        // position.
        if (found >= 0 && !given[static_cast<size_t>(found)]) {
            targets[static_cast<size_t>(k)] = found;
            given[static_cast<size_t>(found)] = true;
        }
    }
    size_t slot = 0;
    for (qsizetype k = 0; k < count; ++k) {
        if (!nameAt(k).isEmpty()) continue;
        while (slot < given.size() && given[slot])
            ++slot;
        // More unnamed parameters than free slots is no error: the rest keep -1.
        if (slot == given.size()) break;
        targets[static_cast<size_t>(k)] = static_cast<qsizetype>(slot);
        given[slot] = true;
    }
    return targets;
}

namespace {

// Whether a statement writes where users, rights, companies and configuration live (the TALVO and
// TALVO_FIS schemas), or may reach them through a routine it calls.
bool writesSessionTables(const QString& sql) {
    // The dot must follow the schema name, so "TALVO.X" and "TALVO_FIS . X" match while
    // "TALVO_FIN.X" does not. The test reads the SQL as the host wrote it, before translation
    // joins schema and table into one word.
    static const QRegularExpression schema(QStringLiteral("\\bTALVO(?:_FIS)?\\s*\\."),
                                           QRegularExpression::CaseInsensitiveOption);
    return schema.match(sql).hasMatch();
}

// Whether running a statement may change what the session has kept of its reads.
bool changesSessionReads(const TranslatedStatement& t, const QString& sql) {
    switch (t.kind) {
    // A block may call routines whose writes do not show in its text, a role change runs host
    // code, and a rollback takes back rows that kept results may hold. These drop the kept reads
    // whatever tables they name.
    case TranslatedStatement::Block:
    case TranslatedStatement::SetRole:
    case TranslatedStatement::Rollback:
        return true;
    case TranslatedStatement::Command:
        return writesSessionTables(sql);
    case TranslatedStatement::Query:
    case TranslatedStatement::Commit:
        return false;
    }
    // Reached only by a kind outside the switch. Answering true costs a repeated read, while false
    // could leave stale results in use.
    return true;
}

// Builds the key of a kept result from the SQL and every parameter's name, type and text. The type
// number keeps equal texts apart: integer 1 adds "ID=2:1" and the string "1" adds "ID=4:1". The
// control character separates the parameters from each other and from the SQL.
QString keptKey(const QString& sql, const BoundParams& params) {
    QString key = sql;
    for (const BoundParam& p : params)
        key += QLatin1Char('\x1f') + p.name + QLatin1Char('=') +
               QString::number(static_cast<int>(p.value.type())) + QLatin1Char(':') + p.value.asString();
    return key;
}

// The first slot of the statement that no parameter fills, or -1.
qsizetype unfilledSlot(const std::vector<qsizetype>& targets, qsizetype slotCount) {
    std::vector<bool> given(static_cast<size_t>(slotCount), false);
    for (qsizetype s : targets)
        if (s >= 0) given[static_cast<size_t>(s)] = true;
    for (size_t i = 0; i < given.size(); ++i)
        if (!given[i]) return static_cast<qsizetype>(i);
    return -1;
}

// Finds the values of the statement's parameters and records the execution in the trace.
PreparedRun prepareRun(const QString& sql, const BoundParams& params, SqlTarget target) {
    PreparedRun run{SqlTranslator::translate(sql, target), {}};
    const QStringList& names = run.statement->paramNames;
    run.values.resize(static_cast<size_t>(names.size()));
    const std::vector<qsizetype> targets =
        parameterSlots(names, params.size(), [&](qsizetype k) { return params[k].name; });
    std::vector<bool> secret(static_cast<size_t>(names.size()), false);
    for (qsizetype k = 0; k < params.size(); ++k) {
        const qsizetype target = targets[static_cast<size_t>(k)];
        // A parameter the statement does not mention is skipped without an error. The opposite
        // case, a slot without a value, is refused below before anything runs.
        if (target < 0) continue;
        run.values[static_cast<size_t>(target)] = params[k].value;
        secret[static_cast<size_t>(target)] = params[k].secret;
    }
    if (const qsizetype missing = unfilledSlot(targets, names.size()); missing >= 0)
        throw EDatabaseError(QStringLiteral("ORA-01008: not all variables bound (:%1)").arg(names[missing]));

    FaultInjection::check(sql);
    // The record is written before the statement runs, so one that the engine then rejects still
    // shows in the trace. Values marked secret are replaced by the mask, and a SET ROLE goes
    // through traceText because its password is part of the SQL itself.
    if (traceActive()) {
        TraceRecord record;
        record.sql =
            run.statement->kind == TranslatedStatement::SetRole ? TranslatedStatement::traceText(sql) : sql;
        for (qsizetype i = 0; i < names.size(); ++i)
            record.params.append({names[i], secret[static_cast<size_t>(i)]
                                                ? TraceRecord::maskedValue()
                                                : run.values[static_cast<size_t>(i)]});
        StatementTrace::record(record);
    }
    return run;
}

} // namespace

// ---------------------------------------------------------------------------------------------------

ConnectionPrivate::~ConnectionPrivate() {
    // The connection's own repeated statements go first, while the repeated set and the database
    // handle still exist. The handle is closed last, after the statements prepared on it have been
    // finalized.
    recent.reset();
    cached.clear();
    pg.reset();
    // Objects still in the set are owned elsewhere and may outlive this connection. With stmt and
    // conn set to null, their later drop() touches neither the closed database nor this set.
    // Calling drop() here would remove entries from the set during the loop.
    for (RepeatedStatement* r : repeated) {
        sqlite3_finalize(r->stmt);
        r->stmt = nullptr;
        r->conn = nullptr;
    }
    for (auto& entry : idle)
        for (const IdleStatement& s : entry.statements)
            sqlite3_finalize(s.stmt);
    if (db) sqlite3_close_v2(db);
}

// Hands out a SQLite statement for one piece, reusing an idle one when there is one. The caller
// has it alone until release(), so the same piece can run twice at once, each run with its own
// statement. The columns output is written only on reuse; after a fresh prepare it keeps what the
// caller had in it.
sqlite3_stmt* ConnectionPrivate::acquire(const std::shared_ptr<const TranslatedStatement>& statement,
                                         qsizetype piece, std::shared_ptr<const ColumnLayout>* columns) {
    auto it = idle.find({reinterpret_cast<quintptr>(statement.get()), piece});
    if (it != idle.end() && !it->statements.empty()) {
        IdleStatement s = std::move(it->statements.back());
        it->statements.pop_back();
        if (columns) *columns = std::move(s.columns);
        return s.stmt;
    }
    return prepare(statement->pieces[piece]);
}

// Accepts exactly one statement. "SELECT 1; " passes because only blanks follow, while "SELECT 1;
// SELECT 2" is refused: SQLite compiles just the first and would leave the second unrun without a
// word.
sqlite3_stmt* ConnectionPrivate::prepare(const QString& sql) {
    DeclaredSizes::guard(*this, sql);
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    // The persistent flag tells SQLite that the statement will be kept and reused for long, which
    // suits both pools.
    const int rc = sqlite3_prepare_v3(db, utf8.constData(), static_cast<int>(utf8.size()),
                                      SQLITE_PREPARE_PERSISTENT, &stmt, &tail);
    if (rc != SQLITE_OK) fail(rc, sql);
    // SQLite reports success with a null statement when the text holds only blanks or comments, so
    // this has to be tested apart from the result code.
    if (!stmt) throw EDatabaseError(QStringLiteral("ORA-00900: invalid SQL statement (empty)"));
    while (tail && *tail && QChar::fromLatin1(*tail).isSpace())
        ++tail;
    if (tail && *tail) {
        sqlite3_finalize(stmt);
        throw EDatabaseError(
            QStringLiteral("ORA-00933: SQL command not properly ended (text after the statement: %1)")
                .arg(QString::fromUtf8(tail).left(40)));
    }
    return stmt;
}

// Takes back a statement from acquire(). The reset ends any read still in progress, and clearing
// the bindings keeps old values from reaching the next run. The result of the reset is ignored
// because it only repeats the error of the last step.
void ConnectionPrivate::release(const std::shared_ptr<const TranslatedStatement>& statement, qsizetype piece,
                                sqlite3_stmt* stmt, std::shared_ptr<const ColumnLayout> columns) {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    // The pool is emptied as a whole once it has more than 512 entries, and the statement being
    // returned then starts it afresh. Statements out on loan are not in the pool, so this does not
    // touch them.
    if (idle.size() > 512) {
        for (auto& entry : idle)
            for (const IdleStatement& s : entry.statements)
                sqlite3_finalize(s.stmt);
        idle.clear();
    }
    IdleStatements& entry = idle[{reinterpret_cast<quintptr>(statement.get()), piece}];
    // The key is the address of the translation. Holding a reference to it keeps that address from
    // being given to another translation, which would otherwise find statements compiled from
    // different SQL.
    if (!entry.owner) entry.owner = statement;
    if (entry.statements.size() < 4)
        entry.statements.push_back({stmt, std::move(columns)});
    else
        sqlite3_finalize(stmt);
}

// SQLite numbers parameters from 1 and the vector from 0, so slot 0 goes to parameter 1.
// Parameters beyond the given values stay unbound, which SQLite reads as NULL.
void ConnectionPrivate::bind(sqlite3_stmt* stmt, const std::vector<Variant>& values) {
    const int count = sqlite3_bind_parameter_count(stmt);
    for (int i = 1; i <= count && i <= static_cast<int>(values.size()); ++i)
        bindValue(stmt, i, values[static_cast<size_t>(i - 1)]);
}

void ConnectionPrivate::bindValue(sqlite3_stmt* stmt, int i, const Variant& v) {
    int rc = SQLITE_OK;
    switch (v.type()) {
    case Variant::Type::Null:
        rc = sqlite3_bind_null(stmt, i);
        break;
    case Variant::Type::Bool:
        rc = sqlite3_bind_int(stmt, i, v.asBool() ? 1 : 0);
        break;
    case Variant::Type::Int:
        rc = sqlite3_bind_int64(stmt, i, v.asInteger());
        break;
    case Variant::Type::Float:
        rc = sqlite3_bind_double(stmt, i, v.asFloat());
        break;
    case Variant::Type::String: {
        const QString s = v.asString();
        // Empty text is stored as NULL, as Oracle does, and the Blob case below treats empty bytes
        // alike. A condition such as "X = :P" therefore finds no row when P is empty.
        if (s.isEmpty()) {
            rc = sqlite3_bind_null(stmt, i);
        } else {
            const QByteArray utf8 = s.toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes during the call. The buffer is local
            // and is gone before the statement runs, so SQLITE_STATIC would leave a dangling
            // pointer.
            rc =
                sqlite3_bind_text(stmt, i, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
        }
        break;
    }
    case Variant::Type::DateTime: {
        const QByteArray utf8 = dateTimeToText(v.asDateTime()).toUtf8();
        rc = sqlite3_bind_text(stmt, i, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
        break;
    }
    case Variant::Type::Blob: {
        const QByteArray bytes = v.asBlob();
        rc = bytes.isEmpty() ? sqlite3_bind_null(stmt, i)
                             : sqlite3_bind_blob(stmt, i, bytes.constData(), static_cast<int>(bytes.size()),
                                                 SQLITE_TRANSIENT);
        break;
    }
    }
    if (rc != SQLITE_OK) fail(rc, QString::fromUtf8(sqlite3_sql(stmt)));
}

// Always throws, and its callers rely on that. It has to run before another call on the handle,
// because the code and message it reads describe only the latest call.
void ConnectionPrivate::fail(int rc, const QString& sql) {
    // A stored exception takes precedence over SQLite's own text, since C++ exceptions must not
    // travel through SQLite's C frames. It is cleared before the rethrow, or the next unrelated
    // failure would report it again.
    if (pendingError) {
        std::exception_ptr e = pendingError;
        pendingError = nullptr;
        std::rethrow_exception(e);
    }
    const int extended = db ? sqlite3_extended_errcode(db) : rc;
    const QString message =
        db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    throw engineError(extended, message, sql);
}

// Finalizes the statements in both pools but not those out on loan. The repeated ones stay
// registered with a null stmt, so their objects remain valid for their owners and can be prepared
// again.
void ConnectionPrivate::forgetPrepared() {
    for (RepeatedStatement* r : repeated) {
        sqlite3_finalize(r->stmt);
        r->stmt = nullptr;
    }
    for (auto& entry : idle)
        for (const IdleStatement& s : entry.statements)
            sqlite3_finalize(s.stmt);
    idle.clear();
}

void ConnectionPrivate::execPlain(const char* sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        // The text belongs to SQLite's allocator: it is copied first and then freed, because the
        // throw leaves no later chance to do so.
        const QString message = error ? QString::fromUtf8(error) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(error);
        throw engineError(sqlite3_extended_errcode(db), message, QString::fromUtf8(sql));
    }
}

// ---------------------------------------------------------------------------------------------------

Connection::Connection(std::unique_ptr<ConnectionPrivate> d) : m_d(std::move(d)) {
    m_d->q = this;
}

Connection::~Connection() = default;

// Opens either engine. For a server address only the session object is created, and none of the
// SQLite setup below applies. A file that does not exist is created.
std::unique_ptr<Connection> Connection::open(const QString& path, const QString& password) {
    auto d = std::make_unique<ConnectionPrivate>();
    d->path = path;
    if (isServerAddress(path)) {
        d->pg = std::make_unique<PgSession>(path, password);
        return std::unique_ptr<Connection>(new Connection(std::move(d)));
    }
    const QByteArray file = path.toUtf8();
    // A connection serves one thread at a time (the library's), so SQLite's lock around each call is
    // left out.
    const int rc = sqlite3_open_v2(
        file.constData(), &d->db,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually leaves a handle even when opening fails, and the reason is read from it.
        // The handle is closed by the destructor of d as the exception leaves.
        const QString message =
            d->db ? QString::fromUtf8(sqlite3_errmsg(d->db)) : QString::fromUtf8(sqlite3_errstr(rc));
        throw EDatabaseError(
            QStringLiteral("ORA-12154: cannot open the database '%1': %2").arg(path, message));
    }
    sqlite3_extended_result_codes(d->db, 1);
    // A locked file is retried for up to 5000 ms before SQLITE_BUSY comes back and the user reads
    // that the database is busy.
    sqlite3_busy_timeout(d->db, 5000);
    // Double-quoted names are names only: never taken for string literals.
    sqlite3_db_config(d->db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(d->db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    d->execPlain("PRAGMA foreign_keys = ON;"
                 "PRAGMA case_sensitive_like = ON;"
                 "CREATE TEMP TABLE IF NOT EXISTS DUAL(DUMMY VARCHAR2(1));"
                 "INSERT INTO temp.DUAL SELECT 'X' WHERE NOT EXISTS (SELECT 1 FROM temp.DUAL);");
    std::unique_ptr<Connection> connection(new Connection(std::move(d)));
    // Comes after the wrapping because the constructor sets the q pointer, so d is complete when
    // the functions are registered.
    registerSqlFunctions(connection->d());
    return connection;
}

bool Connection::isServerAddress(const QString& path) {
    return path.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           path.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

QString Connection::displayAddress(const QString& path) {
    if (!isServerAddress(path)) {
        // A key=value connection string ("host=db password=x"), as libpq reads it: the pair goes whole.
        static const QRegularExpression keyValue(QStringLiteral("^\\s*\\w+\\s*="));
        // A quoted value runs to its closing quote, across blanks and escaped quotes, and also
        // matches when that quote is missing. An unquoted one ends at the next blank.
        static const QRegularExpression password(
            QStringLiteral("(^|\\s)password\\s*=\\s*(?:'(?:[^'\\\\]|\\\\.)*'?|\\S*)"),
            QRegularExpression::CaseInsensitiveOption);
        if (!keyValue.match(path).hasMatch()) return path;
        return QString(path).replace(password, QStringLiteral("\\1")).simplified();
    }
    // Read as libpq reads it (not as QUrl does): the user information ends at the first '@' before any
    // '/', whatever characters the password holds ('?', '#', ':').
    QString shown = path;
    const qsizetype authority = shown.indexOf(QLatin1String("://")) + 3;
    qsizetype at = authority;
    while (at < shown.size() && shown[at] != QLatin1Char('@') && shown[at] != QLatin1Char('/'))
        ++at;
    if (at < shown.size() && shown[at] == QLatin1Char('@')) {
        const qsizetype colon = shown.indexOf(QLatin1Char(':'), authority);
        // Only a colon before the '@' starts a password. With the scheme ending at 13, the colon
        // at 16 and the '@' at 19, remove(16, 3) takes the colon and two password characters, and
        // the '@' then stands at 16.
        if (colon >= 0 && colon < at) {
            shown.remove(colon, at - colon);
            at = colon;
        }
    }
    const qsizetype question = shown.indexOf(QLatin1Char('?'), at);
    if (question < 0) return shown;
    // libpq decodes the names of the parameters too: "%70assword" is a password as well.
    QStringList kept;
    for (const QString& item : shown.mid(question + 1).split(QLatin1Char('&'))) {
        const QString name = QUrl::fromPercentEncoding(item.section(QLatin1Char('='), 0, 0).toUtf8());
        if (name.trimmed().compare(QLatin1String("password"), Qt::CaseInsensitive) != 0) kept << item;
    }
    shown.truncate(question);
    return kept.isEmpty() ? shown : shown + QLatin1Char('?') + kept.join(QLatin1Char('&'));
}

// The server session exists only for server addresses, and its presence is the one test by which
// the methods here choose their path.
Connection::Engine Connection::engine() const {
    return m_d->pg ? Engine::PostgreSQL : Engine::Embedded;
}

QString Connection::path() const {
    return m_d->path;
}

namespace {

// Runs one piece to its end and throws away its rows. The Release object returns the statement on
// success and on failure alike; on failure this happens during unwinding, after fail() has read
// the message that a reset could disturb.
int runPiece(ConnectionPrivate& d, const std::shared_ptr<const TranslatedStatement>& statement,
             qsizetype piece, const std::vector<Variant>& values, bool countChanges) {
    sqlite3_stmt* stmt = d.acquire(statement, piece);
    struct Release {
        ConnectionPrivate& d;
        const std::shared_ptr<const TranslatedStatement>& statement;
        qsizetype piece;
        sqlite3_stmt* stmt;
        ~Release() { d.release(statement, piece, stmt); }
    } release{d, statement, piece, stmt};
    d.bind(stmt, values);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) d.fail(rc, statement->pieces[piece]);
    // sqlite3_changes keeps the count of the last INSERT, UPDATE or DELETE, so after a query it
    // would report an older statement's rows. Hence the caller says whether the count means
    // anything.
    return countChanges ? sqlite3_changes(d.db) : 0;
}

} // namespace

// Leaves the object empty and ready for another prepare(). It may be called again or after the
// connection is gone, because the connection's destructor has set both pointers to null.
void RepeatedStatement::drop() {
    if (stmt) sqlite3_finalize(stmt);
    stmt = nullptr;
    if (conn) conn->repeated.remove(this);
    conn = nullptr;
    statement.reset();
}

// Returns true when the object holds a compiled statement for this text. False is not an error:
// the caller is to take the general way through execute() or query(), which also reports unbound
// variables. Blocks, transaction commands and role changes are refused, as they need more than one
// plain run.
bool RepeatedStatement::prepare(ConnectionPrivate& d, const QString& sql, qsizetype count,
                                const std::function<QString(qsizetype)>& nameAt) {
    // Watched by the fault hook, every run goes through prepareRun.
    if (FaultInjection::armed()) return false;
    if (ready(d, sql, count)) {
        // Another object with the same text (a window opened again): share its characters, so that the
        // next runs find them at the same address instead of comparing them.
        if (text.constData() != sql.constData()) text = sql;
        return true;
    }
    if (traceActive()) return false;
    // Read before the translation, so that if the routines change meanwhile, the stored number is
    // the older one and not one the translation never saw.
    const int current = routineGeneration();
    drop();
    auto translated = SqlTranslator::translate(sql);
    if (translated->kind != TranslatedStatement::Command && translated->kind != TranslatedStatement::Query)
        return false;
    // Kept statements skip the translation, where a protected table is refused: never keep one.
    if (translated->pieces.size() != 1 || translated->protectedTable) return false;
    std::vector<qsizetype> found = parameterSlots(translated->paramNames, count, nameAt);
    if (unfilledSlot(found, translated->paramNames.size()) >= 0) return false;
    // If this throws, conn is still null and the object is not yet in the set, so it stays
    // unregistered. The remaining fields are filled only once a statement exists.
    stmt = d.prepare(translated->pieces.front());
    conn = &d;
    d.repeated.insert(this);
    text = sql;
    generation = current;
    statement = std::move(translated);
    targets = std::move(found);
    return true;
}

// Runs with the values bound at the moment. The reset on leaving makes the statement ready to bind
// again but, unlike release(), keeps the bindings, so a value not bound anew is used again in the
// next run.
int RepeatedStatement::run() {
    struct Reset {
        sqlite3_stmt* s;
        ~Reset() { sqlite3_reset(s); }
    } reset{stmt};
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) conn->fail(rc, statement->pieces.front());
    return statement->kind == TranslatedStatement::Command ? sqlite3_changes(conn->db) : 0;
}

// Returns the number of rows changed, or 0 for queries, role changes and transaction commands. The
// kept reads are dropped before the run, so they are gone even if the statement fails halfway.
int Connection::execute(const QString& sql, const BoundParams& params) {
    if (m_d->pg) {
        const PreparedRun run = prepareRun(sql, params, SqlTarget::PostgreSQL);
        if (changesSessionReads(*run.statement, sql)) m_d->kept.clear();
        return m_d->pg->execute(*this, *run.statement, run.values);
    }
    const PreparedRun run = prepareRun(sql, params, SqlTarget::SQLite);
    const TranslatedStatement& t = *run.statement;
    if (changesSessionReads(t, sql)) m_d->kept.clear();
    switch (t.kind) {
    case TranslatedStatement::Query:
        runPiece(*m_d, run.statement, 0, run.values, false);
        return 0;
    case TranslatedStatement::Command:
        return runPiece(*m_d, run.statement, 0, run.values, true);
    case TranslatedStatement::Block: {
        // A block is one unit: a failure undoes what its earlier statements did.
        m_d->execPlain("SAVEPOINT talvo_block");
        int changed = 0;
        try {
            for (qsizetype i = 0; i < t.pieces.size(); ++i) {
                m_d->callStatement = t.pieceCalls.value(i);
                const auto done = qScopeGuard([this] { m_d->callStatement.clear(); });
                // A piece with a call text is a routine call and adds nothing to the total. Pieces
                // changing 2 rows, calling a routine and changing 1 row give 3. The guard clears
                // callStatement after every piece, also when one throws.
                changed += runPiece(*m_d, run.statement, i, run.values, m_d->callStatement.isEmpty());
            }
        } catch (...) {
            // Uses sqlite3_exec directly and ignores its result, since execPlain could throw and
            // replace the error being handled. ROLLBACK TO leaves the savepoint in place, so
            // RELEASE must follow to remove it.
            sqlite3_exec(m_d->db, "ROLLBACK TO talvo_block; RELEASE talvo_block", nullptr, nullptr, nullptr);
            m_d->forgetPrepared();
            throw;
        }
        m_d->execPlain("RELEASE talvo_block");
        return changed;
    }
    case TranslatedStatement::SetRole: {
        // The engine has no roles of its own: the work is done by whatever routine is registered
        // under this name, which receives the role and its password. Without one, every role
        // counts as not granted.
        const auto routine = findRoutine(QStringLiteral("SET ROLE"));
        if (!routine)
            throw EDatabaseError(
                QStringLiteral("ORA-01924: role '%1' not granted or does not exist").arg(t.roleName));
        routine->body(*this, {Variant(t.roleName), Variant(t.rolePassword)});
        return 0;
    }
    // As SQL text, COMMIT and ROLLBACK outside a transaction do nothing on SQLite, whereas the
    // methods commit() and rollback() throw.
    case TranslatedStatement::Commit:
        if (inTransaction()) commit();
        return 0;
    case TranslatedStatement::Rollback:
        if (inTransaction()) rollback();
        return 0;
    }
    return 0;
}

// Lends out a compiled statement, or returns an empty object when the caller must use execute() or
// query(). That is always so on a server, and also while kept reads exist and the text names a
// session schema.
CachedStatement Connection::takeStatement(const QString& sql, qsizetype paramCount,
                                          const std::function<QString(qsizetype)>& nameAt) {
    // A write that may change what the session keeps goes the general way, which forgets it.
    if (m_d->pg || (!m_d->kept.isEmpty() && writesSessionTables(sql))) return {};
    std::unique_ptr<RepeatedStatement> statement;
    if (m_d->recent && m_d->recent->hasText(sql)) {
        // The statement leaves the pool while it is lent, so a nested use of the same text gets an
        // object of its own and cannot rebind or reset this one.
        statement = std::move(m_d->recent);
    } else if (auto it = m_d->cached.find(sql); it != m_d->cached.end()) {
        statement = std::move(it->second);
        m_d->cached.erase(it);
    } else {
        statement = std::make_unique<RepeatedStatement>();
    }
    if (!statement->prepare(*m_d, sql, paramCount, nameAt)) return {};
    return CachedStatement(this, std::move(statement));
}

// The statement just used becomes the recent one, and the former recent one moves to the map. With
// A and B in turn, returning B puts A in the map. An entry already there under the same text is
// replaced and destroyed.
void Connection::giveBack(std::unique_ptr<RepeatedStatement> statement) {
    if (m_d->recent) {
        // A few texts run again and again; one that has no room left drops the others.
        constexpr size_t maxCached = 128;
        if (m_d->cached.size() >= maxCached) m_d->cached.clear();
        const QString text = m_d->recent->text;
        m_d->cached[text] = std::move(m_d->recent);
    }
    m_d->recent = std::move(statement);
}

CachedStatement::CachedStatement(Connection* connection, std::unique_ptr<RepeatedStatement> statement)
    : m_connection(connection), m_statement(std::move(statement)) {}

// The source is left without a statement, so its destructor gives nothing back and the statement
// returns to the pool once.
CachedStatement::CachedStatement(CachedStatement&& other) noexcept
    : m_connection(other.m_connection), m_statement(std::move(other.m_statement)) {}

CachedStatement& CachedStatement::operator=(CachedStatement&& other) noexcept {
    if (this != &other) {
        // The statement held so far goes back to its own connection before the pointer is
        // overwritten. As with the destructor, that connection must still exist.
        if (m_statement) m_connection->giveBack(std::move(m_statement));
        m_connection = other.m_connection;
        m_statement = std::move(other.m_statement);
    }
    return *this;
}

CachedStatement::~CachedStatement() {
    if (m_statement) m_connection->giveBack(std::move(m_statement));
}

// Needs a held statement, as run() does: the empty result of takeStatement() and an object that
// was moved from have none.
void CachedStatement::bind(qsizetype param, const Variant& value) {
    m_statement->bind(param, value);
}

int CachedStatement::run() {
    return m_statement->run();
}

std::unique_ptr<Cursor> Connection::query(const QString& sql, const BoundParams& params) {
    PreparedRun run = prepareRun(sql, params, m_d->pg ? SqlTarget::PostgreSQL : SqlTarget::SQLite);
    if (run.statement->kind != TranslatedStatement::Query)
        throw EDatabaseError(QStringLiteral("The statement returns no rows; run it with ExecSQL"));
    if (m_d->pg) return m_d->pg->query(run.statement, run.values);
    return openCursor(*m_d, run.statement, run.values);
}

bool ConnectionPrivate::othersChangedDatabase() {
    sqlite3_stmt* stmt = nullptr;
    qint64 version = -2;
    if (sqlite3_prepare_v2(db, "PRAGMA data_version", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        version = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    const bool changed = version != dataVersion || version == -2;
    dataVersion = version;
    return changed;
}

// Prepares all the queries before running the first, so an unbound variable or a statement that
// returns no rows stops the batch with nothing opened. The server gets them in one call; SQLite
// opens one cursor each, in the order given.
std::vector<std::unique_ptr<Cursor>> Connection::queryAll(const QList<QPair<QString, BoundParams>>& queries) {
    const SqlTarget target = m_d->pg ? SqlTarget::PostgreSQL : SqlTarget::SQLite;
    std::vector<PgSession::Query> runs;
    runs.reserve(static_cast<size_t>(queries.size()));
    for (const auto& [sql, params] : queries) {
        PreparedRun run = prepareRun(sql, params, target);
        if (run.statement->kind != TranslatedStatement::Query)
            throw EDatabaseError(QStringLiteral("The statement returns no rows; run it with ExecSQL"));
        runs.push_back({std::move(run.statement), std::move(run.values)});
    }
    if (m_d->pg) return m_d->pg->queryAll(runs);
    std::vector<std::unique_ptr<Cursor>> cursors;
    for (PgSession::Query& run : runs)
        cursors.push_back(openCursor(*m_d, std::move(run.statement), run.values));
    return cursors;
}

// Answers from the kept results when it can. Such a hit returns before query(), so it leaves no
// trace record and runs nothing. The check for outside changes must come before the lookup, or a
// stale result could be returned.
std::unique_ptr<Cursor> Connection::sessionQuery(const QString& sql, const BoundParams& params) {
    // What another session changed: announced by the server, or told by the file's version.
    if (m_d->pg ? m_d->pg->sessionReadsChanged() : m_d->othersChangedDatabase()) m_d->kept.clear();
    const QString key = keptKey(sql, params);
    if (const auto it = m_d->kept.constFind(key); it != m_d->kept.constEnd()) return keptCursor(**it);
    auto cursor = query(sql, params);
    auto result = std::make_shared<KeptResult>();
    const int columns = cursor->columnCount();
    for (int c = 0; c < columns; ++c) {
        result->names << cursor->columnName(c);
        result->types << cursor->columnType(c);
        result->sizes << cursor->columnSize(c);
    }
    while (cursor->next()) {
        QList<Variant> row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row << cursor->value(c);
        result->rows << std::move(row);
    }
    // Stored only after the last row was read, so a failure on the way leaves no partial result
    // behind.
    m_d->kept.insert(key, result);
    return keptCursor(*result);
}

// Gives null when there is no row, which the caller cannot tell from a row whose first column is
// null. Further rows are not read.
Variant Connection::selectValue(const QString& sql, const BoundParams& params) {
    auto cursor = query(sql, params);
    return cursor->next() && cursor->columnCount() > 0 ? cursor->value(0) : Variant();
}

// The script runs without translation, parameters or a trace record. Its text is not examined
// either, so the kept reads are dropped in every case.
void Connection::execNative(const QString& sqliteScript) {
    m_d->kept.clear();
    if (m_d->pg) return m_d->pg->execNative(sqliteScript);
    m_d->execPlain(sqliteScript.toUtf8().constData());
}

// Keys ignore case because both methods convert them to upper case. A key that was never set gives
// a null Variant.
Variant Connection::state(const QString& key) const {
    return m_d->state.value(key.toUpper());
}

void Connection::setState(const QString& key, const Variant& value) {
    m_d->state.insert(key.toUpper(), value);
}

void Connection::begin() {
    if (m_d->pg) return m_d->pg->begin();
    if (inTransaction()) throw EDatabaseError(QStringLiteral("A transaction is already active"));
    m_d->execPlain("BEGIN");
}

void Connection::commit() {
    if (m_d->pg) return m_d->pg->commit();
    if (!inTransaction()) throw EDatabaseError(QStringLiteral("No transaction is active"));
    m_d->execPlain("COMMIT");
}

// Also drops the kept reads, which may hold rows written in the transaction being undone. The
// prepared statements are discarded afterwards, so later runs compile against the restored schema.
void Connection::rollback() {
    m_d->kept.clear();
    if (m_d->pg) return m_d->pg->rollback();
    if (!inTransaction()) throw EDatabaseError(QStringLiteral("No transaction is active"));
    // Comes before the ROLLBACK, which can abort reads that are still in progress.
    m_d->detachCursors();
    m_d->execPlain("ROLLBACK");
    m_d->forgetPrepared();
}

// SQLite turns autocommit off for a savepoint as well, so this is true inside a running block even
// when begin() was not called.
bool Connection::inTransaction() const {
    if (m_d->pg) return m_d->pg->inTransaction();
    return sqlite3_get_autocommit(m_d->db) == 0;
}

} // namespace talvo::db
