#pragma once

#include "talvo/talvo.h"

#include <QString>

#include <stdexcept>

namespace talvo::host {

// A call of the plug-in that failed: the text is the plug-in's own failure text (or the loader's reason).
class PluginError : public std::runtime_error {
public:
    explicit PluginError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// The loaded plug-in module: dlopen on load, every entry point resolved at once, dlclose on unload.
// Each call reads the plug-in's failure text afterwards and throws PluginError when it is not empty.
class PluginLoader {
public:
    PluginLoader() = default;
    ~PluginLoader();
    PluginLoader(const PluginLoader&) = delete;
    PluginLoader& operator=(const PluginLoader&) = delete;

    // Maps the module (its load steps run now). Throws PluginError when it cannot be mapped, an entry point
    // is missing or the load steps failed.
    void load(const QString& path);
    // LibExit is the caller's business; this only unmaps the module.
    void unload();
    bool isLoaded() const { return m_module != nullptr; }
    const QString& path() const { return m_path; }

    void dbSync(TalvoDatabaseHandle handle);
    void libExit();
    void tipoComissao(bool modal);
    void imprimeDorvalha(void** freightWindow);
    void imprimeQuelmar(void** freightWindow);

    // The plug-in's text for the last call (empty after success).
    QString lastFailure() const;

private:
    void* resolve(const char* name);
    void check() const;
    void requireLoaded() const;

    void* m_module = nullptr;
    QString m_path;
    TalvoDBSyncFn m_dbSync = nullptr;
    TalvoLibExitFn m_libExit = nullptr;
    TalvoTipoComissaoFn m_tipoComissao = nullptr;
    TalvoFreightPrintFn m_dorvalha = nullptr;
    TalvoFreightPrintFn m_quelmar = nullptr;
    TalvoLastFailureFn m_lastFailure = nullptr;
};

} // namespace talvo::host
