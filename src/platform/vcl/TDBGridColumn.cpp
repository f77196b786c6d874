/*
 * Keeps a grid's columns and tells the grid to lay itself out again when one changes. Column
 * setters store the value and go through changed(), which stays silent while the columns are the
 * ones made from fields. Adding the first designed column throws those away.
 */
#include "vcl/TDBGridColumn.h"

#include "db/TDataSet.h"
#include "vcl/DataSetModel.h"
#include "vcl/TDBGrid.h"

namespace talvo::vcl {

TColumn::TColumn(TDBGrid* grid) : QObject(grid), m_grid(grid) {}

// Searches by pointer; -1 means the column is not in the grid's list, and setReadOnly then leaves
// the model alone.
int TColumn::Index() const {
    const auto* cols = m_grid->Columns();
    for (int i = 0; i < cols->Count(); ++i)
        if (cols->Items(i) == this) return i;
    return -1;
}

void TColumn::setFieldName(const QString& name) {
    m_fieldName = name;
    changed();
}

talvo::db::TField* TColumn::Field() const {
    talvo::db::TDataSet* ds = m_grid->DataSet();
    return ds && ds->Active() ? ds->FindField(m_fieldName) : nullptr;
}

void TColumn::setWidth(int width) {
    m_width = width;
    changed();
}

void TColumn::setAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    changed();
}

void TColumn::setVisible(bool visible) {
    m_visible = visible;
    changed();
}

void TColumn::setReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    if (const int i = Index(); i >= 0) m_grid->model()->setColumnReadOnly(i, readOnly);
}

// Falls back from the title to the field's label, then to the bare field name when the dataset is
// closed.
QString TColumn::caption() const {
    if (!m_title.Caption().isEmpty()) return m_title.Caption();
    if (talvo::db::TField* f = Field()) return f->DisplayLabel();
    return m_fieldName;
}

void TColumn::changed() {
    if (!m_grid->Columns()->State()) m_grid->layoutChanged();
}

TColumn* TDBGridColumns::Add() {
    if (m_default) {
        Clear();
        m_default = false;
    }
    auto* c = new TColumn(m_grid);
    m_columns.append(c);
    m_grid->layoutChanged();
    return c;
}

TColumn* TDBGridColumns::Add(const QString& fieldName, const QString& title, int width,
                             Qt::Alignment alignment) {
    TColumn* c = Add();
    c->setFieldName(fieldName);
    // The title does not notify the grid; the setters after it do.
    c->Title()->setCaption(title);
    c->setWidth(width);
    c->setAlignment(alignment);
    return c;
}

void TDBGridColumns::Clear() {
    qDeleteAll(m_columns);
    m_columns.clear();
    m_default = false;
    m_grid->layoutChanged();
}

} // namespace talvo::vcl
