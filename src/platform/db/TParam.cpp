/*
 * Stores a parameter's value together with the type it is to be sent as. The setters keep the
 * value as given and conversion waits for boundValue(), so a value that does not fit its type
 * fails there and not when it is set.
 */
#include "db/TParam.h"

#include "db/EDatabaseError.h"

namespace talvo::db {

void TParam::setValue(const Variant& value) {
    m_value = value;
    m_bound = true;
    // The first non-null value fixes an unknown type and later calls here leave it: after an Int,
    // setting the text "7" keeps ftInteger, and boundValue() converts the text to an integer.
    if (m_dataType == ftUnknown) {
        switch (value.type()) {
        case Variant::Type::String:
            m_dataType = ftString;
            break;
        case Variant::Type::Int:
            m_dataType = ftInteger;
            break;
        case Variant::Type::Float:
            m_dataType = ftFloat;
            break;
        case Variant::Type::Bool:
            m_dataType = ftBoolean;
            break;
        case Variant::Type::DateTime:
            m_dataType = ftDateTime;
            break;
        case Variant::Type::Blob:
            m_dataType = ftBlob;
            break;
        case Variant::Type::Null:
            break;
        }
    }
}

void TParam::Clear() {
    m_value = Variant();
    // The data type stays as it was. Counting as bound makes TQuery::boundParams() send this null
    // instead of taking a master field of the same name.
    m_bound = true;
}

void TParam::setAsString(const QString& v) {
    m_dataType = ftString;
    setValue(Variant(v));
}

void TParam::setAsFloat(double v) {
    m_dataType = ftFloat;
    m_value = Variant(v);
    m_bound = true;
}

void TParam::setAsInteger(std::int64_t v) {
    m_dataType = ftInteger;
    m_value = Variant(v);
    m_bound = true;
}

void TParam::setAsDateTime(const QDateTime& v) {
    m_dataType = ftDateTime;
    setValue(Variant(v));
}

void TParam::setAsBlob(const QByteArray& v) {
    m_dataType = ftBlob;
    setValue(Variant::fromBlob(v));
}

Variant TParam::boundValue() const {
    // Null goes out as null whatever the data type.
    if (m_value.isNull()) return m_value;
    try {
        switch (m_dataType) {
        case ftFloat:
            return m_value.isNumeric() ? Variant(m_value.asFloat()) : Variant(m_value.asFloat());
        case ftInteger:
            return Variant(m_value.asInteger());
        case ftString:
        case ftMemo:
            return m_value.type() == Variant::Type::String ? m_value : Variant(m_value.asString());
        case ftDateTime:
            return Variant(m_value.asDateTime());
        default:
            return m_value;
        }
    } catch (const talvo::Exception& e) {
        // The conversion error is wrapped to say which parameter failed.
        throw EDatabaseError(QStringLiteral("Parameter '%1': %2").arg(m_name, e.message()));
    }
}

} // namespace talvo::db
