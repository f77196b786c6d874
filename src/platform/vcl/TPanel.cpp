/*
 * Draws a framed container with a centred caption and raises Click and DblClick through
 * dispatchEvent. The bevel is kept as an enum value, translated to a Qt frame style when set and
 * to a name when read as a property.
 */
#include "vcl/TPanel.h"

#include "vcl/Control.h"
#include "vcl/EventGuard.h"

#include <QMouseEvent>
#include <QPainter>

namespace talvo::vcl {

TPanel::TPanel(QWidget* parent) : QFrame(parent) {
    // The member's default alone draws nothing; this call applies the matching frame style.
    setBevelOuter(TBevelCut::bvRaised);
}

void TPanel::setCaption(const QString& caption) {
    m_caption = caption;
    // QFrame knows nothing of the caption, so the repaint has to be requested here.
    update();
}

QColor TPanel::Color() const {
    return controlColor(this);
}
void TPanel::setColor(const QColor& color) {
    setControlColor(this, color);
}

void TPanel::setBevelOuter(TBevelCut cut) {
    m_bevelOuter = cut;
    switch (cut) {
    case TBevelCut::bvNone:
        setFrameStyle(QFrame::NoFrame);
        break;
    case TBevelCut::bvLowered:
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        break;
    case TBevelCut::bvRaised:
        setFrameStyle(QFrame::Panel | QFrame::Raised);
        break;
    }
}

// Any unknown name, the empty one included, selects the raised bevel.
void TPanel::setBevelOuter(const QString& name) {
    if (name == QLatin1String("bvNone"))
        setBevelOuter(TBevelCut::bvNone);
    else if (name == QLatin1String("bvLowered"))
        setBevelOuter(TBevelCut::bvLowered);
    else
        setBevelOuter(TBevelCut::bvRaised);
}

QString TPanel::bevelOuterName() const {
    // Indexed by the enum's value, so the order must match TBevelCut: bvLowered is 1 and gives
    // "bvLowered".
    static const char* const names[] = {"bvNone", "bvLowered", "bvRaised"};
    return QString::fromLatin1(names[static_cast<int>(m_bevelOuter)]);
}

void TPanel::paintEvent(QPaintEvent* event) {
    // The frame is painted first so that the caption lies on top of it.
    QFrame::paintEvent(event);
    if (m_caption.isEmpty()) return;
    QPainter p(this);
    p.drawText(contentsRect(), Qt::AlignCenter | Qt::TextShowMnemonic, m_caption);
}

void TPanel::mouseReleaseEvent(QMouseEvent* event) {
    QFrame::mouseReleaseEvent(event);
    // Qt sends the release to the panel where the button was pressed, so dragging off it before
    // letting go raises no Click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        dispatchEvent(this, [this] { emit Click(); });
}

void TPanel::mouseDoubleClickEvent(QMouseEvent* event) {
    QFrame::mouseDoubleClickEvent(event);
    dispatchEvent(this, [this] { emit DblClick(); });
}

} // namespace talvo::vcl
