/*
 * Keeps one view stretched over the frame's contents, at each resize and when a child view is
 * polished. The view is either the one set explicitly or, failing that, the first direct child
 * view.
 */
#include "vcl/TcxGrid.h"

#include "vcl/TcxGridDBTableView.h"

#include <QChildEvent>

namespace talvo::vcl {

TcxGrid::TcxGrid(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::NoFrame);
}

TcxGridDBTableView* TcxGrid::ActiveView() const {
    // The pointer turns null when the view is destroyed, and the search below takes over.
    if (m_view) return m_view;
    return findChild<TcxGridDBTableView*>(QString(), Qt::FindDirectChildrenOnly);
}

void TcxGrid::setActiveView(TcxGridDBTableView* view) {
    // The view must not be null; it is used at once. Sibling views are hidden, not deleted.
    m_view = view;
    if (view->parentWidget() != this) view->setParent(this);
    const auto views = findChildren<TcxGridDBTableView*>(QString(), Qt::FindDirectChildrenOnly);
    for (TcxGridDBTableView* v : views)
        v->setVisible(v == view);
    view->setGeometry(contentsRect());
}

void TcxGrid::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    if (TcxGridDBTableView* v = ActiveView()) v->setGeometry(contentsRect());
}

void TcxGrid::childEvent(QChildEvent* event) {
    QFrame::childEvent(event);
    if (event->type() == QEvent::ChildPolished && !m_view)
        if (auto* v = qobject_cast<TcxGridDBTableView*>(event->child())) v->setGeometry(contentsRect());
}

void TcxGrid::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    // A disabled grid greys its view with it (Qt does that for children).
}

} // namespace talvo::vcl
