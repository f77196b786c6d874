#pragma once

#include "PluginLoader.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

namespace talvo::db {
class Connection;
class TDatabase;
} // namespace talvo::db

class TF_Fretes_CTRC;
class TF_Host;

// The reference host: its database session, its session parameters, the loaded plug-in, its main window
// and its freight window. Every call of the plug-in goes through here; a failed call shows the plug-in's
// failure text to the user.
class HostApp {
public:
    struct Options {
        QString databasePath;
        QString pluginPath;
        QStringList params; // NAME=VALUE, written as "*BDE*" rows before each DBSync
        // Only the default demo database is created when missing; a named one must exist.
        bool createDemoDatabase = false;
        // Whether the user is there to type a password the server asks for (not in automation runs).
        bool askPassword = false;
    };

    explicit HostApp(Options options);
    ~HostApp();
    HostApp(const HostApp&) = delete;
    HostApp& operator=(const HostApp&) = delete;

    // Opens the session (creating the demo database on first use), loads the plug-in and binds it.
    void start();
    // LibExit and unload, if the plug-in is loaded.
    void stop();
    // Ends the host in one order whatever ended it (the script, a failure, the main window, LibExit): the
    // host's windows close first, while the plug-in and the session they read are still there; then the
    // plug-in is released and unloaded; the session goes last.
    void shutdown();
    // The main window was closed: the other windows close and the event loop ends (stop() follows).
    void quit();
    bool closedByUser() const { return m_closed; }

    talvo::db::Connection& connection() { return *m_connection; }
    talvo::host::PluginLoader& plugin() { return m_plugin; }
    TF_Host* mainWindow() const;
    TF_Fretes_CTRC* freightWindow() const;

    // Entry points, each reporting its failure to the user; they return whether the call succeeded.
    bool dbSync();
    bool libExit();
    bool tipoComissao(bool modal);
    bool printFreight(const QString& layout);
    bool reload();
    bool call(const QString& entryPoint, const QString& argument);
    // Shows (creating on first use) the freight window with its list read.
    TF_Fretes_CTRC* openFreight();

    // The user's data folder's demo database.
    static QString defaultDatabasePath();
    // libtalvo.so next to the host's build output, else where an installation puts it beside the host
    // (<prefix>/bin/talvo-host, <prefix>/<libdir>/talvo/libtalvo.so).
    static QString defaultPluginPath();
    // The system's national settings when it names a locale, Brazilian Portuguese otherwise, and Qt's
    // own texts (dialogs, edit menus) in Portuguese. Runs right after the application object exists.
    static void useNationalSettings();
    // What the user reads when the session cannot be opened.
    static QString startupFailureText(const QString& databasePath, const std::exception& error);
    // The database as the windows name it: a file by its name, a server by its address without password.
    static QString shownDatabaseName(const QString& databasePath);

private:
    // Opens the session, asking for the password when the server wants one that was not given.
    std::unique_ptr<talvo::db::Connection> openConnection() const;
    void writeSessionRows();
    void closeWindows();
    // The company of the host's session: DEFAULT COMPANY among the parameters, else 1.
    double defaultCompany() const;
    bool guarded(const std::function<void()>& body);

    Options m_options;
    std::unique_ptr<talvo::db::Connection> m_connection;
    std::unique_ptr<talvo::db::TDatabase> m_database;
    talvo::host::PluginLoader m_plugin;
    QPointer<TF_Host> m_mainWindow;
    // The variable that holds the freight window: the print entry points receive its address.
    QWidget* m_freightWindow = nullptr;
    QPointer<QWidget> m_freightGuard;
    bool m_closed = false;
};
