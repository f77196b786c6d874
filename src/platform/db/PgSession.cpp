#include "PgSession.h"

#include "ConnectionPrivate.h"
#include "PgCursor.h"
#include "PgErrors.h"
#include "db/Clock.h"
#include "db/Connection.h"
#include "db/Cursor.h"
#include "db/EDatabaseError.h"
#include "db/RoundTrips.h"
#include "db/Routine.h"
#include "db/SqlTranslator.h"

#include <QTimeZone>

#include <atomic>
#include <charconv>

namespace talvo::db {

void installPgSupport(PgSession& session);

namespace {

std::atomic<qint64> g_roundTrips{0};

constexpr Oid kUnknown = 0, kBytea = 17, kInt8 = 20, kTimestamp = 1114, kNumeric = 1700;

PGconn* connect(const QString& address) {
    const QByteArray info = address.toUtf8();
    PGconn* conn = PQconnectdb(info.constData());
    if (!conn) throw EDatabaseError(QStringLiteral("ORA-12154: cannot connect to the server: out of memory"));
    if (PQstatus(conn) != CONNECTION_OK) {
        const QString message = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        PQfinish(conn);
        throw EDatabaseError(QString::fromUtf8("Não foi possível conectar ao servidor de banco de dados."),
                             message);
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

PgSession::PgSession(const QString& address) : m_conn(connect(address)) {
    // The server's notices (an object dropped that was not there) are not the user's business.
    PQsetNoticeProcessor(
        handle(), [](void*, const char*) {}, nullptr);
    const QByteArray zone = QTimeZone::systemTimeZoneId();
    PgResult setup(exec(
                          "SET client_encoding = 'UTF8'; SET datestyle = 'ISO, YMD'; "
                          "SET intervalstyle = 'postgres'; SET extra_float_digits = 1; "
                          "SET bytea_output = 'hex'; SET search_path = \"$user\", public, pg_catalog; "
                          "SET lock_timeout = '30s'"));
    if (!setup.ok()) throw pgErrorFrom(pgErrorFields(setup.get(), handle()), QStringLiteral("SET"));
    if (!zone.isEmpty()) {
        const char* values[] = {zone.constData()};
        PgResult tz(execParams("SELECT set_config('TimeZone', $1, false)", 1, nullptr, values,
                                 nullptr, nullptr, 0));
    }
    installPgSupport(*this);
}

PgSession::~PgSession() {
    for (PgCursor* c : std::as_const(m_cursors))
        c->orphan();
}

PgResult PgSession::command(const QByteArray& sql, const QString& context) {
    PgResult r(exec(sql.constData()));
    if (!r.ok()) {
        const PgErrorFields fields = pgErrorFields(r.get(), handle());
        if (m_readTransaction && PQtransactionStatus(handle()) == PQTRANS_INERROR) {
            // The read transaction is lost, and the cursors with it.
            PgResult(exec("ROLLBACK"));
            m_readTransaction = false;
            const auto live = m_cursors;
            for (PgCursor* c : live)
                c->orphan();
            m_cursors.clear();
        }
        throw pgErrorFrom(fields, context);
    }
    return r;
}

void PgSession::syncClock() {
    const qint64 offset = clockOffset();
    if (offset == m_clockSent) return;
    const QByteArray value = QByteArray::number(offset);
    const char* values[] = {value.constData()};
    PgResult r(execParams("SELECT set_config('talvo.clock_offset', $1, false)", 1, nullptr,
                            values, nullptr, nullptr, 0));
    if (!r.ok()) throw pgErrorFrom(pgErrorFields(r.get(), handle()), QStringLiteral("SYSDATE"));
    m_clockSent = offset;
}

PgResult PgSession::run(const QString& sql, const std::vector<Variant>& values) {
    syncClock();
    const QByteArray text = sql.toUtf8();
    const SentValues sent(values);
    PgResult r(execParams(text.constData(), static_cast<int>(values.size()), sent.types.data(),
                            sent.values.data(), sent.lengths.data(), sent.formats.data(), 0));
    if (!r.ok()) throw pgErrorFrom(pgErrorFields(r.get(), handle()), sql);
    return r;
}

// A statement inside the caller's transaction runs under a savepoint: the server would otherwise
// refuse everything after a failure until the rollback.
template <typename F> auto PgSession::guarded(F&& body) {
    if (!m_userTransaction) return body();
    command("SAVEPOINT talvo_statement", QStringLiteral("SAVEPOINT"));
    try {
        auto result = body();
        command("RELEASE SAVEPOINT talvo_statement", QStringLiteral("RELEASE"));
        return result;
    } catch (...) {
        PgResult(
            exec("ROLLBACK TO SAVEPOINT talvo_statement; RELEASE SAVEPOINT talvo_statement"));
        throw;
    }
}

void PgSession::endReadTransaction() {
    if (!m_readTransaction) return;
    m_readTransaction = false;
    // The open cursors are held: the server keeps their remaining rows past the commit.
    command("COMMIT", QStringLiteral("COMMIT"));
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
    endReadTransaction();
    const auto changes = [](const PgResult& r) {
        const char* n = PQcmdTuples(r.get());
        return n && *n ? std::atoi(n) : 0;
    };
    if (t.kind != TranslatedStatement::Block)
        return guarded([&] { return changes(run(t.pieces.value(0), values)); });
    // A block is one unit: a failure undoes what its earlier statements did.
    const bool own = !m_userTransaction;
    if (own) command("BEGIN", QStringLiteral("BEGIN"));
    try {
        const int changed = guarded([&] {
            int n = 0;
            for (const QString& piece : t.pieces) {
                if (!piece.startsWith(QLatin1String("SELECT "))) {
                    n += changes(run(piece, values));
                    continue;
                }
                try {
                    run(piece, values);
                } catch (const EDatabaseError& e) {
                    // A procedure the server does not have, as Oracle's compiler names it.
                    if (!e.message().startsWith(QLatin1String("ORA-00904"))) throw;
                    const QString name = piece.mid(7, piece.indexOf(QLatin1Char('(')) - 7).toUpper();
                    throw EDatabaseError(
                        QStringLiteral("ORA-06550: PLS-00201: identifier '%1' must be declared").arg(name));
                }
            }
            return n;
        });
        if (own) command("COMMIT", QStringLiteral("COMMIT"));
        return changed;
    } catch (...) {
        if (own) PgResult(exec("ROLLBACK"));
        throw;
    }
}

std::unique_ptr<Cursor> PgSession::query(std::shared_ptr<const TranslatedStatement> statement,
                                         const std::vector<Variant>& values) {
    if (!m_userTransaction && !m_readTransaction) {
        command("BEGIN READ WRITE", QStringLiteral("BEGIN"));
        m_readTransaction = true;
    }
    const QByteArray name = newCursorName();
    const QString declare = QStringLiteral("DECLARE %1 NO SCROLL CURSOR WITH HOLD FOR %2")
                                .arg(QString::fromLatin1(name), statement->pieces.value(0));
    // Under a savepoint while other cursors share the read transaction: a failure keeps them.
    const bool protect = m_userTransaction || !m_cursors.isEmpty();
    if (protect) command("SAVEPOINT talvo_open", QStringLiteral("SAVEPOINT"));
    PgResult first;
    try {
        run(declare, values);
        first = command("FETCH 64 FROM " + name, statement->pieces.value(0));
        if (protect) command("RELEASE SAVEPOINT talvo_open", QStringLiteral("RELEASE"));
    } catch (...) {
        if (protect)
            PgResult(exec("ROLLBACK TO SAVEPOINT talvo_open; RELEASE SAVEPOINT talvo_open"));
        else if (m_readTransaction) {
            PgResult(exec("ROLLBACK"));
            m_readTransaction = false;
        }
        throw;
    }
    auto cursor = std::make_unique<PgCursor>(*this, name, std::move(statement), std::move(first));
    if (cursor->serverOpen()) m_cursors.insert(cursor.get());
    return std::make_unique<Cursor>(std::move(cursor));
}

void PgSession::cursorClosed(PgCursor* cursor) {
    m_cursors.remove(cursor);
    if (m_cursors.isEmpty() && m_readTransaction) {
        m_readTransaction = false;
        command("COMMIT", QStringLiteral("COMMIT"));
    }
}

void PgSession::execNative(const QString& script) {
    endReadTransaction();
    const QByteArray text = script.toUtf8();
    PgResult r(exec(text.constData()));
    if (!r.ok()) throw pgErrorFrom(pgErrorFields(r.get(), handle()), script.left(200));
}

void PgSession::begin() {
    if (m_userTransaction) throw EDatabaseError(QStringLiteral("A transaction is already active"));
    endReadTransaction();
    command("BEGIN", QStringLiteral("BEGIN"));
    m_userTransaction = true;
}

void PgSession::commit() {
    if (!m_userTransaction) throw EDatabaseError(QStringLiteral("No transaction is active"));
    m_userTransaction = false;
    command("COMMIT", QStringLiteral("COMMIT"));
}

void PgSession::rollback() {
    if (!m_userTransaction) throw EDatabaseError(QStringLiteral("No transaction is active"));
    // Cursors opened in the transaction would go with it: their rows are read first.
    const auto live = m_cursors;
    for (PgCursor* c : live)
        c->detach();
    m_userTransaction = false;
    command("ROLLBACK", QStringLiteral("ROLLBACK"));
}

} // namespace talvo::db
