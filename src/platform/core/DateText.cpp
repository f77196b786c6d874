/*
 * Turns dates and times into text by a format string, and reads typed text back into dates and
 * times. Writing goes through DateWriter, which consumes the format one element at a time and
 * starts a nested writer for elements that stand for a whole format; DateToStr and DateTimeToStr
 * only choose the format. Reading takes the order of the fields from the short date format, splits
 * the text and checks each part before a date is built. The Try function reports failure as false,
 * the other two readers throw EConvertError.
 */
#include "DateText.h"

#include "Exception.h"

#include <QLocale>
#include <QStringList>

namespace talvo {

namespace {

// Pads with zeros on the left up to the width and never cuts: 5 in width 2 gives "05", 2024 in
// width 2 would stay "2024".
QString number(int value, int width) {
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

bool startsWithText(QStringView rest, QLatin1StringView word) {
    return rest.startsWith(word, Qt::CaseInsensitive);
}

// Walks a format and writes each element; '/' and ':' stand for the separators.
class DateWriter {
public:
    // The settings are held by reference, so they must outlive the writer.
    DateWriter(const QDateTime& value, const FormatSettings& fs)
        : m_date(value.date()), m_time(value.time()), m_fs(fs) {}

    QString write(QStringView format) {
        // The marker usually follows the hour ("h:nn am/pm"), so the whole format is searched
        // before the first element is written; otherwise the hour would already be out in 24-hour
        // form.
        m_twelveHour = format.contains(QLatin1StringView("am/pm"), Qt::CaseInsensitive) ||
                       format.contains(QLatin1StringView("a/p"), Qt::CaseInsensitive) ||
                       format.contains(QLatin1StringView("ampm"), Qt::CaseInsensitive);
        qsizetype i = 0;
        while (i < format.size())
            i = element(format, i);
        return m_out;
    }

private:
    // Writes the element that starts at i and returns the index just past it. Each path moves on
    // by at least one character, which is what ends the loop in write().
    qsizetype element(QStringView format, qsizetype i) {
        const QChar c = format[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = format.indexOf(c, i + 1);
            // A quote that is never closed takes the rest of the format as literal text. Quoted
            // text leaves m_lastWasHour alone, so in "h'h'mm" the mm still means minutes.
            const qsizetype stop = end < 0 ? format.size() : end;
            m_out += format.sliced(i + 1, stop - i - 1);
            return end < 0 ? format.size() : end + 1;
        }
        const QStringView rest = format.sliced(i);
        // The markers are tried before the letter runs: taken letter by letter, the "m" in "am/pm"
        // would be written as a month.
        if (startsWithText(rest, QLatin1StringView("am/pm")))
            return marker(i, 5, m_time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm"), rest);
        if (startsWithText(rest, QLatin1StringView("a/p")))
            return marker(i, 3, m_time.hour() < 12 ? QStringLiteral("a") : QStringLiteral("p"), rest);
        if (startsWithText(rest, QLatin1StringView("ampm"))) {
            m_out += m_time.hour() < 12 ? QLocale().amText() : QLocale().pmText();
            m_lastWasHour = false;
            return i + 4;
        }
        // Other characters do not reset m_lastWasHour either; this is how the ':' in "h:mm" lets
        // the minutes be recognised.
        if (!c.isLetter()) {
            m_out += c == QLatin1Char('/') ? m_fs.dateSeparator : c;
            return i + 1;
        }
        const QChar letter = c.toLower();
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run].toLower() == letter)
            ++run;
        // A run of letters with no meaning here is copied as it stands in the format, in its own
        // letter case.
        if (!letterElement(letter.toLatin1(), int(run))) m_out += format.sliced(i, run);
        return i + run;
    }

    // am/pm and a/p keep the letter case of the format's first letter.
    qsizetype marker(qsizetype i, qsizetype length, const QString& text, QStringView rest) {
        m_out += rest[0].isUpper() ? text.toUpper() : text;
        m_lastWasHour = false;
        return i + length;
    }

    bool letterElement(char letter, int run) {
        // The flag is read and cleared before the switch, so only the first letter element after
        // an hour sees it. In "hh:mm dd/mm" the first mm gives minutes and the second the month.
        const bool afterHour = m_lastWasHour;
        m_lastWasHour = false;
        switch (letter) {
        case 'd':
            day(run);
            return true;
        case 'm':
            // Three or more letters are a month name even right after an hour.
            if (afterHour && run <= 2)
                m_out += run == 1 ? QString::number(m_time.minute()) : number(m_time.minute(), 2);
            else
                month(run);
            return true;
        case 'y':
            // 2005 gives "05" for y or yy, and "2005" for three letters or more.
            m_out += run <= 2 ? number(m_date.year() % 100, 2) : number(m_date.year(), 4);
            return true;
        case 'h': {
            int hour = m_time.hour();
            // On the 12-hour clock 0 and 12 both show as 12, and 13 shows as 1.
            if (m_twelveHour) hour = hour % 12 == 0 ? 12 : hour % 12;
            m_out += run == 1 ? QString::number(hour) : number(hour, 2);
            m_lastWasHour = true;
            return true;
        }
        case 'n':
            m_out += run == 1 ? QString::number(m_time.minute()) : number(m_time.minute(), 2);
            return true;
        case 's':
            m_out += run == 1 ? QString::number(m_time.second()) : number(m_time.second(), 2);
            return true;
        case 'z':
            m_out += run == 1 ? QString::number(m_time.msec()) : number(m_time.msec(), 3);
            return true;
        case 't':
            nested(run == 1 ? QStringLiteral("hh:nn") : m_fs.longTimeFormat);
            return true;
        case 'c':
            nested(m_fs.shortDateFormat);
            // A time of exactly midnight counts as no time, so a plain date comes out without
            // "00:00:00".
            if (m_time.isValid() && m_time != QTime(0, 0)) {
                m_out += QLatin1Char(' ');
                nested(m_fs.longTimeFormat);
            }
            return true;
        default:
            return false;
        }
    }

    void day(int run) {
        const QLocale locale;
        switch (run) {
        case 1:
            m_out += QString::number(m_date.day());
            break;
        case 2:
            m_out += number(m_date.day(), 2);
            break;
        case 3:
            m_out += locale.dayName(m_date.dayOfWeek(), QLocale::ShortFormat);
            break;
        case 4:
            m_out += locale.dayName(m_date.dayOfWeek(), QLocale::LongFormat);
            break;
        case 5:
            nested(m_fs.shortDateFormat);
            break;
        // Six letters or more give the locale's long date.
        default:
            m_out += locale.toString(m_date, QLocale::LongFormat);
            break;
        }
    }

    void month(int run) {
        const QLocale locale;
        if (run == 1)
            m_out += QString::number(m_date.month());
        else if (run == 2)
            m_out += number(m_date.month(), 2);
        else
            m_out += locale.monthName(m_date.month(), run == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
    }

    // A fresh writer keeps the inner format's 12-hour choice and hour flag apart from the outer
    // one's: a marker beside "t" does not change the hour that "t" writes.
    void nested(const QString& format) {
        DateWriter inner(QDateTime(m_date, m_time), m_fs);
        m_out += inner.write(format);
    }

    QDate m_date;
    QTime m_time;
    const FormatSettings& m_fs;
    QString m_out;
    bool m_twelveHour = false;
    bool m_lastWasHour = false;
};

// Accepts ASCII digits only, so signs, blanks and empty parts fail, and the length limit keeps the
// later toInt() within range.
bool allDigits(const QString& text, int maxLength) {
    if (text.isEmpty() || text.size() > maxLength) return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// Order of day, month and year in the short date format, e.g. "dmy".
QString dateOrder(const QString& format) {
    // Only the first appearance of each letter counts: "yyyy-mm-dd" gives "ymd". A format that
    // lacks one of the three falls back to day, month, year.
    QString order;
    for (const QChar c : format) {
        const QChar l = c.toLower();
        if ((l == QLatin1Char('d') || l == QLatin1Char('m') || l == QLatin1Char('y')) && !order.contains(l))
            order += l;
    }
    return order.size() == 3 ? order : QStringLiteral("dmy");
}

// Leaves `date` untouched unless the whole text is valid. With the order "dmy" and '/' as
// separator, "5/3/24" gives 5 March 2024.
bool readDate(const QString& text, QDate& date, const FormatSettings& fs) {
    const QStringList parts = text.trimmed().split(fs.dateSeparator);
    if (parts.size() < 2 || parts.size() > 3) return false;
    QString order = dateOrder(fs.shortDateFormat);
    // With the year removed, the order has as many letters as there are parts, so order[i] below
    // stays in range.
    if (parts.size() == 2) order.remove(QLatin1Char('y'));
    int day = 0, month = 0, year = QDate::currentDate().year();
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        const bool isYear = order[i] == QLatin1Char('y');
        if (!allDigits(part, isYear ? 4 : 2)) return false;
        const int value = part.toInt();
        if (order[i] == QLatin1Char('d'))
            day = value;
        else if (order[i] == QLatin1Char('m'))
            month = value;
        else
            year = part.size() <= 2 ? value + (value < 50 ? 2000 : 1900) : value;
    }
    // The parts were checked only for digits and length; QDate turns down the impossible ones,
    // such as 31/02 or month 13.
    const QDate result(year, month, day);
    if (!result.isValid()) return false;
    date = result;
    return true;
}

// Missing seconds count as zero. Parts are not trimmed, so "13: 04" fails, and QTime turns down
// "24:00".
bool readTime(const QString& text, QTime& time) {
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() < 2 || parts.size() > 3) return false;
    int values[3] = {0, 0, 0};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (!allDigits(parts[i], 2)) return false;
        values[i] = parts[i].toInt();
    }
    const QTime result(values[0], values[1], values[2]);
    if (!result.isValid()) return false;
    time = result;
    return true;
}

// Also reports a bad time from StrToDateTime; the message quotes the text as the caller gave it,
// before trimming.
[[noreturn]] void notADate(const QString& text) {
    throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
}

} // namespace

QString FormatDateTime(const QString& format, const QDateTime& value, const FormatSettings& settings) {
    return DateWriter(value, settings).write(format);
}

QString DateToStr(const QDate& date, const FormatSettings& settings) {
    // The midnight time only fills the QDateTime; it shows only if the short date format has time
    // letters.
    return FormatDateTime(settings.shortDateFormat, QDateTime(date, QTime(0, 0)), settings);
}

QString DateTimeToStr(const QDateTime& value, const FormatSettings& settings) {
    return FormatDateTime(QStringLiteral("c"), value, settings);
}

bool TryStrToDate(const QString& text, QDate& date, const FormatSettings& settings) {
    return readDate(text, date, settings);
}

QDate StrToDate(const QString& text, const FormatSettings& settings) {
    QDate date;
    if (!readDate(text, date, settings)) notADate(text);
    return date;
}

QDateTime StrToDateTime(const QString& text, const FormatSettings& settings) {
    const QString trimmed = text.trimmed();
    // The text is trimmed first, since a leading blank would otherwise be taken for the one
    // between date and time. In "05/03/2024  13:04" the blank is at 10, and the second one is
    // trimmed off the time.
    const qsizetype blank = trimmed.indexOf(QLatin1Char(' '));
    QDate date;
    QTime time(0, 0);
    const bool ok = blank < 0 ? readDate(trimmed, date, settings)
                              : readDate(trimmed.left(blank), date, settings) &&
                                    readTime(trimmed.mid(blank + 1).trimmed(), time);
    if (!ok) notADate(text);
    return QDateTime(date, time);
}

} // namespace talvo
