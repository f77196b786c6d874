#pragma once

#include <tuple>

class QObject;

namespace talvo::db {
class TDataSource;
class TQuery;
} // namespace talvo::db
namespace talvo::vcl {
class TDBGrid;
class TMenuItem;
class TPopupMenu;
} // namespace talvo::vcl

// What the search dialogs build the same way in their constructors: the result query with its data
// source, the read-only result grid and the two pop-up menus (the dialog's and the search word's). Where
// each menu pops up stays with the dialog. The parts come as tuples for std::tie into the dialog's members.
class SearchDialogWiring {
public:
    // The query "Query" and the data source "DataSource1" over it, both owned by the dialog.
    static std::tuple<talvo::db::TQuery*, talvo::db::TDataSource*> createData(QObject* dialog);

    // Read-only, whole rows selected, with titles, indicator, lines and resizable columns.
    static void setUpGrid(talvo::vcl::TDBGrid* grid);

    // A menu item's name and caption.
    struct Item {
        const char* name;
        const char* caption;
    };
    // "PopupMenu1" with `search` (F3), "OK1" (Enter) and "Cancela1" (Escape), and "PopupMenu2" with
    // `find` (Enter), in that order.
    static std::tuple<talvo::vcl::TPopupMenu*, talvo::vcl::TMenuItem*, talvo::vcl::TMenuItem*,
                      talvo::vcl::TMenuItem*, talvo::vcl::TPopupMenu*, talvo::vcl::TMenuItem*>
    createMenus(QObject* dialog, Item search, Item find);
};
