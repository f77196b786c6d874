#pragma once

#include "db/TDataSet.h"

#include <QList>

namespace talvo::vcl {

class TDBGrid;

// The rows selected in a multi-select grid, as bookmarks kept in the dataset's order (not the order in
// which they were clicked).
class TBookmarkList {
public:
    explicit TBookmarkList(TDBGrid* grid) : m_grid(grid) {}

    int Count() const { return int(m_items.size()); }
    talvo::db::TBookmark Items(int index) const { return m_items.value(index); }
    talvo::db::TBookmark operator[](int index) const { return Items(index); }
    // Whether the dataset's current record is selected; setting adds or removes it.
    bool CurrentRowSelected() const;
    void setCurrentRowSelected(bool selected);
    bool Find(const talvo::db::TBookmark& bookmark) const;
    void Clear();
    // Drops bookmarks whose records no longer exist; tells whether there were any.
    bool Refresh();

private:
    friend class TDBGrid;
    void insert(const talvo::db::TBookmark& bookmark);
    void remove(const talvo::db::TBookmark& bookmark);
    talvo::db::TDataSet* dataSet() const;

    TDBGrid* m_grid;
    QList<talvo::db::TBookmark> m_items;
};

} // namespace talvo::vcl
