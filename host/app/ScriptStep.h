#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>
#include <vector>

namespace talvo::host {

// What a step of the script language takes: its verb, how many arguments, and how the line's last words
// are read. The runner's table of steps holds one of these per step, beside what runs it.
struct StepSyntax {
    enum class Tail {
        Words,  // every word is an argument
        Joined, // surplus words are joined again into the last argument
        Raw,    // the rest of the line is the one argument, as written (quotes and blanks included)
    };
    const char* verb;
    int minArgs;
    int maxArgs; // -1: any number
    Tail tail = Tail::Words;
};

// The syntax of a verb, or nullptr for a verb the language does not have.
using StepSyntaxLookup = std::function<const StepSyntax*(const QString& verb)>;

// One step of an automation script: its verb, its arguments and the line it came from.
struct ScriptStep {
    int line = 0;
    QString verb;
    QStringList args;
    // The argument is the rest of the line as written (shown unquoted).
    bool raw = false;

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
// blanks, "double quotes" keep blanks together and understand \n \r \t \" \\. A step of raw syntax
// (`sql`) takes the rest of its line as it stands. Every verb and its argument count are checked here
// against the steps' syntax, so a script fails before it starts.
class ScriptParser {
public:
    static std::vector<ScriptStep> parse(const QString& text, const StepSyntaxLookup& syntax);
    static std::vector<ScriptStep> parseFile(const QString& path, const StepSyntaxLookup& syntax);

    // Splits one line into words (exposed for tests); throws ScriptError on an open quote.
    static QStringList split(const QString& line, int lineNumber);
};

} // namespace talvo::host
