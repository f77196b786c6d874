#pragma once

#include "FormatSettings.h"

#include <QString>

namespace talvo {

// Reads a number as a user types it in the settings' format, whole or not at all: an optional sign,
// digits that may be grouped by the thousand separator in threes ("150.000", "1.234.567"), and
// optionally the decimal separator with more digits ("0,4", ",5", "300.000,50"). Blanks around are
// ignored. Anything else is refused: letters, an exponent, a second decimal separator, a group that is
// not three digits long ("1.5" with a decimal comma), a value beyond the range of a double.
bool TryStrToFloat(const QString& text, double& value,
                   const FormatSettings& settings = FormatSettings::defaults());

// The number of digits after the decimal separator in a text TryStrToFloat accepts.
int DecimalPlaces(const QString& text, const FormatSettings& settings = FormatSettings::defaults());

} // namespace talvo
