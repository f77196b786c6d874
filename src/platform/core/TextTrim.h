#pragma once

#include <QString>

namespace talvo {

// The text without the blanks and control characters (U+0000 to U+0020) at either end, as the library's
// Trim takes them off; those inside stay.
QString Trim(const QString& text);

} // namespace talvo
