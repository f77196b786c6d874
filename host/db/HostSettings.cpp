/*
 * Supplies the role name as a constant, and the password and user from environment variables read
 * afresh at each call, with built-in fallbacks.
 */
#include "host/db/HostSettings.h"

#include <QtGlobal>

namespace talvo::hostdb {

namespace {
QString fromEnvironment(const char* name, const QString& fallback) {
    const QString value = qEnvironmentVariable(name);
    // A variable set to nothing counts as unset.
    return value.isEmpty() ? fallback : value;
}
} // namespace

QString HostSettings::defaultRoleName() {
    return QStringLiteral("TALVO_USER");
}

QString HostSettings::rolePassword() {
    return fromEnvironment("TALVO_ROLE_PASSWORD", QStringLiteral("talvo"));
}

QString HostSettings::defaultUser() {
    // Upper case applies to either source: "maria" becomes "MARIA".
    return fromEnvironment("TALVO_DB_USER", QStringLiteral("TALVO")).toUpper();
}

} // namespace talvo::hostdb
