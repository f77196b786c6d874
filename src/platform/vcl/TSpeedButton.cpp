#include "vcl/TSpeedButton.h"

#include "vcl/EventGuard.h"

namespace talvo::vcl {

TSpeedButton::TSpeedButton(QWidget* parent) : QToolButton(parent) {
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(16, 16));
    connect(this, &QToolButton::clicked, this, [this] { dispatchEvent(this, [this] { emit Click(); }); });
}

void TSpeedButton::setLayout(TButtonLayout layout) {
    setToolButtonStyle(layout == TButtonLayout::blGlyphTop || layout == TButtonLayout::blGlyphBottom
                           ? Qt::ToolButtonTextUnderIcon
                           : Qt::ToolButtonTextBesideIcon);
}

} // namespace talvo::vcl
