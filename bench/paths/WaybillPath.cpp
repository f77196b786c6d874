// waybill_job_vs_encode, on CPU time: both sides are processor-bound in this process (the printer port
// is a file in the page cache and the database lives in memory), and on the shared build machine wall time
// measures the neighbours more than this code. The job's side is what the print button does for 1,000
// selected waybills on the Dorvalha form (the layout with a lookup of its own per waybill): the frame reads
// every waybill and its lookups (collection kind, rural properties), lays the pages out, encodes them and
// writes the printer bytes, then reloads the list. The other side encodes the same pages, already laid out,
// to the same bytes.
//
// waybill_job_vs_engine, on CPU time too: the same job against what the engine itself must do for it. The
// statements the job runs are recorded once (text and parameters, the list's reload included); the
// engine's side runs each of them again with the same parameters straight through SQLite's C interface,
// prepared once as the job keeps its lookups prepared, reading every row and column (numbers as doubles,
// text as QString), and encodes the same pages. What remains between the two is the layer: datasets,
// fields, the layout's own work and the printer file.

#include "Paths.h"
#include "SideBySide.h"

#include "FreightFixture.h"

#include "waybill/U_Impressao_Frete_CTRC_Dorvalha.h"

#include "ConnectionPrivate.h"
#include "db/Connection.h"
#include "db/SqlTranslator.h"
#include "db/StatementTrace.h"
#include "dotmatrix/EscPEncoder.h"

#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <vector>

using namespace talvo;

namespace {

constexpr int kWaybills = 1000;

void printJob(FreightFixture& fx) {
    ImprimeFreteCTRC_Dorvalha(fx.members());
    require(fx.RDprint1->pageCount() == kWaybills, "one page per waybill");
}

// The recorded statements replayed through the C interface on the job's own connection.
class EngineReplay {
public:
    EngineReplay(db::Connection& connection, const QList<db::TraceRecord>& records)
        : m_connection(connection.d()) {
        for (const db::TraceRecord& record : records) {
            const auto translated = db::SqlTranslator::translate(record.sql);
            require(translated->pieces.size() == 1, "one statement per execution");
            sqlite3_stmt*& stmt = m_prepared[translated->pieces.first()];
            if (!stmt) {
                const QByteArray sql = translated->pieces.first().toUtf8();
                require(sqlite3_prepare_v2(m_connection.db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK,
                        "engine prepare");
            }
            Run run{stmt, {}};
            for (const QString& name : translated->paramNames) {
                const auto it =
                    std::find_if(record.params.cbegin(), record.params.cend(), [&](const auto& p) {
                        return p.first.compare(name, Qt::CaseInsensitive) == 0;
                    });
                require(it != record.params.cend(), "parameter recorded");
                run.values.push_back(it->second);
            }
            m_runs.push_back(std::move(run));
        }
    }
    ~EngineReplay() {
        for (const auto& [sql, stmt] : m_prepared)
            sqlite3_finalize(stmt);
    }
    EngineReplay(const EngineReplay&) = delete;
    EngineReplay& operator=(const EngineReplay&) = delete;

    // Rows read over every statement.
    int operator()() {
        int rows = 0;
        double sum = 0;
        for (const Run& run : m_runs) {
            for (std::size_t i = 0; i < run.values.size(); ++i)
                m_connection.bindValue(run.stmt, static_cast<int>(i) + 1, run.values[i]);
            for (; sqlite3_step(run.stmt) == SQLITE_ROW; ++rows)
                for (int c = 0; c < sqlite3_column_count(run.stmt); ++c) {
                    if (sqlite3_column_type(run.stmt, c) == SQLITE_TEXT)
                        sum +=
                            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(run.stmt, c)),
                                              sqlite3_column_bytes(run.stmt, c))
                                .size();
                    else
                        sum += sqlite3_column_double(run.stmt, c);
                }
            sqlite3_reset(run.stmt);
        }
        benchmark::DoNotOptimize(sum);
        return rows;
    }

    qsizetype statements() const { return m_runs.size(); }

private:
    struct Run {
        sqlite3_stmt* stmt;
        std::vector<Variant> values;
    };
    db::ConnectionPrivate& m_connection;
    std::map<QString, sqlite3_stmt*> m_prepared;
    std::vector<Run> m_runs;
};

} // namespace

void measureWaybillJob() {
    FreightFixture fx;
    QList<int> numeros;
    for (int i = 0; i < kWaybills; ++i) {
        QVariantMap values;
        // Some senders and recipients are rural properties, looked up per waybill.
        if (i % 3 == 0) {
            values.insert("PROPRIEDADE_RURAL_REMETENTE", 1);
            values.insert("ID_PROPRIEDADE_REMETENTE", 100);
        }
        if (i % 5 == 0) {
            values.insert("PROPRIEDADE_RURAL_DESTINATARIO", 1);
            values.insert("ID_PROPRIEDADE_DESTINATARIO", 101);
        }
        values.insert("SEQUENCIAL_NOTA_SAIDA_FRETE", 501 + i % 3);
        numeros << fx.addFrete(values);
    }
    // The list reload at the end of a job drops the selection: the user picks the rows again.
    fx.pick(numeros);
    // The printer is a file in the fixture's folder (its port); each job starts it anew.
    const QString port = fx.RDprint1->Porta;

    QFile::remove(port);
    QList<db::TraceRecord> statements;
    {
        const db::StatementTrace trace; // only while recording: a listening trace slows every statement
        printJob(fx);
        statements = trace.records();
    }
    EngineReplay engine(*fx.connection, statements);
    require(engine.statements() > kWaybills, "a lookup per waybill recorded");
    const int engineRows = engine();
    require(engineRows >= kWaybills, "every waybill read by the engine");
    const dotmatrix::PageGrid pages = fx.RDprint1->pages();
    const dotmatrix::EscPEncoder encoder(fx.RDprint1->Acentuacao);
    require(encoder.encode(pages) == fx.RDprint1->escP(), "same bytes both ways");
    require(QFileInfo(port).size() == fx.RDprint1->escP().size(), "bytes sent to the printer");
    const auto encode = [&] {
        const QByteArray bytes = encoder.encode(pages);
        benchmark::DoNotOptimize(bytes.constData());
    };
    bench::SideBySide("waybill_job_vs_encode", 3)
        .run({"print job", [&fx] { printJob(fx); },
              [&] {
                  fx.pick(numeros);
                  QFile::remove(port);
              }},
             {"encode laid-out pages", encode});
    bench::SideBySide("waybill_job_vs_engine", 1.5)
        .run({"print job", [&fx] { printJob(fx); },
              [&] {
                  fx.pick(numeros);
                  QFile::remove(port);
              }},
             {"same statements through SQLite, then encode", [&] {
                  require(engine() == engineRows, "same rows each run");
                  encode();
              }});
}
