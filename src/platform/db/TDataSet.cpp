/*
 * Keeps the rows of a cursor in a buffer that is filled on demand, with a current position and a
 * separate edit buffer for one row. Navigation asks ensureRow for the rows it needs, which calls
 * fetchMore until they are there or the cursor ends. Insert, Append and Edit fill the edit buffer;
 * Post moves it into a record, either written at once through applyChange or noted in the change
 * log. With cached updates, ApplyUpdates writes the log but keeps it, so CommitUpdates or
 * CancelUpdates must follow to settle it.
 */
#include "db/TDataSet.h"

#include "TDataSetPrivate.h"
#include "db/EDatabaseError.h"
#include "db/TBlobField.h"
#include "db/TDateTimeField.h"
#include "db/TFloatField.h"
#include "db/TMemoField.h"
#include "db/TStringField.h"

#include <QMetaMethod>

#include <algorithm>
#include <atomic>

namespace talvo::db {

// ---------------------------------------------------------------------------------------------------
// TDataSetPrivate

namespace {
// Shared by the datasets of the process, so two rows have different ids even across datasets. The
// first id is 1, which leaves -1 free to mean no record.
std::atomic<qint64> lastRecordId{0};
}

qint64 TDataSetPrivate::nextRecordId() {
    return ++lastRecordId;
}

// fetch_add gives the value before the addition: with 10 as the last id and a count of 5, the
// result is 11 and the ids 11 to 15 are reserved.
qint64 TDataSetPrivate::nextRecordIds(int count) {
    return lastRecordId.fetch_add(count) + 1;
}

// Returns whether the row exists once reading is done. Batches grow while the user reads on: with
// a packetSize of 20 the requests are 20, 40, 80 and so on, with the read-ahead capped at 1024. A
// far index asks for the whole gap at once, and the loop repeats because fetchMore may deliver
// less than was asked.
bool TDataSetPrivate::ensureRow(qsizetype index) {
    while (index >= static_cast<qsizetype>(rows.size()) && !allFetched) {
        q->fetchMore(std::max({packetSize, readAhead, static_cast<int>(index - rows.size() + 1)}));
        readAhead = std::min(std::max(readAhead, packetSize) * 2, 1024);
    }
    return index < static_cast<qsizetype>(rows.size());
}

void TDataSetPrivate::fetchAll() {
    // 4096 is the most that fetchMore takes in one call.
    while (!allFetched)
        q->fetchMore(4096);
}

void TDataSetPrivate::setState(TDataSetState s) {
    if (state == s) return;
    state = s;
    // Signals suppressed while controls are disabled are not queued; EnableControls makes up for
    // them with one of its own.
    if (disableCount == 0) emit q->stateChanged();
}

void TDataSetPrivate::notifyData(TField* field) {
    if (disableCount == 0 && dataWatched) emit q->dataChanged(field);
}

// Brings the dataset out of its edit state before it moves: a changed row is posted, an untouched
// one cancelled. Post may throw, and then the move that called here does not take place and the
// edit stays open.
void TDataSetPrivate::checkBrowseMode() {
    if (!editing()) return;
    if (editModified)
        q->Post();
    else
        q->Cancel();
}

// Finds a sort key for a row to be inserted at index without renumbering the others. Between
// orders 3 and 4 it gives 3.5, before a first row of order 1 it gives 0.5, and at the end the last
// order plus 1. CancelUpdates sorts by these keys.
double TDataSetPrivate::orderAt(qsizetype index) const {
    const qsizetype n = static_cast<qsizetype>(rows.size());
    if (n == 0) return 1.0;
    if (index >= n) return rows.back().order() + 1.0;
    const double next = rows[index].order();
    const double prev = index > 0 ? rows[index - 1].order() : next - 1.0;
    return (prev + next) / 2;
}

void TDataSetPrivate::logChange(DataSetRecord* record) {
    // A record stands in the log once, at the place of its first change, however often it is
    // changed.
    if (std::find(changeLog.begin(), changeLog.end(), record) == changeLog.end()) changeLog.push_back(record);
}

DataSetRecord* TDataSetPrivate::newRecord() {
    // Records are held by pointer, so their addresses stay valid for rows and changeLog when this
    // list grows. They live until clearRecords, even after their row is deleted.
    ownRecords.push_back(std::make_unique<DataSetRecord>());
    return ownRecords.back().get();
}

// Rows as read live in shared blocks; the first change to one copies it into a DataSetRecord and
// points the row there. Id and order are carried over so that bookmarks and sorting go on working,
// and original keeps the values before the change. Later calls return the same record.
DataSetRecord* TDataSetPrivate::ownRecord(qsizetype index) {
    RowRef& row = rows[static_cast<size_t>(index)];
    if (DataSetRecord* r = row.record()) return r;
    DataSetRecord* r = newRecord();
    r->id = row.id();
    r->order = row.order();
    r->values = row.values();
    r->original = r->values;
    row = RowRef(r);
    return r;
}

void TDataSetPrivate::clearRecords() {
    // Rows and log refer to the records and blocks, so these references go before what they point
    // to.
    rows.clear();
    changeLog.clear();
    lastDeleted = nullptr;
    ownRecords.clear();
    RowBlock::recycle(blocks);
}

// ---------------------------------------------------------------------------------------------------

TDataSet::TDataSet(QObject* parent) : QObject(parent), d(std::make_unique<TDataSetPrivate>()) {
    d->q = this;
}

TDataSet::~TDataSet() = default;

TDataSetState TDataSet::State() const {
    return d->state;
}

void TDataSet::setActive(bool active) {
    if (active)
        Open();
    else
        Close();
}

namespace {

TField* makeField(TDataSet* dataSet, const QString& name, TFieldType type, int size) {
    switch (type) {
    case ftFloat:
    case ftInteger:
        return new TFloatField(dataSet, name, size);
    case ftDateTime:
        return new TDateTimeField(dataSet, name, size);
    case ftBlob:
        return new TBlobField(dataSet, name, size);
    case ftMemo:
        return new TMemoField(dataSet, name, size);
    // Types without a case of their own are held as text.
    default:
        return new TStringField(dataSet, name, size);
    }
}

bool hasField(const QList<TField*>& fields, const QString& name) {
    for (const TField* f : fields)
        if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool sameColumns(const QList<TField*>& fields, const QList<TDataSet::ColumnDef>& columns) {
    if (fields.size() != columns.size()) return false;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        // makeField builds a TFloatField for ftInteger too, so an integer column must be compared
        // as ftFloat; otherwise its field would look changed at the next opening.
        const TFieldType type = columns[i].type == ftInteger ? ftFloat : columns[i].type;
        if (fields[i]->FieldName() != columns[i].name || fields[i]->DataType() != type) return false;
    }
    return true;
}

} // namespace

void TDataSet::Open() {
    if (Active()) return;
    emit BeforeOpen(this);
    const QList<ColumnDef> columns = openCursor();
    // Fields of the same columns are kept across re-opening, so controls may hold on to them.
    if (!sameColumns(d->fields, columns)) {
        qDeleteAll(d->fields);
        d->fields.clear();
        d->fieldsByName.clear();
        for (const ColumnDef& c : columns) {
            // Two columns of one name (a.CODIGO, b.CODIGO): the second becomes CODIGO_1.
            QString name = c.name;
            // Counts up until the name is free, ignoring case, so a third CODIGO becomes CODIGO_2.
            for (int n = 1; hasField(d->fields, name); ++n)
                name = c.name + QLatin1Char('_') + QString::number(n);
            TField* f = makeField(this, name, c.type, c.size);
            f->setIndex(static_cast<int>(d->fields.size()));
            d->fields << f;
            d->fieldsByName.insert(name, f);
        }
    }
    for (TField* f : d->fields)
        f->setModified(false);
    d->clearRecords();
    d->allFetched = false;
    try {
        d->readAhead = 0;
        // The first packet is read while the state is still dsInactive: if reading fails, the
        // cursor is closed and the dataset stays closed. Asking for index packetSize - 1 makes the
        // request exactly one packet.
        d->ensureRow(d->packetSize - 1);
    } catch (...) {
        closeCursor();
        d->allFetched = true;
        throw;
    }
    // An empty result has current at -1 and both bof and eof set.
    d->current = d->rows.empty() ? -1 : 0;
    d->bof = true;
    d->eof = d->rows.empty();
    d->setState(dsBrowse);
    d->notifyData();
    emit AfterOpen(this);
    d->afterScroll();
}

// An edit in progress and changes still in the log are dropped without being written, and no
// cancel events are sent; callers that want them kept must post and apply first.
void TDataSet::Close() {
    if (!Active()) return;
    emit BeforeClose(this);
    if (d->editing()) d->editValues.clear();
    // fetchMore has already called closeCursor if the last row was reached, so an implementation
    // has to bear a second call.
    closeCursor();
    d->clearRecords();
    d->current = -1;
    d->bof = d->eof = true;
    d->allFetched = true;
    d->setState(dsInactive);
    d->notifyData();
    emit AfterClose(this);
}

// --- fields

int TDataSet::FieldCount() const {
    return Active() ? static_cast<int>(d->fields.size()) : 0;
}

namespace {

// Kept out of line, so that the lookup itself stays a few instructions.
[[noreturn]] Q_DECL_COLD_FUNCTION Q_NEVER_INLINE void fieldIndexOutOfRange(const TDataSet* ds, int index) {
    throw EDatabaseError(QStringLiteral("%1: field index %2 out of range").arg(ds->objectName()).arg(index));
}

} // namespace

TField* TDataSet::Fields(int index) const {
    if (index < 0 || index >= d->fields.size() || d->state == dsInactive) fieldIndexOutOfRange(this, index);
    return d->fields.at(index);
}

// Tries the exact spelling in the hash first and falls back to a scan that ignores case. A closed
// dataset finds nothing, though its fields may still exist.
TField* TDataSet::FindField(const QString& name) const {
    if (!Active()) return nullptr;
    if (TField* f = d->fieldsByName.value(name)) return f;
    for (TField* f : d->fields)
        if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0) return f;
    return nullptr;
}

TField* TDataSet::FieldByName(const QString& name) const {
    if (TField* f = FindField(name)) return f;
    throw EDatabaseError(QStringLiteral("%1: Field '%2' not found").arg(objectName(), name));
}

QList<TField*> TDataSet::fieldList() const {
    return Active() ? d->fields : QList<TField*>();
}

// --- navigation

namespace {

[[noreturn]] Q_DECL_COLD_FUNCTION Q_NEVER_INLINE void notActive(const TDataSet* ds) {
    throw EDatabaseError(
        QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(ds->objectName()));
}

void checkActive(const TDataSet* ds) {
    if (!ds->Active()) notActive(ds);
}

} // namespace

void TDataSet::First() {
    checkActive(this);
    d->checkBrowseMode();
    d->beforeScroll();
    d->current = d->ensureRow(0) ? 0 : -1;
    d->bof = true;
    d->eof = d->current < 0;
    d->notifyData();
    d->afterScroll();
}

void TDataSet::Last() {
    checkActive(this);
    d->checkBrowseMode();
    d->beforeScroll();
    // Reads the whole rest of the result, which can take long on a large one.
    d->fetchAll();
    d->current = static_cast<qsizetype>(d->rows.size()) - 1;
    d->eof = true;
    d->bof = d->current < 0;
    d->notifyData();
    d->afterScroll();
}

void TDataSet::Next() {
    MoveBy(1);
}

void TDataSet::Prior() {
    MoveBy(-1);
}

// Returns the distance really moved. With 10 rows and current at 8, MoveBy(5) stops at 9, sets eof
// and returns 1. Landing exactly on the last row leaves eof false; only a step beyond it sets the
// flag, so a loop of Next until Eof still sees that row.
int TDataSet::MoveBy(int distance) {
    checkActive(this);
    d->checkBrowseMode();
    // Without a move no scroll events are sent, and both flags just tell whether the buffer is
    // empty.
    if (distance == 0 || d->rows.empty()) return (d->bof = d->eof = d->rows.empty()), 0;
    d->beforeScroll();
    const qsizetype from = d->current;
    qsizetype target = from + distance;
    d->bof = d->eof = false;
    if (distance > 0) {
        if (!d->ensureRow(target)) {
            target = static_cast<qsizetype>(d->rows.size()) - 1;
            d->eof = true;
        }
    } else if (target < 0) {
        target = 0;
        d->bof = true;
    }
    d->current = target;
    // A blocked step at either end changes no data, so dataChanged is spared, but the scroll still
    // ends with afterScroll.
    if (target != from) d->notifyData();
    d->afterScroll();
    return static_cast<int>(target - from);
}

bool TDataSet::Eof() const {
    return !Active() || d->eof;
}

bool TDataSet::Bof() const {
    return !Active() || d->bof;
}

// Counts from 1. During an insert it gives the place the new row will take, as current still
// points at the old one; with no current row it gives 0.
int TDataSet::RecNo() const {
    if (d->state == dsInsert) return static_cast<int>(d->insertAt) + 1;
    return Active() ? static_cast<int>(d->current + 1) : 0;
}

void TDataSet::setRecNo(int recNo) {
    checkActive(this);
    // With current at 4, setRecNo(2) moves by 2 - 1 - 4 = -3 to index 1. Numbers out of range stop
    // at the first or last row, as in MoveBy.
    MoveBy(recNo - 1 - static_cast<int>(d->current));
}

int TDataSet::RecordCount() const {
    if (!Active()) return 0;
    // The number is known only when the cursor is read to its end. IsEmpty needs just the first
    // row and bufferedCount none, so they are the cheaper questions.
    d->fetchAll();
    return static_cast<int>(d->rows.size());
}

bool TDataSet::IsEmpty() const {
    // A row being inserted counts as content, even when the buffer has none yet.
    return !Active() || (d->rows.empty() && !d->ensureRow(0) && d->state != dsInsert);
}

namespace {

bool matches(const Variant& value, const Variant& key, TLocateOptions options) {
    // Null matches null and nothing else, not even an empty partial key.
    if (key.isNull() || value.isNull()) return key.isNull() && value.isNull();
    // Numbers are compared as numbers, and a key that cannot be converted is no match rather than
    // an error. With loPartialKey they are compared as texts instead, so the key 12 finds 125.
    if (value.isNumeric() && !options.testFlag(loPartialKey)) {
        try {
            return value.asFloat() == key.asFloat();
        } catch (const talvo::Exception&) {
            return false;
        }
    }
    // Two dates must be equal whatever the options say; a date against another type is compared as
    // text.
    if (value.type() == Variant::Type::DateTime && key.type() == Variant::Type::DateTime)
        return value.asDateTime() == key.asDateTime();
    const Qt::CaseSensitivity cs =
        options.testFlag(loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const QString text = value.asString();
    const QString wanted = key.asString();
    return options.testFlag(loPartialKey) ? text.startsWith(wanted, cs) : text.compare(wanted, cs) == 0;
}

} // namespace

// Takes field names separated by semicolons, with one value for each: "A;B" needs two. The search
// runs from the first row, reading more as it goes, so a miss ends with the whole result in the
// buffer. A miss leaves current where it was, but an edit has already been posted or cancelled.
bool TDataSet::Locate(const QString& keyFields, const QList<Variant>& keyValues, TLocateOptions options) {
    checkActive(this);
    d->checkBrowseMode();
    QList<int> indexes;
    for (const QString& name : keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        indexes << FieldByName(name.trimmed())->Index();
    if (indexes.size() != keyValues.size())
        throw EDatabaseError(QStringLiteral("%1: Locate needs one value per key field").arg(objectName()));
    for (qsizetype row = 0; d->ensureRow(row); ++row) {
        const RowRef& r = d->rows[static_cast<size_t>(row)];
        bool all = true;
        for (qsizetype k = 0; k < indexes.size() && all; ++k)
            all = matches(r.value(indexes[k]), keyValues[k], options);
        if (all) {
            d->beforeScroll();
            d->current = row;
            d->bof = d->eof = false;
            d->notifyData();
            d->afterScroll();
            return true;
        }
    }
    return false;
}

bool TDataSet::Locate(const QString& keyField, const Variant& keyValue, TLocateOptions options) {
    return Locate(keyField, QList<Variant>{keyValue}, options);
}

// The bookmark is the row's id, not its position, so it survives inserts and deletes around it.
// Opening again hands out new ids, and older bookmarks then match no row.
TBookmark TDataSet::GetBookmark() const {
    const RowRef* r = Active() ? d->currentRow() : nullptr;
    return r ? TBookmark{r->id()} : TBookmark{};
}

bool TDataSet::BookmarkValid(const TBookmark& bookmark) const {
    if (!Active() || !bookmark.isValid()) return false;
    for (const RowRef& r : d->rows)
        if (r.id() == bookmark.id) return true;
    return false;
}

// Searches the buffered rows without reading more, since a bookmark is taken from a row that was
// in the buffer. The edit in progress is settled first, even if the record then turns out to be
// gone.
void TDataSet::GotoBookmark(const TBookmark& bookmark) {
    checkActive(this);
    d->checkBrowseMode();
    for (qsizetype i = 0; i < static_cast<qsizetype>(d->rows.size()); ++i) {
        if (d->rows[i].id() == bookmark.id) {
            d->beforeScroll();
            d->current = i;
            d->bof = d->eof = false;
            d->notifyData();
            d->afterScroll();
            return;
        }
    }
    throw EDatabaseError(QStringLiteral("O registro procurado não existe mais em %1; atualize a lista e "
                                        "tente de novo.")
                             .arg(objectName()),
                         QStringLiteral("%1: Record not found").arg(objectName()));
}

// Orders by present position: rows 2 and 5 give -1. A bookmark whose row is gone keeps -1 and so
// comes before one that is found.
int TDataSet::CompareBookmarks(const TBookmark& a, const TBookmark& b) const {
    if (a == b) return 0;
    qsizetype ia = -1, ib = -1;
    for (qsizetype i = 0; i < static_cast<qsizetype>(d->rows.size()); ++i) {
        if (d->rows[i].id() == a.id) ia = i;
        if (d->rows[i].id() == b.id) ib = i;
    }
    return ia < ib ? -1 : 1;
}

// --- editing

bool TDataSet::CanModify() const {
    // Cached updates are enough by themselves, because Post and Delete then just log the change.
    return d->cachedUpdates || d->updateObject;
}

namespace {

void checkCanWrite(const TDataSet* ds) {
    if (!ds->CanModify())
        throw EDatabaseError(
            QStringLiteral("%1: Cannot modify a read-only dataset (it has neither cached updates "
                           "nor an update object)")
                .arg(ds->objectName()));
}

} // namespace

namespace {

// A new row whose defaults could not be set (the sequence of its key failed, say) is cancelled: no blank
// row is left in insert state for the next edit to pick up.
void afterInsert(TDataSet* ds) {
    try {
        emit ds->AfterInsert(ds);
    } catch (...) {
        ds->Cancel();
        throw;
    }
}

} // namespace

void TDataSet::Insert() {
    checkActive(this);
    d->checkBrowseMode();
    emit BeforeInsert(this);
    d->beforeScroll();
    // The new row will go before the current one. current itself is not moved, so a cancel leads
    // back to the same row.
    d->insertAt = d->current < 0 ? 0 : d->current;
    d->editValues = QList<Variant>(d->fields.size());
    d->editModified = false;
    for (TField* f : d->fields)
        f->setModified(false);
    d->setState(dsInsert);
    // Handlers run in the insert state, with the edit buffer ready for defaults and before
    // dataChanged is sent. A throw here returns to browsing without cancel events, whereas one
    // from AfterInsert goes through Cancel.
    try {
        emit OnNewRecord(this);
    } catch (...) {
        d->editValues.clear();
        d->setState(dsBrowse);
        throw;
    }
    d->notifyData();
    afterInsert(this);
    d->afterScroll();
}

void TDataSet::Append() {
    checkActive(this);
    d->checkBrowseMode();
    emit BeforeInsert(this);
    d->beforeScroll();
    // The end must be known first; rows read later would otherwise land behind the appended one.
    d->fetchAll();
    d->insertAt = static_cast<qsizetype>(d->rows.size());
    d->editValues = QList<Variant>(d->fields.size());
    d->editModified = false;
    for (TField* f : d->fields)
        f->setModified(false);
    d->setState(dsInsert);
    try {
        emit OnNewRecord(this);
    } catch (...) {
        d->editValues.clear();
        d->setState(dsBrowse);
        throw;
    }
    d->notifyData();
    afterInsert(this);
    d->afterScroll();
}

// Does nothing if an edit or insert is already open, and turns into an insert when there is no row
// to edit.
void TDataSet::Edit() {
    checkActive(this);
    if (d->editing()) return;
    const RowRef* r = d->currentRow();
    if (!r) {
        Insert();
        return;
    }
    emit BeforeEdit(this);
    // Changes go to a copy; the row keeps its values until Post succeeds.
    d->editValues = r->values();
    d->editModified = false;
    for (TField* f : d->fields)
        f->setModified(false);
    d->setState(dsEdit);
    d->notifyData();
    emit AfterEdit(this);
}

void TDataSet::Post() {
    checkActive(this);
    if (!d->editing()) return;
    // Sent before BeforePost and the check of required fields, so that what listeners still write
    // into the fields is seen by both.
    emit updateRecord();
    emit BeforePost(this);
    for (TField* f : d->fields)
        if (f->Required() && d->editValues[f->Index()].isNull())
            throw EDatabaseError(QStringLiteral("O campo %1 deve ser informado.").arg(f->DisplayLabel()),
                                 QStringLiteral("Field '%1' must have a value").arg(f->DisplayLabel()));
    checkCanWrite(this);
    const bool inserting = d->state == dsInsert;
    DataSetRecord* record;
    if (inserting) {
        record = d->newRecord();
        record->id = TDataSetPrivate::nextRecordId();
        // An inserted record has no earlier values, so its original is a list of nulls.
        record->original = QList<Variant>(d->fields.size());
        record->order = d->orderAt(d->insertAt);
    } else {
        record = d->ownRecord(d->current);
    }
    // A record inserted and then edited again keeps usInserted, so ApplyUpdates sends one insert
    // with the final values.
    if (d->cachedUpdates) {
        if (inserting)
            record->status = usInserted;
        else if (record->status == usUnmodified)
            record->status = usModified;
        record->values = d->editValues;
        d->logChange(record);
    } else {
        // Written at once; on failure the dataset stays in its edit state.
        applyChange(inserting ? ukInsert : ukModify,
                    inserting ? QList<Variant>(d->fields.size()) : QList<Variant>(record->original),
                    d->editValues);
        // Reached only if the write succeeded. original moves on as well, because the next change
        // or delete passes it as the old values.
        record->values = d->editValues;
        record->original = d->editValues;
    }
    if (inserting) {
        // The new row enters the buffer last, so a failed check or write leaves the rows and
        // current untouched.
        d->rows.insert(d->rows.begin() + d->insertAt, RowRef(record));
        d->current = d->insertAt;
    }
    d->editValues.clear();
    d->editModified = false;
    for (TField* f : d->fields)
        f->setModified(false);
    d->bof = d->eof = false;
    d->setState(dsBrowse);
    // Runs after the return to dsBrowse, since RefreshRecord refuses a dataset in edit state. With
    // cached updates nothing is written yet, and CommitUpdates does the refresh.
    if (d->refreshAfterPost && !d->cachedUpdates) refreshRecords();
    d->notifyData();
    emit AfterPost(this);
}

void TDataSet::Cancel() {
    if (!d->editing()) return;
    emit BeforeCancel(this);
    d->editValues.clear();
    d->editModified = false;
    for (TField* f : d->fields)
        f->setModified(false);
    d->setState(dsBrowse);
    d->notifyData();
    emit AfterCancel(this);
}

// A row still being inserted is just cancelled, without delete events. Otherwise the record leaves
// the rows, and with cached updates it lives on in the change log until the log is settled.
void TDataSet::Delete() {
    checkActive(this);
    if (d->state == dsInsert) {
        Cancel();
        return;
    }
    d->checkBrowseMode();
    if (!d->currentRow())
        throw EDatabaseError(
            QStringLiteral("%1: Cannot perform this operation on an empty dataset").arg(objectName()));
    emit BeforeDelete(this);
    checkCanWrite(this);
    d->beforeScroll();
    DataSetRecord* record = d->ownRecord(d->current);
    if (d->cachedUpdates) {
        // An inserted record was not written yet, so leaving the log is enough and no delete has
        // to be sent.
        if (record->status == usInserted) {
            std::erase(d->changeLog, record);
        } else {
            record->status = usDeleted;
            d->logChange(record);
            d->lastDeleted = record;
        }
    } else {
        // The write comes before the row is removed, so a refused delete leaves it in place.
        applyChange(ukDelete, record->original, record->values);
    }
    d->rows.erase(d->rows.begin() + d->current);
    // After the removal the same index names the following row, read from the cursor if need be.
    // If there is none, the new last row becomes current: deleting index 9 of 10 leaves 8, and
    // deleting a sole row leaves -1.
    if (d->current >= static_cast<qsizetype>(d->rows.size()) && !d->ensureRow(d->current))
        d->current = static_cast<qsizetype>(d->rows.size()) - 1;
    d->bof = d->current <= 0;
    d->eof = d->rows.empty();
    d->notifyData();
    emit AfterDelete(this);
    d->afterScroll();
}

// --- cached updates

bool TDataSet::CachedUpdates() const {
    return d->cachedUpdates;
}

void TDataSet::setCachedUpdates(bool cached) {
    if (cached == d->cachedUpdates) return;
    // Turning the cache off discards changes that were not committed; it does not write them.
    if (!cached && UpdatesPending()) CancelUpdates();
    d->cachedUpdates = cached;
}

TUpdateSQL* TDataSet::UpdateObject() const {
    return d->updateObject;
}

void TDataSet::setUpdateObject(TUpdateSQL* updateObject) {
    d->updateObject = updateObject;
}

bool TDataSet::UpdatesPending() const {
    return !d->changeLog.empty();
}

// Writes the changes in the order in which the records were first changed. The log is left as it
// is, so a throw halfway loses nothing and the caller can undo the writes and try again. A second
// call without CommitUpdates sends the same changes once more.
void TDataSet::ApplyUpdates() {
    checkActive(this);
    if (d->editing()) Post();
    for (DataSetRecord* r : d->changeLog) {
        switch (r->status) {
        case usInserted:
            applyChange(ukInsert, QList<Variant>(r->values.size()), r->values);
            break;
        case usModified:
            applyChange(ukModify, r->original, r->values);
            break;
        case usDeleted:
            // The original values stand for both lists, since values may hold edits that were not
            // written before the delete.
            applyChange(ukDelete, r->original, r->original);
            break;
        case usUnmodified:
            break;
        }
    }
}

// Accepts the logged changes as written: current values become the originals, and CancelUpdates
// can no longer take them back. Deleted records are already out of the rows and need no more than
// leaving the log.
void TDataSet::CommitUpdates() {
    const bool changed = !d->changeLog.empty();
    for (DataSetRecord* r : d->changeLog) {
        if (r->status != usDeleted) r->original = r->values;
        r->status = usUnmodified;
    }
    d->changeLog.clear();
    d->lastDeleted = nullptr;
    if (changed && d->refreshAfterPost && Active()) refreshRecords();
}

void TDataSet::CancelUpdates() {
    if (d->editing()) Cancel();
    // The record deleted last is the one the user acted on (a refused delete is cancelled right after
    // it); otherwise the current record stays current, unless it was an insert that is dropped now.
    const RowRef* before = d->currentRow();
    const qint64 keep = d->lastDeleted ? d->lastDeleted->id : before ? before->id() : -1;
    const qsizetype fallback = d->current;
    // Inserted rows have nothing to return to and go first; the log is then left to restore the
    // others.
    std::erase_if(d->rows, [](const RowRef& r) { return r.status() == usInserted; });
    for (DataSetRecord* r : d->changeLog) {
        if (r->status == usInserted) continue;
        // A deleted row comes back at the end and is moved to its old place by the sort on order.
        // Edits made before the delete are undone by the next line.
        if (r->status == usDeleted) d->rows.push_back(RowRef(r));
        r->values = r->original;
        r->status = usUnmodified;
    }
    d->changeLog.clear();
    d->lastDeleted = nullptr;
    // Records return to the order in which they were read.
    std::stable_sort(d->rows.begin(), d->rows.end(),
                     [](const RowRef& a, const RowRef& b) { return a.order() < b.order(); });
    if (!Active()) return;
    const auto kept =
        std::find_if(d->rows.begin(), d->rows.end(), [keep](const RowRef& r) { return r.id() == keep; });
    if (kept != d->rows.end())
        d->current = kept - d->rows.begin();
    else
        d->current = std::min(fallback, static_cast<qsizetype>(d->rows.size()) - 1);
    // If deletes had emptied the dataset, the old index is -1 although rows have come back.
    if (d->current < 0 && !d->rows.empty()) d->current = 0;
    d->bof = d->current <= 0;
    d->eof = d->rows.empty();
    d->notifyData();
}

// Replaces the current record's values with ones the caller has read, without writing anything.
void TDataSet::RefreshRecord(const QList<Variant>& values) {
    checkActive(this);
    if (d->editing())
        throw EDatabaseError(
            QStringLiteral("%1: a record being edited cannot be refreshed").arg(objectName()));
    const RowRef* row = d->currentRow();
    if (!row)
        throw EDatabaseError(
            QStringLiteral("%1: Cannot perform this operation on an empty dataset").arg(objectName()));
    if (row->status() == usInserted)
        throw EDatabaseError(
            QStringLiteral("%1: a record not yet written cannot be refreshed").arg(objectName()));
    DataSetRecord* record = d->ownRecord(d->current);
    QList<Variant> fresh = values;
    // Missing values become null and surplus ones are cut: three values for five fields leave the
    // last two null.
    fresh.resize(d->fields.size());
    record->values = fresh;
    record->original = fresh;
    // The fresh values replace a pending change, so it must leave the log or ApplyUpdates would
    // still send it.
    if (record->status != usUnmodified) {
        record->status = usUnmodified;
        std::erase(d->changeLog, record);
    }
    d->notifyData();
}

bool TDataSet::RefreshAfterPost() const {
    return d->refreshAfterPost;
}

void TDataSet::setRefreshAfterPost(bool refresh) {
    d->refreshAfterPost = refresh;
}

// A dataset that can write overrides this. The base refuses, with the read-only message if neither
// cached updates nor an update object is set.
void TDataSet::applyChange(TUpdateKind, const QList<Variant>&, const QList<Variant>&) {
    checkCanWrite(this);
    throw EDatabaseError(QStringLiteral("%1: this dataset cannot write its changes").arg(objectName()));
}

void TDataSet::refreshRecords() {}

// --- data sources

void TDataSet::connectNotify(const QMetaMethod& signal) {
    // Once anything listened, the signals are always sent (disconnections are not tracked).
    static const QMetaMethod before = QMetaMethod::fromSignal(&TDataSet::BeforeScroll);
    static const QMetaMethod after = QMetaMethod::fromSignal(&TDataSet::AfterScroll);
    static const QMetaMethod data = QMetaMethod::fromSignal(&TDataSet::dataChanged);
    if (signal == before || signal == after) d->scrollWatched = true;
    if (signal == data) d->dataWatched = true;
    QObject::connectNotify(signal);
}

void TDataSet::DisableControls() {
    ++d->disableCount;
}

void TDataSet::EnableControls() {
    // Calls nest, and only the last one sends the signals, once each for state and data. A call
    // without a matching DisableControls is ignored.
    if (d->disableCount > 0 && --d->disableCount == 0) {
        emit stateChanged();
        emit dataChanged(nullptr);
    }
}

bool TDataSet::ControlsDisabled() const {
    return d->disableCount > 0;
}

int TDataSet::bufferedCount() const {
    return static_cast<int>(d->rows.size());
}

// Appends up to count rows to the buffer and returns whether any came, not whether more will
// follow; that is what allFetched tells.
bool TDataSet::fetchMore(int count) {
    if (d->allFetched || count <= 0) return false;
    const int width = static_cast<int>(d->fields.size());
    count = std::min(count, 4096);
    // Ids are handed out per block; the ones a short block leaves unused are simply skipped.
    auto block = RowBlock::create(width, TDataSetPrivate::nextRecordIds(count),
                                  d->rows.empty() ? 1.0 : d->rows.back().order() + 1.0);
    bool more;
    if (d->readRows && width > 0) {
        // The rows read last tell how much text to expect.
        const RowBlock* last = d->blocks.empty() ? nullptr : d->blocks.back().get();
        // Estimates from the average of the last block: 100 rows with 5000 bytes give 50 per row,
        // so 10000 for 200 rows. Without an earlier block there is no estimate.
        block->reserve(count, last ? last->textBytes() / last->rowCount() * static_cast<size_t>(count) : 0);
        more = d->readRows(count, *block);
    } else {
        QList<QList<Variant>> fetched;
        more = fetchRows(count, fetched);
        block->reserve(static_cast<int>(fetched.size()));
        // A row shorter than the field list is filled up with nulls.
        for (const QList<Variant>& values : fetched) {
            block->addRow();
            for (int c = 0; c < width; ++c)
                block->setValue(c, values.value(c));
        }
    }
    const quint32 n = block->rowCount();
    // Rows are added only after the read is complete, so a read that throws leaves the buffer as
    // it was.
    for (quint32 i = 0; i < n; ++i)
        d->rows.emplace_back(block.get(), i);
    // Moving the pointer does not move the block, so the rows just added stay valid. Empty blocks
    // are not kept, which the division by rowCount in the estimate relies on.
    if (n > 0) d->blocks.push_back(std::move(block));
    if (!more) {
        d->allFetched = true;
        // The cursor is released as soon as its end is reached, while the dataset stays open on
        // its buffer.
        closeCursor();
    }
    return n > 0;
}

bool TDataSet::allFetched() const {
    return d->allFetched;
}

// Reads no further rows: an index outside the buffer gives null. The row being edited shows its
// unposted values; during an insert the buffered rows are shown unchanged.
Variant TDataSet::bufferedValue(int row, int field) const {
    if (d->editing() && row == d->current && d->state == dsEdit) return d->editValues.value(field);
    if (row < 0 || row >= static_cast<int>(d->rows.size())) return Variant();
    return d->rows[static_cast<size_t>(row)].value(field);
}

} // namespace talvo::db
