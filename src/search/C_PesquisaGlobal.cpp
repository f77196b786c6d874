/*
 * Drives a look-up dialog over a statement the caller puts in Query, and orders a grid by a
 * clicked title. Showing the form opens the query, a search refills the parameter WordSearch and
 * reopens it, and accepting copies the current row into Results before the query closes. Code that
 * rewrites the statement saves the parameters first and puts them back by name.
 */
#include "C_PesquisaGlobal.h"

#include "ui_C_PesquisaGlobal.h"

#include "search/SearchDialogWiring.h"
#include "search/SqlText.h"
#include "search/TitleOrdering.h"

#include "core/Exception.h"
#include "db/TDataSource.h"
#include "db/TQuery.h"
#include "vcl/Dialogs.h"
#include "vcl/TDBGrid.h"
#include "vcl/TDBGridColumn.h"
#include "vcl/TEdit.h"
#include "vcl/TLabel.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TRadioButton.h"

#include <tuple>

using namespace talvo;
using namespace talvo::vcl;

namespace {

struct SavedParam {
    QString name;
    db::TFieldType type;
    Variant value;
};

// Takes copies, since the parameters belong to a statement that is about to be replaced.
QList<SavedParam> saveParams(const db::TQuery* query) {
    QList<SavedParam> saved;
    for (int i = 0; i < query->ParamCount(); ++i) {
        const db::TParam& p = query->Params().Items(i);
        saved.append({p.Name(), p.DataType(), p.Value()});
    }
    return saved;
}

// Leaves the query closed, so the caller decides when to open it. A saved parameter that the new
// text no longer has is skipped.
void setStatement(db::TQuery* query, const QStringList& lines, const QList<SavedParam>& params) {
    query->Close();
    query->SQL().clear();
    for (const QString& line : lines)
        query->SQL().add(line);
    for (const SavedParam& s : params) {
        if (db::TParam* p = query->Params().FindParam(s.name)) {
            p->setDataType(s.type);
            p->setValue(s.value);
        }
    }
}

} // namespace

// Does nothing when the grid shows something other than a TQuery or no column is given. The old
// lines and parameters are taken before anything changes, as they are the way back if the ordered
// statement fails to open.
void OrdenaGridPorTitulo(TDBGrid* grid, TColumn* column) {
    auto* query = qobject_cast<db::TQuery*>(grid->DataSet());
    if (!query || !column) return;
    TCursorGuard hourglass;
    const QStringList oldLines = query->SQL().lines();
    const QList<SavedParam> params = saveParams(query);
    const QString statement = TitleOrdering::pesquisaGlobal(SqlText::text(oldLines), column->FieldName());
    try {
        setStatement(query, {statement}, params);
        query->Open();
    } catch (const EAbort&) {
        // An abort is silent by convention, so it passes on before the general handler can show
        // its message.
        throw;
    } catch (const Exception&) {
        MessageDlg(QStringLiteral("Erro no filtro!"), TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
        setStatement(query, oldLines, params);
        query->Open();
        // The message has been shown and the old rows are back; the abort only stops the calling
        // action.
        Abort();
    }
}

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* owner) : TForm(owner) {
    Ui::TF_PesquisaGlobal ui;
    ui.setupUi(this);
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    setPosition(TPosition::poScreenCenter);
    B_OK = ui.B_OK;
    B_Cancela = ui.B_Cancela;
    B_Tabela = ui.B_Tabela;
    Panel_Pesquisa = ui.Panel_Pesquisa;
    Label1 = ui.Label1;
    RadioButton1 = ui.RadioButton1;
    RadioButton2 = ui.RadioButton2;
    RadioButton3 = ui.RadioButton3;
    Word_Search = ui.Word_Search;
    B_Pesquisar = ui.B_Pesquisar;
    DBGrid1 = ui.DBGrid1;
    SearchDialogWiring::setUpGrid(DBGrid1);

    std::tie(Query, DataSource1) = SearchDialogWiring::createData(this);
    Query->setDatabaseName(QStringLiteral("Data_Base"));

    std::tie(PopupMenu1, Pesquisar1, OK1, Cancela1, PopupMenu2, Localizar1) =
        SearchDialogWiring::createMenus(this, {"Pesquisar1", "&Pesquisar"}, {"Localizar1", "&Localizar"});
    setControlPopupMenu(DBGrid1, PopupMenu1);
    setControlPopupMenu(Panel_Pesquisa, PopupMenu2);
}

// Needs a statement with the parameter WordSearch. With neither RadioButton2 nor RadioButton3
// checked the mode is Conteudo.
void TF_PesquisaGlobal::setWordSearch() {
    using Mode = SearchCondition::WordMode;
    const Mode mode = RadioButton2->isChecked()   ? Mode::IniciadoPor
                      : RadioButton3->isChecked() ? Mode::FinalizadoPor
                                                  : Mode::Conteudo;
    Query->ParamByName(QStringLiteral("WordSearch"))
        .setAsString(SearchCondition::wordSearchPattern(Word_Search->Text(), mode));
}

// The caller compares a name with the typed words: both sides are folded, so that accents and case
// on either side do not hide a row.
void TF_PesquisaGlobal::foldWordSearch() {
    const QStringList lines = Query->SQL().lines();
    QStringList folded;
    for (const QString& line : lines)
        folded << SearchCondition::foldWordSearch(line);
    if (folded != lines) setStatement(Query, folded, saveParams(Query));
}

// Folding comes before the parameter is filled because it replaces the statement. The text is
// cleared first, so the rows shown at the start are those for an empty pattern.
void TF_PesquisaGlobal::FormShow() {
    // A search fills the parameter WordSearch, which the statement need not have when the flag is
    // off.
    Pesquisar1->setEnabled(WordSearch);
    Word_Search->setText(QString());
    if (WordSearch) {
        foldWordSearch();
        Panel_Pesquisa->setVisible(true);
        Word_Search->SetFocus();
        setWordSearch();
    } else {
        Panel_Pesquisa->setVisible(false);
    }
    Query->Close();
    Query->Open();
}

// The values are read while the query is still open, and it is closed on every way out. After a
// cancel, Results keeps the row accepted earlier.
Variant TF_PesquisaGlobal::Open() {
    Variant result;
    try {
        if (ShowModal() == mrOk) {
            // ResultField counts from 1, so 1 reads Fields(0).
            result = Query->Fields(ResultField - 1)->Value();
            Results.clear();
            for (int i = 0; i < Query->FieldCount(); ++i)
                Results << Query->Fields(i)->Value();
        }
    } catch (...) {
        Query->Close();
        throw;
    }
    Query->Close();
    return result;
}

// Index 1 reads Results.at(0). Before a first accepted row the list is empty, so every index
// throws.
Variant TF_PesquisaGlobal::GetResults(int index) const {
    if (index < 1 || index > Results.size())
        throw Exception(QStringLiteral("Coluna %1 fora do resultado da pesquisa.").arg(index));
    return Results.at(index - 1);
}

void TF_PesquisaGlobal::B_OKClick() {
    setModalResult(mrOk);
}

void TF_PesquisaGlobal::B_CancelaClick() {
    setModalResult(mrCancel);
}

void TF_PesquisaGlobal::B_PesquisarClick() {
    TCursorGuard hourglass;
    setWordSearch();
    Query->Close();
    Query->Open();
}

void TF_PesquisaGlobal::DBGrid1DblClick() {
    B_OKClick();
}

void TF_PesquisaGlobal::DBGrid1TitleClick(TColumn* column) {
    OrdenaGridPorTitulo(DBGrid1, column);
}

void TF_PesquisaGlobal::Pesquisar1Click() {
    B_PesquisarClick();
}

void TF_PesquisaGlobal::OK1Click() {
    B_OKClick();
}

void TF_PesquisaGlobal::Cancela1Click() {
    B_CancelaClick();
}

// Moves the focus on to the grid, so that the user can go through the rows found.
void TF_PesquisaGlobal::Localizar1Click() {
    B_PesquisarClick();
    DBGrid1->setFocus();
}
