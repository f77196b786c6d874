/*
 * Turns Qt's toggled signal into Click, raised only on the change to checked.
 */
#include "vcl/TRadioButton.h"

#include "vcl/EventGuard.h"

namespace talvo::vcl {

TRadioButton::TRadioButton(QWidget* parent) : QRadioButton(parent) {
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        if (on) dispatchEvent(this, [this] { emit Click(); });
    });
}

} // namespace talvo::vcl
