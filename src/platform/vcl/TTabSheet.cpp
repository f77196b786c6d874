/*
 * A page that finds its page control by climbing its parents and reads or sets its tab there.
 * Caption and tab visibility are also kept in the page, so they can be set before it has a tab.
 */
#include "vcl/TTabSheet.h"

#include "vcl/EventGuard.h"
#include "vcl/TPageControl.h"

namespace talvo::vcl {

TTabSheet::TTabSheet(QWidget* parent) : QWidget(parent) {}

TPageControl* TTabSheet::PageControl() const {
    // Climbs the whole chain, as a tab widget may hold its pages in an inner stack rather than as
    // direct children.
    for (QObject* p = parent(); p; p = p->parent())
        if (auto* pc = qobject_cast<TPageControl*>(p)) return pc;
    return nullptr;
}

int TTabSheet::PageIndex() const {
    TPageControl* pc = PageControl();
    return pc ? pc->indexOf(const_cast<TTabSheet*>(this)) : -1;
}

QString TTabSheet::Caption() const {
    TPageControl* pc = PageControl();
    // The tab's text wins once there is a tab.
    return pc && PageIndex() >= 0 ? pc->tabText(PageIndex()) : m_caption;
}

void TTabSheet::setCaption(const QString& caption) {
    m_caption = caption;
    if (TPageControl* pc = PageControl(); pc && PageIndex() >= 0) pc->setTabText(PageIndex(), caption);
}

void TTabSheet::setTabVisible(bool visible) {
    m_tabVisible = visible;
    if (TPageControl* pc = PageControl(); pc && PageIndex() >= 0) pc->setTabVisible(PageIndex(), visible);
}

void TTabSheet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    dispatchEvent(this, [this] { emit Show(); });
}

void TTabSheet::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    dispatchEvent(this, [this] { emit Hide(); });
}

} // namespace talvo::vcl
