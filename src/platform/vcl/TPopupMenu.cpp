#include "vcl/TPopupMenu.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace talvo::vcl {

namespace {

// A control's own menu answers the keys of its items while the focus is in the control, before the
// window's menu and the window's key preview, as the focused control's pop-up menu does: the same key in
// both menus is then no ambiguous shortcut that neither answers. A disabled item takes its key and does
// nothing. Watches the application so that it runs ahead of the window's key preview.
class ControlShortcuts : public QObject {
public:
    ControlShortcuts(QWidget* control, TPopupMenu* menu) : QObject(menu), m_control(control), m_menu(menu) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) return false;
        if (!m_control || !watched->isWidgetType() || !dentro(static_cast<QWidget*>(watched)) ||
            !dentro(QApplication::focusWidget()))
            return false;
        TMenuItem* item = itemFor(static_cast<QKeyEvent*>(event));
        if (!item) return false;
        event->accept();
        if (type == QEvent::KeyPress && item->isEnabled()) item->trigger();
        return true;
    }

private:
    bool dentro(const QWidget* w) const { return w && (w == m_control || m_control->isAncestorOf(w)); }

    TMenuItem* itemFor(const QKeyEvent* key) const {
        const QKeySequence pressed(key->keyCombination());
        for (TMenuItem* item : m_menu->Items())
            if (!item->shortcut().isEmpty() && item->shortcut() == pressed && item->isVisible()) return item;
        return nullptr;
    }

    QPointer<QWidget> m_control;
    TPopupMenu* m_menu;
};

} // namespace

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
    new ControlShortcuts(control, menu);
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
