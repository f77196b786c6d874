#pragma once

#ifndef TALVO_DB_INTERNALS
#error "a private header of the database layer: use the public headers of db/"
#endif

#include "db/EDatabaseError.h"

#include <QString>

#include <libpq-fe.h>

namespace talvo::db {

// What the server said about a failed statement.
struct PgErrorFields {
    QString sqlState;
    QString message;
    QString schema;
    QString table;
    QString column;
    QString constraint;
};

// The server's failure in Oracle's words, as the embedded engine gives them (ORA-00001 for a unique
// key, ORA-02291/ORA-02292 for a foreign key depending on whether `sql` deletes, ORA-00942 for a
// missing table, ...); a routine's own "ORA-2xxxx: ..." text comes out as it stands. A failure of the
// connection itself speaks Portuguese with the server's text as detail.
EDatabaseError pgErrorFrom(const PgErrorFields& fields, const QString& sql);
// The fields of a failed result (or of the connection when there is no result).
PgErrorFields pgErrorFields(const PGresult* result, PGconn* conn);

} // namespace talvo::db
