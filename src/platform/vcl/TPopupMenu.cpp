#include "vcl/TPopupMenu.h"

#include <QAbstractScrollArea>
#include <QWidget>

namespace talvo::vcl {

TPopupMenu::TPopupMenu(QObject* owner, const QString& name) : QMenu(nullptr) {
    // A menu is a widget, but as a component it belongs to its owner like any other.
    if (owner) setParent(owner->isWidgetType() ? static_cast<QWidget*>(owner) : nullptr, Qt::Popup);
    if (owner && !owner->isWidgetType()) connect(owner, &QObject::destroyed, this, [this] { delete this; });
    setObjectName(name);
}

TMenuItem* TPopupMenu::AddItem(const QString& name, const QString& caption, const TShortCut& shortcut) {
    auto* item = new TMenuItem(parent() ? parent() : this, name);
    item->setCaption(caption);
    if (!shortcut.isEmpty()) item->setShortCut(shortcut);
    Add(item);
    return item;
}

void TPopupMenu::Add(TMenuItem* item) {
    addAction(item);
    item->setShortcutContext(m_context);
    for (const auto& w : m_attached)
        if (w) w->addAction(item);
}

QList<TMenuItem*> TPopupMenu::Items() const {
    QList<TMenuItem*> items;
    for (QAction* a : actions())
        if (auto* item = qobject_cast<TMenuItem*>(a)) items.append(item);
    return items;
}

void TPopupMenu::Popup(const QPoint& globalPos) {
    popup(globalPos);
}

void TPopupMenu::attachTo(QWidget* widget, Qt::ShortcutContext context) {
    m_context = context;
    m_attached.append(widget);
    for (TMenuItem* item : Items()) {
        item->setShortcutContext(context);
        widget->addAction(item);
    }
}

void TPopupMenu::detachFrom(QWidget* widget) {
    for (TMenuItem* item : Items())
        widget->removeAction(item);
    m_attached.removeAll(widget);
}

void setControlPopupMenu(QWidget* control, TPopupMenu* menu) {
    menu->attachTo(control, Qt::WidgetWithChildrenShortcut);
    // An edit's inner Qt editor takes the clicks and would offer Qt's own edit menu: it asks for this
    // menu too. A scrolling editor reports the place in its viewport.
    QList<QWidget*> targets{control};
    if (QWidget* inner = control->focusProxy(); inner && control->isAncestorOf(inner)) targets << inner;
    for (QWidget* target : targets) {
        target->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(target, &QWidget::customContextMenuRequested, menu,
                         [target, menu](const QPoint& pos) {
                             auto* area = qobject_cast<QAbstractScrollArea*>(target);
                             menu->Popup((area ? area->viewport() : target)->mapToGlobal(pos));
                         });
    }
}

} // namespace talvo::vcl
