#pragma once

#include "vcl/DataBinding.h"
#include "vcl/FieldDataLink.h"
#include "vcl/TCustomRadioGroup.h"

namespace talvo::vcl {

// A radio group over a field: the item whose value (Values, or the item's caption when Values is
// shorter) equals the field's text is checked; choosing an item writes its value.
class TDBRadioGroup : public TCustomRadioGroup, public IDataAware {
    Q_OBJECT
    Q_PROPERTY(QStringList Values READ Values WRITE setValues)
public:
    explicit TDBRadioGroup(QWidget* parent = nullptr);

    talvo::db::TDataSource* DataSource() const { return m_link->DataSource(); }
    void setDataSource(talvo::db::TDataSource* source) { m_link->setDataSource(source); }
    QString DataField() const { return m_link->FieldName(); }
    void setDataField(const QString& name) { m_link->setFieldName(name); }
    talvo::db::TField* Field() const { return m_link->Field(); }
    QStringList Values() const { return m_values; }
    void setValues(const QStringList& values);
    // The value of the checked item (empty when none).
    QString Value() const;

    void bindDataSource(QObject* dataSource) override {
        setDataSource(qobject_cast<talvo::db::TDataSource*>(dataSource));
    }
    void bindDataField(const QString& field) override { setDataField(field); }

protected:
    void itemIndexChanged() override;

private:
    void showField();
    QString valueOf(int index) const;

    FieldDataLink* m_link;
    QStringList m_values;
    bool m_showing = false;
};

} // namespace talvo::vcl
