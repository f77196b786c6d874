/*
 * Runs a modal window that inserts, shows, saves or deletes one record of the caller's query.
 * NovoRegistro, ExcluiRegistro and ConsultaRegistro store that query in MainTable, which the other
 * methods then work on, so one of them has to come first. Saving and deleting both go through
 * AplicaEmTransacao with the OnCommit callback that FormCreate prepares. Closing the window asks
 * about unsaved changes.
 */
#include "C_DetailGrid2.h"

#include "ui_C_DetailGrid2.h"

#include "C_EntryGrid2.h"

#include "data/U_Datamodule_Library.h"
#include "data/U_Rotinas.h"

#include "core/Exception.h"
#include "db/TDataSource.h"
#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "db/Transacao.h"
#include "lang/TsiLang.h"
#include "lang/TsiLangDispatcher.h"
#include "vcl/Control.h"
#include "vcl/DataBinding.h"
#include "vcl/Dialogs.h"
#include "vcl/TApplication.h"
#include "vcl/TBevel.h"
#include "vcl/TCustomEdit.h"
#include "vcl/TDBGrid.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPanel.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TSpeedButton.h"
#include "vcl/TToolBar.h"

#include <QApplication>
#include <QMetaMethod>

using namespace talvo;
using namespace talvo::vcl;
using talvo::lang::TsiLang;

TF_DetailGrid2::TF_DetailGrid2(QWidget* owner) : TDetailGridForm(owner) {
    buildControls();
    siLang_F_DetailGrid2 = CriaIdiomaDetalhe(this, QStringLiteral("siLang_F_DetailGrid2"), false);
}

// The ui object is only a local holder of pointers. takeControls has to pick them up before it
// goes out of scope; the widgets themselves live on as children of the window.
void TF_DetailGrid2::buildControls() {
    Ui::TF_DetailGrid2 ui;
    ui.setupUi(this);
    setBorderStyle(TBorderStyle::bsSizeable);
    setBorderIcons(true, true, false);
    setPosition(TPosition::poScreenCenter);
    takeControls(ui, QKeySequence(Qt::ALT | Qt::Key_Return));
}

void TF_DetailGrid2::cancelaEdicao() {
    CancelaEstadoEdicao(MainTable);
}

// The query is stored before Novo, which inserts into it, and the insert comes before ShowModal so
// that the window opens on the new record.
void TF_DetailGrid2::NovoRegistro(db::TQuery* MTable) {
    lePermissoes();
    m_viewMode.undo(this);
    habilitaNovo();
    MainTable = MTable;
    SaveObjectsNow = false;
    Novo();
    ShowModal();
    cancelaEdicao();
}

void TF_DetailGrid2::ExcluiRegistro(db::TQuery* MTable) {
    if (MessageDlg(QStringLiteral("Deseja excluir registro?"), TMsgDlgType::mtConfirmation,
                   {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) != mrYes)
        return;
    // Set only after a Yes, so a refused delete leaves the earlier MainTable in place.
    MainTable = MTable;
    AplicaEmTransacao(MainTable, true, OnCommit, [this] { Cancela(); });
}

// The buttons and their menu items are locked together, since either would start a save or an
// insert. Afterwards all four are enabled, whatever their state was before.
void TF_DetailGrid2::ConsultaRegistro(db::TQuery* MTable) {
    MainTable = MTable;
    for (QObject* o : std::initializer_list<QObject*>{B_Grava, B_Novo})
        static_cast<QWidget*>(o)->setEnabled(false);
    Grava1->setEnabled(false);
    Novo1->setEnabled(false);
    try {
        ShowModal();
    } catch (...) {
        // The window object can be shown again after an error, so the controls are unlocked before
        // the exception goes on.
        B_Grava->setEnabled(true);
        B_Novo->setEnabled(true);
        Grava1->setEnabled(true);
        Novo1->setEnabled(true);
        throw;
    }
    B_Grava->setEnabled(true);
    B_Novo->setEnabled(true);
    Grava1->setEnabled(true);
    Novo1->setEnabled(true);
}

void TF_DetailGrid2::Novo() {
    MainTable->Insert();
}

void TF_DetailGrid2::Grava() {
    // A save from the keyboard or menu may leave the focus in a field, so its text is handed over
    // before the record is applied.
    ExecutaOnExit();
    AplicaEmTransacao(MainTable, false, OnCommit, [this] { Altera(); });
}

void TF_DetailGrid2::ExecutaOnExit() {
    HandOverFocusedField(this, false);
}

void TF_DetailGrid2::FormCreate() {
    // Empty callbacks let a save or cancel run when the caller has set none. A callback assigned
    // before this point is replaced.
    OnCommit = [](bool) {};
    OnCancel = [] {};
    m_viewMode.SavedObjectsCount = 0;
    LigaIdiomaDetalhe(siLang_F_DetailGrid2);
}

void TF_DetailGrid2::FormShow() {
    if (!FirstTabField) return;
    try {
        if (FirstTabField->isEnabled() && FirstTabField->isVisible()) FirstTabField->setFocus();
    } catch (...) {
        // Focusing the first field is a convenience; the window works without it.
    }
}

void TF_DetailGrid2::FormClose(TCloseAction& action) {
    if (!MainTable || NO_Update || !MainTable->CachedUpdates()) return;
    // UpdatesPending covers changes posted to the cache, RegistroAlterado those still in the
    // current record; the question is skipped only if both find nothing.
    if (!MainTable->UpdatesPending() && !RegistroAlterado(MainTable)) return;
    const TModalResult answer =
        MessageDlg(QStringLiteral("Dados alterados. Deseja gravar o registro?"), TMsgDlgType::mtConfirmation,
                   {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbCancel});
    RespondeFechamento(
        this, answer, action, [this] { Grava(); }, [this] { Cancela(); });
}

void TF_DetailGrid2::B_NovoClick() {
    if (NO_Insert) return;
    // If the save throws, Novo is not reached and the user stays on the current record.
    Grava();
    Novo();
    // The window is already open, so the signal is sent by hand for its listeners to treat the new
    // record like a fresh showing.
    emit OnShow();
}

void TF_DetailGrid2::B_GravaClick() {
    Grava();
    Close();
}
