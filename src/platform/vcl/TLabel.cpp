/*
 * Sets up a plain-text label with its own text colour and raises Click and DblClick from mouse
 * events through dispatchEvent.
 */
#include "vcl/TLabel.h"

#include "vcl/EventGuard.h"

#include <QMouseEvent>

namespace talvo::vcl {

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
    // Markup in a caption is shown literally: "<b>" appears as three characters.
    setTextFormat(Qt::PlainText);
}

void TLabel::setFontColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

void TLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) dispatchEvent(this, [this] { emit Click(); });
}

void TLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    QLabel::mouseDoubleClickEvent(event);
    dispatchEvent(this, [this] { emit DblClick(); });
}

} // namespace talvo::vcl
