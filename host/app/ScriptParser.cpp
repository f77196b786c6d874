#include "ScriptStep.h"

#include <QFile>

#include <algorithm>
#include <array>

namespace talvo::host {

namespace {

// Argument counts of each verb; `rest` joins surplus words into the last argument.
struct VerbRule {
    const char* verb;
    int minArgs;
    int maxArgs; // -1: any number
    bool rest;
};

constexpr std::array<VerbRule, 30> kVerbs{{
    {"call", 1, 2, false},
    {"reload", 0, 0, false},
    {"open-freight", 0, 0, false},
    {"select", 3, -1, false},
    {"set-cell", 3, 3, true},
    {"click-title", 2, 2, false},
    {"click", 1, 1, false},
    {"dblclick", 1, 1, false},
    {"type", 1, 2, true},
    {"key", 2, 2, false},
    {"focus", 1, 1, false},
    {"choose", 2, 2, true},
    {"check", 2, 2, false},
    {"tab", 2, 2, true},
    {"expect", 2, 3, true},
    {"answer", 1, 1, false},
    {"prompt", 0, 1, true},
    {"prompt-cancel", 0, 0, false},
    {"expect-message", 0, 1, true},
    {"sql", 1, 1, true},
    {"expect-sql", 1, 2, true},
    {"set-clock", 1, 1, false},
    {"dump", 2, 2, false},
    {"grab", 2, 2, false},
    {"save-preview", 1, 1, false},
    {"close", 1, 1, false},
    {"expect-clipboard", 0, 1, true},
    {"expect-window", 1, 1, false},
    {"expect-no-window", 1, 1, false},
    {"wait-next-second", 0, 0, false},
}};

const VerbRule* findRule(const QString& verb) {
    auto it = std::find_if(kVerbs.begin(), kVerbs.end(),
                           [&](const VerbRule& r) { return verb == QLatin1String(r.verb); });
    return it == kVerbs.end() ? nullptr : &*it;
}

QChar unescape(QChar c) {
    switch (c.unicode()) {
    case 'n':
        return QLatin1Char('\n');
    case 'r':
        return QLatin1Char('\r');
    case 't':
        return QLatin1Char('\t');
    default:
        return c;
    }
}

QString quoteIfNeeded(const QString& word) {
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
    for (const QString& a : args)
        out += QLatin1Char(' ') + (verb == QLatin1String("sql") ? a : quoteIfNeeded(a));
    return out;
}

ScriptError::ScriptError(int line, const QString& reason)
    : std::runtime_error(QStringLiteral("line %1: %2").arg(line).arg(reason).toStdString()), m_line(line),
      m_reason(reason) {}

QStringList ScriptParser::split(const QString& line, int lineNumber) {
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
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

std::vector<ScriptStep> ScriptParser::parse(const QString& text) {
    std::vector<ScriptStep> steps;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const int lineNumber = int(n) + 1;
        QString line = lines.at(n);
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))) continue;

        ScriptStep step;
        step.line = lineNumber;
        step.verb = trimmed.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
        const VerbRule* rule = findRule(step.verb);
        if (!rule) throw ScriptError(lineNumber, QStringLiteral("unknown step \"%1\"").arg(step.verb));

        if (step.verb == QLatin1String("sql")) {
            // The statement is sent as written: quotes and blanks are the database's business.
            const QString statement = trimmed.mid(step.verb.size()).trimmed();
            if (!statement.isEmpty()) step.args << statement;
        } else {
            step.args = split(trimmed, lineNumber);
            step.args.removeFirst();
            if (rule->rest && rule->maxArgs > 0 && step.args.size() > rule->maxArgs) {
                const QStringList tail = step.args.mid(rule->maxArgs - 1);
                step.args = step.args.mid(0, rule->maxArgs - 1);
                step.args << tail.join(QLatin1Char(' '));
            }
        }
        const int count = int(step.args.size());
        if (count < rule->minArgs || (rule->maxArgs >= 0 && count > rule->maxArgs)) {
            const QString expected = rule->maxArgs < 0 ? QStringLiteral("at least %1").arg(rule->minArgs)
                                     : rule->minArgs == rule->maxArgs
                                         ? QString::number(rule->minArgs)
                                         : QStringLiteral("%1 to %2").arg(rule->minArgs).arg(rule->maxArgs);
            throw ScriptError(
                lineNumber,
                QStringLiteral("\"%1\" takes %2 argument(s), got %3").arg(step.verb, expected).arg(count));
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

std::vector<ScriptStep> ScriptParser::parseFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ScriptError(0, QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    return parse(QString::fromUtf8(file.readAll()));
}

} // namespace talvo::host
