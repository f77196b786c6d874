/*
 * Replaces the display text and conversion of TBlobField for long text; the public constructor
 * fixes the type as ftMemo, one of the types for which TField::setValue() sets the modified flag.
 */
#pragma once

#include "db/TBlobField.h"

namespace talvo::db {

// A long text column (CLOB).
class TMemoField : public TBlobField {
    Q_OBJECT
public:
    TMemoField(TDataSet* dataSet, const QString& fieldName, int size = 0)
        : TMemoField(dataSet, fieldName, ftMemo, size) {}
    QString DisplayText() const override;

protected:
    TMemoField(TDataSet* dataSet, const QString& fieldName, TFieldType type, int size)
        : TBlobField(dataSet, fieldName, type, size) {}
    Variant convert(const Variant& value) const override;
};

} // namespace talvo::db
