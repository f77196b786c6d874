/*
 * Works out the field type an SQL expression will give from its parsed nodes alone, without a look
 * at the schema. expressionType judges the shape of a run of nodes and hands sub-queries, CASE and
 * calls to helpers, which call it back on their inner parts until a literal, an operator or a
 * known function settles the type. ftUnknown means the nodes do not tell, so a search over several
 * candidates goes on to the next one. Runs are given by their first and last index, both included.
 */
#include "ExpressionType.h"

#include <QByteArray>
#include <QPair>

namespace talvo::db {

namespace {

// Whether `text` holds `upper` (capitals) in any case: declared types are short ASCII words.
bool containsWord(std::string_view text, std::string_view upper) {
    for (size_t at = 0; at + upper.size() <= text.size(); ++at) {
        size_t i = 0;
        // Clearing bit 0x20 turns a small ASCII letter into its capital ('n' 0x6E becomes 'N'
        // 0x4E), so `upper` may hold capital letters only.
        while (i < upper.size() && (text[at + i] & ~0x20) == upper[i])
            ++i;
        if (i == upper.size()) return true;
    }
    return false;
}

bool oneOf(const SqlNode& n, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (n.isWord(w)) return true;
    return false;
}

// The arguments of a call's group, split at its top-level commas: [first, last] pairs.
QList<QPair<qsizetype, qsizetype>> argumentSpans(const SqlSeq& args) {
    QList<QPair<qsizetype, qsizetype>> out;
    // The search starts after the given index, so -1 finds the first node. For "a, b + 1" the
    // pairs are a to a and b to 1; commas inside parentheses belong to a nested group and do not
    // split.
    qsizetype from = nextSignificant(args, -1);
    while (from >= 0) {
        qsizetype last = from, k = from;
        for (; k >= 0 && !args[k].isSymbol(","); k = nextSignificant(args, k))
            last = k;
        out.append({from, last});
        from = k >= 0 ? nextSignificant(args, k) : -1;
    }
    return out;
}

// NVL(x, 0) is a number: the column x tells nothing, the literal 0 does.
TFieldType firstKnown(const SqlSeq& args) {
    for (const auto& [from, last] : argumentSpans(args)) {
        const TFieldType t = expressionType(args, from, last);
        if (t != ftUnknown) return t;
    }
    return ftUnknown;
}

TFieldType callType(const SqlNode& name, const SqlSeq& args) {
    if (name.isWord("CAST")) {
        // CAST(x AS type): the words after the top-level AS.
        QByteArray declared;
        bool afterAs = false;
        for (const SqlNode& n : args) {
            // Tested before the flag is set, so AS itself stays out. Groups are skipped, so CAST(x
            // AS NUMBER(10,2)) leaves "NUMBER " and gives ftFloat.
            if (afterAs && n.significant() && !n.group) declared += n.token.text.toLatin1() + ' ';
            if (n.isWord("AS")) afterAs = true;
        }
        return afterAs ? typeFromDeclared(declared.toStdString()) : ftUnknown;
    }
    if (oneOf(name, {"TO_DATE", "ADD_MONTHS", "LAST_DAY", "NEXT_DAY", "SYSDATE"})) return ftDateTime;
    if (oneOf(name, {"TO_NUMBER", "COUNT", "SUM", "AVG", "LENGTH", "INSTR", "ABS", "MOD", "FLOOR", "CEIL",
                     "SIGN", "POWER", "SQRT", "MONTHS_BETWEEN"}))
        return ftFloat;
    if (oneOf(name, {"TO_CHAR", "UPPER", "LOWER", "SUBSTR", "TRIM", "LTRIM", "RTRIM", "LPAD", "RPAD",
                     "REPLACE", "INITCAP", "CHR", "CONCAT"}))
        return ftString;
    if (oneOf(name, {"NVL", "COALESCE", "GREATEST", "LEAST", "MAX", "MIN"})) return firstKnown(args);
    return ftUnknown;
}

// CASE ... THEN r1 ... [ELSE rn] END: the first result whose type is known.
TFieldType caseType(const SqlSeq& s, qsizetype first, qsizetype last) {
    for (qsizetype k = first; k >= 0 && k <= last; k = nextSignificant(s, k)) {
        if (!s[k].isWord("THEN") && !s[k].isWord("ELSE")) continue;
        const qsizetype from = nextSignificant(s, k);
        qsizetype to = from;
        for (qsizetype j = from; j >= 0 && j <= last; j = nextSignificant(s, j)) {
            // A result ends before the next WHEN, ELSE or END: in CASE WHEN a = 1 THEN NULL ELSE 0
            // END, NULL is unknown and the 0 after ELSE gives ftFloat.
            if (oneOf(s[j], {"WHEN", "ELSE", "END"})) break;
            to = j;
        }
        if (from < 0 || from > last) break;
        const TFieldType t = expressionType(s, from, to);
        if (t != ftUnknown) return t;
    }
    return ftUnknown;
}

} // namespace

// The names are looked for anywhere in the text, so INT also finds BIGINT and TIME finds
// TIMESTAMP; what matches nothing, even an empty text, is ftString.
TFieldType typeFromDeclared(std::string_view t) {
    if (containsWord(t, "CLOB")) return ftMemo;
    if (containsWord(t, "BLOB") || containsWord(t, "RAW")) return ftBlob;
    if (containsWord(t, "DATE") || containsWord(t, "TIME")) return ftDateTime;
    if (containsWord(t, "NUM") || containsWord(t, "INT") || containsWord(t, "REAL") ||
        containsWord(t, "DEC") || containsWord(t, "FLOAT") || containsWord(t, "DOUBLE"))
        return ftFloat;
    return ftString;
}

namespace {

// A scalar sub-query: the type of its single result.
TFieldType subQueryType(const SqlSeq& s, qsizetype select) {
    const qsizetype from = nextSignificant(s, select);
    qsizetype to = from;
    for (qsizetype k = from; k >= 0 && !s[k].isWord("FROM"); k = nextSignificant(s, k))
        to = k;
    return from < 0 ? ftUnknown : expressionType(s, from, to);
}

} // namespace

TFieldType expressionType(const SqlSeq& s, qsizetype first, qsizetype last) {
    // Callers may pass an index straight from nextSignificant, which is negative when nothing was
    // found.
    if (first < 0 || last < first) return ftUnknown;
    const SqlNode& head = s[first];
    if (head.isWord("SELECT")) return subQueryType(s, first);
    if (first == last) {
        if (head.group) {
            const qsizetype inner = nextSignificant(head.children, -1);
            return inner < 0 ? ftUnknown
                             : expressionType(head.children, inner,
                                              previousSignificant(head.children, head.children.size()));
        }
        if (head.raw) return ftUnknown;
        if (head.token.kind == SqlToken::Number) return ftFloat;
        if (head.token.kind == SqlToken::String) return ftString;
        if (head.isWord("SYSDATE")) return ftDateTime;
        return ftUnknown;
    }
    if (head.isWord("CASE")) return caseType(s, first, last);
    // Operators at this level: concatenation gives a text, a product or a quotient a number; + and -
    // may be date arithmetic and tell nothing alone.
    for (qsizetype k = first; k >= 0 && k <= last; k = nextSignificant(s, k)) {
        if (s[k].isSymbol("||")) return ftString;
        if (s[k].isSymbol("*") || s[k].isSymbol("/")) return ftFloat;
    }
    const qsizetype call = nextSignificant(s, first);
    // Only a name followed by its group and nothing more counts as a call: UPPER(a) is a text,
    // UPPER(a) + 1 stays unknown.
    if (head.isName() && call == last && s[call].group) return callType(head, s[call].children);
    return ftUnknown;
}

} // namespace talvo::db
