#pragma once

// Internal to the database layer (and its white-box tests, benchmarks and fuzzer, which link
// talvo_db_internals); the plug-in and the host see only the headers of src/platform/db.
#ifndef TALVO_DB_INTERNALS
#error "a private header of the database layer: use the public headers of db/"
#endif

#include <QString>

namespace talvo::db {

struct ConnectionPrivate;

// Oracle refuses a text longer than its VARCHAR2(n) column (ORA-12899), a number beyond the precision
// of its NUMBER(p,s) column (ORA-01438), a text that is no number in a NUMBER column (ORA-01722) and one
// that is no date in a DATE column (ORA-01861); SQLite stores anything. Before an INSERT or UPDATE is
// prepared, the connection gets temporary triggers on the target table that check every such column
// through the functions talvo_check_size and talvo_check_date (an update checks only the values it
// changes). The triggers follow the
// table's columns as they are when a statement on it is prepared.
class DeclaredSizes {
public:
    // Brings the triggers of the table that the SQLite statement `sql` writes up to date (nothing for
    // other statements).
    // A rollback takes back the triggers made in the transaction: the connection then prepares its
    // statements anew (ConnectionPrivate::forgetPrepared), and so guards them again.
    static void guard(ConnectionPrivate& d, const QString& sql);

    // A column's limits read from its declared type: kind 'T' with `length` for VARCHAR2(n) and its
    // kin, kind 'N' with `precision` and `scale` for NUMBER(p,s), kind 'F' for a number without them,
    // kind 'D' for a date; kind 0 when the type sets none.
    struct Limit {
        char kind = 0;
        qint64 length = 0;
        int precision = 0;
        int scale = 0;
    };
    static Limit limitOf(const QString& declaredType);

private:
    static void guardTable(ConnectionPrivate& d, const QString& table);
};

} // namespace talvo::db
