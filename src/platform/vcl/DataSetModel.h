#pragma once

#include "db/TDataSet.h"
#include "db/TDataSource.h"
#include "db/TField.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QSet>
#include <QStringList>

namespace talvo::vcl {

// A table model over the records a dataset has read so far: one row per buffered record, one column per
// field name given. It reads more records only when the view asks (canFetchMore/fetchMore as it
// scrolls), so opening a large query costs one screen of rows. Values are shown as the field formats
// them (DisplayFormat). Editing writes through the field, putting the dataset into edit state; what the
// field refuses goes to the application's exception handler.
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(QObject* parent = nullptr);

    void setDataSource(talvo::db::TDataSource* source);
    talvo::db::TDataSource* dataSource() const { return m_source; }
    talvo::db::TDataSet* dataSet() const;
    // The field names shown, in column order; empty shows every visible field.
    void setFieldNames(const QStringList& names);
    QStringList fieldNames() const;
    talvo::db::TField* field(int column) const;
    // Alignment per column (defaults: numbers right, the rest left).
    void setAlignment(int column, Qt::Alignment alignment);
    void setEditable(bool editable) { m_editable = editable; }
    // A read-only column is never edited in place, even in an editable model.
    void setColumnReadOnly(int column, bool readOnly);
    // Column titles; an empty entry shows the field's display label unless `assigned` marks it as set
    // (then the title stays blank).
    void setTitles(const QStringList& titles, const QList<bool>& assigned = {});
    // Rows read per fetch.
    static constexpr int kFetchBatch = 50;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // The text of a cell as shown.
    QString displayText(int row, int column) const;
    // Re-reads the shape (rows, columns) after the dataset changed.
    void refresh();

Q_SIGNALS:
    // The dataset's current record moved, or its records changed.
    void currentChanged(int row);

private:
    void onDataChange();
    void resolveFields();

    QPointer<talvo::db::TDataSource> m_source;
    QStringList m_names;
    QList<QPointer<talvo::db::TField>> m_fields;
    QHash<int, Qt::Alignment> m_alignment;
    QStringList m_titles;
    QList<bool> m_titleAssigned;
    QSet<int> m_readOnlyColumns;
    int m_rows = 0;
    bool m_fetching = false;
    bool m_editable = false;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace talvo::vcl
