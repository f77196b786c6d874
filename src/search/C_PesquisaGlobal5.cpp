/*
 * Shows a wrapped statement with an optional ordering and returns one value of the chosen row.
 * Open loads the query and records in Tag whether the search panel is in use, which the show
 * handler reads to place the focus. A search that leaves a single row goes straight on to OK, and
 * ROWID is kept out of both the grid and the column list.
 */
#include "C_PesquisaGlobal5.h"

#include "ui_C_PesquisaGlobal5.h"

#include "search/SearchDialogWiring.h"
#include "search/SearchQuery.h"

#include "db/TDataSource.h"
#include "db/TQuery.h"
#include "vcl/DataSetModel.h"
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

// Tests for a second row by stepping once instead of counting. With one row, Next reaches Eof and
// the result is true; with two, it lands on the second and the result is false. Both ways end on
// the first row, which is the one the caller would read. An empty query gives false, so the dialog
// stays open.
bool AceitaLinhaUnica(db::TQuery* query) {
    if (query->IsEmpty()) return false;
    query->First();
    query->Next();
    if (!query->Eof()) {
        query->First();
        return false;
    }
    query->First();
    return true;
}

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* owner) : TWordSearchForm(owner) {
    Ui::TF_PesquisaGlobal5 ui;
    ui.setupUi(this);
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    setPosition(TPosition::poScreenCenter);
    takeSearchControls(ui, SearchCondition::Operators5);
    B_Localizar = ui.B_Localizar;
    DBGrid1 = ui.DBGrid1;
    SearchDialogWiring::setUpGrid(DBGrid1);

    std::tie(Query, DataSource1) = SearchDialogWiring::createData(this);

    std::tie(Localizar1, Localizar2) = criaMenus({"Localizar1", "&Localizar"}, {"Localizar2", "Localizar"});
}

Variant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                 pgStyle Style, const QString& OrderField) {
    this->ResultField = ResultField;
    SearchQuery::openLines(Query, SearchCondition::wrapped(SQL, OrderField));

    const bool search = Style == pgWordSearch;
    B_Localizar->setVisible(search);
    Panel_Pesquisa->setVisible(search);
    Localizar1->setEnabled(search);
    if (search) {
        ComboBox1->setItems(SearchQuery::fieldNames(Query));
        // The default is selected while ROWID is still listed, so DefaultField counts that column
        // too if the statement has it.
        ComboBox1->setItemIndex(DefaultField - 1);
        for (int i = 0; i < ComboBox1->count(); ++i) {
            if (ComboBox1->itemText(i).toUpper() == QLatin1String("ROWID")) {
                ComboBox1->removeItem(i);
                // The loop ends here because removing an item shifts the later ones; only the
                // first match is taken out.
                break;
            }
        }
        ComboBox2->setItemIndex(DefaultOperator - 1);
        Tag = 1;
    } else {
        Tag = 0;
    }

    return SearchQuery::showModalValue(this, Query, ResultField);
}

void TF_PesquisaGlobal5::FormShow() {
    if (Tag == 1) {
        Word_Search->SetFocus();
        Word_Search->SelectAll();
    } else {
        DBGrid1->setFocus();
    }
}

// Names are compared in upper case, so rowid is hidden as well.
void TF_PesquisaGlobal5::QueryAfterOpen(db::TDataSet* dataSet) {
    bool hidden = false;
    for (int i = 0; i < dataSet->FieldCount(); ++i) {
        if (dataSet->Fields(i)->FieldName().toUpper() == QLatin1String("ROWID")) {
            dataSet->Fields(i)->setVisible(false);
            hidden = true;
        }
    }
    // The grid read the field list as the query opened, before this handler ran.
    if (hidden) DBGrid1->model()->refresh();
    // The grid columns have a visibility of their own, set after the refresh so that it applies to
    // the current columns.
    for (int i = 0; i < DBGrid1->Columns()->Count(); ++i) {
        TColumn* column = DBGrid1->Columns()->Items(i);
        if (column->FieldName().toUpper() == QLatin1String("ROWID")) column->setVisible(false);
    }
}

void TF_PesquisaGlobal5::B_LocalizarClick() {
    SearchQuery::search(Query, ComboBox1->Text(), ComboBox2->Text(), Word_Search->Text(), caseMode());
    if (AceitaLinhaUnica(Query)) B_OKClick();
}

void TF_PesquisaGlobal5::Word_SearchChange() {
    B_Localizar->setEnabled(!Word_Search->Text().isEmpty());
}

void TF_PesquisaGlobal5::DBGrid1DblClick() {
    B_OKClick();
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(TColumn* column) {
    SearchQuery::orderAscending(Query, column->FieldName());
}

void TF_PesquisaGlobal5::Localizar1Click() {
    B_LocalizarClick();
    // The search may already have accepted a single row, so the focus moves only while the form is
    // still visible.
    if (isVisible()) DBGrid1->setFocus();
}

void TF_PesquisaGlobal5::Localizar2Click() {
    B_LocalizarClick();
}
