/*
 * Feeds a TDataSet from a fixed list of rows through its cursor hooks. Opening rewinds the read
 * position and describes the columns; fetching then hands out rows in batches from that position.
 * Tests read the same position to see how far the reading has gone.
 */
#pragma once

#include "db/TDataSet.h"

#include <QList>
#include <QStringList>

// A dataset over rows held in memory, for widget tests. Edits are kept as cached updates.
class MemDataSet : public talvo::db::TDataSet {
public:
    MemDataSet(QStringList columns, QList<talvo::db::TFieldType> types, QList<QList<talvo::Variant>> rows,
               QObject* parent = nullptr)
        : TDataSet(parent), m_columns(std::move(columns)), m_types(std::move(types)),
          m_rows(std::move(rows)) {
        setCachedUpdates(true);
    }
    int fetched() const { return m_next; }

protected:
    QList<ColumnDef> openCursor() override {
        m_next = 0;
        QList<ColumnDef> defs;
        for (int i = 0; i < m_columns.size(); ++i)
            defs.append({m_columns[i], m_types[i], 0});
        return defs;
    }
    // Returns whether rows are left: with 5 rows, asking for 3 gives 3 and true, asking again
    // gives 2 and false.
    bool fetchRows(int count, QList<QList<talvo::Variant>>& rows) override {
        while (count-- > 0 && m_next < m_rows.size())
            rows.append(m_rows[m_next++]);
        return m_next < m_rows.size();
    }
    void closeCursor() override {}

private:
    QStringList m_columns;
    QList<talvo::db::TFieldType> m_types;
    QList<QList<talvo::Variant>> m_rows;
    int m_next = 0;
};
