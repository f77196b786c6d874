/*
 * Holds the steps that detail windows share: handing over pending input, Enter handling, menus and
 * captions, saving and the close answer. AplicaEmTransacao writes the query's cached change, and
 * RespondeFechamento turns the user's answer into a save, a discard or a window that stays open.
 * What differs between windows comes in as callbacks. Failures of a save reach the caller as
 * exceptions, except in RespondeFechamento, which displays them.
 */
#include "framework/DetailWindowRoutines.h"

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
#include "vcl/TCustomEdit.h"
#include "vcl/TDBGrid.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TSpeedButton.h"

#include <QApplication>
#include <QMetaMethod>

using namespace talvo;
using namespace talvo::vcl;
using talvo::lang::TsiLang;

void HandOverFocusedField(TForm* form, bool always) {
    QWidget* focused = QApplication::focusWidget();
    // Focus in another window counts as no focus, so that window's input is left alone.
    if (!focused || focused->window() != form) focused = nullptr;
    QWidget* control = focused ? controlOf(focused) : nullptr;
    auto* edit = qobject_cast<TCustomEdit*>(control);
    const bool dataAware = edit && dynamic_cast<IDataAware*>(edit);
    if (!dataAware && !always) return;
    if (!dataAware) {
        if (focused) focused->clearFocus();
        if (control && control->isEnabled() && control->isVisible()) control->setFocus();
        return;
    }

    // Take the exit handler that the window bound by name away while the focus leaves.
    const int exitSignal = edit->metaObject()->indexOfSignal("Exit()");
    // The handler is found by name: an edit called Edit1 leads to the form's method Edit1Exit().
    const QByteArray handlerName = edit->objectName().toLatin1() + "Exit()";
    const int handler = form->metaObject()->indexOfMethod(handlerName.constData());
    // disconnect returns false if no such connection existed, so `taken` makes sure that only a
    // handler really removed is called and connected again.
    const bool taken = handler >= 0 && QMetaObject::disconnect(edit, exitSignal, form, handler);
    // Runs after success and failure alike. The handler may have disabled or hidden the edit,
    // hence the test before the focus returns.
    auto giveBack = [&] {
        if (taken) QMetaObject::connect(edit, exitSignal, form, handler, Qt::DirectConnection);
        if (edit->isEnabled() && edit->isVisible()) edit->SetFocus();
    };
    try {
        focused->clearFocus();
        // Called directly, once the focus has left, so that an exception from the handler reaches
        // the catch below and then the caller.
        if (taken) form->metaObject()->method(handler).invoke(form, Qt::DirectConnection);
    } catch (...) {
        giveBack();
        throw;
    }
    giveBack();
}

void DetailFormKeyPress(TForm* form, QChar& key) {
    if (key != QLatin1Char('\r')) return;
    QWidget* focused = QApplication::focusWidget();
    QWidget* control = focused ? controlOf(focused) : nullptr;
    // The focus may sit on a child widget inside the grid, so the parents are searched up to the
    // form.
    for (QWidget* w = focused; w && w != form; w = w->parentWidget()) {
        if (auto* grid = qobject_cast<TDBGrid*>(w)) {
            // The grid keeps the key as well.
            const int count = grid->Columns()->Count();
            // With four columns, index 3 gives 4 < 4, which is false, and wraps to 0. A grid
            // without columns is left as it is.
            if (count > 0)
                grid->setSelectedIndex(grid->SelectedIndex() + 1 < count ? grid->SelectedIndex() + 1 : 0);
            return;
        }
    }
    // Checked before the key is cleared, because a multi-line edit needs Enter for its line break.
    if (auto* edit = qobject_cast<TCustomEdit*>(control); edit && edit->multiLine()) return;
    key = QChar();
    form->SelectNext(true);
}

void CancelaEstadoEdicao(db::TQuery* query) {
    // A null query is accepted, and one in any other state is not touched.
    if (query && (query->State() == db::dsEdit || query->State() == db::dsInsert)) query->Cancel();
}

// --- TF_DetailGrid2

TsiLang* CriaIdiomaDetalhe(TForm* form, const QString& name, bool botoes) {
    auto* l = new TsiLang(form, name);
    // The position in each list selects the language, so new entries must keep the order
    // Portuguese, Spanish, English.
    const QStringList novo{QStringLiteral("&Novo"), QStringLiteral("&Nuevo"), QStringLiteral("&New")};
    const QStringList sair{QStringLiteral("&Sair"), QStringLiteral("&Salir"), QStringLiteral("E&xit")};
    l->setCaptions(QStringLiteral("Novo1"), novo);
    // The keys are component names and have to match those given in CriaMenusDetalhe.
    l->setCaptions(QStringLiteral("Sair1"), sair);
    if (botoes) {
        l->setCaptions(QStringLiteral("B_Novo"), novo);
        l->setCaptions(QStringLiteral("B_Sair"), sair);
    }
    l->setCaptions(QStringLiteral("Adiciona1"),
                   {QStringLiteral("&Adiciona"), QStringLiteral("&Añade"), QStringLiteral("&Adds")});
    l->setCaptions(QStringLiteral("Exclui1"),
                   {QStringLiteral("&Exclui"), QStringLiteral("&Borra"), QStringLiteral("&Delete")});
    l->setStrings(QStringLiteral("IDS_0"),
                  {QStringLiteral("Deseja excluir registro?"), QStringLiteral("Desea borrar el registro?"),
                   QStringLiteral("Do you delete record?")});
    l->setStrings(QStringLiteral("IDS_1"),
                  {QStringLiteral("Dados alterados. Deseja gravar o registro?"),
                   QStringLiteral("Desea gravar el registro?"), QStringLiteral("Do you save record?")});
    return l;
}

std::tuple<TPopupMenu*, TMenuItem*, TMenuItem*, TMenuItem*, TMenuItem*, TPopupMenu*, TMenuItem*, TMenuItem*,
           TMenuItem*>
CriaMenusDetalhe(QObject* form, const QKeySequence& modifica) {
    auto* janela = new TPopupMenu(form, QStringLiteral("PopupMenu1"));
    TMenuItem* novo =
        janela->AddItem(QStringLiteral("Novo1"), QStringLiteral("&Novo"), QKeySequence(Qt::Key_Insert));
    TMenuItem* grava = janela->AddItem(QStringLiteral("Grava1"), QStringLiteral("&Grava"),
                                       QKeySequence(Qt::CTRL | Qt::Key_S));
    TMenuItem* separador = janela->AddItem(QStringLiteral("N1"), QStringLiteral("-"));
    TMenuItem* sair =
        janela->AddItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::Key_Escape));
    auto* filhos = new TPopupMenu(form, QStringLiteral("PopupMenu2"));
    TMenuItem* adiciona = filhos->AddItem(QStringLiteral("Adiciona1"), QStringLiteral("&Adiciona"),
                                          QKeySequence(Qt::Key_Insert));
    TMenuItem* modificaItem =
        filhos->AddItem(QStringLiteral("Modifica1"), QStringLiteral("&Modifica"), modifica);
    TMenuItem* exclui = filhos->AddItem(QStringLiteral("Exclui1"), QStringLiteral("&Exclui"),
                                        QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // Callers unpack this by position, so a change of order must be made in their std::tie as
    // well.
    return {janela, novo, grava, separador, sair, filhos, adiciona, modificaItem, exclui};
}

void LigaIdiomaDetalhe(TsiLang* idioma) {
    // A dispatcher already set is kept, so repeated calls do no harm. Without the data module
    // nothing is linked, and a later call can still do it.
    if (!idioma->LangDispatcher() && DataModule_Library)
        idioma->setLangDispatcher(DataModule_Library->siLangDispatcher_Main);
}

void AplicaEmTransacao(db::TQuery* query, bool exclusao, const std::function<void(bool)>& onCommit,
                       const std::function<void()>& onFailure) {
    try {
        // The transaction ends (rolled back on failure) before onFailure puts the query right.
        db::Transacao transacao(*query->Database());
        // A query in neither edit nor insert state skips both branches, and just the updates
        // already cached are applied.
        if (exclusao)
            query->Delete();
        else if (query->State() == db::dsEdit || query->State() == db::dsInsert)
            query->Post();
        query->ApplyUpdates();
        // Runs before the commit, so if the callback throws, the applied updates are rolled back
        // with its own work.
        onCommit(exclusao);
        transacao.commit();
    } catch (...) {
        onFailure();
        throw;
    }
    // The cache is cleared only once the commit has succeeded; after a failure it is still there
    // for onFailure to deal with.
    query->CommitUpdates();
}

void RespondeFechamento(TForm* form, TModalResult answer, TCloseAction& action,
                        const std::function<void()>& grava, const std::function<void()>& cancela) {
    // `action` is changed only to keep the window open. After a successful save or a No, the value
    // the caller passed in decides.
    if (answer == mrYes) {
        try {
            grava();
        } catch (...) {
            // The failure is shown here and not passed on, so the caller learns of it only through
            // caNone.
            Application()->HandleException(form, std::current_exception());
            action = TCloseAction::caNone;
        }
    } else if (answer == mrNo) {
        cancela();
    } else {
        action = TCloseAction::caNone;
    }
}
