// TALVO.PKG_TALVO and the session routines of the TALVO schema.
#include "host/db/Routines.h"

#include "db/Connection.h"
#include "db/EDatabaseError.h"
#include "db/Routine.h"
#include "host/db/RolePasswords.h"
#include "host/db/SessionState.h"

namespace talvo::hostdb::routines {

namespace {

using db::Connection;
using Args = QList<Variant>;

// A permission flag of the session user, or null when the user has no permission row.
Variant permissionFlag(Connection& connection, const QString& column) {
    return connection.selectValue(
        QStringLiteral("SELECT %1 FROM TALVO.PERMISSAO_USUARIO WHERE USUARIO = :USUARIO").arg(column),
        {{QStringLiteral("USUARIO"), SessionState(connection).user()}});
}

// 1 when the session user may work with the company: a user without company rows sees them all.
Variant companyAllowed(Connection& connection, const Variant& company) {
    if (company.isNull()) return 0.0;
    const QString user = SessionState(connection).user();
    const Variant restricted = connection.selectValue(
        QStringLiteral("SELECT COUNT(*) FROM TALVO.USUARIO_EMPRESA WHERE USUARIO = :USUARIO"),
        {{QStringLiteral("USUARIO"), user}});
    if (restricted.asInteger() == 0) return 1.0;
    const Variant listed = connection.selectValue(
        QStringLiteral("SELECT COUNT(*) FROM TALVO.USUARIO_EMPRESA WHERE USUARIO = :USUARIO "
                       "AND CODIGO_EMPRESA = :EMPRESA"),
        {{QStringLiteral("USUARIO"), user}, {QStringLiteral("EMPRESA"), company.asFloat()}});
    return listed.asInteger() > 0 ? 1.0 : 0.0;
}

// A procedure: it changes the session, and runs only as a call statement.
void add(const QString& name, int minArgs, int maxArgs,
         std::function<Variant(Connection&, const Args&)> body) {
    db::registerRoutine({name, minArgs, maxArgs, std::move(body)});
}

// A function: it only reads, and may be called inside any statement.
void addFunction(const QString& name, int minArgs, int maxArgs,
                 std::function<Variant(Connection&, const Args&)> body) {
    db::registerRoutine({name, minArgs, maxArgs, std::move(body), db::Routine::Kind::Function});
}

void setDesktopRole(Connection& connection, const QString& role) {
    try {
        connection.execNative(QStringLiteral("SET ROLE talvo_desktop"));
    } catch (const db::EDatabaseError&) {
        throw db::EDatabaseError(
            QStringLiteral("ORA-01924: role '%1' not granted or does not exist (the login is no member of "
                           "talvo_desktop)")
                .arg(role));
    }
}

} // namespace

void registerPkgTalvo() {
    add(QStringLiteral("TALVO.PKG_TALVO.SET_EMPRESA"), 1, 1, [](Connection& c, const Args& a) {
        SessionState(c).setCompany(a[0]);
        return Variant();
    });
    addFunction(QStringLiteral("TALVO.PKG_TALVO.GET_EMPRESA"), 0, 0, [](Connection& c, const Args&) {
        const Variant company = SessionState(c).company();
        return company.isNull() ? Variant() : Variant(company.asFloat());
    });
    add(QStringLiteral("TALVO.PKG_TALVO.SET_USUARIO"), 1, 1, [](Connection& c, const Args& a) {
        SessionState(c).setUser(a[0].asString());
        return Variant();
    });
    addFunction(QStringLiteral("TALVO.PKG_TALVO.GET_USUARIO"), 0, 0,
                [](Connection& c, const Args&) { return Variant(SessionState(c).user()); });
    addFunction(QStringLiteral("TALVO.PKG_TALVO.GET_NO_INSERT"), 0, 0,
                [](Connection& c, const Args&) { return permissionFlag(c, QStringLiteral("NO_INSERT")); });
    addFunction(QStringLiteral("TALVO.PKG_TALVO.GET_NO_UPDATE"), 0, 0,
                [](Connection& c, const Args&) { return permissionFlag(c, QStringLiteral("NO_UPDATE")); });
    addFunction(QStringLiteral("TALVO.PKG_TALVO.GET_NO_DELETE"), 0, 0,
                [](Connection& c, const Args&) { return permissionFlag(c, QStringLiteral("NO_DELETE")); });
    addFunction(QStringLiteral("TALVO.PERMISSAO_EMPRESA"), 1, 1,
                [](Connection& c, const Args& a) { return companyAllowed(c, a[0]); });

    // The session formats dates as the library does and reads numbers with a decimal comma.
    add(QStringLiteral("TALVO.SET_NLS_PARAMETERS"), 0, 0, [](Connection& c, const Args&) {
        SessionState(c).setNlsParameters(QStringLiteral("DD/MM/YYYY"), QStringLiteral(",."));
        return Variant();
    });

    // SET ROLE name IDENTIFIED BY password: enables the role when the password matches its digest. On a
    // server the session then works as the desktops' group role (sql/pg/security.sql) whatever else its
    // login may do, and a login outside that group is refused.
    db::protectTable(QStringLiteral("TALVO.PAPEL_BANCO"));
    add(QStringLiteral("SET ROLE"), 2, 2, [](Connection& c, const Args& a) {
        const QString role = a[0].asString().trimmed().toUpper();
        RolePasswords::verify(c, role, a[1].asString());
        if (c.engine() == Connection::Engine::PostgreSQL) setDesktopRole(c, role);
        SessionState(c).setRole(role);
        return Variant();
    });
}

} // namespace talvo::hostdb::routines
