/*
 * Holds the lines in one QStringList and works out the other views on each call: pairs by
 * searching for '=', plain and comma text by joining or splitting. No index or cache has to be
 * kept in step when a line changes. Access by position throws an Exception when out of range,
 * while look-ups by content answer -1 or the empty text.
 */
#include "TStringList.h"

#include "Exception.h"

namespace talvo {

namespace {

constexpr QChar kQuote = QLatin1Char('"');
constexpr QChar kComma = QLatin1Char(',');

// Blanks and control characters: they end an unquoted item and are skipped between items.
bool isBlank(QChar c) {
    return c.unicode() <= ' ';
}

bool needsQuotes(const QString& item) {
    for (const QChar c : item)
        if (isBlank(c) || c == kQuote || c == kComma) return true;
    return false;
}

// For example, a"b becomes "a""b", which SetCommaText reads back as a"b.
QString quoted(const QString& item) {
    QString text = item;
    text.replace(kQuote, QStringLiteral("\"\""));
    return kQuote + text + kQuote;
}

} // namespace

const QString& TStringList::operator[](int index) const {
    if (index < 0 || index >= Count())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
    return m_lines[index];
}

QString& TStringList::operator[](int index) {
    if (index < 0 || index >= Count())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
    return m_lines[index];
}

int TStringList::Add(const QString& line) {
    m_lines.append(line);
    return Count() - 1;
}

void TStringList::Insert(int index, const QString& line) {
    // An index equal to Count is allowed here, unlike in Delete, and adds the line at the end.
    if (index < 0 || index > Count())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
    m_lines.insert(index, line);
}

void TStringList::Delete(int index) {
    if (index < 0 || index >= Count())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
    m_lines.removeAt(index);
}

int TStringList::IndexOf(const QString& line) const {
    for (int i = 0; i < Count(); ++i)
        if (m_lines[i].compare(line, sensitivity()) == 0) return i;
    return -1;
}

QString TStringList::Names(int index) const {
    // Going through operator[] gives the range check. The line "a=b=c" has the name "a" and the
    // value "b=c".
    const QString& line = (*this)[index];
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : line.left(eq);
}

QString TStringList::ValueFromIndex(int index) const {
    const QString& line = (*this)[index];
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : line.mid(eq + 1);
}

int TStringList::IndexOfName(const QString& name) const {
    for (int i = 0; i < Count(); ++i) {
        const qsizetype eq = m_lines[i].indexOf(QLatin1Char('='));
        // A line without '=' is passed over, so looking up the empty name finds "=x" but not "x".
        if (eq >= 0 && QStringView(m_lines[i]).left(eq).compare(name, sensitivity()) == 0) return i;
    }
    return -1;
}

QString TStringList::Values(const QString& name) const {
    const int index = IndexOfName(name);
    return index < 0 ? QString() : ValueFromIndex(index);
}

void TStringList::SetValue(const QString& name, const QString& value) {
    const int index = IndexOfName(name);
    if (value.isEmpty()) {
        // Removing a name that is not there does nothing.
        if (index >= 0) m_lines.removeAt(index);
    } else if (index >= 0) {
        // The whole line is rewritten with the caller's spelling: setting "KEY" to 2 over "key=1"
        // leaves "KEY=2" when case is ignored.
        m_lines[index] = name + QLatin1Char('=') + value;
    } else {
        m_lines.append(name + QLatin1Char('=') + value);
    }
}

QString TStringList::Text() const {
    QString text;
    for (const QString& line : m_lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

void TStringList::SetText(const QString& text) {
    m_lines.clear();
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
        m_lines.append(text.sliced(start, i - start));
        // Steps over the LF of a CR LF pair, which would otherwise count as a second break and add
        // an empty line. "a\r\n\r\nb" gives "a", "" and "b".
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    // Keeps a last line that has no break after it; after "a\n" start equals the size and nothing
    // is added.
    if (start < text.size()) m_lines.append(text.sliced(start));
}

QString TStringList::CommaText() const {
    // Joined plainly, one empty line would give the empty text, which SetCommaText reads as no
    // lines at all.
    if (m_lines.size() == 1 && m_lines[0].isEmpty()) return QStringLiteral("\"\"");
    QStringList items;
    items.reserve(m_lines.size());
    for (const QString& line : m_lines)
        items.append(needsQuotes(line) ? quoted(line) : line);
    return items.join(kComma);
}

void TStringList::SetCommaText(const QString& text) {
    m_lines.clear();
    const qsizetype n = text.size();
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < n && isBlank(text[i]))
            ++i;
    };
    skipBlanks();
    while (i < n) {
        QString item;
        if (text[i] == kQuote) {
            // Quoted item: up to the closing quote (or the end), "" inside stands for one quote.
            for (++i; i < n; ++i) {
                if (text[i] == kQuote) {
                    // A quote followed by another is content; a quote on its own closes the item,
                    // and i moves past it.
                    if (i + 1 < n && text[i + 1] == kQuote) {
                        item += kQuote;
                        ++i;
                    } else {
                        ++i;
                        break;
                    }
                } else {
                    item += text[i];
                }
            }
        } else {
            const qsizetype start = i;
            // A double quote inside an unquoted item is an ordinary character here, as only one at
            // the item's start opens quoting. When the text begins with a comma this loop does not
            // move, and the item is empty: ",b" gives "" and "b".
            while (i < n && !isBlank(text[i]) && text[i] != kComma)
                ++i;
            item = text.sliced(start, i - start);
        }
        m_lines.append(item);
        skipBlanks();
        // The comma is optional, since blanks alone also part items: "a b,c" gives three.
        if (i < n && text[i] == kComma) {
            // After a final comma the outer loop ends, so the empty item must be added now: "a,"
            // gives "a" and "".
            if (i + 1 == n) m_lines.append(QString());
            ++i;
            skipBlanks();
        }
    }
}

} // namespace talvo
