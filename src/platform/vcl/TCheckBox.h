#pragma once

#include <QCheckBox>

namespace talvo::vcl {

// A check box. Click fires whenever Checked changes, by the user or by code.
class TCheckBox : public QCheckBox {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(bool Checked READ Checked WRITE setChecked)
public:
    explicit TCheckBox(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
    bool Checked() const { return isChecked(); }

Q_SIGNALS:
    void Click();
    void Enter();
    void Exit();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

} // namespace talvo::vcl
