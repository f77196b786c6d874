#pragma once

#include "core/Variant.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace talvo::db {
class Connection;
}

namespace talvo::hostdb {

// One accounting inconsistency noted during an operation, before grava_inconsistencia stores it.
struct PendingInconsistency {
    Variant codigoEmpresa;
    QDateTime data;
    QString chave;
    QString especie;
    QString documento;
    QString descricaoErro;
};

// The package state of one database session, as Oracle keeps package variables per session: the
// company context, the session user, the enabled role, the NLS settings and the accounting
// inconsistencies noted so far. Kept on the connection, so it survives rollbacks and dies with it.
class SessionState {
public:
    explicit SessionState(db::Connection& connection) : m_connection(connection) {}

    // Company code of the session; null until SET_EMPRESA runs.
    Variant company() const;
    void setCompany(const Variant& code);

    QString user() const;
    void setUser(const QString& user);

    QString role() const;
    void setRole(const QString& role);

    QString nlsDateFormat() const;
    QString nlsNumericCharacters() const;
    void setNlsParameters(const QString& dateFormat, const QString& numericCharacters);

    QList<PendingInconsistency> pendingInconsistencies() const;
    void addPendingInconsistency(const PendingInconsistency& item);
    void clearPendingInconsistencies();

private:
    db::Connection& m_connection;
};

} // namespace talvo::hostdb
