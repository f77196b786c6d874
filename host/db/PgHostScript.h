#pragma once

#include <QString>
#include <QStringList>

namespace talvo::hostdb {

// The host database's scripts for a PostgreSQL server, generated from the embedded engine's scripts so
// that both engines keep one description of the tables, views, sequences and demo rows. The objects
// SCHEMA__NAME become SCHEMA.NAME in real schemas, the rows of TALVO_SEQUENCES become sequences
// starting after their VALUE, Oracle's column types become the server's, and the session table
// becomes TALVO.TALVO_SESSION_DADOS, which the view TALVO.TALVO_SESSION (sql/schema-pg.sql) shows
// one session at a time.
class PgHostScript {
public:
    // The statements of a script of the embedded engine, comment lines left out, each without its ";".
    static QStringList statements(const QString& script);
    // The schema script (sql/schema.sql) for the server.
    static QString schema(const QString& embeddedSchema);
    // The data script (sql/demo.sql) for the server.
    static QString data(const QString& embeddedData);
};

} // namespace talvo::hostdb
