/*
 * Creates the objects that the search dialogs have in common and hands them back, keeping nothing
 * itself. The query, the data source and both menus get the dialog as owner, so callers must not
 * delete them. The three functions don't depend on one another.
 */
#include "SearchDialogWiring.h"

#include "db/TDataSource.h"
#include "db/TQuery.h"
#include "vcl/TDBGrid.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPopupMenu.h"

using namespace talvo;
using namespace talvo::vcl;

std::tuple<db::TQuery*, db::TDataSource*> SearchDialogWiring::createData(QObject* dialog) {
    auto* query = new db::TQuery(dialog);
    query->setObjectName(QStringLiteral("Query"));
    auto* dataSource = new db::TDataSource(dialog);
    dataSource->setObjectName(QStringLiteral("DataSource1"));
    dataSource->setDataSet(query);
    return {query, dataSource};
}

void SearchDialogWiring::setUpGrid(TDBGrid* grid) {
    grid->setReadOnly(true);
    // dgAlwaysShowSelection keeps the current row marked while the focus is elsewhere, such as in
    // the search word.
    grid->setOptions(dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgRowSelect |
                     dgAlwaysShowSelection);
}

std::tuple<TPopupMenu*, TMenuItem*, TMenuItem*, TMenuItem*, TPopupMenu*, TMenuItem*>
SearchDialogWiring::createMenus(QObject* dialog, Item search, Item find) {
    auto* menu = new TPopupMenu(dialog, QStringLiteral("PopupMenu1"));
    TMenuItem* searchItem = menu->AddItem(QString::fromUtf8(search.name), QString::fromUtf8(search.caption),
                                          QKeySequence(Qt::Key_F3));
    TMenuItem* ok = menu->AddItem(QStringLiteral("OK1"), QStringLiteral("OK"), QKeySequence(Qt::Key_Return));
    TMenuItem* cancel =
        menu->AddItem(QStringLiteral("Cancela1"), QStringLiteral("Cancela"), QKeySequence(Qt::Key_Escape));
    auto* wordMenu = new TPopupMenu(dialog, QStringLiteral("PopupMenu2"));
    TMenuItem* findItem = wordMenu->AddItem(QString::fromUtf8(find.name), QString::fromUtf8(find.caption),
                                            QKeySequence(Qt::Key_Return));
    // Four of the six are TMenuItem pointers, so the compiler won't notice a swapped order; it
    // must match the std::tie in TWordSearchForm::criaMenus.
    return {menu, searchItem, ok, cancel, wordMenu, findItem};
}
