#pragma once

#include "FormatSettings.h"

#include <QString>

namespace talvo {

// Formats a number by a display mask, as the windows, reports and print layouts show numbers:
//   0        a digit, or 0 where the number has none ("000000" pads to six digits)
//   #        a digit, or nothing where the number has none
//   .        the decimal separator of the settings (the first one; later ones are ignored)
//   ,        anywhere in the mask: group the integer digits by thousands with the settings' separator
//   '..' ".." literal text; any other character is literal as well ("R$", " %", "Total:")
//   ;        separates up to three sections: positive;negative;zero. An empty or missing negative
//            section formats negatives with the positive one and a leading '-'; the zero section is
//            used when the number rounds to zero.
// The number is rounded half away from zero at the mask's last decimal place, taken to 15 significant
// digits first so that 2.675 rounds as it reads. An empty mask gives the general number text.
QString FormatFloat(const QString& mask, double value,
                    const FormatSettings& settings = FormatSettings::defaults());

} // namespace talvo
