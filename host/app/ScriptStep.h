#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

namespace talvo::host {

// One step of an automation script: its verb, its arguments and the line it came from.
struct ScriptStep {
    int line = 0;
    QString verb;
    QStringList args;

    // The step as the transcript shows it (arguments with blanks quoted).
    QString describe() const;
};

// A script that cannot be read: the line and the reason.
class ScriptError : public std::runtime_error {
public:
    ScriptError(int line, const QString& reason);
    int line() const { return m_line; }
    const QString& reason() const { return m_reason; }

private:
    int m_line;
    QString m_reason;
};

// Reads the automation script language: one step per line, '#' starts a comment, arguments are split at
// blanks, "double quotes" keep blanks together and understand \n \r \t \" \\. The text after `sql` is
// taken as it stands. Every verb's argument count is checked here, so a script fails before it starts.
class ScriptParser {
public:
    static std::vector<ScriptStep> parse(const QString& text);
    static std::vector<ScriptStep> parseFile(const QString& path);

    // Splits one line into words (exposed for tests); throws ScriptError on an open quote.
    static QStringList split(const QString& line, int lineNumber);
};

} // namespace talvo::host
