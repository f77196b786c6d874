/*
 * Stores role passwords as salted digests and checks a given password against them. Storing writes
 * salt, digest and iteration count to one row per role; on the embedded engine, checking reads
 * that row and derives the digest again with the row's own salt and count. On PostgreSQL the
 * comparison is left to a server procedure. Both paths trim and upper-case the role name, so a
 * role stored in one spelling is found in another.
 */
#include "host/db/RolePasswords.h"

#include "db/Connection.h"
#include "db/Cursor.h"
#include "db/EDatabaseError.h"
#include "db/Routine.h"

#include <QCryptographicHash>
#include <QHash>
#include <QMutex>
#include <QPair>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace talvo::hostdb {

namespace {
// Fills the 16 bytes as four 32-bit words from the system generator. The length must stay a
// multiple of 4, since the division would leave the remaining bytes uninitialized.
QByteArray randomSalt() {
    QByteArray salt(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), salt.size() / 4);
    return salt;
}

// Salt and digest for a password. Deriving a digest is slow by design, so a process that creates many
// databases (the tests) derives each password once and reuses that salt and digest.
QPair<QByteArray, QByteArray> saltedDigest(const QString& password) {
    // The lock is held during the derivation too, so two threads asking for the same password get
    // the same pair and the digest is derived once. The pair is copied out before the lock is
    // released.
    static QMutex mutex;
    static QHash<QString, QPair<QByteArray, QByteArray>> derived;
    const QMutexLocker lock(&mutex);
    auto it = derived.find(password);
    if (it == derived.end()) {
        const QByteArray salt = randomSalt();
        it = derived.insert(password,
                            {salt, RolePasswords::digest(password, salt, RolePasswords::kIterations)});
    }
    return *it;
}

// The server's procedure compares the digests (the session cannot read them) and fails on a wrong
// password or an unknown role.
void verifyOnServer(db::Connection& connection, const QString& name, const QString& password) {
    connection.execute(QStringLiteral("BEGIN TALVO.CONFERE_SENHA_PAPEL(:NOME, :SENHA); END;"),
                       {{QStringLiteral("NOME"), name}, {QStringLiteral("SENHA"), password, true}});
}

// Compares two digests in time independent of where they differ.
bool sameDigest(const QByteArray& a, const QByteArray& b) {
    // Differences are gathered with OR, so a bit once set stays set: 0x5A against 0x5B leaves 1,
    // whatever the later bytes are. An early exit from the loop would make the time depend on the
    // position.
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}
} // namespace

// The password is taken as UTF-8 and the result is 32 bytes, the full length of SHA-256. Changing
// the encoding, hash or length would make the digests already stored stop matching.
QByteArray RolePasswords::digest(const QString& password, const QByteArray& salt, int iterations) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                              32);
}

void RolePasswords::store(db::Connection& connection, const QString& role, const QString& password) {
    // Must stay alive until the last statement of the method, because the table is protected and
    // its statements have to count as a routine's own.
    const db::RoutineScope own;
    const auto [salt, hash] = saltedDigest(password);
    const QString name = role.trimmed().toUpper();
    const db::BoundParams params{{QStringLiteral("NOME"), name},
                                 {QStringLiteral("SALT"), QString::fromLatin1(salt.toHex()), true},
                                 {QStringLiteral("HASH"), QString::fromLatin1(hash.toHex()), true},
                                 {QStringLiteral("ITERACOES"), kIterations}};
    const int updated = connection.execute(
        QStringLiteral(
            "UPDATE TALVO.PAPEL_BANCO SET SALT = :SALT, HASH_SENHA = :HASH, ITERACOES = :ITERACOES "
            "WHERE NOME_PAPEL = :NOME"),
        params);
    // No row updated means the role is new. Both statements use the same four parameters.
    if (updated == 0)
        connection.execute(
            QStringLiteral("INSERT INTO TALVO.PAPEL_BANCO (NOME_PAPEL, SALT, HASH_SENHA, ITERACOES) "
                           "VALUES (:NOME, :SALT, :HASH, :ITERACOES)"),
            params);
}

QString RolePasswords::setRoleStatement(const QString& role, const QString& password) {
    // A double quote would end the quoted password early, and nothing here escapes it, so such a
    // password is refused.
    if (password.isEmpty() || password.contains(QLatin1Char('"')) || password.contains(QChar(0)))
        throw db::EDatabaseError(QStringLiteral("ORA-00988: missing or invalid password(s)"));
    // Both values are put in by one call, in a single pass, so a "%1" or "%2" inside either of
    // them stays plain text.
    return QStringLiteral("SET ROLE %1 IDENTIFIED BY \"%2\"").arg(role, password);
}

void RolePasswords::verify(db::Connection& connection, const QString& role, const QString& password) {
    const QString name = role.trimmed().toUpper();
    if (connection.engine() == db::Connection::Engine::PostgreSQL) {
        verifyOnServer(connection, name, password);
        return;
    }
    const db::RoutineScope own;
    auto cursor = connection.query(
        QStringLiteral("SELECT SALT, HASH_SENHA, ITERACOES FROM TALVO.PAPEL_BANCO WHERE NOME_PAPEL = :NOME"),
        {{QStringLiteral("NOME"), name}});
    if (!cursor->next())
        throw db::EDatabaseError(QStringLiteral("ORA-01919: role '%1' does not exist").arg(name));
    const QByteArray salt = QByteArray::fromHex(cursor->value(0).asString().toLatin1());
    const QByteArray stored = QByteArray::fromHex(cursor->value(1).asString().toLatin1());
    // The count comes from the row and not from kIterations, so raising the constant leaves older
    // rows verifiable; they take the new count when the password is stored again.
    const int iterations = static_cast<int>(cursor->value(2).asInteger());
    cursor.reset();
    if (!sameDigest(digest(password, salt, iterations), stored))
        throw db::EDatabaseError(
            QStringLiteral("ORA-01979: missing or invalid password for role '%1'").arg(name));
}

} // namespace talvo::hostdb
