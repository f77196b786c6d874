#pragma once

#include "core/Variant.h"
#include "db/TFieldType.h"

#include <QDateTime>
#include <QString>

namespace talvo::db {

// A parameter of a statement (":NAME" or ":1"), with a data type and a value. Setting a value through
// a typed setter also sets the data type.
class TParam {
public:
    explicit TParam(const QString& name = {}) : m_name(name) {}

    const QString& Name() const { return m_name; }
    TFieldType DataType() const { return m_dataType; }
    void setDataType(TFieldType type) { m_dataType = type; }

    const Variant& Value() const { return m_value; }
    void setValue(const Variant& value);
    bool IsNull() const { return m_value.isNull(); }
    // A parameter counts as bound once it was given a value or cleared on purpose.
    bool Bound() const { return m_bound; }
    void Clear();

    QString AsString() const { return m_value.asString(); }
    double AsFloat() const { return m_value.asFloat(); }
    std::int64_t AsInteger() const { return m_value.asInteger(); }
    QDateTime AsDateTime() const { return m_value.asDateTime(); }
    void setAsString(const QString& v);
    void setAsFloat(double v);
    void setAsInteger(std::int64_t v);
    void setAsDateTime(const QDateTime& v);
    void setAsBlob(const QByteArray& v);
    void setAsVariant(const Variant& v) { setValue(v); }

    // The value as it is bound: converted to the parameter's data type (a float parameter holding the
    // text "12,5" binds 12.5).
    Variant boundValue() const;
    // Whether boundValue() is Value() unchanged (no conversion to make).
    bool bindsAsIs() const {
        const Variant::Type t = m_value.type();
        switch (m_dataType) {
        case ftFloat:
            return t == Variant::Type::Float || t == Variant::Type::Null;
        case ftInteger:
            return t == Variant::Type::Int || t == Variant::Type::Null;
        case ftString:
        case ftMemo:
            return t == Variant::Type::String || t == Variant::Type::Null;
        case ftDateTime:
            return t == Variant::Type::DateTime || t == Variant::Type::Null;
        default:
            return true;
        }
    }

private:
    QString m_name;
    TFieldType m_dataType = ftUnknown;
    Variant m_value;
    bool m_bound = false;
};

} // namespace talvo::db
