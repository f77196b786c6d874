#include "TQRDBText.h"

#include "ReportDataSet.h"

namespace talvo::report {

TQRDBText::TQRDBText(TQRBand* band, const QString& name) : TQRPrintable(band, name) {}

QList<PageItem> TQRDBText::render(const PrintContext& context) const {
    const QString text = context.dataSet ? context.dataSet->displayText(m_dataField) : QString();
    return renderText(text, context, m_autoStretch, m_autoStretch);
}

} // namespace talvo::report
