#include "C_PesquisaGlobal2.h"

#include "search/Layout.h"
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

using namespace talvo;
using namespace talvo::vcl;
using layout::named;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* owner) : TForm(owner) {
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    setCaption(QStringLiteral("Pesquisa "));
    setPosition(TPosition::poScreenCenter);
    setClientWidth(705);
    setClientHeight(440);

    TToolBar* bar = layout::toolBar(this, 705);
    B_OK = layout::button(bar, "B_OK", "&OK", {0, 0, 70, 26});
    B_Cancela = layout::button(bar, "B_Cancela", "&Cancela", {70, 0, 70, 26});
    B_Tabela = layout::button(bar, "B_Tabela", "&Tabela", {140, 0, 70, 26});
    B_Tabela->setVisible(false);

    Panel_Pesquisa = named<TPanel>(this, "Panel_Pesquisa", {0, 37, 705, 60});
    ComboBox1 = named<TComboBox>(Panel_Pesquisa, "ComboBox1", {8, 6, 180, 24});
    ComboBox1->setStyle(TComboBoxStyle::csDropDownList);
    ComboBox2 = named<TComboBox>(Panel_Pesquisa, "ComboBox2", {192, 6, 110, 24});
    ComboBox2->setStyle(TComboBoxStyle::csDropDownList);
    ComboBox2->setItems(SearchCondition::Operators);
    Word_Search = named<TEdit>(Panel_Pesquisa, "Word_Search", {306, 6, 300, 24});
    B_Pesquisar = layout::button(Panel_Pesquisa, "B_Pesquisar", "&Pesquisar", {612, 6, 86, 24});
    RadioButton1 = named<TRadioButton>(Panel_Pesquisa, "RadioButton1", {8, 34, 100, 20});
    RadioButton1->setCaption(QStringLiteral("&Maiúsculas"));
    RadioButton1->setChecked(true);
    RadioButton2 = named<TRadioButton>(Panel_Pesquisa, "RadioButton2", {112, 34, 100, 20});
    RadioButton2->setCaption(QStringLiteral("Mi&núsculas"));
    RadioButton3 = named<TRadioButton>(Panel_Pesquisa, "RadioButton3", {216, 34, 100, 20});
    RadioButton3->setCaption(QStringLiteral("&Idêntico"));

    Query = new db::TQuery(this);
    Query->setObjectName(QStringLiteral("Query"));
    DataSource1 = new db::TDataSource(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSource1->setDataSet(Query);
    DBGrid1 = named<TDBGrid>(this, "DBGrid1", {0, 97, 705, 343});
    DBGrid1->setDataSource(DataSource1);
    DBGrid1->setReadOnly(true);
    DBGrid1->setOptions(dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgRowSelect |
                        dgAlwaysShowSelection);

    PopupMenu1 = new TPopupMenu(this, QStringLiteral("PopupMenu1"));
    Pesquisar1 = PopupMenu1->AddItem("Pesquisar1", "&Pesquisar", QKeySequence(Qt::Key_F3));
    OK1 = PopupMenu1->AddItem("OK1", "OK", QKeySequence(Qt::Key_Return));
    Cancela1 = PopupMenu1->AddItem("Cancela1", "Cancela", QKeySequence(Qt::Key_Escape));
    setPopupMenu(PopupMenu1);
    PopupMenu2 = new TPopupMenu(this, QStringLiteral("PopupMenu2"));
    Localizar1 = PopupMenu2->AddItem("Localizar1", "&Localizar", QKeySequence(Qt::Key_Return));
    setControlPopupMenu(Word_Search, PopupMenu2);
}

SearchCondition::CaseMode TF_PesquisaGlobal2::caseMode() const {
    if (RadioButton2->isChecked()) return SearchCondition::CaseMode::Minusculas;
    if (RadioButton3->isChecked()) return SearchCondition::CaseMode::Identico;
    return SearchCondition::CaseMode::Maiusculas;
}

Variant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                 pgStyle Style) {
    this->ResultField = ResultField;
    Query->Close();
    SearchQuery::setLines(Query, SearchCondition::wrapped(SQL));
    Query->Open();
    const bool search = Style == pgWordSearch;
    B_Pesquisar->setVisible(search);
    Panel_Pesquisa->setVisible(search);
    Pesquisar1->setEnabled(search);
    if (search) {
        QStringList fields;
        for (int i = 0; i < Query->FieldCount(); ++i)
            fields << Query->Fields(i)->FieldName();
        ComboBox1->setItems(fields);
        ComboBox1->setItemIndex(DefaultField - 1);
        ComboBox2->setItemIndex(DefaultOperator - 1);
    }

    Variant result;
    try {
        if (ShowModal() == mrOk) result = Query->Fields(ResultField - 1)->Value();
    } catch (...) {
        Query->Close();
        throw;
    }
    Query->Close();
    return result;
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
