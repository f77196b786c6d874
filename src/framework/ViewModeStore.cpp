/*
 * Locks a form's buttons, menu items and data grids and remembers their earlier states so they can
 * be put back. enter() fills SavedObjects and undo() walks the same entries in order, then resets
 * the count. The class name stored in an entry tells undo() which cast and which property to use.
 * Each enter() needs its undo() before the next one, because a repeated enter() would record the
 * locked states as the originals.
 */
#include "framework/ViewModeStore.h"

#include "vcl/TDBGrid.h"
#include "vcl/TForm.h"

#include <QAction>
#include <QMetaMethod>

using namespace talvo::vcl;

namespace {

int showSignal(TForm* form) {
    return form->metaObject()->indexOfSignal("OnShow()");
}

int showSlot(TForm* form) {
    return form->metaObject()->indexOfMethod("FormShow()");
}

} // namespace

QString TViewModeStore::className(const QObject* object) {
    const QString name = QString::fromLatin1(object->metaObject()->className());
    const qsizetype colon = name.lastIndexOf(QLatin1String("::"));
    // Skips both colons: in "talvo::vcl::TDBGrid" the last "::" is at 10, so the text from 12 on,
    // "TDBGrid", is returned.
    return colon < 0 ? name : name.mid(colon + 2);
}

void TViewModeStore::enter(TForm* form, const QObject* exitButton, const QObject* exitItem) {
    SavedObjects[0] = TSavedObject{};
    // disconnect returns true only when it removed a connection, so the flag records whether the
    // handler was attached.
    SavedObjects[0].OnShow = QMetaObject::disconnect(form, showSignal(form), form, showSlot(form));
    m_showRemoved = true;
    SavedObjectsCount = 1;

    for (QObject* component : form->Components()) {
        // The count includes entry 0, so at 513 all 512 component entries are taken.
        if (SavedObjectsCount > Capacity) break;
        const QString cls = className(component);
        TSavedObject entry;
        entry.SavedObject = component;
        entry.SavedClass = cls;
        // Names are compared exactly, and the static casts below rely on that match.
        if (cls == QLatin1String("TSpeedButton") && component != exitButton) {
            auto* button = static_cast<QWidget*>(component);
            entry.Enabled = button->isEnabled();
            button->setEnabled(false);
        } else if (cls == QLatin1String("TMenuItem") && component != exitItem) {
            auto* item = static_cast<QAction*>(component);
            entry.Enabled = item->isEnabled();
            item->setEnabled(false);
        } else if (cls == QLatin1String("TDBGrid")) {
            auto* grid = static_cast<TDBGrid*>(component);
            entry.ReadOnly = grid->ReadOnly();
            grid->setReadOnly(true);
        } else {
            // Skips the store below, so a component that was not locked uses up no entry.
            continue;
        }
        SavedObjects[SavedObjectsCount++] = entry;
    }
}

void TViewModeStore::undo(TForm* form) {
    for (int i = 0; i < SavedObjectsCount; ++i) {
        const TSavedObject& entry = SavedObjects[i];
        if (i == 0) {
            restoreShowHandler(form);
            continue;
        }
        QObject* component = entry.SavedObject;
        // The QPointer is null if the component was destroyed after enter().
        if (!component) continue;
        if (entry.SavedClass == QLatin1String("TSpeedButton"))
            static_cast<QWidget*>(component)->setEnabled(entry.Enabled);
        else if (entry.SavedClass == QLatin1String("TMenuItem"))
            static_cast<QAction*>(component)->setEnabled(entry.Enabled);
        else if (entry.SavedClass == QLatin1String("TDBGrid"))
            static_cast<TDBGrid*>(component)->setReadOnly(entry.ReadOnly);
    }
    SavedObjectsCount = 0;
}

void TViewModeStore::restoreShowHandler(TForm* form) {
    // Keeps undo() from connecting again after an earlier direct call, which would run FormShow
    // twice for one OnShow.
    if (!m_showRemoved) return;
    if (SavedObjects[0].OnShow)
        QMetaObject::connect(form, showSignal(form), form, showSlot(form), Qt::DirectConnection);
    m_showRemoved = false;
}
