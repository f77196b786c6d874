#include "SearchCondition.h"

#include "SqlText.h"

#include "core/Exception.h"

const QString SearchCondition::ParameterName = QStringLiteral("pValorPesquisa");

const QStringList SearchCondition::Operators = {
    QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
    QStringLiteral("="),        QStringLiteral("<"),        QStringLiteral("<="),
    QStringLiteral(">"),        QStringLiteral(">="),       QStringLiteral("<>")};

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

QString SearchCondition::columnExpression(const QString& column, CaseMode mode) {
    const QString quoted = SqlText::quoteName(column);
    switch (mode) {
    case CaseMode::Maiusculas:
        return QStringLiteral("Upper(") + quoted + QLatin1Char(')');
    case CaseMode::Minusculas:
        return QStringLiteral("Lower(") + quoted + QLatin1Char(')');
    case CaseMode::Identico:
        break;
    }
    return quoted;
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
    return {QStringLiteral("WHERE ") + columnExpression(column, mode) + QLatin1Char(' ') + p.text, p.value};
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
        at = order >= 0 ? order : int(result.size());
    }
    result.insert(at, SqlText::ClausulaWhere);
    result.insert(at + 1, conditionLine);
    return result;
}

QStringList SearchCondition::wrapped(const QString& sql, const QString& orderField) {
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
    if (ativos && !inativos) return QStringLiteral(" AND ") + activeColumn + QStringLiteral(" = 1 ");
    if (inativos && !ativos) return QStringLiteral(" AND ") + activeColumn + QStringLiteral(" = 0 ");
    return QString();
}
