#pragma once

#include "vcl/DataBinding.h"
#include "vcl/TBookmarkList.h"
#include "vcl/TDBGridColumn.h"

#include <QPointer>
#include <QTableView>

namespace talvo::db {
class TDataSource;
class TDataSet;
class TField;
} // namespace talvo::db

namespace talvo::vcl {

class DataSetModel;

enum TDBGridOption {
    dgEditing = 0x1,
    dgTitles = 0x2,
    dgIndicator = 0x4,
    dgColumnResize = 0x8,
    dgColLines = 0x10,
    dgRowLines = 0x20,
    dgTabs = 0x40,
    dgRowSelect = 0x80,
    dgAlwaysShowSelection = 0x100,
    dgConfirmDelete = 0x200,
    dgCancelOnExit = 0x400,
    dgMultiSelect = 0x800,
};
using TDBGridOptions = int;

// The classic data grid over a data source: one row per record (read on demand as it scrolls), columns
// as designed (Columns) or one per visible field. The grid's current row is the dataset's current
// record both ways. With dgMultiSelect, Ctrl+click and Shift+click select rows; SelectedRows keeps them
// as bookmarks in dataset order. Events: TitleClick(column), CellClick(column), DblClick, ColEnter,
// KeyPress, Enter, Exit.
//
// In a .ui: dynamic properties `dataSource` and, for designed columns, `columns`, a string list of
// "FIELD|Title|width|alignment|visible" entries (alignment L, R or C; width and the rest optional).
class TDBGrid : public QTableView, public IDataAware {
    Q_OBJECT
public:
    explicit TDBGrid(QWidget* parent = nullptr);
    ~TDBGrid() override;

    talvo::db::TDataSource* DataSource() const;
    void setDataSource(talvo::db::TDataSource* source);
    talvo::db::TDataSet* DataSet() const;

    TDBGridColumns* Columns() { return &m_columns; }
    // Builds the designed columns from "FIELD|Title|width|alignment|visible" entries.
    void setColumnList(const QStringList& entries);

    TDBGridOptions Options() const { return m_options; }
    void setOptions(TDBGridOptions options);
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);

    // Index of the current column among Columns.
    int SelectedIndex() const;
    void setSelectedIndex(int index);
    TColumn* SelectedColumn() const;
    talvo::db::TField* SelectedField() const;

    TBookmarkList* SelectedRows() { return &m_selected; }

    DataSetModel* model() const { return m_model; }

    void bindDataSource(QObject* dataSource) override;
    void bindDataField(const QString&) override {}

    // Re-reads the columns after designed columns changed.
    void layoutChanged();

Q_SIGNALS:
    void TitleClick(talvo::vcl::TColumn* column);
    void CellClick(talvo::vcl::TColumn* column);
    void DblClick();
    void ColEnter();
    void KeyPress(QChar& key);
    void KeyDown(int& key, Qt::KeyboardModifiers shift);
    void Enter();
    void Exit();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    friend class TColumn;
    friend class TBookmarkList;
    void syncToDataSet(int row);
    void rebuildDefaultColumns();
    talvo::db::TBookmark bookmarkOfRow(int row);
    int visualColumn(int columnIndex) const;

    DataSetModel* m_model;
    TDBGridColumns m_columns;
    TBookmarkList m_selected;
    QMetaObject::Connection m_stateConnection;
    TDBGridOptions m_options = dgEditing | dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines |
                               dgTabs | dgConfirmDelete | dgCancelOnExit;
    bool m_readOnly = false;
    bool m_syncing = false;
};

} // namespace talvo::vcl
