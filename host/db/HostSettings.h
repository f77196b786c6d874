#pragma once

#include <QString>

namespace talvo::hostdb {

// Settings of the host database, read from the environment.
class HostSettings {
public:
    // The database role every session enables with SET ROLE.
    static QString defaultRoleName();
    // Password given to the default role when a database is created: TALVO_ROLE_PASSWORD, else the
    // installation default documented in host/db/README.md.
    static QString rolePassword();
    // The user a session works as until TALVO.PKG_TALVO.SET_USUARIO names another.
    static QString defaultUser();
};

} // namespace talvo::hostdb
