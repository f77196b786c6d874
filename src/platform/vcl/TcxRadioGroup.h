#pragma once

#include "vcl/RadioGroupBase.h"

namespace talvo::vcl {

// The grid pack's radio group (not a TCustomRadioGroup); EditValue is the value of the checked item
// (Values, or the item index when no values are given).
class TcxRadioGroup : public RadioGroupBase {
    Q_OBJECT
    Q_PROPERTY(QStringList Values READ Values WRITE setValues)
public:
    explicit TcxRadioGroup(QWidget* parent = nullptr) : RadioGroupBase(parent) {}

    QStringList Values() const { return m_values; }
    void setValues(const QStringList& values) { m_values = values; }
    QString EditValue() const;
    void setEditValue(const QString& value);

private:
    QStringList m_values;
};

} // namespace talvo::vcl
