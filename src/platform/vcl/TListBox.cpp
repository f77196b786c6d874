/*
 * Adapts Qt's list widget to a list of strings with Click, DblClick, Enter and Exit events. Qt's
 * signals and focus events are passed on through dispatchEvent, while the texts themselves live
 * only in the widget's items.
 */
#include "vcl/TListBox.h"

#include "vcl/EventGuard.h"

#include <QFocusEvent>

namespace talvo::vcl {

TListBox::TListBox(QWidget* parent) : QListWidget(parent) {
    // Click follows the current row, so arrow keys and setItemIndex raise it too, while clicking
    // the row that is already current does not.
    connect(this, &QListWidget::currentRowChanged, this,
            [this] { dispatchEvent(this, [this] { emit Click(); }); });
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this] { dispatchEvent(this, [this] { emit DblClick(); }); });
}

QStringList TListBox::Items() const {
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items.append(item(i)->text());
    return items;
}

void TListBox::setItems(const QStringList& items) {
    clear();
    addItems(items);
}

int TListBox::Add(const QString& text) {
    auto* it = new QListWidgetItem(text, this);
    // The row is looked up after insertion because sorting may move the item: adding "b" to a
    // sorted "a", "c" returns 1.
    return row(it);
}

void TListBox::Delete(int index) {
    // takeItem hands ownership to the caller, hence the delete; an index out of range yields null,
    // which deletes nothing.
    delete takeItem(index);
}

void TListBox::setSorted(bool sorted) {
    setSortingEnabled(sorted);
    if (sorted) sortItems(Qt::AscendingOrder);
}

void TListBox::setMultiSelect(bool on) {
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

bool TListBox::Selected(int index) const {
    const QListWidgetItem* it = item(index);
    return it && it->isSelected();
}

void TListBox::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    if (event->reason() != Qt::PopupFocusReason) dispatchEvent(this, [this] { emit Enter(); });
}

void TListBox::focusOutEvent(QFocusEvent* event) {
    QListWidget::focusOutEvent(event);
    // Opening a popup menu or switching to another window does not count as leaving the list.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        dispatchEvent(this, [this] { emit Exit(); });
}

} // namespace talvo::vcl
