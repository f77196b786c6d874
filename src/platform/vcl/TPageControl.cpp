/*
 * Maps Qt's tab widget onto TTabSheet pages and raises Change when the current tab changes. Each
 * sheet keeps its own caption and tab visibility, which are applied to the tab whenever the sheet
 * is inserted.
 */
#include "vcl/TPageControl.h"

#include "vcl/EventGuard.h"
#include "vcl/TTabSheet.h"

#include <QTabBar>

namespace talvo::vcl {

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent) {
    connect(this, &QTabWidget::currentChanged, this,
            [this] { dispatchEvent(this, [this] { emit Change(); }); });
}

TTabSheet* TPageControl::Pages(int index) const {
    // Null for an index out of range, and for a page that is not a TTabSheet.
    return qobject_cast<TTabSheet*>(widget(index));
}

TTabSheet* TPageControl::ActivePage() const {
    return qobject_cast<TTabSheet*>(currentWidget());
}

void TPageControl::setActivePage(TTabSheet* page) {
    if (page) setCurrentWidget(page);
}

void TPageControl::AddPage(TTabSheet* page, const QString& caption) {
    addTab(page, caption);
    page->m_caption = caption;
}

// Qt calls this for every insertion, including those that bypass AddPage. An empty stored caption
// leaves the tab text given by the inserter.
void TPageControl::tabInserted(int index) {
    QTabWidget::tabInserted(index);
    if (auto* page = Pages(index)) {
        if (!page->m_caption.isEmpty()) setTabText(index, page->m_caption);
        setTabVisible(index, page->m_tabVisible);
    }
}

} // namespace talvo::vcl
