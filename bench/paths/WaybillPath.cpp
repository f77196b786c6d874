// waybill_job_vs_encode, on CPU time: both sides are processor-bound in this process (the printer port
// is a file in the page cache and the database lives in memory), and on the shared build machine wall time
// measures the neighbours more than this code. The job's side is what the print button does for 1,000
// selected waybills on the Dorvalha form (the layout with a lookup of its own per waybill): the frame reads
// every waybill and its lookups (collection kind, rural properties), lays the pages out, encodes them and
// writes the printer bytes, then reloads the list. The other side encodes the same pages, already laid out,
// to the same bytes.

#include "Paths.h"
#include "SideBySide.h"

#include "FreightFixture.h"

#include "waybill/U_Impressao_Frete_CTRC_Dorvalha.h"

#include "dotmatrix/EscPEncoder.h"

#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

using namespace talvo;

namespace {

constexpr int kWaybills = 1000;

void printJob(FreightFixture& fx) {
    ImprimeFreteCTRC_Dorvalha(fx.members());
    require(fx.RDprint1->pageCount() == kWaybills, "one page per waybill");
}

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
    printJob(fx);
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
}
