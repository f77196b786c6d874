/*
 * Shows a blob as a placeholder, in capitals when it holds data, and converts assigned values to
 * blobs, with empty ones becoming null.
 */
#include "db/TBlobField.h"

namespace talvo::db {

QString TBlobField::DisplayText() const {
    return IsNull() ? QStringLiteral("(blob)") : QStringLiteral("(BLOB)");
}

Variant TBlobField::convert(const Variant& value) const {
    if (value.isNull() || value.type() == Variant::Type::Blob)
        return value.type() == Variant::Type::Blob && value.asBlob().isEmpty() ? Variant() : value;
    // A text is stored as its UTF-8 bytes.
    const QByteArray bytes =
        value.type() == Variant::Type::String ? value.asString().toUtf8() : value.asBlob();
    return bytes.isEmpty() ? Variant() : Variant::fromBlob(bytes);
}

} // namespace talvo::db
