#pragma once

#include <QChar>
#include <QString>

namespace talvo {

// Number and date formats used by every conversion between values and text. The library keeps one
// default instance; its separators follow the running locale unless a caller (or a test) pins them.
struct FormatSettings {
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');
    QChar dateSeparator = QLatin1Char('/');
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString longTimeFormat = QStringLiteral("hh:nn:ss");

    // Settings taken from the running locale (separators), Brazilian Portuguese when the system names
    // none, with the library's date format.
    static FormatSettings fromLocale();

    // The library-wide default settings.
    static FormatSettings& defaults();
};

} // namespace talvo
