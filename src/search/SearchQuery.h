#pragma once

#include "search/SearchCondition.h"

#include <QString>
#include <QStringList>

#include "core/Variant.h"

namespace talvo::db {
class TQuery;
}
namespace talvo::vcl {
class TForm;
class TRadioButton;
} // namespace talvo::vcl

// Rewrites the statement of a search dialog's query and reopens it, keeping the parameters of the
// caller's statement.
class SearchQuery {
public:
    // Replaces the statement lines; parameters whose name stays keep their data type and value.
    static void setLines(talvo::db::TQuery* query, const QStringList& lines);
    // Closes the query, gives it the (wrapped) statement lines and opens it: every row is listed.
    static void openLines(talvo::db::TQuery* query, const QStringList& lines);
    // The names of the open query's fields, in order: the entries of a dialog's column list.
    static QStringList fieldNames(const talvo::db::TQuery* query);
    // Shows the dialog modally; after OK the value of column `resultField` (1-based) of the current row,
    // otherwise Null. The query is closed on return, also when showing fails.
    static talvo::Variant showModalValue(talvo::vcl::TForm* dialog, talvo::db::TQuery* query,
                                         int resultField);
    // The case mode of the three radio buttons (capitals unless one of the other two is chosen).
    static SearchCondition::CaseMode caseMode(const talvo::vcl::TRadioButton* minusculas,
                                              const talvo::vcl::TRadioButton* identico);

    // Writes the condition for a column, operator, typed text and case mode between the markers,
    // binds the value and opens the query. `trailingLine`, when not null, is appended at the very end.
    static void search(talvo::db::TQuery* query, const QString& column, const QString& operador,
                       const QString& typed, SearchCondition::CaseMode mode,
                       const QString* trailingLine = nullptr);

    // Orders by a column, ascending, replacing everything from the last ordering marker on; opens.
    static void orderAscending(talvo::db::TQuery* query, const QString& fieldName);
};
