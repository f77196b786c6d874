#include "PgSession.h"

#include "ConnectionPrivate.h"
#include "PgCursor.h"
#include "PgErrors.h"
#include "PgTypes.h"
#include "db/Clock.h"
#include "db/Connection.h"
#include "db/Cursor.h"
#include "db/EDatabaseError.h"
#include "db/EPasswordRequired.h"
#include "db/RoundTrips.h"
#include "db/Routine.h"
#include "db/SqlTranslator.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimeZone>

#include <atomic>
#include <charconv>
#include <cstring>

namespace talvo::db {

void installPgSupport(PgSession& session);

namespace {

std::atomic<qint64> g_roundTrips{0};

constexpr Oid kUnknown = 0; // the server infers the parameter's type

PGconn* connect(const QString& address, const QString& password) {
    // The address is expanded as a connection string; a password given apart comes after it and wins.
    const QByteArray info = address.toUtf8();
    const QByteArray secret = password.toUtf8();
    const char* const keywords[] = {"dbname", password.isEmpty() ? nullptr : "password", nullptr};
    const char* const values[] = {info.constData(), secret.constData(), nullptr};
    PGconn* conn = PQconnectdbParams(keywords, values, 1);
    if (!conn) throw EDatabaseError(QStringLiteral("ORA-12154: cannot connect to the server: out of memory"));
    if (PQstatus(conn) != CONNECTION_OK) {
        const QString message = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        const bool needsPassword = PQconnectionNeedsPassword(conn);
        PQfinish(conn);
        const QString text = QString::fromUtf8("Não foi possível conectar ao servidor de banco de dados.");
        if (needsPassword) throw EPasswordRequired(text, message);
        throw EDatabaseError(text, message);
    }
    return conn;
}

// The values of a statement as libpq takes them: text for everything but blobs.
struct SentValues {
    std::vector<QByteArray> storage;
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    std::vector<Oid> types;

    explicit SentValues(const std::vector<Variant>& given) {
        const size_t n = given.size();
        storage.resize(n);
        values.resize(n, nullptr);
        lengths.resize(n, 0);
        formats.resize(n, 0);
        types.resize(n, kUnknown);
        for (size_t i = 0; i < n; ++i)
            set(i, given[i]);
    }

    void set(size_t i, const Variant& v) {
        QByteArray& text = storage[i];
        switch (v.type()) {
        case Variant::Type::Null:
            return;
        case Variant::Type::Bool:
            text = v.asBool() ? "1" : "0";
            types[i] = kNumeric;
            break;
        case Variant::Type::Int:
            text = QByteArray::number(v.asInteger());
            types[i] = kInt8;
            break;
        case Variant::Type::Float: {
            char buffer[64];
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, v.asFloat());
            text = QByteArray(buffer, static_cast<qsizetype>(result.ptr - buffer));
            if (text == "inf" || text == "-inf" || text == "nan") text = "NaN";
            types[i] = kNumeric;
            break;
        }
        case Variant::Type::String:
            if (v.asString().isEmpty()) return; // '' is null
            text = v.asString().toUtf8();
            break;
        case Variant::Type::DateTime:
            text = dateTimeToText(v.asDateTime()).toUtf8();
            types[i] = kTimestamp;
            break;
        case Variant::Type::Blob:
            text = v.asBlob();
            if (text.isEmpty()) return;
            types[i] = kBytea;
            formats[i] = 1;
            break;
        }
        values[i] = text.constData();
        lengths[i] = static_cast<int>(text.size());
    }
};

} // namespace

qint64 serverRoundTrips() {
    return g_roundTrips.load(std::memory_order_relaxed);
}

PGresult* PgSession::exec(const char* sql) {
    ++g_roundTrips;
    return PQexec(handle(), sql);
}

PGresult* PgSession::execParams(const char* sql, int count, const Oid* types, const char* const* values,
                                const int* lengths, const int* formats, int resultFormat) {
    ++g_roundTrips;
    return PQexecParams(handle(), sql, count, types, values, lengths, formats, resultFormat);
}

PgSession::PgSession(const QString& address, const QString& password)
    : m_conn(connect(address, password)), m_alive(std::make_shared<PgSession*>(this)) {
    // The server's notices (an object dropped that was not there) are not the
    // user's business.
    PQsetNoticeProcessor(
        handle(), [](void*, const char*) {}, nullptr);
    const QByteArray zone = QTimeZone::systemTimeZoneId();
    PgResult setup(exec("SET client_encoding = 'UTF8'; SET datestyle = 'ISO, YMD'; "
                        "SET intervalstyle = 'postgres'; SET extra_float_digits = 1; "
                        "SET bytea_output = 'hex'; SET search_path = pg_catalog, public, pg_temp; "
                        "SET lock_timeout = '30s'; LISTEN talvo_session_reads"));
    if (!setup.ok()) throw pgErrorFrom(pgErrorFields(setup.get(), handle()), QStringLiteral("SET"));
    if (!zone.isEmpty()) {
        const char* values[] = {zone.constData()};
        PgResult tz(
            execParams("SELECT set_config('TimeZone', $1, false)", 1, nullptr, values, nullptr, nullptr, 0));
    }
    installPgSupport(*this);
}

bool PgSession::sessionReadsChanged() {
    // What arrived meanwhile, read without asking the server anything.
    PQconsumeInput(handle());
    bool changed = false;
    while (PGnotify* notice = PQnotifies(handle())) {
        changed = changed || std::strcmp(notice->relname, "talvo_session_reads") == 0;
        PQfreemem(notice);
    }
    return changed;
}

PgSession::~PgSession() {
    for (PgCursor* c : std::as_const(m_cursors))
        c->orphan();
}

// One round trip: what earlier calls left to send (closes, the read
// transaction's commit) goes first, then the pieces, pipelined. Every result is
// read; `failed` names the first piece of `pieces` that failed (-1: none, -2:
// one of the earlier commands).
PgSession::Exchange PgSession::exchange(const std::vector<Piece>& pieces, bool begins) {
    std::vector<Piece> all;
    all.reserve(m_prefix.size() + pieces.size() + 1);
    for (const QByteArray& sql : std::as_const(m_prefix))
        all.push_back({sql, {}, QString::fromLatin1(sql)});
    begins = begins && m_beginPending;
    if (begins) {
        all.push_back({"BEGIN", {}, QStringLiteral("BEGIN")});
        m_beginPending = false;
    }
    const size_t first = all.size();
    m_prefix.clear();
    all.insert(all.end(), pieces.begin(), pieces.end());
    Exchange out;
    if (all.empty()) return out;
    std::vector<PgResult> results = all.size() == 1 ? single(all.front()) : pipelined(all);
    for (size_t i = 0; i < results.size(); ++i) {
        if (out.failed == -1 && !results[i].ok()) {
            out.failed = i < first ? -2 : static_cast<int>(i - first);
            out.error = pgErrorFrom(pgErrorFields(results[i].get(), handle()), all[i].context);
        }
        if (i >= first) out.results.push_back(std::move(results[i]));
    }
    // The transaction did not start (what went before it failed): the next exchange starts it.
    if (begins && out.failed == -2 && PQtransactionStatus(handle()) == PQTRANS_IDLE) m_beginPending = true;
    return out;
}

std::vector<PgResult> PgSession::single(const Piece& piece) {
    std::vector<PgResult> out;
    if (piece.values.empty()) {
        out.emplace_back(exec(piece.sql.constData()));
        return out;
    }
    const SentValues sent(piece.values);
    out.emplace_back(execParams(piece.sql.constData(), static_cast<int>(piece.values.size()),
                                sent.types.data(), sent.values.data(), sent.lengths.data(),
                                sent.formats.data(), 0));
    return out;
}

std::vector<PgResult> PgSession::pipelined(const std::vector<Piece>& pieces) {
    PGconn* conn = handle();
    ++g_roundTrips;
    std::vector<PgResult> out(pieces.size());
    if (!PQenterPipelineMode(conn)) return out; // failed results: the connection is gone
    size_t sent = 0;
    for (const Piece& piece : pieces) {
        const SentValues values(piece.values);
        if (!PQsendQueryParams(conn, piece.sql.constData(), static_cast<int>(piece.values.size()),
                               values.types.data(), values.values.data(), values.lengths.data(),
                               values.formats.data(), 0))
            break;
        ++sent;
    }
    PQpipelineSync(conn);
    // Each piece's result, then a null between pieces; the sync's own result ends
    // the exchange.
    size_t piece = 0;
    for (;;) {
        PGresult* r = PQgetResult(conn);
        if (!r) {
            if (PQstatus(conn) != CONNECTION_OK) break;
            ++piece;
            continue;
        }
        if (PQresultStatus(r) == PGRES_PIPELINE_SYNC) {
            PQclear(r);
            break;
        }
        if (piece < sent && !out[piece])
            out[piece] = PgResult(r);
        else
            PQclear(r);
    }
    PQexitPipelineMode(conn);
    return out;
}

PgResult PgSession::command(const QByteArray& sql, const QString& context) {
    Exchange x = exchange({{sql, {}, context}});
    if (x.failed != -1) {
        if (m_readTransaction && PQtransactionStatus(handle()) == PQTRANS_INERROR) {
            // The read transaction is lost, and the cursors with it.
            PgResult(exec("ROLLBACK"));
            m_readTransaction = false;
            const auto live = m_cursors;
            for (PgCursor* c : live)
                c->orphan();
            m_cursors.clear();
        }
        throw *x.error;
    }
    return std::move(x.results.front());
}

void PgSession::syncClock() {
    const qint64 offset = clockOffset();
    if (offset == m_clockSent) return;
    const QByteArray value = QByteArray::number(offset);
    Exchange x = exchange({{"SELECT set_config('talvo.clock_offset', $1, false)",
                            {Variant(QString::fromLatin1(value))},
                            QStringLiteral("SYSDATE")}});
    if (x.failed != -1) throw *x.error;
    m_clockSent = offset;
}

void PgSession::endReadTransaction() {
    if (!m_readTransaction) return;
    m_readTransaction = false;
    // Sent with the next exchange. The open cursors are held: the server keeps
    // their remaining rows past the commit.
    m_prefix << "COMMIT";
}

void PgSession::cursorClosed(PgCursor* cursor, const QByteArray& name) {
    m_prefix << "CLOSE " + name;
    m_cursors.remove(cursor);
    if (!m_cursors.isEmpty() || !m_readTransaction) return;
    // The read transaction ends once the caller is back in the event loop (the
    // window it was filling is ready), so that the queries of one action share
    // it; without a loop, at once.
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread()) {
        if (m_settleQueued) return;
        m_settleQueued = true;
        QMetaObject::invokeMethod(
            app,
            [alive = std::weak_ptr<PgSession*>(m_alive)] {
                if (const auto session = alive.lock()) (*session)->settle();
            },
            Qt::QueuedConnection);
        return;
    }
    settle();
}

void PgSession::settle() {
    m_settleQueued = false;
    if (m_readTransaction && m_cursors.isEmpty()) endReadTransaction();
    if (m_prefix.isEmpty() || (PQtransactionStatus(handle()) == PQTRANS_INERROR)) return;
    const Exchange x = exchange({}, false);
    Q_UNUSED(x); // a lost connection shows at the next statement
}

int PgSession::execute(Connection& q, const TranslatedStatement& t, const std::vector<Variant>& values) {
    switch (t.kind) {
    case TranslatedStatement::SetRole: {
        const auto routine = findRoutine(QStringLiteral("SET ROLE"));
        if (!routine)
            throw EDatabaseError(
                QStringLiteral("ORA-01924: role '%1' not granted or does not exist").arg(t.roleName));
        routine->body(q, {Variant(t.roleName), Variant(t.rolePassword)});
        return 0;
    }
    case TranslatedStatement::Commit:
        if (m_userTransaction) commit();
        return 0;
    case TranslatedStatement::Rollback:
        if (m_userTransaction) rollback();
        return 0;
    default:
        break;
    }
    syncClock();
    endReadTransaction();
    // One round trip: a statement inside the caller's transaction under a
    // savepoint (the server would otherwise refuse everything after a failure
    // until the rollback); a block as one unit of its own, so that a failure
    // undoes what its earlier statements did.
    const bool own = !m_userTransaction && t.kind == TranslatedStatement::Block;
    std::vector<Piece> pieces;
    if (own) pieces.push_back({"BEGIN", {}, QStringLiteral("BEGIN")});
    if (m_userTransaction) pieces.push_back({"SAVEPOINT talvo_statement", {}, QStringLiteral("SAVEPOINT")});
    const size_t firstStatement = pieces.size();
    const QStringList statements =
        t.kind == TranslatedStatement::Block ? t.pieces : QStringList{t.pieces.value(0)};
    for (const QString& sql : statements)
        pieces.push_back({sql.toUtf8(), values, sql});
    if (m_userTransaction)
        pieces.push_back({"RELEASE SAVEPOINT talvo_statement", {}, QStringLiteral("RELEASE")});
    if (own) pieces.push_back({"COMMIT", {}, QStringLiteral("COMMIT")});
    Exchange x = exchange(pieces);
    if (x.failed != -1) {
        if (own) PgResult(exec("ROLLBACK"));
        if (m_userTransaction)
            PgResult(exec("ROLLBACK TO SAVEPOINT talvo_statement; RELEASE SAVEPOINT "
                          "talvo_statement"));
        const qsizetype at = x.failed - static_cast<qsizetype>(firstStatement);
        if (t.kind == TranslatedStatement::Block && at >= 0 && at < statements.size() &&
            statements[at].startsWith(QLatin1String("CALL ")) &&
            x.error->message().startsWith(QLatin1String("ORA-00904"))) {
            // A procedure the server does not have, as Oracle's compiler names it.
            const QString& piece = statements[at];
            const QString name = piece.mid(5, piece.indexOf(QLatin1Char('(')) - 5).toUpper();
            throw EDatabaseError(
                QStringLiteral("ORA-06550: PLS-00201: identifier '%1' must be declared").arg(name));
        }
        throw *x.error;
    }
    int changed = 0;
    for (qsizetype k = 0; k < statements.size(); ++k) {
        if (t.kind == TranslatedStatement::Block && statements[k].startsWith(QLatin1String("CALL ")))
            continue;
        const char* n = PQcmdTuples(x.results[firstStatement + static_cast<size_t>(k)].get());
        changed += n && *n ? std::atoi(n) : 0;
    }
    return changed;
}

std::unique_ptr<Cursor> PgSession::query(std::shared_ptr<const TranslatedStatement> statement,
                                         const std::vector<Variant>& values) {
    syncClock();
    // One round trip: the transaction when none is open, the cursor and its first
    // screen of rows.
    std::vector<Piece> pieces;
    const bool opens = !m_userTransaction && !m_readTransaction;
    if (opens) pieces.push_back({"BEGIN READ WRITE", {}, QStringLiteral("BEGIN")});
    const QByteArray name = newCursorName();
    const QString declare = QStringLiteral("DECLARE %1 NO SCROLL CURSOR WITH HOLD FOR %2")
                                .arg(QString::fromLatin1(name), statement->pieces.value(0));
    // Under a savepoint when the transaction holds more than this query: a
    // failure keeps the rest.
    const bool protect = !opens;
    if (protect) pieces.push_back({"SAVEPOINT talvo_open", {}, QStringLiteral("SAVEPOINT")});
    pieces.push_back({declare.toUtf8(), values, declare});
    pieces.push_back({"FETCH 64 FROM " + name, {}, statement->pieces.value(0)});
    if (protect) pieces.push_back({"RELEASE SAVEPOINT talvo_open", {}, QStringLiteral("RELEASE")});
    if (opens) m_readTransaction = true;
    Exchange x = exchange(pieces);
    if (x.failed != -1) {
        if (protect)
            PgResult(exec("ROLLBACK TO SAVEPOINT talvo_open; RELEASE SAVEPOINT talvo_open"));
        else if (m_readTransaction) {
            PgResult(exec("ROLLBACK"));
            m_readTransaction = false;
        }
        throw *x.error;
    }
    PgResult first = std::move(x.results[2]); // after BEGIN or SAVEPOINT, and DECLARE
    auto cursor = std::make_unique<PgCursor>(*this, name, std::move(statement), std::move(first));
    if (cursor->serverOpen()) m_cursors.insert(cursor.get());
    return std::make_unique<Cursor>(std::move(cursor));
}

std::vector<std::unique_ptr<Cursor>> PgSession::queryAll(std::vector<Query>& queries) {
    std::vector<std::unique_ptr<Cursor>> out;
    if (queries.size() < 2) {
        for (Query& q : queries)
            out.push_back(query(std::move(q.statement), q.values));
        return out;
    }
    syncClock();
    std::vector<Piece> pieces;
    const bool opens = !m_userTransaction && !m_readTransaction;
    pieces.push_back(opens ? Piece{"BEGIN READ WRITE", {}, QStringLiteral("BEGIN")}
                           : Piece{"SAVEPOINT talvo_open", {}, QStringLiteral("SAVEPOINT")});
    std::vector<QByteArray> names;
    for (const Query& q : queries) {
        names.push_back(newCursorName());
        const QString declare = QStringLiteral("DECLARE %1 NO SCROLL CURSOR WITH HOLD FOR %2")
                                    .arg(QString::fromLatin1(names.back()), q.statement->pieces.value(0));
        pieces.push_back({declare.toUtf8(), q.values, declare});
        pieces.push_back({"FETCH 64 FROM " + names.back(), {}, q.statement->pieces.value(0)});
    }
    if (!opens) pieces.push_back({"RELEASE SAVEPOINT talvo_open", {}, QStringLiteral("RELEASE")});
    if (opens) m_readTransaction = true;
    Exchange x = exchange(pieces);
    if (x.failed != -1) {
        if (!opens)
            PgResult(exec("ROLLBACK TO SAVEPOINT talvo_open; RELEASE SAVEPOINT talvo_open"));
        else if (m_readTransaction) {
            PgResult(exec("ROLLBACK"));
            m_readTransaction = false;
        }
        for (Query& q : queries)
            out.push_back(query(std::move(q.statement), q.values));
        return out;
    }
    for (size_t k = 0; k < queries.size(); ++k) {
        PgResult first = std::move(x.results[2 + 2 * k]); // after BEGIN or SAVEPOINT, and the DECLARE
        auto cursor =
            std::make_unique<PgCursor>(*this, names[k], std::move(queries[k].statement), std::move(first));
        if (cursor->serverOpen()) m_cursors.insert(cursor.get());
        out.push_back(std::make_unique<Cursor>(std::move(cursor)));
    }
    return out;
}

void PgSession::execNative(const QString& script) {
    endReadTransaction();
    // What waits to be sent goes first, in an exchange of its own: the server refuses a script it cannot
    // parse whole, and would leave the closes and the read transaction's end undone with it.
    if (!m_prefix.isEmpty() || m_beginPending) {
        Exchange x = exchange({});
        if (x.failed != -1) throw *x.error;
    }
    PgResult r(exec(script.toUtf8().constData()));
    if (!r.ok()) throw pgErrorFrom(pgErrorFields(r.get(), handle()), script.left(200));
}

void PgSession::begin() {
    if (m_userTransaction) throw EDatabaseError(QStringLiteral("A transaction is already active"));
    endReadTransaction();
    // Sent with the transaction's first statement: a distant desktop does not wait for it alone.
    m_beginPending = true;
    m_userTransaction = true;
}

void PgSession::commit() {
    if (!m_userTransaction) throw EDatabaseError(QStringLiteral("No transaction is active"));
    m_userTransaction = false;
    if (m_beginPending) {
        m_beginPending = false; // nothing ran in it
        return;
    }
    command("COMMIT", QStringLiteral("COMMIT"));
}

void PgSession::rollback() {
    if (!m_userTransaction) throw EDatabaseError(QStringLiteral("No transaction is active"));
    if (m_beginPending) {
        m_beginPending = false;
        m_userTransaction = false;
        return;
    }
    // Cursors opened in the transaction would go with it: their rows are read
    // first.
    const auto live = m_cursors;
    for (PgCursor* c : live)
        c->detach();
    m_userTransaction = false;
    command("ROLLBACK", QStringLiteral("ROLLBACK"));
}

} // namespace talvo::db
