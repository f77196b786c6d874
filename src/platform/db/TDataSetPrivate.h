#pragma once

// Record buffer of a dataset; shared by TDataSet, TField and TQuery, not part of the public API.

#include "core/Variant.h"
#include "db/TDataSet.h"
#include "db/TUpdateSQL.h"

#include <QList>
#include <QPointer>

#include <memory>
#include <vector>

namespace talvo::db {

enum TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };

struct DataSetRecord {
    qint64 id = 0;
    double order = 0;        // position among the records as read (inserted ones fall in between)
    QList<Variant> values;   // the record as the dataset shows it
    QList<Variant> original; // as read, or as last written to the database (OldValue)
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

    static qint64 nextRecordId();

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
