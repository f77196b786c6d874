#include "db/TFloatField.h"

#include "core/FormatFloat.h"

namespace talvo::db {

QString TFloatField::DisplayText() const {
    const Variant v = Value();
    if (v.isNull()) return {};
    if (DisplayFormat().isEmpty()) return v.asString();
    return talvo::FormatFloat(DisplayFormat(), v.asFloat());
}

Variant TFloatField::convert(const Variant& value) const {
    switch (value.type()) {
    case Variant::Type::Null:
    case Variant::Type::Float:
        return value;
    case Variant::Type::String:
        if (value.asString().trimmed().isEmpty()) return Variant();
        return Variant(value.asFloat());
    case Variant::Type::DateTime:
        return Variant(toDayNumber(value.asDateTime()));
    default:
        return Variant(value.asFloat());
    }
}

} // namespace talvo::db
