#pragma once

#include "vcl/VclTypes.h"

#include <QColor>
#include <QString>

class QWidget;

namespace talvo::vcl {

// Helpers shared by every control.

// Controls built around an inner Qt widget (edits) mark it; controlOf() maps a focused inner widget back
// to the control that owns it.
void markInner(QWidget* inner);
QWidget* controlOf(QWidget* widget);

// Docking: the dynamic property `align` ("alTop", "alBottom", "alLeft", "alRight", "alClient") as a .ui
// stores it. installAlignment() watches every parent of an aligned control below `root` and lays its
// aligned children out whenever it is resized.
TAlign alignOf(const QWidget* control);
void setAlign(QWidget* control, TAlign align);
void installAlignment(QWidget* root);
void realign(QWidget* parent);

// Background colour of a control (autoFillBackground on).
void setControlColor(QWidget* control, const QColor& color);
QColor controlColor(const QWidget* control);

} // namespace talvo::vcl
