/*
 * Builds the WHERE text for a search and places it in a statement kept as a list of lines. build
 * sends the typed value through caseValue and predicado and returns the condition with one
 * parameter, together with the value to bind to it. wrapped and wrappedReport lay marker lines
 * after a base query, and replaceCondition finds those markers to exchange the condition.
 * foldWordSearch works differently: it rewrites a finished statement so that both sides of its
 * :WordSearch comparisons are folded.
 */
#include "SearchCondition.h"

#include "SqlText.h"

#include "core/Exception.h"
#include "db/TextFold.h"

#include <QRegularExpression>

using talvo::db::TextFold;

const QString SearchCondition::ParameterName = QStringLiteral("pValorPesquisa");

const QStringList SearchCondition::Operators = {
    QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
    QStringLiteral("="),        QStringLiteral("<"),        QStringLiteral("<="),
    QStringLiteral(">"),        QStringLiteral(">="),       QStringLiteral("<>")};

// The same nine entries as Operators with the first three in another order, so an index into one
// list does not fit the other. predicado compares the words exactly.
const QStringList SearchCondition::Operators5 = {
    QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
    QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
    QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};

QString SearchCondition::wordSearchPattern(const QString& typed, WordMode mode) {
    const QString text = SqlText::upperAZ(typed).trimmed();
    switch (mode) {
    case WordMode::IniciadoPor:
        return text + QLatin1Char('%');
    case WordMode::FinalizadoPor:
        return QLatin1Char('%') + text;
    case WordMode::Conteudo:
        break;
    }
    return QLatin1Char('%') + text + QLatin1Char('%');
}

// The value is returned for binding and not joined to the text, so its quotes need no doubling:
// Iniciado with " ANA " gives LIKE :pValorPesquisa and the value ANA%. Each returned text ends
// with the parameter, which build relies on.
SearchCondition::Predicate SearchCondition::predicado(const QString& operador, const QString& valor) {
    const QString v = valor.trimmed();
    const QString param = QLatin1Char(':') + ParameterName;
    if (operador == QLatin1String("Contendo"))
        return {QStringLiteral("LIKE ") + param, QLatin1Char('%') + v + QLatin1Char('%')};
    if (operador == QLatin1String("Iniciado")) return {QStringLiteral("LIKE ") + param, v + QLatin1Char('%')};
    if (operador == QLatin1String("Finalizado"))
        return {QStringLiteral("LIKE ") + param, QLatin1Char('%') + v};
    static const QStringList comparisons = {"=", "<", "<=", ">", ">=", "<>"};
    if (comparisons.contains(operador)) return {operador + QLatin1Char(' ') + param, v};
    throw talvo::Exception(QStringLiteral("Operador de pesquisa desconhecido: ") + operador);
}

namespace {

// build applies this to the column and the parameter with the same mode, so both sides of the
// comparison are treated alike.
QString folded(const QString& expression, SearchCondition::CaseMode mode) {
    switch (mode) {
    case SearchCondition::CaseMode::Maiusculas:
        return TextFold::call(expression);
    case SearchCondition::CaseMode::Minusculas:
        return QStringLiteral("Lower(") + TextFold::call(expression) + QLatin1Char(')');
    case SearchCondition::CaseMode::Identico:
        break;
    }
    return expression;
}

bool isNameChar(QChar ch) {
    return ch.isLetterOrNumber() || ch == QLatin1Char('_') || ch == QLatin1Char('$') ||
           ch == QLatin1Char('#') || ch == QLatin1Char('.') || ch == QLatin1Char('"');
}

// Start of the operand that ends just before `end` (exclusive): a name, a quoted name, a dotted
// name, or a call of a function with its parenthesised arguments.
qsizetype operandStart(const QString& sql, qsizetype end) {
    // Reads backwards. For UPPER(TRIM(NOME)) the depth goes 1, 2, 1, 0 and stops at the outer
    // opening parenthesis, after which the name UPPER is taken in. A result equal to end means
    // that no operand was found.
    qsizetype i = end;
    if (i > 0 && sql[i - 1] == QLatin1Char(')')) {
        int depth = 0;
        while (i > 0) {
            const QChar ch = sql[--i];
            if (ch == QLatin1Char(')')) ++depth;
            if (ch == QLatin1Char('(') && --depth == 0) break;
        }
        while (i > 0 && sql[i - 1].isSpace())
            --i;
    }
    while (i > 0 && isNameChar(sql[i - 1]))
        --i;
    return i;
}

} // namespace

QString SearchCondition::columnExpression(const QString& column, CaseMode mode) {
    return folded(SqlText::quoteName(column), mode);
}

QString SearchCondition::valueExpression(const QString& parameter, CaseMode mode) {
    return folded(parameter, mode);
}

QString SearchCondition::foldWordSearch(const QString& sql) {
    // NOT is part of the match, so the operand is looked for in front of it. The closing word
    // boundary leaves a longer name such as :WordSearch2 alone.
    static const QRegularExpression like(QStringLiteral("\\b(NOT\\s+)?LIKE\\s+(:WordSearch)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString out = sql;
    // Kept from last to first: each replacement then shifts only text behind the matches still to
    // be handled, whose positions stay valid.
    QList<QRegularExpressionMatch> matches;
    for (auto it = like.globalMatch(sql); it.hasNext();)
        matches.prepend(it.next());
    for (const QRegularExpressionMatch& m : matches) {
        qsizetype end = m.capturedStart();
        while (end > 0 && out[end - 1].isSpace())
            --end;
        const qsizetype start = operandStart(out, end);
        if (start == end) continue;
        const QString operand = out.mid(start, end - start);
        // An operand that is already folded is left as it is, together with its parameter, so it
        // is not wrapped twice.
        if (operand.startsWith(TextFold::FunctionName + QLatin1Char('('), Qt::CaseInsensitive)) continue;
        // The parameter stands behind the operand, so it goes first; the other order would shift
        // its captured position.
        out.replace(m.capturedStart(2), m.capturedLength(2), TextFold::call(m.captured(2)));
        out.replace(start, end - start, TextFold::call(operand));
    }
    return out;
}

QString SearchCondition::caseValue(const QString& typed, CaseMode mode) {
    switch (mode) {
    case CaseMode::Maiusculas:
        return SqlText::upperAZ(typed);
    case CaseMode::Minusculas:
        return SqlText::lowerAZ(typed);
    case CaseMode::Identico:
        break;
    }
    return typed;
}

SearchCondition::Condition SearchCondition::build(const QString& column, const QString& operador,
                                                  const QString& typed, CaseMode mode) {
    const Predicate p = predicado(operador, caseValue(typed, mode));
    const QString param = QLatin1Char(':') + ParameterName;
    QString predicate = p.text;
    // Replaces by length from the end: LIKE :pValorPesquisa gives up its last 15 characters to the
    // folded parameter.
    predicate.replace(predicate.size() - param.size(), param.size(), valueExpression(param, mode));
    return {QStringLiteral("WHERE ") + columnExpression(column, mode) + QLatin1Char(' ') + predicate,
            p.value};
}

QStringList SearchCondition::replaceCondition(const QStringList& lines, const QString& conditionLine) {
    QStringList result = lines;
    const int where = SqlText::lastLineContaining(result, SqlText::ClausulaWhere);
    const int order = SqlText::lastLineContaining(result, SqlText::ClausulaOrderBy);
    int at;
    if (where >= 0 && order > where) {
        result.erase(result.begin() + where, result.begin() + order);
        at = where;
    } else if (where >= 0) {
        result.erase(result.begin() + where, result.end());
        at = where;
    } else {
        // Without a where marker the condition goes in front of the order marker, or at the end if
        // that is absent too.
        at = order >= 0 ? order : int(result.size());
    }
    result.insert(at, SqlText::ClausulaWhere);
    result.insert(at + 1, conditionLine);
    return result;
}

QStringList SearchCondition::wrapped(const QString& sql, const QString& orderField) {
    // Both markers are present even without an order field, so replaceCondition finds its place.
    QStringList lines = {QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(")"), SqlText::ClausulaWhere,
                         SqlText::ClausulaOrderBy};
    if (!orderField.trimmed().isEmpty())
        lines << QStringLiteral("ORDER BY ") + SqlText::quoteName(orderField.trimmed());
    return lines;
}

QStringList SearchCondition::wrappedReport(const QString& sql) {
    return {QStringLiteral("SELECT T.*  FROM ("), sql, QStringLiteral(") T "), SqlText::ClausulaWhere,
            SqlText::ClausulaOrderBy};
}

QString SearchCondition::activeLine(const QString& activeColumn, bool ativos, bool inativos) {
    // The text starts with AND, so it has to follow a condition. Both flags set or both clear mean
    // no restriction and give an empty text.
    if (ativos && !inativos) return QStringLiteral(" AND ") + activeColumn + QStringLiteral(" = 1 ");
    if (inativos && !ativos) return QStringLiteral(" AND ") + activeColumn + QStringLiteral(" = 0 ");
    return QString();
}
