#pragma once

#include "core/Variant.h"
#include "db/TFieldType.h"

#include <QDateTime>
#include <QObject>
#include <QString>

namespace talvo::db {

class TDataSet;

// One column of a dataset. Its value is the value of the dataset's current record: while the dataset
// edits or inserts, the value being edited (NewValue), otherwise the value as read (OldValue). The
// concrete class follows the column's type as Oracle gives it: TStringField, TFloatField (every
// number), TDateTimeField, TBlobField, TMemoField. The objectName is the field name.
class TField : public QObject {
    Q_OBJECT
public:
    TField(TDataSet* dataSet, const QString& fieldName, TFieldType dataType, int size = 0);

    TDataSet* DataSet() const { return m_dataSet; }
    const QString& FieldName() const { return m_fieldName; }
    TFieldType DataType() const { return m_dataType; }
    int Index() const { return m_index; }
    int Size() const { return m_size; }

    // The column title shown by grids and reports; the field name until set.
    QString DisplayLabel() const { return m_displayLabel.isEmpty() ? m_fieldName : m_displayLabel; }
    void setDisplayLabel(const QString& label) { m_displayLabel = label; }
    bool Visible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool Required() const { return m_required; }
    void setRequired(bool required) { m_required = required; }
    int DisplayWidth() const { return m_displayWidth > 0 ? m_displayWidth : (m_size > 0 ? m_size : 10); }
    void setDisplayWidth(int width) { m_displayWidth = width; }

    // A FormatFloat mask for numbers, a date-time format for dates; empty for the default text.
    const QString& DisplayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString& format) { m_displayFormat = format; }
    // The value as a grid shows it (DisplayFormat applied).
    virtual QString DisplayText() const;

    Variant Value() const;
    // Setting a value needs the dataset in edit or insert state (EDatabaseError otherwise) and a
    // field that is not read-only; the value is converted to the field's type.
    void setValue(const Variant& value);
    Variant AsVariant() const { return Value(); }
    void setAsVariant(const Variant& value) { setValue(value); }
    // The value of the record as last read or applied (null for an inserted record).
    Variant OldValue() const;
    // The value being edited (equals Value()).
    Variant NewValue() const { return Value(); }

    bool IsNull() const { return Value().isNull(); }
    void Clear() { setValue(Variant()); }

    QString AsString() const { return Value().asString(); }
    double AsFloat() const { return Value().asFloat(); }
    std::int64_t AsInteger() const { return Value().asInteger(); }
    QDateTime AsDateTime() const { return Value().asDateTime(); }
    bool AsBoolean() const { return Value().asBool(); }
    // A text as a user typed it: a number read in the national format (thousands points, decimal
    // comma), a date as dd/mm/yyyy; refused as refuseValue() says when it cannot be read whole.
    void setAsString(const QString& value);
    // Throws the EConvertError that names the typed text and the field for the user.
    [[noreturn]] void refuseValue(const QString& typed) const;
    void setAsFloat(double value) { setValue(Variant(value)); }
    void setAsInteger(std::int64_t value) { setValue(Variant(value)); }
    void setAsDateTime(const QDateTime& value) { setValue(Variant(value)); }
    void setAsBoolean(bool value) { setValue(Variant(value)); }

    // Set when the value of a blob or memo field was changed in the current record; cleared when the
    // record is posted, cancelled or left.
    bool Modified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

    // The dataset numbers its fields when it builds them.
    void setIndex(int index) { m_index = index; }

protected:
    // Converts a value given to the field to the type it stores.
    virtual Variant convert(const Variant& value) const { return value; }

private:
    TDataSet* m_dataSet;
    QString m_fieldName;
    TFieldType m_dataType;
    int m_size;
    int m_index = -1;
    QString m_displayLabel;
    QString m_displayFormat;
    int m_displayWidth = 0;
    bool m_visible = true;
    bool m_readOnly = false;
    bool m_required = false;
    bool m_modified = false;
};

} // namespace talvo::db
