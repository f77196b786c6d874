#pragma once

#include <QByteArray>
#include <QString>

namespace talvo::db {
class Connection;
}

namespace talvo::hostdb {

// Passwords of the database roles (TALVO.PAPEL_BANCO): only a salted PBKDF2-HMAC-SHA256 digest is
// stored, never the password itself. No statement of the application's session reads the table: the
// embedded engine refuses it outside this class (a protected table), a server by its rights.
class RolePasswords {
public:
    static constexpr int kIterations = 20000;

    // Creates the role or gives it a new password. The salt is drawn once per password and process.
    static void store(db::Connection& connection, const QString& role, const QString& password);

    // Checks a password against the stored digest, on a server through its function
    // TALVO.CONFERE_SENHA_PAPEL (the session cannot read the table). Throws EDatabaseError ORA-01919 for
    // an unknown role and ORA-01979 for a wrong password.
    static void verify(db::Connection& connection, const QString& role, const QString& password);

    // The statement that enables the role: the password goes in double quotes, as the database expects
    // a password that is not a plain word, so blanks, "!", "@" and "--" are a part of it. Throws
    // EDatabaseError ORA-00988 for a password that cannot be written so (empty, or with a double quote).
    static QString setRoleStatement(const QString& role, const QString& password);

    static QByteArray digest(const QString& password, const QByteArray& salt, int iterations);
};

} // namespace talvo::hostdb
