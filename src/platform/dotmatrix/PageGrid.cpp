#include "dotmatrix/PageGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace talvo::dotmatrix {

namespace {

// n / d rounded to the nearest integer, an exact half going to the even neighbour (d > 0).
std::int64_t divideRoundHalfEven(std::int64_t n, std::int64_t d) {
    std::int64_t q = n / d;
    std::int64_t r = n % d;
    if (r < 0) {
        r += d;
        --q;
    }
    if (2 * r > d || (2 * r == d && (q % 2 != 0))) ++q;
    return q;
}

std::int64_t roundHalfEven(double x) {
    return static_cast<std::int64_t>(std::nearbyint(x)); // default rounding mode: to nearest, ties to even
}

} // namespace

double itemPitch(quint16 font) {
    double cpi = 17;
    if (font & Fonte::Cpi10)
        cpi = 10;
    else if (font & Fonte::Cpi12)
        cpi = 12;
    else if (font & Fonte::Cpi15)
        cpi = 15;
    else if (font & Fonte::Cpi17)
        cpi = 17;
    else if (font & Fonte::Cpi20)
        cpi = 20;
    return (font & Fonte::Expandido) ? cpi / 2 : cpi;
}

quint16 pitchFlags(int cpi) {
    switch (cpi) {
    case 5:
        return Fonte::Cpi10 | Fonte::Expandido;
    case 10:
        return Fonte::Cpi10;
    case 12:
        return Fonte::Cpi12;
    case 15:
        return Fonte::Cpi15;
    case 20:
        return Fonte::Cpi20;
    default:
        return Fonte::Cpi17;
    }
}

PageGrid::PageGrid(const PageSetup& setup) {
    reset(setup);
}

void PageGrid::reset(const PageSetup& setup) {
    m_setup = setup;
    m_pages.clear();
    m_pages.append(QList<PrintItem>());
}

quint16 PageGrid::resolveFont(quint16 font, int defaultPitch, quint16 defaultStyles) {
    if (font & Fonte::Passos) return font;
    return font | pitchFlags(defaultPitch) | (defaultStyles & Fonte::Estilos);
}

int PageGrid::rightAlignedStart(int column, int length, quint16 font, int defaultPitch) {
    double w = 1;
    const double p = defaultPitch;
    if (font & Fonte::Expandido)
        w = 2;
    else if (font & Fonte::Cpi10)
        w = p / 10;
    else if (font & Fonte::Cpi12)
        w = p / 12;
    else if (font & Fonte::Cpi15)
        w = p / 15;
    else if (font & Fonte::Cpi17)
        w = p / 17.1;
    else if (font & Fonte::Cpi20)
        w = p / 20;
    const std::int64_t e = roundHalfEven(10000 * w);
    const std::int64_t n = length < 2 ? e * length : e * length - 4900;
    const std::int64_t g = divideRoundHalfEven(n, 10000);
    const std::int64_t start = column - g;
    return start > 0 ? static_cast<int>(start) : 1;
}

void PageGrid::print(int line, int column, const QString& text, quint16 font, quint32 color) {
    if (text.isEmpty() || line < 1 || line > MaxLine || column < 1 || column > m_setup.columns) return;
    const quint16 resolved = resolveFont(font, m_setup.defaultPitch, m_setup.defaultStyles);
    // Nothing runs off the form: a text is cut at the form's right edge here, so that the printer, the
    // preview and the exports all get the same (a printer would wrap the rest onto the next line).
    const double room = double(m_setup.columns - column + 1) / std::max(m_setup.defaultPitch, 1);
    const auto fits = static_cast<qsizetype>(std::floor(room * itemPitch(resolved) + 0.5));
    if (fits <= 0) return;
    m_pages.last().append(PrintItem{line, column, text.left(fits), resolved, color});
}

void PageGrid::printRight(int line, int column, const QString& text, quint16 font, quint32 color) {
    if (text.isEmpty()) return;
    print(line, rightAlignedStart(column, static_cast<int>(text.size()), font, m_setup.defaultPitch), text,
          font, color);
}

void PageGrid::newPage() {
    // The pages of a job are mostly alike: room for as many items as the page before saves the list
    // growing step by step.
    QList<PrintItem> page;
    page.reserve(m_pages.constLast().size());
    m_pages.append(std::move(page));
}

bool PageGrid::isEmpty() const {
    return std::all_of(m_pages.cbegin(), m_pages.cend(), [](const auto& p) { return p.isEmpty(); });
}

void PageGrid::printOrder(const QList<PrintItem>& items, std::vector<int>& order) {
    order.resize(static_cast<std::size_t>(items.size()));
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [&items](int a, int b) {
        const PrintItem& x = items[a];
        const PrintItem& y = items[b];
        return x.line != y.line ? x.line < y.line : x.column < y.column;
    });
}

QList<PrintItem> PageGrid::page(int index) const {
    QList<PrintItem> items = m_pages.value(index);
    std::stable_sort(items.begin(), items.end(), [](const PrintItem& a, const PrintItem& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    return items;
}

} // namespace talvo::dotmatrix
