#pragma once

#include "search/SearchCondition.h"
#include "search/SearchDialogWiring.h"

#include "vcl/TForm.h"

#include <QStringList>

#include <utility>

namespace talvo::db {
class TDataSource;
class TQuery;
} // namespace talvo::db
namespace talvo::vcl {
class TComboBox;
class TEdit;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TRadioButton;
class TSpeedButton;
} // namespace talvo::vcl

// What the search dialogs that write the row condition themselves (TF_PesquisaGlobal2, TF_PesquisaGlobal5,
// TF_PesquisaGlobal5Report) share: the result query, the search panel with its column, operator and case
// choices, OK and Cancel with their menu items, and the two pop-up menus. Each dialog keeps its search.
class TWordSearchForm : public talvo::vcl::TForm {
    Q_OBJECT
public:
    explicit TWordSearchForm(QWidget* owner = nullptr);

    talvo::db::TQuery* Query;
    talvo::db::TDataSource* DataSource1;
    talvo::vcl::TSpeedButton* B_OK;
    talvo::vcl::TSpeedButton* B_Cancela;
    talvo::vcl::TPanel* Panel_Pesquisa;
    talvo::vcl::TComboBox* ComboBox1;
    talvo::vcl::TComboBox* ComboBox2;
    talvo::vcl::TEdit* Word_Search;
    talvo::vcl::TRadioButton* RadioButton1;
    talvo::vcl::TRadioButton* RadioButton2;
    talvo::vcl::TRadioButton* RadioButton3;
    talvo::vcl::TPopupMenu* PopupMenu1;
    talvo::vcl::TMenuItem* OK1;
    talvo::vcl::TMenuItem* Cancela1;
    talvo::vcl::TPopupMenu* PopupMenu2;

    SearchCondition::CaseMode caseMode() const;

public Q_SLOTS:
    virtual void B_OKClick();
    virtual void B_CancelaClick();
    virtual void OK1Click();
    virtual void Cancela1Click();

protected:
    // The search panel's controls from the stored layout, with the operators offered in their order.
    template <class Ui> void takeSearchControls(const Ui& ui, const QStringList& operators);
    // Makes the two pop-up menus (PopupMenu2 pops up over the search word) and gives back the dialog's own
    // items: `search` of PopupMenu1 and `find` of PopupMenu2.
    std::pair<talvo::vcl::TMenuItem*, talvo::vcl::TMenuItem*> criaMenus(SearchDialogWiring::Item search,
                                                                        SearchDialogWiring::Item find);

private:
    void setOperators(const QStringList& operators);
};

template <class Ui> void TWordSearchForm::takeSearchControls(const Ui& ui, const QStringList& operators) {
    B_OK = ui.B_OK;
    B_Cancela = ui.B_Cancela;
    Panel_Pesquisa = ui.Panel_Pesquisa;
    ComboBox1 = ui.ComboBox1;
    ComboBox2 = ui.ComboBox2;
    setOperators(operators);
    Word_Search = ui.Word_Search;
    RadioButton1 = ui.RadioButton1;
    RadioButton2 = ui.RadioButton2;
    RadioButton3 = ui.RadioButton3;
}
