/*
 * Formats a number for display and turns assigned values into floats; null stays null in both
 * directions.
 */
#include "db/TFloatField.h"

#include "core/Exception.h"
#include "core/FormatFloat.h"
#include "core/NumberText.h"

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
    case Variant::Type::String: {
        // A text is what a user typed: read whole in the national format, or refused.
        const QString text = value.asString();
        if (text.trimmed().isEmpty()) return Variant();
        double number = 0;
        // The text "12,5" gives 12.5. The failure raised below is caught by TField::setValue(),
        // which replaces it with a message naming the field by its title.
        if (!talvo::TryStrToFloat(text, number))
            throw talvo::EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
        return Variant(number);
    }
    case Variant::Type::DateTime:
        // A date becomes a day count, so that a number column can hold it.
        return Variant(toDayNumber(value.asDateTime()));
    default:
        return Variant(value.asFloat());
    }
}

} // namespace talvo::db
