/*
 * Maps the plug-in with dlopen, turns its exported names into typed function pointers and forwards
 * the host's calls through them. A forwarded call takes one path: requireLoaded() rejects an
 * unmapped module, the pointer is called, and check() turns a non-empty failure text into a
 * PluginError. The pointers point into the mapped module, so unload() clears them together with
 * the handle.
 */
#include "PluginLoader.h"

#include <QFile>

#include <dlfcn.h>

namespace talvo::host {

PluginLoader::~PluginLoader() {
    unload();
}

void PluginLoader::load(const QString& path) {
    // A second load is refused before anything changes, so the module in use stays mapped.
    if (m_module) throw PluginError(QStringLiteral("the plug-in %1 is already loaded").arg(m_path));
    // RTLD_LOCAL keeps the plug-in's symbols to itself; RTLD_NOW reports a missing symbol here and not
    // in the middle of a call.
    void* module = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        throw PluginError(
            QStringLiteral("cannot load the plug-in %1: %2").arg(path, QString::fromUtf8(dlerror())));
    m_module = module;
    m_path = path;
    try {
        m_dbSync = reinterpret_cast<TalvoDBSyncFn>(resolve("DBSync"));
        m_libExit = reinterpret_cast<TalvoLibExitFn>(resolve("LibExit"));
        m_tipoComissao = reinterpret_cast<TalvoTipoComissaoFn>(resolve("ex_tipo_comissao"));
        m_dorvalha = reinterpret_cast<TalvoFreightPrintFn>(resolve("ex_Impressao_Frete_CTRC_Dorvalha"));
        m_quelmar = reinterpret_cast<TalvoFreightPrintFn>(resolve("ex_impressao_frete_ctrc_quelmar"));
        m_lastFailure = reinterpret_cast<TalvoLastFailureFn>(resolve("talvo_last_failure"));
        // The load steps ran inside dlopen; their failure is kept like any other.
        check();
    } catch (...) {
        // Drops the handle and whatever pointers were already resolved, so a failed load leaves
        // isLoaded() false and load() can be tried again. The PluginError in flight owns its text
        // and survives the dlclose.
        unload();
        throw;
    }
}

void PluginLoader::unload() {
    if (!m_module) return;
    dlclose(m_module); // a failing dlclose leaves nothing for us to undo
    m_module = nullptr;
    m_dbSync = nullptr;
    m_libExit = nullptr;
    m_tipoComissao = nullptr;
    m_dorvalha = nullptr;
    m_quelmar = nullptr;
    m_lastFailure = nullptr;
}

void* PluginLoader::resolve(const char* name) {
    dlerror();
    void* symbol = dlsym(m_module, name);
    if (!symbol)
        throw PluginError(
            QStringLiteral("the plug-in %1 has no entry point %2").arg(m_path, QLatin1String(name)));
    return symbol;
}

QString PluginLoader::lastFailure() const {
    // The pointer is null before a load and after an unload; both read as no failure.
    if (!m_lastFailure) return {};
    const char* text = m_lastFailure();
    // fromUtf8 copies the text, so the result no longer depends on the plug-in's buffer.
    return text ? QString::fromUtf8(text) : QString();
}

void PluginLoader::check() const {
    const QString failure = lastFailure();
    if (!failure.isEmpty()) throw PluginError(failure);
}

void PluginLoader::requireLoaded() const {
    if (!m_module) throw PluginError(QStringLiteral("the plug-in is not loaded"));
}

void PluginLoader::dbSync(TalvoDatabaseHandle handle) {
    requireLoaded();
    m_dbSync(nullptr, handle, nullptr);
    check();
}

void PluginLoader::libExit() {
    requireLoaded();
    m_libExit();
    check();
}

void PluginLoader::tipoComissao(bool modal) {
    requireLoaded();
    m_tipoComissao(nullptr, modal ? 1 : 0);
    check();
}

void PluginLoader::imprimeDorvalha(void** freightWindow) {
    requireLoaded();
    m_dorvalha(freightWindow);
    check();
}

void PluginLoader::imprimeQuelmar(void** freightWindow) {
    requireLoaded();
    m_quelmar(freightWindow);
    check();
}

} // namespace talvo::host
