/*
 * Turns mouse events on a picture label into Click and DblClick, raised through dispatchEvent once
 * QLabel has handled the event.
 */
#include "vcl/TImage.h"

#include "vcl/EventGuard.h"

#include <QMouseEvent>

namespace talvo::vcl {

TImage::TImage(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // A left double click gives Click, DblClick, Click, since Qt sends a release after each press.
    if (event->button() == Qt::LeftButton) dispatchEvent(this, [this] { emit Click(); });
}

void TImage::mouseDoubleClickEvent(QMouseEvent* event) {
    QLabel::mouseDoubleClickEvent(event);
    dispatchEvent(this, [this] { emit DblClick(); });
}

} // namespace talvo::vcl
