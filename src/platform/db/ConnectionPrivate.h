#pragma once

// Driver internals shared by Connection, Cursor and the dialect functions; not part of the public API.

#include "core/Variant.h"
#include "db/Connection.h"
#include "db/TFieldType.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

#include <exception>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;
struct sqlite3_context;

namespace talvo::db {

struct CursorPrivate;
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

struct ConnectionPrivate {
    Connection* q = nullptr;
    sqlite3* db = nullptr;
    QString path;
    QHash<QString, Variant> state;
    // Prepared statements not in use, by translated statement and piece; the entry keeps the
    // translation alive so that its address stays a valid key.
    struct IdleStatements {
        std::shared_ptr<const TranslatedStatement> owner;
        std::vector<sqlite3_stmt*> statements;
    };
    QHash<QPair<quintptr, qsizetype>, IdleStatements> idle;
    QSet<CursorPrivate*> cursors;    // cursors still stepping
    std::exception_ptr pendingError; // thrown by a routine inside a statement
    int blockDepth = 0;

    ~ConnectionPrivate();

    sqlite3_stmt* acquire(const std::shared_ptr<const TranslatedStatement>& statement, qsizetype piece);
    void release(const std::shared_ptr<const TranslatedStatement>& statement, qsizetype piece,
                 sqlite3_stmt* stmt);
    sqlite3_stmt* prepare(const QString& sql);
    void bind(sqlite3_stmt* stmt, const std::vector<Variant>& values);
    // Throws the error of a failed call: a routine's own exception, or the engine's message in
    // Oracle's words. `sql` is the statement that failed (it tells a delete from an insert).
    [[noreturn]] void fail(int rc, const QString& sql);
    void execPlain(const char* sql);
    // Reads every remaining row of the stepping cursors into memory (a rollback would abort them).
    void detachCursors();
};

// Runs a translated query and returns its cursor (the first row is stepped to learn the column types).
std::unique_ptr<Cursor> openCursor(ConnectionPrivate& d, std::shared_ptr<const TranslatedStatement> statement,
                                   const std::vector<Variant>& values);

} // namespace talvo::db
