/*
 * Runs a look-up described by parametrosPesquisa and returns the chosen values as text, from one
 * row or from several marked ones. Open binds grid columns and combos to the fields of the
 * statement, and showing the form runs a first search. Each search starts again from the base
 * statement and adds the condition and, if there is an active field, the situation filter. The
 * marks live in the field SEL of Query, where coleta reads them. The parameters serve one run
 * only: Open resets them at its end, so they must be filled before each call.
 */
#include "C_PesquisaGlobal5Report.h"

#include "ui_C_PesquisaGlobal5Report.h"

#include "search/C_PesquisaGlobal5.h"
#include "search/SearchDialogWiring.h"
#include "search/SearchQuery.h"

#include "core/Exception.h"
#include "db/TDataSource.h"
#include "db/TQuery.h"
#include "db/TUpdateSQL.h"
#include "vcl/Dialogs.h"
#include "vcl/TCheckBox.h"
#include "vcl/TComboBox.h"
#include "vcl/TEdit.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TRadioButton.h"
#include "vcl/TcxGrid.h"
#include "vcl/TcxGridDBTableView.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <tuple>

using namespace talvo;
using namespace talvo::vcl;

namespace {
// Name of the mark field; the query must have it whenever multiple selection is used.
const QString kSel = QStringLiteral("SEL");
// Selected rows: white on dark blue.
const QColor kSelecionada(10, 36, 106);
} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* owner) : TWordSearchForm(owner) {
    Ui::TF_PesquisaGlobal5Report ui;
    ui.setupUi(this);
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    setPosition(TPosition::poScreenCenter);
    takeSearchControls(ui, SearchCondition::Operators5);
    B_Localizar = ui.B_Localizar;
    pnlAtivo = ui.pnlAtivo;
    chkAtivos = ui.chkAtivos;
    chkInativos = ui.chkInativos;
    grdPesquisa = ui.grdPesquisa;
    grdPesquisaDBTableView1 = ui.grdPesquisaDBTableView1;
    pnlMultiplasSelecao = ui.pnlMultiplasSelecao;
    btnSelecionarTodos = ui.btnSelecionarTodos;
    btnDesmarcarTodos = ui.btnDesmarcarTodos;
    btnInverterSelecao = ui.btnInverterSelecao;
    btnSelecionarTodos->setGlyph(style()->standardIcon(QStyle::SP_DialogApplyButton));
    btnDesmarcarTodos->setGlyph(style()->standardIcon(QStyle::SP_DialogCancelButton));
    btnInverterSelecao->setGlyph(style()->standardIcon(QStyle::SP_BrowserReload));

    std::tie(Query, DataSource1) = SearchDialogWiring::createData(this);
    // Marks stay in the local cache: the update object holds no statements.
    UpdateSQL1 = new db::TUpdateSQL(this);
    UpdateSQL1->setObjectName(QStringLiteral("UpdateSQL1"));
    Query->setCachedUpdates(true);
    Query->setUpdateObject(UpdateSQL1);

    std::tie(Localizar1, Localizar2) = criaMenus({"Localizar1", "&Localizar"}, {"Localizar2", "Localizar"});

    // Column 0 is the mark (a check box, the only column the user edits), then nine data columns, then
    // the hidden active column.
    grdPesquisaDBTableView1->setEditable(true);
    // Open reaches the columns by index, so the order of creation must stay: the mark is 0 and the
    // data columns start at 1.
    grdColunSelecionado = grdPesquisaDBTableView1->CreateColumn(QStringLiteral("grdColunSelecionado"));
    grdColunSelecionado->setCheckBox(QStringLiteral("1"), QStringLiteral("0"));
    grdColunSelecionado->setWidth(24);
    for (int i = 1; i <= DataColumns; ++i) {
        TcxGridDBColumn* column = grdPesquisaDBTableView1->CreateColumn(QStringLiteral("grdColuna%1").arg(i));
        column->setEditing(false);
        grdColunas << column;
    }
    grdAtivo = grdPesquisaDBTableView1->CreateColumn(QStringLiteral("grdAtivo"));
    grdAtivo->setEditing(false);
    grdAtivo->setVisible(false);
}

// Without an active field the panel is hidden and no row counts as inactive. Otherwise any value
// other than 1 does.
bool TF_PesquisaGlobal5Report::linhaInativa(int record) const {
    if (pnlAtivo->isHidden()) return false;
    return grdPesquisaDBTableView1->DataController()->Values(record, grdAtivo).asString() !=
           QLatin1String("1");
}

// Puts back the statement without earlier search conditions and leaves the query closed.
void TF_PesquisaGlobal5Report::preparaBase() {
    Query->Close();
    SearchQuery::setLines(Query, SearchCondition::wrappedReport(parametrosPesquisa.Sql));
}

// Gives no list after a cancel or an exception. An accepted dialog gives a list, which is empty
// when several rows were found and none was marked.
std::optional<QStringList> TF_PesquisaGlobal5Report::Open() {
    std::optional<QStringList> result;
    try {
        TParametrosPesquisa& p = parametrosPesquisa;
        const bool multi = p.utilizaMultiplasSelecao;
        pnlMultiplasSelecao->setVisible(multi);
        grdColunSelecionado->setVisible(multi);
        // This looks for the text anywhere in the statement, ignoring case. The name is stored in
        // parametrosPesquisa through the reference, so the searches use it too.
        if (p.nomeCampoAtivo.isEmpty() && p.Sql.toUpper().contains(QLatin1String("ATIVO")))
            p.nomeCampoAtivo = QStringLiteral("ATIVO");
        pnlAtivo->setVisible(!p.nomeCampoAtivo.isEmpty());
        grdAtivo->setFieldName(p.nomeCampoAtivo);

        preparaBase();
        // Opened before the dialog is shown because the columns and combos below are built from
        // its fields.
        Query->Open();

        B_Localizar->setVisible(true);
        Panel_Pesquisa->setVisible(true);
        Localizar1->setEnabled(true);
        QStringList entries;
        for (int i = 0; i < Query->FieldCount(); ++i) {
            const QString name = Query->Fields(i)->FieldName();
            entries << name;
            // With multiple selection field 0 falls on the mark column, so SEL has to be the first
            // field, and field 1 goes to column 1. Otherwise there is no mark field and field 0
            // goes to column 1. Fields past DataColumns get no grid column but are still offered
            // in the combo.
            const int column = multi ? i : i + 1;
            if (column <= DataColumns) grdPesquisaDBTableView1->Columns(column)->setFieldName(name);
        }
        // The active field has its own hidden column and check boxes, so it is neither offered for
        // searching nor counted as a data column.
        entries.removeIf([&](const QString& e) {
            return !p.nomeCampoAtivo.isEmpty() && e.toUpper() == p.nomeCampoAtivo.toUpper();
        });
        // With SEL and two data fields this is 3 + 0 = 3, and with two data fields alone 2 + 1 =
        // 3; either way columns 1 and 2 are shown. The count relies on the active field coming
        // after the data fields.
        const int firstHidden = int(entries.size()) + (multi ? 0 : 1);
        for (int i = 1; i <= DataColumns; ++i)
            grdPesquisaDBTableView1->Columns(i)->setVisible(i < firstHidden);
        if (multi) grdColunSelecionado->setCaption(QString());
        // In multiple selection SEL still counts here, as it is removed from the entries only
        // below.
        if (entries.size() > 3) {
            grdPesquisaDBTableView1->setColumnAutoWidth(false);
            grdPesquisaDBTableView1->ApplyBestFit();
        } else {
            grdPesquisaDBTableView1->setColumnAutoWidth(true);
        }
        if (multi) entries.removeIf([](const QString& e) { return e.toUpper() == kSel; });
        ComboBox1->setItems(entries);
        // DefaultField counts from 1 over the entries that remain, so SEL and the active field are
        // not included.
        ComboBox1->setItemIndex(int(p.DefaultField.asInteger()) - 1);
        ComboBox2->setItemIndex(int(p.DefaultOperator.asInteger()) - 1);
        Tag = 1;

        if (ShowModal() == mrOk) {
            result = coleta();
        }
    } catch (...) {
        // The multi-select search reports nothing of its own; the caller sees no list.
    }
    // Comes after coleta, which still needs ResultField and the selection mode.
    parametrosPesquisa = TParametrosPesquisa{};
    Query->Close();
    return result;
}

QStringList TF_PesquisaGlobal5Report::coleta() {
    const bool multi = parametrosPesquisa.utilizaMultiplasSelecao;
    // ResultField counts data fields from 1. A value of 1 reads Fields(1) with multiple selection,
    // stepping over SEL, and Fields(0) without it.
    const int index = int(parametrosPesquisa.ResultField.asInteger()) - (multi ? 0 : 1);
    QStringList values;
    if (multi) {
        Query->First();
        // A sole row is taken even if unmarked, because a search that finds one row accepts it
        // before the user can mark it.
        if (Query->RecordCount() == 1) {
            values << Query->Fields(index)->AsString();
        } else {
            for (Query->First(); !Query->Eof(); Query->Next())
                if (Query->FieldByName(kSel)->AsFloat() == 1) values << Query->Fields(index)->AsString();
        }
    } else {
        values << Query->Fields(index)->AsString();
    }
    return values;
}

// Starts with active rows only and searches at once, so a single match is accepted without any
// input.
void TF_PesquisaGlobal5Report::FormShow() {
    Word_Search->SetFocus();
    Word_Search->SelectAll();
    chkInativos->setChecked(false);
    chkAtivos->setChecked(true);
    B_LocalizarClick();
}

void TF_PesquisaGlobal5Report::B_LocalizarClick() {
    const bool ativoVisivel = !parametrosPesquisa.nomeCampoAtivo.isEmpty();
    // With both boxes clear no row could qualify, so the user is told and the present rows stay.
    if (ativoVisivel && !chkAtivos->Checked() && !chkInativos->Checked()) {
        MessageDlg(QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"),
                   TMsgDlgType::mtInformation, {TMsgDlgBtn::mbOK});
        return;
    }
    preparaBase();
    const QString line = SearchCondition::activeLine(parametrosPesquisa.nomeCampoAtivo, chkAtivos->Checked(),
                                                     chkInativos->Checked());
    // The situation line is passed only when there is an active field; a null pointer leaves the
    // filter out.
    SearchQuery::search(Query, ComboBox1->Text(), ComboBox2->Text(), Word_Search->Text(), caseMode(),
                        ativoVisivel ? &line : nullptr);
    if (AceitaLinhaUnica(Query)) B_OKClick();
}

void TF_PesquisaGlobal5Report::Word_SearchChange() {
    B_Localizar->setEnabled(!Word_Search->Text().isEmpty());
}

void TF_PesquisaGlobal5Report::chkAtivosClick() {
    // A change of the box while the form is hidden starts no search.
    if (isVisible()) B_LocalizarClick();
}

void TF_PesquisaGlobal5Report::chkInativosClick() {
    if (isVisible()) B_LocalizarClick();
}

// Walks the whole query and posts each mark, then returns to the row that was current. An empty
// query has no row to edit and is left alone.
void TF_PesquisaGlobal5Report::marca(Marca marca) {
    if (Query->IsEmpty()) return;
    const db::TBookmark atual = Query->GetBookmark();
    for (Query->First(); !Query->Eof(); Query->Next()) {
        db::TField* sel = Query->FieldByName(kSel);
        // Inverte turns any value other than 0 into 0, and 0 into 1, the value coleta looks for.
        const double valor = marca == Marca::Todos    ? 1
                             : marca == Marca::Nenhum ? 0
                                                      : (sel->AsFloat() != 0 ? 0 : 1);
        Query->Edit();
        sel->setAsFloat(valor);
        Query->Post();
    }
    Query->GotoBookmark(atual);
}

void TF_PesquisaGlobal5Report::btnSelecionarTodosClick() {
    marca(Marca::Todos);
}

void TF_PesquisaGlobal5Report::btnDesmarcarTodosClick() {
    marca(Marca::Nenhum);
}

void TF_PesquisaGlobal5Report::btnInverterSelecaoClick() {
    marca(Marca::Inverte);
}

void TF_PesquisaGlobal5Report::grdPesquisaDBTableView1CellDblClick(TcxGridDBColumn*, int record) {
    if (Query->IsEmpty()) return;
    // Makes the clicked record the focused one before the mark is written and the row accepted.
    grdPesquisaDBTableView1->DataController()->setFocusedRecordIndex(record);
    if (parametrosPesquisa.utilizaMultiplasSelecao) {
        Query->Edit();
        // Sets the mark instead of toggling it, so the clicked row is always in the result,
        // together with rows marked earlier.
        Query->FieldByName(kSel)->setAsFloat(1);
        Query->Post();
    }
    B_OKClick();
}

void TF_PesquisaGlobal5Report::grdPesquisaDBTableView1CustomDrawCell(TcxGridDBColumn*, int record,
                                                                     QPainter* painter,
                                                                     QStyleOptionViewItem& option, bool&) {
    QColor fundo = option.palette.color(QPalette::Base);
    if (option.state & QStyle::State_Selected) {
        fundo = kSelecionada;
        option.palette.setColor(QPalette::Highlight, kSelecionada);
        option.palette.setColor(QPalette::HighlightedText, Qt::white);
    } else {
        // Red text tells inactive rows apart; a selected row stays white on blue whatever its
        // situation.
        option.palette.setColor(QPalette::Text, linhaInativa(record) ? Qt::red : Qt::black);
    }
    painter->fillRect(option.rect, fundo);
}

void TF_PesquisaGlobal5Report::Localizar1Click() {
    B_LocalizarClick();
    // Skipped when the search has accepted a single row and the form is no longer visible.
    if (isVisible()) grdPesquisaDBTableView1->setFocus();
}

void TF_PesquisaGlobal5Report::Localizar2Click() {
    B_LocalizarClick();
}
