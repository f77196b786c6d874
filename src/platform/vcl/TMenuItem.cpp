/*
 * Forwards QAction's triggered signal to Click through dispatchEvent and derives the separator
 * state from the caption.
 */
#include "vcl/TMenuItem.h"

#include "vcl/EventGuard.h"

namespace talvo::vcl {

TMenuItem::TMenuItem(QObject* owner, const QString& name) : QAction(owner) {
    setObjectName(name);
    connect(this, &QAction::triggered, this, [this] { dispatchEvent(this, [this] { emit Click(); }); });
}

void TMenuItem::setCaption(const QString& caption) {
    setText(caption);
    // Set on every change, so replacing "-" with a text turns the separator back into a normal
    // item.
    setSeparator(caption == QLatin1String("-"));
}

} // namespace talvo::vcl
