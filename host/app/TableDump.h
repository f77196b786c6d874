#pragma once

#include <QString>
#include <QStringList>

namespace talvo::db {
class Connection;
}

namespace talvo::host {

// Every row of the given tables as text: for each table a line "== TABLE" and then one line per row, the
// values separated by " | " (NULL for none), the rows sorted, so two dumps of the same contents are the
// same text whatever order the database returns them in.
class TableDump {
public:
    static QString text(talvo::db::Connection& connection, const QStringList& tables);
    // The first line where `before` and `after` differ, described for a failure ("" when equal).
    static QString firstDifference(const QString& before, const QString& after);
};

} // namespace talvo::host
