#pragma once

// Record buffer of a dataset; shared by TDataSet, TField and TQuery, not part of the public API.

#include "core/Variant.h"
#include "db/TDataSet.h"
#include "db/TUpdateSQL.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

namespace talvo::db {

enum TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };

// The values of one record: a list of its own, or (as fetched) a slice of the buffer of the batch the
// record was read in. A slice stays valid as long as the record does, because the batch owns both.
class RecordValues {
public:
    RecordValues() = default;
    RecordValues(QList<Variant> list) : m_list(std::move(list)) {}
    RecordValues& operator=(QList<Variant> list) {
        m_list = std::move(list);
        m_slice = nullptr;
        m_width = 0;
        return *this;
    }
    void setSlice(const Variant* data, qsizetype width) {
        m_list.clear();
        m_slice = data;
        m_width = width;
    }

    qsizetype size() const { return m_slice ? m_width : m_list.size(); }
    const Variant& operator[](qsizetype i) const { return m_slice ? m_slice[i] : m_list[i]; }
    Variant value(qsizetype i) const { return i >= 0 && i < size() ? (*this)[i] : Variant(); }
    operator QList<Variant>() const { return m_slice ? QList<Variant>(m_slice, m_slice + m_width) : m_list; }

private:
    const Variant* m_slice = nullptr;
    qsizetype m_width = 0;
    QList<Variant> m_list;
};

struct DataSetRecord {
    qint64 id = 0;
    double order = 0;      // position among the records as read (inserted ones fall in between)
    RecordValues values;   // the record as the dataset shows it
    RecordValues original; // as read, or as last written to the database (OldValue)
    TUpdateStatus status = usUnmodified;
};
using RecordPtr = std::shared_ptr<DataSetRecord>;

struct TDataSetPrivate {
    TDataSet* q = nullptr;
    TDataSetState state = dsInactive;
    QList<TField*> fields;
    std::vector<RecordPtr> rows; // records shown, in order (pending deletes are not among them)
    qsizetype current = -1;
    bool bof = true;
    bool eof = true;
    bool allFetched = true;
    // Editing
    QList<Variant> editValues;
    bool editModified = false;
    qsizetype insertAt = -1;
    // Cached updates
    bool cachedUpdates = false;
    QPointer<TUpdateSQL> updateObject;
    std::vector<RecordPtr> changeLog; // records with pending changes, in order of their first change
    bool refreshAfterPost = false;
    int disableCount = 0;
    int packetSize = 64;
    // Set by a dataset that can hand rows over without a list per row: appends up to `count` rows
    // of `width` values each to `values`; returns false when the rows are exhausted.
    std::function<bool(int count, std::vector<Variant>& values)> readRows;

    static qint64 nextRecordId();
    static TDataSetPrivate& of(TDataSet& dataSet) { return *dataSet.d; }

    DataSetRecord* currentRecord() const {
        return current >= 0 && current < static_cast<qsizetype>(rows.size()) ? rows[current].get() : nullptr;
    }
    bool editing() const { return state == dsEdit || state == dsInsert; }
    // Reads rows until `index` exists or the result is exhausted.
    bool ensureRow(qsizetype index);
    void fetchAll();
    void setState(TDataSetState s);
    void notifyData(TField* field = nullptr);
    // Posts or cancels a pending edit before the cursor moves (a changed record is posted).
    void checkBrowseMode();
    void logChange(const RecordPtr& record);
    // The order key of a record inserted before the record at `index`.
    double orderAt(qsizetype index) const;
};

} // namespace talvo::db
