#pragma once

namespace talvo::db {

class Connection;
class TDatabase;

// One transaction of a database session, held for a scope: it begins on construction unless the session
// already has one open (then it joins it and leaves its end to whoever opened it), commit() makes its
// work permanent, and leaving the scope without commit() rolls it back, whether by an exception or an
// early return.
class Transacao {
public:
    explicit Transacao(Connection& connection);
    explicit Transacao(TDatabase& database);
    ~Transacao();
    Transacao(const Transacao&) = delete;
    Transacao& operator=(const Transacao&) = delete;

    // Commits the transaction this object began; throws EDatabaseError when the engine refuses, and the
    // destructor then rolls it back. Calling it twice, or on a joined transaction, does nothing.
    void commit();

    // True when this object began the transaction (false when it joined an open one).
    bool owns() const { return m_owns; }

private:
    Connection& m_connection;
    bool m_owns = false;
    bool m_done = false;
};

} // namespace talvo::db
