/*
 * Shows a dataset in a table whose columns, footer and cell events are objects of the view. Column
 * setters lead to columnsChanged, which pushes names, titles, widths and alignments to the model
 * and header; the data controller reads the dataset's buffer without moving its current record.
 * The table's current row and the dataset's record follow each other, with m_syncing stopping the
 * echo. The delegate draws and edits lookup and check box columns, and the footer paints texts
 * that refreshSummaries prepares. Record indexes count from 0, while RecNo counts from 1.
 */
#include "vcl/TcxGridDBTableView.h"

#include "core/FormatFloat.h"
#include "vcl/EventGuard.h"
#include "vcl/PackTexts.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <limits>

namespace talvo::vcl {

using namespace talvo::db;

namespace {

// Keys of a lookup list and field values meet as numbers when both are numbers, as texts otherwise.
bool sameKey(const Variant& a, const Variant& b) {
    // A null matches nothing, not even another null, so an empty field shows no lookup text.
    if (a.isNull() || b.isNull()) return false;
    if (a.isNumeric() && b.isNumeric()) return a.asFloat() == b.asFloat();
    return a.asString() == b.asString();
}

} // namespace

// --- column

TcxGridDBColumn::TcxGridDBColumn(TcxGridDBTableView* view, const QString& name)
    : QObject(view), m_view(view) {
    setObjectName(name);
}

int TcxGridDBColumn::Index() const {
    // The position in the view's list is also the model's column number, as columnsChanged passes
    // the names in this order.
    return int(m_view->m_columns.indexOf(const_cast<TcxGridDBColumn*>(this)));
}

TField* TcxGridDBColumn::Field() const {
    TDataSet* ds = m_view->m_controller.DataSet();
    // Looked up at each call, so no field pointer is kept across a closing and reopening of the
    // dataset.
    return ds && ds->Active() ? ds->FindField(m_fieldName) : nullptr;
}

void TcxGridDBColumn::changed() {
    m_view->columnsChanged();
}

void TcxGridDBColumn::setCaption(const QString& caption) {
    m_caption = caption;
    // Tells an assigned caption, even an empty one, from one never set; the model gets this flag
    // with the titles.
    m_captionAssigned = true;
    changed();
}

void TcxGridDBColumn::setFieldName(const QString& name) {
    m_fieldName = name;
    changed();
}

void TcxGridDBColumn::setWidth(int width) {
    m_width = width;
    changed();
}

void TcxGridDBColumn::setVisible(bool visible) {
    m_visible = visible;
    changed();
}

void TcxGridDBColumn::setAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    changed();
}

void TcxGridDBColumn::setBandIndex(int index) {
    m_bandIndex = index;
    changed();
}

void TcxGridDBColumn::setEditing(bool editing) {
    m_editing = editing;
    changed();
}

void TcxGridDBColumn::setCheckBox(const QString& valueChecked, const QString& valueUnchecked) {
    m_checkBox = true;
    m_valueChecked = valueChecked;
    m_valueUnchecked = valueUnchecked;
    changed();
}

void TcxGridDBColumn::setLookup(TDataSource* listSource, const QString& keyField, const QString& listField) {
    m_listSource = listSource;
    m_keyField = keyField;
    m_listField = listField;
    changed();
}

QList<QPair<Variant, QString>> TcxGridDBColumn::LookupItems() const {
    QList<QPair<Variant, QString>> items;
    TDataSet* list = m_listSource ? m_listSource->DataSet() : nullptr;
    // A closed list or an unknown field name gives an empty list, so lookup cells are then blank.
    if (!list || !list->Active()) return items;
    TField* key = list->FindField(m_keyField);
    TField* text = list->FindField(m_listField);
    if (!key || !text) return items;
    // Read from the buffer, so that the list's current record stays where it is.
    list->RecordCount();
    // RecordCount is called above for its effect of reading all records into the buffer, not for
    // its result.
    for (int r = 0; r < list->bufferedCount(); ++r)
        items.append(
            {list->bufferedValue(r, key->Index()), list->bufferedValue(r, text->Index()).asString()});
    return items;
}

QString TcxGridDBColumn::LookupText(const Variant& key) const {
    // The list is read afresh at each call, so a change in it shows at the next paint.
    for (const auto& [itemKey, text] : LookupItems())
        if (sameKey(itemKey, key)) return text;
    return {};
}

// --- data controller

TDataSource* TcxGridDataController::DataSource() const {
    return m_view->m_model->dataSource();
}

void TcxGridDataController::setDataSource(TDataSource* source) {
    m_view->m_model->setDataSource(source);
}

TDataSet* TcxGridDataController::DataSet() const {
    return m_view->m_model->dataSet();
}

int TcxGridDataController::RecordCount() const {
    return m_view->m_model->rowCount();
}

int TcxGridDataController::FocusedRecordIndex() const {
    TDataSet* ds = DataSet();
    // RecNo 1 is index 0; -1 means no open dataset.
    return ds && ds->Active() ? ds->RecNo() - 1 : -1;
}

void TcxGridDataController::setFocusedRecordIndex(int index) {
    if (TDataSet* ds = DataSet(); ds && ds->Active()) ds->setRecNo(index + 1);
}

Variant TcxGridDataController::Values(int record, TcxGridDBColumn* column) const {
    TDataSet* ds = DataSet();
    TField* f = column ? column->Field() : nullptr;
    // Covers only records already in the buffer; outside it, or without a field, the result is an
    // empty Variant.
    if (!ds || !f || record < 0 || record >= ds->bufferedCount()) return {};
    return ds->bufferedValue(record, f->Index());
}

// --- cell drawing

class TcxGridDBTableView::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(TcxGridDBTableView* view) : QStyledItemDelegate(view), m_view(view) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        TcxGridDBColumn* column = m_view->Columns(index.column());
        // A working copy: the lookup text is put into it before the event, so a handler sees what
        // would be drawn.
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        if (column && column->IsLookup())
            opt.text = column->LookupText(m_view->m_controller.Values(index.row(), column));
        bool done = false;
        // done is read straight afterwards; a handler that sets it has drawn the cell itself and
        // ends the painting here.
        dispatchEvent(m_view, [&] { emit m_view->CustomDrawCell(column, index.row(), painter, opt, done); });
        if (done) return;
        if (column && column->IsCheckBox()) {
            // Only an exact match with ValueChecked draws a tick; any other text, an empty one
            // included, draws an unticked box.
            const QString value = m_view->m_controller.Values(index.row(), column).asString();
            QStyleOptionButton box;
            // Centres a 13 x 13 box: in a 60 x 20 cell at the origin it starts at x 24, y 4.
            box.rect = QStyle::alignedRect(opt.direction, Qt::AlignCenter, QSize(13, 13), opt.rect);
            box.state = QStyle::State_Enabled |
                        (value == column->ValueChecked() ? QStyle::State_On : QStyle::State_Off);
            QStyle* style = m_view->style();
            // The panel carries the selection background, so it goes under the box.
            style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, m_view);
            style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, m_view);
            return;
        }
        if (column && column->IsLookup()) {
            // The list's text in place of the key (the default paint would read the key again).
            m_view->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, m_view);
            return;
        }
        QStyledItemDelegate::paint(painter, opt, index);
    }

    // Lookup columns edit through a drop-down of the list's texts.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        TcxGridDBColumn* column = lookupColumn(index);
        if (!column) return QStyledItemDelegate::createEditor(parent, option, index);
        auto* list = new QComboBox(parent);
        // The drop-down holds only texts; an entry's position is what leads back to its key in
        // setModelData.
        for (const auto& item : column->LookupItems())
            list->addItem(item.second);
        return list;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        TcxGridDBColumn* column = lookupColumn(index);
        auto* list = qobject_cast<QComboBox*>(editor);
        if (!column || !list) return QStyledItemDelegate::setEditorData(editor, index);
        const Variant value = m_view->m_controller.Values(index.row(), column);
        const auto items = column->LookupItems();
        // Cleared first, so a value missing from the list shows no choice instead of the first
        // entry.
        list->setCurrentIndex(-1);
        for (int i = 0; i < items.size(); ++i)
            if (sameKey(items[i].first, value)) list->setCurrentIndex(i);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        TcxGridDBColumn* column = lookupColumn(index);
        auto* list = qobject_cast<QComboBox*>(editor);
        if (!column || !list) return QStyledItemDelegate::setModelData(editor, model, index);
        const auto items = column->LookupItems();
        const int chosen = list->currentIndex();
        // With nothing chosen the field is left alone. Otherwise the key is written, not the text
        // the user saw.
        if (chosen >= 0 && chosen < items.size())
            model->setData(index, items[chosen].first.asString(), Qt::EditRole);
    }

private:
    // Null for ordinary columns, which sends the editor methods to the default delegate.
    TcxGridDBColumn* lookupColumn(const QModelIndex& index) const {
        TcxGridDBColumn* column = m_view->Columns(index.column());
        return column && column->IsLookup() ? column : nullptr;
    }

    TcxGridDBTableView* m_view;
};

// --- footer

class TcxGridDBTableView::Footer : public QWidget {
public:
    explicit Footer(TcxGridDBTableView* view) : QWidget(view), m_view(view) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Button));
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, 0, width(), 0);
        p.setPen(palette().color(QPalette::ButtonText));
        QHeaderView* header = m_view->horizontalHeader();
        for (int i = 0; i < m_view->ColumnCount(); ++i) {
            TcxGridDBColumn* c = m_view->Columns(i);
            const QString text = m_view->FooterText(c);
            if (text.isEmpty() || header->isSectionHidden(i)) continue;
            // Insets the text within its column: a section at 100, 80 wide, gives a box from 102
            // that is 74 wide, so the text ends 4 pixels before the section does.
            const QRect r(header->sectionViewportPosition(i) + 2, 2, header->sectionSize(i) - 6,
                          height() - 4);
            p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, text);
        }
    }

private:
    TcxGridDBTableView* m_view;
};

// --- view

TcxGridDBTableView::TcxGridDBTableView(QWidget* parent)
    : QTableView(parent), m_model(new DataSetModel(this)), m_controller(this),
      m_footerWidget(new Footer(this)) {
    // Set before the connections below, so on a model reset the table's own handling runs first
    // and columnsChanged then applies widths to the renewed header.
    setModel(m_model);
    setItemDelegate(new Delegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    m_footerWidget->hide();
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        dispatchEvent(this, [&] { emit CellDblClick(Columns(index.column()), index.row()); });
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (TcxGridDBColumn* column = Columns(section))
            dispatchEvent(this, [&] { emit ColumnHeaderClick(column); });
    });
    connect(this, &QTableView::clicked, this, [this](const QModelIndex& index) {
        dispatchEvent(this, [&] {
            // Toggled before CellClick, so handlers find the new value in the field.
            ToggleCheckBox(index.row(), Columns(index.column()));
            emit CellClick(Columns(index.column()), index.row());
        });
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        columnsChanged();
        refreshSummaries();
    });
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this] { refreshSummaries(); });
    connect(m_model, &DataSetModel::currentChanged, this, [this](int row) {
        if (row < 0 || row >= m_model->rowCount()) return;
        // The dataset has already moved; without the flag, currentChanged would treat this as a
        // move by the user and raise FocusedRecordChanged.
        m_syncing = true;
        // Keeps the current column while the row changes.
        const int column = currentIndex().isValid() ? currentIndex().column() : 0;
        selectionModel()->setCurrentIndex(m_model->index(row, column),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_syncing = false;
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, m_footerWidget,
            [this] { m_footerWidget->update(); });
    connect(PackTexts::instance(), &PackTexts::changed, viewport(), [this] { viewport()->update(); });
}

TcxGridDBTableView::~TcxGridDBTableView() = default;

void TcxGridDBTableView::bindDataSource(QObject* dataSource) {
    m_controller.setDataSource(qobject_cast<TDataSource*>(dataSource));
}

TcxGridDBColumn* TcxGridDBTableView::CreateColumn(const QString& name) {
    // The view is the column's parent object and so deletes it.
    auto* c = new TcxGridDBColumn(this, name);
    m_columns.append(c);
    columnsChanged();
    return c;
}

TcxGridDBColumn* TcxGridDBTableView::GetColumnByFieldName(const QString& fieldName) const {
    for (TcxGridDBColumn* c : m_columns)
        if (c->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0) return c;
    return nullptr;
}

TcxGridDBColumn* TcxGridDBTableView::FocusedColumn() const {
    return currentIndex().isValid() ? Columns(currentIndex().column()) : nullptr;
}

void TcxGridDBTableView::columnsChanged() {
    // Without created columns the model keeps its own set of fields.
    if (m_columns.isEmpty()) return;
    QStringList names;
    QStringList titles;
    QList<bool> assigned;
    for (TcxGridDBColumn* c : m_columns) {
        names << c->FieldName();
        titles << c->Caption();
        assigned << c->CaptionAssigned();
    }
    if (names != m_model->fieldNames() || m_model->columnCount() != names.size()) {
        // The model's reset signal would call this method again, so it is blocked; the table
        // misses it too and is reset by hand below.
        const QSignalBlocker block(m_model);
        m_model->setFieldNames(names);
        reset();
    }
    m_model->setTitles(titles, assigned);
    for (int i = 0; i < m_columns.size(); ++i) {
        TcxGridDBColumn* c = m_columns[i];
        // Check boxes toggle instead of opening an editor.
        m_model->setColumnReadOnly(i, !c->Editing() || c->IsCheckBox());
        setColumnWidth(i, c->Width());
        setColumnHidden(i, !c->Visible());
        // An assigned alignment wins; check boxes are otherwise centred, and other columns keep
        // the model's alignment.
        if (c->Alignment())
            m_model->setAlignment(i, c->Alignment());
        else if (c->IsCheckBox())
            m_model->setAlignment(i, Qt::AlignHCenter);
    }
    // Has to follow the loop, which has just set each column back to its own width.
    if (m_columnAutoWidth) fitColumnsToWidth();
    m_footerWidget->update();
}

void TcxGridDBTableView::setFooterVisible(bool visible) {
    m_footer = visible;
    m_footerWidget->setVisible(visible);
    // Makes or takes back the room below the rows before the texts are computed.
    updateGeometries();
    refreshSummaries();
}

void TcxGridDBTableView::addFooterSummary(TcxGridDBColumn* column, TcxSummaryKind kind, const QString& format,
                                          const QString& fieldName) {
    m_summaries.append({column, kind, format, fieldName});
    refreshSummaries();
}

QString TcxGridDBTableView::FooterText(TcxGridDBColumn* column) const {
    return m_footerTexts.value(column);
}

// Recomputes all footer texts from the buffer, on each reset or data change of the model and when
// the footer or its summaries change.
void TcxGridDBTableView::refreshSummaries() {
    m_footerTexts.clear();
    TDataSet* ds = m_controller.DataSet();
    if (!ds || !ds->Active() || m_summaries.isEmpty()) {
        m_footerWidget->update();
        return;
    }
    // Summaries cover every record, not only those read so far.
    ds->RecordCount();
    // Read after RecordCount, which may have enlarged the buffer.
    const int rows = ds->bufferedCount();
    for (const TcxGridDBTableSummaryItem& s : m_summaries) {
        if (!s.Column) continue;
        // A summary may total a field other than the one its column shows.
        TField* f = ds->FindField(s.FieldName.isEmpty() ? s.Column->FieldName() : s.FieldName);
        if (!f) continue;
        double sum = 0;
        // Opposite extremes, so the first value replaces both.
        double min = std::numeric_limits<double>::max();
        double max = std::numeric_limits<double>::lowest();
        int count = 0;
        for (int r = 0; r < rows; ++r) {
            const Variant v = ds->bufferedValue(r, f->Index());
            // Nulls take no part: 10, null and 20 give count 2, sum 30 and average 15, not 10.
            if (v.isNull()) continue;
            ++count;
            // Counting skips the conversion to a number, so it does not depend on the field
            // holding numbers.
            if (s.Kind == TcxSummaryKind::skCount) continue;
            const double d = v.asFloat();
            sum += d;
            min = std::min(min, d);
            max = std::max(max, d);
        }
        double value = 0;
        switch (s.Kind) {
        case TcxSummaryKind::skSum:
            value = sum;
            break;
        case TcxSummaryKind::skCount:
            value = count;
            break;
        case TcxSummaryKind::skAverage:
            // Without values the result is 0, which avoids a division by zero and, for minimum and
            // maximum, showing the starting extremes.
            value = count ? sum / count : 0;
            break;
        case TcxSummaryKind::skMin:
            value = count ? min : 0;
            break;
        case TcxSummaryKind::skMax:
            value = count ? max : 0;
            break;
        case TcxSummaryKind::skNone:
            // Goes on to the next summary, leaving no text for this one.
            continue;
        }
        // One text per column: a later summary of the same column replaces the earlier one.
        m_footerTexts[s.Column] = FormatFloat(s.Format, value);
    }
    m_footerWidget->update();
}

void TcxGridDBTableView::setEditable(bool editable) {
    m_editable = editable;
    m_model->setEditable(editable);
    setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             : QAbstractItemView::NoEditTriggers);
}

bool TcxGridDBTableView::ToggleCheckBox(int record, TcxGridDBColumn* column) {
    // False means nothing was changed, and keyPressEvent relies on that to pass the space key on.
    if (!m_editable || !column || !column->IsCheckBox() || !column->Editing()) return false;
    TDataSet* ds = m_controller.DataSet();
    TField* field = column->Field();
    if (!ds || !field || field->ReadOnly() || record < 0 || record >= ds->bufferedCount()) return false;
    // Edit and the assignment act on the dataset's current record, so it must first be the clicked
    // one.
    if (ds->RecNo() != record + 1) ds->setRecNo(record + 1);
    // A value that is neither of the two counts as unchecked and becomes checked.
    const bool checked = field->AsString() == column->ValueChecked();
    // An edit or insert already under way is continued, and the Post below ends it.
    if (ds->State() == dsBrowse) ds->Edit();
    field->setAsString(checked ? column->ValueUnchecked() : column->ValueChecked());
    // Each toggle is posted at once, with no pending edit left behind.
    ds->Post();
    return true;
}

void TcxGridDBTableView::setColumnAutoWidth(bool on) {
    m_columnAutoWidth = on;
    columnsChanged();
}

void TcxGridDBTableView::fitColumnsToWidth() {
    // The visible columns share the viewport in proportion to their own widths.
    int total = 0;
    // A column of width 0 counts as 1, so it still gets a share.
    for (TcxGridDBColumn* c : m_columns)
        if (c->Visible()) total += std::max(1, c->Width());
    const int available = viewport()->width();
    if (total == 0 || available <= 0) return;
    int used = 0;
    int last = -1;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (!m_columns[i]->Visible()) continue;
        // Widths 100, 50 and 50 in a viewport of 303 give 151, 75 and 75. The 2 pixels lost to
        // rounding go to the last visible column, making it 77. The columns' own widths stay
        // unchanged, so repeated resizing does not add up rounding errors.
        const int width = std::max(1, m_columns[i]->Width()) * available / total;
        setColumnWidth(i, width);
        used += width;
        last = i;
    }
    if (last >= 0) setColumnWidth(last, columnWidth(last) + available - used);
}

void TcxGridDBTableView::ApplyBestFit() {
    QHeaderView* header = horizontalHeader();
    for (int i = 0; i < m_columns.size(); ++i) {
        TcxGridDBColumn* c = m_columns[i];
        if (!c->Visible()) continue;
        // The width is kept in the column, so a later change of the columns does not undo the fit.
        c->setWidth(std::max(sizeHintForColumn(i), header->sectionSizeHint(i)));
    }
}

QString TcxGridDBTableView::DisplayText(int record, TcxGridDBColumn* column) const {
    // The model would return the key here, so lookup columns take the list's text.
    if (column && column->IsLookup()) return column->LookupText(m_controller.Values(record, column));
    return column ? m_model->displayText(record, column->Index()) : QString();
}

QString TcxGridDBTableView::NoDataText() const {
    // Fetched at each paint; the constructor repaints the viewport when the texts change, so a new
    // text appears at once.
    return packText(QStringLiteral("scxGridNoDataInfoText"));
}

void TcxGridDBTableView::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    if (m_model->rowCount() > 0) return;
    QPainter p(viewport());
    p.setPen(palette().color(QPalette::PlaceholderText));
    p.drawText(viewport()->rect().adjusted(4, 4, -4, -4), Qt::AlignHCenter | Qt::AlignTop, NoDataText());
}

void TcxGridDBTableView::updateGeometries() {
    // The table lays out its title row and viewport; the band row goes above the titles and the footer
    // below the rows.
    QTableView::updateGeometries();
    // With a title row of 24, a band row of 20 and a footer of 22, the margins become 44 above and
    // 22 below. The titles move down by 20 and the band row takes the space just above them. Both
    // heights are 0 when unused.
    const int band = bandRowHeight();
    const int footer = m_footer ? fontMetrics().height() + 8 : 0;
    const QMargins m = viewportMargins();
    setViewportMargins(m.left(), m.top() + band, m.right(), footer);
    QHeaderView* header = horizontalHeader();
    header->setGeometry(header->x(), header->y() + band, header->width(), header->height());
    const QRect vp = viewport()->geometry();
    placeBandRow(QRect(vp.left(), header->y() - band, vp.width(), band));
    // QRect's bottom is its last row of pixels, so the footer starts one below it.
    if (m_footer) m_footerWidget->setGeometry(vp.left(), vp.bottom() + 1, vp.width(), footer);
}

void TcxGridDBTableView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    updateGeometries();
    // Follows the layout, since it needs the viewport's new width.
    if (m_columnAutoWidth) fitColumnsToWidth();
}

void TcxGridDBTableView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // Moves within a row, and moves that came from the dataset, are not reported.
    if (m_syncing || !current.isValid() || current.row() == previous.row()) return;
    TDataSet* ds = m_controller.DataSet();
    if (!ds || !ds->Active()) return;
    dispatchEvent(this, [&] {
        // Row 4 is RecNo 5. The dataset moves before the event, so handlers read the newly focused
        // record.
        if (ds->RecNo() != current.row() + 1) ds->setRecNo(current.row() + 1);
        emit FocusedRecordChanged();
    });
}

void TcxGridDBTableView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && currentIndex().isValid() && m_editable) {
        bool toggled = false;
        dispatchEvent(
            this, [&] { toggled = ToggleCheckBox(currentIndex().row(), Columns(currentIndex().column())); });
        // Space is used up only if a box was toggled; otherwise it goes on as an ordinary key.
        if (toggled) return;
    }
    bool eaten = false;
    // Keys without text, such as the arrows, raise no KeyPress.
    if (!event->text().isEmpty())
        dispatchEvent(this, [&] {
            QChar ch = event->text().at(0);
            emit KeyPress(ch);
            // A handler eats the key by setting the character to null; otherwise the original
            // event goes to the table.
            eaten = ch.isNull();
        });
    if (!eaten) QTableView::keyPressEvent(event);
}

void TcxGridDBTableView::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    // Opening a popup or switching windows is not entering the grid, so neither raises Enter; Exit
    // follows the same rule.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        dispatchEvent(this, [this] { emit Enter(); });
}

void TcxGridDBTableView::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        dispatchEvent(this, [this] { emit Exit(); });
}

} // namespace talvo::vcl
