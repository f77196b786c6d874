#pragma once

#include "TQRPrintable.h"

namespace talvo::report {

// A drawn shape: a horizontal line across the element at its vertical middle, or a rectangle frame.
class TQRShape : public TQRPrintable {
    Q_OBJECT
public:
    enum class Shape { HorizontalLine, Rectangle };

    explicit TQRShape(TQRBand* band, const QString& name = {});

    Shape shape() const { return m_shape; }
    void setShape(Shape shape) { m_shape = shape; }
    double penWidth() const { return m_penWidth; }
    void setPenWidth(double width) { m_penWidth = width; }

    QList<PageItem> render(const PrintContext& context) const override;

private:
    Shape m_shape = Shape::HorizontalLine;
    double m_penWidth = 1;
};

} // namespace talvo::report
