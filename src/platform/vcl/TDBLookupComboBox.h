#pragma once

#include "core/Variant.h"
#include "vcl/DataBinding.h"
#include "vcl/FieldDataLink.h"

#include <QComboBox>

namespace talvo::vcl {

// A drop-down list over a lookup dataset (ListSource): shows ListField, stores KeyField. KeyValue is
// the key of the chosen item; with a DataField it is the field's value and a choice writes the field.
class TDBLookupComboBox : public QComboBox, public IDataAware {
    Q_OBJECT
    Q_PROPERTY(QString KeyField READ KeyField WRITE setKeyField)
    Q_PROPERTY(QString ListField READ ListField WRITE setListField)
public:
    explicit TDBLookupComboBox(QWidget* parent = nullptr);

    talvo::db::TDataSource* DataSource() const { return m_link->DataSource(); }
    void setDataSource(talvo::db::TDataSource* source) { m_link->setDataSource(source); }
    QString DataField() const { return m_link->FieldName(); }
    void setDataField(const QString& name) { m_link->setFieldName(name); }
    talvo::db::TField* Field() const { return m_link->Field(); }
    talvo::db::TDataSource* ListSource() const { return m_listLink->DataSource(); }
    void setListSource(talvo::db::TDataSource* source) { m_listLink->setDataSource(source); }
    QString KeyField() const { return m_keyField; }
    void setKeyField(const QString& name);
    QString ListField() const { return m_listField; }
    void setListField(const QString& name);
    Variant KeyValue() const;
    void setKeyValue(const Variant& key);
    // The shown text of the chosen item.
    QString Text() const { return currentText(); }
    // Re-reads the list from the list dataset.
    void reloadList();

    void bindDataSource(QObject* dataSource) override {
        setDataSource(qobject_cast<talvo::db::TDataSource*>(dataSource));
    }
    void bindDataField(const QString& field) override { setDataField(field); }
    void bindListSource(QObject* listSource) override {
        setListSource(qobject_cast<talvo::db::TDataSource*>(listSource));
    }

Q_SIGNALS:
    void Click();
    void Change();
    void Enter();
    void Exit();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showField();
    int indexOfKey(const Variant& key) const;

    FieldDataLink* m_link;
    FieldDataLink* m_listLink;
    QString m_keyField;
    QString m_listField;
    QList<Variant> m_keys;
    Variant m_keyValue;
    bool m_showing = false;
    bool m_loading = false;
};

} // namespace talvo::vcl
