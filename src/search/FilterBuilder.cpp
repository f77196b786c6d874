/*
 * Turns typed values, field names and operators into pieces of SQL and wraps a base query in a
 * SELECT that filters and sorts it. Values go through formatValue first; comparison and range then
 * join the finished literals without checking them again. combinedCondition and orderingText
 * prepare the two texts that testStatement and resultStatement pass to one shared builder.
 */
#include "FilterBuilder.h"

#include "SqlText.h"

#include "core/DateText.h"
#include "core/Exception.h"
#include "core/TStringList.h"

#include <QRegularExpression>

const QString FilterBuilder::InvalidDateMessage =
    QStringLiteral("Data Inválida!\n\rEstilo válido : DD/MM/AAAA");

const QString FilterBuilder::InvalidNumberMessage =
    QStringLiteral("Número Inválido!\n\r'%1' não é um número.");

namespace {

// A plain decimal number as an SQL literal: sign, digits and at most one decimal point, which the user
// may type as a point or as the decimal separator.
QString numberLiteral(const QString& typed, const talvo::FormatSettings& fs) {
    // The literal is rebuilt from the captured parts, so it does not depend on the locale: with a
    // comma as separator, "-3,50" becomes -3.50 and "+7" becomes 7. Digits are required on both
    // sides of the point, so ".5" and "5." throw.
    const QString text = typed.trimmed();
    const QString dec = QRegularExpression::escape(QString(fs.decimalSeparator));
    static const QString pattern = QStringLiteral("^([+-]?)([0-9]+)(?:(?:\\.|%1)([0-9]+))?$");
    const QRegularExpression number(pattern.arg(dec));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch()) throw talvo::EConvertError(FilterBuilder::InvalidNumberMessage.arg(text));
    QString literal = (m.captured(1) == QLatin1String("-") ? QStringLiteral("-") : QString()) + m.captured(2);
    if (m.hasCaptured(3)) literal += QLatin1Char('.') + m.captured(3);
    return literal;
}

} // namespace

QString FilterBuilder::fieldReference(const QString& fieldName) {
    return QLatin1Char(' ') + SqlText::quoteName(fieldName);
}

QDate FilterBuilder::parseShortDate(const QString& typed, const talvo::FormatSettings& fs) {
    QDate date;
    if (!talvo::TryStrToDate(typed, date, fs)) throw talvo::EConvertError(InvalidDateMessage);
    return date;
}

QString FilterBuilder::formatValue(const QString& typed, FieldKind kind, const talvo::FormatSettings& fs) {
    switch (kind) {
    case FieldKind::Text:
        return SqlText::quoteLiteral(typed);
    case FieldKind::DateTime: {
        // The day is parsed and written again, so the literal has the order day, month, year that
        // the TO_DATE mask expects, whatever the user's short format is.
        const QDate d = parseShortDate(typed, fs);
        const QString text = talvo::FormatDateTime(QStringLiteral("dd/mm/yyyy"), d.startOfDay(), fs);
        return QStringLiteral("TO_DATE('") + text + QStringLiteral("', 'DD-MM-YYYY')");
    }
    case FieldKind::Other:
        break;
    }
    return numberLiteral(typed, fs);
}

QString FilterBuilder::comparison(const QString& fieldName, const QString& operador,
                                  const QString& formattedValue) {
    return fieldReference(fieldName) + QLatin1Char(' ') + operador.trimmed() + QLatin1Char(' ') +
           formattedValue;
}

QString FilterBuilder::pattern(const QString& fieldName, int opcao, const QString& typed) {
    if (typed.isEmpty()) return QString();
    QString v = typed.trimmed();
    // Keeps a typed quote inside the literal: O'Br with opcao 1 gives 'O''Br%'.
    v.replace(QLatin1Char('\''), QStringLiteral("''"));
    QString literal;
    switch (opcao) {
    case 1:
        literal = QLatin1Char('\'') + v + QStringLiteral("%'");
        break;
    case 3:
        literal = QStringLiteral("'%") + v + QLatin1Char('\'');
        break;
    default:
        literal = QStringLiteral("'%") + v + QStringLiteral("%'");
        break;
    }
    return fieldReference(fieldName) + QStringLiteral(" like ") + literal;
}

QString FilterBuilder::range(const QString& fieldName, const QString& from, const QString& to) {
    return fieldReference(fieldName) + QStringLiteral(" BETWEEN ") + from + QStringLiteral(" AND ") + to;
}

QString FilterBuilder::combinedCondition(const QString& criterion, const QString& extra) {
    // AND binds tighter than OR, so A = 1 OR B = 2 with the extra C = 3 has to become (A = 1 OR B
    // = 2) AND (C = 3). A lone part is wrapped too, since statement may still append its own AND.
    const bool hasCriterion = !criterion.trimmed().isEmpty();
    const bool hasExtra = !extra.trimmed().isEmpty();
    if (hasCriterion && hasExtra)
        return QLatin1Char('(') + criterion + QStringLiteral(") AND (") + extra + QLatin1Char(')');
    if (hasCriterion) return QLatin1Char('(') + criterion + QLatin1Char(')');
    if (hasExtra) return QLatin1Char('(') + extra + QLatin1Char(')');
    return QString();
}

QString FilterBuilder::orderingText(const QStringList& entries) {
    if (entries.isEmpty()) return QString();
    QString text = talvo::TStringList(entries).CommaText().trimmed();
    // "CODIGO desc" (quoted whole by the comma text) becomes "CODIGO" desc.
    for (;;) {
        // In "CODIGO desc" the match is at 7: the closing quote at 12 is removed and one is
        // inserted at 7. That entry no longer matches, so the loop ends after one pass per
        // descending entry.
        const qsizetype at = text.indexOf(QLatin1String(" desc\""), 0, Qt::CaseInsensitive);
        if (at < 0) break;
        text.remove(at + 5, 1);
        text.insert(at, QLatin1Char('"'));
    }
    return text;
}

QString FilterBuilder::statement(const QString& base, const QString& condition, const QString& ordering,
                                 bool test) {
    // The test form adds a condition that is never true, so the statement is tried without
    // returning rows. An OR in the condition must already be in parentheses, or the added AND
    // would bind to its last term only.
    QString result = QStringLiteral("SELECT * FROM ( ") + base + QStringLiteral(") X");
    if (!condition.trimmed().isEmpty())
        result += QStringLiteral(" where ") + condition.trimmed() +
                  (test ? QStringLiteral(" and 1 = 0") : QString());
    else if (test)
        result += QStringLiteral(" where 1 = 0");
    if (!ordering.isEmpty()) result += SqlText::ClausulaOrderBy + QStringLiteral(" order by ") + ordering;
    return result;
}

QString FilterBuilder::testStatement(const QString& base, const QString& condition, const QString& ordering) {
    return statement(base, condition, ordering, true);
}

QString FilterBuilder::resultStatement(const QString& base, const QString& condition,
                                       const QString& ordering) {
    return statement(base, condition, ordering, false);
}

QString FilterBuilder::entryName(const QString& entry) {
    // The suffix is five characters with its blank, and only lower case is recognised.
    return entry.endsWith(QLatin1String(" desc")) ? entry.left(entry.size() - 5) : entry;
}

QStringList FilterBuilder::availableOrderFields(const QStringList& fields, const QStringList& chosen) {
    QStringList result;
    for (const QString& field : fields) {
        // A field is taken in either direction, under its bare name or with the suffix.
        if (!chosen.contains(field, Qt::CaseInsensitive) &&
            !chosen.contains(field + QStringLiteral(" desc"), Qt::CaseInsensitive))
            result << field;
    }
    return result;
}
