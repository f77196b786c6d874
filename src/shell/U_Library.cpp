/*
 * Keeps one context object alive between load and release and runs the library's calls against it.
 * LibraryLoad comes first, since the session binding, the commission window and the print calls
 * throw without that context. LibraryDBSync attaches the host's connection and installs the
 * exception handler, which LibraryExit removes before it deletes the context. After an exit, a new
 * LibraryLoad can build the context again.
 */
#include "shell/U_Library.h"

#include "commission/U_Tipo_Comissao.h"
#include "core/Exception.h"
#include "core/Variant.h"
#include "data/U_Datamodule_Library.h"
#include "data/U_Rotinas.h"
#include "db/TDataSource.h"
#include "db/TDatabase.h"
#include "shell/LibraryContext.h"
#include "shell/U_Erro.h"
#include "vcl/Dialogs.h"
#include "vcl/TApplication.h"
#include "vcl/TForm.h"
#include "vcl/TPopupMenu.h"
#include "waybill/U_Impressao_Frete_CTRC_Dorvalha.h"
#include "waybill/U_Impressao_Frete_CTRC_Quelmar.h"

#include <QCoreApplication>
#include <QDateTime>

#include <utility>

QPointer<talvo::vcl::TForm> F_Tipo_Comissao;

namespace {

// Every library-wide object, from the load steps to LibExit. Released by LibExit only, never by the
// process's exit: by then the application that owns its windows may be gone.
LibraryContext* g_context = nullptr;

void requireLoaded() {
    if (!g_context)
        throw talvo::Exception(
            QStringLiteral("The library was released (LibExit); load it again before calling it."));
}

talvo::vcl::TForm* newTipoComissaoWindow() {
    return talvo::vcl::TForm::Create<TF_Tipo_Comissao>(talvo::vcl::Application()->Handle());
}

} // namespace

bool LibraryLoaded() {
    return g_context != nullptr;
}

// A repeated call returns at once. The context pointer is set only after construction succeeds, so
// a constructor that throws leaves the library unloaded and the load can be tried again.
void LibraryLoad() {
    if (g_context) return;
    if (!QCoreApplication::instance())
        throw talvo::Exception(
            QStringLiteral("The host has no application object; the library cannot create its windows."));
    g_context = new LibraryContext();
}

void LibraryDBSync(talvo::db::Connection* handle) {
    requireLoaded();
    auto* app = talvo::vcl::Application();
    app->Handle();
    app->OnException = [](QObject* sender, std::exception_ptr error) {
        if (F_Erro) F_Erro->Translate(sender, error);
    };
    talvo::db::TDatabase* database = DataModule_Library->Database1;
    database->CloseDataSets();
    database->Close();
    database->setHandle(handle);
    const QString parametros = LeParametrosSessao();
    // The session parameters are read with the handle attached; the handle is then dropped while
    // they replace the database's own, and attached again afterwards. Empty lines are skipped, so
    // "A=1\r\n\r\nB=2" gives two entries.
    database->setHandle(nullptr);
    database->setParams(parametros.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
    database->setHandle(handle);

    // Language 1 stays in force when the parameter is empty, is not a whole number or raises
    // talvo::Exception; " 2 " is trimmed and gives 2.
    int language = 1;
    try {
        const QString text = database->paramValue(QStringLiteral("LANGUAGE")).trimmed();
        bool ok = false;
        const int value = text.toInt(&ok);
        if (ok) language = value;
    } catch (const talvo::Exception&) {
    }
    DataModule_Library->setLanguage(language);
}

// Both limits are inclusive: with the server at 12:00:00, a local time of 15:00:00 passes and
// 15:00:01 does not.
bool RelogioDentroDaTolerancia(const QDateTime& servidor, const QDateTime& local) {
    constexpr qint64 tolerancia = 3 * 60 * 60;
    const qint64 s = servidor.toSecsSinceEpoch();
    const qint64 l = local.toSecsSinceEpoch();
    return l >= s - tolerancia && l <= s + tolerancia;
}

void LibraryTipoComissao(bool modal) {
    requireLoaded();
    F_Tipo_Comissao = newTipoComissaoWindow();
    QPointer<talvo::vcl::TForm> form = F_Tipo_Comissao;
    QDateTime servidor;
    QDateTime local;
    try {
        servidor = DataHoraServidor();
        local = QDateTime::currentDateTime();
    } catch (...) {
        if (modal) {
            delete form.data();
            F_Tipo_Comissao = nullptr;
        }
        throw;
    }
    if (!modal) {
        // Closing hides it; it stays until the library is released.
        form->Show();
        return;
    }
    // Deletes the modal window on each way out from here: the clock warning, a normal close or an
    // exception. The QPointer turns null if the window was destroyed meanwhile, and deleting null
    // does nothing.
    struct Cleanup {
        QPointer<talvo::vcl::TForm>& form;
        ~Cleanup() {
            delete form.data();
            F_Tipo_Comissao = nullptr;
        }
    } cleanup{form};
    // The server's clock has whole seconds; the local one is read at the same resolution.
    local.setTime(QTime(local.time().hour(), local.time().minute(), local.time().second()));
    if (!RelogioDentroDaTolerancia(servidor, local)) {
        talvo::vcl::MessageDlg(QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
                               talvo::vcl::TMsgDlgType::mtWarning, {talvo::vcl::TMsgDlgBtn::mbOK});
        return;
    }
    form->ShowModal();
}

void LibraryImprimeDorvalha(void** freightWindow) {
    requireLoaded();
    if (!freightWindow) throw talvo::Exception(QStringLiteral("A janela de fretes não foi informada."));
    ImprimeFreteCTRC_Dorvalha(*reinterpret_cast<QWidget**>(freightWindow));
}

void LibraryImprimeQuelmar(void** freightWindow) {
    requireLoaded();
    if (!freightWindow) throw talvo::Exception(QStringLiteral("A janela de fretes não foi informada."));
    ImprimeFreteCTRC_Quelmar(*reinterpret_cast<QWidget**>(freightWindow));
}

void LibraryExit() {
    if (!g_context) return;
    // The handler's code lives in this module: it must not outlive it.
    talvo::vcl::Application()->OnException = nullptr;
    // The pointer is cleared before the destructor runs, so code called during the release already
    // sees the library as unloaded, and a second exit finds nothing to delete.
    delete std::exchange(g_context, nullptr);
}
