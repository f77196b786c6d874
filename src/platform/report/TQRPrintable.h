#pragma once

#include "PageSetup.h"
#include "ReportPage.h"

#include <QDateTime>
#include <QObject>

#include <optional>

namespace talvo::report {

class ReportDataSet;
class TQRBand;

// What an element needs to know when its band is printed.
struct PrintContext {
    ReportDataSet* dataSet = nullptr;
    int pageNumber = 1;
    QDateTime printedAt;
    QFont reportFont;
    double bandWidth = 0;
};

// Converts a font given in points to the same font in pixels at 96 per inch, the unit every page uses.
QFont pixelFont(const QFont& font);

// Base of every element placed on a band. Positions are pixels relative to the band.
class TQRPrintable : public QObject {
    Q_OBJECT
public:
    explicit TQRPrintable(TQRBand* band, const QString& name = {});

    TQRBand* band() const;

    void setGeometry(double left, double top, double width, double height);
    double left() const { return m_left; }
    double top() const { return m_top; }
    double width() const { return m_width; }
    double height() const { return m_height; }
    double right() const { return m_left + m_width; }
    void setLeft(double left) { m_left = left; }
    void setTop(double top) { m_top = top; }
    void setWidth(double width) { m_width = width; }
    void setHeight(double height) { m_height = height; }

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    // Horizontal alignment of the content inside the element and, with alignToBand, of the element
    // inside its band.
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment; }
    bool alignToBand() const { return m_alignToBand; }
    void setAlignToBand(bool align) { m_alignToBand = align; }

    // A text element that auto-sizes takes the width of its text, keeping the edge its alignment names.
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize) { m_autoSize = autoSize; }

    bool transparent() const { return m_transparent; }
    void setTransparent(bool transparent) { m_transparent = transparent; }
    QColor color() const { return m_color; }
    void setColor(const QColor& color) { m_color = color; }

    // The element's own font, or the report's when none was set.
    QFont font(const PrintContext& context) const { return m_font.value_or(context.reportFont); }
    std::optional<QFont> ownFont() const { return m_font; }
    void setFont(const QFont& font) { m_font = font; }
    QColor fontColor() const { return m_fontColor; }
    void setFontColor(const QColor& color) { m_fontColor = color; }

    // A free mark for the report's code (kept as long as the element lives).
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // What the element draws for one printing of its band, in band coordinates. A stretching element
    // may reach below its own height; the band grows to hold it.
    virtual QList<PageItem> render(const PrintContext& context) const = 0;

protected:
    // Left edge after alignment to the band, for a content of the given width.
    double placedLeft(double width, const PrintContext& context) const;
    // Background (when not transparent) and text. wordWrap breaks lines within the width; stretch
    // lets the height grow with the lines.
    QList<PageItem> renderText(const QString& text, const PrintContext& context, bool wordWrap,
                               bool stretch) const;

private:
    double m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    bool m_enabled = true;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    bool m_alignToBand = false;
    bool m_autoSize = false;
    bool m_transparent = true;
    QColor m_color = Qt::white;
    std::optional<QFont> m_font;
    QColor m_fontColor = Qt::black;
    int m_tag = 0;
};

} // namespace talvo::report
