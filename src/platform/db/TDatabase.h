#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace talvo::db {

class Connection;
class TDataSet;

// The connection object the queries of the library run on. Queries find it by DatabaseName
// (case-insensitively, through a process-wide registry of live TDatabase objects).
//
// It works attached to the host's open session (setHandle) or, with no handle attached, opens a
// connection of its own the first time a query needs one: the database file named by the environment
// variable TALVO_DB, else by the setting "Database/Path" of the application's settings (QSettings).
// After opening its own connection it emits AfterConnect, whose handler may run queries; a failure
// of the handler closes the connection again and propagates to the query that caused the connect.
class TDatabase : public QObject {
    Q_OBJECT
public:
    explicit TDatabase(QObject* parent = nullptr);
    ~TDatabase() override;

    // The registered database of that name (case-insensitive), or nullptr.
    static TDatabase* find(const QString& databaseName);
    // Changes whenever a database is created, destroyed or renamed, so that a caller may keep what
    // find() returned while it stays the same.
    static quint64 registryGeneration();

    const QString& DatabaseName() const { return m_databaseName; }
    void setDatabaseName(const QString& name);

    // Parameter lines "name=value"; reading a name finds its first line.
    const QStringList& Params() const { return m_params; }
    void setParams(const QStringList& params) { m_params = params; }
    QString paramValue(const QString& name) const;

    // The attached host session (nullptr when none). Attaching or detaching closes the datasets and any
    // connection of its own; attaching never emits AfterConnect.
    Connection* Handle() const { return m_handle; }
    void setHandle(Connection* handle);

    bool Connected() const { return m_handle || m_own; }
    void setConnected(bool connected);
    void Open() { setConnected(true); }
    // Closes the datasets and the connection of its own (an attached handle stays attached).
    void Close();
    void CloseDataSets();

    // The session to run statements on: the handle, or a connection of its own (opened on demand).
    Connection& connection() { return m_handle ? *m_handle : ownConnection(); }

    bool InTransaction() const;
    void StartTransaction();
    void Commit();
    void Rollback();

    // Datasets that opened on this database (closed by CloseDataSets).
    void registerDataSet(TDataSet* dataSet);
    void unregisterDataSet(TDataSet* dataSet);
    int DataSetCount() const { return static_cast<int>(m_dataSets.size()); }

signals:
    void AfterConnect(talvo::db::TDatabase* database);
    void AfterDisconnect(talvo::db::TDatabase* database);

private:
    void openOwn();
    Connection& ownConnection();
    QString m_databaseName = QStringLiteral("Data_Base");
    QStringList m_params;
    Connection* m_handle = nullptr;
    std::unique_ptr<Connection> m_own;
    QList<TDataSet*> m_dataSets;
    bool m_connecting = false;
};

} // namespace talvo::db
