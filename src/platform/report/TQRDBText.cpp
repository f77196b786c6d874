#include "TQRDBText.h"

#include "ReportDataSet.h"

#include <QFontMetricsF>

namespace talvo::report {

TQRDBText::TQRDBText(TQRBand* band, const QString& name) : TQRPrintable(band, name) {}

QList<PageItem> TQRDBText::render(const PrintContext& context) const {
    const QString text = context.dataSet ? context.dataSet->displayText(m_dataField) : QString();
    // A text of several lines grows downward; one line stays inside the element and is cut at its edge
    // (drawn text is clipped anyway, but the cut keeps the rest out of the PDF's text as well).
    if (m_autoStretch || text.contains(QLatin1Char('\n'))) return renderText(text, context, true, true);
    return renderText(autoSize() ? text : fitted(text, context), context, false, false);
}

QString TQRDBText::fitted(const QString& text, const PrintContext& context) const {
    const QFontMetricsF metrics(pixelFont(font(context)));
    if (metrics.horizontalAdvance(text) <= width()) return text;
    qsizetype n = text.size();
    while (n > 0 && metrics.horizontalAdvance(text.left(n)) > width())
        --n;
    return text.left(n);
}

} // namespace talvo::report
