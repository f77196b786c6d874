#pragma once

#include "vcl/DataBinding.h"
#include "vcl/DataSetModel.h"

#include <QPointer>
#include <QStyleOptionViewItem>
#include <QTableView>

class QPainter;

namespace talvo::vcl {

class TcxGridDBTableView;

enum class TcxSummaryKind { skNone, skSum, skMin, skMax, skCount, skAverage };

// A column of a grid pack view: caption, field, width, visibility, and optionally a check box or a
// lookup list editor.
class TcxGridDBColumn : public QObject {
    Q_OBJECT
public:
    explicit TcxGridDBColumn(TcxGridDBTableView* view, const QString& name = {});

    TcxGridDBTableView* GridView() const { return m_view; }
    int Index() const;
    QString Caption() const { return m_caption; }
    // An assigned caption is the title even when empty; without one the title is the field's label.
    void setCaption(const QString& caption);
    bool CaptionAssigned() const { return m_captionAssigned; }
    QString FieldName() const { return m_fieldName; }
    void setFieldName(const QString& name);
    talvo::db::TField* Field() const;
    int Width() const { return m_width; }
    void setWidth(int width);
    bool Visible() const { return m_visible; }
    void setVisible(bool visible);
    Qt::Alignment Alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    // Band of a banded view (0 for the first band).
    int BandIndex() const { return m_bandIndex; }
    void setBandIndex(int index);
    // Shows the field as a check box: checked for ValueChecked, unchecked for ValueUnchecked.
    void setCheckBox(const QString& valueChecked, const QString& valueUnchecked);
    bool IsCheckBox() const { return m_checkBox; }
    QString ValueChecked() const { return m_valueChecked; }
    QString ValueUnchecked() const { return m_valueUnchecked; }
    // Shows the field through a list: the cell shows ListField of the list record whose KeyField holds
    // the field's value, and the in-place editor is a drop-down of ListField that writes the chosen
    // record's KeyField.
    void setLookup(talvo::db::TDataSource* listSource, const QString& keyField, const QString& listField);
    bool IsLookup() const { return !m_keyField.isEmpty(); }
    // The list's entries in list order: key and shown text.
    QList<QPair<Variant, QString>> LookupItems() const;
    // The shown text for a key (empty when no entry has it).
    QString LookupText(const Variant& key) const;
    // Whether the column can be edited when its view is editable (a check box toggles on a click).
    bool Editing() const { return m_editing; }
    void setEditing(bool editing);

private:
    void changed();
    TcxGridDBTableView* m_view;
    QString m_caption;
    QString m_fieldName;
    int m_width = 64;
    bool m_visible = true;
    bool m_captionAssigned = false;
    bool m_editing = true;
    Qt::Alignment m_alignment = {};
    int m_bandIndex = 0;
    bool m_checkBox = false;
    QPointer<talvo::db::TDataSource> m_listSource;
    QString m_keyField;
    QString m_listField;
    QString m_valueChecked = QStringLiteral("1");
    QString m_valueUnchecked = QStringLiteral("0");
};

// A footer summary: computed over all records of the view's data set for one column, shown in the
// footer with Format (a FormatFloat mask, e.g. ",0.00"; for counts "0").
struct TcxGridDBTableSummaryItem {
    TcxGridDBColumn* Column = nullptr;
    TcxSummaryKind Kind = TcxSummaryKind::skSum;
    QString Format;
    // Field summed; the column's field when empty.
    QString FieldName;
};

// The view's link to its data: data source, data set, record count, focused record.
class TcxGridDataController {
public:
    explicit TcxGridDataController(TcxGridDBTableView* view) : m_view(view) {}
    talvo::db::TDataSource* DataSource() const;
    void setDataSource(talvo::db::TDataSource* source);
    talvo::db::TDataSet* DataSet() const;
    // Records read so far (the view reads more as it scrolls).
    int RecordCount() const;
    int FocusedRecordIndex() const;
    void setFocusedRecordIndex(int index);
    // The value of a buffered record's field (by the column's field).
    Variant Values(int record, TcxGridDBColumn* column) const;

private:
    TcxGridDBTableView* m_view;
};

// The grid pack's table view over a data set (reads records on demand as it scrolls), with columns,
// an optional footer of summaries, custom cell drawing, cell double click and column header click. With
// no rows it shows the pack's "no data" text (localizable, see PackTexts).
class TcxGridDBTableView : public QTableView, public IDataAware {
    Q_OBJECT
public:
    explicit TcxGridDBTableView(QWidget* parent = nullptr);
    ~TcxGridDBTableView() override;

    TcxGridDataController* DataController() { return &m_controller; }
    int ColumnCount() const { return int(m_columns.size()); }
    TcxGridDBColumn* Columns(int index) const { return m_columns.value(index); }
    TcxGridDBColumn* CreateColumn(const QString& name = {});
    TcxGridDBColumn* GetColumnByFieldName(const QString& fieldName) const;
    TcxGridDBColumn* FocusedColumn() const;

    // Footer.
    bool FooterVisible() const { return m_footer; }
    void setFooterVisible(bool visible);
    QList<TcxGridDBTableSummaryItem>& FooterSummaryItems() { return m_summaries; }
    void addFooterSummary(TcxGridDBColumn* column, TcxSummaryKind kind, const QString& format,
                          const QString& fieldName = {});
    // The footer's text for a column (empty without a summary), as shown.
    QString FooterText(TcxGridDBColumn* column) const;
    void refreshSummaries();

    bool Editable() const { return m_editable; }
    void setEditable(bool editable);
    // Check box cells of an editable view toggle on a click or Space: the record's field changes
    // between the column's two values and is posted at once. Returns whether it toggled.
    bool ToggleCheckBox(int record, TcxGridDBColumn* column);
    // Columns share the view's width in proportion to their widths (on) or keep their own widths (off,
    // the default).
    bool ColumnAutoWidth() const { return m_columnAutoWidth; }
    void setColumnAutoWidth(bool on);
    // Fits every visible column's width to its title and the records read so far.
    void ApplyBestFit();
    // The text of a cell as shown (check box columns give their value, lookup columns the list text).
    QString DisplayText(int record, TcxGridDBColumn* column) const;
    QString NoDataText() const;

    DataSetModel* model() const { return m_model; }
    void bindDataSource(QObject* dataSource) override;
    void bindDataField(const QString&) override {}

    // Rebuilds the model's columns from Columns.
    void columnsChanged();

Q_SIGNALS:
    // Before a cell is drawn: set done to skip the default drawing; change option to change colours.
    void CustomDrawCell(talvo::vcl::TcxGridDBColumn* column, int record, QPainter* painter,
                        QStyleOptionViewItem& option, bool& done);
    void CellDblClick(talvo::vcl::TcxGridDBColumn* column, int record);
    void CellClick(talvo::vcl::TcxGridDBColumn* column, int record);
    // A click on a column's title.
    void ColumnHeaderClick(talvo::vcl::TcxGridDBColumn* column);
    void FocusedRecordChanged();
    void KeyPress(QChar& key);
    void Enter();
    void Exit();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void updateGeometries() override;
    // Height of a row of band captions above the column titles (none in a plain table view).
    virtual int bandRowHeight() const { return 0; }
    virtual void placeBandRow(const QRect&) {}
    void fitColumnsToWidth();

private:
    friend class TcxGridDBColumn;
    friend class TcxGridDataController;
    class Delegate;
    class Footer;

    DataSetModel* m_model;
    TcxGridDataController m_controller;
    QList<TcxGridDBColumn*> m_columns;
    QList<TcxGridDBTableSummaryItem> m_summaries;
    QHash<TcxGridDBColumn*, QString> m_footerTexts;
    Footer* m_footerWidget;
    bool m_footer = false;
    bool m_editable = false;
    bool m_columnAutoWidth = false;
    bool m_syncing = false;
};

} // namespace talvo::vcl
