#pragma once

#include "vcl/TMenuItem.h"

#include <QList>
#include <QMenu>
#include <QPointer>

namespace talvo::vcl {

// A pop-up menu component. Its items' shortcuts work in the widget the menu is attached to: the window
// for a form's menu (any control of the window), the control itself for a control's menu.
class TPopupMenu : public QMenu {
    Q_OBJECT
public:
    explicit TPopupMenu(QObject* owner = nullptr, const QString& name = {});

    // Creates an item owned by the menu's owner (so that the form finds it by name) and appends it.
    TMenuItem* AddItem(const QString& name, const QString& caption, const TShortCut& shortcut = {});
    void Add(TMenuItem* item);
    QList<TMenuItem*> Items() const;
    bool AutoPopup() const { return m_autoPopup; }
    void setAutoPopup(bool on) { m_autoPopup = on; }

    void Popup(const QPoint& globalPos);
    // Makes the items' shortcuts work in `widget` (and its children for a window).
    void attachTo(QWidget* widget, Qt::ShortcutContext context);
    void detachFrom(QWidget* widget);

private:
    bool m_autoPopup = true;
    QList<QPointer<QWidget>> m_attached;
    Qt::ShortcutContext m_context = Qt::WindowShortcut;
};

// Gives a control a pop-up menu: right click shows it, its shortcuts work while the control has the focus.
void setControlPopupMenu(QWidget* control, TPopupMenu* menu);

} // namespace talvo::vcl
