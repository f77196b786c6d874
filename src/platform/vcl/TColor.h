#pragma once

#include <QColor>

#include <cstdint>

class QWidget;

namespace talvo::vcl {

// A colour as the classic toolkit stores it: 0x00BBGGRR, or a system colour (the high bit set and the
// index of the system colour in the low byte), which follows the running style's palette.
using TColor = std::int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clNavy = 0x800000;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clYellow = 0x00FFFF;

constexpr TColor systemColor(int index) {
    return TColor(0x80000000u | std::uint32_t(index));
}
constexpr TColor clMenu = systemColor(4);
constexpr TColor clWindow = systemColor(5);
constexpr TColor clWindowText = systemColor(8);
constexpr TColor clMenuText = systemColor(7);
constexpr TColor clHighlight = systemColor(13);
constexpr TColor clHighlightText = systemColor(14);
constexpr TColor clBtnFace = systemColor(15);
constexpr TColor clGrayText = systemColor(17);
constexpr TColor clBtnText = systemColor(18);

// The colour to paint: a BGR value as it is, a system colour from the application's palette.
QColor ColorToQColor(TColor color);
// The background colour of an edit, combo box or grid (the area that holds the text or the cells).
void SetColor(QWidget* control, TColor color);

} // namespace talvo::vcl
