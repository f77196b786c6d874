/*
 * Wraps QToolButton so that clicks reach handlers through dispatchEvent, and paints a picture
 * above its caption in less height than Qt's style would need. When it is polished, a button still
 * without an icon looks one up from its caption; if it gets one it switches to text beside the
 * icon, and paintEvent then leaves it to Qt.
 */
#include "vcl/TSpeedButton.h"

#include "vcl/ButtonGlyph.h"
#include "vcl/EventGuard.h"
#include "vcl/TToolBar.h"

#include <QEvent>
#include <QStyleOptionToolButton>
#include <QStylePainter>

#include <algorithm>

namespace talvo::vcl {

TSpeedButton::TSpeedButton(QWidget* parent) : QToolButton(parent) {
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(16, 16));
    connect(this, &QToolButton::clicked, this, [this] { dispatchEvent(this, [this] { emit Click(); }); });
}

void TSpeedButton::setLayout(TButtonLayout layout) {
    setToolButtonStyle(layout == TButtonLayout::blGlyphTop || layout == TButtonLayout::blGlyphBottom
                           ? Qt::ToolButtonTextUnderIcon
                           : Qt::ToolButtonTextBesideIcon);
}

bool TSpeedButton::event(QEvent* event) {
    // Once the .ui has given the caption (and the window its own glyph, if any).
    if (event->type() == QEvent::Polish && icon().isNull()) {
        // The caption is the lookup key, so it has to be set before the polish event; an empty
        // name means no icon stands for it.
        const QString name = ButtonGlyph::iconName(text());
        if (!name.isEmpty() &&
            (qobject_cast<TToolBar*>(parentWidget()) || name == QLatin1String("edit-find"))) {
            setIcon(ButtonGlyph::icon(name, style()));
            setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            // Only ever widens, so a button already wide enough for icon and caption keeps its
            // width.
            resize(std::max(width(), sizeHint().width()), height());
        }
    }
    return QToolButton::event(event);
}

void TSpeedButton::paintEvent(QPaintEvent* event) {
    if (toolButtonStyle() != Qt::ToolButtonTextUnderIcon || icon().isNull() || text().isEmpty()) {
        QToolButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    painter.drawComplexControl(QStyle::CC_ToolButton, option); // the frame and its raised state only

    const int textHeight = fontMetrics().height();
    // For example, a 26-pixel button with a 15-pixel text line and 16-pixel icons gets side 26 -
    // 15 - 2 = 9, top (26 - 9 - 15) / 2 = 1, and the caption at y 10. The icon height must be at
    // least 8, the lower bound of the clamp.
    const int side = std::clamp(height() - textHeight - 2, 8, iconSize().height());
    const int top = std::max(0, (height() - side - textHeight) / 2);
    const QIcon::Mode mode = !isEnabled()
                                 ? QIcon::Disabled
                                 : (option.state & QStyle::State_MouseOver ? QIcon::Active : QIcon::Normal);
    icon().paint(&painter, QRect((width() - side) / 2, top, side, side), Qt::AlignCenter, mode,
                 isChecked() ? QIcon::On : QIcon::Off);
    painter.drawItemText(QRect(0, top + side, width(), textHeight), Qt::AlignHCenter | Qt::TextShowMnemonic,
                         palette(), isEnabled(), text(), QPalette::ButtonText);
}

} // namespace talvo::vcl
