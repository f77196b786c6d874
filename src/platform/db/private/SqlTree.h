#pragma once

// Internal to the database layer (and its white-box tests, benchmarks and fuzzer, which link
// talvo_db_internals); the plug-in and the host see only the headers of src/platform/db.
#ifndef TALVO_DB_INTERNALS
#error "a private header of the database layer: use the public headers of db/"
#endif

// The statement as a tree of tokens: each parenthesised part is one node holding its own sequence.
// Shared by the translator and its rewriting steps; not part of the public API.

#include "SqlLexer.h"

#include <QList>

namespace talvo::db {

struct SqlNode {
    SqlToken token;
    bool group = false;
    QList<SqlNode> children;
    bool raw = false; // token.text is already translated
    // Where the node stands in the statement text; -1 for a node the rewriting made up.
    int start = 0, end = 0;

    bool significant() const {
        return raw || group || (token.kind != SqlToken::Space && token.kind != SqlToken::Comment);
    }
    bool isWord(const char* w) const { return !group && !raw && token.isWord(w); }
    bool isSymbol(const char* s) const { return !group && !raw && token.isSymbol(s); }
    bool isName() const {
        return !group && !raw && (token.kind == SqlToken::Word || token.kind == SqlToken::Quoted);
    }
    bool synthetic() const { return start < 0; }
    QString upper() const { return token.text.toUpper(); }

    // A token that is not in the statement text (a keyword or a blank the rewriting adds).
    static SqlNode made(SqlToken::Kind kind, const QString& text);
};

using SqlSeq = QList<SqlNode>;

// Builds the tree of tokens[from, to). Throws EDatabaseError for unbalanced parentheses and for
// nesting deeper than the layer accepts.
SqlSeq buildSqlTree(const QList<SqlToken>& tokens, qsizetype from, qsizetype to);

// The index of the next (previous) significant node after (before) i, or -1.
qsizetype nextSignificant(const SqlSeq& s, qsizetype i);
qsizetype previousSignificant(const SqlSeq& s, qsizetype i);

} // namespace talvo::db
