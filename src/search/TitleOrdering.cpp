/*
 * Rewrites a statement so that it is ordered by a given column. Nothing is remembered between
 * calls: entryGrid and pesquisaGlobal read the present direction from the statement itself, by
 * looking for the ordering text they wrote earlier. The toggle therefore works only if the caller
 * passes in the statement as the last rewrite left it.
 */
#include "TitleOrdering.h"

#include "SqlText.h"

namespace {
// Both written and searched for, comment included; a plain ASC without the comment isn't
// recognised as the present ordering.
const QString kAsc = QStringLiteral(" ASC /* ORDER ASC */");
const QString kDesc = QStringLiteral(" DESC /* ORDER DESC */");
} // namespace

QStringList TitleOrdering::entryGrid(const QString& statementText, const QString& fieldName) {
    const QString quoted = SqlText::quoteName(fieldName);
    // The first call for a column gives ASC, the second finds that text and gives DESC, the third
    // finds no ASC and starts again.
    const QString direction =
        statementText.contains(QStringLiteral("ORDER BY ") + quoted + kAsc) ? kDesc : kAsc;
    const qsizetype marker = statementText.indexOf(SqlText::ClausulaOrderBy);
    const QString base = marker >= 0
                             ? statementText.left(marker)
                             : QStringLiteral("SELECT * FROM (") + statementText + QStringLiteral(") X");
    QStringList lines = SqlText::lines(base);
    lines << SqlText::ClausulaOrderBy << QStringLiteral("ORDER BY ") + quoted + direction;
    return lines;
}

QString TitleOrdering::entryGridOrderName(const QString& fieldName) {
    return SqlText::quoteName(fieldName);
}

QStringList TitleOrdering::detailGrid(const QStringList& lines, const QString& fieldName) {
    QStringList result = lines;
    const int marker = SqlText::lastLineContaining(result, SqlText::ClausulaOrderBy);
    if (marker > 0)
        result.erase(result.begin() + marker, result.end());
    else
        result << SqlText::ClausulaWhere;
    result << SqlText::ClausulaOrderBy << QStringLiteral("ORDER BY ") + SqlText::quoteName(fieldName);
    return result;
}

QString TitleOrdering::pesquisaGlobal(const QString& statementText, const QString& fieldName) {
    const QString& s = statementText;
    const QString body = SqlText::chopFinalBreak(s);
    const qsizetype w = s.indexOf(QLatin1String("where"), 0, Qt::CaseInsensitive);
    const qsizetype o = s.indexOf(QLatin1String("order by"), 0, Qt::CaseInsensitive);

    const QString head = w >= 0 ? s.left(w) : o >= 0 ? s.left(o) : body;
    QString condition;
    if (w >= 0) {
        // 6 skips "where" and the character after it, as 9 does below for "order by". In "select *
        // from T where A=1 order by B", w is 16 and o is 26, so the condition is taken from 22 to
        // 26 and the ordering from 35.
        const qsizetype start = w + 6;
        const qsizetype end = o >= 0 ? o : body.size();
        condition = end > start ? s.mid(start, end - start) : QString();
    }
    QString ordering;
    if (o >= 0 && body.size() > o + 9) ordering = body.mid(o + 9);

    QString result = head;
    if (!condition.trimmed().isEmpty()) result += QStringLiteral(" where ") + condition.trimmed();

    const QString quoted = SqlText::quoteName(fieldName);
    const QString direction = s.contains(QStringLiteral(" order by ") + quoted + kAsc) ? kDesc : kAsc;
    if (ordering != quoted) result += QStringLiteral(" order by ") + quoted + direction;
    return result;
}

QStringList TitleOrdering::markedAscending(const QStringList& lines, const QString& fieldName) {
    QStringList result = lines;
    const int marker = SqlText::lastLineContaining(result, SqlText::ClausulaOrderBy);
    // Cutting at the last marker leaves an earlier one, inside the wrapped statement, as it is.
    if (marker >= 0) result.erase(result.begin() + marker, result.end());
    result << SqlText::ClausulaOrderBy << QStringLiteral("ORDER BY ") + SqlText::quoteName(fieldName);
    return result;
}
