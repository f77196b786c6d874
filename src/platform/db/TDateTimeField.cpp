/*
 * Turns a stored date into display text and assigned values into dates, with null kept as null
 * both ways.
 */
#include "db/TDateTimeField.h"

#include "core/DateText.h"

namespace talvo::db {

QString TDateTimeField::DisplayText() const {
    const Variant v = Value();
    if (v.isNull()) return {};
    if (DisplayFormat().isEmpty()) return talvo::DateTimeToStr(v.asDateTime());
    return talvo::FormatDateTime(DisplayFormat(), v.asDateTime());
}

Variant TDateTimeField::convert(const Variant& value) const {
    switch (value.type()) {
    case Variant::Type::Null:
    case Variant::Type::DateTime:
        return value;
    case Variant::Type::String:
        // Blank text clears the field: a text of two spaces is stored as null and never reaches
        // the date conversion.
        if (value.asString().trimmed().isEmpty()) return Variant();
        return Variant(value.asDateTime());
    default:
        return Variant(value.asDateTime());
    }
}

} // namespace talvo::db
