#pragma once

#include <QString>
#include <QStringList>

namespace talvo::hostsql {

// Splits a script into statements: each statement is ended by a line holding only "/" (blanks
// around it allowed). Text after the last "/" that is not blank counts as a last statement; empty
// statements are skipped. Statement texts keep their line breaks.
class StatementReader {
public:
    static QStringList split(const QString& script);
};

} // namespace talvo::hostsql
