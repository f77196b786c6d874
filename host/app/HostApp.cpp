/*
 * Brings up the host's database session, main window and plug-in, and takes them down again in an
 * order that keeps the session alive for those using it. Starting opens and prepares the
 * connection, wraps it under the host's database name, creates the main window, then loads the
 * plug-in and hands it the same connection. Plug-in entry points run inside one guard that turns
 * exceptions into an error box and a false result, so menu commands and scripts share the same
 * failure path. Printing also depends on the freight window, whose pointer the plug-in receives by
 * address.
 */
#include "HostApp.h"

#include "TF_Fretes_CTRC.h"
#include "TF_Host.h"

#include "db/Connection.h"
#include "db/TDataSource.h"
#include "db/TDatabase.h"
#include "host/db/HostDatabase.h"
#include "host/db/HostSettings.h"
#include "host/db/RolePasswords.h"
#include "vcl/Dialogs.h"
#include "vcl/TPopupMenu.h"

#include "db/EDatabaseError.h"
#include "db/EPasswordRequired.h"
#include "host/db/ErrorTranslator.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QStandardPaths>
#include <QTranslator>

#include <algorithm>
#include <cstdio>
#include <utility>

using namespace talvo;

namespace {
// The host's own database name; the plug-in's queries use theirs.
const QString kHostDatabase = QStringLiteral("Host_Base");

// A shown window fits the screen's free area, frame included, as far as its layout lets it shrink.
void fitOnScreen(QWidget* window) {
    const QScreen* screen = window->screen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // The frame is what the window system adds around the client area, and resize counts only the
    // latter. On a free area of 1280 x 720 with a frame of 2 x 30, a larger window is asked to
    // become 1278 x 690.
    const QSize frame = window->frameGeometry().size() - window->size();
    window->resize(window->size().boundedTo(area.size() - frame));
    // Read again after resizing, because a minimum size can leave the window larger than asked.
    const QRect outer = window->frameGeometry();
    // QRect's right() is the last column inside, hence the + 1: an area from 0 to 1279 lets a
    // window 1000 wide start at 280 at most. For a window wider than the area the bound would fall
    // below the left edge, which std::clamp does not allow, so max pins it to that edge.
    const int x = std::clamp(outer.x(), area.left(), std::max(area.left(), area.right() + 1 - outer.width()));
    const int y = std::clamp(outer.y(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height()));
    window->move(x, y);
}
} // namespace

HostApp::HostApp(Options options) : m_options(std::move(options)) {}

// Harmless after an explicit shutdown, since each step there finds nothing left to do.
HostApp::~HostApp() {
    shutdown();
}

// The order matters: windows go while the session still works, the plug-in leaves while the
// connection it was given exists, and m_database, which holds a bare pointer to the connection,
// goes before it.
void HostApp::shutdown() {
    closeWindows();
    stop();
    m_database.reset();
    m_connection.reset();
}

void HostApp::closeWindows() {
    // Each window is hidden before it goes, so that the field being left is let go while the window
    // is whole, and not read again while its parts are destroyed.
    for (QPointer<QWidget> window : {m_freightGuard, QPointer<QWidget>(m_mainWindow.data())}) {
        // The list holds guarded pointers, so a window that is already gone, even through the
        // deletion just before, is skipped.
        if (!window) continue;
        window->hide();
        delete window.data();
    }
}

QString HostApp::defaultDatabasePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/talvo/demo.db");
}

#ifndef TALVO_INSTALLED_PLUGIN
// Relative to the parent of the program's directory: a host in /usr/bin looks for
// /usr/lib/talvo/libtalvo.so. The build can define another place.
#define TALVO_INSTALLED_PLUGIN "lib/talvo/libtalvo.so"
#endif

// A library in the neighbouring lib directory wins over the installed one, so a build tree runs
// its own plug-in. The installed path is returned without checking that it exists.
QString HostApp::defaultPluginPath() {
    const QString dir = QCoreApplication::applicationDirPath();
    const QString built = dir + QStringLiteral("/../lib/libtalvo.so");
    if (QFileInfo::exists(built)) return built;
    return QDir::cleanPath(dir + QStringLiteral("/../") + QStringLiteral(TALVO_INSTALLED_PLUGIN));
}

void HostApp::useNationalSettings() {
    // A system without a locale (C, POSIX) gets the users' own: Brazilian Portuguese.
    if (QLocale::system().language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // The windows speak Portuguese whatever the locale; so do Qt's own dialogs and menus.
    auto* translator = new QTranslator(qApp);
    // The translator belongs to the application object, as installTranslator does not take
    // ownership; this must therefore run after QApplication is created.
    if (translator->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        std::fprintf(stderr, "talvo-host: Qt's Portuguese translations are missing (qt6-translations-l10n); "
                             "Qt's own dialogs stay in English\n");
}

// Database errors go through the translator, while other exceptions show their own text. A server
// address keeps its slashes, which toNativeSeparators would turn round on Windows.
QString HostApp::startupFailureText(const QString& databasePath, const std::exception& error) {
    QString detail = QString::fromUtf8(error.what());
    if (const auto* failure = dynamic_cast<const db::EDatabaseError*>(&error))
        detail = hostdb::ErrorTranslator::translate(failure->message());
    return QStringLiteral("Não foi possível abrir a base de dados %1.\n\n%2")
        .arg(db::Connection::isServerAddress(databasePath)
                 ? db::Connection::displayAddress(databasePath)
                 : QDir::toNativeSeparators(db::Connection::displayAddress(databasePath)),
             detail);
}

// A file is shown by its name alone, /data/demo.db as demo.db, and a server by its whole display
// address.
QString HostApp::shownDatabaseName(const QString& databasePath) {
    const QString shown = db::Connection::displayAddress(databasePath);
    return db::Connection::isServerAddress(databasePath) ? shown : QFileInfo(shown).fileName();
}

// The first attempt goes without a separate password, and only EPasswordRequired leads to the
// prompt. If asking is turned off or the user cancels, that same exception goes on to the caller.
// A wrong password is not asked for again: the second open's error leaves as it is.
std::unique_ptr<db::Connection> HostApp::openConnection() const {
    try {
        return db::Connection::open(m_options.databasePath);
    } catch (const db::EPasswordRequired&) {
        if (!m_options.askPassword) throw;
        // Asked directly, not through the automation's prompts: a password never reaches a transcript.
        bool given = false;
        const QString password =
            QInputDialog::getText(nullptr, QStringLiteral("talvo-host"),
                                  QStringLiteral("Senha para a base %1:")
                                      .arg(db::Connection::displayAddress(m_options.databasePath)),
                                  QLineEdit::Password, QString(), &given);
        // Tells a cancelled prompt from an empty password that was confirmed, which is still
        // tried.
        if (!given) throw;
        return db::Connection::open(m_options.databasePath, password);
    }
}

// Problems with the database leave as exceptions and end the start. A plug-in that fails to load
// is only reported, and the host runs on without it.
void HostApp::start() {
    hostdb::registerRoutines();
    if (!db::Connection::isServerAddress(m_options.databasePath) &&
        !QFileInfo::exists(m_options.databasePath)) {
        // A mistyped name must not quietly become a fresh demo database.
        if (!m_options.createDemoDatabase)
            throw std::runtime_error(
                QStringLiteral("O arquivo não existe. Para criar uma base de demonstração nele, use "
                               "\"talvo-sql --init %1\"; sem --db, o host usa a base de demonstração %2.")
                    .arg(db::Connection::displayAddress(m_options.databasePath), defaultDatabasePath())
                    .toStdString());
        hostdb::initDemoDatabaseFile(m_options.databasePath);
    }
    m_connection = openConnection();
    // The host's session works under the application role, with its national settings and its company
    // context, as every session of the host does; the plug-in is handed the session so prepared.
    m_connection->execute(hostdb::RolePasswords::setRoleStatement(hostdb::HostSettings::defaultRoleName(),
                                                                  hostdb::HostSettings::rolePassword()));
    m_connection->execute(QStringLiteral("BEGIN TALVO.SET_NLS_PARAMETERS; END;"));
    m_connection->execute(QStringLiteral("BEGIN TALVO.PKG_TALVO.SET_EMPRESA(:1); END;"),
                          {{{}, defaultCompany()}});
    // On a server the session's user is its login (TALVO_DB_USER names the embedded engine's user only).
    // The session table the plug-in is bound through: a database without it is no host database.
    m_connection->selectValue(QStringLiteral("SELECT COUNT(*) FROM TALVO.TALVO_SESSION"));
    // Wraps the session already open instead of opening another, under the name that the freight
    // window is also created with.
    m_database = std::make_unique<db::TDatabase>();
    m_database->setObjectName(kHostDatabase);
    m_database->setDatabaseName(kHostDatabase);
    m_database->setHandle(m_connection.get());

    // The callbacks hold a bare this, so the host must outlive the window; closeWindows deletes it
    // in time.
    TF_Host::Commands commands{[this](bool modal) { tipoComissao(modal); }, [this] { openFreight(); },
                               [this] { dbSync(); }, [this] { quit(); }};
    m_mainWindow = vcl::TForm::Create<TF_Host>(std::move(commands), m_options.databasePath,
                                               shownDatabaseName(m_options.databasePath));
    // Comes after the main window because dbSync writes the plug-in's state there. The guard's
    // result is not needed, as isLoaded tells whether there is something to sync.
    guarded([this] { m_plugin.load(m_options.pluginPath); });
    if (m_plugin.isLoaded()) dbSync();
}

// Takes the first entry whose value is a number: "DEFAULT COMPANY= 7" gives 7, while "DEFAULT
// COMPANY=abc" is passed over and the search goes on. With no usable entry the company is 1.
double HostApp::defaultCompany() const {
    for (const QString& param : m_options.params) {
        if (!param.startsWith(QLatin1String("DEFAULT COMPANY="))) continue;
        bool ok = false;
        const double company = param.section(QLatin1Char('='), 1).trimmed().toDouble(&ok);
        if (ok) return company;
    }
    return 1;
}

// The plug-in's own exit routine must run while its code is still loaded. If it fails, the user
// sees the error and the library is unloaded all the same.
void HostApp::stop() {
    if (!m_plugin.isLoaded()) return;
    libExit();
    m_plugin.unload();
}

// The flag makes a second call return at once, also one that arrives while the windows below are
// closing.
void HostApp::quit() {
    if (m_closed) return;
    m_closed = true;
    // Every other window closes the way its user would close it, then the loop ends.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // The main window and hidden windows are left alone here; closeWindows deals with the main
        // window once shutdown runs.
        if (w == m_mainWindow || !w->isVisible()) continue;
        if (auto* form = qobject_cast<vcl::TForm*>(w))
            form->Close();
        else
            w->close();
    }
    QCoreApplication::quit();
}

TF_Host* HostApp::mainWindow() const {
    return m_mainWindow.data();
}

// The cast holds because openFreight alone fills the guard. The result is null before the first
// opening and after the window is destroyed.
TF_Fretes_CTRC* HostApp::freightWindow() const {
    return static_cast<TF_Fretes_CTRC*>(m_freightGuard.data());
}

// The specific handlers come before std::exception so that each error shows its fuller text. The
// box holds the caller until it is dismissed, and only then does false come back.
bool HostApp::guarded(const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (const host::PluginError& e) {
        vcl::MessageDlg(e.text(), vcl::TMsgDlgType::mtError, {vcl::TMsgDlgBtn::mbOK},
                        QStringLiteral("talvo-host"));
    } catch (const db::EDatabaseError& e) {
        vcl::MessageDlg(e.technicalText(), vcl::TMsgDlgType::mtError, {vcl::TMsgDlgBtn::mbOK},
                        QStringLiteral("talvo-host"));
    } catch (const std::exception& e) {
        vcl::MessageDlg(QString::fromUtf8(e.what()), vcl::TMsgDlgType::mtError, {vcl::TMsgDlgBtn::mbOK},
                        QStringLiteral("talvo-host"));
    }
    return false;
}

void HostApp::writeSessionRows() {
    // Parameters go to the session table in the order given; the plug-in reads them back by n_value.
    // Without parameters (--no-params) the host leaves the table as it is, rows written by others included.
    if (m_options.params.isEmpty()) return;
    // Rows from an earlier sync go first, so that syncing again does not double the parameters.
    // Rows without the *BDE* prefix stay.
    m_connection->execute(QStringLiteral("delete talvo.talvo_session where name like '*BDE*%'"));
    int order = 0;
    for (const QString& param : m_options.params) {
        // Splits at the first equals sign: "A=B=C" is stored as *BDE*A with the value B=C, and an
        // entry without a sign gets an empty value.
        const qsizetype eq = param.indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? param : param.left(eq);
        const QString value = eq < 0 ? QString() : param.mid(eq + 1);
        // The counter is raised before use, so n_value runs 1, 2, 3 in the order of the
        // parameters.
        m_connection->execute(
            QStringLiteral("insert into talvo.talvo_session (name, c_value, n_value) values (:1, :2, :3)"),
            {{{}, QStringLiteral("*BDE*") + name}, {{}, value}, {{}, double(++order)}});
    }
}

// The rows must be in the table before the plug-in is told to sync. If writing them fails, the
// plug-in is not called and the window shows it as not synchronised.
bool HostApp::dbSync() {
    const bool ok = guarded([this] {
        writeSessionRows();
        m_plugin.dbSync(m_connection.get());
    });
    if (m_mainWindow)
        m_mainWindow->setPluginState(
            ok ? QStringLiteral("Plug-in ligado à base %1").arg(shownDatabaseName(m_options.databasePath))
               : QStringLiteral("Plug-in não sincronizado"));
    return ok;
}

bool HostApp::libExit() {
    return guarded([this] { m_plugin.libExit(); });
}

bool HostApp::tipoComissao(bool modal) {
    return guarded([this, modal] { m_plugin.tipoComissao(modal); });
}

bool HostApp::printFreight(const QString& layout) {
    return guarded([this, &layout] {
        // Thrown inside the guard, so a missing window is reported in the same box as a plug-in
        // failure.
        if (!m_freightGuard) throw host::PluginError(QStringLiteral("The freight window is not open."));
        // Any layout name other than Dorvalha prints the Quelmar one. The plug-in takes the
        // address of a raw window pointer, which is why m_freightWindow is kept beside the guard.
        if (layout == QLatin1String("Dorvalha"))
            m_plugin.imprimeDorvalha(reinterpret_cast<void**>(&m_freightWindow));
        else
            m_plugin.imprimeQuelmar(reinterpret_cast<void**>(&m_freightWindow));
    });
}

// Only swaps the library. The connection is not handed over here, so dbSync has to follow before
// the new copy receives it. If unloading throws, loading is not attempted.
bool HostApp::reload() {
    const bool ok = guarded([this] {
        m_plugin.unload();
        m_plugin.load(m_options.pluginPath);
    });
    if (m_mainWindow)
        m_mainWindow->setPluginState(ok ? QStringLiteral("Plug-in carregado de novo")
                                        : QStringLiteral("Plug-in não carregado"));
    return ok;
}

// Names must match exactly, case included. The argument matters to ex_tipo_comissao alone, where
// anything but "modeless", an empty text too, opens it modally.
bool HostApp::call(const QString& entryPoint, const QString& argument) {
    if (entryPoint == QLatin1String("DBSync")) return dbSync();
    if (entryPoint == QLatin1String("LibExit")) return libExit();
    if (entryPoint == QLatin1String("ex_tipo_comissao"))
        return tipoComissao(argument != QLatin1String("modeless"));
    if (entryPoint == QLatin1String("ex_Impressao_Frete_CTRC_Dorvalha"))
        return printFreight(QStringLiteral("Dorvalha"));
    if (entryPoint == QLatin1String("ex_impressao_frete_ctrc_quelmar"))
        return printFreight(QStringLiteral("Quelmar"));
    // An unknown name throws to the caller without a box, which keeps it apart from a known entry
    // point that failed and returned false.
    throw std::invalid_argument(QStringLiteral("unknown entry point %1").arg(entryPoint).toStdString());
}

// One freight window is kept and reused: while it exists, later calls show it again without
// refreshing its list.
TF_Fretes_CTRC* HostApp::openFreight() {
    if (!m_freightGuard) {
        auto* window = vcl::TForm::Create<TF_Fretes_CTRC>(
            m_mainWindow.data(), kHostDatabase, [this](const QString& layout) { printFreight(layout); });
        // Keeps it a separate window although the main window is passed to it. Changing the flag
        // hides a visible widget, so it is done before Show.
        window->setWindowFlag(Qt::Window);
        m_freightWindow = window;
        m_freightGuard = window;
        // The guard clears itself when the window dies, but the raw pointer passed to the plug-in
        // does not.
        QObject::connect(window, &QObject::destroyed, [this] { m_freightWindow = nullptr; });
        window->AtualizaLista();
    }
    auto* window = freightWindow();
    // Shown before it is fitted, because the frame's size is not known until the window is on
    // screen.
    window->Show();
    fitOnScreen(window);
    window->raise();
    return window;
}
