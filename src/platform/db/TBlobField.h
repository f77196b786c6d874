/*
 * Declares the field for binary data, overriding how its value is shown and how an assigned one is
 * converted.
 */
#pragma once

#include "db/TField.h"

namespace talvo::db {

// A binary column (BLOB, images).
class TBlobField : public TField {
    Q_OBJECT
public:
    TBlobField(TDataSet* dataSet, const QString& fieldName, int size = 0)
        : TBlobField(dataSet, fieldName, ftBlob, size) {}
    QString DisplayText() const override;

protected:
    // Lets a derived class give a type other than ftBlob.
    TBlobField(TDataSet* dataSet, const QString& fieldName, TFieldType type, int size)
        : TField(dataSet, fieldName, type, size) {}
    Variant convert(const Variant& value) const override;
};

} // namespace talvo::db
