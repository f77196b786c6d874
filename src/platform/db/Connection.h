#pragma once

#include "core/Variant.h"
#include "db/TFieldType.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace talvo::db {

class Connection;
class Cursor;
struct ConnectionPrivate;
struct RepeatedStatement;

// A value bound to a statement parameter. A named value binds every ":NAME" of the text (names match
// case-insensitively, ":1" is named "1"); values without a name bind, in order, the distinct parameter
// names that no named value covers.
struct BoundParam {
    QString name;
    Variant value;
    // A secret (a password's salt or digest): the statement trace shows it masked.
    bool secret = false;
};
using BoundParams = QList<BoundParam>;

// A prepared statement taken from the connection's cache for one run of a text that its caller runs
// again and again (a query's ExecSQL): bind the value of every one of the caller's parameters, run,
// and the handle gives the statement back to the cache when it goes. An empty handle means the text
// must go through Connection::execute (a block, a run the statement trace records).
class CachedStatement {
public:
    CachedStatement() = default;
    CachedStatement(CachedStatement&& other) noexcept;
    CachedStatement& operator=(CachedStatement&& other) noexcept;
    ~CachedStatement();

    explicit operator bool() const { return m_statement != nullptr; }
    // Binds the value of the caller's parameter `param` (0-based, in the caller's order).
    void bind(qsizetype param, const Variant& value);
    // Runs the statement with the values bound and returns the rows it changed.
    int run();

private:
    friend class Connection;
    CachedStatement(Connection* connection, std::unique_ptr<RepeatedStatement> statement);
    Connection* m_connection = nullptr;
    std::unique_ptr<RepeatedStatement> m_statement;
};

// One open session on a SQLite database file (or ":memory:"), or on a PostgreSQL server (a connection
// string "postgresql://..."; see PgSession for what differs there: real schemas and sequences, server-side
// routines, server-side cursors). This is the host's "database handle": the host opens it and hands the
// pointer to the library, which attaches its TDatabase to it.
//
// Statements are written in the Oracle dialect the host database speaks (see SqlTranslator) and run
// unchanged; parameter values are always bound, never put into the text. Outside a transaction every
// statement commits on its own.
//
// Storage convention of the host schemas on the embedded engine: an object SCHEMA.NAME whose SCHEMA is TALVO,
// TALVO_FIN, TALVO_FIS or TALVO_VEN (any letter case) is stored under the SQLite name SCHEMA__NAME (two
// underscores), e.g. TALVO_FIN.TIPO_COMISSAO is the table TALVO_FIN__TIPO_COMISSAO. Sequences are rows
// of the table
//     TALVO_SEQUENCES(NAME TEXT PRIMARY KEY, VALUE INTEGER NOT NULL, INCREMENT INTEGER NOT NULL DEFAULT 1)
// with NAME in capitals, e.g. 'TALVO_FIN.SQ_TIPO_COMISSAO', and VALUE the last value handed out;
// "schema.seq.NEXTVAL" adds INCREMENT and returns the new VALUE (ORA-02289 for an unknown sequence).
// Dates are stored as text 'YYYY-MM-DD HH:MM:SS'; the empty string is stored and compared as NULL.
// Every connection has foreign keys enforced, case-sensitive LIKE and a one-row table DUAL(DUMMY).
class Connection {
public:
    // The engine behind a connection: the embedded one on a file, or a PostgreSQL server.
    enum class Engine { Embedded, PostgreSQL };

    // Opens a session: on a PostgreSQL server for a connection string "postgresql://..." (or
    // "postgres://..."), else on the database file, created when missing. Throws EDatabaseError when
    // it cannot, EPasswordRequired when the server wants a password that neither the address, `password`
    // nor libpq's password file gives.
    static std::unique_ptr<Connection> open(const QString& path, const QString& password = {});
    // Whether a database name is a PostgreSQL connection string.
    static bool isServerAddress(const QString& path);
    // The database name as it may be shown or logged: a connection string (an address or key=value pairs)
    // without its password (in the address or as a `password` parameter); a file name as it is.
    static QString displayAddress(const QString& path);
    Engine engine() const;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    QString path() const;

    // Runs one Oracle-dialect statement (DML, DDL, a BEGIN ... END; block, SET ROLE, or a query whose
    // rows are discarded) and returns the number of rows it changed.
    int execute(const QString& sql, const BoundParams& params = {});

    // Runs a query and returns its cursor, positioned before the first row; rows are stepped on demand.
    std::unique_ptr<Cursor> query(const QString& sql, const BoundParams& params = {});

    // Several queries whose rows the caller needs together, each run as query() runs it, in one exchange
    // with a server (one after the other on the embedded engine). A query that fails fails as it would
    // alone, after the ones before it ran.
    std::vector<std::unique_ptr<Cursor>> queryAll(const QList<QPair<QString, BoundParams>>& queries);

    // A query whose answer holds for the whole session (the user's rights, the companies the user may
    // work with, configuration): read from the database the first time, then given again from memory
    // until the session does something that may change it: a block or SET ROLE (routines set its user,
    // company and settings), a write to a table of the TALVO or TALVO_FIS schemas (users, rights,
    // companies and configuration live there), a native script or a rollback.
    std::unique_ptr<Cursor> sessionQuery(const QString& sql, const BoundParams& params = {});

    // The first column of the first row of a query, or null when it returns no row.
    Variant selectValue(const QString& sql, const BoundParams& params = {});

    // The cached statement for `sql`, whose caller has `paramCount` parameters named by nameAt (an
    // empty name binds by position), prepared when the cache has none; empty when the text must go
    // through execute().
    CachedStatement takeStatement(const QString& sql, qsizetype paramCount,
                                  const std::function<QString(qsizetype)>& nameAt);

    // Runs a native script of the engine (schema creation, data loading) as it stands: no translation.
    void execNative(const QString& sqliteScript);

    // Per-session values kept by the host's routines (the company context and the like).
    Variant state(const QString& key) const;
    void setState(const QString& key, const Variant& value);

    // Transaction control. begin() fails when a transaction is already open; commit() and rollback()
    // fail when none is.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const;

    // Driver internals shared with the cursor and the dialect functions.
    ConnectionPrivate& d() { return *m_d; }

private:
    friend class CachedStatement;
    explicit Connection(std::unique_ptr<ConnectionPrivate> d);
    void giveBack(std::unique_ptr<RepeatedStatement> statement);
    std::unique_ptr<ConnectionPrivate> m_d;
};

} // namespace talvo::db
