/*
 * Ties a transaction's end to two flags: m_owns, set once begin() has returned, and m_done, set
 * once commit() has got through without an exception.
 */
#include "Transacao.h"

#include "Connection.h"
#include "EDatabaseError.h"
#include "TDatabase.h"

#include <QtGlobal>

namespace talvo::db {

Transacao::Transacao(Connection& connection) : m_connection(connection) {
    if (m_connection.inTransaction()) return;
    m_connection.begin();
    m_owns = true;
}

Transacao::Transacao(TDatabase& database) : Transacao(database.connection()) {}

Transacao::~Transacao() {
    // A statement of the work itself (COMMIT, ROLLBACK) may have ended the transaction already.
    if (!m_owns || m_done || !m_connection.inTransaction()) return;
    // A destructor is noexcept by default: an exception leaving it would end the program, so a
    // failed rollback is only logged.
    try {
        m_connection.rollback();
    } catch (const EDatabaseError& e) {
        qWarning("Transaction rollback failed: %s", qUtf8Printable(e.message()));
    } catch (...) {
        qWarning("Transaction rollback failed");
    }
}

void Transacao::commit() {
    if (!m_owns || m_done) return;
    if (m_connection.inTransaction()) m_connection.commit();
    m_done = true;
}

} // namespace talvo::db
