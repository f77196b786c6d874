/*
 * Runs a modal window for one record of the caller's query, asks its questions in the library's
 * active language and can reorder a grid by a clicked title. The three entry methods set
 * MainTable, on which saving, deleting and closing then work. Unlike in TF_DetailGrid2, Grava does
 * not hand over the focused field, so the click handlers and FormClose call ExecutaOnExit
 * beforehand.
 */
#include "C_DetailGrid5.h"

#include "ui_C_DetailGrid5.h"

#include "C_EntryGrid2.h"

#include "data/U_Rotinas.h"
#include "search/SqlText.h"
#include "search/TitleOrdering.h"

#include "core/Exception.h"
#include "db/TDataSource.h"
#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "lang/TsiLang.h"
#include "lang/TsiLangDispatcher.h"
#include "vcl/Control.h"
#include "vcl/Dialogs.h"
#include "vcl/TApplication.h"
#include "vcl/TBevel.h"
#include "vcl/TDBGrid.h"
#include "vcl/TDBGridColumn.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPanel.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TSpeedButton.h"
#include "vcl/TToolBar.h"

using namespace talvo;
using namespace talvo::vcl;

TF_DetailGrid5::TF_DetailGrid5(QWidget* owner) : TDetailGridForm(owner) {
    buildControls();
    siLang_F_DetailGrid5 = CriaIdiomaDetalhe(this, QStringLiteral("siLang_F_DetailGrid5"), true);
}

void TF_DetailGrid5::buildControls() {
    Ui::TF_DetailGrid5 ui;
    ui.setupUi(this);
    setBorderStyle(TBorderStyle::bsSingle);
    setPosition(TPosition::poScreenCenter);
    Template_Separator1 = ui.Template_Separator1;
    Template_Separator2 = ui.Template_Separator2;
    takeControls(ui, QKeySequence(Qt::Key_Return));
}

// Called at creation and again before a question is shown, so a window created before the data
// module existed can still be linked in time.
void TF_DetailGrid5::ligaIdioma() {
    LigaIdiomaDetalhe(siLang_F_DetailGrid5);
}

void TF_DetailGrid5::NovoRegistro(db::TQuery* MTable) {
    MainTable = MTable;
    lePermissoes();
    m_viewMode.undo(this);
    habilitaNovo();
    MainTable = MTable;
    SaveObjectsNow = false;
    Novo();
    ShowModal();
    CancelaEstadoEdicao(MainTable);
}

// With Pergunta false no dialog appears and Retorno decides: mrYes deletes at once, and other
// values leave the record alone.
void TF_DetailGrid5::ExcluiRegistro(db::TQuery* MTable, bool Pergunta, int Retorno) {
    if (Pergunta) ligaIdioma();
    const int answer = Pergunta
                           ? MessageDlg(siLang_F_DetailGrid5->GetTextOrDefault(QStringLiteral("IDS_0")),
                                        TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo})
                           : Retorno;
    if (answer != mrYes) return;
    MainTable = MTable;
    AplicaEmTransacao(MainTable, true, OnCommit, [this] { Cancela(); });
}

void TF_DetailGrid5::ConsultaRegistro(db::TQuery* MTable) {
    MainTable = MTable;
    // The earlier states are kept because a button may already be disabled: if B_Novo was off
    // before the consultation, it is off again afterwards.
    const bool grava = B_Grava->isEnabled(), novo = B_Novo->isEnabled();
    const bool grava1 = Grava1->isEnabled(), novo1 = Novo1->isEnabled();
    B_Grava->setEnabled(false);
    B_Novo->setEnabled(false);
    Grava1->setEnabled(false);
    Novo1->setEnabled(false);
    // Shared by the normal and the exception path, so both put back the same four states.
    auto restore = [&] {
        B_Grava->setEnabled(grava);
        B_Novo->setEnabled(novo);
        Grava1->setEnabled(grava1);
        Novo1->setEnabled(novo1);
    };
    try {
        ShowModal();
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void TF_DetailGrid5::Novo() {
    MainTable->Insert();
}

// Code that calls this directly must run ExecutaOnExit first, or text still being typed in the
// focused field may be missing from the saved record.
void TF_DetailGrid5::Grava() {
    AplicaEmTransacao(MainTable, false, OnCommit, [this] { Altera(); });
}

void TF_DetailGrid5::ExecutaOnExit() {
    HandOverFocusedField(this, true);
}

void TF_DetailGrid5::OrdenaPorTitulo(db::TQuery* query, const QString& fieldName) {
    TCursorGuard hourglass;
    // The new lines are worked out before the clear below, which empties the text they are built
    // from.
    const QStringList lines = TitleOrdering::detailGrid(query->SQL().lines(), fieldName);
    query->SQL().clear();
    for (const QString& line : lines)
        query->SQL().add(line);
    query->Open();
}

void TF_DetailGrid5::CliqueTitulo(TColumn* column) {
    // A grid without a dataset, or on one that is not a TQuery, gives null here and the click does
    // nothing.
    auto* query = qobject_cast<db::TQuery*>(column->Grid()->DataSet());
    if (query) OrdenaPorTitulo(query, column->FieldName());
}

void TF_DetailGrid5::FormCreate() {
    OnCommit = [](bool) {};
    OnCancel = [] {};
    // Remembers the control that is active at creation, so that FormShow can return the focus to
    // it at a later showing.
    FirstTabField = ActiveControl();
    ligaIdioma();
}

void TF_DetailGrid5::FormShow() {
    if (FirstTabField && FirstTabField->isEnabled() && FirstTabField->isVisible()) FirstTabField->setFocus();
}

void TF_DetailGrid5::FormClose(TCloseAction& action) {
    if (!MainTable || NO_Update) return;
    // Done before the test for changes, so that a value typed last and still in the focused field
    // counts. Outside edit and insert there is no open record to receive it.
    if (MainTable->State() == db::dsEdit || MainTable->State() == db::dsInsert) ExecutaOnExit();
    // Without cached updates there is nothing to ask about. With them, the question appears if the
    // cache holds updates or the current record differs.
    if (!MainTable->CachedUpdates() || (!MainTable->UpdatesPending() && !RegistroAlterado(MainTable))) return;
    ligaIdioma();
    const TModalResult answer =
        MessageDlg(siLang_F_DetailGrid5->GetTextOrDefault(QStringLiteral("IDS_1")),
                   TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbCancel});
    // Grava can be passed as it is, because the focused field was already handed over above.
    RespondeFechamento(
        this, answer, action, [this] { Grava(); }, [this] { Cancela(); });
}

void TF_DetailGrid5::B_NovoClick() {
    if (NO_Insert) return;
    // The order is fixed: hand over the field, save the record, then insert. An exception in the
    // first two steps keeps the user on the current record.
    ExecutaOnExit();
    Grava();
    Novo();
    emit OnShow();
}

void TF_DetailGrid5::B_GravaClick() {
    ExecutaOnExit();
    // If this throws, Close is not reached and the window stays open with what the user typed.
    Grava();
    Close();
}
