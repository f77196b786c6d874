/*
 * Shows the rows of a caller's statement, wrapped so that a condition on one of its columns can be
 * added, and returns one value of the chosen row. Open runs the statement first and fills the
 * column list from the result; each search then passes the column, operator, text and case mode to
 * SearchQuery, which works on the same Query.
 */
#include "C_PesquisaGlobal2.h"

#include "ui_C_PesquisaGlobal2.h"

#include "search/SearchDialogWiring.h"
#include "search/SearchQuery.h"

#include "db/TDataSource.h"
#include "db/TQuery.h"
#include "vcl/TComboBox.h"
#include "vcl/TDBGrid.h"
#include "vcl/TDBGridColumn.h"
#include "vcl/TEdit.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TRadioButton.h"

#include <tuple>

using namespace talvo;
using namespace talvo::vcl;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* owner) : TWordSearchForm(owner) {
    Ui::TF_PesquisaGlobal2 ui;
    ui.setupUi(this);
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    setPosition(TPosition::poScreenCenter);
    takeSearchControls(ui, SearchCondition::Operators);
    B_Tabela = ui.B_Tabela;
    B_Pesquisar = ui.B_Pesquisar;
    DBGrid1 = ui.DBGrid1;
    SearchDialogWiring::setUpGrid(DBGrid1);

    std::tie(Query, DataSource1) = SearchDialogWiring::createData(this);

    std::tie(Pesquisar1, Localizar1) = criaMenus({"Pesquisar1", "&Pesquisar"}, {"Localizar1", "&Localizar"});
}

// ResultField, DefaultField and DefaultOperator count from 1, so a DefaultField of 1 selects item
// 0. With a style other than pgWordSearch the combos are left as they were.
Variant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                 pgStyle Style) {
    this->ResultField = ResultField;
    SearchQuery::openLines(Query, SearchCondition::wrapped(SQL));
    const bool search = Style == pgWordSearch;
    B_Pesquisar->setVisible(search);
    Panel_Pesquisa->setVisible(search);
    Pesquisar1->setEnabled(search);
    if (search) {
        // The names come from the open query, so this cannot move above openLines.
        ComboBox1->setItems(SearchQuery::fieldNames(Query));
        ComboBox1->setItemIndex(DefaultField - 1);
        ComboBox2->setItemIndex(DefaultOperator - 1);
    }

    return SearchQuery::showModalValue(this, Query, ResultField);
}

void TF_PesquisaGlobal2::FormShow() {
    // The edit is not visible when Open has hidden the search panel, and then it must not be given
    // the focus.
    if (Word_Search->isVisible() && Word_Search->isEnabled()) Word_Search->SetFocus();
}

void TF_PesquisaGlobal2::B_PesquisarClick() {
    SearchQuery::search(Query, ComboBox1->Text(), ComboBox2->Text(), Word_Search->Text(), caseMode());
}

void TF_PesquisaGlobal2::DBGrid1DblClick() {
    B_OKClick();
}

void TF_PesquisaGlobal2::DBGrid1TitleClick(TColumn* column) {
    SearchQuery::orderAscending(Query, column->FieldName());
}

void TF_PesquisaGlobal2::Pesquisar1Click() {
    B_PesquisarClick();
}

void TF_PesquisaGlobal2::Localizar1Click() {
    B_PesquisarClick();
}
