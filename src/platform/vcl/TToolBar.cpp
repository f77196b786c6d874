/*
 * Places the visible child controls side by side from x 0, and does so again whenever a child is
 * polished or removed, the bar is shown, a layout is requested or a button size changes. The order
 * is read back from the children's current x positions, so one pass leaves the order unchanged for
 * the next.
 */
#include "vcl/TToolBar.h"

#include "vcl/Control.h"
#include "vcl/TSpeedButton.h"

#include <QAbstractButton>
#include <QEvent>

#include <algorithm>

namespace talvo::vcl {

TToolBar::TToolBar(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::NoFrame);
}

void TToolBar::setButtonWidth(int w) {
    m_buttonWidth = w;
    arrange();
}

void TToolBar::setButtonHeight(int h) {
    m_buttonHeight = h;
    arrange();
}

QColor TToolBar::Color() const {
    return controlColor(this);
}
void TToolBar::setColor(const QColor& color) {
    setControlColor(this, color);
}

QList<QWidget*> TToolBar::Controls() const {
    QList<QWidget*> list = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Dialogs and other windows may have the bar as parent without standing on it.
    list.removeIf([](QWidget* w) { return w->isWindow(); });
    std::stable_sort(list.begin(), list.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    return list;
}

void TToolBar::arrange() {
    // Setting geometries can raise events that lead back here; the flag stops the nested pass.
    if (m_arranging) return;
    m_arranging = true;
    int x = 0;
    for (QWidget* w : Controls()) {
        // isHidden is true only for controls hidden on their own account, so the bar can be
        // arranged before it is shown. A hidden control leaves no gap.
        if (w->isHidden()) continue;
        int width = w->width();
        int height = w->height();
        if (qobject_cast<QAbstractButton*>(w) && !qobject_cast<TSpeedButton*>(w)) {
            width = m_buttonWidth;
            height = m_buttonHeight;
        } else {
            height = std::min(height, m_buttonHeight);
        }
        w->setGeometry(x, 0, width, height);
        x += width;
    }
    m_arranging = false;
}

bool TToolBar::event(QEvent* event) {
    const bool result = QFrame::event(event);
    // A child is placed once it is polished, not when it is added: a .ui sets a button's position right
    // after creating it, and the order of the buttons follows those positions.
    switch (event->type()) {
    case QEvent::ChildPolished:
    case QEvent::ChildRemoved:
    case QEvent::Show:
    case QEvent::LayoutRequest:
        arrange();
        break;
    default:
        break;
    }
    return result;
}

} // namespace talvo::vcl
