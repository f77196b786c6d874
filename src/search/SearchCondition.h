#pragma once

#include <QString>
#include <QStringList>

// The row conditions that the search dialogs write into their wrapped statements. The typed value
// never enters the statement text: the condition compares with the parameter ParameterName, and
// the caller binds the value that comes back with it.
class SearchCondition {
public:
    enum class WordMode { Conteudo, IniciadoPor, FinalizadoPor };
    enum class CaseMode { Maiusculas, Minusculas, Identico };

    struct Predicate {
        QString text;  // operator and parameter reference, e.g. "LIKE :pValorPesquisa"
        QString value; // value to bind, with the wildcards the operator adds
    };
    struct Condition {
        QString line;  // "WHERE " + column expression + " " + predicate
        QString value; // value to bind to ParameterName
    };

    static const QString ParameterName;
    // Operator entries of the search dialogs, in the order of the first extended dialog; the later
    // dialogs list the three pattern entries as Iniciado, Finalizado, Contendo.
    static const QStringList Operators;
    static const QStringList Operators5;

    // Parameter value of the simple word search: letters a to z in capitals, blanks trimmed, and the
    // wildcards of the chosen mode.
    static QString wordSearchPattern(const QString& typed, WordMode mode);

    // Predicate for one operator entry; the value is trimmed. Throws talvo::Exception for an unknown entry.
    static Predicate predicado(const QString& operador, const QString& valor);

    // Column expression and case conversion of the typed value for a case mode. The capitals and
    // small-letters modes fold accents and case on both sides of the comparison, so a name is found
    // however it was stored or typed; the identical mode compares as stored.
    static QString columnExpression(const QString& column, CaseMode mode);
    static QString valueExpression(const QString& parameter, CaseMode mode);
    static QString caseValue(const QString& typed, CaseMode mode);

    // The caller's statement of the simple word search with every "<operand> LIKE :WordSearch" folded
    // on both sides (accents and case); already folded comparisons stay as they are.
    static QString foldWordSearch(const QString& sql);

    static Condition build(const QString& column, const QString& operador, const QString& typed,
                           CaseMode mode);

    // Replaces the condition between the last WHERE marker and the last ORDER BY marker by the
    // marker and the given condition line.
    static QStringList replaceCondition(const QStringList& lines, const QString& conditionLine);

    // The wrapped statements of the search dialogs.
    static QStringList wrapped(const QString& sql, const QString& orderField = QString());
    static QStringList wrappedReport(const QString& sql);

    // The trailing line of the multi-select dialog that keeps active rows, inactive rows or both.
    static QString activeLine(const QString& activeColumn, bool ativos, bool inativos);
};
