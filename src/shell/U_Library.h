#pragma once

#include "search/PesquisasGlobais.h"

#include <QDateTime>
#include <QPointer>

namespace talvo::db {
class Connection;
}
namespace talvo::vcl {
class TForm;
}

// The library's lifecycle behind the entry points: the load steps, binding to the host's session,
// the commission type window, the waybill print jobs and the release before unload.

// Runs once when the module is mapped: creates the library-wide objects and sets the date format.
void LibraryLoad();
// Binds to the host's session and takes over its session parameters.
void LibraryDBSync(talvo::db::Connection* handle);
// Opens the commission type list window, modally after the clock check or modelessly.
void LibraryTipoComissao(bool modal);
// Print the waybills selected in the host's freight window.
void LibraryImprimeDorvalha(void** freightWindow);
void LibraryImprimeQuelmar(void** freightWindow);
// Releases the library-wide objects and every window the library still holds (LibExit).
void LibraryExit();
// Whether the load steps ran and LibExit did not.
bool LibraryLoaded();

// Whether the local clock lies within three hours of the server's, both at whole seconds.
bool RelogioDentroDaTolerancia(const QDateTime& servidor, const QDateTime& local);

// The last commission type list window opened (modelessly, or the modal one while it is shown).
extern QPointer<talvo::vcl::TForm> F_Tipo_Comissao;
