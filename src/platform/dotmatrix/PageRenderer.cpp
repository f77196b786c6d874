/*
 * Turns recorded items into painter calls on whatever device the caller supplies. Positions follow
 * the job's default pitch, while glyph width follows the item's own pitch, so the two are computed
 * separately. The painter's state is saved and restored around each item.
 */
#include "dotmatrix/PageRenderer.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

namespace talvo::dotmatrix {

QSizeF PageRenderer::formSizeInches(const PageSetup& setup) {
    // For example, 80 columns at 10 cpi and 66 lines at 6 per inch give 8 x 11 inches.
    return {double(setup.columns) / setup.defaultPitch, double(setup.lines) / setup.linesPerInch};
}

void PageRenderer::paint(QPainter& painter, const PageSetup& setup, const QList<PrintItem>& items,
                         double dpiX, double dpiY) {
    const double lineHeight = dpiY / setup.linesPerInch;
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(std::max(1, int(lineHeight * 0.8)));
    for (const PrintItem& item : items) {
        QFont f = font;
        f.setBold(item.font & Fonte::Negrito);
        f.setItalic(item.font & Fonte::Italico);
        f.setUnderline(item.font & Fonte::Sublinhado);
        const QFontMetricsF metrics(f, painter.device());
        const double advance = metrics.horizontalAdvance(QLatin1Char('M'));
        const double wanted = dpiX / itemPitch(item.font);
        painter.save();
        painter.setFont(f);
        if (item.color == SemCor)
            painter.setPen(Qt::black);
        else // colours are 0x00BBGGRR
            painter.setPen(QColor(item.color & 0xFF, (item.color >> 8) & 0xFF, (item.color >> 16) & 0xFF));
        // Moves the origin to the baseline that centres the glyphs in their line: height 120,
        // ascent 90 and descent 20 put it 95 below the line's top.
        painter.translate((item.column - 1) * dpiX / setup.defaultPitch,
                          (item.line - 1) * lineHeight +
                              (lineHeight + metrics.ascent() - metrics.descent()) / 2);
        // Scaling after the translation stretches the glyphs without shifting the start column.
        if (advance > 0) painter.scale(wanted / advance, 1);
        QString text = item.text;
        for (QChar& ch : text)
            if (ch.unicode() < 0x20) ch = QLatin1Char(' ');
        painter.drawText(QPointF(0, 0), text);
        painter.restore();
    }
}

} // namespace talvo::dotmatrix
