#include "db/TStringField.h"

namespace talvo::db {

// The empty text is null, as the database reads it back.
Variant TStringField::convert(const Variant& value) const {
    if (value.isNull() || value.type() == Variant::Type::String)
        return value.type() == Variant::Type::String && value.asString().isEmpty() ? Variant() : value;
    const QString text = value.asString();
    return text.isEmpty() ? Variant() : Variant(text);
}

} // namespace talvo::db
