#pragma once

#include "ReportDataSet.h"

#include <QList>
#include <QSet>
#include <QStringList>

namespace talvo::report {

// Rows held in memory: field names and one text per field and row.
class ListDataSet : public ReportDataSet {
public:
    ListDataSet(QStringList fields, QList<QStringList> rows, QSet<QString> numericFields = {});

    bool first() override;
    bool next() override;
    QString displayText(const QString& field) const override;
    bool isNumeric(const QString& field) const override;

private:
    QStringList m_fields;
    QList<QStringList> m_rows;
    QSet<QString> m_numeric;
    qsizetype m_row = 0;
};

} // namespace talvo::report
