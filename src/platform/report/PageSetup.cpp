/*
 * Turns paper, orientation and margins in millimetres into the pixel sizes that layout and
 * painting use. Orientation is applied first and the margins are taken off the turned page, so the
 * left margin stays on the left in landscape.
 */
#include "PageSetup.h"

namespace talvo::report {

void PageSetup::setMargins(double leftMm, double topMm, double rightMm, double bottomMm) {
    leftMarginMm = leftMm;
    topMarginMm = topMm;
    rightMarginMm = rightMm;
    bottomMarginMm = bottomMm;
}

QSizeF PageSetup::paperSizeMm() const {
    const QSizeF portrait = QPageSize(paper).size(QPageSize::Millimeter);
    return orientation == Orientation::Portrait ? portrait : portrait.transposed();
}

QSizeF PageSetup::pageSizePx() const {
    const QSizeF mm = paperSizeMm();
    return {mmToPixels(mm.width()), mmToPixels(mm.height())};
}

QRectF PageSetup::contentRectPx() const {
    const QSizeF page = pageSizePx();
    const double left = mmToPixels(leftMarginMm);
    const double top = mmToPixels(topMarginMm);
    return {left, top, page.width() - left - mmToPixels(rightMarginMm),
            page.height() - top - mmToPixels(bottomMarginMm)};
}

QPageLayout::Orientation PageSetup::qtOrientation() const {
    return orientation == Orientation::Portrait ? QPageLayout::Portrait : QPageLayout::Landscape;
}

} // namespace talvo::report
