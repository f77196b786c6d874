#pragma once

// The throwaway PostgreSQL cluster that ctest starts for the tests (tests/support/pg-cluster.sh, the
// fixture pg_cluster): its folder comes in TALVO_PG_CLUSTER.

#include "db/Connection.h"

#include <QFile>
#include <QString>

namespace talvo::testing {

// The connection string of the cluster's maintenance database, or empty when no cluster runs.
inline QString pgClusterAddress() {
    const QString dir = qEnvironmentVariable("TALVO_PG_CLUSTER");
    if (dir.isEmpty()) return {};
    QFile url(dir + QStringLiteral("/url"));
    if (!url.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(url.readAll()).trimmed();
}

// The connection string of a database of the cluster named `name` (lower case letters, digits and
// underscores), created when missing; empty when no cluster runs. Each test program uses its own, so
// that programs running side by side do not meet.
inline QString pgTestDatabase(const QString& name) {
    const QString admin = pgClusterAddress();
    if (admin.isEmpty()) return {};
    auto conn = db::Connection::open(admin);
    if (conn->selectValue(QStringLiteral("select count(*) from pg_database where datname = :n"),
                          {{QStringLiteral("n"), Variant(name)}})
            .asFloat() == 0)
        conn->execNative(QStringLiteral("CREATE DATABASE %1").arg(name));
    return admin.left(admin.lastIndexOf(QLatin1Char('/')) + 1) + name;
}

// The connection string of `address` for the login `login`: a role of the cluster that may log in and is
// a member of the desktops' group role talvo_desktop (made by the host database's creation), created
// when missing.
inline QString pgDesktopLogin(const QString& address, const QString& login) {
    auto admin = db::Connection::open(address);
    admin->execNative(QStringLiteral("DO $$ BEGIN CREATE ROLE %1 LOGIN; "
                                     "EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END $$; "
                                     "GRANT talvo_desktop TO %1")
                          .arg(login));
    const qsizetype scheme = address.indexOf(QStringLiteral("://")) + 3;
    const qsizetype at = address.indexOf(QLatin1Char('@'), scheme);
    return address.left(scheme) + login + address.mid(at);
}

} // namespace talvo::testing
