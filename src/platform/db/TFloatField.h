#pragma once

#include "db/TField.h"

namespace talvo::db {

// A number column: every NUMBER, INTEGER or DECIMAL reads as a float.
class TFloatField : public TField {
    Q_OBJECT
public:
    TFloatField(TDataSet* dataSet, const QString& fieldName, int size = 0)
        : TFloatField(dataSet, fieldName, ftFloat, size) {}
    QString DisplayText() const override;

protected:
    TFloatField(TDataSet* dataSet, const QString& fieldName, TFieldType type, int size)
        : TField(dataSet, fieldName, type, size) {}
    Variant convert(const Variant& value) const override;
};

} // namespace talvo::db
