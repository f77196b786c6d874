/*
 * Sets up the connection that the library's queries reach by the name "Data_Base", and prepares it
 * for use. The constructor names the connection, hooks the after-connect handler to it and then
 * loads the grid translation. When the connection opens, the handler takes on the database role,
 * sets the session's language parameters and picks the starting company, in that order. SetEmpresa
 * can change that company later, and server-side code then works with the new one.
 */
#include "data/U_Datamodule_Library.h"

#include "core/Exception.h"
#include "core/Variant.h"
#include "db/TDataSource.h"
#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "lang/TcxLocalizer.h"
#include "lang/TsiLangDispatcher.h"
#include "vcl/TPopupMenu.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

#include <memory>

TDataModule_Library* DataModule_Library = nullptr;

TDataModule_Library::TDataModule_Library(QObject* owner)
    : QObject(owner), Database1(new talvo::db::TDatabase(this)),
      siLangDispatcher_Main(
          new talvo::lang::TsiLangDispatcher(this, QStringLiteral("siLangDispatcher_Main"))),
      cxLocalizer(new talvo::lang::TcxLocalizer(this, QStringLiteral("cxLocalizer"))) {
    setObjectName(QStringLiteral("DataModule_Library"));
    Database1->setObjectName(QStringLiteral("Database1"));
    // Queries find this connection by name alone: the same literal stands in SetEmpresa, in
    // Database1AfterConnect and in newQuery of U_Rotinas.cpp, so a change here must be made there
    // too.
    Database1->setDatabaseName(QStringLiteral("Data_Base"));
    // Driver defaults for a connection of the module's own; DBSync replaces them with the host's.
    Database1->setParams({QStringLiteral("OPEN MODE=READ/WRITE"),
                          QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
                          QStringLiteral("LANGDRIVER=BLLT1PT0"), QStringLiteral("DEFAULT COMPANY=1")});
    // Connected while the database is still closed, so that even its first opening gets its role
    // and company.
    connect(Database1, &talvo::db::TDatabase::AfterConnect, this,
            &TDataModule_Library::Database1AfterConnect);
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library() {
    // Drops the library's datasets and a connection of its own; the host's session stays open.
    Database1->setHandle(nullptr);
    Database1->Close();
}

// The company is kept in a package on the server, not in this object. GetEmpresaAtual and
// GetLogotipoEmpresa read it back from there, so they follow this call.
void TDataModule_Library::SetEmpresa(double empresa) {
    talvo::db::TQuery query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.SQL().add(QStringLiteral("BEGIN TALVO.PKG_TALVO.SET_EMPRESA(:empresa); END;"));
    query.ParamByName(QStringLiteral("empresa")).setAsFloat(empresa);
    query.ExecSQL();
}

// An environment variable that exists but is empty counts as unset. The fallback serves only when
// the settings lack the key: a stored empty text is returned as it is.
QString TDataModule_Library::roleSetting(const char* environment, const char* key, const QString& fallback) {
    const QByteArray fromEnvironment = qgetenv(environment);
    if (!fromEnvironment.isEmpty()) return QString::fromUtf8(fromEnvironment);
    return QSettings().value(QLatin1String(key), fallback).toString();
}

void TDataModule_Library::Database1AfterConnect(talvo::db::TDatabase* database) {
    // The role name and password are settings (environment first, then the application's settings);
    // they go into the statement text, so only plain identifiers are accepted.
    const QString role = roleSetting("TALVO_ROLE_NAME", "Database/RoleName", QStringLiteral("TALVO_USER"));
    const QString password = roleSetting("TALVO_ROLE_PASSWORD", "Database/RolePassword", QString());
    // One letter and up to 29 more characters, so 1 to 30 in all: "TALVO_USER" passes, "1ROLE"
    // does not.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_$#]{0,29}$"));
    if (!identifier.match(role).hasMatch())
        throw talvo::Exception(QStringLiteral("The database role name setting is not a valid role name."));
    // The pattern below would refuse an empty password as well; this earlier test gives the user a
    // message that names the settings to fill in.
    if (password.isEmpty())
        throw talvo::Exception(QStringLiteral("The database role password is not configured "
                                              "(TALVO_ROLE_PASSWORD or Database/RolePassword)."));
    if (!identifier.match(password).hasMatch())
        throw talvo::Exception(
            QStringLiteral("The database role password setting holds characters that a role "
                           "password cannot hold."));

    auto query = std::make_unique<talvo::db::TQuery>();
    query->setDatabaseName(QStringLiteral("Data_Base"));
    query->SQL().add(QStringLiteral("SET ROLE ") + role + QStringLiteral(" IDENTIFIED BY ") + password);
    query->ExecSQL();

    // The one query object runs three statements in turn. Added lines pile up, so the text is
    // cleared before the next statement.
    query->SQL().clear();
    query->SQL().add(QStringLiteral("BEGIN TALVO.SET_NLS_PARAMETERS; END;"));
    query->ExecSQL();

    // Company 1 stands when the parameter is blank or does not convert to a number; "7" gives
    // company 7.
    double empresa = 1;
    try {
        const QString text = database->paramValue(QStringLiteral("DEFAULT COMPANY"));
        if (!text.trimmed().isEmpty()) empresa = talvo::Variant(text).asFloat();
    } catch (const talvo::EConvertError&) {
        empresa = 1;
    }
    query->SQL().clear();
    query->SQL().add(QStringLiteral("BEGIN TALVO.PKG_TALVO.SET_EMPRESA(:empresa); END;"));
    query->ParamByName(QStringLiteral("empresa")).setAsFloat(empresa);
    query->ExecSQL();
}

QString TDataModule_Library::localizerFile() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("traducaodevexpress.ini"));
}

// Without the translation file the localizer is never activated. With it, the texts are loaded
// before the language is chosen and switched on.
void TDataModule_Library::DataModuleCreate() {
    const QString file = localizerFile();
    if (!QFileInfo::exists(file)) return; // the pack keeps its built-in texts
    cxLocalizer->LoadFromFile(file);
    cxLocalizer->setLanguage(1);
    cxLocalizer->setActive(true);
}

void TDataModule_Library::setLanguage(int language) {
    siLangDispatcher_Main->setActiveLanguage(language);
}

int TDataModule_Library::language() const {
    return siLangDispatcher_Main->ActiveLanguage();
}

// Holds the constructor's defaults until the host's parameters replace them.
QStringList TDataModule_Library::params() const {
    return Database1->Params();
}
