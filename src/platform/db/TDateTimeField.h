/*
 * Gives date columns their own display text and conversion through two overrides of TField; the
 * public constructor fixes the type as ftDateTime, the protected one lets a subclass choose.
 */
#pragma once

#include "db/TField.h"

namespace talvo::db {

// A DATE or TIMESTAMP column.
class TDateTimeField : public TField {
    Q_OBJECT
public:
    TDateTimeField(TDataSet* dataSet, const QString& fieldName, int size = 0)
        : TDateTimeField(dataSet, fieldName, ftDateTime, size) {}
    QString DisplayText() const override;

protected:
    TDateTimeField(TDataSet* dataSet, const QString& fieldName, TFieldType type, int size)
        : TField(dataSet, fieldName, type, size) {}
    Variant convert(const Variant& value) const override;
};

} // namespace talvo::db
