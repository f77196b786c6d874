#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <variant>

namespace talvo {

struct FormatSettings;

// A database or control value: null, Boolean, integer, float, string, date-time or blob.
// Conversions follow the rules the windows rely on: null reads as the empty text and as 0,
// a whole float reads as text without decimals (12.0 gives "12").
class Variant {
public:
    enum class Type { Null, Bool, Int, Float, String, DateTime, Blob };

    Variant() = default;
    Variant(std::nullptr_t) {}
    Variant(bool v) : m_value(v) {}
    Variant(int v) : m_value(std::int64_t{v}) {}
    Variant(std::int64_t v) : m_value(v) {}
    Variant(double v) : m_value(v) {}
    Variant(const QString& v) : m_value(v) {}
    Variant(const char* v) : m_value(QString::fromUtf8(v)) {}
    Variant(const QDateTime& v) : m_value(v) {}
    static Variant fromBlob(const QByteArray& bytes);

    Type type() const { return static_cast<Type>(m_value.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isNumeric() const { return type() == Type::Int || type() == Type::Float; }

    // Text form with the library's default format settings (null gives "").
    QString asString() const;
    QString asString(const FormatSettings& fs) const;
    // Number forms; text is parsed with the default decimal separator (or '.'), null gives 0.
    // Throws ConvertError when a text or blob cannot be read as a number.
    double asFloat() const;
    std::int64_t asInteger() const;
    bool asBool() const;
    // Dates from date-times, numbers (days since 30/12/1899) or text "dd/mm/yyyy[ hh:nn:ss]".
    QDateTime asDateTime() const;
    QByteArray asBlob() const;

    // Exact equality of type and value (null equals null).
    bool operator==(const Variant& other) const;

private:
    struct Blob {
        QByteArray bytes;
        bool operator==(const Blob&) const = default;
    };
    std::variant<std::monostate, bool, std::int64_t, double, QString, QDateTime, Blob> m_value;
};

// The day number of a date-time as the windows compare it: days since 30/12/1899 plus the day fraction.
double toDayNumber(const QDateTime& dt);
QDateTime fromDayNumber(double days);

} // namespace talvo
