/*
 * Covers what the word search dialogs do without touching the statement: their menus, the case
 * choice, and OK and Cancel, which set the modal result. The controls come from
 * takeSearchControls, so a dialog has to call that before criaMenus or caseMode, which use them.
 */
#include "search/WordSearchForm.h"

#include "search/SearchQuery.h"

#include "vcl/TComboBox.h"
#include "vcl/TEdit.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPopupMenu.h"

#include <tuple>

using namespace talvo;
using namespace talvo::vcl;

TWordSearchForm::TWordSearchForm(QWidget* owner) : TForm(owner) {}

void TWordSearchForm::setOperators(const QStringList& operators) {
    ComboBox2->setItems(operators);
}

std::pair<TMenuItem*, TMenuItem*> TWordSearchForm::criaMenus(SearchDialogWiring::Item search,
                                                             SearchDialogWiring::Item find) {
    TMenuItem* proprioDaJanela = nullptr;
    TMenuItem* proprioDaPalavra = nullptr;
    std::tie(PopupMenu1, proprioDaJanela, OK1, Cancela1, PopupMenu2, proprioDaPalavra) =
        SearchDialogWiring::createMenus(this, search, find);
    setPopupMenu(PopupMenu1);
    setControlPopupMenu(Word_Search, PopupMenu2);
    return {proprioDaJanela, proprioDaPalavra};
}

SearchCondition::CaseMode TWordSearchForm::caseMode() const {
    return SearchQuery::caseMode(RadioButton2, RadioButton3);
}

void TWordSearchForm::B_OKClick() {
    setModalResult(mrOk);
}

void TWordSearchForm::B_CancelaClick() {
    setModalResult(mrCancel);
}

void TWordSearchForm::OK1Click() {
    // Calls the virtual handler, so the menu item follows a dialog that overrides B_OKClick.
    B_OKClick();
}

void TWordSearchForm::Cancela1Click() {
    B_CancelaClick();
}
