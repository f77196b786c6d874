#pragma once

#include "db/Connection.h"
#include "db/TDataSet.h"
#include "db/TDataSource.h"
#include "db/TDatabase.h"
#include "db/TParams.h"
#include "db/TSQLStrings.h"

#include <QPointer>

#include <memory>

namespace talvo::db {

class Connection;
class Cursor;
class TDatabase;
class TDataSource;

// A dataset over a statement in the database's dialect. The statement is held as lines (SQL());
// changing it closes the query and re-reads its parameters (":NAME", ":1"). The query runs on the
// TDatabase named DatabaseName ("Data_Base" by default).
//
// With a master data source, parameters that were given no value take the value of the master's field
// of the same name, and the query is re-opened whenever the master moves to another record.
//
// Without cached updates and without an update object the query is read-only: Post fails with a clear
// message. With an update object but no cached updates, each post writes at once.
class TQuery : public TDataSet {
    Q_OBJECT
public:
    explicit TQuery(QObject* parent = nullptr);
    ~TQuery() override;

    TSQLStrings& SQL() { return *m_sql; }
    const TSQLStrings& SQL() const { return *m_sql; }

    const QString& DatabaseName() const { return m_databaseName; }
    void setDatabaseName(const QString& name);
    // The database the query runs on; throws EDatabaseError when no database has that name.
    TDatabase* Database() const;

    TParams& Params() { return m_params; }
    const TParams& Params() const { return m_params; }
    int ParamCount() const { return m_params.Count(); }
    TParam& ParamByName(const QString& name) { return m_params.ParamByName(name); }

    // A query whose answer holds for the session (rights, companies, configuration): opened again, it
    // gives what it read the first time until the session changes it (see Connection::sessionQuery).
    bool KeptForSession() const { return m_keptForSession; }
    void setKeptForSession(bool kept) { m_keptForSession = kept; }

    TDataSource* DataSource() const { return m_dataSource; }
    void setDataSource(TDataSource* master);

    // Runs a statement that returns no rows (or a block); RowsAffected tells how many rows changed.
    void ExecSQL();
    int RowsAffected() const { return m_rowsAffected; }
    // Kept for the dataset model; statements are prepared (and cached) when they first run.
    void Prepare() {}
    void UnPrepare() {}

protected:
    QList<ColumnDef> openCursor() override;
    bool fetchRows(int count, QList<QList<Variant>>& rows) override;
    void closeCursor() override;
    void applyChange(TUpdateKind kind, const QList<Variant>& oldValues,
                     const QList<Variant>& newValues) override;
    void refreshRecords() override;

private:
    void sqlChanged();
    void masterChanged(TField* field);
    qint64 masterKey() const;
    BoundParams boundParams() const;
    Connection& connection() const;

    TSQLStrings* m_sql;
    QString m_databaseName = QStringLiteral("Data_Base");
    TParams m_params;
    QPointer<TDataSource> m_dataSource;
    QMetaObject::Connection m_masterConnection;
    std::unique_ptr<Cursor> m_cursor;
    QPointer<TDatabase> m_openedOn;
    // What Database() found last, while no database came, went or was renamed.
    mutable TDatabase* m_database = nullptr;
    mutable quint64 m_databaseGeneration = 0;
    int m_rowsAffected = 0;
    qint64 m_masterKey = -1;
    bool m_keptForSession = false;
    QString m_text;
};

} // namespace talvo::db
