#pragma once

#include <QStringList>

namespace talvo::db {
class Connection;
}

namespace talvo::hostdb {

// Whether every NUMBER and DATE column of the host schemas holds only values of its kind. On the
// embedded engine, whose columns take any value, each stored value is looked at (its storage class,
// and for a date the layer's text form); on a server, whose columns hold only their own type, each
// column the schema declares a number or a date must have a numeric or date type there.
class StoredTypes {
public:
    // One line per column that breaks the rule: "TALVO_FIN.TABLE.COLUMN: what is wrong"; empty when
    // every column keeps it.
    static QStringList mismatches(db::Connection& connection);

    enum class Kind { Other, Number, Date };
    // The kind of a column declared as `declared` in the host schema ("NUMBER(7,2)", "DATE").
    static Kind kindOf(const QString& declared);
};

} // namespace talvo::hostdb
