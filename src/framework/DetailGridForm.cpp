/*
 * Carries one record of the caller's query through a modal edit. AlteraRegistro reads the rights,
 * starts the edit and blocks until the window closes, while FormActivate switches to view mode if
 * SaveObjectsNow was set. takeControls must have run before, since the rights are applied to its
 * button and menu item.
 */
#include "framework/DetailGridForm.h"

#include "framework/C_EntryGrid2.h"
#include "framework/DetailWindowRoutines.h"

#include "db/TQuery.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TSpeedButton.h"

#include <QKeySequence>

#include <tuple>

using namespace talvo;
using namespace talvo::vcl;

TDetailGridForm::TDetailGridForm(QWidget* owner) : TForm(owner) {}

void TDetailGridForm::criaMenus(const QKeySequence& modifica) {
    // The order must match the returned tuple: swapped menu items share one type and would still
    // compile.
    std::tie(PopupMenu1, Novo1, Grava1, N1, Sair1, PopupMenu2, Adiciona1, Modifica1, Exclui1) =
        CriaMenusDetalhe(this, modifica);
    setPopupMenu(PopupMenu1);
}

void TDetailGridForm::lePermissoes() {
    const TPermissoes p = TPermissoes::Le(this);
    NO_Insert = p.NO_Insert;
    NO_Update = p.NO_Update;
    NO_Delete = p.NO_Delete;
}

void TDetailGridForm::habilitaNovo() {
    B_Novo->setEnabled(!NO_Insert);
    Novo1->setEnabled(!NO_Insert);
}

void TDetailGridForm::AlteraRegistro(db::TQuery* MTable) {
    MainTable = MTable;
    lePermissoes();
    m_viewMode.restoreShowHandler(this);
    habilitaNovo();
    SaveObjectsNow = NO_Update;
    Altera();
    ShowModal();
    // Leaves the caller's query out of edit state if the window closed with an edit still open.
    CancelaEstadoEdicao(MainTable);
}

void TDetailGridForm::Altera() {
    // A query already inserting or editing keeps its state.
    if (MainTable->State() == db::dsBrowse) MainTable->Edit();
}

void TDetailGridForm::Cancela() {
    CancelaEstadoEdicao(MainTable);
    MainTable->CancelUpdates();
}

void TDetailGridForm::FormActivate() {
    if (!SaveObjectsNow) return;
    if (!isVisible()) Show();
    m_viewMode.enter(this, B_Sair, Sair1);
    // Cleared so that later activations do not enter view mode again.
    SaveObjectsNow = false;
}

void TDetailGridForm::FormKeyPress(QChar& key) {
    DetailFormKeyPress(this, key);
}

void TDetailGridForm::B_SairClick() {
    Close();
}

void TDetailGridForm::Novo1Click() {
    emit B_Novo->Click();
}

void TDetailGridForm::Grava1Click() {
    emit B_Grava->Click();
}

void TDetailGridForm::Sair1Click() {
    emit B_Sair->Click();
}
