#include "HostApp.h"

#include "TF_Fretes_CTRC.h"
#include "TF_Host.h"

#include "db/Connection.h"
#include "db/TDataSource.h"
#include "db/TDatabase.h"
#include "host/db/HostDatabase.h"
#include "host/db/HostSettings.h"
#include "vcl/Dialogs.h"
#include "vcl/TPopupMenu.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace talvo;

namespace {
// The host's own database name; the plug-in's queries use theirs.
const QString kHostDatabase = QStringLiteral("Host_Base");
} // namespace

HostApp::HostApp(Options options) : m_options(std::move(options)) {}

HostApp::~HostApp() {
    stop();
    delete m_freightGuard.data();
    delete m_mainWindow.data();
    m_database.reset();
    m_connection.reset();
}

QString HostApp::defaultDatabasePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/talvo/demo.db");
}

QString HostApp::defaultPluginPath() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/libtalvo.so");
}

void HostApp::start() {
    hostdb::registerRoutines();
    if (!QFileInfo::exists(m_options.databasePath)) {
        QDir().mkpath(QFileInfo(m_options.databasePath).absolutePath());
        hostdb::initDemoDatabaseFile(m_options.databasePath);
    }
    m_connection = db::Connection::open(m_options.databasePath);
    // The host's session works under the application role, with its national settings and its company
    // context, as every session of the host does; the plug-in is handed the session so prepared.
    m_connection->execute(
        QStringLiteral("SET ROLE %1 IDENTIFIED BY %2")
            .arg(hostdb::HostSettings::defaultRoleName(), hostdb::HostSettings::rolePassword()));
    m_connection->execute(QStringLiteral("BEGIN TALVO.SET_NLS_PARAMETERS; END;"));
    m_connection->execute(QStringLiteral("BEGIN TALVO.PKG_TALVO.SET_EMPRESA(:1); END;"),
                          {{{}, defaultCompany()}});
    m_database = std::make_unique<db::TDatabase>();
    m_database->setObjectName(kHostDatabase);
    m_database->setDatabaseName(kHostDatabase);
    m_database->setHandle(m_connection.get());

    m_mainWindow = vcl::TForm::Create<TF_Host>(*this, m_options.databasePath);
    guarded([this] { m_plugin.load(m_options.pluginPath); });
    if (m_plugin.isLoaded()) dbSync();
}

double HostApp::defaultCompany() const {
    for (const QString& param : m_options.params) {
        if (!param.startsWith(QLatin1String("DEFAULT COMPANY="))) continue;
        bool ok = false;
        const double company = param.section(QLatin1Char('='), 1).trimmed().toDouble(&ok);
        if (ok) return company;
    }
    return 1;
}

void HostApp::stop() {
    if (!m_plugin.isLoaded()) return;
    libExit();
    m_plugin.unload();
}

TF_Host* HostApp::mainWindow() const {
    return m_mainWindow.data();
}

TF_Fretes_CTRC* HostApp::freightWindow() const {
    return static_cast<TF_Fretes_CTRC*>(m_freightGuard.data());
}

bool HostApp::guarded(const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (const host::PluginError& e) {
        vcl::MessageDlg(e.text(), vcl::TMsgDlgType::mtError, {vcl::TMsgDlgBtn::mbOK},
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
    m_connection->execute(QStringLiteral("delete talvo.talvo_session where name like '*BDE*%'"));
    int order = 0;
    for (const QString& param : m_options.params) {
        const qsizetype eq = param.indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? param : param.left(eq);
        const QString value = eq < 0 ? QString() : param.mid(eq + 1);
        m_connection->execute(
            QStringLiteral("insert into talvo.talvo_session (name, c_value, n_value) values (:1, :2, :3)"),
            {{{}, QStringLiteral("*BDE*") + name}, {{}, value}, {{}, double(++order)}});
    }
}

bool HostApp::dbSync() {
    const bool ok = guarded([this] {
        writeSessionRows();
        m_plugin.dbSync(m_connection.get());
    });
    if (m_mainWindow)
        m_mainWindow->setPluginState(
            ok ? QStringLiteral("Plug-in ligado à base %1").arg(QFileInfo(m_options.databasePath).fileName())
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
        if (!m_freightGuard) throw host::PluginError(QStringLiteral("The freight window is not open."));
        if (layout == QLatin1String("Dorvalha"))
            m_plugin.imprimeDorvalha(reinterpret_cast<void**>(&m_freightWindow));
        else
            m_plugin.imprimeQuelmar(reinterpret_cast<void**>(&m_freightWindow));
    });
}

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

bool HostApp::call(const QString& entryPoint, const QString& argument) {
    if (entryPoint == QLatin1String("DBSync")) return dbSync();
    if (entryPoint == QLatin1String("LibExit")) return libExit();
    if (entryPoint == QLatin1String("ex_tipo_comissao"))
        return tipoComissao(argument != QLatin1String("modeless"));
    if (entryPoint == QLatin1String("ex_Impressao_Frete_CTRC_Dorvalha"))
        return printFreight(QStringLiteral("Dorvalha"));
    if (entryPoint == QLatin1String("ex_impressao_frete_ctrc_quelmar"))
        return printFreight(QStringLiteral("Quelmar"));
    throw std::invalid_argument(QStringLiteral("unknown entry point %1").arg(entryPoint).toStdString());
}

TF_Fretes_CTRC* HostApp::openFreight() {
    if (!m_freightGuard) {
        auto* window = vcl::TForm::Create<TF_Fretes_CTRC>(
            m_mainWindow.data(), kHostDatabase, [this](const QString& layout) { printFreight(layout); });
        window->setWindowFlag(Qt::Window);
        m_freightWindow = window;
        m_freightGuard = window;
        QObject::connect(window, &QObject::destroyed, [this] { m_freightWindow = nullptr; });
        window->AtualizaLista();
    }
    auto* window = freightWindow();
    window->Show();
    window->raise();
    return window;
}
