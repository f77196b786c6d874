/*
 * Turns a flat range of SQL tokens into a tree in which a pair of parentheses becomes one group
 * node with its contents as children, and offers steps along one level of that tree that pass over
 * insignificant nodes. Unbalanced or too deep nesting ends in an EDatabaseError with an ORA code.
 */
#include "SqlTree.h"

#include "db/EDatabaseError.h"

namespace talvo::db {

namespace {

// Rendering recurses once per level of parentheses; far below what the stack of any thread holds.
constexpr int maxNesting = 200;

} // namespace

// A position of -1 marks a node that does not come from the statement's text.
SqlNode SqlNode::made(SqlToken::Kind kind, const QString& text) {
    SqlNode n;
    n.token.kind = kind;
    n.token.text = text;
    n.token.pos = -1;
    n.start = n.end = -1;
    return n;
}

SqlSeq buildSqlTree(const QList<SqlToken>& tokens, qsizetype from, qsizetype to) {
    QList<SqlSeq> stack{SqlSeq()};
    QList<int> starts;
    for (qsizetype i = from; i < to; ++i) {
        const SqlToken& t = tokens[i];
        if (t.isSymbol("(")) {
            // The stack holds the root and one sequence per open parenthesis, so 200 may be open
            // and the 201st is refused.
            if (stack.size() > maxNesting)
                throw EDatabaseError(
                    QStringLiteral("ORA-00900: invalid SQL statement (parentheses nested more than %1 deep)")
                        .arg(maxNesting));
            stack.append(SqlSeq());
            starts.append(t.pos);
        } else if (t.isSymbol(")")) {
            if (stack.size() == 1)
                throw EDatabaseError(
                    QStringLiteral("ORA-00933: SQL command not properly ended (unbalanced ')')"));
            SqlNode g;
            g.group = true;
            g.children = stack.takeLast();
            // The two stacks move in step. end is exclusive: "(a)" at position 4 gives start 4 and
            // end 7.
            g.start = starts.takeLast();
            g.end = t.pos + 1;
            g.token.text = QStringLiteral("(");
            stack.last().append(g);
        } else {
            SqlNode n;
            n.token = t;
            n.start = t.pos;
            n.end = t.pos + static_cast<int>(t.text.size());
            stack.last().append(n);
        }
    }
    if (stack.size() != 1) throw EDatabaseError(QStringLiteral("ORA-00907: missing right parenthesis"));
    return stack.first();
}

// The search begins after i, so -1 finds the first significant node; -1 comes back when there is
// none.
qsizetype nextSignificant(const SqlSeq& s, qsizetype i) {
    for (++i; i < s.size(); ++i)
        if (s[i].significant()) return i;
    return -1;
}

qsizetype previousSignificant(const SqlSeq& s, qsizetype i) {
    for (--i; i >= 0; --i)
        if (s[i].significant()) return i;
    return -1;
}

} // namespace talvo::db
