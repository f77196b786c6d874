#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>

#include <optional>

namespace talvo::report {

class TQRPrintable;
class TQuickRep;

enum class BandType { Title, PageHeader, ColumnHeader, Detail, PageFooter, Summary };

// A horizontal strip of the report printed at a fixed moment (each page's header, each row ...). Its width
// is always the report's band width; its elements are its children.
class TQRBand : public QObject {
    Q_OBJECT
public:
    TQRBand(TQuickRep* report, BandType type, const QString& name, double height);

    TQuickRep* report() const;
    BandType bandType() const { return m_type; }
    double height() const { return m_height; }
    void setHeight(double height) { m_height = height; }
    double width() const;
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    // Background; a transparent band paints nothing.
    QColor color() const { return m_color; }
    void setColor(const QColor& color) { m_color = color; }
    // Font of the band's elements that have none of their own; the report's when not set.
    std::optional<QFont> font() const { return m_font; }
    void setFont(const QFont& font) { m_font = font; }

    // Creates an element of type T on this band, placed at the given position.
    template <class T> T* add(const QString& name, double left, double top, double width, double height) {
        auto* element = new T(this, name);
        element->setGeometry(left, top, width, height);
        return element;
    }

    // Elements in the order they were added.
    const QList<TQRPrintable*>& elements() const { return m_elements; }
    // Right edge of the rightmost element, or 0 for an empty band.
    double rightmostEdge() const;
    // Destroys an element of this band.
    void removeElement(TQRPrintable* element);

    // Runs the before-print handlers; false when one of them said the band is not to be printed.
    bool runBeforePrint();

signals:
    // Emitted each time the band is about to print; a handler clears *printBand to leave it out.
    void beforePrint(talvo::report::TQRBand* band, bool* printBand);

private:
    friend class TQRPrintable;
    void attach(TQRPrintable* element);

    BandType m_type;
    double m_height;
    bool m_enabled = true;
    QColor m_color = Qt::transparent;
    std::optional<QFont> m_font;
    QList<TQRPrintable*> m_elements;
};

} // namespace talvo::report
