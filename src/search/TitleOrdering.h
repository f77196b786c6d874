#pragma once

#include <QString>
#include <QStringList>

// The statement rewrites behind a click on a grid column title. Each window family orders its
// statement in its own way; all of them quote the column name and mark the ordering with
// SqlText::ClausulaOrderBy where they write lines.
class TitleOrdering {
public:
    // List window: toggles between ascending and descending for the same column; a statement without
    // the ordering marker is first wrapped as the derived table X. Returns the new statement lines.
    static QStringList entryGrid(const QString& statementText, const QString& fieldName);

    // The quoted column name that the list window remembers as its ordering.
    static QString entryGridOrderName(const QString& fieldName);

    // Detail window: always ascending; replaces the lines from the last ordering marker on.
    static QStringList detailGrid(const QStringList& lines, const QString& fieldName);

    // Search dialog: splits the statement at its first "where" and "order by" (any letter case),
    // keeps head and condition, and appends the ordering with a toggled direction. Returns one line.
    static QString pesquisaGlobal(const QString& statementText, const QString& fieldName);

    // Wrapped search statements: everything from the last ordering marker on is replaced by the
    // marker and an ascending ordering.
    static QStringList markedAscending(const QStringList& lines, const QString& fieldName);
};
