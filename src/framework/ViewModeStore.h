#pragma once

#include <QPointer>
#include <QString>

#include <array>

namespace talvo::vcl {
class TForm;
}

// The saved state of one component while a detail window is in view mode.
struct TSavedObject {
    QPointer<QObject> SavedObject;
    QString SavedClass;
    bool Enabled = false;
    bool ReadOnly = false;
    bool OnShow = false; // entry 0: the window had its show handler
};

// View mode of a detail window: every speed button but the exit button, every menu item but the exit
// item and every data grid are made unusable, and the window's show handler is taken away, until the
// saved states are given back. Entry 0 holds the show handler, entries 1..512 components; components
// beyond that capacity are left as they are, so the store never overflows.
class TViewModeStore {
public:
    static constexpr int Capacity = 512;

    std::array<TSavedObject, Capacity + 1> SavedObjects;
    int SavedObjectsCount = 0;

    void enter(talvo::vcl::TForm* form, const QObject* exitButton, const QObject* exitItem);
    // Gives every saved component and the show handler back, then forgets them.
    void undo(talvo::vcl::TForm* form);
    // Puts the show handler back if view mode had taken it away.
    void restoreShowHandler(talvo::vcl::TForm* form);
    bool showHandlerRemoved() const { return m_showRemoved; }

    // The class name without namespace, as the saved entries record it.
    static QString className(const QObject* object);

private:
    bool m_showRemoved = false;
};
