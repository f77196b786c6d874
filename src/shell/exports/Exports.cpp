// The module's entry points. Each runs through the export guard, so no exception reaches the host: the host
// reads the failure of the last call through talvo_last_failure().
#include "talvo/talvo.h"

#include "shell/ExportGuard.h"
#include "shell/U_Library.h"

namespace {

// The load steps run when the host maps the module; LibExit normally releases everything before the
// host unmaps it, and anything a careless host left is released here so that no window of ours outlives
// the code behind it.
struct ModuleLifetime {
    ModuleLifetime() { ExportGuard::run(&LibraryLoad); }
    ~ModuleLifetime() {
        try {
            LibraryExit();
        } catch (...) {
        }
    }
} g_moduleLifetime;

} // namespace

extern "C" {

TALVO_API void DBSync(void*, TalvoDatabaseHandle handle, void*) {
    ExportGuard::run([handle] { LibraryDBSync(static_cast<talvo::db::Connection*>(handle)); });
}

TALVO_API void LibExit(void) {
    ExportGuard::run(&LibraryExit);
}

TALVO_API void ex_tipo_comissao(void*, unsigned char modal) {
    ExportGuard::run([modal] { LibraryTipoComissao(modal != 0); });
}

TALVO_API void ex_impressao_frete_ctrc_quelmar(TalvoFreightWindowRef freightWindow) {
    ExportGuard::run([freightWindow] { LibraryImprimeQuelmar(freightWindow); });
}

TALVO_API void ex_Impressao_Frete_CTRC_Dorvalha(TalvoFreightWindowRef freightWindow) {
    ExportGuard::run([freightWindow] { LibraryImprimeDorvalha(freightWindow); });
}

TALVO_API const char* talvo_last_failure(void) {
    return ExportGuard::lastFailure();
}
}
