/*
 * Converts the value a Variant holds into the type a caller asks for, choosing by the stored type.
 * Numbers are the common ground: dates become day counts from 30 December 1899, and asInteger,
 * asBool and asDateTime fall back on asFloat for types they do not treat themselves. Errors from
 * unreadable number text or a blob therefore reach their callers as EConvertError. Null converts
 * to zero, false, empty text or day zero instead of throwing.
 */
#include "Variant.h"

#include "DateText.h"
#include "Exception.h"
#include "FormatSettings.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace talvo {

namespace {

const QDateTime& dayZero() {
    static const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
    return zero;
}

// Float text with up to 15 significant digits and no exponent for ordinary magnitudes.
QString floatText(double v, const FormatSettings& fs) {
    // Whole values take the integer path. The size limit keeps the cast within 64 bits and turns
    // away infinity, which equals its own floor.
    if (v == std::floor(v) && std::fabs(v) < 1e15) return QString::number(static_cast<std::int64_t>(v));
    // Fifteen digits hide binary noise: 0.1 + 0.2 reads as 0.3, not 0.30000000000000004.
    QString text = QString::number(v, 'g', 15);
    if (fs.decimalSeparator != QLatin1Char('.')) text.replace(QLatin1Char('.'), fs.decimalSeparator);
    return text;
}

double parseFloat(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) throw EConvertError(QStringLiteral("'' is not a valid floating point value"));
    QString normalized = trimmed;
    const QChar dec = FormatSettings::defaults().decimalSeparator;
    if (dec != QLatin1Char('.')) normalized.replace(dec, QLatin1Char('.'));
    bool ok = false;
    const double v = normalized.toDouble(&ok);
    if (!ok) throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return v;
}

QDateTime parseDateTime(const QString& text) {
    const QString trimmed = text.trimmed();
    const QStringList parts = trimmed.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!parts.isEmpty()) {
        // The order is day, month, year, parted by '/', '.' or '-'.
        const QStringList dmy = parts[0].split(QRegularExpression(QStringLiteral("[/.-]")));
        if (dmy.size() == 3) {
            bool okD = false, okM = false, okY = false;
            int y = dmy[2].toInt(&okY);
            // Two-digit years fall between 1950 and 2049: 49 gives 2049 and 50 gives 1950.
            if (okY && dmy[2].size() <= 2) y += y < 50 ? 2000 : 1900;
            const QDate date(y, dmy[1].toInt(&okM), dmy[0].toInt(&okD));
            // A date alone means midnight; a second word that is no valid time makes the whole
            // text fail.
            QTime time(0, 0);
            if (parts.size() > 1)
                time = QTime::fromString(parts[1], parts[1].count(QLatin1Char(':')) == 2
                                                       ? QStringLiteral("H:m:s")
                                                       : QStringLiteral("H:m"));
            if (okD && okM && okY && date.isValid() && time.isValid()) return QDateTime(date, time);
        }
    }
    throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
}

} // namespace

void Abort() {
    throw EAbort();
}

double toDayNumber(const QDateTime& dt) {
    // Rebuilding the value from its date and time drops any time zone or UTC mark it carried, so
    // it is measured on the same terms as day zero. An offset of 129600000 ms gives 1.5 days.
    const qint64 ms = dayZero().msecsTo(QDateTime(dt.date(), dt.time()));
    return static_cast<double>(ms) / 86400000.0;
}

QDateTime fromDayNumber(double days) {
    // Rounds to the nearest millisecond, because a fraction of a day is seldom exact in binary and
    // truncation could land one millisecond early.
    const auto ms = static_cast<qint64>(std::llround(days * 86400000.0));
    return dayZero().addMSecs(ms);
}

Variant Variant::fromBlob(const QByteArray& bytes) {
    Variant v;
    v.m_value = Blob{bytes};
    return v;
}

QString Variant::asString() const {
    return asString(FormatSettings::defaults());
}

QString Variant::asString(const FormatSettings& fs) const {
    switch (type()) {
    case Type::Null:
        return {};
    case Type::Bool:
        return std::get<bool>(m_value) ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Int:
        return QString::number(std::get<std::int64_t>(m_value));
    case Type::Float:
        return floatText(std::get<double>(m_value), fs);
    case Type::String:
        return std::get<QString>(m_value);
    case Type::DateTime:
        return DateTimeToStr(std::get<QDateTime>(m_value), fs);
    case Type::Blob:
        // Latin-1 maps each byte to one character, so no byte is lost or merged.
        return QString::fromLatin1(std::get<Blob>(m_value).bytes);
    }
    return {};
}

double Variant::asFloat() const {
    switch (type()) {
    case Type::Null:
        return 0.0;
    case Type::Bool:
        // True counts as -1, and asInteger, which comes through here, gives -1 as well.
        return std::get<bool>(m_value) ? -1.0 : 0.0;
    case Type::Int:
        return static_cast<double>(std::get<std::int64_t>(m_value));
    case Type::Float:
        return std::get<double>(m_value);
    case Type::String:
        return parseFloat(std::get<QString>(m_value));
    case Type::DateTime:
        return toDayNumber(std::get<QDateTime>(m_value));
    case Type::Blob:
        break;
    }
    throw EConvertError(QStringLiteral("Could not convert variant of type (Blob) into type (Double)"));
}

std::int64_t Variant::asInteger() const {
    if (type() == Type::Int) return std::get<std::int64_t>(m_value);
    if (type() == Type::String) {
        bool ok = false;
        // Whole-number text is read directly to keep every digit: 9007199254740993 would lose its
        // last unit as a double.
        const qint64 v = std::get<QString>(m_value).trimmed().toLongLong(&ok);
        if (ok) return v;
    }
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    return static_cast<std::int64_t>(std::llround(asFloat()));
}

bool Variant::asBool() const {
    switch (type()) {
    case Type::Null:
        return false;
    case Type::Bool:
        return std::get<bool>(m_value);
    case Type::String: {
        const QString s = std::get<QString>(m_value).trimmed();
        if (s.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0) return true;
        if (s.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0) return false;
        // Other text must read as a number, so "0" is false, "2" is true, and empty text throws.
        return parseFloat(s) != 0.0;
    }
    default:
        return asFloat() != 0.0;
    }
}

QDateTime Variant::asDateTime() const {
    switch (type()) {
    case Type::Null:
        return fromDayNumber(0.0);
    case Type::DateTime:
        return std::get<QDateTime>(m_value);
    case Type::String:
        return parseDateTime(std::get<QString>(m_value));
    default:
        return fromDayNumber(asFloat());
    }
}

QByteArray Variant::asBlob() const {
    // Stored bytes are returned as they are; going through asString would turn each byte above 127
    // into two UTF-8 bytes.
    if (type() == Type::Blob) return std::get<Blob>(m_value).bytes;
    return asString().toUtf8();
}

bool Variant::operator==(const Variant& other) const {
    // Nothing is converted for the comparison, so an Int 1 and a Float 1.0 are unequal.
    return m_value == other.m_value;
}

} // namespace talvo
