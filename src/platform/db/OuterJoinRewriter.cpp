/*
 * Turns Oracle's old outer joins, marked with (+) in WHERE, into LEFT JOIN ... ON. rewrite works
 * on one nesting level: it finds each SELECT with marks in its WHERE and lets a QueryBlock replace
 * everything from the FROM list to the end of the WHERE. The block reads the FROM items first,
 * then assigns each condition to a marked item or to the remaining WHERE, then orders the joins,
 * and only then writes the new nodes. Forms it cannot express are refused with an EDatabaseError,
 * so no mark is dropped silently at this level.
 */
#include "OuterJoinRewriter.h"

#include "db/EDatabaseError.h"

#include <QStringList>

namespace talvo::db {

namespace {

// "(+)"
bool isMark(const SqlNode& n) {
    if (!n.group) return false;
    // Only significant nodes count, so "( + )" with blanks is a mark too, while a group with
    // anything besides the plus is not.
    const qsizetype first = nextSignificant(n.children, -1);
    return first >= 0 && n.children[first].isSymbol("+") && nextSignificant(n.children, first) < 0;
}

// Looks at the nodes of this level in [from, to) and does not go down into groups.
bool hasMark(const SqlSeq& s, qsizetype from, qsizetype to) {
    for (qsizetype k = from; k < to; ++k)
        if (isMark(s[k])) return true;
    return false;
}

[[noreturn]] void refuse(const QString& message) {
    throw EDatabaseError(message);
}

[[noreturn]] void unsupportedForm(const QString& what) {
    refuse(QStringLiteral("ORA-00900: invalid SQL statement: the outer join operator (+) %1 is not "
                          "supported by this database")
               .arg(what));
}

const char* const notInOr = "ORA-01719: outer join operator (+) not allowed in operand of OR or IN";

// A run of nodes [from, to) that starts and ends with a significant node.
struct Range {
    qsizetype from = 0, to = 0;
};

// A run with nothing significant comes back with from == to, which rebuild takes as a missing
// condition and readFromList as a missing table.
Range trimmed(const SqlSeq& s, qsizetype from, qsizetype to) {
    while (from < to && !s[from].significant())
        ++from;
    while (to > from && !s[to - 1].significant())
        --to;
    return {from, to};
}

// Unquoted names are compared in capitals, so e.ID finds the item E; a quoted name is compared by
// the text between its quotes.
QString nameOf(const SqlNode& n) {
    return n.token.kind == SqlToken::Quoted ? n.token.unquoted() : n.upper();
}

// The parts of a column reference "A.B.C" made of the nodes at `sig` (indices into s); empty when the
// nodes are something else.
QStringList chainOf(const SqlSeq& s, const QList<qsizetype>& sig) {
    QStringList parts;
    for (qsizetype k = 0; k < sig.size(); ++k) {
        const SqlNode& n = s[sig[k]];
        // Names stand at the even positions and dots at the odd ones, so a complete chain has an
        // odd count: A.B.C is five nodes, while "A." has two and is rejected below.
        if (k % 2 == 0 ? !n.isName() : !n.isSymbol(".")) return {};
        if (k % 2 == 0) parts << nameOf(n);
    }
    return sig.size() % 2 == 1 ? parts : QStringList();
}

// One table or sub-query of the FROM list. The name stays empty when the item does not end in a
// name, as with a sub-query without an alias, and conditions then cannot refer to it.
struct FromItem {
    Range range;
    QString name;           // the alias, or the table's own name
    qsizetype partner = -1; // the item this one is outer-joined to
    QList<Range> on;        // its marked conditions
    bool marked = false;
    bool placed = false;
};

// One SELECT ... FROM a, b WHERE ... of the level, with its parts located.
class QueryBlock {
public:
    QueryBlock(const SqlSeq& s, qsizetype from, qsizetype where, qsizetype whereEnd, bool crossJoins)
        : m_s(s), m_from(from), m_where(where), m_whereEnd(whereEnd), m_crossJoins(crossJoins) {}

    // The nodes that replace [m_from + 1, m_whereEnd).
    SqlSeq rebuild();

private:
    void readFromList();
    void readCondition(const Range& condition);
    qsizetype itemNamed(const QString& name) const;
    QList<qsizetype> joinOrder();
    void append(SqlSeq& out, const Range& r) const;
    static void add(SqlSeq& out, SqlToken::Kind kind, const char* text) {
        out << SqlNode::made(kind, QLatin1String(text));
    }

    // A reference, not a copy: the sequence must outlive the block, and the ranges kept below are
    // indices into it.
    const SqlSeq& m_s;
    qsizetype m_from, m_where, m_whereEnd;
    bool m_crossJoins;
    QList<FromItem> m_items;
    QList<Range> m_plain; // conditions that stay in WHERE
};

void QueryBlock::readFromList() {
    qsizetype start = m_from + 1;
    // Runs up to and including m_where, because the last item has no comma after it and is closed
    // by the WHERE itself.
    for (qsizetype k = m_from + 1; k <= m_where; ++k) {
        if (k < m_where && !m_s[k].isSymbol(",")) continue;
        FromItem item;
        item.range = trimmed(m_s, start, k);
        start = k + 1;
        QList<qsizetype> sig;
        for (qsizetype j = item.range.from; j < item.range.to; ++j) {
            if (!m_s[j].significant()) continue;
            static const char* const joinWords[] = {"JOIN",  "LEFT",    "RIGHT", "INNER", "FULL",
                                                    "CROSS", "NATURAL", "OUTER", "ON",    "USING"};
            for (const char* w : joinWords)
                if (m_s[j].isWord(w))
                    refuse(
                        QStringLiteral("ORA-25156: old style outer join (+) cannot be used with ANSI joins"));
            sig << j;
        }
        if (sig.isEmpty()) refuse(QStringLiteral("ORA-00903: invalid table name"));
        // The last name wins: "EMP E" is known as E, and "HR.EMP" as EMP.
        const SqlNode& last = m_s[sig.last()];
        if (sig.size() >= 2 && last.isName() && !m_s[sig[sig.size() - 2]].isSymbol("."))
            item.name = nameOf(last); // the alias
        else if (last.isName())
            item.name = nameOf(last); // SCHEMA.TABLE is known by TABLE
        m_items << item;
    }
}

qsizetype QueryBlock::itemNamed(const QString& name) const {
    qsizetype found = -1;
    // The search goes on after a hit, since a name that fits two items would leave it open which
    // one to join.
    for (qsizetype k = 0; k < m_items.size(); ++k) {
        if (m_items[k].name != name) continue;
        if (found >= 0) refuse(QStringLiteral("ORA-00918: column ambiguously defined (%1)").arg(name));
        found = k;
    }
    if (found < 0) refuse(QStringLiteral("ORA-00904: \"%1\": invalid identifier").arg(name));
    return found;
}

// Files a condition without a mark under m_plain and one with a mark under the item it marks. For
// A.ID = B.A_ID(+) the operator is at position 3, the right side ends in the mark and the sides
// are swapped, the marked chain is B.A_ID, and so item B receives the condition and A as its
// partner.
void QueryBlock::readCondition(const Range& condition) {
    QList<qsizetype> sig;
    qsizetype marks = 0, op = -1;
    for (qsizetype k = condition.from; k < condition.to; ++k) {
        const SqlNode& n = m_s[k];
        if (!n.significant()) continue;
        if (isMark(n)) ++marks;
        // Only the first operator counts, and op is its position in sig, not in m_s, so that sig
        // can be cut into two sides around it.
        if (op < 0 && (n.isWord("IN") || n.isWord("LIKE") || n.isWord("BETWEEN") || n.isWord("IS") ||
                       n.isWord("NOT") || n.isWord("EXISTS") ||
                       (n.token.kind == SqlToken::Symbol && !n.raw &&
                        QStringList{"=", "<>", "!=", "<", ">", "<=", ">=", "^"}.contains(n.token.text))))
            op = sig.size();
        sig << k;
    }
    if (marks == 0) {
        m_plain << condition;
        return;
    }
    if (marks > 1) refuse(QStringLiteral("ORA-01468: a predicate may reference only one outer-joined table"));
    if (op < 0) unsupportedForm(QStringLiteral("outside a comparison"));
    if (m_s[sig[op]].isWord("IN")) refuse(QLatin1String(notInOr));
    if (!m_s[sig[op]].isSymbol("="))
        unsupportedForm(QStringLiteral("on a comparison other than = (%1)").arg(m_s[sig[op]].token.text));
    QList<qsizetype> left = sig.mid(0, op), right = sig.mid(op + 1);
    // From here on `left` is the marked side, whichever way round the condition was written.
    if (!right.isEmpty() && isMark(m_s[right.last()])) std::swap(left, right);
    if (left.isEmpty() || !isMark(m_s[left.last()]))
        unsupportedForm(QStringLiteral("must follow the column it marks"));
    left.removeLast();
    const QStringList marked = chainOf(m_s, left);
    if (marked.size() < 2)
        unsupportedForm(QStringLiteral("on a column written without its table (write ALIAS.COLUMN)"));
    // The table is the part before the column, so HR.EMP.ID(+) looks for EMP.
    FromItem& item = m_items[itemNamed(marked[marked.size() - 2])];
    item.marked = true;
    // The whole condition goes to ON. Left in WHERE, it would be tested after the join and remove
    // the rows whose marked side was filled with nulls.
    item.on << condition;

    const QStringList other = chainOf(m_s, right);
    if (other.isEmpty()) {
        // A marked column may be compared with a literal or a parameter, as in B.KIND(+) = 'X'.
        // That sets no partner, so joinOrder still demands another condition that ties the item to
        // a table.
        const bool constant =
            right.size() == 1 &&
            (m_s[right[0]].token.kind == SqlToken::Number || m_s[right[0]].token.kind == SqlToken::String ||
             m_s[right[0]].token.kind == SqlToken::Param) &&
            !m_s[right[0]].group && !m_s[right[0]].raw;
        if (!constant) unsupportedForm(QStringLiteral("against an expression"));
        return;
    }
    if (other.size() < 2)
        unsupportedForm(QStringLiteral("against a column written without its table (write ALIAS.COLUMN)"));
    const qsizetype partner = itemNamed(other[other.size() - 2]);
    if (&m_items[partner] == &item)
        unsupportedForm(QStringLiteral("between two columns of %1").arg(item.name));
    // Several conditions may tie an item to the same partner, as with a key of two columns, but
    // not to different ones.
    if (item.partner >= 0 && item.partner != partner)
        refuse(QStringLiteral("ORA-01417: a table may be outer joined to at most one other table (%1)")
                   .arg(item.name));
    item.partner = partner;
}

// The marked items in an order where each comes after the item it is joined to.
QList<qsizetype> QueryBlock::joinOrder() {
    for (FromItem& item : m_items) {
        if (item.marked && item.partner < 0)
            unsupportedForm(QStringLiteral("on %1 without a join condition to another table").arg(item.name));
        // Unmarked items are written first, as the plain part of FROM, so they count as placed
        // from the start.
        item.placed = !item.marked;
    }
    QList<qsizetype> order;
    // Passes repeat until one places nothing. With FROM C, B, A where C hangs on B and B on A, the
    // first pass places B, the second C, and the order is B, C.
    for (bool progress = true; progress;) {
        progress = false;
        for (qsizetype k = 0; k < m_items.size(); ++k) {
            FromItem& item = m_items[k];
            // The partner index is valid here: an unmarked item is placed already, and a marked
            // one without a partner was refused above.
            if (item.placed || !m_items[item.partner].placed) continue;
            item.placed = progress = true;
            order << k;
        }
    }
    // What is left over hangs on itself through a circle of partners, or on such a circle, and no
    // order of joins can satisfy it.
    for (const FromItem& item : m_items)
        if (!item.placed)
            refuse(QStringLiteral("ORA-01416: two tables cannot be outer-joined to each other (%1)")
                       .arg(item.name));
    return order;
}

// Copies the nodes of r without the marks.
void QueryBlock::append(SqlSeq& out, const Range& r) const {
    for (qsizetype k = r.from; k < r.to; ++k)
        if (!isMark(m_s[k])) out << m_s[k];
}

SqlSeq QueryBlock::rebuild() {
    readFromList();
    // The conditions, split at the top-level ANDs (not the AND of a BETWEEN).
    qsizetype start = m_where + 1;
    bool between = false;
    // The end index is visited too, to close the last condition, which has no AND after it.
    for (qsizetype k = m_where + 1; k <= m_whereEnd; ++k) {
        if (k < m_whereEnd) {
            // An OR at this level would make the split at AND wrong; one inside parentheses is a
            // single group node and is not seen here.
            if (m_s[k].isWord("OR")) refuse(QLatin1String(notInOr));
            if (m_s[k].isWord("BETWEEN")) between = true;
            if (!m_s[k].isWord("AND")) continue;
            // In X BETWEEN 1 AND 5 AND Y = 2 the first AND only clears the flag, and the second
            // one splits.
            if (between) {
                between = false;
                continue;
            }
        }
        const Range condition = trimmed(m_s, start, k);
        if (condition.from == condition.to) refuse(QStringLiteral("ORA-00936: missing expression"));
        readCondition(condition);
        start = k + 1;
    }
    const QList<qsizetype> order = joinOrder();

    SqlSeq out;
    bool first = true;
    for (const FromItem& item : m_items) {
        if (item.marked) continue;
        // In standard SQL a JOIN binds tighter than a comma, so in "a, b LEFT JOIN c ON ..." the
        // ON cannot name a. CROSS JOIN keeps all the earlier tables visible to it.
        if (!first && m_crossJoins) {
            add(out, SqlToken::Space, " ");
            add(out, SqlToken::Word, "CROSS");
            add(out, SqlToken::Space, " ");
            add(out, SqlToken::Word, "JOIN");
        } else if (!first) {
            add(out, SqlToken::Symbol, ",");
        }
        add(out, SqlToken::Space, " ");
        append(out, item.range);
        first = false;
    }
    // Follows the order of joinOrder, not of the FROM list, because an ON may name only tables
    // that stand before it.
    for (qsizetype k : order) {
        const FromItem& item = m_items[k];
        add(out, SqlToken::Space, "\n  ");
        add(out, SqlToken::Word, "LEFT");
        add(out, SqlToken::Space, " ");
        add(out, SqlToken::Word, "JOIN");
        add(out, SqlToken::Space, " ");
        append(out, item.range);
        add(out, SqlToken::Space, " ");
        add(out, SqlToken::Word, "ON");
        for (qsizetype c = 0; c < item.on.size(); ++c) {
            if (c > 0) {
                add(out, SqlToken::Space, " ");
                add(out, SqlToken::Word, "AND");
            }
            add(out, SqlToken::Space, " ");
            append(out, item.on[c]);
        }
    }
    // When every condition went to an ON, no WHERE is written at all.
    for (qsizetype c = 0; c < m_plain.size(); ++c) {
        add(out, SqlToken::Space, "\n");
        add(out, SqlToken::Word, c == 0 ? "WHERE" : "AND");
        add(out, SqlToken::Space, " ");
        append(out, m_plain[c]);
    }
    // Blanks and comments between the last condition and what follows stay where they were.
    const Range lastCondition = trimmed(m_s, m_where + 1, m_whereEnd);
    add(out, SqlToken::Space, "\n");
    for (qsizetype k = std::max(lastCondition.to, m_where + 1); k < m_whereEnd; ++k)
        out << m_s[k];
    return out;
}

// Words that end a WHERE clause within one query.
bool endsWhere(const SqlNode& n) {
    return n.isWord("GROUP") || n.isWord("ORDER") || n.isWord("HAVING") || n.isWord("CONNECT") ||
           n.isWord("START") || n.isWord("FOR");
}

bool endsQuery(const SqlNode& n) {
    return n.isWord("UNION") || n.isWord("MINUS") || n.isWord("INTERSECT") || n.isWord("EXCEPT");
}

} // namespace

// Without a mark at this level the sequence is returned as it came. Otherwise `done` is the index
// up to which s has been copied or replaced, and the text between the rebuilt parts is taken over
// unchanged.
SqlSeq OuterJoinRewriter::rewrite(const SqlSeq& s, bool crossJoins) {
    if (!hasMark(s, 0, s.size())) return s;
    SqlSeq out;
    qsizetype done = 0;
    for (qsizetype k = 0; k < s.size(); ++k) {
        if (!s[k].isWord("SELECT")) continue;
        // Each branch of a UNION, MINUS, INTERSECT or EXCEPT has its own FROM and WHERE and is
        // handled as a query by itself.
        qsizetype end = k + 1;
        while (end < s.size() && !endsQuery(s[end]))
            ++end;
        qsizetype from = -1, where = -1, whereEnd = end;
        for (qsizetype j = k + 1; j < end; ++j) {
            if (from < 0 && s[j].isWord("FROM"))
                from = j;
            else if (from >= 0 && where < 0 && s[j].isWord("WHERE"))
                where = j;
            else if (where >= 0 && endsWhere(s[j])) {
                whereEnd = j;
                break;
            }
        }
        if (where >= 0 && hasMark(s, where + 1, whereEnd)) {
            // Copies up to and including FROM; rebuild supplies the rest up to whereEnd, WHERE
            // word included.
            out << s.mid(done, from + 1 - done) << QueryBlock(s, from, where, whereEnd, crossJoins).rebuild();
            done = whereEnd;
        }
        k = end - 1;
    }
    out << s.mid(done);
    // Marks in the result stood where no block reads them, for example in a select list or after
    // GROUP BY, and are refused here instead of being sent on.
    if (hasMark(out, 0, out.size())) {
        for (const SqlNode& n : out)
            if (n.isWord("OR") || n.isWord("IN")) refuse(QLatin1String(notInOr));
        unsupportedForm(QStringLiteral("outside the AND-joined WHERE conditions of a query"));
    }
    return out;
}

} // namespace talvo::db
