/*
 * Wraps a result pointer that may be null; moving hands the pointer over and leaves null behind,
 * so one object clears it.
 */
#pragma once

#ifndef TALVO_DB_INTERNALS
#error "a private header of the database layer: use the public headers of db/"
#endif

#include <libpq-fe.h>

#include <utility>

namespace talvo::db {

// Owns one libpq result (PQclear when it goes). Movable, not copyable.
class PgResult {
public:
    PgResult() = default;
    explicit PgResult(PGresult* result) : m_result(result) {}
    PgResult(PgResult&& other) noexcept : m_result(std::exchange(other.m_result, nullptr)) {}
    PgResult& operator=(PgResult&& other) noexcept {
        // Without this test a self-move would clear the result and keep null.
        if (this != &other) {
            reset();
            m_result = std::exchange(other.m_result, nullptr);
        }
        return *this;
    }
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;
    ~PgResult() { reset(); }

    // The pointer is only lent: the caller must not clear it.
    PGresult* get() const { return m_result; }
    explicit operator bool() const { return m_result != nullptr; }
    // No result counts as a fatal error, so ok() is false for it.
    ExecStatusType status() const { return m_result ? PQresultStatus(m_result) : PGRES_FATAL_ERROR; }
    bool ok() const {
        const ExecStatusType s = status();
        return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
    }
    int rows() const { return m_result ? PQntuples(m_result) : 0; }
    void reset() {
        if (m_result) PQclear(m_result);
        // Null here makes a second reset(), such as the destructor's, harmless.
        m_result = nullptr;
    }

private:
    PGresult* m_result = nullptr;
};

} // namespace talvo::db
