#pragma once

#include "search/SearchCondition.h"

#include <QString>
#include <QStringList>

namespace talvo::db {
class TQuery;
}

// Rewrites the statement of a search dialog's query and reopens it, keeping the parameters of the
// caller's statement.
class SearchQuery {
public:
    // Replaces the statement lines; parameters whose name stays keep their data type and value.
    static void setLines(talvo::db::TQuery* query, const QStringList& lines);

    // Writes the condition for a column, operator, typed text and case mode between the markers,
    // binds the value and opens the query. `trailingLine`, when not null, is appended at the very end.
    static void search(talvo::db::TQuery* query, const QString& column, const QString& operador,
                       const QString& typed, SearchCondition::CaseMode mode,
                       const QString* trailingLine = nullptr);

    // Orders by a column, ascending, replacing everything from the last ordering marker on; opens.
    static void orderAscending(talvo::db::TQuery* query, const QString& fieldName);
};
