#pragma once

#include "db/TDataSet.h"
#include "db/TDataSource.h"
#include "db/TField.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace talvo::vcl {

// The link between a data-aware control and one field of a data source: it finds the field, tells
// the control when the field's value or the dataset's state changed, and puts the dataset into edit
// state when the user starts changing the value.
class FieldDataLink : public QObject {
    Q_OBJECT
public:
    explicit FieldDataLink(QObject* control);

    talvo::db::TDataSource* DataSource() const { return m_source; }
    void setDataSource(talvo::db::TDataSource* source);
    QString FieldName() const { return m_fieldName; }
    void setFieldName(const QString& name);
    // The field, or null while the dataset is closed or has no such field.
    talvo::db::TField* Field() const;
    talvo::db::TDataSet* DataSet() const;
    bool Active() const;
    bool Editing() const;
    // Starts editing when the dataset is browsing; false when the record cannot be changed. The edit
    // state is not echoed back to this link's control as a record to show again: the control started
    // it to write its own value (changes of single fields still reach it).
    bool Edit();
    bool CanModify() const;

    // Called when the control must show the field again (record moved, value changed, opened, closed).
    std::function<void()> onDataChange;
    // Called when the dataset is about to post: the control writes what it still holds typed.
    std::function<void()> onUpdateData;
    // Called when the dataset's state changed (after onDataChange where both apply).
    std::function<void()> onStateChange;

private:
    void sourceDataChange(talvo::db::TField* field);

    QPointer<talvo::db::TDataSource> m_source;
    QString m_fieldName;
    QMetaObject::Connection m_data;
    QMetaObject::Connection m_state;
    QMetaObject::Connection m_update;
    bool m_entering = false;
};

} // namespace talvo::vcl
