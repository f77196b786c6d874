#include "dotmatrix/TextExporter.h"

namespace talvo::dotmatrix {

QStringList TextExporter::pageLines(const PageSetup& setup, const QList<PrintItem>& items) {
    int lineCount = setup.lines;
    for (const PrintItem& item : items)
        lineCount = std::max(lineCount, item.line);
    QStringList lines(lineCount);
    for (const PrintItem& item : items) {
        QString& row = lines[item.line - 1];
        // Plain text has one pitch: every item is written one character per column from where it
        // starts, so a wide-pitch name stays readable instead of being spread over the grid.
        for (qsizetype k = 0; k < item.text.size(); ++k) {
            const int col = item.column - 1 + static_cast<int>(k);
            if (row.size() <= col) row.append(QString(col + 1 - row.size(), QLatin1Char(' ')));
            const QChar ch = item.text.at(k);
            row[col] = ch.unicode() < 0x20 ? QLatin1Char(' ') : ch;
        }
    }
    for (QString& row : lines)
        while (row.endsWith(QLatin1Char(' ')))
            row.chop(1);
    return lines;
}

QString TextExporter::text(const PageGrid& grid) {
    QString out;
    for (int i = 0; i < grid.pageCount(); ++i)
        for (const QString& line : pageLines(grid.setup(), grid.page(i)))
            out += line + QLatin1Char('\n');
    return out;
}

} // namespace talvo::dotmatrix
