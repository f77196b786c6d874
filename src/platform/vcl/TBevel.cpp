/*
 * Paints a line, a box or nothing in the palette's dark and light colours, on a widget that lets
 * mouse events through. The shape is set by enum value or by name, and each change asks for a
 * repaint.
 */
#include "vcl/TBevel.h"

#include <QPainter>

namespace talvo::vcl {

TBevel::TBevel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TBevel::setShape(TBevelShape shape) {
    m_shape = shape;
    update();
}

namespace {
// Must keep the order of TBevelShape, because positions are cast to the enum and back:
// bsBottomLine is 3 in both.
const char* const shapeNames[] = {"bsBox",      "bsFrame",     "bsTopLine", "bsBottomLine",
                                  "bsLeftLine", "bsRightLine", "bsSpacer"};
}

void TBevel::setShape(const QString& name) {
    // The limit must match the table's length. An unknown name leaves the shape as it was.
    for (int i = 0; i < 7; ++i)
        if (name == QLatin1String(shapeNames[i])) setShape(static_cast<TBevelShape>(i));
}

QString TBevel::shapeName() const {
    return QString::fromLatin1(shapeNames[static_cast<int>(m_shape)]);
}

void TBevel::paintEvent(QPaintEvent*) {
    // A lowered line is a shadow line with a highlight below or to the right of it.
    QPainter p(this);
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    const QRect r = rect();
    auto hline = [&](int y) {
        p.setPen(shadow);
        p.drawLine(r.left(), y, r.right(), y);
        p.setPen(light);
        p.drawLine(r.left(), y + 1, r.right(), y + 1);
    };
    auto vline = [&](int x) {
        p.setPen(shadow);
        p.drawLine(x, r.top(), x, r.bottom());
        p.setPen(light);
        p.drawLine(x + 1, r.top(), x + 1, r.bottom());
    };
    switch (m_shape) {
    case TBevelShape::bsTopLine:
        hline(r.top());
        break;
    case TBevelShape::bsBottomLine:
        // The line is two pixels thick, so it starts one above the last row: at height 10 it fills
        // rows 8 and 9.
        hline(r.bottom() - 1);
        break;
    case TBevelShape::bsLeftLine:
        vline(r.left());
        break;
    case TBevelShape::bsRightLine:
        vline(r.right() - 1);
        break;
    case TBevelShape::bsBox:
    case TBevelShape::bsFrame:
        p.setPen(shadow);
        // drawRect reaches one pixel past the rectangle's width and height. In a widget 10 wide,
        // the dark box spans columns 0 to 8 and the light one 1 to 9.
        p.drawRect(r.adjusted(0, 0, -2, -2));
        p.setPen(light);
        p.drawRect(r.adjusted(1, 1, -1, -1));
        break;
    case TBevelShape::bsSpacer:
        break;
    }
}

} // namespace talvo::vcl
