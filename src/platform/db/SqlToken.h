#pragma once

#include <QList>
#include <QString>

namespace talvo::db {

// A piece of a statement text, as the dialect layer reads it.
struct SqlToken {
    enum Kind {
        Space,       // blanks and line breaks
        Comment,     // -- ... or /* ... */
        Word,        // unquoted identifier or keyword
        Quoted,      // "quoted identifier" (text keeps the quotes)
        String,      // 'literal' (text keeps the quotes)
        Number,      // 12, 12.5, .5
        Param,       // :NAME or :1 (text keeps the colon)
        Symbol,      // operators and punctuation: ( ) , ; . || := <= >= <> != and single characters
        Unterminated // an open string, quoted name or comment running to the end of the text
    };
    Kind kind = Space;
    QString text;
    int pos = 0;

    bool isWord(const char* upper) const {
        return kind == Word && text.compare(QLatin1String(upper), Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(const char* s) const { return kind == Symbol && text == QLatin1String(s); }
    // The parameter name without the colon.
    QString paramName() const { return text.mid(1); }
    // The value of a string literal ('it''s' gives it's) or the name of a quoted identifier.
    QString unquoted() const;
};

// Splits a statement into tokens exactly as the dialect layer does before translating it; the
// concatenated token texts give the statement back unchanged.
QList<SqlToken> tokenizeSql(const QString& sql);

} // namespace talvo::db
