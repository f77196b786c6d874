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

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* owner) : TForm(owner) {
    Ui::TF_PesquisaGlobal2 ui;
    ui.setupUi(this);
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    setPosition(TPosition::poScreenCenter);
    B_OK = ui.B_OK;
    B_Cancela = ui.B_Cancela;
    B_Tabela = ui.B_Tabela;
    Panel_Pesquisa = ui.Panel_Pesquisa;
    ComboBox1 = ui.ComboBox1;
    ComboBox2 = ui.ComboBox2;
    ComboBox2->setItems(SearchCondition::Operators);
    Word_Search = ui.Word_Search;
    B_Pesquisar = ui.B_Pesquisar;
    RadioButton1 = ui.RadioButton1;
    RadioButton2 = ui.RadioButton2;
    RadioButton3 = ui.RadioButton3;
    DBGrid1 = ui.DBGrid1;
    SearchDialogWiring::setUpGrid(DBGrid1);

    std::tie(Query, DataSource1) = SearchDialogWiring::createData(this);

    std::tie(PopupMenu1, Pesquisar1, OK1, Cancela1, PopupMenu2, Localizar1) =
        SearchDialogWiring::createMenus(this, {"Pesquisar1", "&Pesquisar"}, {"Localizar1", "&Localizar"});
    setPopupMenu(PopupMenu1);
    setControlPopupMenu(Word_Search, PopupMenu2);
}

SearchCondition::CaseMode TF_PesquisaGlobal2::caseMode() const {
    return SearchQuery::caseMode(RadioButton2, RadioButton3);
}

Variant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                 pgStyle Style) {
    this->ResultField = ResultField;
    SearchQuery::openLines(Query, SearchCondition::wrapped(SQL));
    const bool search = Style == pgWordSearch;
    B_Pesquisar->setVisible(search);
    Panel_Pesquisa->setVisible(search);
    Pesquisar1->setEnabled(search);
    if (search) {
        ComboBox1->setItems(SearchQuery::fieldNames(Query));
        ComboBox1->setItemIndex(DefaultField - 1);
        ComboBox2->setItemIndex(DefaultOperator - 1);
    }

    return SearchQuery::showModalValue(this, Query, ResultField);
}

void TF_PesquisaGlobal2::FormShow() {
    if (Word_Search->isVisible() && Word_Search->isEnabled()) Word_Search->SetFocus();
}

void TF_PesquisaGlobal2::B_OKClick() {
    setModalResult(mrOk);
}

void TF_PesquisaGlobal2::B_CancelaClick() {
    setModalResult(mrCancel);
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

void TF_PesquisaGlobal2::OK1Click() {
    B_OKClick();
}

void TF_PesquisaGlobal2::Cancela1Click() {
    B_CancelaClick();
}

void TF_PesquisaGlobal2::Localizar1Click() {
    B_PesquisarClick();
}
