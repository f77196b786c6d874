#pragma once

#include <QObject>

namespace talvo::db {

class TDataSet;
class TField;

// Links data-aware controls (and detail queries) to a dataset: it passes on the dataset's state and
// data changes while enabled.
class TDataSource : public QObject {
    Q_OBJECT
public:
    explicit TDataSource(QObject* parent = nullptr) : QObject(parent) {}

    TDataSet* DataSet() const { return m_dataSet; }
    void setDataSet(TDataSet* dataSet);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // The dataset's state, dsInactive without a dataset.
    int State() const;

signals:
    void StateChange(talvo::db::TDataSource* source);
    // A field's value changed (field given) or the record or the whole set changed (nullptr).
    void DataChange(talvo::db::TDataSource* source, talvo::db::TField* field);
    // The dataset is about to post: linked controls write their pending values (and may throw).
    void UpdateData(talvo::db::TDataSource* source);

private:
    void connectDataSet();
    TDataSet* m_dataSet = nullptr;
    bool m_enabled = true;
    QMetaObject::Connection m_stateConnection;
    QMetaObject::Connection m_dataConnection;
    QMetaObject::Connection m_updateConnection;
    QMetaObject::Connection m_destroyedConnection;
};

} // namespace talvo::db
