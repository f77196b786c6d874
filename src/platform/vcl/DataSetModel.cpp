/*
 * Presents the buffered records of a dataset as a table whose columns are resolved from field
 * names. The data source's signals lead to onDataChange(), which repaints the cells if rows and
 * fields are unchanged and otherwise resets the model through refresh(). Scrolling takes another
 * path: fetchMore() reads a batch and announces the new rows as an insertion, with m_fetching
 * holding off onDataChange() meanwhile. m_rows is the row count the views have been told, so it
 * may change only inside a reset or an insertion. Edits go to the dataset's current record, which
 * setData() moves to the edited row first.
 */
#include "vcl/DataSetModel.h"

#include "core/DateText.h"
#include "core/FormatFloat.h"
#include "db/TDataSet.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "vcl/EventGuard.h"

namespace talvo::vcl {

using talvo::db::TDataSet;
using talvo::db::TDataSource;
using talvo::db::TField;

DataSetModel::DataSetModel(QObject* parent) : QAbstractTableModel(parent) {}

TDataSet* DataSetModel::dataSet() const {
    return m_source ? m_source->DataSet() : nullptr;
}

void DataSetModel::setDataSource(TDataSource* source) {
    // The old source may live on, so its connections are cut first; otherwise its changes would
    // still reach this model.
    for (const auto& c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_source = source;
    if (source) {
        m_connections << connect(source, &TDataSource::DataChange, this, [this] { onDataChange(); });
        m_connections << connect(source, &TDataSource::StateChange, this, [this] { onDataChange(); });
    }
    refresh();
}

void DataSetModel::setFieldNames(const QStringList& names) {
    m_names = names;
    refresh();
}

QStringList DataSetModel::fieldNames() const {
    QStringList names;
    // Lists the resolved columns, not the names asked for; a column without a field, or whose
    // field has been destroyed, gives an empty string.
    for (const auto& f : m_fields)
        names << (f ? f->FieldName() : QString());
    return names;
}

TField* DataSetModel::field(int column) const {
    return column >= 0 && column < m_fields.size() ? m_fields[column] : nullptr;
}

void DataSetModel::setAlignment(int column, Qt::Alignment alignment) {
    // Stored by column number even when no such column exists yet, and applied once the fields are
    // resolved.
    m_alignment[column] = alignment;
    if (column < columnCount()) emit dataChanged(index(0, column), index(std::max(0, m_rows - 1), column));
}

void DataSetModel::setColumnReadOnly(int column, bool readOnly) {
    if (readOnly)
        m_readOnlyColumns.insert(column);
    else
        m_readOnlyColumns.remove(column);
}

void DataSetModel::setTitles(const QStringList& titles, const QList<bool>& assigned) {
    m_titles = titles;
    m_titleAssigned = assigned;
    if (columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void DataSetModel::resolveFields() {
    m_fields.clear();
    TDataSet* ds = dataSet();
    if (!ds || !ds->Active()) return;
    if (m_names.isEmpty()) {
        for (TField* f : ds->fieldList())
            if (f->Visible()) m_fields << f;
        return;
    }
    // A name without a field still adds a null entry, which keeps column numbers in step with
    // m_names and m_titles.
    for (const QString& name : m_names)
        m_fields << ds->FindField(name);
}

void DataSetModel::refresh() {
    // Fields and row count both change between begin and end, so that a view never sees the new
    // columns with the old rows.
    beginResetModel();
    resolveFields();
    TDataSet* ds = dataSet();
    m_rows = ds && ds->Active() ? ds->bufferedCount() : 0;
    endResetModel();
    // RecNo() counts from 1 and model rows from 0; -1 tells listeners that there is no current
    // row.
    emit currentChanged(ds && ds->Active() ? ds->RecNo() - 1 : -1);
}

void DataSetModel::onDataChange() {
    // Signals raised by a fetch in progress are ignored, because a reset here would forestall the
    // row insertion that fetchMore() makes afterwards.
    if (m_fetching) return;
    TDataSet* ds = dataSet();
    const bool active = ds && ds->Active();
    const int rows = active ? ds->bufferedCount() : 0;
    QList<TField*> now;
    if (active && m_names.isEmpty())
        for (TField* f : ds->fieldList())
            if (f->Visible()) now << f;
    // With an inactive dataset this stays false, so the code goes through refresh() and returns;
    // the use of `ds` at the end relies on that.
    bool sameFields = active && !m_fields.isEmpty();
    if (sameFields && m_names.isEmpty()) {
        sameFields = now.size() == m_fields.size();
        for (int i = 0; sameFields && i < now.size(); ++i)
            sameFields = now[i] == m_fields[i];
    } else if (sameFields) {
        // A named column without such a field stays empty; it is no reason to rebuild (which would
        // also drop a click that is under way).
        for (int i = 0; sameFields && i < m_fields.size(); ++i)
            sameFields = m_fields[i] == ds->FindField(m_names.value(i));
    }
    if (!sameFields || rows != m_rows) {
        refresh();
        return;
    }
    if (m_rows > 0 && columnCount() > 0) emit dataChanged(index(0, 0), index(m_rows - 1, columnCount() - 1));
    emit currentChanged(ds->RecNo() - 1);
}

int DataSetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int DataSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_fields.size());
}

QString DataSetModel::displayText(int row, int column) const {
    TField* f = field(column);
    TDataSet* ds = dataSet();
    if (!f || !ds || row < 0 || row >= m_rows) return {};
    const Variant value = ds->bufferedValue(row, f->Index());
    if (value.isNull()) return {};
    if (!f->DisplayFormat().isEmpty()) {
        if (value.type() == Variant::Type::DateTime)
            return FormatDateTime(f->DisplayFormat(), value.asDateTime());
        if (value.isNumeric()) return FormatFloat(f->DisplayFormat(), value.asFloat());
    }
    return value.asString();
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.row(), index.column());
    case Qt::EditRole: {
        TField* f = field(index.column());
        TDataSet* ds = dataSet();
        // The editor gets the plain value without DisplayFormat, since its text is later handed
        // back to the field.
        return f && ds ? ds->bufferedValue(index.row(), f->Index()).asString() : QString();
    }
    case Qt::TextAlignmentRole: {
        if (m_alignment.contains(index.column()))
            return int(m_alignment.value(index.column()) | Qt::AlignVCenter);
        TField* f = field(index.column());
        const bool number =
            f && (f->DataType() == talvo::db::ftFloat || f->DataType() == talvo::db::ftInteger);
        return int((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid()) return false;
    TField* f = field(index.column());
    TDataSet* ds = dataSet();
    if (!f || !ds) return false;
    // Written by a cell's in-place editor: a refused value or a failing handler goes to the
    // application's handler, as any other event does.
    return dispatchEvent(this, [&] {
        // Row 4 is record 5. The move must come before Edit(), which acts on the current record,
        // and it is skipped when the record is already current.
        if (ds->RecNo() != index.row() + 1) ds->setRecNo(index.row() + 1);
        // Only a browsing dataset is switched to edit; one already being edited or inserted into
        // keeps its state.
        if (ds->State() == talvo::db::dsBrowse) ds->Edit();
        f->setAsString(value.toString());
    });
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    TField* fld = field(index.column());
    if (m_editable && fld && !fld->ReadOnly() && !m_readOnlyColumns.contains(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        // An empty title counts only if it is marked as assigned. value() gives an empty string or
        // false past the end of either list, so short lists fall through to the field's label.
        if (!m_titles.value(section).isEmpty() || m_titleAssigned.value(section))
            return m_titles.value(section);
        TField* f = field(section);
        // A named column without a field shows the requested name as its header.
        return f ? f->DisplayLabel() : (section < m_names.size() ? m_names[section] : QString());
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool DataSetModel::canFetchMore(const QModelIndex& parent) const {
    TDataSet* ds = dataSet();
    // The last condition covers records that something else has already buffered: they can be
    // shown even when the dataset has nothing left to fetch.
    return !parent.isValid() && ds && ds->Active() && (!ds->allFetched() || ds->bufferedCount() > m_rows);
}

void DataSetModel::fetchMore(const QModelIndex& parent) {
    TDataSet* ds = dataSet();
    if (parent.isValid() || !ds || !ds->Active()) return;
    // Called by the view as it scrolls: a failing fetch goes to the application's handler.
    m_fetching = true;
    dispatchEvent(this, [&] {
        // Reads only if every buffered record is already shown; otherwise the waiting ones are
        // enough for this call.
        if (ds->bufferedCount() <= m_rows) ds->fetchMore(kFetchBatch);
    });
    m_fetching = false;
    const int rows = ds->bufferedCount();
    if (rows > m_rows) {
        // The last row is inclusive: going from 50 to 100 rows inserts 50 to 99. A failed or empty
        // fetch leaves the count as it was and inserts nothing.
        beginInsertRows({}, m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    }
}

} // namespace talvo::vcl
