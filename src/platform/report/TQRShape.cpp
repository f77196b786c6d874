#include "TQRShape.h"

namespace talvo::report {

TQRShape::TQRShape(TQRBand* band, const QString& name) : TQRPrintable(band, name) {}

QList<PageItem> TQRShape::render(const PrintContext& context) const {
    const QRectF rect(placedLeft(width(), context), top(), width(), height());
    const auto line = [&](double y) {
        PageItem item;
        item.kind = PageItem::Kind::Line;
        item.name = objectName();
        item.rect = QRectF(rect.left(), y, rect.width(), 0);
        item.lineWidth = m_penWidth;
        item.color = fontColor();
        return item;
    };
    if (m_shape == Shape::HorizontalLine) return {line(rect.center().y())};

    // A frame: two horizontal lines and two vertical ones (a line item of zero width is vertical).
    QList<PageItem> items{line(rect.top()), line(rect.bottom())};
    for (double x : {rect.left(), rect.right()}) {
        PageItem side = line(rect.top());
        side.rect = QRectF(x, rect.top(), 0, rect.height());
        items.append(side);
    }
    return items;
}

} // namespace talvo::report
