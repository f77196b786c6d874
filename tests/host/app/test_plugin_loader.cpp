/*
 * Drives the plug-in loader against small fake plug-ins: calls and their failure texts, unloading
 * and loading again, and loads that fail half way. Each loader call goes through errorOf(), which
 * turns the thrown error into a text, where empty means success. Independently of the loader,
 * moduleState() asks the dynamic linker whether the module is still mapped and what it has
 * counted. The tests use one module path in turn, so each relies on the loader of the former one
 * having let the module go.
 */
#include "PluginLoader.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>

using talvo::host::PluginError;
using talvo::host::PluginLoader;

namespace {

// Loads + calls inside the module, read through its own counter export.
int moduleState(const char* path) {
    // RTLD_NOLOAD yields a handle only if the module is already mapped, so looking does not load
    // it. The handle still counts as a reference, and the dlclose() below gives it back. The
    // result is -1 when not mapped and -2 when the counter export is absent.
    void* module = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    if (!module) return -1;
    auto state = reinterpret_cast<int (*)()>(dlsym(module, "fake_plugin_state"));
    const int value = state ? state() : -2;
    dlclose(module);
    return value;
}

// Only PluginError is turned into text; another kind of exception escapes and fails the test.
QString errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const PluginError& e) {
        return e.text();
    }
    return {};
}

} // namespace

TEST(PluginLoader, CallsReportThePluginsFailureText) {
    PluginLoader loader;
    loader.load(QStringLiteral(FAKE_PLUGIN));
    int dummy = 0;
    void* window = &dummy;

    EXPECT_EQ(errorOf([&] { loader.dbSync(&dummy); }), QString());
    EXPECT_EQ(errorOf([&] { loader.dbSync(nullptr); }), "no database handle");
    EXPECT_EQ(errorOf([&] { loader.tipoComissao(false); }), QString());
    EXPECT_EQ(errorOf([&] { loader.tipoComissao(true); }),
              "Data/hora do servidor é muito diferente do computador local.");
    EXPECT_EQ(errorOf([&] { loader.imprimeDorvalha(&window); }), QString());
    window = nullptr;
    EXPECT_EQ(errorOf([&] { loader.imprimeQuelmar(&window); }), "no freight window");
    // A success after a failure clears the text.
    EXPECT_EQ(errorOf([&] { loader.libExit(); }), QString());
    EXPECT_EQ(loader.lastFailure(), QString());
    // One load counts as 1000 and each call as 1. Seven calls were made above, the failed ones
    // included, which gives 1007.
    EXPECT_EQ(moduleState(FAKE_PLUGIN), 1007);
}

TEST(PluginLoader, UnloadDropsTheModuleAndLoadAgainStartsFresh) {
    PluginLoader loader;
    loader.load(QStringLiteral(FAKE_PLUGIN));
    int dummy = 0;
    loader.dbSync(&dummy);
    EXPECT_EQ(moduleState(FAKE_PLUGIN), 1001);
    loader.libExit();
    loader.unload();
    EXPECT_FALSE(loader.isLoaded());
    EXPECT_EQ(moduleState(FAKE_PLUGIN), -1) << "the module is still mapped";
    EXPECT_EQ(errorOf([&] { loader.dbSync(&dummy); }), "the plug-in is not loaded");

    loader.load(QStringLiteral(FAKE_PLUGIN));
    EXPECT_EQ(moduleState(FAKE_PLUGIN), 1000) << "the load steps ran once on fresh state";
}

TEST(PluginLoader, LoadFailuresLeaveNothingMapped) {
    PluginLoader loader;
    EXPECT_TRUE(errorOf([&] {
                    loader.load(QStringLiteral("/nonexistent/libtalvo.so"));
                }).startsWith("cannot load the plug-in /nonexistent/libtalvo.so: "));
    EXPECT_EQ(
        errorOf([&] { loader.load(QStringLiteral(FAKE_PLUGIN_INCOMPLETE)); }),
        QStringLiteral("the plug-in %1 has no entry point talvo_last_failure").arg(FAKE_PLUGIN_INCOMPLETE));
    EXPECT_FALSE(loader.isLoaded());
    EXPECT_EQ(moduleState(FAKE_PLUGIN_INCOMPLETE), -1);

    // The fake reads this variable while loading. It is removed again right after, since it would
    // make later loads in this process fail too.
    setenv("FAKE_PLUGIN_FAIL_LOAD", "1", 1);
    EXPECT_EQ(errorOf([&] { loader.load(QStringLiteral(FAKE_PLUGIN)); }), "load failed");
    unsetenv("FAKE_PLUGIN_FAIL_LOAD");
    EXPECT_FALSE(loader.isLoaded());
    EXPECT_EQ(moduleState(FAKE_PLUGIN), -1);
}
