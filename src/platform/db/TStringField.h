#pragma once

#include "db/TField.h"

namespace talvo::db {

// A text column (VARCHAR2, CHAR and text expressions).
class TStringField : public TField {
    Q_OBJECT
public:
    TStringField(TDataSet* dataSet, const QString& fieldName, int size = 0)
        : TStringField(dataSet, fieldName, ftString, size) {}

protected:
    TStringField(TDataSet* dataSet, const QString& fieldName, TFieldType type, int size)
        : TField(dataSet, fieldName, type, size) {}
    Variant convert(const Variant& value) const override;
};

} // namespace talvo::db
