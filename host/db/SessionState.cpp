/*
 * Reads and writes session values as named entries in the connection's state. A SessionState
 * object holds nothing but the connection reference, so callers can create one per call, and all
 * objects on the same connection see the same values. Single values are stored directly, while the
 * pending inconsistencies are kept together as one JSON text that is rewritten with each addition.
 */
#include "host/db/SessionState.h"

#include "db/Connection.h"
#include "host/db/HostSettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace talvo::hostdb {

namespace {
const QString kCompany = QStringLiteral("TALVO.PKG_TALVO.EMPRESA");
const QString kUser = QStringLiteral("TALVO.PKG_TALVO.USUARIO");
const QString kRole = QStringLiteral("TALVO.ROLE");
const QString kNlsDate = QStringLiteral("TALVO.NLS_DATE_FORMAT");
const QString kNlsNumeric = QStringLiteral("TALVO.NLS_NUMERIC_CHARACTERS");
const QString kPending = QStringLiteral("TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.PENDENTES");

// JSON numbers are doubles, so the company code goes through asFloat and comes back as a float
// Variant. A null code becomes JSON null, which fromJson turns into a null Variant again.
QJsonValue toJson(const Variant& v) {
    return v.isNull() ? QJsonValue() : QJsonValue(v.asFloat());
}

Variant fromJson(const QJsonValue& v) {
    return v.isDouble() ? Variant(v.toDouble()) : Variant();
}
} // namespace

Variant SessionState::company() const {
    return m_connection.state(kCompany);
}

// A code is reduced to an integer; a null code clears the company, and TALVO.PERMISSAO_EMPRESA
// does not use this value.
void SessionState::setCompany(const Variant& code) {
    m_connection.setState(kCompany, code.isNull() ? Variant() : Variant(code.asInteger()));
}

QString SessionState::user() const {
    const Variant v = m_connection.state(kUser);
    return v.isNull() ? HostSettings::defaultUser() : v.asString();
}

// The name is normalised here because the permission queries compare it with USUARIO by plain
// equality.
void SessionState::setUser(const QString& user) {
    m_connection.setState(kUser, user.trimmed().toUpper());
}

QString SessionState::role() const {
    return m_connection.state(kRole).asString();
}

// Stored as given: the SET ROLE routine has already trimmed and upper-cased the name and checked
// the password.
void SessionState::setRole(const QString& role) {
    m_connection.setState(kRole, role);
}

QString SessionState::nlsDateFormat() const {
    return m_connection.state(kNlsDate).asString();
}

QString SessionState::nlsNumericCharacters() const {
    return m_connection.state(kNlsNumeric).asString();
}

void SessionState::setNlsParameters(const QString& dateFormat, const QString& numericCharacters) {
    m_connection.setState(kNlsDate, dateFormat);
    m_connection.setState(kNlsNumeric, numericCharacters);
}

// Returns the items in the order they were added. Text that is not a JSON array, as when nothing
// is pending, gives an empty list. The keys read here must match those written by
// addPendingInconsistency, and the values follow the field order of the struct.
QList<PendingInconsistency> SessionState::pendingInconsistencies() const {
    QList<PendingInconsistency> items;
    const QJsonArray array =
        QJsonDocument::fromJson(m_connection.state(kPending).asString().toUtf8()).array();
    for (const QJsonValue& value : array) {
        const QJsonObject o = value.toObject();
        items.append({fromJson(o.value("empresa")),
                      QDateTime::fromString(o.value("data").toString(), Qt::ISODate),
                      o.value("chave").toString(), o.value("especie").toString(),
                      o.value("documento").toString(), o.value("descricao").toString()});
    }
    return items;
}

void SessionState::addPendingInconsistency(const PendingInconsistency& item) {
    QJsonArray array = QJsonDocument::fromJson(m_connection.state(kPending).asString().toUtf8()).array();
    array.append(QJsonObject{{"empresa", toJson(item.codigoEmpresa)},
                             {"data", item.data.toString(Qt::ISODate)},
                             {"chave", item.chave},
                             {"especie", item.especie},
                             {"documento", item.documento},
                             {"descricao", item.descricaoErro}});
    m_connection.setState(kPending, QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)));
}

void SessionState::clearPendingInconsistencies() {
    m_connection.setState(kPending, Variant());
}

} // namespace talvo::hostdb
