#pragma once

#include "vcl/VclTypes.h"

#include <QAction>

namespace talvo::vcl {

// An item of a pop-up menu: caption ("-" makes a separator), shortcut, Enabled, Visible, Checked and the
// Click event. Calling Click() runs the handlers directly (exceptions reach the caller); a choice by
// the user or its shortcut is guarded.
class TMenuItem : public QAction {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
public:
    explicit TMenuItem(QObject* owner = nullptr, const QString& name = {});

    QString Caption() const { return text(); }
    void setCaption(const QString& caption);
    TShortCut ShortCut() const { return shortcut(); }
    void setShortCut(const TShortCut& key) { setShortcut(key); }
    bool Enabled() const { return isEnabled(); }
    bool Visible() const { return isVisible(); }

Q_SIGNALS:
    void Click();
};

} // namespace talvo::vcl
