#pragma once

#include <QString>

#include <memory>

namespace talvo::db {
class Connection;
}

namespace talvo::hostdb {

// Registers every server-side routine of the host schemas (packages of TALVO, TALVO_FIN, TALVO_FIS,
// TALVO_VEN and SET ROLE) for every connection of the process. Safe to call more than once.
void registerRoutines();

// Creates the host schemas on an empty database: tables, views, sequences, the default database role
// (its password from HostSettings::rolePassword) and, when asked, the demo data with company logos.
// Runs in one transaction: on failure the database is left as it was. On a PostgreSQL server the host
// schemas are dropped and created anew (see PgHostScript), with the routines as the server's functions
// (sql/pg/routines.sql). Throws EDatabaseError.
void createDatabase(db::Connection& connection, bool withDemoData);

// A new in-memory host database with the routines registered: the empty schema, or the demo data set
// (a few hundred rows, quick enough for every test that needs realistic rows).
std::unique_ptr<db::Connection> openMemoryDatabase(bool withDemoData);

// Creates a database file anew with the demo data, in place of a former one (and its journal). Built
// beside it first: a failure leaves the former database as it was. The file is readable by its owner
// only (0600), and so are the folders made for it when missing (0700).
void initDemoDatabaseFile(const QString& path);

// Creates the host schemas with the demo data anew in a database of a PostgreSQL server (a connection
// string "postgresql://..."), in place of former ones.
void initDemoDatabaseOnServer(const QString& address);

} // namespace talvo::hostdb
