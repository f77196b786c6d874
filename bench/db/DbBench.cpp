// Cost of the database layer against the raw engine, measured side by side in one run:
//   open_first_rows  open a query over 1,000,000 rows and read the first 50, against 1,000 rows
//   walk_vs_raw      walk 100,000 rows reading every field through TQuery, against a sqlite3_step loop
//   repeat_vs_raw    one statement text run 10,000 times with new values, against a prepared statement
// Each prints "RATIO <name> <value> <bound>". Ratios use CPU time: the build machine is shared, and
// wall time there measures the neighbours more than this code.

#include "db/Connection.h"
#include "db/TDatabase.h"
#include "db/TQuery.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <memory>

using namespace talvo;
using namespace talvo::db;

namespace {

constexpr int kWalkRows = 100000;
constexpr int kRepeat = 10000;

struct Setup {
    QTemporaryDir dir;
    std::unique_ptr<Connection> conn;
    TDatabase database;
    sqlite3* raw = nullptr;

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
        sqlite3_open(path.toUtf8().constData(), &raw);
    }
    ~Setup() { sqlite3_close(raw); }
};

Setup* g_setup = nullptr;

void openFirstRows(benchmark::State& state, const char* table) {
    TQuery q;
    q.SQL().setText(
        QStringLiteral("select id, nome, valor, codigo from %1 order by id").arg(QLatin1String(table)));
    for (auto _ : state) {
        q.Open();
        double sum = 0;
        for (int i = 0; i < 50 && !q.Eof(); ++i, q.Next())
            for (int f = 0; f < q.FieldCount(); ++f)
                sum += q.Fields(f)->Value().isNull() ? 0 : 1;
        benchmark::DoNotOptimize(sum);
        q.Close();
    }
}

void BM_OpenFirstRowsBig(benchmark::State& state) {
    openFirstRows(state, "talvo.big");
}

void BM_OpenFirstRowsSmall(benchmark::State& state) {
    openFirstRows(state, "talvo.small");
}

const char* const kWalkSql = "select id, nome, valor, codigo from talvo.big where id <= 100000 order by id";

void BM_WalkTQuery(benchmark::State& state) {
    TQuery q;
    q.SQL().setText(QString::fromLatin1(kWalkSql));
    for (auto _ : state) {
        q.Open();
        const int fields = q.FieldCount();
        qint64 rows = 0;
        double sum = 0;
        for (; !q.Eof(); q.Next(), ++rows)
            for (int f = 0; f < fields; ++f) {
                const Variant v = q.Fields(f)->Value();
                sum += v.type() == Variant::Type::String ? v.asString().size() : v.asFloat();
            }
        benchmark::DoNotOptimize(sum);
        if (rows != kWalkRows) state.SkipWithError("wrong row count");
        q.Close();
    }
}

// The same statement as the engine runs it (schema name already resolved), values read as the
// program would use them: numbers as doubles, text as QString.
void BM_WalkRaw(benchmark::State& state) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(g_setup->raw,
                       "select ID, NOME, VALOR, CODIGO from TALVO__BIG where ID <= 100000 order by ID", -1,
                       &stmt, nullptr);
    for (auto _ : state) {
        qint64 rows = 0;
        double sum = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < 4; ++c) {
                if (sqlite3_column_type(stmt, c) == SQLITE_TEXT) {
                    const QString s =
                        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                                          sqlite3_column_bytes(stmt, c));
                    sum += s.size();
                } else {
                    sum += sqlite3_column_double(stmt, c);
                }
            }
        }
        sqlite3_reset(stmt);
        benchmark::DoNotOptimize(sum);
        if (rows != kWalkRows) state.SkipWithError("wrong row count");
    }
    sqlite3_finalize(stmt);
}

void BM_RepeatTQuery(benchmark::State& state) {
    TQuery q;
    q.SQL().setText(QStringLiteral("update talvo.repeat set valor = :valor where id = :id"));
    TParam& valor = q.ParamByName(QStringLiteral("valor"));
    TParam& id = q.ParamByName(QStringLiteral("id"));
    for (auto _ : state) {
        g_setup->database.StartTransaction();
        for (int i = 1; i <= kRepeat; ++i) {
            valor.setAsFloat(i * 0.5);
            id.setAsFloat(i);
            q.ExecSQL();
        }
        g_setup->database.Commit();
    }
}

void BM_RepeatRaw(benchmark::State& state) {
    sqlite3* db = g_setup->raw;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "update TALVO__REPEAT set VALOR = ?1 where ID = ?2", -1, &stmt, nullptr);
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (int i = 1; i <= kRepeat; ++i) {
            sqlite3_bind_double(stmt, 1, i * 0.5);
            sqlite3_bind_double(stmt, 2, i);
            if (sqlite3_step(stmt) != SQLITE_DONE) state.SkipWithError("update failed");
            sqlite3_reset(stmt);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(stmt);
}

BENCHMARK(BM_OpenFirstRowsBig)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenFirstRowsSmall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WalkTQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepeatTQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepeatRaw)->Unit(benchmark::kMillisecond);

// Keeps the time per iteration of every benchmark for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Plain text: the RATIO lines are read by scripts.
    RatioReporter() : benchmark::ConsoleReporter(OO_None) {}

    std::map<std::string, double> perIteration;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.iterations > 0) perIteration[run.benchmark_name()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Setup setup;
    g_setup = &setup;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ratio = [&](const char* name, const char* a, const char* b, double bound) {
        const double ta = reporter.perIteration[a];
        const double tb = reporter.perIteration[b];
        if (ta > 0 && tb > 0) std::printf("RATIO %s %.3f %g\n", name, ta / tb, bound);
    };
    ratio("open_first_rows", "BM_OpenFirstRowsBig", "BM_OpenFirstRowsSmall", 2);
    ratio("walk_vs_raw", "BM_WalkTQuery", "BM_WalkRaw", 1.5);
    ratio("repeat_vs_raw", "BM_RepeatTQuery", "BM_RepeatRaw", 1.3);
    g_setup = nullptr;
    benchmark::Shutdown();
    return 0;
}
