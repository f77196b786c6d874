#include "dotmatrix/TextExporter.h"

#include <cmath>

namespace talvo::dotmatrix {

QStringList TextExporter::pageLines(const PageSetup& setup, const QList<PrintItem>& items) {
    int lineCount = setup.lines;
    for (const PrintItem& item : items)
        lineCount = std::max(lineCount, item.line);
    QStringList lines(lineCount);
    for (const PrintItem& item : items) {
        QString& row = lines[item.line - 1];
        const double step = setup.defaultPitch / itemPitch(item.font); // grid columns per character
        for (qsizetype k = 0; k < item.text.size(); ++k) {
            const int col = static_cast<int>(std::lround((item.column - 1) + k * step));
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
