// Cost of the database layer against the raw engine and against Qt's own SQL module, over one SQLite
// file:
//   open_first_rows     open a query over 1,000,000 rows and read the first 50, against 1,000 rows
//   walk_vs_raw         walk 100,000 rows reading every field through TQuery, against a sqlite3_step loop
//   walk_vs_qsqlquery   the same walk through TQuery, against a forward-only QSqlQuery
//   repeat_vs_raw       one statement text run 10,000 times with new values, against a prepared statement
// Each ratio is measured side by side (see SideBySide) on CPU time: every side is processor-bound work in
// this process (the file sits in the page cache after the first pass), and on the shared build machine
// wall time measures the neighbours more than this code.

#include "SideBySide.h"

#include "db/Connection.h"
#include "db/TDatabase.h"
#include "db/TQuery.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace talvo;
using namespace talvo::db;
using talvo::bench::SideBySide;

namespace {

constexpr int kWalkRows = 100000;
constexpr int kRepeat = 10000;

void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "benchmark failed: %s\n", what);
    std::exit(1);
}

struct Setup {
    QTemporaryDir dir;
    std::unique_ptr<Connection> conn;
    TDatabase database;
    sqlite3* raw = nullptr;
    QSqlDatabase qt;

    Setup() {
        const QString path = dir.filePath(QStringLiteral("bench.db"));
        conn = Connection::open(path);
        conn->execNative(QStringLiteral(R"(
            CREATE TABLE TALVO__BIG(ID NUMBER PRIMARY KEY, NOME VARCHAR2(40), VALOR NUMBER(12,2), CODIGO NUMBER);
            CREATE TABLE TALVO__SMALL(ID NUMBER PRIMARY KEY, NOME VARCHAR2(40), VALOR NUMBER(12,2), CODIGO NUMBER);
            BEGIN;
            WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 1000000)
              INSERT INTO TALVO__BIG SELECT n, 'Cliente ' || n, n * 1.25, n % 97 FROM c;
            INSERT INTO TALVO__SMALL SELECT * FROM TALVO__BIG WHERE ID <= 1000;
            CREATE TABLE TALVO__REPEAT(ID INTEGER PRIMARY KEY, VALOR NUMBER);
            INSERT INTO TALVO__REPEAT SELECT ID, 0 FROM TALVO__BIG WHERE ID <= 10000;
            COMMIT;
        )"));
        database.setHandle(conn.get());
        require(sqlite3_open(path.toUtf8().constData(), &raw) == SQLITE_OK, "raw open");
        qt = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peer"));
        qt.setDatabaseName(path);
        if (!qt.open()) {
            std::fprintf(stderr, "%s\n", qPrintable(qt.lastError().text()));
            require(false, "Qt SQLite driver (libqt6sql6-sqlite) open");
        }
    }
    ~Setup() { sqlite3_close(raw); }
};

Setup* g_setup = nullptr;

// Opens a query and reads the first 50 rows, every field.
class FirstRows {
public:
    explicit FirstRows(const char* table) {
        m_query.SQL().setText(
            QStringLiteral("select id, nome, valor, codigo from %1 order by id").arg(QLatin1String(table)));
    }
    void operator()() {
        m_query.Open();
        double sum = 0;
        int rows = 0;
        for (; rows < 50 && !m_query.Eof(); ++rows, m_query.Next())
            for (int f = 0; f < m_query.FieldCount(); ++f)
                sum += m_query.Fields(f)->Value().isNull() ? 0 : 1;
        benchmark::DoNotOptimize(sum);
        require(rows == 50, "first rows");
        m_query.Close();
    }

private:
    TQuery m_query;
};

const char* const kWalkSql = "select id, nome, valor, codigo from talvo.big where id <= 100000 order by id";
// The same statement as the engine runs it (schema name already resolved).
const char* const kWalkNative =
    "select ID, NOME, VALOR, CODIGO from TALVO__BIG where ID <= 100000 order by ID";

// Every side reads the values as the program would use them: numbers as doubles, text as QString.
class WalkTQuery {
public:
    WalkTQuery() { m_query.SQL().setText(QString::fromLatin1(kWalkSql)); }
    void operator()() {
        m_query.Open();
        const int fields = m_query.FieldCount();
        qint64 rows = 0;
        double sum = 0;
        for (; !m_query.Eof(); m_query.Next(), ++rows)
            for (int f = 0; f < fields; ++f) {
                const Variant v = m_query.Fields(f)->Value();
                sum += v.type() == Variant::Type::String ? v.asString().size() : v.asFloat();
            }
        benchmark::DoNotOptimize(sum);
        require(rows == kWalkRows, "TQuery walk row count");
        m_query.Close();
    }

private:
    TQuery m_query;
};

class WalkRaw {
public:
    WalkRaw() { sqlite3_prepare_v2(g_setup->raw, kWalkNative, -1, &m_stmt, nullptr); }
    ~WalkRaw() { sqlite3_finalize(m_stmt); }
    WalkRaw(const WalkRaw&) = delete;
    WalkRaw& operator=(const WalkRaw&) = delete;
    void operator()() {
        qint64 rows = 0;
        double sum = 0;
        while (sqlite3_step(m_stmt) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < 4; ++c) {
                if (sqlite3_column_type(m_stmt, c) == SQLITE_TEXT) {
                    const QString s =
                        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, c)),
                                          sqlite3_column_bytes(m_stmt, c));
                    sum += s.size();
                } else {
                    sum += sqlite3_column_double(m_stmt, c);
                }
            }
        }
        sqlite3_reset(m_stmt);
        benchmark::DoNotOptimize(sum);
        require(rows == kWalkRows, "raw walk row count");
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

// What a Qt developer would write: a forward-only QSqlQuery, prepared once and run again for each walk.
class WalkQSqlQuery {
public:
    WalkQSqlQuery() : m_query(g_setup->qt) {
        m_query.setForwardOnly(true);
        require(m_query.prepare(QString::fromLatin1(kWalkNative)), "QSqlQuery prepare");
    }
    void operator()() {
        require(m_query.exec(), "QSqlQuery exec");
        qint64 rows = 0;
        double sum = 0;
        while (m_query.next()) {
            ++rows;
            for (int c = 0; c < 4; ++c) {
                const QVariant v = m_query.value(c);
                sum += v.typeId() == QMetaType::QString ? v.toString().size() : v.toDouble();
            }
        }
        m_query.finish();
        benchmark::DoNotOptimize(sum);
        require(rows == kWalkRows, "QSqlQuery walk row count");
    }

private:
    QSqlQuery m_query;
};

class RepeatTQuery {
public:
    RepeatTQuery() {
        m_query.SQL().setText(QStringLiteral("update talvo.repeat set valor = :valor where id = :id"));
        m_valor = &m_query.ParamByName(QStringLiteral("valor"));
        m_id = &m_query.ParamByName(QStringLiteral("id"));
    }
    void operator()() {
        g_setup->database.StartTransaction();
        for (int i = 1; i <= kRepeat; ++i) {
            m_valor->setAsFloat(i * 0.5);
            m_id->setAsFloat(i);
            m_query.ExecSQL();
        }
        g_setup->database.Commit();
    }

private:
    TQuery m_query;
    TParam* m_valor = nullptr;
    TParam* m_id = nullptr;
};

class RepeatRaw {
public:
    RepeatRaw() {
        sqlite3_prepare_v2(g_setup->raw, "update TALVO__REPEAT set VALOR = ?1 where ID = ?2", -1, &m_stmt,
                           nullptr);
    }
    ~RepeatRaw() { sqlite3_finalize(m_stmt); }
    RepeatRaw(const RepeatRaw&) = delete;
    RepeatRaw& operator=(const RepeatRaw&) = delete;
    void operator()() {
        sqlite3* db = g_setup->raw;
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (int i = 1; i <= kRepeat; ++i) {
            sqlite3_bind_double(m_stmt, 1, i * 0.5);
            sqlite3_bind_double(m_stmt, 2, i);
            require(sqlite3_step(m_stmt) == SQLITE_DONE, "raw update");
            sqlite3_reset(m_stmt);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

// One Google Benchmark entry per piece of work, for its time per run.
template <class Work, class... Args> void registerWork(const char* name, Args... args) {
    benchmark::RegisterBenchmark(name, [=](benchmark::State& state) {
        Work work(args...);
        for (auto _ : state)
            work();
    })->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Setup setup;
    g_setup = &setup;
    registerWork<FirstRows>("BM_OpenFirstRowsBig", "talvo.big");
    registerWork<FirstRows>("BM_OpenFirstRowsSmall", "talvo.small");
    registerWork<WalkTQuery>("BM_WalkTQuery");
    registerWork<WalkRaw>("BM_WalkRaw");
    registerWork<WalkQSqlQuery>("BM_WalkQSqlQuery");
    registerWork<RepeatTQuery>("BM_RepeatTQuery");
    registerWork<RepeatRaw>("BM_RepeatRaw");
    benchmark::RunSpecifiedBenchmarks();

    {
        FirstRows big("talvo.big"), small("talvo.small");
        SideBySide("open_first_rows", 1.2)
            .run({"1,000,000 rows", std::ref(big)}, {"1,000 rows", std::ref(small)});
    }
    {
        WalkTQuery tquery;
        WalkRaw raw;
        WalkQSqlQuery peer;
        SideBySide("walk_vs_raw", 1.3).run({"TQuery", std::ref(tquery)}, {"sqlite3", std::ref(raw)});
        SideBySide("walk_vs_qsqlquery", 1.0).run({"TQuery", std::ref(tquery)}, {"QSqlQuery", std::ref(peer)});
    }
    {
        RepeatTQuery tquery;
        RepeatRaw raw;
        SideBySide("repeat_vs_raw", 1.2).run({"TQuery", std::ref(tquery)}, {"sqlite3", std::ref(raw)});
    }
    g_setup = nullptr;
    benchmark::Shutdown();
    return 0;
}
