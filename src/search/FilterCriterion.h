#pragma once

#include <QString>
#include <QStringList>

// What a user may write as the selection criterion of the filter dialog: the fields of the window's
// query (as its field list names them), literals, comparisons, AND / OR / NOT, LIKE, IN with a list
// of literals, BETWEEN, IS [NOT] NULL, parentheses and a few scalar functions. The criterion is joined
// to the statement as it stands, so anything else (a sub-select, another table, a ';', a comment, a
// bind variable, an unknown function) is refused before any statement is sent.
class FilterCriterion {
public:
    static const QStringList AllowedFunctions;

    // Empty when the criterion may be used; otherwise the message that names what is not allowed.
    static QString refusal(const QString& criterion, const QStringList& fields);

    // The message for a criterion that holds `what` (a description in Portuguese).
    static QString message(const QString& what);
};
