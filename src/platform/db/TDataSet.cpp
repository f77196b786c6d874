#include "db/TDataSet.h"

#include "db/EDatabaseError.h"
#include "db/TBlobField.h"
#include "db/TDataSetPrivate.h"
#include "db/TDateTimeField.h"
#include "db/TFloatField.h"
#include "db/TMemoField.h"
#include "db/TStringField.h"

#include <algorithm>
#include <atomic>

namespace talvo::db {

// ---------------------------------------------------------------------------------------------------
// TDataSetPrivate

qint64 TDataSetPrivate::nextRecordId() {
    static std::atomic<qint64> id{0};
    return ++id;
}

bool TDataSetPrivate::ensureRow(qsizetype index) {
    while (index >= static_cast<qsizetype>(rows.size()) && !allFetched)
        q->fetchMore(std::max<int>(packetSize, static_cast<int>(index - rows.size() + 1)));
    return index < static_cast<qsizetype>(rows.size());
}

void TDataSetPrivate::fetchAll() {
    while (!allFetched)
        q->fetchMore(4096);
}

void TDataSetPrivate::setState(TDataSetState s) {
    if (state == s) return;
    state = s;
    if (disableCount == 0) emit q->stateChanged();
}

void TDataSetPrivate::notifyData(TField* field) {
    if (disableCount == 0) emit q->dataChanged(field);
}

void TDataSetPrivate::checkBrowseMode() {
    if (!editing()) return;
    if (editModified)
        q->Post();
    else
        q->Cancel();
}

double TDataSetPrivate::orderAt(qsizetype index) const {
    const qsizetype n = static_cast<qsizetype>(rows.size());
    if (n == 0) return 1.0;
    if (index >= n) return rows.back()->order + 1.0;
    const double next = rows[index]->order;
    const double prev = index > 0 ? rows[index - 1]->order : next - 1.0;
    return (prev + next) / 2;
}

void TDataSetPrivate::logChange(const RecordPtr& record) {
    for (const RecordPtr& r : changeLog)
        if (r == record) return;
    changeLog.push_back(record);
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
        for (const ColumnDef& c : columns) {
            // Two columns of one name (a.CODIGO, b.CODIGO): the second becomes CODIGO_1.
            QString name = c.name;
            for (int n = 1; hasField(d->fields, name); ++n)
                name = c.name + QLatin1Char('_') + QString::number(n);
            TField* f = makeField(this, name, c.type, c.size);
            f->setIndex(static_cast<int>(d->fields.size()));
            d->fields << f;
        }
    }
    for (TField* f : d->fields)
        f->setModified(false);
    d->rows.clear();
    d->changeLog.clear();
    d->allFetched = false;
    try {
        d->ensureRow(d->packetSize - 1);
    } catch (...) {
        closeCursor();
        d->allFetched = true;
        throw;
    }
    d->current = d->rows.empty() ? -1 : 0;
    d->bof = true;
    d->eof = d->rows.empty();
    d->setState(dsBrowse);
    d->notifyData();
    emit AfterOpen(this);
    emit AfterScroll(this);
}

void TDataSet::Close() {
    if (!Active()) return;
    emit BeforeClose(this);
    if (d->editing()) d->editValues.clear();
    closeCursor();
    d->rows.clear();
    d->changeLog.clear();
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

TField* TDataSet::Fields(int index) const {
    if (index < 0 || index >= FieldCount())
        throw EDatabaseError(QStringLiteral("%1: field index %2 out of range").arg(objectName()).arg(index));
    return d->fields[index];
}

TField* TDataSet::FindField(const QString& name) const {
    if (!Active()) return nullptr;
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

void checkActive(const TDataSet* ds) {
    if (!ds->Active())
        throw EDatabaseError(
            QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(ds->objectName()));
}

} // namespace

void TDataSet::First() {
    checkActive(this);
    d->checkBrowseMode();
    emit BeforeScroll(this);
    d->current = d->ensureRow(0) ? 0 : -1;
    d->bof = true;
    d->eof = d->current < 0;
    d->notifyData();
    emit AfterScroll(this);
}

void TDataSet::Last() {
    checkActive(this);
    d->checkBrowseMode();
    emit BeforeScroll(this);
    d->fetchAll();
    d->current = static_cast<qsizetype>(d->rows.size()) - 1;
    d->eof = true;
    d->bof = d->current < 0;
    d->notifyData();
    emit AfterScroll(this);
}

void TDataSet::Next() {
    MoveBy(1);
}

void TDataSet::Prior() {
    MoveBy(-1);
}

int TDataSet::MoveBy(int distance) {
    checkActive(this);
    d->checkBrowseMode();
    if (distance == 0 || d->rows.empty()) return (d->bof = d->eof = d->rows.empty()), 0;
    emit BeforeScroll(this);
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
    if (target != from) d->notifyData();
    emit AfterScroll(this);
    return static_cast<int>(target - from);
}

bool TDataSet::Eof() const {
    return !Active() || d->eof;
}

bool TDataSet::Bof() const {
    return !Active() || d->bof;
}

int TDataSet::RecNo() const {
    if (d->state == dsInsert) return static_cast<int>(d->insertAt) + 1;
    return Active() ? static_cast<int>(d->current + 1) : 0;
}

void TDataSet::setRecNo(int recNo) {
    checkActive(this);
    MoveBy(recNo - 1 - static_cast<int>(d->current));
}

int TDataSet::RecordCount() const {
    if (!Active()) return 0;
    d->fetchAll();
    return static_cast<int>(d->rows.size());
}

bool TDataSet::IsEmpty() const {
    return !Active() || (d->rows.empty() && !d->ensureRow(0) && d->state != dsInsert);
}

namespace {

bool matches(const Variant& value, const Variant& key, TLocateOptions options) {
    if (key.isNull() || value.isNull()) return key.isNull() && value.isNull();
    if (value.isNumeric() && !options.testFlag(loPartialKey)) {
        try {
            return value.asFloat() == key.asFloat();
        } catch (const talvo::Exception&) {
            return false;
        }
    }
    if (value.type() == Variant::Type::DateTime && key.type() == Variant::Type::DateTime)
        return value.asDateTime() == key.asDateTime();
    const Qt::CaseSensitivity cs =
        options.testFlag(loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const QString text = value.asString();
    const QString wanted = key.asString();
    return options.testFlag(loPartialKey) ? text.startsWith(wanted, cs) : text.compare(wanted, cs) == 0;
}

} // namespace

bool TDataSet::Locate(const QString& keyFields, const QList<Variant>& keyValues, TLocateOptions options) {
    checkActive(this);
    d->checkBrowseMode();
    QList<int> indexes;
    for (const QString& name : keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        indexes << FieldByName(name.trimmed())->Index();
    if (indexes.size() != keyValues.size())
        throw EDatabaseError(QStringLiteral("%1: Locate needs one value per key field").arg(objectName()));
    for (qsizetype row = 0; d->ensureRow(row); ++row) {
        const DataSetRecord& r = *d->rows[row];
        bool all = true;
        for (qsizetype k = 0; k < indexes.size() && all; ++k)
            all = matches(r.values[indexes[k]], keyValues[k], options);
        if (all) {
            emit BeforeScroll(this);
            d->current = row;
            d->bof = d->eof = false;
            d->notifyData();
            emit AfterScroll(this);
            return true;
        }
    }
    return false;
}

bool TDataSet::Locate(const QString& keyField, const Variant& keyValue, TLocateOptions options) {
    return Locate(keyField, QList<Variant>{keyValue}, options);
}

TBookmark TDataSet::GetBookmark() const {
    const DataSetRecord* r = Active() ? d->currentRecord() : nullptr;
    return r ? TBookmark{r->id} : TBookmark{};
}

bool TDataSet::BookmarkValid(const TBookmark& bookmark) const {
    if (!Active() || !bookmark.isValid()) return false;
    for (const RecordPtr& r : d->rows)
        if (r->id == bookmark.id) return true;
    return false;
}

void TDataSet::GotoBookmark(const TBookmark& bookmark) {
    checkActive(this);
    d->checkBrowseMode();
    for (qsizetype i = 0; i < static_cast<qsizetype>(d->rows.size()); ++i) {
        if (d->rows[i]->id == bookmark.id) {
            emit BeforeScroll(this);
            d->current = i;
            d->bof = d->eof = false;
            d->notifyData();
            emit AfterScroll(this);
            return;
        }
    }
    throw EDatabaseError(QStringLiteral("%1: Record not found").arg(objectName()));
}

int TDataSet::CompareBookmarks(const TBookmark& a, const TBookmark& b) const {
    if (a == b) return 0;
    qsizetype ia = -1, ib = -1;
    for (qsizetype i = 0; i < static_cast<qsizetype>(d->rows.size()); ++i) {
        if (d->rows[i]->id == a.id) ia = i;
        if (d->rows[i]->id == b.id) ib = i;
    }
    return ia < ib ? -1 : 1;
}

// --- editing

bool TDataSet::CanModify() const {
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

void TDataSet::Insert() {
    checkActive(this);
    d->checkBrowseMode();
    emit BeforeInsert(this);
    emit BeforeScroll(this);
    d->insertAt = d->current < 0 ? 0 : d->current;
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
    emit AfterInsert(this);
    emit AfterScroll(this);
}

void TDataSet::Append() {
    checkActive(this);
    d->checkBrowseMode();
    emit BeforeInsert(this);
    emit BeforeScroll(this);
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
    emit AfterInsert(this);
    emit AfterScroll(this);
}

void TDataSet::Edit() {
    checkActive(this);
    if (d->editing()) return;
    DataSetRecord* r = d->currentRecord();
    if (!r) {
        Insert();
        return;
    }
    emit BeforeEdit(this);
    d->editValues = r->values;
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
    emit BeforePost(this);
    for (TField* f : d->fields)
        if (f->Required() && d->editValues[f->Index()].isNull())
            throw EDatabaseError(QStringLiteral("Field '%1' must have a value").arg(f->DisplayLabel()));
    checkCanWrite(this);
    const bool inserting = d->state == dsInsert;
    RecordPtr record;
    if (inserting) {
        record = std::make_shared<DataSetRecord>();
        record->id = TDataSetPrivate::nextRecordId();
        record->original = QList<Variant>(d->fields.size());
        record->order = d->orderAt(d->insertAt);
    } else {
        record = d->rows[d->current];
    }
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
        record->values = d->editValues;
        record->original = d->editValues;
    }
    if (inserting) {
        d->rows.insert(d->rows.begin() + d->insertAt, record);
        d->current = d->insertAt;
    }
    d->editValues.clear();
    d->editModified = false;
    for (TField* f : d->fields)
        f->setModified(false);
    d->bof = d->eof = false;
    d->setState(dsBrowse);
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

void TDataSet::Delete() {
    checkActive(this);
    if (d->state == dsInsert) {
        Cancel();
        return;
    }
    d->checkBrowseMode();
    DataSetRecord* r = d->currentRecord();
    if (!r)
        throw EDatabaseError(
            QStringLiteral("%1: Cannot perform this operation on an empty dataset").arg(objectName()));
    emit BeforeDelete(this);
    checkCanWrite(this);
    emit BeforeScroll(this);
    RecordPtr record = d->rows[d->current];
    if (d->cachedUpdates) {
        if (record->status == usInserted) {
            std::erase(d->changeLog, record);
        } else {
            record->status = usDeleted;
            d->logChange(record);
        }
    } else {
        applyChange(ukDelete, record->original, record->values);
    }
    d->rows.erase(d->rows.begin() + d->current);
    if (d->current >= static_cast<qsizetype>(d->rows.size()) && !d->ensureRow(d->current))
        d->current = static_cast<qsizetype>(d->rows.size()) - 1;
    d->bof = d->current <= 0;
    d->eof = d->rows.empty();
    d->notifyData();
    emit AfterDelete(this);
    emit AfterScroll(this);
}

// --- cached updates

bool TDataSet::CachedUpdates() const {
    return d->cachedUpdates;
}

void TDataSet::setCachedUpdates(bool cached) {
    if (cached == d->cachedUpdates) return;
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

void TDataSet::ApplyUpdates() {
    checkActive(this);
    if (d->editing()) Post();
    for (const RecordPtr& r : d->changeLog) {
        switch (r->status) {
        case usInserted:
            applyChange(ukInsert, QList<Variant>(r->values.size()), r->values);
            break;
        case usModified:
            applyChange(ukModify, r->original, r->values);
            break;
        case usDeleted:
            applyChange(ukDelete, r->original, r->original);
            break;
        case usUnmodified:
            break;
        }
    }
}

void TDataSet::CommitUpdates() {
    const bool changed = !d->changeLog.empty();
    for (const RecordPtr& r : d->changeLog) {
        if (r->status != usDeleted) r->original = r->values;
        r->status = usUnmodified;
    }
    d->changeLog.clear();
    if (changed && d->refreshAfterPost && Active()) refreshRecords();
}

void TDataSet::CancelUpdates() {
    if (d->editing()) Cancel();
    std::erase_if(d->rows, [](const RecordPtr& r) { return r->status == usInserted; });
    for (const RecordPtr& r : d->changeLog) {
        if (r->status == usInserted) continue;
        if (r->status == usDeleted) d->rows.push_back(r);
        r->values = r->original;
        r->status = usUnmodified;
    }
    d->changeLog.clear();
    // Records return to the order in which they were read.
    std::stable_sort(d->rows.begin(), d->rows.end(),
                     [](const RecordPtr& a, const RecordPtr& b) { return a->order < b->order; });
    if (Active()) {
        if (d->current >= static_cast<qsizetype>(d->rows.size()))
            d->current = static_cast<qsizetype>(d->rows.size()) - 1;
        if (d->current < 0 && !d->rows.empty()) d->current = 0;
        d->eof = d->rows.empty();
        d->notifyData();
    }
}

bool TDataSet::RefreshAfterPost() const {
    return d->refreshAfterPost;
}

void TDataSet::setRefreshAfterPost(bool refresh) {
    d->refreshAfterPost = refresh;
}

void TDataSet::applyChange(TUpdateKind, const QList<Variant>&, const QList<Variant>&) {
    checkCanWrite(this);
    throw EDatabaseError(QStringLiteral("%1: this dataset cannot write its changes").arg(objectName()));
}

void TDataSet::refreshRecords() {}

// --- data sources

void TDataSet::DisableControls() {
    ++d->disableCount;
}

void TDataSet::EnableControls() {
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

namespace {

// Records read together, with their values in one buffer; each record is handed out as a pointer
// that shares the ownership of the whole batch.
struct FetchedBatch {
    std::vector<Variant> values;
    std::vector<DataSetRecord> records;
};

} // namespace

bool TDataSet::fetchMore(int count) {
    if (d->allFetched) return false;
    const qsizetype width = d->fields.size();
    if (d->readRows && width > 0) {
        auto batch = std::make_shared<FetchedBatch>();
        batch->values.reserve(static_cast<size_t>(std::clamp(count, 0, 4096) * width));
        const bool more = d->readRows(count, batch->values);
        const size_t n = batch->values.size() / static_cast<size_t>(width);
        batch->records.resize(n);
        for (size_t i = 0; i < n; ++i) {
            DataSetRecord& r = batch->records[i];
            r.id = TDataSetPrivate::nextRecordId();
            r.order = d->rows.empty() ? 1.0 : d->rows.back()->order + 1.0;
            r.values.setSlice(batch->values.data() + i * static_cast<size_t>(width), width);
            r.original = r.values;
            d->rows.push_back(RecordPtr(batch, &r));
        }
        if (!more) {
            d->allFetched = true;
            closeCursor();
        }
        return n > 0;
    }
    QList<QList<Variant>> fetched;
    const bool more = fetchRows(count, fetched);
    for (QList<Variant>& values : fetched) {
        auto r = std::make_shared<DataSetRecord>();
        r->id = TDataSetPrivate::nextRecordId();
        r->order = d->rows.empty() ? 1.0 : d->rows.back()->order + 1.0;
        r->original = values;
        r->values = std::move(values);
        d->rows.push_back(std::move(r));
    }
    if (!more) {
        d->allFetched = true;
        closeCursor();
    }
    return !fetched.isEmpty();
}

bool TDataSet::allFetched() const {
    return d->allFetched;
}

Variant TDataSet::bufferedValue(int row, int field) const {
    if (d->editing() && row == d->current && d->state == dsEdit) return d->editValues.value(field);
    if (row < 0 || row >= static_cast<int>(d->rows.size())) return Variant();
    return d->rows[row]->values.value(field);
}

} // namespace talvo::db
