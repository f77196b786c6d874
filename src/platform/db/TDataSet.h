#pragma once

#include "core/Variant.h"
#include "db/TField.h"

#include <QFlags>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

namespace talvo::db {

class TDataSource;
class TUpdateSQL;
struct TDataSetPrivate;

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

enum TLocateOption { loCaseInsensitive = 1, loPartialKey = 2 };
Q_DECLARE_FLAGS(TLocateOptions, TLocateOption)

// Marks a record so that the dataset can return to it; stays valid while the record exists, also
// after more rows were fetched. Bookmarks of one dataset compare by identity of the record.
struct TBookmark {
    qint64 id = -1;
    bool isValid() const { return id >= 0; }
    bool operator==(const TBookmark&) const = default;
};

// The kind of a pending change of a record held in cached updates.
enum TUpdateKind { ukModify, ukInsert, ukDelete };

// A set of records with a current record, fields, states and events (the base of TQuery).
//
// Events are Qt signals named after them, carrying the dataset. Handlers connected directly may throw:
// an exception from a Before... handler (talvo::EAbort for a silent abort, or any other) cancels the
// operation and propagates out of the call, with the dataset left as it was.
//
// Records are read on demand: opening reads the first screen of rows, moving on reads more;
// RecordCount, Last and Locate read the rest.
class TDataSet : public QObject {
    Q_OBJECT
public:
    explicit TDataSet(QObject* parent = nullptr);
    ~TDataSet() override;

    // --- state
    TDataSetState State() const;
    bool Active() const { return State() != dsInactive; }
    void setActive(bool active);
    void Open();
    void Close();

    // --- fields
    int FieldCount() const;
    TField* Fields(int index) const;
    TField* FieldByName(const QString& name) const; // throws EDatabaseError for an unknown name
    TField* FindField(const QString& name) const;   // case-insensitive; nullptr when missing
    QList<TField*> fieldList() const;

    // --- navigation
    void First();
    void Next();
    void Prior();
    void Last();
    int MoveBy(int distance); // returns the distance actually moved
    bool Eof() const;
    bool Bof() const;
    int RecNo() const; // 1-based number of the current record, 0 when empty
    void setRecNo(int recNo);
    int RecordCount() const; // reads every remaining row
    bool IsEmpty() const;
    // Finds the first record whose fields (names separated by ';') hold the values; makes it current.
    bool Locate(const QString& keyFields, const QList<Variant>& keyValues, TLocateOptions options = {});
    bool Locate(const QString& keyField, const Variant& keyValue, TLocateOptions options = {});

    TBookmark GetBookmark() const;
    void GotoBookmark(const TBookmark& bookmark); // throws when the record no longer exists
    bool BookmarkValid(const TBookmark& bookmark) const;
    int CompareBookmarks(const TBookmark& a, const TBookmark& b) const;

    // --- editing
    void Insert();
    void Append();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    // Whether records can be changed: cached updates or an update object.
    bool CanModify() const;

    // --- cached updates
    bool CachedUpdates() const;
    void setCachedUpdates(bool cached);
    TUpdateSQL* UpdateObject() const;
    void setUpdateObject(TUpdateSQL* updateObject);
    bool UpdatesPending() const;
    // Runs the update object's statements for every pending change, in order. A failure throws and
    // leaves the cache as it was (the caller's transaction decides about the rows already written).
    void ApplyUpdates();
    // Marks the applied changes as settled: old values become the current values.
    void CommitUpdates();
    // Drops every pending change and returns the records to their old values.
    void CancelUpdates();

    // Shows the current record as just read from the database: `values` (in field order) become its
    // values and old values, and a pending change of this record is dropped. No other record, and no
    // other pending change, is touched; nothing is written. Refused in edit or insert state and for a
    // record inserted but not yet written.
    void RefreshRecord(const QList<Variant>& values);

    // After a record has been written to the database (posted without cached updates, or applied),
    // read it again (the query is re-run and the cursor returns to the same record).
    bool RefreshAfterPost() const;
    void setRefreshAfterPost(bool refresh);

    // --- data sources
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const;

    // Records in the buffer (read so far), for grids that show them without moving the cursor.
    int bufferedCount() const;
    // Reads up to `count` more rows; returns false when none were left.
    bool fetchMore(int count);
    bool allFetched() const;
    // A value of a buffered record (as the grid shows it; the current record in edit shows the edit).
    Variant bufferedValue(int row, int field) const;

signals:
    void BeforeOpen(talvo::db::TDataSet* dataSet);
    void AfterOpen(talvo::db::TDataSet* dataSet);
    void BeforeClose(talvo::db::TDataSet* dataSet);
    void AfterClose(talvo::db::TDataSet* dataSet);
    void BeforeInsert(talvo::db::TDataSet* dataSet);
    void AfterInsert(talvo::db::TDataSet* dataSet);
    void OnNewRecord(talvo::db::TDataSet* dataSet);
    void BeforeEdit(talvo::db::TDataSet* dataSet);
    void AfterEdit(talvo::db::TDataSet* dataSet);
    void BeforePost(talvo::db::TDataSet* dataSet);
    void AfterPost(talvo::db::TDataSet* dataSet);
    void BeforeCancel(talvo::db::TDataSet* dataSet);
    void AfterCancel(talvo::db::TDataSet* dataSet);
    void BeforeDelete(talvo::db::TDataSet* dataSet);
    void AfterDelete(talvo::db::TDataSet* dataSet);
    void BeforeScroll(talvo::db::TDataSet* dataSet);
    void AfterScroll(talvo::db::TDataSet* dataSet);

    // Notifications for data sources (and through them data-aware controls).
    void stateChanged();
    void dataChanged(talvo::db::TField* field); // nullptr: the current record or the whole set changed
    // Post asks the controls to write what they still hold typed and unwritten; a control that
    // cannot (a refused value) throws, and nothing is posted.
    void updateRecord();

public:
    // A column of the result, as the concrete dataset reports it when it opens.
    struct ColumnDef {
        QString name;
        TFieldType type = ftString;
        int size = 0;
    };

protected:
    // Hooks for the concrete dataset.
    // Starts reading; returns the columns of the result.
    virtual QList<ColumnDef> openCursor() = 0;
    // Appends up to `count` rows (values in column order) to `rows`; returns false when exhausted.
    virtual bool fetchRows(int count, QList<QList<Variant>>& rows) = 0;
    virtual void closeCursor() = 0;
    // Writes one change to the database through the update object (or fails when there is none).
    virtual void applyChange(TUpdateKind kind, const QList<Variant>& oldValues,
                             const QList<Variant>& newValues);
    // Re-runs the statement (for RefreshAfterPost).
    virtual void refreshRecords();
    void connectNotify(const QMetaMethod& signal) override;

private:
    friend class TField;
    friend class TDataSource;
    friend struct TDataSetPrivate;
    std::unique_ptr<TDataSetPrivate> d;
};

} // namespace talvo::db

Q_DECLARE_OPERATORS_FOR_FLAGS(talvo::db::TLocateOptions)
