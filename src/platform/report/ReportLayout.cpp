/*
 * Turns a report's bands and rows into pages of positioned items. Each band is rendered in its own
 * coordinates, measured, and then placed at m_y, which moves down the current page, the last in
 * m_pages. Body bands can break to a new page, while headers are placed without a fit check. Page
 * geometry is read once in the constructor, so orientation and margins must be final before that.
 * m_pages is not emptied between calls, so each layout needs a fresh object.
 */
#include "ReportLayout.h"

#include "ReportDataSet.h"
#include "TQRBand.h"
#include "TQuickRep.h"

namespace talvo::report {

ReportLayout::ReportLayout(TQuickRep& report, const QDateTime& printedAt) : m_report(report) {
    m_context.dataSet = report.dataSet();
    m_context.printedAt = printedAt;
    m_context.reportFont = report.font();
    m_context.bandWidth = report.bandWidth();
    m_content = report.page().contentRectPx();
}

QList<ReportPage> ReportLayout::pages() {
    ReportDataSet* data = m_report.dataSet();
    if (!data) return layOut(nullptr);
    data->beginWalk();
    try {
        layOut(data);
    } catch (...) {
        // The walk is closed on failure too, so the data set gets its endWalk before the exception
        // travels on.
        data->endWalk();
        throw;
    }
    data->endWalk();
    return m_pages;
}

QList<ReportPage> ReportLayout::layOut(ReportDataSet* data) {
    // Without a data set the report counts as having one row, and the detail band prints once.
    const bool hasRows = data ? data->first() : true;
    if (!hasRows && !m_report.printIfEmpty()) return {};

    startPage();
    printBody(m_report.band(BandType::Title));
    printHeader(m_report.band(BandType::ColumnHeader));
    if (hasRows) {
        TQRBand* detail = m_report.band(BandType::Detail);
        do {
            printBody(detail);
        } while (data && data->next());
    }
    printBody(m_report.band(BandType::Summary));
    finishPage();
    return m_pages;
}

ReportLayout::RenderedBand ReportLayout::render(TQRBand& band) const {
    RenderedBand rendered;
    rendered.height = band.height();
    // The band's font goes into a copy, so it does not carry over to other bands.
    PrintContext context = m_context;
    context.reportFont = band.font().value_or(m_context.reportFont);
    if (band.color().alpha() > 0) {
        PageItem fill;
        fill.kind = PageItem::Kind::Fill;
        fill.name = band.objectName();
        fill.rect = QRectF(0, 0, m_context.bandWidth, band.height());
        fill.color = band.color();
        rendered.items.append(fill);
    }
    for (const TQRPrintable* element : band.elements()) {
        if (!element->enabled()) continue;
        for (const PageItem& item : element->render(context)) {
            // An element reaching below the band stretches it: a 20 pixel band with a text ending
            // at 35 becomes 35 high.
            rendered.height = qMax(rendered.height, item.rect.bottom());
            rendered.items.append(item);
        }
    }
    // A band that grew paints its background down to its new height.
    if (!rendered.items.isEmpty() && rendered.items.first().kind == PageItem::Kind::Fill &&
        rendered.items.first().name == band.objectName())
        rendered.items.first().rect.setHeight(rendered.height);
    return rendered;
}

void ReportLayout::place(const RenderedBand& rendered, double top) {
    for (PageItem item : rendered.items) {
        item.rect.translate(m_content.left(), top);
        m_pages.last().items.append(item);
    }
}

void ReportLayout::startPage() {
    ReportPage page;
    page.number = static_cast<int>(m_pages.size()) + 1;
    page.sizePx = m_report.page().pageSizePx();
    m_pages.append(page);
    // The number must be set before the page header is rendered, since elements read it from the
    // context.
    m_context.pageNumber = page.number;
    m_y = m_content.top();
    m_bodyOnPage = false;
    printHeader(m_report.band(BandType::PageHeader));
    // On the first page layOut prints the column header itself, because the title comes above it.
    if (page.number > 1) printHeader(m_report.band(BandType::ColumnHeader));
}

void ReportLayout::finishPage() {
    TQRBand* footer = m_report.band(BandType::PageFooter);
    if (!footer || !footer->enabled() || !footer->runBeforePrint()) return;
    const RenderedBand rendered = render(*footer);
    // Aligned by its bottom edge, the footer sits at the foot of the content area however short
    // the page is.
    place(rendered, m_content.bottom() - rendered.height);
}

namespace {
double footerHeight(const TQuickRep& report) {
    const TQRBand* footer = report.band(BandType::PageFooter);
    return footer && footer->enabled() ? footer->height() : 0;
}
} // namespace

void ReportLayout::printBody(TQRBand* band) {
    if (!band || !band->enabled() || !band->runBeforePrint()) return;
    RenderedBand rendered = render(*band);
    const double limit = m_content.bottom() - footerHeight(m_report);
    // A break needs a body band already on the page. A band taller than a whole page is therefore
    // placed anyway instead of starting new pages without end.
    if (m_bodyOnPage && m_y + rendered.height > limit) {
        // The footer comes first, while the context still holds the old page's number and
        // m_pages.last() is still the old page.
        finishPage();
        startPage();
        rendered = render(*band); // page-dependent data (the page number) follows the new page
    }
    place(rendered, m_y);
    m_y += rendered.height;
    m_bodyOnPage = true;
}

// Leaves m_bodyOnPage alone, so a page holding only headers still takes the next body band
// whatever its height.
void ReportLayout::printHeader(TQRBand* band) {
    if (!band || !band->enabled() || !band->runBeforePrint()) return;
    const RenderedBand rendered = render(*band);
    place(rendered, m_y);
    m_y += rendered.height;
}

} // namespace talvo::report
