#include "FormatSettings.h"

#include <QLocale>

namespace talvo {

FormatSettings FormatSettings::fromLocale() {
    FormatSettings s;
    // A system that names no locale (C, POSIX) gets the users' own: Brazilian Portuguese.
    QLocale locale;
    if (locale.language() == QLocale::C) locale = QLocale(QLocale::Portuguese, QLocale::Brazil);
    s.decimalSeparator = locale.decimalPoint().at(0);
    s.thousandSeparator = locale.groupSeparator().isEmpty() ? QChar() : locale.groupSeparator().at(0);
    return s;
}

FormatSettings& FormatSettings::defaults() {
    static FormatSettings settings = fromLocale();
    return settings;
}

} // namespace talvo
