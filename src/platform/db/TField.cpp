/*
 * Reads and writes one column of the dataset's current record. The field holds no value itself: it
 * reaches into the dataset's private state by its index, using the edit buffer while editing and
 * the current row otherwise. A write passes through the virtual convert() before it enters that
 * buffer, and then the dataset is notified.
 */
#include "db/TField.h"

#include "TDataSetPrivate.h"
#include "db/EDatabaseError.h"
#include "db/TDataSet.h"

namespace talvo::db {

TField::TField(TDataSet* dataSet, const QString& fieldName, TFieldType dataType, int size)
    : QObject(dataSet), m_dataSet(dataSet), m_fieldName(fieldName), m_dataType(dataType), m_size(size) {
    setObjectName(fieldName);
}

QString TField::DisplayText() const {
    return AsString();
}

Variant TField::Value() const {
    const TDataSetPrivate& d = *m_dataSet->d;
    if (d.editing()) return d.editValues.value(m_index);
    if (const RowRef* r = d.currentRow()) return r->value(m_index);
    return Variant();
}

Variant TField::OldValue() const {
    const TDataSetPrivate& d = *m_dataSet->d;
    // An inserted record has no earlier version, so the answer is null even if there is a current
    // row.
    if (d.state == dsInsert) return Variant();
    if (const RowRef* r = d.currentRow()) return r->oldValue(m_index);
    return Variant();
}

void TField::setValue(const Variant& value) {
    TDataSetPrivate& d = *m_dataSet->d;
    if (!d.editing())
        throw EDatabaseError(QStringLiteral("Dataset not in edit or insert mode (%1.%2)")
                                 .arg(m_dataSet->objectName(), m_fieldName));
    if (m_readOnly) throw EDatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(m_fieldName));
    Variant converted;
    try {
        // Conversion comes before any write, so a refused value leaves the buffer and the modified
        // flags as they were.
        converted = convert(value);
    } catch (const EDatabaseError&) {
        // Passed on unchanged; the next handler would replace its message with the one for badly
        // typed input.
        throw;
    } catch (const talvo::Exception&) {
        refuseValue(value.asString());
    }
    d.editValues[m_index] = converted;
    d.editModified = true;
    if (m_dataType == ftBlob || m_dataType == ftMemo) m_modified = true;
    d.notifyData(this);
}

void TField::refuseValue(const QString& typed) const {
    // The user reads this: the value as typed and the field by its title.
    throw EConvertError(QStringLiteral("\"%1\" não é um valor válido para o campo \"%2\".")
                            .arg(typed.trimmed(), DisplayLabel()));
}

void TField::setAsString(const QString& value) {
    setValue(value.isEmpty() ? Variant() : Variant(value));
}

} // namespace talvo::db
