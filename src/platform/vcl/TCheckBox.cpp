/*
 * Turns Qt's toggled signal and focus events into Click, Enter and Exit. Click is guarded even
 * when code changes the state, so a handler's exception does not reach the caller of setChecked.
 */
#include "vcl/TCheckBox.h"

#include "vcl/EventGuard.h"

#include <QFocusEvent>

namespace talvo::vcl {

TCheckBox::TCheckBox(QWidget* parent) : QCheckBox(parent) {
    connect(this, &QCheckBox::toggled, this, [this] { dispatchEvent(this, [this] { emit Click(); }); });
}

void TCheckBox::focusInEvent(QFocusEvent* event) {
    QCheckBox::focusInEvent(event);
    dispatchEvent(this, [this] { emit Enter(); });
}

void TCheckBox::focusOutEvent(QFocusEvent* event) {
    QCheckBox::focusOutEvent(event);
    dispatchEvent(this, [this] { emit Exit(); });
}

} // namespace talvo::vcl
