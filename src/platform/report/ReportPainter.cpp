/*
 * Draws prepared pages through one routine, paint, which paintAll repeats per page on a paged
 * device and writePdf uses through paintAll. Positions stay in 96 per inch pixels and only the
 * painter's scale adapts them to the device. writeText takes a separate path, rebuilding text
 * lines from item positions.
 */
#include "ReportPainter.h"

#include "core/AtomicFile.h"
#include "core/Exception.h"

#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <map>

namespace talvo::report {

void ReportPainter::paint(QPainter& painter, const ReportPage& page) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Items are drawn in list order, later ones over earlier ones, so a band's fill has to precede
    // its elements.
    for (const PageItem& item : page.items) {
        switch (item.kind) {
        case PageItem::Kind::Fill:
            painter.fillRect(item.rect, item.color);
            break;
        case PageItem::Kind::Image:
            painter.drawImage(item.rect, item.image);
            break;
        case PageItem::Kind::Line:
            painter.setPen(QPen(item.color, item.lineWidth));
            painter.drawLine(item.rect.topLeft(), item.rect.bottomRight());
            break;
        case PageItem::Kind::Text:
            painter.setFont(item.font);
            painter.setPen(item.color);
            painter.drawText(item.rect, item.flags, item.text);
            break;
        }
    }
    painter.restore();
}

void ReportPainter::paintAll(QPagedPaintDevice& device, const QList<ReportPage>& pages) {
    QPainter painter;
    if (!painter.begin(&device))
        throw Exception(QStringLiteral("Não foi possível iniciar a impressão do relatório."));
    // A device of 1200 dots per inch gives a scale of 12.5.
    const double scale = device.logicalDpiX() / kPixelsPerInch;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // A paged device starts on its first page, so a new one is asked for only between pages.
        if (i > 0) device.newPage();
        // Saving and restoring around each page keeps the scale from multiplying from one page to
        // the next.
        painter.save();
        painter.scale(scale, scale);
        paint(painter, pages.at(i));
        painter.restore();
    }
    painter.end();
}

void ReportPainter::writePdf(const QString& fileName, const QList<ReportPage>& pages, const PageSetup& setup,
                             const QString& title) {
    AtomicFile file(fileName);
    {
        // The inner block destroys the writer before the commit, so the PDF is finished when the
        // file is put in place.
        QPdfWriter writer(&file.device());
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("TALVO - Sistemas Corporativos"));
        writer.setResolution(static_cast<int>(kPixelsPerInch));
        // Page margins are zero because the item positions already include the report's margins.
        writer.setPageLayout(QPageLayout(QPageSize(setup.paper), setup.qtOrientation(), QMarginsF()));
        paintAll(writer, pages);
    }
    file.commit();
}

void ReportPainter::writeText(const QString& fileName, const QList<ReportPage>& pages) {
    QStringList out;
    for (const ReportPage& page : pages) {
        // Texts whose tops fall on the same pixel row make one line, read left to right.
        std::map<int, std::vector<const PageItem*>> lines;
        for (const PageItem& item : page.items)
            if (item.kind == PageItem::Kind::Text && !item.text.isEmpty())
                lines[qRound(item.rect.top())].push_back(&item);
        QStringList pageLines;
        for (auto& [top, items] : lines) {
            std::sort(items.begin(), items.end(),
                      [](const PageItem* a, const PageItem* b) { return a->rect.left() < b->rect.left(); });
            QStringList texts;
            for (const PageItem* item : items)
                texts.append(item->text);
            pageLines.append(texts.join(QLatin1Char(' ')));
        }
        out.append(pageLines.join(QLatin1Char('\n')));
    }
    // Each page but the last ends in a newline and a form feed, the last in a newline alone.
    AtomicFile::write(fileName, out.join(QStringLiteral("\n\f")).toUtf8() + '\n');
}

} // namespace talvo::report
