#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

namespace talvo::db {
class TField;
}

namespace talvo::vcl {

class TDBGrid;

// The title of a grid column.
class TColumnTitle {
public:
    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption) { m_caption = caption; }
    Qt::Alignment Alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment; }

private:
    QString m_caption;
    Qt::Alignment m_alignment = Qt::AlignLeft;
};

// A column of a TDBGrid: the field it shows, title, width, alignment, visibility, read-only.
class TColumn : public QObject {
    Q_OBJECT
public:
    explicit TColumn(TDBGrid* grid);

    TDBGrid* Grid() const { return m_grid; }
    int Index() const;
    QString FieldName() const { return m_fieldName; }
    void setFieldName(const QString& name);
    // The grid's dataset field of that name, or null.
    talvo::db::TField* Field() const;
    TColumnTitle* Title() { return &m_title; }
    const TColumnTitle* Title() const { return &m_title; }
    int Width() const { return m_width; }
    void setWidth(int width);
    Qt::Alignment Alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    bool Visible() const { return m_visible; }
    void setVisible(bool visible);
    bool ReadOnly() const { return m_readOnly; }
    // A read-only column is never edited in place.
    void setReadOnly(bool readOnly);

    // Title caption as shown: the title, or the field's display label.
    QString caption() const;

private:
    friend class TDBGrid;
    void changed();
    TDBGrid* m_grid;
    QString m_fieldName;
    TColumnTitle m_title;
    int m_width = 64;
    Qt::Alignment m_alignment = {};
    bool m_visible = true;
    bool m_readOnly = false;
};

// The columns of a grid, in display order. A grid without columns shows every visible field.
class TDBGridColumns {
public:
    explicit TDBGridColumns(TDBGrid* grid) : m_grid(grid) {}
    int Count() const { return int(m_columns.size()); }
    TColumn* Items(int index) const { return m_columns.value(index); }
    TColumn* operator[](int index) const { return Items(index); }
    TColumn* Add();
    // Adds a column for a field with title, width and alignment.
    TColumn* Add(const QString& fieldName, const QString& title = {}, int width = 64,
                 Qt::Alignment alignment = {});
    void Clear();
    // Columns made from the fields (a grid without designed columns).
    bool State() const { return m_default; }

private:
    friend class TDBGrid;
    TDBGrid* m_grid;
    QList<TColumn*> m_columns;
    bool m_default = false;
};

} // namespace talvo::vcl
