#pragma once

#include "ReportDataSet.h"

#include <QObject>
#include <QPointer>

namespace talvo::db {
class TDataSet;
class TDataSource;
} // namespace talvo::db

namespace talvo::report {

// Feeds a report from a dataset, given directly or through a data source. The walk keeps the dataset's
// controls still and returns to the record that was current before.
class TDBPipeline : public QObject, public ReportDataSet {
    Q_OBJECT
public:
    explicit TDBPipeline(QObject* parent = nullptr, const QString& name = {});

    void setDataSet(db::TDataSet* dataSet);
    void setDataSource(db::TDataSource* dataSource);
    // The dataset walked: the one given, or the data source's.
    db::TDataSet* dataSet() const;

    void beginWalk() override;
    void endWalk() override;
    bool first() override;
    bool next() override;
    QString displayText(const QString& field) const override;
    bool isNumeric(const QString& field) const override;

private:
    QPointer<db::TDataSet> m_dataSet;
    QPointer<db::TDataSource> m_dataSource;
    qint64 m_bookmark = -1;
};

} // namespace talvo::report
