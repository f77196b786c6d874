#pragma once

#include "core/FormatSettings.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The pieces and statements that the filter dialog composes. A criterion is SQL text that the user
// builds with the operator buttons or types freely; typed values are written as literals, a single
// quote inside a text literal doubled so that it can neither end the literal early nor change the
// statement.
class FilterBuilder {
public:
    // How a typed value is written: decided by the exact class of the selected field.
    enum class FieldKind { Text, DateTime, Other };

    static const QString InvalidDateMessage;
    // %1: the value as typed, trimmed.
    static const QString InvalidNumberMessage;

    // Blank followed by the quoted field name.
    static QString fieldReference(const QString& fieldName);

    // Typed value as a literal for the field kind. Throws talvo::EConvertError with
    // InvalidDateMessage when a date-time value is no valid date, and with InvalidNumberMessage when the
    // value of any other kind is not a plain number (sign, digits, one decimal point or separator): it is
    // pasted into the statement, so nothing else may pass.
    static QString formatValue(const QString& typed, FieldKind kind, const talvo::FormatSettings& fs);
    // A date typed in the user's short date format. Throws talvo::EConvertError with InvalidDateMessage.
    static QDate parseShortDate(const QString& typed, const talvo::FormatSettings& fs);

    // One comparison piece: reference, operator, formatted value.
    static QString comparison(const QString& fieldName, const QString& operador,
                              const QString& formattedValue);
    // One pattern piece (opcao 1 starts with, 2 contains, 3 ends with); empty when nothing was typed.
    static QString pattern(const QString& fieldName, int opcao, const QString& typed);
    // One range piece with two formatted values.
    static QString range(const QString& fieldName, const QString& from, const QString& to);

    // The user's criterion and the caller's extra condition joined by AND, each in parentheses.
    static QString combinedCondition(const QString& criterion, const QString& extra);
    // The ordering entries (name or name + " desc") as the ORDER BY list: entries with desc get their
    // name quoted.
    static QString orderingText(const QStringList& entries);

    // The statement that proves a criterion (it returns no rows) and the statement handed back.
    static QString testStatement(const QString& base, const QString& condition, const QString& ordering);
    static QString resultStatement(const QString& base, const QString& condition, const QString& ordering);

    // Ordering page helpers: the name of an entry without its " desc", and the fields still free.
    static QString entryName(const QString& entry);
    static QStringList availableOrderFields(const QStringList& fields, const QStringList& chosen);

private:
    static QString statement(const QString& base, const QString& condition, const QString& ordering,
                             bool test);
};
