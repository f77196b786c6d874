#include "FormatSettings.h"

#include <QLocale>

namespace talvo {

FormatSettings FormatSettings::fromLocale()
{
    FormatSettings s;
    const QLocale locale;
    s.decimalSeparator = locale.decimalPoint().at(0);
    s.thousandSeparator = locale.groupSeparator().isEmpty() ? QChar() : locale.groupSeparator().at(0);
    return s;
}

FormatSettings& FormatSettings::defaults()
{
    static FormatSettings settings = fromLocale();
    return settings;
}

} // namespace talvo
