/*
 * Keeps a process-wide list of live databases and picks the session their statements run on.
 * Creating, destroying or renaming one bumps a counter, which tells holders of a find() result to
 * look it up again. An attached handle wins; otherwise ownConnection() opens a session on first
 * use. Datasets are closed before a session is dropped or swapped, since they may still be reading
 * from it.
 */
#include "db/TDatabase.h"

#include "db/Connection.h"
#include "db/EDatabaseError.h"
#include "db/TDataSet.h"

#include <QSettings>

#include <atomic>

namespace talvo::db {

namespace {

QList<TDatabase*>& openDatabases() {
    static QList<TDatabase*> databases;
    return databases;
}

std::atomic<quint64> generation{0};

} // namespace

TDatabase::TDatabase(QObject* parent) : QObject(parent) {
    openDatabases().append(this);
    ++generation;
}

// Leaves the registry before closing the datasets, so a handler running meanwhile can no longer
// find this database by name.
TDatabase::~TDatabase() {
    openDatabases().removeAll(this);
    ++generation;
    try {
        CloseDataSets();
    } catch (...) {
        // A handler failing while the database goes away has nobody left to tell.
    }
}

TDatabase* TDatabase::find(const QString& databaseName) {
    // Names may repeat, as every database starts with the same default; the one created first
    // wins.
    for (TDatabase* db : openDatabases())
        if (db->m_databaseName == databaseName ||
            db->m_databaseName.compare(databaseName, Qt::CaseInsensitive) == 0)
            return db;
    return nullptr;
}

quint64 TDatabase::registryGeneration() {
    return generation.load(std::memory_order_relaxed);
}

void TDatabase::setDatabaseName(const QString& name) {
    m_databaseName = name;
    ++generation;
}

QString TDatabase::paramValue(const QString& name) const {
    for (const QString& line : m_params) {
        // Splits at the first '=' only: "Key = a=b" gives the name "Key" after trimming and the
        // value " a=b" with its leading space.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && line.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

void TDatabase::setHandle(Connection* handle) {
    CloseDataSets();
    m_own.reset();
    m_handle = handle;
}

void TDatabase::setConnected(bool connected) {
    if (connected)
        connection();
    else
        Close();
}

void TDatabase::Close() {
    CloseDataSets();
    if (m_own) {
        m_own.reset();
        emit AfterDisconnect(this);
    }
}

void TDatabase::CloseDataSets() {
    // Loops over a copy, because a dataset may unregister itself while closing and so change
    // m_dataSets.
    const QList<TDataSet*> dataSets = m_dataSets;
    for (TDataSet* ds : dataSets)
        ds->Close();
}

Connection& TDatabase::ownConnection() {
    if (!m_own) openOwn();
    return *m_own;
}

// A connection of its own: the database file of the environment (TALVO_DB) or of the settings.
void TDatabase::openOwn() {
    if (m_connecting)
        throw EDatabaseError(QStringLiteral("%1: the connection is being opened").arg(m_databaseName));
    QString path = qEnvironmentVariable("TALVO_DB");
    if (path.isEmpty()) path = QSettings().value(QStringLiteral("Database/Path")).toString();
    if (path.isEmpty())
        throw EDatabaseError(
            QStringLiteral("Não há conexão com a base de dados: o sistema não passou a sua sessão (%1) e "
                           "nenhuma base está configurada.")
                .arg(m_databaseName),
            QStringLiteral("%1: no database handle is attached and no database is configured "
                           "(environment variable TALVO_DB or setting Database/Path)")
                .arg(m_databaseName));
    m_own = Connection::open(path);
    // m_own is already set, so queries of an AfterConnect handler use it without coming back into
    // openOwn(). The flag refuses a nested open if the handler drops the connection and then
    // queries.
    m_connecting = true;
    try {
        emit AfterConnect(this);
    } catch (...) {
        m_connecting = false;
        CloseDataSets();
        m_own.reset();
        throw;
    }
    m_connecting = false;
}

// Asks only a session that exists, since connection() could open one just to answer.
bool TDatabase::InTransaction() const {
    if (m_handle) return m_handle->inTransaction();
    return m_own && m_own->inTransaction();
}

void TDatabase::StartTransaction() {
    connection().begin();
}

void TDatabase::Commit() {
    connection().commit();
}

void TDatabase::Rollback() {
    connection().rollback();
}

void TDatabase::registerDataSet(TDataSet* dataSet) {
    if (!m_dataSets.contains(dataSet)) m_dataSets.append(dataSet);
}

void TDatabase::unregisterDataSet(TDataSet* dataSet) {
    m_dataSets.removeAll(dataSet);
}

} // namespace talvo::db
