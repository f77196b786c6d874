// A stand-in plug-in for the loader's tests: it keeps the host contract (six entry points, failure text)
// and counts its own load steps, so a test can tell that an unload really dropped the module.
#include "talvo/talvo.h"

#include <cstdlib>
#include <string>

namespace {

std::string g_failure;
int g_loads = 0;
int g_calls = 0;

struct LoadSteps {
    LoadSteps() {
        ++g_loads;
        if (std::getenv("FAKE_PLUGIN_FAIL_LOAD")) g_failure = "load failed";
    }
} g_loadSteps;

} // namespace

extern "C" {

TALVO_API void DBSync(void*, TalvoDatabaseHandle handle, void*) {
    ++g_calls;
    g_failure = handle ? "" : "no database handle";
}
TALVO_API void LibExit(void) {
    ++g_calls;
    g_failure.clear();
}
TALVO_API void ex_tipo_comissao(void*, unsigned char modal) {
    ++g_calls;
    g_failure = modal ? "Data/hora do servidor é muito diferente do computador local." : "";
}
TALVO_API void ex_impressao_frete_ctrc_quelmar(TalvoFreightWindowRef window) {
    ++g_calls;
    g_failure = window && *window ? "" : "no freight window";
}
TALVO_API void ex_Impressao_Frete_CTRC_Dorvalha(TalvoFreightWindowRef window) {
    ++g_calls;
    g_failure = window && *window ? "" : "no freight window";
}
#ifndef FAKE_PLUGIN_INCOMPLETE
TALVO_API const char* talvo_last_failure(void) {
    return g_failure.c_str();
}
#endif
TALVO_API int fake_plugin_state(void) {
    return g_loads * 1000 + g_calls;
}
}
