#pragma once

#include <QString>

namespace talvo::db {

// Text folded for searching by name: accented Latin letters lose their accents and everything is in
// capitals, so that "são paulo", "SAO PAULO" and "São Paulo" compare equal. Both engines have the
// SQL function FunctionName doing the same, so a statement folds the column and the bound value alike.
class TextFold {
public:
    static const QString FunctionName;

    static QString fold(const QString& text);
    // expression wrapped in the SQL function: "talvo_fold(NOME)".
    static QString call(const QString& expression);
    // The server's definition of the function (created with the dialect's support objects).
    static QString serverDefinition();
};

} // namespace talvo::db
