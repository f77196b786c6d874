/*
 * Renders a set caption through the shared text routine; word wrap also lets it grow downwards.
 */
#include "TQRLabel.h"

namespace talvo::report {

TQRLabel::TQRLabel(TQRBand* band, const QString& name) : TQRPrintable(band, name) {}

QList<PageItem> TQRLabel::render(const PrintContext& context) const {
    return renderText(m_caption, context, m_wordWrap, m_wordWrap);
}

} // namespace talvo::report
