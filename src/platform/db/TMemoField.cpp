/*
 * Shows a placeholder instead of the memo's text and stores assigned values as text or null.
 */
#include "db/TMemoField.h"

namespace talvo::db {

QString TMemoField::DisplayText() const {
    return IsNull() ? QStringLiteral("(memo)") : QStringLiteral("(MEMO)");
}

Variant TMemoField::convert(const Variant& value) const {
    if (value.isNull()) return value;
    // Blob bytes are read as UTF-8. Empty text becomes null, so the field then shows the
    // lower-case placeholder.
    const QString text =
        value.type() == Variant::Type::Blob ? QString::fromUtf8(value.asBlob()) : value.asString();
    return text.isEmpty() ? Variant() : Variant(text);
}

} // namespace talvo::db
