#pragma once

#include <QRadioButton>

namespace talvo::vcl {

// A radio button; Click fires when it becomes checked.
class TRadioButton : public QRadioButton {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(bool Checked READ Checked WRITE setChecked)
public:
    explicit TRadioButton(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
    bool Checked() const { return isChecked(); }

Q_SIGNALS:
    void Click();
};

} // namespace talvo::vcl
