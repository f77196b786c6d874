/*
 * Holds the placement and text drawing that the report elements share. An element registers with
 * its band on construction; when the band prints, its render() turns content into page items,
 * using placedLeft() for the position and renderText() for text. Sizes are in page pixels, so
 * fonts are converted before they are measured.
 */
#include "TQRPrintable.h"

#include "TQRBand.h"

#include <QFontMetricsF>

#include <cmath>

namespace talvo::report {

// 10 points become 10 * 96 / 72 = 13.3, rounded to 13 pixels. A font already sized in pixels
// reports a point size of -1 and passes unchanged.
QFont pixelFont(const QFont& font) {
    QFont f = font;
    if (font.pointSizeF() > 0)
        f.setPixelSize(qMax(1, static_cast<int>(std::lround(font.pointSizeF() * kPixelsPerInch / 72.0))));
    return f;
}

TQRPrintable::TQRPrintable(TQRBand* band, const QString& name) : QObject(band) {
    setObjectName(name);
    if (band) band->attach(this);
}

TQRBand* TQRPrintable::band() const {
    return qobject_cast<TQRBand*>(parent());
}

void TQRPrintable::setGeometry(double left, double top, double width, double height) {
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
}

// In a band 700 wide, a content of 100 lands at 600 for right, 300 for centre and 0 otherwise.
double TQRPrintable::placedLeft(double width, const PrintContext& context) const {
    if (!m_alignToBand) return m_left;
    if (m_alignment & Qt::AlignRight) return context.bandWidth - width;
    if (m_alignment & Qt::AlignHCenter) return (context.bandWidth - width) / 2;
    return 0;
}

QList<PageItem> TQRPrintable::renderText(const QString& text, const PrintContext& context, bool wordWrap,
                                         bool stretch) const {
    const QFont f = pixelFont(font(context));
    const QFontMetricsF metrics(f);
    double width = m_width;
    double left = m_left;
    if (m_autoSize && !wordWrap) {
        // Grow or shrink to the text, keeping the edge the alignment names in place.
        width = std::ceil(metrics.horizontalAdvance(text)) + 1;
        // An element from 50 to 150 whose text needs 60 starts at 90, so its right edge stays at
        // 150.
        if (m_alignment & Qt::AlignRight)
            left = right() - width;
        else if (m_alignment & Qt::AlignHCenter)
            left = m_left + (m_width - width) / 2;
    }
    // Comes after auto-sizing because it needs the final width.
    if (m_alignToBand) left = placedLeft(width, context);

    double height = m_height;
    const int flags = static_cast<int>((m_alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop) |
                      (wordWrap ? Qt::TextWordWrap : 0);
    if (stretch) {
        // Only a text that breaks into more lines than one makes the element taller.
        const QRectF needed = metrics.boundingRect(QRectF(0, 0, width, 1e6), flags, text);
        // The half line of tolerance keeps a single line at the set height.
        if (needed.height() > metrics.lineSpacing() * 1.5) height = qMax(height, std::ceil(needed.height()));
    }

    QList<PageItem> items;
    const QRectF rect(left, m_top, width, height);
    if (!m_transparent) {
        PageItem fill;
        fill.kind = PageItem::Kind::Fill;
        fill.name = objectName();
        fill.rect = rect;
        fill.color = m_color;
        items.append(fill);
    }
    PageItem item;
    item.kind = PageItem::Kind::Text;
    item.name = objectName();
    item.rect = rect;
    item.text = text;
    item.font = f;
    item.flags = flags;
    item.color = m_fontColor;
    items.append(item);
    return items;
}

} // namespace talvo::report
