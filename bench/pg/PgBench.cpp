// Cost of the database layer on a PostgreSQL server against libpq itself, on the throwaway cluster that
// `make bench` starts (its folder in TALVO_PG_CLUSTER):
//   pg_open_first_rows  open a query over 1,000,000 rows and read the first 50, against 1,000 rows
//   pg_walk_vs_raw      walk 100,000 rows reading every field through TQuery, against a libpq loop
// Both ratios are measured side by side on wall time: most of the work is the server's and the
// network's, which the process's own processor time would not see.

#include "SideBySide.h"

#include "db/Connection.h"
#include "db/TDatabase.h"
#include "db/TQuery.h"

#include <QCoreApplication>
#include <QFile>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace talvo;
using namespace talvo::db;
using talvo::bench::SideBySide;

namespace {

constexpr int kWalkRows = 100000;

void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "benchmark failed: %s\n", what);
    std::exit(1);
}

QString clusterAddress() {
    QFile url(qEnvironmentVariable("TALVO_PG_CLUSTER") + QStringLiteral("/url"));
    require(url.open(QIODevice::ReadOnly), "the cluster's url (TALVO_PG_CLUSTER)");
    return QString::fromUtf8(url.readAll()).trimmed();
}

struct Setup {
    std::unique_ptr<Connection> conn;
    TDatabase database;
    PGconn* raw = nullptr;

    Setup() {
        const QString address = clusterAddress();
        conn = Connection::open(address);
        conn->execNative(QStringLiteral(R"(
            DROP SCHEMA IF EXISTS talvo CASCADE;
            CREATE SCHEMA talvo;
            CREATE TABLE talvo.big(id NUMERIC PRIMARY KEY, nome VARCHAR(40), valor NUMERIC(12,2), codigo NUMERIC);
            INSERT INTO talvo.big SELECT n, 'Cliente ' || n, n * 1.25, n % 97 FROM generate_series(1, 1000000) n;
            CREATE TABLE talvo.small AS SELECT * FROM talvo.big WHERE id <= 1000;
            ALTER TABLE talvo.small ADD PRIMARY KEY (id);
            ANALYZE talvo.big; ANALYZE talvo.small;
        )"));
        database.setHandle(conn.get());
        raw = PQconnectdb(address.toUtf8().constData());
        require(PQstatus(raw) == CONNECTION_OK, "raw connect");
    }
    ~Setup() { PQfinish(raw); }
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

// Both sides read the values as the program would use them: numbers as doubles, text as QString.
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

// What a libpq programmer would write: one query, every row of its result read in a loop.
class WalkRaw {
public:
    void operator()() {
        PGresult* r = PQexec(g_setup->raw, kWalkSql);
        require(PQresultStatus(r) == PGRES_TUPLES_OK, "raw query");
        const int rows = PQntuples(r);
        double sum = 0;
        for (int row = 0; row < rows; ++row)
            for (int c = 0; c < 4; ++c) {
                const char* text = PQgetvalue(r, row, c);
                const int length = PQgetlength(r, row, c);
                if (c == 1) {
                    sum += QString::fromUtf8(text, length).size();
                } else {
                    double value = 0;
                    std::from_chars(text, text + length, value);
                    sum += value;
                }
            }
        PQclear(r);
        benchmark::DoNotOptimize(sum);
        require(rows == kWalkRows, "raw walk row count");
    }
};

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
    registerWork<FirstRows>("BM_PgOpenFirstRowsBig", "talvo.big");
    registerWork<FirstRows>("BM_PgOpenFirstRowsSmall", "talvo.small");
    registerWork<WalkTQuery>("BM_PgWalkTQuery");
    registerWork<WalkRaw>("BM_PgWalkRaw");
    benchmark::RunSpecifiedBenchmarks();
    {
        FirstRows big("talvo.big"), small("talvo.small");
        SideBySide("pg_open_first_rows", 1.2, SideBySide::Clock::Wall)
            .run({"1,000,000 rows", std::ref(big)}, {"1,000 rows", std::ref(small)});
    }
    {
        WalkTQuery tquery;
        WalkRaw raw;
        SideBySide("pg_walk_vs_raw", 1.5, SideBySide::Clock::Wall)
            .run({"TQuery", std::ref(tquery)}, {"libpq", std::ref(raw)});
    }
    g_setup = nullptr;
    benchmark::Shutdown();
    return 0;
}
