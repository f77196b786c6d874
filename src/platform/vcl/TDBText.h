/*
 * Declares a read-only label bound to one field through a FieldDataLink, which holds both the data
 * source and the field name. The bind functions let a form connect it without knowing its class.
 */
#pragma once

#include "vcl/DataBinding.h"
#include "vcl/FieldDataLink.h"

#include <QLabel>

namespace talvo::vcl {

// A label showing a field's display text.
class TDBText : public QLabel, public IDataAware {
    Q_OBJECT
public:
    explicit TDBText(QWidget* parent = nullptr);

    talvo::db::TDataSource* DataSource() const { return m_link->DataSource(); }
    void setDataSource(talvo::db::TDataSource* source) { m_link->setDataSource(source); }
    QString DataField() const { return m_link->FieldName(); }
    void setDataField(const QString& name) { m_link->setFieldName(name); }
    talvo::db::TField* Field() const { return m_link->Field(); }

    // An object that is not a TDataSource casts to null, which clears the source.
    void bindDataSource(QObject* dataSource) override {
        setDataSource(qobject_cast<talvo::db::TDataSource*>(dataSource));
    }
    void bindDataField(const QString& field) override { setDataField(field); }

private:
    FieldDataLink* m_link;
};

} // namespace talvo::vcl
