#pragma once

#include <QLabel>
#include <QPixmap>

namespace talvo::vcl {

// A picture; Stretch scales it to the control, otherwise it is drawn at its size (Center centres it).
class TImage : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QPixmap Picture READ Picture WRITE setPicture)
    Q_PROPERTY(bool Stretch READ Stretch WRITE setStretch)
public:
    explicit TImage(QWidget* parent = nullptr);

    QPixmap Picture() const { return pixmap(); }
    void setPicture(const QPixmap& picture) { setPixmap(picture); }
    bool Stretch() const { return hasScaledContents(); }
    void setStretch(bool on) { setScaledContents(on); }
    void setCenter(bool on) { setAlignment(on ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop); }

Q_SIGNALS:
    void Click();
    void DblClick();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

} // namespace talvo::vcl
