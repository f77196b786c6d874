#pragma once

#include "QtPrinters.h"
#include "core/Exception.h"
#include "db/Connection.h"
#include "db/Cursor.h"
#include "host/sql/SqlRunner.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace talvo::hostdb::test {

// The message of the exception an action throws, or "" when it throws none.
inline QString errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const talvo::Exception& e) {
        return e.message();
    }
    return {};
}

// Every row of a query, each row's values as talvo-sql prints them (numbers with ".") joined by "|".
inline QStringList rows(db::Connection& connection, const QString& sql, const db::BoundParams& params = {}) {
    QStringList result;
    auto cursor = connection.query(sql, params);
    while (cursor->next()) {
        QStringList values;
        for (int i = 0; i < cursor->columnCount(); ++i)
            values.append(hostsql::SqlRunner::format(cursor->value(i)));
        result.append(values.join(QLatin1Char('|')));
    }
    return result;
}

inline qint64 count(db::Connection& connection, const QString& sql, const db::BoundParams& params = {}) {
    return connection.selectValue(sql, params).asInteger();
}

} // namespace talvo::hostdb::test
