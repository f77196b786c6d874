#pragma once

#include "dotmatrix/RDprintTypes.h"

#include <QList>
#include <QString>

#include <vector>

namespace talvo::dotmatrix {

// Form geometry of a print job.
struct PageSetup {
    int lines = 66;            // form length in lines
    int columns = 80;          // highest valid column
    int linesPerInch = 6;      // line spacing
    int defaultPitch = 17;     // characters per inch of the column grid
    quint16 defaultStyles = 0; // Fonte::Negrito | Fonte::Italico | Fonte::Sublinhado
};

// One recorded text: its place on the grid, its resolved font (always one pitch flag, plus styles and
// expansion) and colour.
struct PrintItem {
    int line = 0;
    int column = 0;
    QString text;
    quint16 font = 0;
    quint32 color = SemCor;
};

// Characters per inch of a resolved font (expansion halves the pitch).
double itemPitch(quint16 resolvedFont);
// Pitch flag of a pitch in characters per inch (5 gives 10 cpi expanded).
quint16 pitchFlags(int cpi);

// The pages of a job held in memory. Lines and columns count from 1; prints outside the grid or with
// an empty text are dropped silently. Each page hands its items out in order of line, then column
// (prints at the same place keep their call order).
class PageGrid {
public:
    explicit PageGrid(const PageSetup& setup = {});

    const PageSetup& setup() const { return m_setup; }
    // Starts over with one empty page and the given geometry.
    void reset(const PageSetup& setup);

    void print(int line, int column, const QString& text, quint16 font = 0, quint32 color = SemCor);
    void printRight(int line, int column, const QString& text, quint16 font = 0, quint32 color = SemCor);
    void newPage();

    int pageCount() const { return static_cast<int>(m_pages.size()); }
    // Number of the page that receives prints, from 1.
    int currentPage() const { return pageCount(); }
    bool isEmpty() const;
    // Items of page `index` (from 0), ordered by line, then column.
    QList<PrintItem> page(int index) const;
    // Items of page `index` in call order, and the order in which they print.
    const QList<PrintItem>& recorded(int index) const { return m_pages.at(index); }
    static void printOrder(const QList<PrintItem>& items, std::vector<int>& order);

    // Font with the defaults filled in: 0 gives the default pitch and styles; a font without a pitch
    // flag gets them added.
    static quint16 resolveFont(quint16 font, int defaultPitch, quint16 defaultStyles);
    // Start column of a text of `length` characters right-aligned at `column` with `font` on a grid of
    // `defaultPitch` characters per inch.
    static int rightAlignedStart(int column, int length, quint16 font, int defaultPitch);

    static constexpr int MaxLine = 999;

private:
    PageSetup m_setup;
    QList<QList<PrintItem>> m_pages;
};

} // namespace talvo::dotmatrix
