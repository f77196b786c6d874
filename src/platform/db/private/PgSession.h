#pragma once

#ifndef TALVO_DB_INTERNALS
#error "a private header of the database layer: use the public headers of db/"
#endif

#include "PgConn.h"
#include "PgResult.h"
#include "core/Variant.h"
#include "db/EDatabaseError.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace talvo::db {

class Connection;
class Cursor;
class PgCursor;
struct TranslatedStatement;

// One session on a PostgreSQL server: the driver behind Connection for
// "postgresql://..." addresses.
//
// Statements arrive translated for PostgreSQL; values are always sent apart
// from the text (numbers as numeric, dates as timestamp, texts untyped so that
// the server takes the type from where they go, the empty text as null, blobs
// as binary bytea).
//
// Queries read their rows through server-side cursors (DECLARE ... WITH HOLD,
// FETCH in growing batches). Outside a transaction of the caller the cursors
// live in a read transaction of the session's own; any write or begin() first
// commits it, which keeps the cursors open (the server then holds their
// remaining rows). Inside the caller's transaction every statement runs under a
// savepoint, so that a failed statement leaves the transaction usable, as on
// the embedded engine; rollback() reads the open cursors' remaining rows first.
// A statement that waits for a row another session holds gives up after 30
// seconds (ORA-00054) rather than leave its desktop hanging.
class PgSession {
public:
    // Connects, with `password` when one is given apart from the address; throws EPasswordRequired when
    // the server wants a password and has none, EDatabaseError when it cannot be reached otherwise.
    PgSession(const QString& address, const QString& password);
    ~PgSession();
    PgSession(const PgSession&) = delete;
    PgSession& operator=(const PgSession&) = delete;

    PGconn* handle() const { return m_conn.get(); }

    // Every exchange with the server goes through these, which count them.
    PGresult* exec(const char* sql);
    PGresult* execParams(const char* sql, int count, const Oid* types, const char* const* values,
                         const int* lengths, const int* formats, int resultFormat);

    // Runs a statement (a single one or a block's pieces as one unit) and returns
    // the rows changed.
    int execute(Connection& q, const TranslatedStatement& statement, const std::vector<Variant>& values);
    std::unique_ptr<Cursor> query(std::shared_ptr<const TranslatedStatement> statement,
                                  const std::vector<Variant>& values);
    // Queries in one exchange, each as query() runs it; after a failure they run one by one, so that the
    // failing one throws as it would alone.
    struct Query {
        std::shared_ptr<const TranslatedStatement> statement;
        std::vector<Variant> values;
    };
    std::vector<std::unique_ptr<Cursor>> queryAll(std::vector<Query>& queries);
    // Runs a script of native statements as it stands (simple protocol).
    void execNative(const QString& script);

    // Whether a session announced (NOTIFY talvo_session_reads) a change to what sessions read once, since
    // this was last asked: the host database announces changes to rights, companies and configuration.
    bool sessionReadsChanged();

    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return m_userTransaction; }

    // For the cursors: a command in a round trip of its own (with what waits to
    // be sent), and a cursor that has given its last row (its CLOSE goes with the
    // next exchange).
    PgResult command(const QByteArray& sql, const QString& context);
    void cursorClosed(PgCursor* cursor, const QByteArray& name);
    QByteArray newCursorName() { return "talvo_c" + QByteArray::number(++m_cursorSeq); }

private:
    struct Piece {
        QByteArray sql;
        std::vector<Variant> values;
        QString context; // what an error names
    };
    struct Exchange {
        std::vector<PgResult> results;
        int failed = -1;
        std::optional<EDatabaseError> error;
    };
    // `begins`: the caller's transaction, when begin() left it to start, starts in this exchange.
    Exchange exchange(const std::vector<Piece>& pieces, bool begins = true);
    std::vector<PgResult> single(const Piece& piece);
    std::vector<PgResult> pipelined(const std::vector<Piece>& pieces);
    void endReadTransaction();
    // Ends a read transaction no cursor needs any more and sends what waits.
    void settle();
    void syncClock();

    PgConn m_conn;
    std::shared_ptr<PgSession*> m_alive; // what a queued settle() checks the session by
    QList<QByteArray> m_prefix;          // commands the next exchange sends first
    bool m_settleQueued = false;
    bool m_userTransaction = false;
    bool m_beginPending = false; // begin() sends BEGIN with the transaction's first exchange
    bool m_readTransaction = false;
    QSet<PgCursor*> m_cursors;
    int m_cursorSeq = 0;
    qint64 m_clockSent = 0;
};

} // namespace talvo::db
