/*
 * Ties a Qt table view to a dataset, so that the current row and the current record follow each
 * other. A move in the view reaches the dataset through currentChanged and syncToDataSet; a move
 * of the dataset comes back through the model's currentChanged signal. m_syncing is set while code
 * changes the view's current cell or selection, so that the view's handlers do not treat it as a
 * user action. With dgMultiSelect, selected rows are also kept as bookmarks, which TBookmarkList
 * holds in dataset order and drops when they stop being valid.
 */
#include "vcl/TDBGrid.h"

#include "db/TDataSet.h"
#include "db/TDataSource.h"
#include "vcl/DataSetModel.h"
#include "vcl/EventGuard.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>

namespace talvo::vcl {

using talvo::db::TBookmark;
using talvo::db::TDataSet;
using talvo::db::TDataSource;

TDBGrid::TDBGrid(QWidget* parent)
    : QTableView(parent), m_model(new DataSetModel(this)), m_columns(this), m_selected(this) {
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { dispatchEvent(this, [&] { emit TitleClick(m_columns.Items(section)); }); });
    connect(this, &QTableView::clicked, this, [this](const QModelIndex& index) {
        dispatchEvent(this, [&] { emit CellClick(m_columns.Items(index.column())); });
    });
    // A reset means the fields may have changed: default columns are made anew from the model,
    // designed ones are applied to it again.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        if (m_columns.m_default || m_columns.Count() == 0)
            rebuildDefaultColumns();
        else
            layoutChanged();
    });
    connect(m_model, &DataSetModel::currentChanged, this, [this](int row) {
        if (row < 0 || row >= m_model->rowCount()) return;
        // The dataset has already moved; without the flag the view's currentChanged would try to
        // move it again.
        m_syncing = true;
        const int column = currentIndex().isValid() ? currentIndex().column() : visualColumn(0);
        // visualColumn gives -1 when no column is visible, hence the lower bound of 0. In a
        // multi-select grid NoUpdate leaves the selected rows alone when only the current record
        // moves.
        selectionModel()->setCurrentIndex(m_model->index(row, std::max(column, 0)),
                                          m_options & dgMultiSelect ? QItemSelectionModel::NoUpdate
                                                                    : QItemSelectionModel::ClearAndSelect);
        m_syncing = false;
    });
    setOptions(m_options);
}

TDBGrid::~TDBGrid() = default;

TDataSource* TDBGrid::DataSource() const {
    return m_model->dataSource();
}

void TDBGrid::setDataSource(TDataSource* source) {
    // The old source must no longer prune the selection, and the bookmarks taken from its dataset
    // mean nothing to the new one.
    disconnect(m_stateConnection);
    m_selected.m_items.clear();
    m_model->setDataSource(source);
    // A closed or re-read dataset has new records: bookmarks of the old ones would select nothing (or
    // fail when followed), so the selection goes with them.
    if (source)
        m_stateConnection = connect(source, &TDataSource::StateChange, this, [this] {
            // A state change that leaves the bookmarks valid keeps the selection. If even one has
            // gone, the rest are cleared too, in the list and in the view.
            if (m_selected.Count() > 0 && m_selected.Refresh()) m_selected.Clear();
        });
}

TDataSet* TDBGrid::DataSet() const {
    return m_model->dataSet();
}

void TDBGrid::bindDataSource(QObject* dataSource) {
    setDataSource(qobject_cast<TDataSource*>(dataSource));
}

// Replaces the present columns. "NAME|Customer|120|R|0" gives the field NAME, the title Customer,
// 120 pixels, right-aligned and hidden. Missing parts read as empty, so "NAME" alone is accepted.
void TDBGrid::setColumnList(const QStringList& entries) {
    m_columns.Clear();
    for (const QString& entry : entries) {
        const QStringList parts = entry.split(QLatin1Char('|'));
        Qt::Alignment alignment = {};
        const QString a = parts.value(3).trimmed().toUpper();
        if (a == QLatin1String("R"))
            alignment = Qt::AlignRight;
        else if (a == QLatin1String("C"))
            alignment = Qt::AlignHCenter;
        else if (a == QLatin1String("L"))
            alignment = Qt::AlignLeft;
        bool ok = false;
        int width = parts.value(2).toInt(&ok);
        // No width given: the default width, widened to show the whole title.
        if (!ok) width = std::max(64, fontMetrics().horizontalAdvance(parts.value(1)) + 12);
        TColumn* c = m_columns.Add(parts.value(0).trimmed(), parts.value(1), width, alignment);
        if (parts.size() > 4) c->setVisible(parts[4].trimmed() != QLatin1String("0"));
    }
}

// Deletes the old TColumn objects, so pointers to them must not be kept across a model reset.
void TDBGrid::rebuildDefaultColumns() {
    qDeleteAll(m_columns.m_columns);
    m_columns.m_columns.clear();
    m_columns.m_default = true;
    for (int i = 0; i < m_model->columnCount(); ++i) {
        auto* c = new TColumn(this);
        if (talvo::db::TField* f = m_model->field(i)) {
            c->m_fieldName = f->FieldName();
            // The field's width in characters is held between 4 and 40. With an average character
            // of 7 pixels, a width of 100 gives 40 * 7 + 8 = 288 pixels.
            c->m_width = std::clamp(f->DisplayWidth(), 4, 40) * fontMetrics().averageCharWidth() + 8;
        }
        m_columns.m_columns.append(c);
        m_model->setColumnReadOnly(i, false);
        setColumnWidth(i, c->Width());
    }
}

// Pushes the designed columns into the model and the view. Default columns take their names from
// the model and are sized in rebuildDefaultColumns, so they are left out.
void TDBGrid::layoutChanged() {
    if (m_columns.m_default) return;
    QStringList names;
    QStringList titles;
    for (TColumn* c : m_columns.m_columns) {
        names << c->FieldName();
        titles << c->Title()->Caption();
    }
    if (names != m_model->fieldNames() || m_model->columnCount() != names.size()) {
        // The constructor's modelReset handler calls this method, so an unblocked reset would come
        // back in here.
        const QSignalBlocker block(m_model);
        m_model->setFieldNames(names);
    }
    // The reset above was silent for the grid's own handler; tell the view.
    reset();
    m_model->setTitles(titles);
    for (int i = 0; i < m_columns.Count(); ++i) {
        TColumn* c = m_columns.Items(i);
        setColumnWidth(i, c->Width());
        setColumnHidden(i, !c->Visible());
        m_model->setColumnReadOnly(i, c->ReadOnly());
        // A column without an alignment of its own leaves the model's choice in place.
        if (c->Alignment()) m_model->setAlignment(i, c->Alignment());
    }
}

// Stores the flags and applies them to the view and the model; it can be called again at any time
// with the same value.
void TDBGrid::setOptions(TDBGridOptions options) {
    m_options = options;
    horizontalHeader()->setVisible(options & dgTitles);
    verticalHeader()->setVisible(options & dgIndicator);
    // QTableView has one switch for its grid lines, so either flag turns on both directions.
    setShowGrid(options & (dgColLines | dgRowLines));
    // Multi-selection implies whole rows, because SelectedRows holds one bookmark per record.
    setSelectionBehavior(options & (dgRowSelect | dgMultiSelect) ? QAbstractItemView::SelectRows
                                                                 : QAbstractItemView::SelectItems);
    setSelectionMode(options & dgMultiSelect ? QAbstractItemView::ExtendedSelection
                                             : QAbstractItemView::SingleSelection);
    horizontalHeader()->setSectionResizeMode(options & dgColumnResize ? QHeaderView::Interactive
                                                                      : QHeaderView::Fixed);
    setTabKeyNavigation(options & dgTabs);
    // Editing in place needs dgEditing, and both dgRowSelect and ReadOnly rule it out.
    m_model->setEditable((options & dgEditing) && !(options & dgRowSelect) && !m_readOnly);
}

void TDBGrid::setReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    // Works out the model's editable state again from the new flag.
    setOptions(m_options);
}

// Gives the first visible column at or after columnIndex, or -1 if there is none. With column 0
// hidden and 1 visible, 0 gives 1.
int TDBGrid::visualColumn(int columnIndex) const {
    for (int i = columnIndex; i < m_model->columnCount(); ++i)
        if (!isColumnHidden(i)) return i;
    return -1;
}

int TDBGrid::SelectedIndex() const {
    return currentIndex().isValid() ? currentIndex().column() : 0;
}

// An index out of range or a grid without rows changes nothing. With no current cell the first row
// is taken. m_syncing is not set, so ColEnter fires as for a move by the user.
void TDBGrid::setSelectedIndex(int index) {
    if (index < 0 || index >= m_model->columnCount()) return;
    const int row = currentIndex().isValid() ? currentIndex().row() : 0;
    if (row >= m_model->rowCount()) {
        return;
    }
    selectionModel()->setCurrentIndex(m_model->index(row, index), m_options & dgMultiSelect
                                                                      ? QItemSelectionModel::NoUpdate
                                                                      : QItemSelectionModel::ClearAndSelect);
}

TColumn* TDBGrid::SelectedColumn() const {
    return m_columns.Items(SelectedIndex());
}

// Columns and model fields share one numbering, so the column index also finds the field.
talvo::db::TField* TDBGrid::SelectedField() const {
    return m_model->field(SelectedIndex());
}

void TDBGrid::syncToDataSet(int row) {
    TDataSet* ds = DataSet();
    // Record numbers start at 1 and view rows at 0: row 4 is record 5. If the dataset is already
    // there, nothing is moved.
    if (!ds || !ds->Active() || row < 0 || ds->RecNo() == row + 1) return;
    const bool moved = dispatchEvent(this, [&] { ds->setRecNo(row + 1); });
    if (!moved) {
        // The move was refused (a handler aborted it): the grid follows the dataset again.
        m_syncing = true;
        selectionModel()->setCurrentIndex(m_model->index(ds->RecNo() - 1, currentIndex().column()),
                                          QItemSelectionModel::NoUpdate);
        m_syncing = false;
    }
}

void TDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (m_syncing || !current.isValid()) return;
    // The record moves before ColEnter fires, so its handlers see the new record. With no previous
    // cell its row and column are -1, and both tests hold.
    if (current.row() != previous.row()) syncToDataSet(current.row());
    if (current.column() != previous.column()) dispatchEvent(this, [this] { emit ColEnter(); });
}

// A bookmark can only be taken at the current record, so for another row the dataset goes there
// and back. The controls are disabled meanwhile so that they do not follow, and are enabled again
// on the error path too.
TBookmark TDBGrid::bookmarkOfRow(int row) {
    TDataSet* ds = DataSet();
    if (!ds || !ds->Active()) return {};
    if (ds->RecNo() == row + 1) return ds->GetBookmark();
    const TBookmark current = ds->GetBookmark();
    ds->DisableControls();
    TBookmark result;
    try {
        ds->setRecNo(row + 1);
        result = ds->GetBookmark();
        ds->GotoBookmark(current);
    } catch (...) {
        ds->EnableControls();
        throw;
    }
    ds->EnableControls();
    return result;
}

void TDBGrid::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QTableView::selectionChanged(selected, deselected);
    // Code that sets m_syncing looks after the bookmark list itself.
    if (!(m_options & dgMultiSelect) || m_syncing) return;
    dispatchEvent(this, [&] {
        QList<int> added;
        QList<int> removed;
        // The selection lists cells, so a row of five columns comes up five times and must be
        // counted once.
        for (const QModelIndex& i : selected.indexes())
            if (!added.contains(i.row())) added << i.row();
        // A row is dropped only if the view no longer has it selected as a whole.
        for (const QModelIndex& i : deselected.indexes())
            if (!removed.contains(i.row()) && !selectionModel()->isRowSelected(i.row(), {}))
                removed << i.row();
        for (int row : removed)
            m_selected.remove(bookmarkOfRow(row));
        for (int row : added)
            m_selected.insert(bookmarkOfRow(row));
    });
}

// Handlers see the key before the table does. Setting the key to 0 in KeyDown, or the character to
// null in KeyPress, keeps it from moving the cell or starting an edit.
void TDBGrid::keyPressEvent(QKeyEvent* event) {
    bool eaten = false;
    dispatchEvent(this, [&] {
        int key = event->key();
        emit KeyDown(key, event->modifiers());
        if (key == 0) {
            eaten = true;
            return;
        }
        if (!event->text().isEmpty()) {
            QChar ch = event->text().at(0);
            emit KeyPress(ch);
            eaten = ch.isNull();
        }
    });
    if (eaten) return;
    QTableView::keyPressEvent(event);
}

void TDBGrid::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    // Coming back from a menu or another window is not an entry, just as leaving for one is not an
    // exit.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        dispatchEvent(this, [this] { emit Enter(); });
}

void TDBGrid::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        dispatchEvent(this, [this] { emit Exit(); });
}

void TDBGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click on a cell opens the record (DblClick), not the in-place editor.
    dispatchEvent(this, [this] { emit DblClick(); });
    // The table's own handling follows the DblClick handlers, and only if the current cell can be
    // edited.
    if (m_model->flags(currentIndex()) & Qt::ItemIsEditable) QTableView::mouseDoubleClickEvent(event);
}

// --- TBookmarkList

TDataSet* TBookmarkList::dataSet() const {
    return m_grid->DataSet();
}

// Keeps the list sorted and free of duplicates. With records 2 and 7 listed, record 5 goes between
// them. The binary search relies on the list being in dataset order already.
void TBookmarkList::insert(const TBookmark& bookmark) {
    TDataSet* ds = dataSet();
    if (!ds || !bookmark.isValid() || Find(bookmark)) return;
    auto at = std::lower_bound(
        m_items.begin(), m_items.end(), bookmark,
        [ds](const TBookmark& a, const TBookmark& b) { return ds->CompareBookmarks(a, b) < 0; });
    m_items.insert(at, bookmark);
}

void TBookmarkList::remove(const TBookmark& bookmark) {
    m_items.removeAll(bookmark);
}

bool TBookmarkList::Find(const TBookmark& bookmark) const {
    return m_items.contains(bookmark);
}

bool TBookmarkList::CurrentRowSelected() const {
    TDataSet* ds = dataSet();
    // An empty dataset has no current record to look up.
    return ds && ds->Active() && !ds->IsEmpty() && Find(ds->GetBookmark());
}

void TBookmarkList::setCurrentRowSelected(bool selected) {
    TDataSet* ds = dataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    const TBookmark b = ds->GetBookmark();
    if (selected)
        insert(b);
    else
        remove(b);
    const int row = ds->RecNo() - 1;
    // The list is already up to date, so selectionChanged must not handle the same record again.
    m_grid->m_syncing = true;
    m_grid->selectionModel()->select(
        m_grid->m_model->index(row, 0),
        (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows);
    m_grid->m_syncing = false;
}

void TBookmarkList::Clear() {
    m_items.clear();
    // Without the flag, selectionChanged would fetch a bookmark for each deselected row and move
    // the dataset to do it.
    m_grid->m_syncing = true;
    m_grid->clearSelection();
    m_grid->m_syncing = false;
}

// Drops the bookmarks the dataset no longer accepts, or the whole list if there is no dataset, and
// tells whether any went. The view's selection is untouched; the caller clears it.
bool TBookmarkList::Refresh() {
    TDataSet* ds = dataSet();
    return m_items.removeIf([ds](const TBookmark& b) { return !ds || !ds->BookmarkValid(b); }) > 0;
}

} // namespace talvo::vcl
