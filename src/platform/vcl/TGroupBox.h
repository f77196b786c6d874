/*
 * Exposes a Qt group box's title as the Caption property, storing nothing itself: reads and writes
 * go straight to the title.
 */
#pragma once

#include <QGroupBox>

namespace talvo::vcl {

// A captioned frame around controls.
class TGroupBox : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
public:
    explicit TGroupBox(QWidget* parent = nullptr) : QGroupBox(parent) {}
    QString Caption() const { return title(); }
    void setCaption(const QString& caption) { setTitle(caption); }
};

} // namespace talvo::vcl
