#pragma once

// Internal to the database layer (and its white-box tests, benchmarks and fuzzer, which link
// talvo_db_internals); the plug-in and the host see only the headers of src/platform/db.
#ifndef TALVO_DB_INTERNALS
#error "a private header of the database layer: use the public headers of db/"
#endif

// Driver internals shared by Connection, Cursor and the dialect functions; not part of the public API.

#include "SqlFunctions.h"
#include "core/Variant.h"
#include "db/Connection.h"
#include "db/StatementTrace.h"
#include "db/TFieldType.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;
struct sqlite3_context;

namespace talvo::db {

struct CursorPrivate;
class PgSession;
struct RepeatedStatement;
struct TranslatedStatement;
class Cursor;

// Dates travel to and from SQLite as this text.
QString dateTimeToText(const QDateTime& dt);
// Reads 'YYYY-MM-DD[ HH:MM:SS]' (also with a 'T'); an invalid date-time when the text is not one.
QDateTime dateTimeFromText(const QString& text);
bool looksLikeDateTime(const char* text, int length);

// A value handed to or returned from an SQL function, as the layer sees it: numbers as floats, the
// empty text as null.
Variant valueFromSqlite(sqlite3_value* value);
void resultToSqlite(sqlite3_context* context, const Variant& value);

// The columns of a query's result as a cursor learns them from the statement: names, declared types and
// sizes. It stays with the prepared statement between runs while the statement is not prepared again
// (as SQLite does after a change of the schema). A computed column has no declared type: each run takes
// it from the column's value in its first row.
// The rows of a query kept for the session (Connection::sessionQuery), with its columns.
struct KeptResult {
    QStringList names;
    QList<TFieldType> types;
    QList<int> sizes;
    QList<QList<Variant>> rows;
};

struct ColumnLayout {
    QStringList names;
    QList<TFieldType> types; // ftString for a computed column of unknown type
    QList<int> sizes;
    QList<int> computed; // the columns whose type neither a declaration nor their expression tells
    int reprepares = 0;  // the statement's count of preparations again when the layout was learned
};

struct ConnectionPrivate {
    Connection* q = nullptr;
    sqlite3* db = nullptr;
    std::unique_ptr<PgSession> pg; // the server's session, when the connection runs on PostgreSQL
    QString path;
    QHash<QString, Variant> state;
    // Prepared statements not in use, by translated statement and piece; the entry keeps the
    // translation alive so that its address stays a valid key.
    struct IdleStatement {
        sqlite3_stmt* stmt = nullptr;
        std::shared_ptr<const ColumnLayout> columns;
    };
    struct IdleStatements {
        std::shared_ptr<const TranslatedStatement> owner;
        std::vector<IdleStatement> statements;
    };
    QHash<QPair<quintptr, qsizetype>, IdleStatements> idle;
    QSet<CursorPrivate*> cursors;      // cursors still stepping
    QSet<RepeatedStatement*> repeated; // statements kept between runs (cached or taken)
    // The statements of texts run again and again, not in use, by text.
    std::unordered_map<QString, std::unique_ptr<RepeatedStatement>> cached;
    // The one given back last, outside the map: a text run in a loop is found without hashing it.
    std::unique_ptr<RepeatedStatement> recent;
    std::exception_ptr pendingError; // thrown by a routine inside a statement
    int blockDepth = 0;
    // The procedure the block's call statement now running may call (once), in capitals.
    QString callStatement;
    // What the session reads once, by statement text and values (Connection::sessionQuery).
    QHash<QString, std::shared_ptr<const KeptResult>> kept;
    qint64 dataVersion = -1; // the file's as this connection last saw it (PRAGMA data_version)
    // Whether another connection committed a change to the database file since this was last asked.
    bool othersChangedDatabase();

    ~ConnectionPrivate();

    // A prepared statement for a piece of `statement`: an idle one (with the column layout it keeps in
    // `columns`, when asked) or a new one.
    sqlite3_stmt* acquire(const std::shared_ptr<const TranslatedStatement>& statement, qsizetype piece,
                          std::shared_ptr<const ColumnLayout>* columns = nullptr);
    void release(const std::shared_ptr<const TranslatedStatement>& statement, qsizetype piece,
                 sqlite3_stmt* stmt, std::shared_ptr<const ColumnLayout> columns = nullptr);
    sqlite3_stmt* prepare(const QString& sql);
    void bind(sqlite3_stmt* stmt, const std::vector<Variant>& values);
    // Binds one value to the 1-based parameter `index`.
    void bindValue(sqlite3_stmt* stmt, int index, const Variant& value);
    // Throws the error of a failed call: a routine's own exception, or the engine's message in
    // Oracle's words. `sql` is the statement that failed (it tells a delete from an insert).
    [[noreturn]] void fail(int rc, const QString& sql);
    void execPlain(const char* sql);
    // Finalizes the prepared statements kept for reuse (idle and repeated ones), so that the next run
    // prepares again: after a rollback, which may have taken back the triggers they were prepared with.
    void forgetPrepared();
    // Reads every remaining row of the stepping cursors into memory (a rollback would abort them).
    void detachCursors();
};

// For each of `count` parameters (named by nameAt, empty for a positional one) the slot of the
// statement it fills (an index into `names`), or -1 when it fills none.
std::vector<qsizetype> parameterSlots(const QStringList& names, qsizetype count,
                                      const std::function<QString(qsizetype)>& nameAt);

// One statement text that a caller runs again and again with new values (a query's ExecSQL): the
// translation, the slot of each of the caller's parameters and the prepared statement stay with it
// between runs (in the connection's cache, see Connection::takeStatement), so a run only binds and steps.
// Only a plain single statement qualifies; anything else (and every run while the statement trace records)
// goes through Connection::execute. If the connection closes first, it finalizes the statement and the object
// falls back to preparing again.
struct RepeatedStatement {
    ConnectionPrivate* conn = nullptr;
    QString text;
    int generation = -1; // of the registered routines the translation saw
    std::shared_ptr<const TranslatedStatement> statement;
    std::vector<qsizetype> targets;
    sqlite3_stmt* stmt = nullptr;

    RepeatedStatement() = default;
    RepeatedStatement(const RepeatedStatement&) = delete;
    RepeatedStatement& operator=(const RepeatedStatement&) = delete;
    ~RepeatedStatement() { drop(); }

    // Makes the object ready to run `sql` on `d` with parameters named by nameAt; false when the
    // statement must go the general way.
    bool prepare(ConnectionPrivate& d, const QString& sql, qsizetype count,
                 const std::function<QString(qsizetype)>& nameAt);
    // Whether the statement prepared last is still the one to run `sql` on `d` for `count` parameters
    // (then prepare() need not be called).
    bool ready(const ConnectionPrivate& d, const QString& sql, qsizetype count) const {
        return stmt && conn == &d && hasText(sql) && targets.size() == static_cast<size_t>(count) &&
               !traceActive() && generation == routineGeneration();
    }
    // Whether the statement is the one of `sql`. The caller passes the same text object run after run:
    // same characters at the same address, found without comparing them.
    bool hasText(const QString& sql) const {
        return text.size() == sql.size() && (text.constData() == sql.constData() || text == sql);
    }
    // Binds the value of the caller's parameter `param` to the slot it fills. Every run binds the
    // values of all the caller's parameters first.
    void bind(qsizetype param, const Variant& value) {
        if (const qsizetype slot = targets[static_cast<size_t>(param)]; slot >= 0)
            conn->bindValue(stmt, static_cast<int>(slot) + 1, value);
    }
    // Runs the statement with the values bound and returns the rows it changed.
    int run();
    void drop();
};

// A cursor over kept rows: it reads nothing from the database.
std::unique_ptr<Cursor> keptCursor(const KeptResult& result);

// Runs a translated query and returns its cursor (the first row is stepped to learn the column types).
std::unique_ptr<Cursor> openCursor(ConnectionPrivate& d, std::shared_ptr<const TranslatedStatement> statement,
                                   const std::vector<Variant>& values);

} // namespace talvo::db
