/*
 * Turns script steps on a grid into what a user's hands would do, using the data set to move
 * between rows and Qt test events for keys and clicks. The constructor settles which kind of grid
 * it drives, and the other methods branch on that choice. Editing works on the data set's current
 * record, so a step that means a particular row has to select it before it sets a cell. Checks
 * come before the first event is sent, and a refusal leaves as an exception naming the grid.
 */
#include "GridDriver.h"

#include "core/Variant.h"
#include "db/TDataSet.h"
#include "vcl/DataSetModel.h"
#include "vcl/TDBGrid.h"
#include "vcl/TcxGrid.h"
#include "vcl/TcxGridDBTableView.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include <stdexcept>

namespace talvo::host {

namespace {

[[noreturn]] void fail(const QString& reason) {
    throw std::runtime_error(reason.toStdString());
}

// Moves the data set to the row whose column holds the value, compared as typed or as a number.
void locate(db::TDataSet* data, const QString& column, const QString& value) {
    // The text is tried first and the number only if the whole value parses as one: "12" looks for
    // the text 12 and then for 12.0, while "abc" gets a single search.
    bool numeric = false;
    const double number = value.toDouble(&numeric);
    const bool found =
        data->Locate(column, Variant(value)) || (numeric && data->Locate(column, Variant(number)));
    if (!found) fail(QStringLiteral("no row with %1 = %2").arg(column, value));
}

// Focus and activation arrive as events, so the queue is run here; otherwise an editor opened next
// could lose the focus to an activation still pending.
void focusGrid(QWidget* grid) {
    QWidget* window = grid->window();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    grid->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
}

// The in-place editor the view has just opened: the focused widget, or the viewport's child holding it.
QWidget* editorIn(QAbstractItemView* view) {
    // Climbing from the focused widget to the viewport's direct child returns the whole editor
    // even when an inner line edit has the focus. The search by type serves a window that did not
    // get the focus, and skips editors that are hidden.
    QWidget* viewport = view->viewport();
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (w->parentWidget() == viewport) return w;
    for (QWidget* w : viewport->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible() && (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w))) return w;
    return nullptr;
}

// Brings the model's rows up to `row`, as scrolling down would.
void fetchUpTo(vcl::DataSetModel* model, int row) {
    // With 100 rows loaded and row 120 wanted, this fetches until at least 121 rows are there or
    // the model has no more to give.
    while (row >= model->rowCount() && model->canFetchMore({}))
        model->fetchMore({});
}

} // namespace

// After this, one of the two pointers is set and the other is null. A null target, a widget of
// another kind and a pack grid without a suitable active view all end in the same failure.
GridDriver::GridDriver(QObject* target, const QString& name) : m_name(name) {
    m_grid = qobject_cast<vcl::TDBGrid*>(target);
    m_view = qobject_cast<vcl::TcxGridDBTableView*>(target);
    if (auto* pack = qobject_cast<vcl::TcxGrid*>(target)) m_view = pack->ActiveView();
    if (!m_grid && !m_view) fail(QStringLiteral("%1 is not a grid").arg(name));
}

QAbstractItemView* GridDriver::view() const {
    if (m_grid) return m_grid;
    return m_view;
}

db::TDataSet* GridDriver::openDataSet() const {
    // A missing data set and a closed one are treated alike, so callers can use the result without
    // testing it.
    db::TDataSet* data = m_grid ? m_grid->DataSet() : m_view->DataController()->DataSet();
    if (!data || !data->Active()) fail(QStringLiteral("%1 is not a grid with open data").arg(m_name));
    return data;
}

int GridDriver::columnOf(const QString& field) const {
    if (m_grid) {
        for (int i = 0; i < m_grid->Columns()->Count(); ++i)
            if (m_grid->Columns()->Items(i)->FieldName().compare(field, Qt::CaseInsensitive) == 0) return i;
    } else if (vcl::TcxGridDBColumn* column = m_view->GetColumnByFieldName(field)) {
        return column->Index();
    }
    // A view without columns of its own shows every visible field.
    vcl::DataSetModel* model = m_grid ? m_grid->model() : m_view->model();
    // Reached also when a TDBGrid has columns but none for this field, or when the pack view finds
    // no column by that name. Fields are compared without regard to case.
    for (int i = 0; i < model->columnCount(); ++i)
        if (db::TField* f = model->field(i); f && f->FieldName().compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The cast relies on both grid classes being table views.
int GridDriver::requireColumn(const QString& field) const {
    const int column = columnOf(field);
    if (column < 0) fail(QStringLiteral("%1 has no column %2").arg(m_name, field));
    if (static_cast<QTableView*>(view())->isColumnHidden(column))
        fail(QStringLiteral("the column %2 of %1 is hidden").arg(m_name, field));
    return column;
}

bool GridDriver::gridEditable() const {
    if (m_view) return m_view->Editable();
    // Row selection overrides dgEditing, because the grid then selects whole rows and not a cell
    // to type into.
    const vcl::TDBGridOptions options = m_grid->Options();
    return !m_grid->ReadOnly() && (options & vcl::dgEditing) && !(options & vcl::dgRowSelect);
}

void GridDriver::requireUsable() const {
    QWidget* w = view();
    if (!w->isVisible()) fail(QStringLiteral("%1 is hidden").arg(m_name));
    if (!w->isEnabled()) fail(QStringLiteral("%1 is disabled").arg(m_name));
}

// Values are taken in order, so 10 and 20 leave 20 current. If a value is not found, the exception
// leaves the rows before it selected. An empty list clears a TDBGrid's selection and changes
// nothing in a pack view.
void GridDriver::selectRows(const QString& column, const QStringList& values) {
    db::TDataSet* data = openDataSet();
    if (m_grid) {
        m_grid->SelectedRows()->Clear();
        for (const QString& value : values) {
            locate(data, column, value);
            m_grid->SelectedRows()->setCurrentRowSelected(true);
        }
        return;
    }
    if (values.size() > 1 && m_view->selectionMode() == QAbstractItemView::SingleSelection)
        fail(QStringLiteral("%1 selects one row at a time").arg(m_name));
    // The view follows its data set's current record.
    for (const QString& value : values)
        locate(data, column, value);
}

QWidget* GridDriver::openEditor(int column) {
    auto* table = static_cast<QTableView*>(view());
    auto* model = static_cast<vcl::DataSetModel*>(table->model());
    // RecNo counts from 1 and model rows from 0: record 5 is row 4. The row must be fetched before
    // its index is made, since an index past the loaded rows is invalid.
    const int row = model->dataSet()->RecNo() - 1;
    fetchUpTo(model, row);
    const QModelIndex cell = model->index(row, column);
    focusGrid(table);
    table->scrollTo(cell);
    table->setCurrentIndex(cell);
    table->edit(cell);
    return editorIn(table);
}

void GridDriver::setCell(const QString& column, const QString& value) {
    db::TDataSet* data = openDataSet();
    requireUsable();
    const int index = requireColumn(column);
    if (data->IsEmpty()) fail(QStringLiteral("%1 has no row to edit").arg(m_name));
    if (!gridEditable()) fail(QStringLiteral("%1 is read-only").arg(m_name));
    // Row 0 stands for the whole column when asking whether it can be edited, which needs the
    // check for an empty data set above.
    QAbstractItemModel* model = view()->model();
    if (!(model->flags(model->index(0, index)) & Qt::ItemIsEditable))
        fail(QStringLiteral("the column %2 of %1 is read-only").arg(m_name, column));

    // Committing may destroy the editor while events run; the guarded pointer then reads null
    // instead of dangling.
    const QPointer<QWidget> editor = openEditor(index);
    if (!editor) fail(QStringLiteral("the cell %2 of %1 opens no editor").arg(m_name, column));
    if (auto* list = qobject_cast<QComboBox*>(editor.data()); list && !list->isEditable()) {
        // A list editor (lookup column): the entry showing the value.
        const int item = list->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // Escape closes the editor first, so that a failed step does not leave it open for the
        // next one.
        if (item < 0) {
            QTest::keyClick(list, Qt::Key_Escape);
            fail(QStringLiteral("the list of %2 in %1 has no entry %3").arg(m_name, column, value));
        }
        list->setCurrentIndex(item);
    } else {
        // The editor may be a line edit itself or hold one, as an editable combo box does.
        QLineEdit* line = qobject_cast<QLineEdit*>(editor.data());
        if (!line) line = editor->findChild<QLineEdit*>();
        if (!line) fail(QStringLiteral("the cell %2 of %1 takes no typing").arg(m_name, column));
        // Selecting everything makes the first key replace the old text. An empty value sends no
        // keys, so Delete has to clear the selection.
        line->selectAll();
        if (value.isEmpty()) QTest::keyClick(line, Qt::Key_Delete);
        // Key by key, as typed, so that the editor's own checks see every character.
        for (QChar c : value)
            QTest::sendKeyEvent(QTest::Click, line, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // Enter leaves the cell and writes the text into the field (the data set enters edit state).
    QTest::keyClick(editor, Qt::Key_Return);
    // The view commits an Enter through its event queue.
    QCoreApplication::processEvents();
    // An editor still showing after Enter has kept the value, so the entry is abandoned and
    // reported.
    if (editor && editor->isVisible()) {
        QTest::keyClick(editor, Qt::Key_Escape);
        fail(QStringLiteral("the cell %2 of %1 did not take %3").arg(m_name, column, value));
    }
}

void GridDriver::clickTitle(const QString& column) {
    requireUsable();
    const int index = requireColumn(column);
    auto* table = static_cast<QTableView*>(view());
    QHeaderView* header = table->horizontalHeader();
    if (!header->isVisible()) fail(QStringLiteral("%1 shows no titles").arg(m_name));
    // Scrolling to a cell of the column brings its title into view, and using the current row
    // avoids a jump to another part of the data. Without rows there is no cell to scroll to, and a
    // title outside the view fails below.
    if (table->model()->rowCount() > 0) {
        const int row = table->currentIndex().isValid() ? table->currentIndex().row() : 0;
        table->scrollTo(table->model()->index(row, index));
    }
    // Positions are relative to the visible header: a section at 120 that is 80 wide is clicked at
    // 160, and one scrolled off to the left gives a negative value.
    const int middle = header->sectionViewportPosition(index) + header->sectionSize(index) / 2;
    if (middle < 0 || middle >= header->viewport()->width())
        fail(QStringLiteral("the title of %2 in %1 is out of view").arg(m_name, column));
    // The click goes to the viewport because that is the widget which receives a header's mouse
    // events.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(middle, header->viewport()->height() / 2));
}

} // namespace talvo::host
