// Opens a host database through the installed libraries, runs a host routine, loads the installed plug-in
// and resolves its entry points.
#include "db/Connection.h"
#include "host/db/HostDatabase.h"
#include "talvo/talvo.h"

#include <QApplication>

#include <cstdio>
#include <dlfcn.h>

// Each stage has its own exit code: 1 when the query gives no value, 2 when the plug-in does not
// load, 3 when an entry point is missing.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    talvo::hostdb::registerRoutines();
    auto connection = talvo::db::Connection::open(QStringLiteral(":memory:"));
    const QString now = connection->selectValue(QStringLiteral("SELECT SYSDATE FROM DUAL")).asString();
    if (now.isEmpty()) return 1;
    // RTLD_NOW resolves the functions the plug-in needs at once, so a missing library shows up
    // here and not at the first call.
    void* module = dlopen(TALVO_MODULE, RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    for (const char* name : {"DBSync", "LibExit", "ex_tipo_comissao", "ex_impressao_frete_ctrc_quelmar",
                             "ex_Impressao_Frete_CTRC_Dorvalha", "talvo_last_failure"}) {
        if (!dlsym(module, name)) {
            std::fprintf(stderr, "missing %s\n", name);
            return 3;
        }
    }
    // Must run before dlclose, while the module's code is still mapped.
    reinterpret_cast<void (*)()>(dlsym(module, "LibExit"))();
    dlclose(module);
    std::printf("talvo consumer ok\n");
    return 0;
}
