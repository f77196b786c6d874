#pragma once

#include "ReportPage.h"
#include "TQRPrintable.h"

#include <QDateTime>

namespace talvo::report {

class ReportDataSet;
class TQRBand;
class TQuickRep;

// Lays a report out page by page: page header (every page), title (first page), column header (every
// page), one detail band per row, summary (after the last row) and page footer (bottom of every page).
// A band that does not fit above the footer starts a new page. No widget is involved.
class ReportLayout {
public:
    ReportLayout(TQuickRep& report, const QDateTime& printedAt);

    QList<ReportPage> pages();

private:
    struct RenderedBand {
        double height = 0;
        QList<PageItem> items;
    };

    QList<ReportPage> layOut(ReportDataSet* data);
    RenderedBand render(TQRBand& band) const;
    void place(const RenderedBand& rendered, double top);
    void startPage();
    void finishPage();
    // Prints a band of the body, moving to a new page first when it would run into the footer.
    void printBody(TQRBand* band);
    void printHeader(TQRBand* band);

    TQuickRep& m_report;
    PrintContext m_context;
    QRectF m_content;
    QList<ReportPage> m_pages;
    double m_y = 0;
    bool m_bodyOnPage = false;
};

} // namespace talvo::report
