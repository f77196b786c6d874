/*
 * Builds the host database from SQL scripts held in the program's resources. createDatabase does
 * the work on an open connection, choosing by its engine between the scripts as written and their
 * PostgreSQL form from PgHostScript; the functions after it differ in where the database lives. Of
 * these, openMemoryDatabase calls registerRoutines itself, while the two init functions leave that
 * to the caller. Failures surface as exceptions.
 */
#include "host/db/HostDatabase.h"

#include "db/Connection.h"
#include "db/EDatabaseError.h"
#include "db/Transacao.h"
#include "host/db/CompanyLogo.h"
#include "host/db/HostSettings.h"
#include "host/db/PgHostScript.h"
#include "host/db/RolePasswords.h"
#include "host/db/Routines.h"

#include "core/PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace talvo::hostdb {

namespace {

QString resourceText(const QString& name) {
    QFile file(QStringLiteral(":/hostdb/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw db::EDatabaseError(QStringLiteral("Script %1 do banco de dados não encontrado.").arg(name));
    return QString::fromUtf8(file.readAll());
}

// A folder made for a database is its owner's only, and so is each missing folder above it.
void makePrivateFolder(const QString& folder) {
    // The recursion stops at the nearest folder that exists: for /a/b/c with only /a present, /a/b
    // is made first, then /a/b/c. Existing folders keep their permissions.
    if (QFileInfo(folder).isDir()) return;
    makePrivateFolder(QFileInfo(folder).absolutePath());
    // The second isDir check accepts a folder that something else created between the first check
    // and mkdir.
    if (!QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) &&
        !QFileInfo(folder).isDir())
        throw db::EDatabaseError(QStringLiteral("Não foi possível criar a pasta %1").arg(folder));
}

struct Logo {
    int company;
    QColor background;
    QColor emblem;
};

// Dorvalha in red and cream, Quelmar in navy and gold; the Araçatuba depot (4) has no logo.
void storeLogos(db::Connection& connection) {
    const Logo logos[] = {{1, QColor(0x9b, 0x1b, 0x1f), QColor(0xf4, 0xe9, 0xd0)},
                          {2, QColor(0x9b, 0x1b, 0x1f), QColor(0xf4, 0xe9, 0xd0)},
                          {3, QColor(0x1c, 0x2e, 0x5a), QColor(0xe0, 0xb0, 0x3a)}};
    // These are updates, so the company rows must already be there; a missing company would simply
    // match no row.
    for (const Logo& logo : logos)
        connection.execute(
            QStringLiteral(
                "UPDATE TALVO_FIS.EMPRESA SET LOGOTIPO = :LOGOTIPO WHERE CODIGO_EMPRESA = :EMPRESA"),
            {{QStringLiteral("LOGOTIPO"), Variant::fromBlob(CompanyLogo::png(logo.background, logo.emblem))},
             {QStringLiteral("EMPRESA"), logo.company}});
}

} // namespace

void registerRoutines() {
    routines::registerPkgTalvo();
    routines::registerPkgErro();
    routines::registerPkgInconsistenciaContabil();
    routines::registerPkgMetaVendaDesempenho();
}

void createDatabase(db::Connection& connection, bool withDemoData) {
    const bool server = connection.engine() == db::Connection::Engine::PostgreSQL;
    db::Transacao transacao(connection);
    const QString schema = resourceText(QStringLiteral("schema.sql"));
    // The order counts. The generated session table has a default that calls TALVO.SESSAO_ATUAL(),
    // and PostgreSQL resolves that function when the table is created, so the prelude has to run
    // before the schema.
    if (server)
        connection.execNative(resourceText(QStringLiteral("pg/prelude.sql")) + PgHostScript::schema(schema) +
                              resourceText(QStringLiteral("pg/session.sql")) +
                              resourceText(QStringLiteral("pg/routines.sql")) +
                              resourceText(QStringLiteral("pg/security.sql")));
    else
        connection.execNative(schema);
    RolePasswords::store(connection, HostSettings::defaultRoleName(), HostSettings::rolePassword());
    if (withDemoData) {
        const QString demo = resourceText(QStringLiteral("demo.sql"));
        connection.execNative(server ? PgHostScript::data(demo) : demo);
        // Only after the demo script, whose company rows receive the logos.
        storeLogos(connection);
    }
    // Nothing may be written after this point: the commit is what makes schema, role password and
    // demo data appear together.
    transacao.commit();
}

std::unique_ptr<db::Connection> openMemoryDatabase(bool withDemoData) {
    registerRoutines();
    // An in-memory database lasts only as long as its connection, so the caller must keep the
    // returned pointer.
    auto connection = db::Connection::open(QStringLiteral(":memory:"));
    createDatabase(*connection, withDemoData);
    return connection;
}

void initDemoDatabaseOnServer(const QString& address) {
    auto connection = db::Connection::open(address);
    createDatabase(*connection, true);
}

void initDemoDatabaseFile(const QString& path) {
    // Built beside the target and put in its place only once complete: a failure (a full disk) leaves
    // the former database as it was.
    const QString building = path + QStringLiteral(".new");
    // The empty suffix stands for the database file itself; the others are the journal files the
    // engine keeps beside it, such as demo.db-wal for demo.db.
    const QStringList suffixes{QString(), QStringLiteral("-journal"), QStringLiteral("-wal"),
                               QStringLiteral("-shm")};
    const auto removeFiles = [&](const QString& base) {
        for (const QString& suffix : suffixes) {
            QFile file(base + suffix);
            if (file.exists() && !file.remove())
                throw db::EDatabaseError(QStringLiteral("Não foi possível apagar %1: %2")
                                             .arg(file.fileName(), file.errorString()));
        }
    };
    // Clears what an interrupted build may have left, since an old journal must not be applied to
    // the new file.
    removeFiles(building);
    makePrivateFolder(QFileInfo(path).absolutePath());
    try {
        // The engine takes the empty file as a new database, and gives its journals the file's mode.
        PrivateFile(building, PrivateFile::Mode::Truncate);
        // The connection is local to the try block, so it is closed before the rename below, and
        // before the clean-up if an exception is thrown.
        auto connection = db::Connection::open(building);
        createDatabase(*connection, true);
    } catch (...) {
        // Uses the plain remove and ignores its result: removeFiles could throw here and hide the
        // error that stopped the build.
        for (const QString& suffix : suffixes)
            QFile::remove(building + suffix);
        throw;
    }
    // QFile::rename does not overwrite, so the target has to go first, together with its journals,
    // which would otherwise sit beside a database they don't belong to.
    removeFiles(path);
    QFile built(building);
    if (!built.rename(path))
        throw db::EDatabaseError(
            QStringLiteral("Não foi possível gravar %1: %2").arg(path, built.errorString()));
}

} // namespace talvo::hostdb
