#pragma once

#include <QString>
#include <QStringList>

// Small text helpers shared by the statement rewriting of the list, search and filter windows.
class SqlText {
public:
    // Comment lines that mark where a window may replace the condition and the ordering of a statement.
    static const QString ClausulaWhere;
    static const QString ClausulaOrderBy;

    // A column name between double quotes, with a double quote inside it doubled.
    static QString quoteName(const QString& name);
    // A text literal between single quotes, with a single quote inside it doubled.
    static QString quoteLiteral(const QString& value);

    // Statement lines as one text, every line ending in a line break, and back. Reading splits at
    // CR, LF and CR LF; a final line break adds no empty line.
    static QString text(const QStringList& lines);
    static QStringList lines(const QString& text);
    // The text without its final line break, if it has one.
    static QString chopFinalBreak(const QString& text);

    // Only the plain letters a to z (A to Z) are converted; accented letters stay as typed.
    static QString upperAZ(const QString& text);
    static QString lowerAZ(const QString& text);

    // Index of the last line that contains the given text, -1 when none does.
    static int lastLineContaining(const QStringList& lines, const QString& what);
};
