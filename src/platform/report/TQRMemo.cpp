/*
 * Joins the memo's lines with line feeds and wraps them; autoStretch decides only the growth.
 */
#include "TQRMemo.h"

namespace talvo::report {

TQRMemo::TQRMemo(TQRBand* band, const QString& name) : TQRPrintable(band, name) {}

QList<PageItem> TQRMemo::render(const PrintContext& context) const {
    return renderText(m_lines.join(QLatin1Char('\n')), context, true, m_autoStretch);
}

} // namespace talvo::report
