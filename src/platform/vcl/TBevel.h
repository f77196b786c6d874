#pragma once

#include <QWidget>

namespace talvo::vcl {

enum class TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };

// A drawn line or box (lowered by default) that takes no input.
class TBevel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Shape READ shapeName WRITE setShape)
public:
    explicit TBevel(QWidget* parent = nullptr);

    TBevelShape Shape() const { return m_shape; }
    void setShape(TBevelShape shape);
    // The .ui names the shape as text ("bsBottomLine").
    void setShape(const QString& name);
    QString shapeName() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TBevelShape m_shape = TBevelShape::bsBox;
};

} // namespace talvo::vcl
