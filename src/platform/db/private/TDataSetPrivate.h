#pragma once

// Internal to the database layer (and its white-box tests, benchmarks and fuzzer, which link
// talvo_db_internals); the plug-in and the host see only the headers of src/platform/db.
#ifndef TALVO_DB_INTERNALS
#error "a private header of the database layer: use the public headers of db/"
#endif

// Record buffer of a dataset; shared by TDataSet, TField and TQuery, not part of the public API.

#include "RowBlock.h"
#include "core/Variant.h"
#include "db/TDataSet.h"
#include "db/TUpdateSQL.h"

#include <QHash>
#include <QList>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

namespace talvo::db {

enum TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };

// A record changed, inserted or deleted by the dataset: it holds its values itself.
struct DataSetRecord {
    qint64 id = 0;
    double order = 0;        // position among the records as read (inserted ones fall in between)
    QList<Variant> values;   // the record as the dataset shows it
    QList<Variant> original; // as read, or as last written to the database (OldValue)
    TUpdateStatus status = usUnmodified;
};

// A record of the buffer: a row of a fetched block, as read, or (once changed or inserted) a record of
// its own. Neither is owned here: blocks and records live in the dataset until it closes.
class RowRef {
public:
    RowRef(const RowBlock* block, quint32 row) : m_block(block), m_row(row) {}
    explicit RowRef(DataSetRecord* record) : m_record(record), m_own(true) {}

    // The record of its own, nullptr for a fetched row.
    DataSetRecord* record() const { return m_own ? m_record : nullptr; }
    qint64 id() const { return m_own ? m_record->id : m_block->id(m_row); }
    double order() const { return m_own ? m_record->order : m_block->order(m_row); }
    TUpdateStatus status() const { return m_own ? m_record->status : usUnmodified; }
    Variant value(qsizetype i) const {
        if (m_own) return m_record->values.value(i);
        return i >= 0 && i < m_block->width() ? m_block->value(m_row, static_cast<int>(i)) : Variant();
    }
    Variant oldValue(qsizetype i) const { return m_own ? m_record->original.value(i) : value(i); }
    QList<Variant> values() const { return m_own ? m_record->values : m_block->values(m_row); }

private:
    union {
        const RowBlock* m_block;
        DataSetRecord* m_record;
    };
    quint32 m_row = 0;
    bool m_own = false;
};

struct TDataSetPrivate {
    TDataSet* q = nullptr;
    TDataSetState state = dsInactive;
    QList<TField*> fields;
    // The same fields by their exact names: the lookup by name that layouts and windows make for every
    // value they read. Names differing only in case cannot both exist, so an exact hit is the only match.
    QHash<QString, TField*> fieldsByName;
    // Records shown, in order (pending deletes are not among them).
    std::vector<RowRef> rows;
    // What the rows refer to, kept until the dataset closes or opens again.
    std::vector<std::unique_ptr<RowBlock>> blocks;
    std::vector<std::unique_ptr<DataSetRecord>> ownRecords;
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
    std::vector<DataSetRecord*> changeLog; // records with pending changes, in order of their first change
    DataSetRecord* lastDeleted = nullptr;  // the record of the last pending delete, if any
    bool refreshAfterPost = false;
    int disableCount = 0;
    int packetSize = 64;
    // Rows to read at once for a caller that walks on past the rows read so far: it grows while the
    // walk goes on, so a long walk is read in a few large packets.
    int readAhead = 0;
    // Set by a dataset that can hand rows over without a list per row: appends up to `count` rows to
    // `block`; returns false when the rows are exhausted.
    std::function<bool(int count, RowBlock& block)> readRows;
    // Whether anything listens to the signals sent on every move (they cost even when nobody does).
    bool scrollWatched = false;
    bool dataWatched = false;

    static qint64 nextRecordId();
    // The first of `count` consecutive ids.
    static qint64 nextRecordIds(int count);
    static TDataSetPrivate& of(TDataSet& dataSet) { return *dataSet.d; }

    const RowRef* currentRow() const {
        return current >= 0 && current < static_cast<qsizetype>(rows.size()) ? &rows[current] : nullptr;
    }
    // The record at `index` as a record of its own (a fetched row becomes one when it changes).
    DataSetRecord* ownRecord(qsizetype index);
    DataSetRecord* newRecord();
    // Drops every record and block (on open and close).
    void clearRecords();
    bool editing() const { return state == dsEdit || state == dsInsert; }
    // Reads rows until `index` exists or the result is exhausted.
    bool ensureRow(qsizetype index);
    void fetchAll();
    void setState(TDataSetState s);
    void notifyData(TField* field = nullptr);
    void beforeScroll() {
        if (scrollWatched) emit q->BeforeScroll(q);
    }
    void afterScroll() {
        if (scrollWatched) emit q->AfterScroll(q);
    }
    // Posts or cancels a pending edit before the cursor moves (a changed record is posted).
    void checkBrowseMode();
    void logChange(DataSetRecord* record);
    // The order key of a record inserted before the record at `index`.
    double orderAt(qsizetype index) const;
};

} // namespace talvo::db
