#pragma once

#include "core/FormatSettings.h"
#include "core/Variant.h"

#include <optional>

#include <QString>
#include <QTextStream>

namespace talvo::db {
class Connection;
}

namespace talvo::hostsql {

// Runs statements on one connection and writes their results: for a query the column names and one
// line per row, values separated by tabs; for any other statement the number of rows it changed.
class SqlRunner {
public:
    SqlRunner(db::Connection& connection, QTextStream& out) : m_connection(connection), m_out(out) {}

    // Numbers with the user's decimal separator (that of `settings`) instead of the plain form.
    void setNationalNumbers(const FormatSettings& settings) { m_national = settings; }

    // Throws EDatabaseError when the statement fails.
    void run(const QString& statement);

    // A value as printed: null as nothing, numbers with "." and no grouping, dates as
    // "dd/mm/yyyy hh:nn:ss", blobs by their size; tabs, line breaks and backslashes in texts are
    // escaped (\t, \r, \n, \\) so that every row stays on one line.
    static QString format(const Variant& value);
    // As format, with the decimal separator of the given national settings (no grouping).
    static QString format(const Variant& value, const FormatSettings& national);

private:
    db::Connection& m_connection;
    QTextStream& m_out;
    std::optional<FormatSettings> m_national;
};

} // namespace talvo::hostsql
