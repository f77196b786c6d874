#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

class QAbstractItemView;
class QObject;
class QWidget;

namespace talvo::db {
class TDataSet;
}
namespace talvo::vcl {
class TDBGrid;
class TcxGridDBTableView;
} // namespace talvo::vcl

namespace talvo::host {

// Drives a data grid as a user does: picks rows by a column's value, types into the current row's cell
// through its in-place editor and clicks column titles. Works on the classic TDBGrid and on the grid
// pack's table views, also when given the TcxGrid that shows one. Columns are named by their field.
// Whatever a user could not do (a read-only cell, a hidden column, no such row) throws
// std::runtime_error with the reason.
class GridDriver {
public:
    // `target` is the grid, the view or the pack's grid; `name` names it in messages.
    GridDriver(QObject* target, const QString& name);

    // Makes the rows whose column holds each value the grid's selection (the last one current). A grid
    // pack view selects one row at a time.
    void selectRows(const QString& column, const QStringList& values);
    // Opens the cell of the current row in the column, types the value (or, in a list editor, picks the
    // entry showing it) and leaves the cell with Enter, which writes it to the field.
    void setCell(const QString& column, const QString& value);
    // Clicks the title of the column, so that the grid's title click handler runs.
    void clickTitle(const QString& column);

private:
    QAbstractItemView* view() const;
    talvo::db::TDataSet* openDataSet() const;
    // The model column showing the field, or -1.
    int columnOf(const QString& field) const;
    int requireColumn(const QString& field) const;
    bool gridEditable() const;
    void requireUsable() const;
    QWidget* openEditor(int column);

    QPointer<talvo::vcl::TDBGrid> m_grid;
    QPointer<talvo::vcl::TcxGridDBTableView> m_view;
    QString m_name;
};

} // namespace talvo::host
