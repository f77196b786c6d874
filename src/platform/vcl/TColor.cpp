/*
 * Turns TColor values into colours that Qt can paint, and applies them to a control's background.
 */
#include "vcl/TColor.h"

#include "vcl/Control.h"
#include "vcl/TCustomEdit.h"

#include <QApplication>
#include <QPalette>

namespace talvo::vcl {

namespace {

QColor paletteColor(int index) {
    // Read on every call, so the result follows the application's current palette.
    const QPalette palette = QApplication::palette();
    switch (index) {
    case 5:
        return palette.color(QPalette::Base);
    case 7:
    case 8:
        return palette.color(QPalette::Text);
    case 13:
        return palette.color(QPalette::Highlight);
    case 14:
        return palette.color(QPalette::HighlightedText);
    case 15:
        return palette.color(QPalette::Button);
    case 17:
        return palette.color(QPalette::Disabled, QPalette::Text);
    case 18:
        return palette.color(QPalette::ButtonText);
    // Indexes without a case, such as clMenu's 4, get the window colour.
    default:
        return palette.color(QPalette::Window);
    }
}

} // namespace

QColor ColorToQColor(TColor color) {
    const auto bits = std::uint32_t(color);
    if (bits & 0x80000000u) return paletteColor(int(bits & 0xFF));
    // Red is in the lowest byte: clNavy, 0x800000, becomes red 0, green 0, blue 128.
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}

void SetColor(QWidget* control, TColor color) {
    // Resolved once, so a system colour has to be set again after a palette change.
    const QColor painted = ColorToQColor(color);
    if (auto* edit = qobject_cast<TCustomEdit*>(control))
        edit->setColor(painted);
    else
        setControlColor(control, painted);
}

} // namespace talvo::vcl
