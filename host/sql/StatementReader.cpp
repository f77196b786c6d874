/*
 * Gathers lines until one holding only "/" and joins them into a statement, so a "/" within a
 * longer line, such as a division, does not end it.
 */
#include "host/sql/StatementReader.h"

#include <QRegularExpression>

namespace talvo::hostsql {

QStringList StatementReader::split(const QString& script) {
    QStringList statements;
    QStringList lines;
    auto flush = [&] {
        const QString text = lines.join(QLatin1Char('\n')).trimmed();
        if (!text.isEmpty()) statements.append(text);
        lines.clear();
    };
    for (const QString& line : script.split(QRegularExpression(QStringLiteral("\r?\n")))) {
        if (line.trimmed() == QLatin1String("/"))
            flush();
        else
            lines.append(line);
    }
    flush();
    return statements;
}

} // namespace talvo::hostsql
