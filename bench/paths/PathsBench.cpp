// The paths users wait on, measured offscreen. Without arguments every path runs; otherwise only the
// ones named (search, waybill, listing, list_open). Google Benchmark's own flags are accepted and passed on.

#include "Paths.h"

#include "host/db/HostDatabase.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>

void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "benchmark failed: %s\n", what);
    std::exit(1);
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    talvo::hostdb::registerRoutines();

    const std::map<std::string, std::function<void()>> paths{
        {"search", measureSearchFirstRows},
        {"waybill", measureWaybillJob},
        {"listing", measureListing},
        {"list_open", measureListOpen},
    };
    bool any = false;
    for (int i = 1; i < argc; ++i) {
        const auto it = paths.find(argv[i]);
        if (it == paths.end()) {
            std::fprintf(stderr, "unknown path %s\n", argv[i]);
            return 2;
        }
        it->second();
        any = true;
    }
    if (!any)
        for (const char* name : {"search", "waybill", "listing", "list_open"})
            paths.at(name)();
    benchmark::Shutdown();
    return 0;
}
