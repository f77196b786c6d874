/*
 * Cuts a statement text into tokens in one pass from left to right. tokenizeSql() looks at the
 * character at i and the one after it, chooses a branch and lets push() store the slice and move i
 * past it, so the slices follow each other without gap or overlap. The order of the branches
 * matters: comments are tried before symbols, or -- would come out as two minus signs. An open
 * quote or comment does not fail here; the rest becomes one Unterminated token for the caller to
 * judge.
 */
#include "SqlLexer.h"

namespace talvo::db {

namespace {

bool isWordStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

// Length of a quoted run starting at i with the quote character q (doubled quotes stay inside);
// -1 when it is not closed.
int quotedLength(const QString& s, int i, QChar q) {
    // For 'it''s' at i = 0 the pair at 3 and 4 is skipped and the quote at 6 closes the run,
    // giving 7; both outer quotes are counted.
    int j = i + 1;
    while (j < s.size()) {
        if (s[j] == q) {
            if (j + 1 < s.size() && s[j + 1] == q) {
                j += 2;
                continue;
            }
            return j + 1 - i;
        }
        ++j;
    }
    return -1;
}

} // namespace

QString SqlToken::unquoted() const {
    // The kind is not checked: on a Word this would cut off the first and last letter, so test for
    // Quoted or String before calling.
    if (text.size() < 2) return text;
    const QChar q = text[0];
    return text.mid(1, text.size() - 2).replace(QString(2, q), QString(q));
}

QList<SqlToken> tokenizeSql(const QString& s) {
    QList<SqlToken> tokens;
    const int n = static_cast<int>(s.size());
    int i = 0;
    auto push = [&](SqlToken::Kind kind, int len) {
        tokens.append(SqlToken{kind, s.mid(i, len), i});
        i += len;
    };
    while (i < n) {
        const QChar c = s[i];
        const QChar next = i + 1 < n ? s[i + 1] : QChar();
        if (c.isSpace()) {
            int j = i;
            while (j < n && s[j].isSpace())
                ++j;
            push(SqlToken::Space, j - i);
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            // The line break is not part of the comment; it starts the Space token that follows.
            int j = s.indexOf(QLatin1Char('\n'), i);
            push(SqlToken::Comment, (j < 0 ? n : j) - i);
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            int j = s.indexOf(QStringLiteral("*/"), i + 2);
            if (j < 0)
                push(SqlToken::Unterminated, n - i);
            else
                push(SqlToken::Comment, j + 2 - i);
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const int len = quotedLength(s, i, c);
            if (len < 0)
                push(SqlToken::Unterminated, n - i);
            else
                push(c == QLatin1Char('\'') ? SqlToken::String : SqlToken::Quoted, len);
        } else if (isWordStart(c)) {
            int j = i + 1;
            while (j < n && isWordChar(s[j]))
                ++j;
            push(SqlToken::Word, j - i);
        } else if (c.isDigit() || (c == QLatin1Char('.') && next.isDigit())) {
            int j = i;
            while (j < n && s[j].isDigit())
                ++j;
            // A second dot stops the number, so 1..N gives 1, two dots and N.
            if (j < n && s[j] == QLatin1Char('.') && !(j + 1 < n && s[j + 1] == QLatin1Char('.'))) {
                ++j;
                while (j < n && s[j].isDigit())
                    ++j;
            }
            if (j < n && (s[j] == QLatin1Char('e') || s[j] == QLatin1Char('E'))) {
                // The exponent counts only when a digit follows: 1e-5 is one number, 12else is 12
                // and a word.
                int k = j + 1;
                if (k < n && (s[k] == QLatin1Char('+') || s[k] == QLatin1Char('-'))) ++k;
                if (k < n && s[k].isDigit()) {
                    j = k;
                    while (j < n && s[j].isDigit())
                        ++j;
                }
            }
            push(SqlToken::Number, j - i);
        } else if (c == QLatin1Char(':') && i + 1 < n && (isWordChar(next)) && next != QLatin1Char('$') &&
                   next != QLatin1Char('#')) {
            int j = i + 1;
            while (j < n && isWordChar(s[j]))
                ++j;
            push(SqlToken::Param, j - i);
        } else {
            static const char* const pairs[] = {"||", ":=", "<=", ">=", "<>", "!=", "=>"};
            int len = 1;
            for (const char* p : pairs) {
                if (c == QLatin1Char(p[0]) && next == QLatin1Char(p[1])) {
                    len = 2;
                    break;
                }
            }
            push(SqlToken::Symbol, len);
        }
    }
    return tokens;
}

} // namespace talvo::db
