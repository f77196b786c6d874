#pragma once

#include "FormatSettings.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace talvo {

// Date and time text by a format of the library's letters (case does not matter):
//   d dd        day (dd with a leading zero); ddd dddd short and long day name
//   ddddd       the short date format; dddddd the locale's long date
//   m mm        month, or minutes right after an hour (h:mm); mmm mmmm short and long month name
//   yy yyyy     two- or four-digit year
//   h hh n nn s ss z zzz   hours, minutes, seconds, milliseconds
//   t tt        short (hh:nn) and long time format; c  short date and long time (time left out at
//               midnight); am/pm a/p ampm  12-hour clock with the marker
//   / :         the date separator of the settings and the time separator
//   '..' ".."   literal text; any other character is literal as well
QString FormatDateTime(const QString& format, const QDateTime& value,
                       const FormatSettings& settings = FormatSettings::defaults());

// "dd/mm/yyyy" with the library's settings.
QString DateToStr(const QDate& date, const FormatSettings& settings = FormatSettings::defaults());
// The date, and the time when it is not midnight: "05/03/2024 13:04:05".
QString DateTimeToStr(const QDateTime& value, const FormatSettings& settings = FormatSettings::defaults());

// Reads a date typed in the order of the short date format (day, month, year), parts separated by the
// settings' date separator; day and month take one or two digits, the year two (00-49 -> 20xx,
// 50-99 -> 19xx) or four, and a missing year means the current one. Blanks around are ignored.
bool TryStrToDate(const QString& text, QDate& date,
                  const FormatSettings& settings = FormatSettings::defaults());
// As TryStrToDate; throws EConvertError "'text' is not a valid date".
QDate StrToDate(const QString& text, const FormatSettings& settings = FormatSettings::defaults());
// A date as StrToDate reads it, optionally followed by a blank and a time "h:n" or "h:n:s".
QDateTime StrToDateTime(const QString& text, const FormatSettings& settings = FormatSettings::defaults());

} // namespace talvo
