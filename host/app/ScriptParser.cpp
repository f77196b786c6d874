/*
 * Turns script text into ScriptSteps, one for each line that is neither blank nor a comment, and
 * writes a step back as text. parse() takes the first word as the verb, asks the caller's lookup
 * for its StepSyntax, lets arguments() read the rest by the rule's tail kind and has checkCount()
 * test the number of arguments. The first bad line throws a ScriptError with its line number, so a
 * caller gets the steps of the whole script or none.
 */
#include "ScriptStep.h"

#include <QFile>

namespace talvo::host {

namespace {

QChar unescape(QChar c) {
    switch (c.unicode()) {
    case 'n':
        return QLatin1Char('\n');
    case 'r':
        return QLatin1Char('\r');
    case 't':
        return QLatin1Char('\t');
    // Other characters stand for themselves, which is how an escaped quote or backslash is read.
    default:
        return c;
    }
}

QString quoteIfNeeded(const QString& word) {
    // A backslash alone does not call for quotes, since split() takes it literally outside them;
    // inside quotes it has to be escaped.
    if (!word.isEmpty() && !word.contains(QLatin1Char(' ')) && !word.contains(QLatin1Char('"')) &&
        !word.contains(QLatin1Char('\n')) && !word.contains(QLatin1Char('\r')))
        return word;
    QString out = QStringLiteral("\"");
    for (QChar c : word) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\') + QString(c);
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out + QLatin1Char('"');
}

} // namespace

QString ScriptStep::describe() const {
    QString out = verb;
    // A raw argument was read without any quote handling, so quoting it here would show something
    // the script did not say.
    for (const QString& a : args)
        out += QLatin1Char(' ') + (raw ? a : quoteIfNeeded(a));
    return out;
}

ScriptError::ScriptError(int line, const QString& reason)
    : std::runtime_error(QStringLiteral("line %1: %2").arg(line).arg(reason).toStdString()), m_line(line),
      m_reason(reason) {}

// Quotes may open and close inside a word: a"b c"d is the single word ab cd. inWord is tracked
// apart from the text so that an empty pair of quotes still yields an empty argument.
QStringList ScriptParser::split(const QString& line, int lineNumber) {
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            // Escapes work only inside quotes. A backslash that ends the line is kept as text, and
            // the open quote then raises the error below.
            if (c == QLatin1Char('\\') && i + 1 < line.size()) {
                word += unescape(line.at(++i));
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                word += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            inWord = true;
        } else if (c.isSpace()) {
            if (inWord) words << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted) throw ScriptError(lineNumber, QStringLiteral("unterminated quote"));
    if (inWord) words << word;
    return words;
}

namespace {

// The arguments of a step's line (the verb's words left out), read as its syntax says.
QStringList arguments(const StepSyntax& rule, const QString& line, qsizetype verbLength, int lineNumber) {
    if (rule.tail == StepSyntax::Tail::Raw) {
        // The statement is sent as written: quotes and blanks are the database's business.
        const QString rest = line.mid(verbLength).trimmed();
        return rest.isEmpty() ? QStringList() : QStringList{rest};
    }
    QStringList args = ScriptParser::split(line, lineNumber);
    // The split covered the whole line, so its first word is the verb.
    args.removeFirst();
    // Words beyond the limit are merged into the last argument: with maxArgs 2, the words a b c d
    // become a and "b c d". Runs of blanks between unquoted words shrink to one space in the
    // merge.
    if (rule.tail == StepSyntax::Tail::Joined && rule.maxArgs > 0 && args.size() > rule.maxArgs) {
        const QStringList tail = args.mid(rule.maxArgs - 1);
        args = args.mid(0, rule.maxArgs - 1);
        args << tail.join(QLatin1Char(' '));
    }
    return args;
}

void checkCount(const StepSyntax& rule, int count, int lineNumber) {
    // A negative maxArgs means there is no upper limit.
    if (count >= rule.minArgs && (rule.maxArgs < 0 || count <= rule.maxArgs)) return;
    const QString expected = rule.maxArgs < 0 ? QStringLiteral("at least %1").arg(rule.minArgs)
                             : rule.minArgs == rule.maxArgs
                                 ? QString::number(rule.minArgs)
                                 : QStringLiteral("%1 to %2").arg(rule.minArgs).arg(rule.maxArgs);
    throw ScriptError(lineNumber, QStringLiteral("\"%1\" takes %2 argument(s), got %3")
                                      .arg(QLatin1String(rule.verb), expected)
                                      .arg(count));
}

} // namespace

std::vector<ScriptStep> ScriptParser::parse(const QString& text, const StepSyntaxLookup& syntax) {
    std::vector<ScriptStep> steps;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        // Blank and comment lines are counted too, so the number matches the line in the script
        // file.
        const int lineNumber = int(n) + 1;
        QString line = lines.at(n);
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))) continue;

        ScriptStep step;
        step.line = lineNumber;
        step.verb = trimmed.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
        // The lookup returns null for a verb it does not know.
        const StepSyntax* rule = syntax(step.verb);
        if (!rule) throw ScriptError(lineNumber, QStringLiteral("unknown step \"%1\"").arg(step.verb));
        step.args = arguments(*rule, trimmed, step.verb.size(), lineNumber);
        step.raw = rule->tail == StepSyntax::Tail::Raw;
        checkCount(*rule, int(step.args.size()), lineNumber);
        steps.push_back(std::move(step));
    }
    return steps;
}

std::vector<ScriptStep> ScriptParser::parseFile(const QString& path, const StepSyntaxLookup& syntax) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ScriptError(0, QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    return parse(QString::fromUtf8(file.readAll()), syntax);
}

} // namespace talvo::host
