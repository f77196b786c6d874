#pragma once

#include <QFrame>

namespace talvo::vcl {

// A strip that lines its controls up from the left in their order on the bar (left position, then
// creation order). Push buttons take ButtonWidth x ButtonHeight; speed buttons and other controls
// (separator panels) keep their own size.
class TToolBar : public QFrame {
    Q_OBJECT
    Q_PROPERTY(int ButtonWidth READ ButtonWidth WRITE setButtonWidth)
    Q_PROPERTY(int ButtonHeight READ ButtonHeight WRITE setButtonHeight)
    Q_PROPERTY(QColor Color READ Color WRITE setColor)
public:
    explicit TToolBar(QWidget* parent = nullptr);

    int ButtonWidth() const { return m_buttonWidth; }
    void setButtonWidth(int w);
    int ButtonHeight() const { return m_buttonHeight; }
    void setButtonHeight(int h);
    QColor Color() const;
    void setColor(const QColor& color);

    // The controls in bar order.
    QList<QWidget*> Controls() const;
    void arrange();

protected:
    bool event(QEvent* event) override;

private:
    int m_buttonWidth = 23;
    int m_buttonHeight = 22;
    bool m_arranging = false;
};

} // namespace talvo::vcl
