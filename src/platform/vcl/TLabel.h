#pragma once

#include <QLabel>

namespace talvo::vcl {

// A static text; `&` marks the accelerator that moves the focus to FocusControl.
class TLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
public:
    explicit TLabel(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
    void setFocusControl(QWidget* control) { setBuddy(control); }
    void setFontColor(const QColor& color);

Q_SIGNALS:
    void Click();
    void DblClick();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

} // namespace talvo::vcl
