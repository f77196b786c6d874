/*
 * Decides whether a typed criterion may join a statement by splitting it into tokens and accepting
 * only the kinds and words it knows. A Checker walks the tokens once from left to right; refusalAt
 * sorts each by kind and hands symbols and names to their own checks, which also look at the
 * neighbouring tokens. A stack of open parentheses tells function arguments and IN lists from
 * plain grouping. The first refused token ends the walk, and message wraps its description for the
 * user. Grammar is not checked, so AND AND passes here.
 */
#include "FilterCriterion.h"

#include "db/SqlToken.h"

#include <QList>

using talvo::db::SqlToken;

// Entries must be in upper case, because a typed word is converted before it is looked up. message
// prints the same list, so a new entry also shows up in the user's text.
const QStringList FilterCriterion::AllowedFunctions{
    QStringLiteral("UPPER"),   QStringLiteral("LOWER"), QStringLiteral("TRUNC"), QStringLiteral("TO_DATE"),
    QStringLiteral("TO_CHAR"), QStringLiteral("NVL"),   QStringLiteral("SUBSTR")};

namespace {

// A field that shares its name with one of these words is read as the keyword unless it is typed
// in quotes.
const QStringList kKeywords{QStringLiteral("AND"),  QStringLiteral("OR"),   QStringLiteral("NOT"),
                            QStringLiteral("LIKE"), QStringLiteral("IN"),   QStringLiteral("BETWEEN"),
                            QStringLiteral("IS"),   QStringLiteral("NULL"), QStringLiteral("ESCAPE")};

const QStringList kComparisons{QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("!="),
                               QStringLiteral("<"), QStringLiteral(">"),  QStringLiteral("<="),
                               QStringLiteral(">=")};

// Statements and clauses that only a sub-select or another command would bring.
const QStringList kCommands{QStringLiteral("INSERT"), QStringLiteral("UPDATE"),   QStringLiteral("DELETE"),
                            QStringLiteral("MERGE"),  QStringLiteral("UNION"),    QStringLiteral("INTERSECT"),
                            QStringLiteral("MINUS"),  QStringLiteral("EXCEPT"),   QStringLiteral("FROM"),
                            QStringLiteral("WHERE"),  QStringLiteral("WITH"),     QStringLiteral("EXISTS"),
                            QStringLiteral("CREATE"), QStringLiteral("DROP"),     QStringLiteral("ALTER"),
                            QStringLiteral("GRANT"),  QStringLiteral("BEGIN"),    QStringLiteral("EXECUTE"),
                            QStringLiteral("CALL"),   QStringLiteral("TRUNCATE"), QStringLiteral("SET")};

// What an opened parenthesis belongs to.
enum class Group { Plain, Function, InList };

// Serves a single run of refusal, since the stack of open groups is not cleared between calls.
class Checker {
public:
    // Without the blanks, next and previous see real tokens, so UPPER (NOME) is still recognised
    // as a call.
    Checker(const QString& criterion, const QStringList& fields) : m_fields(fields) {
        for (const SqlToken& t : talvo::db::tokenizeSql(criterion))
            if (t.kind != SqlToken::Space) m_tokens.append(t);
    }

    QString refusal() {
        for (m_at = 0; m_at < m_tokens.size(); ++m_at) {
            const QString what = refusalAt();
            if (!what.isEmpty()) return FilterCriterion::message(what);
        }
        if (!m_open.isEmpty())
            return FilterCriterion::message(QStringLiteral("um parêntese aberto sem fechamento"));
        return QString();
    }

private:
    const SqlToken* next() const { return m_at + 1 < m_tokens.size() ? &m_tokens[m_at + 1] : nullptr; }
    const SqlToken* previous() const { return m_at > 0 ? &m_tokens[m_at - 1] : nullptr; }
    bool inList() const { return !m_open.isEmpty() && m_open.last() == Group::InList; }

    bool isField(const SqlToken& t) const {
        // A quoted name must match the list exactly, a bare one in any case: with CODIGO listed,
        // codigo passes but "codigo" in quotes does not.
        if (t.kind == SqlToken::Quoted) return m_fields.contains(t.unquoted(), Qt::CaseSensitive);
        return t.kind == SqlToken::Word && m_fields.contains(t.text, Qt::CaseInsensitive);
    }

    // A value, a field or a closing parenthesis: what a sign cannot follow.
    static bool isOperand(const SqlToken* t) {
        // NULL is a keyword but also a value, hence its separate test. After the other keywords a
        // sign may follow, as in BETWEEN -5 AND -1.
        return t &&
               (t->kind == SqlToken::Number || t->kind == SqlToken::String || t->kind == SqlToken::Quoted ||
                t->isSymbol(")") || (t->kind == SqlToken::Word && !kKeywords.contains(t->text.toUpper())) ||
                t->isWord("NULL"));
    }

    // A dotted name from here on (TALVO.PAPEL_BANCO), as written.
    QString dottedName() const {
        QString name = m_tokens[m_at].text;
        for (qsizetype k = m_at + 1; k + 1 < m_tokens.size() && m_tokens[k].isSymbol("."); k += 2)
            name += QLatin1Char('.') + m_tokens[k + 1].text;
        return name;
    }

    QString refusalAt() {
        const SqlToken& t = m_tokens[m_at];
        switch (t.kind) {
        case SqlToken::Comment:
            return QStringLiteral("comentários (-- ou /* */)");
        case SqlToken::Unterminated:
            return t.text.startsWith(QLatin1String("/*"))
                       ? QStringLiteral("comentários (-- ou /* */)")
                       : QStringLiteral("um texto ou nome entre aspas sem o fechamento (%1)").arg(t.text);
        case SqlToken::Param:
            return QStringLiteral("variáveis (%1)").arg(t.text);
        case SqlToken::String:
        case SqlToken::Number:
            return QString();
        case SqlToken::Symbol:
            return symbol(t);
        case SqlToken::Quoted:
        case SqlToken::Word:
            return name(t);
        case SqlToken::Space:
            break;
        }
        return QString();
    }

    QString symbol(const SqlToken& t) {
        if (t.isSymbol(";")) return QStringLiteral("o caractere ;");
        if (t.isSymbol("(")) {
            const SqlToken* before = previous();
            // Nothing nests inside an IN list, so looking at the top of the stack is enough to
            // know that a token is in one.
            if (inList()) return QStringLiteral("em IN, outra coisa que não uma lista de valores");
            // The token before decides the group: UPPER( opens Function, IN( opens InList, and
            // AND( or a leading parenthesis opens Plain. The word itself was already checked by
            // name at the previous step.
            m_open.append(before && before->kind == SqlToken::Word &&
                                  !kKeywords.contains(before->text.toUpper())
                              ? Group::Function
                          : before && before->isWord("IN") ? Group::InList
                                                           : Group::Plain);
            return QString();
        }
        if (t.isSymbol(")")) {
            if (m_open.isEmpty()) return QStringLiteral("um parêntese fechado sem ter sido aberto");
            m_open.removeLast();
            return QString();
        }
        if (t.isSymbol(",")) {
            // Only the innermost group counts: the commas in SUBSTR(NOME, 1, 3) pass, while the
            // one between A and B in NVL((A, B), 0) is refused.
            if (m_open.isEmpty() || m_open.last() == Group::Plain)
                return QStringLiteral("uma vírgula fora de uma lista de valores ou de uma função");
            return QString();
        }
        if (kComparisons.contains(t.text))
            return inList() ? QStringLiteral("operadores dentro da lista de IN") : QString();
        // A sign belongs to the number that follows it.
        if ((t.isSymbol("-") || t.isSymbol("+")) && next() && next()->kind == SqlToken::Number &&
            !isOperand(previous()))
            return QString();
        // Arithmetic ends here: in VALOR > -5 the sign follows an operator and was accepted above,
        // but in VALOR - 5 it follows an operand.
        return QStringLiteral("o símbolo %1").arg(t.text);
    }

    QString name(const SqlToken& t) {
        const QString upper = t.text.toUpper();
        const bool call = next() && next()->isSymbol("(");
        // Tested before the IN list so that a sub-select there gets its own message. Quoted names
        // skip this test and the command list, as they can only be fields.
        if (t.kind == SqlToken::Word && upper == QLatin1String("SELECT"))
            return QStringLiteral("subconsultas (SELECT)");
        if (t.kind == SqlToken::Word && kCommands.contains(upper))
            return QStringLiteral("o comando %1").arg(upper);
        // Strings and numbers were accepted in refusalAt, so NULL is the only name that passes in
        // a list; even a listed field is refused.
        if (inList()) {
            if (t.isWord("NULL")) return QString();
            return QStringLiteral("em IN, outra coisa que não uma lista de valores (%1)").arg(t.text);
        }
        if (t.kind == SqlToken::Word && kKeywords.contains(upper)) {
            if (upper == QLatin1String("IN") && !call)
                return QStringLiteral("IN sem a lista de valores entre parênteses");
            return QString();
        }
        // A function name without its parenthesis falls through to the field test, and a quoted
        // name before a parenthesis is refused even if it reads UPPER.
        if (call) {
            if (t.kind == SqlToken::Word && FilterCriterion::AllowedFunctions.contains(upper))
                return QString();
            return QStringLiteral("a função %1").arg(t.text);
        }
        // Refused as a whole, even when the first part is a listed field.
        if (next() && next()->isSymbol("."))
            return QStringLiteral("o nome %1, que não é um campo desta lista").arg(dottedName());
        if (isField(t)) return QString();
        return QStringLiteral("o nome %1, que não é um campo desta lista").arg(t.text);
    }

    QStringList m_fields;
    QList<SqlToken> m_tokens;
    qsizetype m_at = 0;
    QList<Group> m_open;
};

} // namespace

QString FilterCriterion::message(const QString& what) {
    // Both texts go in with one arg call, so a %2 in the user's words quoted by what is not
    // replaced in turn.
    return QStringLiteral("Filtro Inválido!\rO critério de seleção não pode conter %1.\rUse apenas os campos "
                          "da lista, valores, os operadores de comparação, AND, OR, NOT, LIKE, IN com uma "
                          "lista de valores, BETWEEN, IS [NOT] NULL, parênteses e as funções %2.")
        .arg(what, AllowedFunctions.mid(0, AllowedFunctions.size() - 1).join(QStringLiteral(", ")) +
                       QStringLiteral(" e ") + AllowedFunctions.last());
}

QString FilterCriterion::refusal(const QString& criterion, const QStringList& fields) {
    return Checker(criterion, fields).refusal();
}
