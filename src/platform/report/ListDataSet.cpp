/*
 * Walks an in-memory table with one row index that first() resets and next() advances, and reads
 * cells by field name regardless of case.
 */
#include "ListDataSet.h"

namespace talvo::report {

ListDataSet::ListDataSet(QStringList fields, QList<QStringList> rows, QSet<QString> numericFields)
    : m_fields(std::move(fields)), m_rows(std::move(rows)) {
    for (const QString& f : numericFields)
        m_numeric.insert(f.toUpper());
}

bool ListDataSet::first() {
    m_row = 0;
    return !m_rows.isEmpty();
}

bool ListDataSet::next() {
    // The index stops at the row count, so further calls keep returning false and displayText
    // gives empty text there.
    if (m_row < m_rows.size()) ++m_row;
    return m_row < m_rows.size();
}

QString ListDataSet::displayText(const QString& field) const {
    if (m_row >= m_rows.size()) return {};
    qsizetype col = -1;
    for (qsizetype i = 0; i < m_fields.size() && col < 0; ++i)
        if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0) col = i;
    const QStringList& row = m_rows.at(m_row);
    // A row shorter than the field list yields empty text for its missing cells.
    return col >= 0 && col < row.size() ? row.at(col) : QString();
}

bool ListDataSet::isNumeric(const QString& field) const {
    return m_numeric.contains(field.toUpper());
}

} // namespace talvo::report
