/*
 * Turns a picture into a single page item, either stretched to the element or cut to it; a null
 * picture yields no item.
 */
#include "TQRImage.h"

namespace talvo::report {

TQRImage::TQRImage(TQRBand* band, const QString& name) : TQRPrintable(band, name) {}

QList<PageItem> TQRImage::render(const PrintContext& context) const {
    if (m_picture.isNull()) return {};
    PageItem item;
    item.kind = PageItem::Kind::Image;
    item.name = objectName();
    const double left = placedLeft(width(), context);
    if (m_stretch) {
        item.rect = QRectF(left, top(), width(), height());
        item.image = m_picture;
    } else {
        // Natural size, cut to the element.
        const int w = qMin(m_picture.width(), static_cast<int>(width()));
        const int h = qMin(m_picture.height(), static_cast<int>(height()));
        // Rectangle and copy share one size, so nothing is scaled: a 300x80 picture in a 200x100
        // element gives 200x80.
        item.rect = QRectF(left, top(), w, h);
        item.image = m_picture.copy(0, 0, w, h);
    }
    return {item};
}

} // namespace talvo::report
