/*
 * Runs a browse window from first display to printing, around one main query and the query that
 * carries the filter. FormShow stores the filter query's SQL as the base text, applies the
 * permissions and opens the main query. Each filter run hands the dialog that base text together
 * with the last accepted criterion and order, so these stored strings link one run to the next.
 * Title clicks rewrite the query's SQL in place and record the order for the next run. The queries
 * and the grid or view pointers must be set from outside, the queries before FormShow.
 */
#include "C_EntryGrid2.h"

#include "ui_C_EntryGrid2.h"

#include "U_Listagem.h"
#include "U_Listagem5.h"

#include "search/C_FiltroGlobal.h"
#include "search/SqlText.h"
#include "search/TitleOrdering.h"

#include "core/Exception.h"
#include "core/TStringList.h"
#include "db/TDataSource.h"
#include "db/TQuery.h"
#include "db/TUpdateSQL.h"
#include "vcl/Control.h"
#include "vcl/Dialogs.h"
#include "vcl/TApplication.h"
#include "vcl/TBevel.h"
#include "vcl/TDBGrid.h"
#include "vcl/TDBGridColumn.h"
#include "vcl/TListBox.h"
#include "vcl/TMemo.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPanel.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TSpeedButton.h"
#include "vcl/TToolBar.h"
#include "vcl/TcxGridDBBandedTableView.h"
#include "vcl/TcxGridDBTableView.h"

#include <memory>

using namespace talvo;
using namespace talvo::vcl;

namespace {

// NVL turns an unset package value into 0, so a right that was never restricted counts as granted.
const QString kPermissoes = QStringLiteral(
    "SELECT NVL(talvo.pkg_talvo.get_NO_INSERT,0) NO_INSERT, NVL(talvo.pkg_talvo.get_NO_UPDATE,0) NO_UPDATE, "
    "NVL(talvo.pkg_talvo.get_NO_DELETE,0) NO_DELETE from DUAL");

// Lets unique_ptr release a form through Free() instead of delete, on every way out of the scope,
// exceptions included.
struct FormDeleter {
    void operator()(TForm* form) const { form->Free(); }
};

} // namespace

TPermissoes TPermissoes::Le(QObject* owner) {
    std::unique_ptr<db::TQuery> query(new db::TQuery(owner));
    query->SQL().add(kPermissoes);
    query->setKeptForSession(true);
    query->Open();
    TPermissoes p;
    // Only an exact 1 forbids: a null becomes 0 in the SELECT, 0 == 1 is false, and the insert
    // stays allowed.
    p.NO_Insert = query->FieldByName(QStringLiteral("NO_INSERT"))->AsFloat() == 1;
    p.NO_Update = query->FieldByName(QStringLiteral("NO_UPDATE"))->AsFloat() == 1;
    p.NO_Delete = query->FieldByName(QStringLiteral("NO_DELETE"))->AsFloat() == 1;
    return p;
}

TF_EntryGrid2::TF_EntryGrid2(QWidget* owner) : TForm(owner) {
    buildControls();
}

TF_EntryGrid2::~TF_EntryGrid2() = default;

void TF_EntryGrid2::buildControls() {
    // The Ui object lasts only for this call. The widgets it creates belong to the form, so the
    // pointers copied from it stay valid as long as the form keeps them.
    Ui::TF_EntryGrid2 ui;
    ui.setupUi(this);
    setPosition(TPosition::poScreenCenter);
    Panel_ToolBar = ui.Panel_ToolBar;
    Bevel_Panel = ui.Bevel_Panel;
    Panel_TopToolBar = ui.Panel_TopToolBar;
    ToolBar1 = ui.ToolBar1;
    B_Novo = ui.B_Novo;
    B_Altera = ui.B_Altera;
    B_Exclui = ui.B_Exclui;
    B_Filtro = ui.B_Filtro;
    B_Print = ui.B_Print;
    B_Sair = ui.B_Sair;

    PopupMenu1 = new TPopupMenu(this, QStringLiteral("PopupMenu1"));
    Novo1 = PopupMenu1->AddItem("Novo1", "&Novo", QKeySequence(Qt::Key_Insert));
    Altera1 = PopupMenu1->AddItem("Altera1", "&Altera", QKeySequence(Qt::ALT | Qt::Key_Return));
    Exclui1 = PopupMenu1->AddItem("Exclui1", "&Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete));
    PopupMenu1->AddItem("N1", "-");
    Filtro1 = PopupMenu1->AddItem("Filtro1", "&Filtro", QKeySequence(Qt::CTRL | Qt::Key_F));
    Imprime1 = PopupMenu1->AddItem("Imprime1", "&Imprime", QKeySequence(Qt::CTRL | Qt::Key_P));
    PopupMenu1->AddItem("N2", "-");
    Sair1 = PopupMenu1->AddItem("Sair1", "&Sair", QKeySequence(Qt::ALT | Qt::Key_F4));
    PopupMenu1->AddItem("N3", "-");
    Permissoes1 = PopupMenu1->AddItem("Permissoes1", QStringLiteral("Permissões"));
    setPopupMenu(PopupMenu1);
}

// Call it before FormShow, which takes the base SQL from this query. A null pointer there falls
// back to MainTable.
void TF_EntryGrid2::SetMaintableFiltro(db::TQuery* query) {
    MainTableFiltro = query;
}

void TF_EntryGrid2::FormCreate() {}

void TF_EntryGrid2::FormShow() {
    if (!MainTableFiltro) MainTableFiltro = MainTable;
    // Taken before any filter or title order has changed the text, because filtra and
    // AtualizaValueFields both build on it.
    if (MainTableFiltro) SQL_INICIAL_Filtro = MainTableFiltro->SQL().text();
    Application()->ProcessMessages();

    const TPermissoes p = TPermissoes::Le(this);
    NO_Insert = p.NO_Insert;
    NO_Update = p.NO_Update;
    NO_Delete = p.NO_Delete;
    B_Novo->setEnabled(!NO_Insert);
    // A missing update right changes only the caption. The button stays enabled, so the user can
    // still open the record to look at it.
    B_Altera->setCaption(NO_Update ? QStringLiteral("&Visualiza") : QStringLiteral("&Altera"));
    B_Exclui->setEnabled(!NO_Delete);
    // The menu handlers emit the button's Click signal directly, which does not check whether the
    // button is enabled. A forbidden action must therefore be disabled on its menu item too.
    Novo1->setEnabled(B_Novo->isEnabled());
    Altera1->setEnabled(B_Altera->isEnabled());
    Exclui1->setEnabled(B_Exclui->isEnabled());

    if (MainTable) MainTable->Open();
}

void TF_EntryGrid2::FormDestroy() {
    if (MainTable) MainTable->Close();
}

void TF_EntryGrid2::FormKeyPress(QChar& key) {
    if (key == QLatin1Char('\r')) {
        // Clearing the key, which is passed by reference, consumes Enter so that only the focus
        // move remains.
        key = QChar();
        SelectNext(true);
    }
}

// Runs the filter dialog, hidden when `oculto` is set, and reopens the query only if the resulting
// SQL differs from the current text. An unchanged text leaves the query and the stored criterion,
// order and condition as they were.
void TF_EntryGrid2::filtra(const QString& condicao, bool oculto) {
    if (!MainTableFiltro) return;
    const QString anterior = MainTableFiltro->SQL().text();

    std::unique_ptr<TF_FiltroGlobal, FormDeleter> dialog(
        TForm::Create<TF_FiltroGlobal>(Application()->Handle()));
    // The dialog starts from the base SQL, not the filtered text, so conditions of an earlier run
    // come in only through the stored criterion and extra condition.
    dialog->SQL_MAINTABLE = SQL_INICIAL_Filtro;
    dialog->MemoWhere->setText(ULTIMO_CRITERIO_Filtro);
    dialog->CONDICAO_EXTRA = condicao;
    TStringList ordem;
    ordem.SetCommaText(ULTIMO_ORDER_BY_Filtro);
    dialog->ListFieldOrderSelect->setItems(ordem.Lines());

    const QString novo = dialog->Filtro(MainTableFiltro, oculto);
    // Whatever is needed later is copied out here, because reset() below destroys the dialog
    // before the query is touched.
    const QList<QList<Variant>> parametros = dialog->ParametersValues;
    dialog->ParametersValues.clear();
    const QString criterio = dialog->MemoWhere->Text();
    const QString ordenacao = TStringList(dialog->ListFieldOrderSelect->Items()).CommaText();
    const QString condicaoFinal = dialog->CONDICAO_EXTRA;
    dialog.reset();

    // Compared as written: a criterion that only changes letter case selects other rows.
    if (novo == anterior) return;
    ULTIMO_CRITERIO_Filtro = criterio;
    ULTIMO_ORDER_BY_Filtro = ordenacao;
    // Only a hidden run replaces the stored condition. B_FiltroClick passes it back in, so a
    // condition set by AplicaFiltro still applies when the user filters by hand.
    if (oculto) ULTIMA_CONDICAO_EXTRA = condicaoFinal;

    TCursorGuard hourglass;
    MainTableFiltro->SQL().setText(novo);
    // Each row holds value, parameter name and field type, in that order: (10, "P1", t) finds P1,
    // gives it type t and then the value 10. This has to follow setText, since the names refer to
    // the new SQL. Names not found are skipped.
    for (const QList<Variant>& row : parametros) {
        if (db::TParam* param = MainTableFiltro->Params().FindParam(row.at(1).asString())) {
            param->setDataType(db::TFieldType(row.at(2).asInteger()));
            param->setValue(row.at(0));
        }
    }
    MainTableFiltro->Open();
}

void TF_EntryGrid2::B_FiltroClick() {
    filtra(ULTIMA_CONDICAO_EXTRA, false);
}

void TF_EntryGrid2::AplicaFiltro(const QString& condicao) {
    filtra(condicao, true);
}

void TF_EntryGrid2::OrdenaPorTitulo(db::TQuery* query, const QString& fieldName) {
    TCursorGuard hourglass;
    // The ordered lines are built before clear(), as they derive from the query's own SQL.
    const QStringList lines = TitleOrdering::entryGrid(SqlText::text(query->SQL().lines()), fieldName);
    query->SQL().clear();
    for (const QString& line : lines)
        query->SQL().add(line);
    query->Open();
    // Being static, the method finds the window by walking up the query's parents and stops at the
    // nearest TF_EntryGrid2. The order is stored only if that window filters this very query, so
    // ordering another grid in it does not alter the filter's order.
    for (QObject* o = query->parent(); o; o = o->parent()) {
        if (auto* window = qobject_cast<TF_EntryGrid2*>(o)) {
            if (window->MainTableFiltro == query)
                window->ULTIMO_ORDER_BY_Filtro = TitleOrdering::entryGridOrderName(fieldName);
            break;
        }
    }
}

void TF_EntryGrid2::OnCliqueTitulo(TColumn* column) {
    // A column without a field falls back to the grid's data set. A data set that is not a TQuery
    // gives null, and the click does nothing.
    auto* query =
        qobject_cast<db::TQuery*>(column->Field() ? column->Field()->DataSet() : column->Grid()->DataSet());
    if (query) OrdenaPorTitulo(query, column->FieldName());
}

void TF_EntryGrid2::AtualizaValueFields(const QString& chaveUnica) {
    db::TQuery fresh(this);
    // With "ID" as key the text becomes SELECT * FROM ( base ) WHERE ID = :pChaveUnica. The base
    // SQL must therefore be usable as a subquery, and chaveUnica must name both a column of it and
    // a field of MainTable.
    fresh.SQL().add(QStringLiteral("SELECT * FROM ( ") + SQL_INICIAL_Filtro + QStringLiteral(" )"));
    fresh.SQL().add(QStringLiteral(" WHERE ") + chaveUnica + QStringLiteral(" = :pChaveUnica"));
    // The key parameter is recognised by name, the others take type and value from MainTable's
    // parameter at the same position. With two parameters in the base text, 0 and 1 are copied and
    // 2 is the key.
    for (int i = 0; i < fresh.ParamCount(); ++i) {
        db::TParam& param = fresh.Params().Items(i);
        if (param.Name().compare(QLatin1String("pChaveUnica"), Qt::CaseInsensitive) == 0) {
            const db::TField* key = MainTable->FieldByName(chaveUnica);
            param.setDataType(key->DataType());
            param.setValue(key->Value());
        } else if (i < MainTable->ParamCount()) {
            const db::TParam& source = MainTable->Params().Items(i);
            param.setDataType(source.DataType());
            param.setValue(source.Value());
        }
    }
    fresh.Open();
    if (fresh.IsEmpty()) return;
    // Only the current row takes the database's values: other rows' pending changes stay pending.
    QList<Variant> values;
    // Fields are paired by position, not name. If MainTable has 12 fields and the fresh row 10,
    // fields 10 and 11 keep their present values.
    for (int i = 0; i < MainTable->FieldCount(); ++i)
        values << (i < fresh.FieldCount() ? fresh.Fields(i)->Value() : MainTable->Fields(i)->Value());
    MainTable->RefreshRecord(values);
}

namespace {

// Builds a listing from a grid or view, titles it after the window and shows its preview; the report is
// destroyed once the preview closes, also when building or previewing fails.
template <typename Listing, typename Source> void imprimeListagem(Source* fonte, const QString& caption) {
    std::unique_ptr<Listing> listagem(new Listing(talvo::vcl::Application()));
    listagem->CriaRelatorio(fonte);
    listagem->QRLabel1->setCaption(QStringLiteral("Listagem ") + caption);
    listagem->Preview();
}

} // namespace

// The first usable source wins: Grid, then the table view, then the banded view. A view pointer
// that is null or of another type falls through to the next test, and with no source nothing is
// printed.
void TF_EntryGrid2::B_PrintClick() {
    if (Grid)
        imprimeListagem<TF_Listagem>(Grid, Caption());
    else if (auto* view = qobject_cast<talvo::vcl::TcxGridDBTableView*>(cxGridTV))
        imprimeListagem<TF_Listagem5>(view, Caption());
    else if (auto* banded = qobject_cast<talvo::vcl::TcxGridDBBandedTableView*>(cxGridBandTV))
        imprimeListagem<TF_Listagem5>(banded, Caption());
}

void TF_EntryGrid2::B_SairClick() {
    Close();
}

void TF_EntryGrid2::B_AlteraClick() {}

void TF_EntryGrid2::B_ExcluiClick() {}

// This and the menu handlers below go through the button's signal, so a menu item runs whatever is
// connected to its button.
void TF_EntryGrid2::Novo1Click() {
    emit B_Novo->Click();
}

void TF_EntryGrid2::Altera1Click() {
    emit B_Altera->Click();
}

void TF_EntryGrid2::Exclui1Click() {
    emit B_Exclui->Click();
}

void TF_EntryGrid2::Filtro1Click() {
    emit B_Filtro->Click();
}

void TF_EntryGrid2::Imprime1Click() {
    emit B_Print->Click();
}

void TF_EntryGrid2::Sair1Click() {
    emit B_Sair->Click();
}
