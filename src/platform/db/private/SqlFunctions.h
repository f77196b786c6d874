#pragma once

// Internal to the database layer (and its white-box tests, benchmarks and fuzzer, which link
// talvo_db_internals); the plug-in and the host see only the headers of src/platform/db.
#ifndef TALVO_DB_INTERNALS
#error "a private header of the database layer: use the public headers of db/"
#endif

// The SQL functions every connection gets (the Oracle built-ins the dialect needs and the calls into
// registered routines), and the process-wide routine registry.

#include "db/Routine.h"

#include <memory>

namespace talvo::db {

struct ConnectionPrivate;

void registerSqlFunctions(ConnectionPrivate& d);

// The registered routine of that name (case-insensitive), or nullptr.
std::shared_ptr<const Routine> findRoutine(const QString& name);
// Changes whenever the set of routines changes (translations depend on it).
int routineGeneration();

// Oracle's TO_CHAR and TO_DATE, shared with the tests through the SQL functions.
QString oracleNumberToChar(double value, const QString& format);
QString oracleDateToChar(const QDateTime& value, const QString& format);
// Throws EDatabaseError with Oracle's message when the text does not fit the mask.
QDateTime oracleToDate(const QString& text, const QString& format);

} // namespace talvo::db
