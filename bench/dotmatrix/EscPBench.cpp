// ESC/P output of waybill pages against writing the same number of bytes with a plain loop, measured side
// by side (see SideBySide) on CPU time: both sides only compute in memory, and on the shared build machine
// wall time measures the neighbours more than this code.
#include "SideBySide.h"

#include "dotmatrix/EscPEncoder.h"

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace talvo::dotmatrix;

namespace {

// Split evenly over the two forms by job(), so it has to stay even for the page counts reported
// below to hold.
constexpr int Pages = 10000;
constexpr quint16 F10 = Fonte::Cpi10;
constexpr quint16 F17 = Fonte::Cpi17;

// One text field of a form. `right` chooses printRight() over print(), and `font` goes to the grid
// unchanged; the text is UTF-8 and is decoded in job().
struct Item {
    int line;
    int column;
    bool right;
    quint16 font;
    const char* text;
};

// The items of a typical waybill on each form, in the order the layouts record them.
const Item dorvalha[] = {
    {2, 120, false, 0, "5.353"},
    {3, 120, false, 0, "001234"},
    {4, 120, false, 0, "05/03/2024"},
    {8, 12, false, 0, "Frigorífico Dorvalha Ltda"},
    {9, 12, false, 0, "Rua das Flores 100"},
    {10, 12, false, 0, "Chapecó"},
    {10, 60, false, 0, "SC"},
    {11, 12, false, 0, "254.123.456"},
    {11, 41, false, 0, "12.345.678/0001-90"},
    {8, 81, false, 0, "Mercado Central"},
    {9, 81, false, 0, "Av. Brasil 2000"},
    {10, 81, false, 0, "São Paulo"},
    {10, 130, false, 0, "SP"},
    {11, 81, false, 0, "110.042.490.114"},
    {11, 110, false, 0, "98.765.432/0001-10"},
    {13, 12, false, 0, "Transportes Sul"},
    {14, 12, false, 0, "Rua do Porto 5"},
    {15, 12, false, 0, "Itajaí"},
    {15, 60, false, 0, "SC"},
    {17, 24, false, 0, "X"},
    {20, 11, true, 0, "1500,50"},
    {20, 29, true, 0, "1234,50"},
    {20, 43, true, 0, "0,00"},
    {20, 56, true, 0, "0,00"},
    {20, 66, true, 0, "20,00"},
    {20, 76, true, 0, "5,00"},
    {20, 94, true, 0, "1299,75"},
    {20, 110, true, 0, "1299,75"},
    {20, 119, true, 0, "12,0"},
    {20, 132, true, 0, "155,97"},
    {23, 3, false, 0, "Carne bovina"},
    {23, 25, false, 0, "40"},
    {23, 37, false, 0, "Caixas"},
    {23, 63, true, 0, "1450,00"},
    {23, 84, true, 0, "45000,00"},
    {25, 3, false, 0, "004321"},
    {28, 6, false, 0, "Entregar no período da manhã  Portão 3"},
};
const Item quelmar[] = {
    {6, 86, false, F10, "5.353"},
    {8, 83, false, F10, "05"},
    {8, 90, false, F10, "03"},
    {8, 97, false, F10, "2024"},
    {10, 11, false, F10, "Frigorífico Dorvalha Ltda"},
    {12, 11, false, F10, "Rua das Flores 100"},
    {13, 11, false, F10, "Chapecó"},
    {13, 76, false, F10, "SC"},
    {14, 11, false, F10, "12.345.678/0001-90"},
    {15, 11, false, F10, "254.123.456"},
    {17, 11, false, F10, "Mercado Central"},
    {19, 11, false, F10, "Av. Brasil 2000"},
    {20, 11, false, F10, "São Paulo"},
    {20, 76, false, F10, "SP"},
    {21, 11, false, F10, "98.765.432/0001-10"},
    {22, 11, false, F10, "110.042.490.114"},
    {24, 12, false, F10, "X"},
    {24, 63, false, F10, "São Paulo"},
    {28, 1, false, F17, "Carne bovina"},
    {28, 29, false, F10, "40"},
    {28, 42, false, F10, "Caixas"},
    {28, 71, true, F10, "1450,00"},
    {28, 83, true, F10, "12 m3"},
    {28, 86, false, F10, "004321"},
    {28, 130, true, F10, "45000,00"},
    {32, 16, true, F17, "1500,50"},
    {32, 35, true, F10, "1234,50"},
    {32, 47, true, F17, "10,00"},
    {32, 58, true, F17, "20,00"},
    {32, 67, true, F17, "30,25"},
    {32, 76, true, F17, "5,00"},
    {32, 94, true, F10, "1299,75"},
    {32, 110, true, F10, "1299,75"},
    {32, 119, true, F10, "12,0"},
    {32, 130, true, F10, "155,97"},
    {36, 10, false, F10, "Transportes Quelmar S.A."},
    {36, 78, false, F10, "Carlos Motorista"},
    {37, 10, false, F10, "Rod. BR-282 1000"},
    {37, 78, false, F10, "01234567890"},
    {37, 105, false, F10, "4.567.890"},
    {38, 10, false, F10, "Chapecó"},
    {38, 78, false, F10, "ABC1D23"},
    {38, 112, false, F10, "XYZ9K87"},
    {39, 10, false, F10, "33.333.333/0001-33"},
    {39, 47, false, F10, "(49) 3322-1100"},
    {39, 78, false, F10, "Chapecó"},
    {40, 78, false, F10, "(49) 99999-0000"},
    {40, 105, false, F10, "987.654.321-00"},
    {34, 82, false, F17, "Entregar no período da manhã  Portão 3"},
};

// Lays out Pages / 2 = 5,000 identical pages in one grid. N is deduced from the array, so a table
// can gain or lose entries without a count to maintain.
template <std::size_t N> PageGrid job(const Item (&items)[N], int lines) {
    PageSetup setup;
    setup.lines = lines;
    setup.columns = 140;
    setup.defaultPitch = 17;
    PageGrid grid(setup);
    for (int page = 0; page < Pages / 2; ++page) {
        // The first page is filled without newPage(), so 5,000 pages take 4,999 calls.
        if (page > 0) grid.newPage();
        for (const Item& item : items) {
            // Decoding turns an accented letter into one character: "Chapecó" is 8 bytes but 7
            // characters.
            const QString text = QString::fromUtf8(item.text);
            if (item.right)
                grid.printRight(item.line, item.column, text, item.font);
            else
                grid.print(item.line, item.column, text, item.font);
        }
    }
    return grid;
}

// Built on the first call and kept until the process ends, so once both grids exist encodeBoth()
// costs the encoding alone, not the layout.
const PageGrid& dorvalhaJob() {
    static const PageGrid grid = job(dorvalha, 36);
    return grid;
}
const PageGrid& quelmarJob() {
    static const PageGrid grid = job(quelmar, 48);
    return grid;
}

// The ESC/P stream of all pages of both jobs, from the page grid to bytes.
qsizetype encodeBoth() {
    const EscPEncoder encoder;
    const QByteArray a = encoder.encode(dorvalhaJob());
    const QByteArray b = encoder.encode(quelmarJob());
    // Handing the buffers over keeps the compiler from dropping work whose result the side-by-side
    // lambda ignores.
    benchmark::DoNotOptimize(a.constData());
    benchmark::DoNotOptimize(b.constData());
    return a.size() + b.size();
}

// The baseline: the same number of bytes written one by one into a buffer.
qsizetype writeBytes(qsizetype count) {
    // Nothing is reserved, so growing the buffer is part of the baseline; reserving `count` up
    // front would make it cheaper and raise the ratio.
    QByteArray out;
    // The values cycle through 0 to 127 (i = 130 writes 2), which fits a char whether it is signed
    // or not.
    for (qsizetype i = 0; i < count; ++i)
        out.append(static_cast<char>(i & 0x7F));
    benchmark::DoNotOptimize(out.constData());
    return out.size();
}

void BM_EscP(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(encodeBoth());
    // Counts pages as items, so the reported rate is pages per second: 3 iterations make 30,000.
    state.SetItemsProcessed(state.iterations() * Pages);
}
BENCHMARK(BM_EscP)->Unit(benchmark::kMillisecond);

void BM_PlainWrite(benchmark::State& state) {
    // Taken before the loop starts the timer, so the encoding that yields the size stays out of
    // this figure.
    const qsizetype bytes = encodeBoth();
    for (auto _ : state)
        benchmark::DoNotOptimize(writeBytes(bytes));
}
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Also makes sure both grids exist before the comparison, even if a command-line filter
    // selected no benchmark.
    const qsizetype bytes = encodeBoth();
    std::printf("ESC/P: %d pages, %lld bytes\n", Pages, static_cast<long long>(bytes));
    // Both sides produce the same number of bytes per run, so the ratio needs no scale. The bound
    // of 2 is only printed with it; the exit status is 0 whatever the ratio.
    talvo::bench::SideBySide("escp_vs_write", 2)
        .run({"ESC/P", [] { encodeBoth(); }}, {"plain write", [bytes] { writeBytes(bytes); }});
    return 0;
}
