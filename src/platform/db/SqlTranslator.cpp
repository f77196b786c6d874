/*
 * Turns a statement written for Oracle into text for SQLite or PostgreSQL. translate() asks a
 * cache per target first; on a miss the text is tokenized, checked, built into a tree whose
 * parentheses are group nodes, and sent down a path chosen by its first word. Translator::render()
 * handles one nesting level at a time: outer joins are rewritten, chains of +, - and || are folded
 * into finished text, then the remaining nodes are written out, with a recursive call for a group.
 * While rendering, the Translator also fills the shared TranslatedStatement with parameter names
 * and column facts. Whatever cannot be translated ends in an EDatabaseError with an ORA code.
 */
#include "db/SqlTranslator.h"

#include "ExpressionType.h"
#include "OuterJoinRewriter.h"
#include "SqlFunctions.h"
#include "SqlLexer.h"
#include "SqlTree.h"
#include "db/EDatabaseError.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>

namespace talvo::db {

namespace {

// Compared with the upper-cased first part of a name, so the entries must be in capitals. On
// SQLite a table of these schemas is renamed to SCHEMA__TABLE; on PostgreSQL the schemas mark
// names that may be calls of server routines.
const QSet<QString>& hostSchemas() {
    static const QSet<QString> schemas = {QStringLiteral("TALVO"), QStringLiteral("TALVO_FIN"),
                                          QStringLiteral("TALVO_FIS"), QStringLiteral("TALVO_VEN")};
    return schemas;
}

// Words after which a parenthesis is not a function's argument list.
const QSet<QString>& operatorWords() {
    // endsOperand() reads this list too: after one of these words a + or - is a sign. END is left
    // out on purpose of that test, since CASE ... END - 1 is a subtraction.
    static const QSet<QString> words = {
        QStringLiteral("SELECT"),    QStringLiteral("WHERE"),  QStringLiteral("AND"),
        QStringLiteral("OR"),        QStringLiteral("NOT"),    QStringLiteral("IN"),
        QStringLiteral("THEN"),      QStringLiteral("ELSE"),   QStringLiteral("WHEN"),
        QStringLiteral("ON"),        QStringLiteral("AS"),     QStringLiteral("FROM"),
        QStringLiteral("BY"),        QStringLiteral("HAVING"), QStringLiteral("EXISTS"),
        QStringLiteral("CASE"),      QStringLiteral("IS"),     QStringLiteral("LIKE"),
        QStringLiteral("BETWEEN"),   QStringLiteral("SET"),    QStringLiteral("VALUES"),
        QStringLiteral("INTO"),      QStringLiteral("UNION"),  QStringLiteral("ALL"),
        QStringLiteral("DISTINCT"),  QStringLiteral("JOIN"),   QStringLiteral("RETURN"),
        QStringLiteral("ANY"),       QStringLiteral("SOME"),   QStringLiteral("MINUS"),
        QStringLiteral("INTERSECT"), QStringLiteral("EXCEPT")};
    return words;
}

// Words that end a table reference in a FROM list (so they are no alias).
const QSet<QString>& clauseWords() {
    // AS is not in this list, so a table followed by AS counts as having an alias. endsOperand()
    // uses the words as well, to tell a sign from an operator.
    static const QSet<QString> words = {
        QStringLiteral("WHERE"),   QStringLiteral("JOIN"),    QStringLiteral("INNER"),
        QStringLiteral("LEFT"),    QStringLiteral("RIGHT"),   QStringLiteral("FULL"),
        QStringLiteral("CROSS"),   QStringLiteral("OUTER"),   QStringLiteral("ON"),
        QStringLiteral("ORDER"),   QStringLiteral("GROUP"),   QStringLiteral("HAVING"),
        QStringLiteral("UNION"),   QStringLiteral("MINUS"),   QStringLiteral("INTERSECT"),
        QStringLiteral("EXCEPT"),  QStringLiteral("NATURAL"), QStringLiteral("USING"),
        QStringLiteral("SET"),     QStringLiteral("VALUES"),  QStringLiteral("START"),
        QStringLiteral("CONNECT"), QStringLiteral("FOR"),     QStringLiteral("WITH")};
    return words;
}

// Callers rely on this not returning: emitName() has no result for CURRVAL after the call.
[[noreturn]] void unsupported(const QString& what) {
    throw EDatabaseError(
        QStringLiteral("ORA-00900: invalid SQL statement: %1 is not supported by this database").arg(what));
}

using Node = SqlNode;
using Seq = SqlSeq;

// The end is exclusive: translateBlock() passes the index of END, translateStatement() that of the
// trailing semicolon.
Seq buildTree(const QList<SqlToken>& tokens, qsizetype from, qsizetype to) {
    return buildSqlTree(tokens, from, to);
}

// Gives a negative index when nothing but blanks and comments follow; i = -1 asks for the first
// significant node of the level.
qsizetype nextSig(const Seq& s, qsizetype i) {
    return nextSignificant(s, i);
}

qsizetype prevSig(const Seq& s, qsizetype i) {
    return previousSignificant(s, i);
}

// Renders the tree of one statement or of a whole block. It keeps references to the source text
// and the result, so both must outlive it. A block uses a single Translator for its pieces, which
// lets a parameter keep its number from one piece to the next.
class Translator {
public:
    Translator(const QString& sql, TranslatedStatement& out, SqlTarget target)
        : m_sql(sql), m_out(out), m_pg(target == SqlTarget::PostgreSQL) {}

    bool postgres() const { return m_pg; }
    // Inside CREATE and ALTER: Oracle's type names become the target's.
    void setDdl(bool ddl) { m_ddl = ddl; }

    QString render(const Seq& seq, bool topQuery = false);
    // The range is half open and is rendered as a level of its own, so folding and join rewriting
    // run on the copy again. Nodes that are already raw pass through unchanged.
    QString emitRange(const Seq& seq, qsizetype from, qsizetype to) {
        return render(seq.mid(from, to - from));
    }
    // The source text of a range with its blanks and comments. If either end node is synthetic its
    // offsets are not used, and the token texts are joined instead.
    QString original(const Seq& s, qsizetype from, qsizetype to) const {
        if (from >= to) return {};
        if (s[from].synthetic() || s[to - 1].synthetic()) {
            QString text;
            for (qsizetype k = from; k < to; ++k)
                text += s[k].token.text;
            return text;
        }
        return m_sql.mid(s[from].start, s[to - 1].end - s[from].start);
    }
    // Numbers start at 1 and follow the order in which names are first asked for. A repeated name
    // gets its old number whatever its case: asking for A, b and a gives 1, 2 and 1, and the list
    // holds A and b.
    int paramIndex(const QString& name) {
        for (qsizetype i = 0; i < m_out.paramNames.size(); ++i)
            if (m_out.paramNames[i].compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i) + 1;
        m_out.paramNames.append(name);
        return static_cast<int>(m_out.paramNames.size());
    }
    // A call of a registered routine: "talvo_call('NAME', args)"; on PostgreSQL the server's function
    // (SCHEMA.PACKAGE.NAME is the function SCHEMA.PACKAGE__NAME).
    QString routineCall(const QString& name, const Node* args) {
        // TALVO.PKG.RUN becomes TALVO.PKG__RUN, while a name of two parts stays as it is.
        // Parentheses are written even without arguments, because the server needs them to see a
        // call.
        if (m_pg) {
            QStringList parts = name.split(QLatin1Char('.'));
            const QString function =
                parts.size() >= 3
                    ? parts[0] + QLatin1Char('.') + QStringList(parts.mid(1)).join(QStringLiteral("__"))
                    : name;
            return function + QLatin1Char('(') + (args ? render(args->children) : QString()) +
                   QLatin1Char(')');
        }
        // The name travels as a string literal, so a single quote in it has to be doubled.
        QString call = QStringLiteral("talvo_call('%1'")
                           .arg(QString(name).replace(QLatin1Char('\''), QStringLiteral("''")));
        if (args) {
            const QString inner = render(args->children);
            // An empty argument list must not leave a comma behind: NAME() gives
            // talvo_call('NAME').
            if (!inner.trimmed().isEmpty()) call += QStringLiteral(", ") + inner;
        }
        return call + QLatin1Char(')');
    }

private:
    Seq foldAdditive(Seq seq);
    static QString concatCall(QStringList operands);
    qsizetype primaryStart(const Seq& s, qsizetype j) const;
    qsizetype primaryEnd(const Seq& s, qsizetype j) const;
    qsizetype operandAfter(const Seq& s, qsizetype op) const;
    qsizetype chainEnd(const Seq& s, qsizetype i) const;
    QString emitName(const Seq& s, qsizetype& i, bool fromContext);
    QString emitCast(const Node& group);
    QString emitSelectList(const Seq& s, qsizetype from, qsizetype to);
    QString emitDecode(const Node& group);
    // An operand of ||: on PostgreSQL a lone parameter is given the type text, which the server could
    // not tell otherwise.
    // An operand of || on PostgreSQL: text as Oracle would convert it (numbers as .5, not 0.5).
    QString textOperand(const QString& operand) const {
        if (!m_pg) return operand;
        // Matches a rendered parameter with nothing around it: $1 becomes talvo_text(CAST($1 AS
        // TEXT)), but 'x' becomes talvo_text('x').
        static const QRegularExpression lone(QStringLiteral("^\\s*\\$\\d+\\s*$"));
        return QStringLiteral("talvo_text(%1)")
            .arg(lone.match(operand).hasMatch() ? QStringLiteral("CAST(%1 AS TEXT)").arg(operand.trimmed())
                                                : operand);
    }
    bool isServerRoutine(const QStringList& parts, bool call) const;

    const QString& m_sql;
    TranslatedStatement& m_out;
    bool m_pg = false;
    bool m_ddl = false;
    // Counter for the aliases talvo_q1, talvo_q2 and so on. It runs across nesting levels, so two
    // generated aliases of one Translator do not collide.
    int m_aliases = 0;
};

// Whether the group at i is a subquery in a FROM list without an alias (PostgreSQL wants one).
bool needsAlias(const SqlSeq& s, qsizetype i) {
    // A comma also separates select items and arguments, so the answer only means something while
    // render() is inside a FROM list; it tests fromContext first.
    const qsizetype before = previousSignificant(s, i);
    if (before < 0 || !(s[before].isWord("FROM") || s[before].isWord("JOIN") || s[before].isSymbol(",")))
        return false;
    const SqlSeq& inner = s[i].children;
    const qsizetype first = nextSignificant(inner, -1);
    if (first < 0 || !(inner[first].isWord("SELECT") || inner[first].isWord("WITH"))) return false;
    const qsizetype after = nextSignificant(s, i);
    if (after < 0) return true;
    if (s[after].token.kind == SqlToken::Quoted) return false;
    if (s[after].isWord("AS")) return false;
    // A plain word here is an alias unless it opens the next clause: FROM (SELECT ...) q needs
    // nothing, FROM (SELECT ...) WHERE does. A symbol such as a comma means there is no alias
    // either.
    return !(s[after].token.kind == SqlToken::Word && !clauseWords().contains(s[after].upper()));
}

// On PostgreSQL the host's routines live on the server: SCHEMA.NAME(...) and SCHEMA.PACKAGE.NAME[(...)]
// of a host schema are calls.
bool Translator::isServerRoutine(const QStringList& parts, bool call) const {
    // Three parts count as a call with or without parentheses; two parts need the parentheses,
    // since SCHEMA.NAME alone may be a table. The schema is compared in capitals.
    if (!m_pg || parts.size() < 2 || !hostSchemas().contains(parts.first().toUpper())) return false;
    return parts.size() == 3 || (parts.size() == 2 && call);
}

// DECODE(e, s1, r1, ..., [default]) as a CASE; like Oracle's, a null search value matches a null.
QString Translator::emitDecode(const Node& group) {
    QStringList args;
    const Seq& c = group.children;
    qsizetype start = 0;
    // Only commas of this level split the arguments, because nested parentheses are single group
    // nodes. The extra round at i == c.size() stores the last argument, which no comma closes.
    for (qsizetype i = 0; i <= c.size(); ++i) {
        if (i == c.size() || c[i].isSymbol(",")) {
            args << emitRange(c, start, i).trimmed();
            start = i + 1;
        }
    }
    if (args.size() < 3)
        throw EDatabaseError(QStringLiteral("ORA-00909: invalid number of arguments (DECODE)"));
    QString out = QStringLiteral("(CASE");
    // Search and result are taken in pairs from index 1; one argument left over is the default.
    // DECODE(x, 1, 'a', 2, 'b', 'c') has six arguments: pairs at 1 and 3, then index 5 becomes
    // ELSE 'c'. Without a leftover there is no ELSE and the CASE gives null.
    qsizetype k = 1;
    for (; k + 1 < args.size(); k += 2)
        out +=
            QStringLiteral(" WHEN (%1) IS NOT DISTINCT FROM (%2) THEN %3").arg(args[0], args[k], args[k + 1]);
    if (k < args.size()) out += QStringLiteral(" ELSE ") + args[k];
    return out + QStringLiteral(" END)");
}

// Index of the last part of a dotted name that starts at i: for A.B.C at 0 it is 4. The nodes must
// touch, so a blank around a dot ends the name, and T.* is accepted with the star as its last
// part. Callers step through the parts by 2.
qsizetype Translator::chainEnd(const Seq& s, qsizetype i) const {
    while (i + 2 < s.size() && s[i + 1].isSymbol(".") && (s[i + 2].isName() || s[i + 2].isSymbol("*")))
        i += 2;
    return i;
}

// Whether a node can end an operand, so that a + or - after it is a binary operator.
bool endsOperand(const Node& n) {
    // A raw node is a chain that has been folded already and stands for a complete value, as a
    // parenthesis does.
    if (n.raw || n.group) return true;
    switch (n.token.kind) {
    case SqlToken::Number:
    case SqlToken::String:
    case SqlToken::Param:
    case SqlToken::Quoted:
        return true;
    case SqlToken::Word: {
        const QString word = n.upper();
        return !operatorWords().contains(word) && !clauseWords().contains(word);
    }
    default:
        return false;
    }
}

bool isAdditive(const Node& n) {
    return n.isSymbol("+") || n.isSymbol("-") || n.isSymbol("||");
}

// The first node of the operand whose last node is j: a CASE ... END, a call, a qualified name or one node.
qsizetype Translator::primaryStart(const Seq& s, qsizetype j) const {
    // Walking backwards, each END opens a level and each CASE closes one, so a CASE nested inside
    // does not end the search too early.
    if (s[j].isWord("END")) {
        int depth = 0;
        for (; j >= 0; --j) {
            if (s[j].isWord("END"))
                ++depth;
            else if (s[j].isWord("CASE") && --depth == 0)
                return j;
        }
        throw EDatabaseError(QStringLiteral("ORA-00905: missing keyword (CASE)"));
    }
    // A group belongs to the name directly before it as its argument list, unless that is an
    // operator word: in ABS(x) the operand starts at ABS, in IN(x) at the parenthesis.
    if (s[j].group) {
        const qsizetype p = prevSig(s, j);
        if (p >= 0 && p == j - 1 && s[p].isName() && !operatorWords().contains(s[p].upper()))
            j = p;
        else
            return j;
    }
    // Moves to the front of a qualified name, so that S.P.F(x) is one operand starting at S.
    while (j >= 2 && s[j - 1].isSymbol(".") && s[j - 2].isName())
        j -= 2;
    return j;
}

// The last node of the operand that starts at j.
qsizetype Translator::primaryEnd(const Seq& s, qsizetype j) const {
    // The mirror of the search in primaryStart(): CASE opens a level, and the END that brings the
    // depth back to 0 is the result.
    if (s[j].isWord("CASE")) {
        int depth = 0;
        for (; j < s.size(); ++j) {
            if (s[j].isWord("CASE"))
                ++depth;
            else if (s[j].isWord("END") && --depth == 0)
                return j;
        }
        throw EDatabaseError(QStringLiteral("ORA-00905: missing keyword (END)"));
    }
    if (s[j].isName()) {
        j = chainEnd(s, j);
        const qsizetype p = nextSig(s, j);
        // The argument list is part of the operand, even with a blank before it; after an operator
        // word the parenthesis is left for later.
        if (p >= 0 && s[p].group && !operatorWords().contains(s[j].upper())) return p;
        return j;
    }
    // Signs were skipped by operandAfter(), so a symbol here, as the comma in a + , b, means the
    // operand is missing.
    if (!s[j].raw && !s[j].group && s[j].token.kind == SqlToken::Symbol)
        throw EDatabaseError(
            QStringLiteral("ORA-00936: missing expression (before %1)").arg(s[j].token.text));
    return j;
}

// The last node of the operand after the operator at op, unary signs included.
qsizetype Translator::operandAfter(const Seq& s, qsizetype op) const {
    // For a - -b the second minus is passed over and the result is the index of b. An operator at
    // the end of the level has no operand and is an error.
    qsizetype j = nextSig(s, op);
    while (j >= 0 && (s[j].isSymbol("-") || s[j].isSymbol("+")))
        j = nextSig(s, j);
    if (j < 0)
        throw EDatabaseError(
            QStringLiteral("ORA-00936: missing expression (after %1)").arg(s[op].token.text));
    return primaryEnd(s, j);
}

// Oracle's + - and || share one precedence, below * and /, and run from left to right. Each such chain
// is rewritten as calls: || treats null as the empty text (SQLite's gives null), and + and - also do
// the date arithmetic of Oracle (dates are texts to the engine).
Seq Translator::foldAdditive(Seq seq) {
    // The list changes while it is walked: a chain is replaced by one raw node, and k is set back
    // to that node afterwards.
    for (qsizetype k = 0; k < seq.size(); ++k) {
        if (!isAdditive(seq[k])) continue;
        const qsizetype before = prevSig(seq, k);
        if (before < 0 || !endsOperand(seq[before])) continue; // a sign, not an operator
        // The chain starts with the term before k (earlier chains are folded already): operands
        // joined by * and /, with their signs.
        qsizetype start = before;
        for (;;) {
            // Each round adds one factor on the left. For a * b + c the walk begins at b, finds
            // the star and goes on to a, so the left term is a * b.
            start = primaryStart(seq, start);
            qsizetype p = prevSig(seq, start);
            // A + or - belongs to the term as a sign unless an operand stands before it: in -a + b
            // the term is -a.
            while (p >= 0 && (seq[p].isSymbol("-") || seq[p].isSymbol("+"))) {
                const qsizetype q = prevSig(seq, p);
                if (q >= 0 && endsOperand(seq[q])) break;
                start = p;
                p = q;
            }
            if (p < 0 || !(seq[p].isSymbol("*") || seq[p].isSymbol("/"))) break;
            start = prevSig(seq, p);
            if (start < 0 || !endsOperand(seq[start]))
                throw EDatabaseError(
                    QStringLiteral("ORA-00936: missing expression (before %1)").arg(seq[p].token.text));
        }
        // Holds the positions of the additive operators only. Those of * and / are passed over and
        // stay inside their term: in a + b * c || d the list has + and ||, and end comes to d.
        QList<qsizetype> ops{k};
        qsizetype end = operandAfter(seq, k);
        for (qsizetype n = nextSig(seq, end);
             n >= 0 && (seq[n].isSymbol("*") || seq[n].isSymbol("/") || isAdditive(seq[n]));
             n = nextSig(seq, end)) {
            if (isAdditive(seq[n])) ops << n;
            end = operandAfter(seq, n);
        }
        // The indexes found so far stay valid because seq is not changed until the whole chain has
        // been put together.
        QString acc = emitRange(seq, start, k);
        QStringList concat;
        // acc is the result of what lies to the left; concat collects the operands of a run of ||.
        // On SQLite a + b || c - d gives, blanks aside, talvo_sub(talvo_concat(talvo_add(a, b),
        // c), d).
        for (qsizetype o = 0; o < ops.size(); ++o) {
            const qsizetype op = ops[o];
            const qsizetype termEnd = o + 1 < ops.size() ? ops[o + 1] : end + 1;
            const QString term = emitRange(seq, op + 1, termEnd);
            if (m_pg && !seq[op].isSymbol("||")) {
                // A pending || run lies to the left of this operator, so it has to become the left
                // operand before the sum is built.
                if (!concat.isEmpty()) {
                    acc = QStringLiteral("concat(") + concat.join(QStringLiteral(", ")) + QLatin1Char(')');
                    concat.clear();
                }
                // The server looks in pg_catalog first, whose timestamp - timestamp is an interval:
                // a difference is the support objects' own (days for dates, see PgSupport).
                const QString sign =
                    seq[op].isSymbol("-") ? QStringLiteral("OPERATOR(public.-)") : seq[op].token.text;
                acc = QStringLiteral("(%1 %2 %3)").arg(acc, sign, term);
                continue;
            }
            if (seq[op].isSymbol("||")) {
                // The first || takes the result so far as its first operand; further ones only
                // append. So a || b || c makes one call with three arguments rather than two
                // nested ones.
                if (concat.isEmpty()) concat << textOperand(acc);
                concat << textOperand(term);
                continue;
            }
            // The same closing of a pending || run as for PostgreSQL, with the SQLite function.
            if (!concat.isEmpty()) {
                acc = concatCall(concat);
                concat.clear();
            }
            acc = QStringLiteral("%1(%2, %3)")
                      .arg(seq[op].isSymbol("+") ? QLatin1String("talvo_add") : QLatin1String("talvo_sub"),
                           acc, term);
        }
        if (!concat.isEmpty())
            acc = m_pg ? QStringLiteral("concat(") + concat.join(QStringLiteral(", ")) + QLatin1Char(')')
                       : concatCall(concat);
        // The raw node holds the finished text of the chain and takes over its source range, from
        // the first node's start to the last one's end.
        Node raw;
        raw.raw = true;
        raw.start = seq[start].start;
        raw.end = seq[end].end;
        raw.token.text = acc;
        seq.remove(start, end - start + 1);
        seq.insert(start, raw);
        // The list has become shorter; without this the loop would jump over nodes that follow the
        // chain.
        k = start;
    }
    return seq;
}

// talvo_concat(a, b, ...), nested so that no call has more arguments than the engine takes.
QString Translator::concatCall(QStringList operands) {
    constexpr qsizetype maxArguments = 100;
    // Each round packs the first 100 operands into one, which keeps their order. 250 operands
    // shrink to 151, then to 52, which fit into the final call.
    while (operands.size() > maxArguments) {
        const QString head = QStringLiteral("talvo_concat(") +
                             QStringList(operands.mid(0, maxArguments)).join(QStringLiteral(", ")) +
                             QLatin1Char(')');
        operands = QStringList{head} + operands.mid(maxArguments);
    }
    return QStringLiteral("talvo_concat(") + operands.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString Translator::emitCast(const Node& group) {
    const Seq& c = group.children;
    qsizetype as = -1;
    // An AS of a nested CAST sits inside that group's own children, so the ones seen here belong
    // to this level; the last one counts.
    for (qsizetype i = 0; i < c.size(); ++i)
        if (c[i].isWord("AS")) as = i;
    const qsizetype type = as >= 0 ? nextSig(c, as) : -1;
    // Without AS or without a type after it there is nothing to map, and the call is written out
    // with its content rendered.
    if (type < 0) return QStringLiteral("CAST(") + render(c) + QLatin1Char(')');
    const QString expr = emitRange(c, 0, as);
    const QString typeName = c[type].upper();
    const qsizetype args = nextSig(c, type);
    // The operand was rendered once above and is rendered again here; its parameters keep their
    // numbers, since paramIndex() finds the names already listed.
    if (m_pg) return QStringLiteral("CAST(") + render(c) + QLatin1Char(')');
    if (typeName == QLatin1String("DECIMAL") || typeName == QLatin1String("NUMBER") ||
        typeName == QLatin1String("NUMERIC")) {
        // Oracle rounds to the scale of the type; SQLite would only change the storage class.
        QString scale = QStringLiteral("0");
        // DECIMAL(10, 2) rounds to 2 places and DECIMAL(10) to 0, because the scale stays "0" when
        // there is no comma. A type without parentheses is not rounded at all.
        if (args >= 0 && c[args].group) {
            const Seq& a = c[args].children;
            for (qsizetype i = 0; i < a.size(); ++i)
                if (a[i].isSymbol(",")) {
                    const qsizetype s = nextSig(a, i);
                    if (s >= 0) scale = a[s].token.text;
                }
            return QStringLiteral("(ROUND(CAST(%1 AS REAL), %2))").arg(expr, scale);
        }
        return QStringLiteral("(CAST(%1 AS NUMERIC))").arg(expr);
    }
    if (typeName.startsWith(QLatin1String("VARCHAR")) || typeName == QLatin1String("CHAR") ||
        typeName == QLatin1String("NVARCHAR2"))
        return QStringLiteral("(CAST(%1 AS TEXT))").arg(expr);
    if (typeName == QLatin1String("DATE")) return QStringLiteral("(TO_DATE(%1))").arg(expr);
    return QStringLiteral("CAST(") + render(c) + QLatin1Char(')');
}

// Translates a name and, for some forms, the call that follows it. On return i must be the last
// node used up, since the loop in render() then steps on by one. Where only a word is replaced, as
// NVL by COALESCE, i stays and the argument group is rendered next. The checks run from special to
// general, ending with the source text.
QString Translator::emitName(const Seq& s, qsizetype& i, bool fromContext) {
    const qsizetype last = chainEnd(s, i);
    // Quotes are taken off here for the look-ups; the branches that write quoted names read the
    // nodes again.
    QStringList parts;
    for (qsizetype k = i; k <= last; k += 2)
        parts << (s[k].token.kind == SqlToken::Quoted ? s[k].token.unquoted() : s[k].token.text);
    const QString full = parts.join(QLatin1Char('.')).toUpper();
    const qsizetype after = nextSig(s, last);
    // Only a parenthesis that touches the name makes it a call here.
    const bool call = after >= 0 && s[after].group && after == last + 1;
    const QString lastPart = parts.last().toUpper();

    if (parts.size() >= 2 && (lastPart == QLatin1String("NEXTVAL") || lastPart == QLatin1String("CURRVAL"))) {
        if (lastPart == QLatin1String("CURRVAL")) unsupported(QStringLiteral("CURRVAL"));
        // Everything before the last part names the sequence, in capitals: TALVO.S.NEXTVAL asks
        // for 'TALVO.S'.
        const QString sequence = QStringList(parts.mid(0, parts.size() - 1)).join(QLatin1Char('.')).toUpper();
        i = last;
        if (m_pg)
            return QStringLiteral("nextval('%1')")
                .arg(QString(sequence).replace(QLatin1Char('\''), QStringLiteral("''")));
        return QStringLiteral("talvo_nextval('%1')")
            .arg(QString(sequence).replace(QLatin1Char('\''), QStringLiteral("''")));
    }
    // A single word is looked up only when parentheses follow; otherwise a column that shares its
    // name with a routine would turn into a call.
    if (((parts.size() >= 2 || call) && findRoutine(full)) || isServerRoutine(parts, call)) {
        if (const auto routine = findRoutine(full); routine && routine->kind == Routine::Kind::Procedure)
            throw EDatabaseError(Routine::calledInExpression(full));
        // routineCall() renders the arguments itself, so the group must be skipped or it would
        // appear twice.
        i = call ? after : last;
        return routineCall(full, call ? &s[after] : nullptr);
    }
    // PostgreSQL's row address is ctid. A qualifier is kept, T.ROWID becoming T.ctid, and a quoted
    // "ROWID" is an ordinary column.
    if (m_pg && parts.last().compare(QLatin1String("ROWID"), Qt::CaseInsensitive) == 0 &&
        s[last].token.kind == SqlToken::Word) {
        parts.last() = QStringLiteral("ctid");
        i = last;
        return parts.join(QLatin1Char('.'));
    }
    if (parts.size() >= 2 && hostSchemas().contains(parts.first().toUpper())) {
        if (m_pg) {
            const QString text = original(s, i, last + 1);
            i = last;
            return text;
        }
        // Registered routines were dealt with above, so a host schema call that gets here on
        // SQLite has no target.
        if (call) throw EDatabaseError(QStringLiteral("ORA-00904: \"%1\": invalid identifier").arg(full));
        // TALVO.ORDERS becomes TALVO__ORDERS; any further parts follow after dots.
        QString out = parts[0].toUpper() + QStringLiteral("__") + parts[1];
        for (qsizetype k = 2; k < parts.size(); ++k)
            out += QLatin1Char('.') + parts[k];
        // A table named SCHEMA.TABLE without an alias is still known by TABLE in the statement.
        if (parts.size() == 2 && fromContext) {
            // FROM TALVO.ORDERS becomes FROM TALVO__ORDERS ORDERS, so that ORDERS.ID elsewhere
            // still resolves. It must be a table position: right after FROM, JOIN or a comma, not
            // the target of a DELETE, and without an alias of its own.
            const qsizetype before = prevSig(s, i);
            const bool tableSlot = before >= 0 && (s[before].isWord("FROM") || s[before].isWord("JOIN") ||
                                                   s[before].isSymbol(","));
            const qsizetype beforeFrom = before >= 0 ? prevSig(s, before) : -1;
            const bool deleteTarget =
                beforeFrom >= 0 && s[before].isWord("FROM") && s[beforeFrom].isWord("DELETE");
            const bool hasAlias =
                after >= 0 && !s[after].group &&
                ((s[after].token.kind == SqlToken::Word && !clauseWords().contains(s[after].upper())) ||
                 s[after].token.kind == SqlToken::Quoted);
            if (tableSlot && !deleteTarget && !hasAlias) out += QLatin1Char(' ') + parts[1];
        }
        i = last;
        return out;
    }
    if (parts.size() == 1 && s[i].token.kind == SqlToken::Word) {
        const QString word = s[i].upper();
        if (word == QLatin1String("SYSDATE"))
            return m_pg ? QStringLiteral("public.talvo_sysdate()") : QStringLiteral("talvo_sysdate()");
        // Oracle's forms of the functions pg_catalog has under the same name and arguments.
        if (m_pg && call && (word == QLatin1String("SUBSTR") || word == QLatin1String("TO_DATE")))
            return QStringLiteral("public.") + word.toLower();
        if (m_pg && call && word == QLatin1String("NVL")) return QStringLiteral("COALESCE");
        if (m_pg && call && word == QLatin1String("DECODE")) {
            i = after;
            return emitDecode(s[after]);
        }
        // Restricted to CREATE and ALTER, because elsewhere a word like DATE may be something
        // other than a column type. A length is a group of its own and follows by itself:
        // VARCHAR2(30) gives VARCHAR(30).
        if (m_pg && m_ddl) {
            static const QHash<QString, QString> types = {
                {QStringLiteral("VARCHAR2"), QStringLiteral("VARCHAR")},
                {QStringLiteral("NVARCHAR2"), QStringLiteral("VARCHAR")},
                {QStringLiteral("NUMBER"), QStringLiteral("NUMERIC")},
                {QStringLiteral("CLOB"), QStringLiteral("TEXT")},
                {QStringLiteral("BLOB"), QStringLiteral("BYTEA")},
                {QStringLiteral("DATE"), QStringLiteral("TIMESTAMP(0)")}};
            if (auto t = types.constFind(word); t != types.cend()) return t.value();
        }
        // EXCEPT is the name of this set operation on both targets.
        if (word == QLatin1String("MINUS")) return QStringLiteral("EXCEPT");
        if (word == QLatin1String("ROWNUM") || word == QLatin1String("PRIOR") ||
            word == QLatin1String("CONNECT") || word == QLatin1String("MERGE"))
            unsupported(word);
        if (word == QLatin1String("CAST") && call) {
            i = after;
            return emitCast(s[after]);
        }
    }
    if (m_pg && s[i].token.kind == SqlToken::Quoted) {
        // A quoted name in capitals is how Oracle stores an unquoted one: PostgreSQL stores it in lower case.
        QStringList out;
        // Parts are judged one by one: "ORDERS"."Id" gives "orders"."Id", since the second has
        // mixed case. Unquoted parts after a quoted first one keep their text.
        for (qsizetype k = i; k <= last; k += 2) {
            const QString name = s[k].token.unquoted();
            const QString stored = name == name.toUpper() ? name.toLower() : name;
            out << (s[k].token.kind == SqlToken::Quoted
                        ? QLatin1Char('"') +
                              QString(stored).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                              QLatin1Char('"')
                        : s[k].token.text);
        }
        i = last;
        return out.join(QLatin1Char('.'));
    }
    const QString text = original(s, i, last + 1);
    i = last;
    return text;
}

// Writes the select list of the outermost query and records, by column index from 0, what is known
// of its columns. An item without an alias gets one where the result column would otherwise not
// carry Oracle's name. The range is half open and begins after SELECT and a DISTINCT.
QString Translator::emitSelectList(const Seq& s, qsizetype from, qsizetype to) {
    QString out;
    qsizetype itemStart = from;
    int column = 0;
    bool starSeen = false;
    auto flush = [&](qsizetype end) {
        // Blanks and comments around the item are copied as they are, so that the alias lands
        // directly behind the expression and not behind a trailing -- comment, where it would be
        // lost.
        qsizetype first = itemStart;
        while (first < end && !s[first].significant())
            out += s[first++].token.text;
        qsizetype lastSig = end - 1;
        while (lastSig >= first && !s[lastSig].significant())
            --lastSig;
        const QString emitted = emitRange(s, first, lastSig + 1);
        out += emitted;
        const QString orig = original(s, first, lastSig + 1);
        const qsizetype count = [&] {
            qsizetype n = 0;
            for (qsizetype k = first; k <= lastSig; ++k)
                n += s[k].significant() ? 1 : 0;
            return n;
        }();
        const qsizetype prev = lastSig >= first ? prevSig(s, lastSig) : -1;
        // T.ID ends with a name too, hence the test for the dot, and END closes a CASE instead of
        // naming it.
        const bool hasAlias = count >= 2 && s[lastSig].isName() && !s[lastSig].isWord("END") &&
                              prev >= first && !s[prev].isSymbol(".");
        if (!hasAlias && lastSig >= first && s[lastSig].isWord("ROWID") && s[first].isName() &&
            chainEnd(s, first) == lastSig) {
            // The engine would name the row id after an integer primary key, or in lower case.
            out += QStringLiteral(" AS ROWID");
        } else if (!hasAlias && lastSig >= first &&
                   (emitted != orig || (m_pg && !s[lastSig].isSymbol("*") &&
                                        !(s[first].isName() && chainEnd(s, first) == lastSig)))) {
            // Oracle names an unaliased expression after its text, in capitals without blanks.
            QString name;
            // On PostgreSQL nvl(a, 0) comes out as COALESCE(a, 0) AS "NVL(A,0)". Quote characters
            // are dropped from the name, so it needs no escaping between its own quotes.
            for (QChar ch : orig)
                if (!ch.isSpace()) name += ch.toUpper();
            name.replace(QLatin1Char('"'), QString());
            m_out.quotedNames.insert(name);
            out += QStringLiteral(" AS \"%1\"").arg(name);
        }
        for (qsizetype k = lastSig + 1; k < end; ++k)
            out += s[k].token.text;
        // A literal or TO_CHAR gives a text even when it reads like a date.
        if (lastSig >= first && s[lastSig].isSymbol("*")) starSeen = true;
        const qsizetype second = lastSig >= first ? nextSig(s, first) : -1;
        const bool text =
            lastSig >= first && (s[first].token.kind == SqlToken::String ||
                                 (s[first].isWord("TO_CHAR") && second >= 0 && s[second].group));
        // After a star the number of columns before an item is unknown, so nothing is recorded
        // from there on; a wrong index would describe another column.
        if (text && !starSeen) m_out.textColumns.insert(column);
        if (!starSeen && lastSig >= first) {
            // The type is worked out from the expression alone, so the alias and an AS before it
            // are cut off first.
            qsizetype exprLast = hasAlias ? prev : lastSig;
            if (hasAlias && s[exprLast].isWord("AS")) exprLast = prevSig(s, exprLast);
            const TFieldType type = expressionType(s, first, exprLast);
            if (type != ftUnknown) m_out.expressionTypes.insert(column, type);
        }
        ++column;
    };
    for (qsizetype k = from; k < to; ++k) {
        if (s[k].isSymbol(",")) {
            flush(k);
            out += QLatin1Char(',');
            itemStart = k + 1;
        }
    }
    // The last item has no comma after it.
    flush(to);
    return out;
}

// Translates one level of the tree to text. With topQuery set the level is split in three and the
// parts come back here without the flag, so the recursion ends. Otherwise the joins go first,
// because the later steps work on the rewritten nodes, then the folding, then the output node by
// node.
QString Translator::render(const Seq& level, bool topQuery) {
    const Seq input = OuterJoinRewriter::rewrite(level, m_pg);
    if (topQuery) {
        // The select list of the outermost query is translated item by item, to name its columns.
        qsizetype select = -1, from = -1;
        // Only this level is searched; a FROM within a subquery is hidden in its group. A set
        // operator ends the list too, for a first SELECT without FROM.
        for (qsizetype k = 0; k < input.size(); ++k) {
            if (select < 0 && input[k].isWord("SELECT"))
                select = k;
            else if (select >= 0 && (input[k].isWord("FROM") || input[k].isWord("UNION") ||
                                     input[k].isWord("MINUS") || input[k].isWord("INTERSECT"))) {
                from = k;
                break;
            }
        }
        if (select >= 0) {
            if (from < 0) from = input.size();
            // DISTINCT, ALL and UNIQUE stay in front of the list, or they would be taken for a
            // part of the first item.
            qsizetype listStart = select + 1;
            for (qsizetype n = nextSig(input, select);
                 n >= 0 && n < from &&
                 (input[n].isWord("DISTINCT") || input[n].isWord("ALL") || input[n].isWord("UNIQUE"));
                 n = nextSig(input, n))
                listStart = n + 1;
            return emitRange(input, 0, listStart) + emitSelectList(input, listStart, from) +
                   emitRange(input, from, input.size());
        }
    }
    const Seq seq = foldAdditive(input);
    QString out;
    bool fromContext = false;
    for (qsizetype i = 0; i < seq.size(); ++i) {
        const Node& n = seq[i];
        // Text made by foldAdditive() is final; its parameters and names have been translated
        // already.
        if (n.raw) {
            out += n.token.text;
            continue;
        }
        if (n.group) {
            out += QLatin1Char('(') + render(n.children) + QLatin1Char(')');
            if (m_pg && fromContext && needsAlias(seq, i))
                out += QStringLiteral(" talvo_q%1").arg(++m_aliases);
            continue;
        }
        switch (n.token.kind) {
        case SqlToken::Space:
        case SqlToken::Comment:
        case SqlToken::Number:
            out += n.token.text;
            break;
        case SqlToken::Param:
            // Numbered placeholders let one value serve each use of the same name: ?1 on SQLite,
            // $1 on PostgreSQL.
            out += QLatin1Char(m_pg ? '$' : '?') + QString::number(paramIndex(n.token.paramName()));
            break;
        case SqlToken::String:
            // Oracle holds an empty text to be null, which neither target does.
            out += n.token.text == QLatin1String("''") ? QStringLiteral("NULL") : n.token.text;
            break;
        case SqlToken::Word:
        case SqlToken::Quoted: {
            const QString word = n.upper();
            if (n.token.kind == SqlToken::Word) {
                // Commas separate tables only between FROM or JOIN and the next clause word. Both
                // emitName() and needsAlias() depend on this, for instance to leave the commas of
                // an ORDER BY alone.
                if (word == QLatin1String("FROM") || word == QLatin1String("JOIN"))
                    fromContext = true;
                else if (clauseWords().contains(word) || word == QLatin1String("SELECT"))
                    fromContext = word == QLatin1String("JOIN");
            }
            out += emitName(seq, i, fromContext);
            break;
        }
        case SqlToken::Symbol:
            // The trailing semicolon has been cut off before rendering and a block is split at its
            // own, so one found here stands in the middle of a statement.
            if (n.isSymbol(";")) throw EDatabaseError(QStringLiteral("ORA-00911: invalid character (;)"));
            if (n.isSymbol(":=")) unsupported(QStringLiteral("the PL/SQL assignment :="));
            if (n.isSymbol("/")) {
                // Oracle divides numbers exactly (SQLite would divide two integers as integers) and
                // refuses to divide by zero (SQLite gives null).
                const qsizetype divisorEnd = operandAfter(seq, i);
                // 7 / 2 becomes 7 * 1.0 / talvo_divisor( 2) and gives 3.5. PostgreSQL raises an
                // error on a zero divisor by itself, so plain parentheses are enough there.
                out += m_pg ? QStringLiteral("* 1.0 / (") : QStringLiteral("* 1.0 / talvo_divisor(");
                out += emitRange(seq, i + 1, divisorEnd + 1) + QLatin1Char(')');
                // The divisor has been written inside the parentheses, so the loop goes on behind
                // it.
                i = divisorEnd;
            } else {
                out += n.token.text;
            }
            break;
        case SqlToken::Unterminated:
            throw EDatabaseError(QStringLiteral("ORA-01756: quoted string not properly terminated"));
        }
    }
    return out;
}

// The significant tokens of a text, without spaces and comments.
QList<SqlToken> significantTokens(const QList<SqlToken>& tokens) {
    QList<SqlToken> out;
    for (const SqlToken& t : tokens)
        if (t.kind != SqlToken::Space && t.kind != SqlToken::Comment) out << t;
    return out;
}

// Accepts three significant tokens, SET ROLE name, or six with IDENTIFIED BY password; one
// trailing semicolon is removed first. The error for any other form names the role only and does
// not repeat the password.
void translateSetRole(const QList<SqlToken>& tokens, TranslatedStatement& out) {
    QList<SqlToken> sig = significantTokens(tokens);
    if (!sig.isEmpty() && sig.last().isSymbol(";")) sig.removeLast();
    if (sig.size() < 3)
        throw EDatabaseError(
            QStringLiteral("ORA-00933: SQL command not properly ended (SET ROLE needs a role name)"));
    out.kind = TranslatedStatement::SetRole;
    // An unquoted role name is put in capitals, a quoted one keeps its case.
    out.roleName = sig[2].kind == SqlToken::Quoted ? sig[2].unquoted() : sig[2].text.toUpper();
    if (sig.size() == 3) return;
    if (sig.size() != 6 || !sig[3].isWord("IDENTIFIED") || !sig[4].isWord("BY"))
        throw EDatabaseError(
            QStringLiteral("ORA-00933: SQL command not properly ended (SET ROLE %1 ...)").arg(out.roleName));
    // Quotes around the password are taken off and doubled ones inside become single. A bare
    // password is used as written, with its case.
    out.rolePassword =
        sig[5].kind == SqlToken::Quoted || sig[5].kind == SqlToken::String ? sig[5].unquoted() : sig[5].text;
}

// Oracle allows DELETE without FROM; DELETE T becomes DELETE FROM T. The part after the inserted
// word is rendered without seeing that FROM, so emitName() finds no table position and adds no
// alias, which fits a DELETE target.
QString translateDml(Translator& tr, const Seq& seq) {
    const qsizetype first = nextSig(seq, -1);
    if (first >= 0 && seq[first].isWord("DELETE")) {
        const qsizetype second = nextSig(seq, first);
        if (second >= 0 && !seq[second].isWord("FROM"))
            return tr.render(seq.mid(0, first + 1)) + QStringLiteral(" FROM") + tr.render(seq.mid(first + 1));
    }
    return tr.render(seq);
}

// One statement of a BEGIN ... END; block: DML, NULL, or a call of a registered procedure (whose name
// goes to `called`). On PostgreSQL the call is the server's CALL, which takes procedures only.
QString translateBlockStatement(Translator& tr, const Seq& seq, QString& called) {
    // The statement must have at least one significant node, as its first one is read without a
    // test; flush() in translateBlock() sees to that.
    const qsizetype first = nextSig(seq, -1);
    const Node& head = seq[first];
    const QString word = head.upper();
    if (head.isWord("INSERT") || head.isWord("UPDATE") || head.isWord("DELETE")) return translateDml(tr, seq);
    // A lone NULL does nothing: the empty result makes the caller leave out the piece.
    if (head.isWord("NULL") && nextSig(seq, first) < 0) return {};
    // Looked for before the name is examined, so that x := 1 is reported as an assignment and not
    // as an unknown identifier.
    for (const Node& n : seq)
        if (n.isSymbol(":=")) unsupported(QStringLiteral("the PL/SQL assignment :="));
    // These words pass as names in the lexer, so without the list they would be reported as
    // undeclared procedures.
    if (!head.isName() || head.isWord("SELECT") || head.isWord("IF") || head.isWord("FOR") ||
        head.isWord("LOOP") || head.isWord("WHILE") || head.isWord("DECLARE") || head.isWord("BEGIN") ||
        head.isWord("RAISE"))
        unsupported(QStringLiteral("the PL/SQL statement %1").arg(word));
    qsizetype last = first;
    while (last + 2 < seq.size() && seq[last + 1].isSymbol(".") && seq[last + 2].isName())
        last += 2;
    QStringList parts;
    for (qsizetype k = first; k <= last; k += 2)
        parts << (seq[k].token.kind == SqlToken::Quoted ? seq[k].token.unquoted() : seq[k].token.text);
    const QString name = parts.join(QLatin1Char('.')).toUpper();
    qsizetype after = nextSig(seq, last);
    const Node* args = nullptr;
    if (after >= 0 && seq[after].group) {
        args = &seq[after];
        after = nextSig(seq, after);
    }
    // After the name and its optional arguments the statement must be over.
    if (after >= 0) {
        if (seq[after].isSymbol(":=")) unsupported(QStringLiteral("the PL/SQL assignment :="));
        throw EDatabaseError(QStringLiteral("ORA-06550: PLS-00103: unexpected \"%1\" after %2")
                                 .arg(seq[after].token.text, name));
    }
    // On PostgreSQL a name in a host schema is accepted without registration, because the server
    // holds the routine; on SQLite it has to be registered.
    if (!findRoutine(name) && !(tr.postgres() && hostSchemas().contains(parts.first().toUpper())))
        throw EDatabaseError(
            QStringLiteral("ORA-06550: PLS-00201: identifier '%1' must be declared").arg(name));
    // Set only for a procedure call, so it stays empty for DML.
    called = name;
    return (tr.postgres() ? QStringLiteral("CALL ") : QStringLiteral("SELECT ")) + tr.routineCall(name, args);
}

void translateBlock(const QString& sql, const QList<SqlToken>& tokens, TranslatedStatement& out,
                    SqlTarget target) {
    out.kind = TranslatedStatement::Block;
    qsizetype begin = 0;
    // There is no bounds test: the caller must have made sure that the first significant token is
    // BEGIN.
    while (!tokens[begin].isWord("BEGIN"))
        ++begin;
    qsizetype end = tokens.size() - 1;
    // Drops whatever may follow END: blanks, comments, semicolons and a closing slash line.
    while (end > begin && (tokens[end].kind == SqlToken::Space || tokens[end].kind == SqlToken::Comment ||
                           tokens[end].isSymbol(";") || tokens[end].isSymbol("/")))
        --end;
    if (end <= begin || !tokens[end].isWord("END"))
        throw EDatabaseError(QStringLiteral("ORA-06550: PLS-00103: the block does not end with END;"));
    const Seq body = buildTree(tokens, begin + 1, end);
    Translator tr(sql, out, target);
    Seq statement;
    // Ends the statement collected so far. One with only blanks or comments is dropped, so a
    // doubled semicolon does no harm. pieces and pieceCalls grow together, which keeps their
    // indexes in step.
    auto flush = [&] {
        if (nextSig(statement, -1) >= 0) {
            QString called;
            const QString piece = translateBlockStatement(tr, statement, called);
            if (!piece.isEmpty()) {
                out.pieces << piece;
                out.pieceCalls << called;
            }
        }
        statement.clear();
    };
    for (const Node& n : body) {
        if (n.isSymbol(";"))
            flush();
        else
            statement << n;
    }
    // flush() empties the list at each semicolon, so anything significant left over was not closed
    // by one.
    if (nextSig(statement, -1) >= 0)
        throw EDatabaseError(QStringLiteral("ORA-06550: PLS-00103: missing ';' before END"));
}

} // namespace

// Gives the statement for a trace with the password replaced: SET ROLE r IDENTIFIED BY x ends in
// IDENTIFIED BY and eight stars. It works on tokens, so it needs no valid statement.
QString TranslatedStatement::traceText(const QString& original) {
    QList<SqlToken> tokens = tokenizeSql(original);
    QString out;
    int state = 0; // 1 after IDENTIFIED, 2 after BY
    for (const SqlToken& t : tokens) {
        // Everything from the password on is masked as one: a comment or anything else that follows
        // it may be a part of the password that was meant to be quoted.
        if (state == 2 && t.kind != SqlToken::Space) {
            out += QStringLiteral("********");
            break;
        }
        // Tokens between IDENTIFIED and BY do not reset the state, so blanks and comments there
        // make no difference.
        if (t.isWord("IDENTIFIED"))
            state = 1;
        else if (state == 1 && t.isWord("BY"))
            state = 2;
        out += t.text;
    }
    return out;
}

namespace {

// Whether an engine statement names a protected table: any name, quoted or not (SQLite also takes a
// table name in single quotes, brackets or back quotes, whose words the lexer gives alone).
bool namesProtectedTable(const QStringList& pieces) {
    // Reads the translated text, not the source, because host tables have got their SCHEMA__TABLE
    // names by then.
    for (const QString& piece : pieces) {
        for (const SqlToken& t : tokenizeSql(piece)) {
            if (t.kind == SqlToken::Word && isProtectedTable(t.text)) return true;
            if ((t.kind == SqlToken::Quoted || t.kind == SqlToken::String) && isProtectedTable(t.unquoted()))
                return true;
        }
    }
    return false;
}

// Applied on each request, to cached statements as well: the flag belongs to the statement, but
// whether a routine is running can differ from one call to the next.
std::shared_ptr<const TranslatedStatement> permitted(std::shared_ptr<const TranslatedStatement> statement) {
    if (statement->protectedTable && !RoutineScope::active())
        throw EDatabaseError(QStringLiteral("ORA-00942: table or view does not exist"));
    return statement;
}

TranslatedStatement translateStatement(const QString& sql, SqlTarget target);

} // namespace

TranslatedStatement SqlTranslator::translateUncached(const QString& sql, SqlTarget target) {
    TranslatedStatement out = translateStatement(sql, target);
    // Set for SQLite only; for PostgreSQL the flag keeps its default.
    if (target == SqlTarget::SQLite) out.protectedTable = namesProtectedTable(out.pieces);
    return out;
}

namespace {

TranslatedStatement translateStatement(const QString& sql, SqlTarget target) {
    TranslatedStatement out;
    // The engine would end the statement at the first NUL: what follows would silently not count.
    if (sql.contains(QChar(0)))
        throw EDatabaseError(QStringLiteral("ORA-00911: invalid character (a NUL byte in the statement)"));
    QList<SqlToken> tokens = tokenizeSql(sql);
    // Open quotes and comments are refused before anything is built, since an Unterminated token
    // swallows the rest of the text. Quoted names are gathered in the same pass, from the whole
    // statement.
    for (const SqlToken& t : tokens) {
        if (t.kind == SqlToken::Unterminated)
            throw EDatabaseError(t.text.startsWith(QLatin1String("/*"))
                                     ? QStringLiteral("ORA-01742: comment not terminated properly")
                                     : QStringLiteral("ORA-01756: quoted string not properly terminated"));
        if (t.kind == SqlToken::Quoted) out.quotedNames.insert(t.unquoted());
    }
    const QList<SqlToken> sig = significantTokens(tokens);
    if (sig.isEmpty()) throw EDatabaseError(QStringLiteral("ORA-00900: invalid SQL statement (empty)"));
    const SqlToken& head = sig.first();
    const QString word = head.text.toUpper();

    // A SET of any other kind falls through to the refusal at the end.
    if (head.isWord("SET") && sig.size() > 1 && sig[1].isWord("ROLE")) {
        translateSetRole(tokens, out);
        return out;
    }
    if (head.isWord("BEGIN")) {
        translateBlock(sql, tokens, out, target);
        return out;
    }
    if (head.isWord("DECLARE")) unsupported(QStringLiteral("a PL/SQL block with DECLARE"));
    if ((head.isWord("COMMIT") || head.isWord("ROLLBACK")) &&
        (sig.size() == 1 || (sig.size() == 2 && (sig[1].isWord("WORK") || sig[1].isSymbol(";"))))) {
        out.kind = head.isWord("COMMIT") ? TranslatedStatement::Commit : TranslatedStatement::Rollback;
        return out;
    }

    // A single statement; one trailing ';' is tolerated.
    qsizetype end = tokens.size();
    // Looks at the last significant token only. Of two closing semicolons the first remains and
    // render() refuses it.
    for (qsizetype k = tokens.size() - 1; k >= 0; --k) {
        if (tokens[k].kind == SqlToken::Space || tokens[k].kind == SqlToken::Comment) continue;
        if (tokens[k].isSymbol(";")) end = k;
        break;
    }
    const Seq seq = buildTree(tokens, 0, end);
    Translator tr(sql, out, target);
    if (head.isWord("SELECT") || head.isWord("WITH") || head.isSymbol("(")) {
        out.kind = TranslatedStatement::Query;
        // Columns are named only for a query that starts with SELECT; after WITH or a parenthesis
        // the level is rendered as it stands.
        out.pieces << tr.render(seq, head.isWord("SELECT"));
    } else if (head.isWord("INSERT") || head.isWord("UPDATE") || head.isWord("DELETE")) {
        out.pieces << translateDml(tr, seq);
    } else if (head.isWord("CREATE") || head.isWord("DROP") || head.isWord("ALTER")) {
        // Must come before render(), because emitName() reads the flag while it maps the type
        // names.
        tr.setDdl(true);
        out.pieces << tr.render(seq);
    } else {
        unsupported(QStringLiteral("the statement %1").arg(word));
    }
    return out;
}

} // namespace

// Returns the translation from the cache or makes a new one. The result is shared and constant, so
// a caller can go on using it after the cache has been emptied.
std::shared_ptr<const TranslatedStatement> SqlTranslator::translate(const QString& sql, SqlTarget target) {
    struct Cache {
        QMutex mutex;
        QHash<QString, std::shared_ptr<const TranslatedStatement>> entries;
        int generation = -1;
    };
    // One cache per target, because the same text gives different results. They are shared by the
    // threads, each under its own mutex.
    static Cache caches[2];
    Cache& cache = caches[target == SqlTarget::PostgreSQL ? 1 : 0];
    const int generation = routineGeneration();
    {
        QMutexLocker lock(&cache.mutex);
        // Routine names are resolved during translation, so after a change of the registered
        // routines the old entries may be wrong and are dropped together.
        if (cache.generation != generation) {
            cache.entries.clear();
            cache.generation = generation;
        }
        if (auto it = cache.entries.constFind(sql); it != cache.entries.cend()) return permitted(it.value());
    }
    // Translated without the lock, so a long statement does not hold up other threads. Two of them
    // may translate the same text at once; the later insert then replaces the earlier.
    auto translated = std::make_shared<const TranslatedStatement>(translateUncached(sql, target));
    // SET ROLE carries a password: never kept.
    if (translated->kind != TranslatedStatement::SetRole) {
        QMutexLocker lock(&cache.mutex);
        // Above 4000 entries the whole cache is emptied instead of choosing single ones, which
        // bounds its memory when statements carry changing literals.
        if (cache.entries.size() > 4000) cache.entries.clear();
        cache.entries.insert(sql, translated);
    }
    return permitted(std::move(translated));
}

} // namespace talvo::db
