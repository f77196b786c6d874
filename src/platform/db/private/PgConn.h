#pragma once

#ifndef TALVO_DB_INTERNALS
#error "a private header of the database layer: use the public headers of db/"
#endif

#include <libpq-fe.h>

#include <utility>

namespace talvo::db {

// Owns one libpq connection (PQfinish when it goes). Not copyable.
class PgConn {
public:
    explicit PgConn(PGconn* conn) : m_conn(conn) {}
    PgConn(const PgConn&) = delete;
    PgConn& operator=(const PgConn&) = delete;
    ~PgConn() {
        if (m_conn) PQfinish(m_conn);
    }
    PGconn* get() const { return m_conn; }

private:
    PGconn* m_conn = nullptr;
};

} // namespace talvo::db
