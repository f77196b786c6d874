/*
 * Paints a company badge into an off-screen image and hands it back as PNG bytes, with no file or
 * window involved. steerHead builds the emblem as one closed outline, scaled by size around a
 * centre point, and CompanyLogo::png paints it over a rounded badge before encoding the image. No
 * state is kept between calls, and the paint order decides what ends up on top.
 */
#include "host/db/CompanyLogo.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>

namespace talvo::hostdb {

namespace {
// A steer's head: a broad face, two ears and curved horns, centred on (cx, cy).
QPainterPath steerHead(qreal cx, qreal cy, qreal size) {
    QPainterPath face;
    face.moveTo(cx - size * 0.30, cy - size * 0.25);
    face.lineTo(cx + size * 0.30, cy - size * 0.25);
    face.lineTo(cx + size * 0.18, cy + size * 0.45);
    face.quadTo(cx, cy + size * 0.60, cx - size * 0.18, cy + size * 0.45);
    face.closeSubpath();

    QPainterPath horns;
    horns.moveTo(cx - size * 0.25, cy - size * 0.22);
    // Each horn rises along an outer curve to its tip and returns along an inner one. The right
    // horn below is the same shape with the signs of the x offsets turned, so a change to one
    // needs the same change in the other.
    horns.cubicTo(cx - size * 0.70, cy - size * 0.25, cx - size * 0.80, cy - size * 0.55, cx - size * 0.62,
                  cy - size * 0.75);
    horns.cubicTo(cx - size * 0.60, cy - size * 0.50, cx - size * 0.45, cy - size * 0.40, cx - size * 0.20,
                  cy - size * 0.38);
    horns.closeSubpath();
    QPainterPath right;
    right.moveTo(cx + size * 0.25, cy - size * 0.22);
    right.cubicTo(cx + size * 0.70, cy - size * 0.25, cx + size * 0.80, cy - size * 0.55, cx + size * 0.62,
                  cy - size * 0.75);
    right.cubicTo(cx + size * 0.60, cy - size * 0.50, cx + size * 0.45, cy - size * 0.40, cx + size * 0.20,
                  cy - size * 0.38);
    right.closeSubpath();

    QPainterPath ears;
    ears.addEllipse(QPointF(cx - size * 0.40, cy - size * 0.12), size * 0.14, size * 0.07);
    ears.addEllipse(QPointF(cx + size * 0.40, cy - size * 0.12), size * 0.14, size * 0.07);

    // Uniting the shapes matters: a QPainterPath fills by the odd-even rule, so merely adding
    // overlapping shapes would leave holes where the horns and ears meet the face.
    return face.united(horns).united(right).united(ears);
}
} // namespace

QByteArray CompanyLogo::png(const QColor& background, const QColor& emblem) {
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; the fill also gives the corners outside the rounded
    // badge their white.
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is saved.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(background);
        painter.drawRoundedRect(QRectF(4, 4, kWidth - 8, kHeight - 8), 14, 14);
        painter.setBrush(emblem);
        // With size 64 the centre is at y = 48 + 6 = 54, so the horn tips reach 54 - 0.75 * 64 =
        // 6, just below the badge's top edge at 4.
        painter.drawPath(steerHead(kWidth / 2.0, kHeight / 2.0 + 6, 64));
        painter.setBrush(background.darker(140));
        // Painted last, so the darker band (y 78 to 84) passes over the steer's muzzle.
        painter.drawRect(QRectF(4, kHeight - 18, kWidth - 8, 6));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace talvo::hostdb
