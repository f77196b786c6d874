#pragma once

#include "vcl/VclTypes.h"

#include <QPushButton>

namespace talvo::vcl {

// A push button. A non-zero ModalResult closes a modal window with that result when clicked.
class TButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(int ModalResult READ ModalResult WRITE setModalResult)
public:
    explicit TButton(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
    TModalResult ModalResult() const { return m_modalResult; }
    void setModalResult(TModalResult result) { m_modalResult = result; }

Q_SIGNALS:
    void Click();
    void Enter();
    void Exit();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    TModalResult m_modalResult = mrNone;
};

} // namespace talvo::vcl
