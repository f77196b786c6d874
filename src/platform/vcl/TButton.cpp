/*
 * Turns Qt's click and focus events into Click, Enter and Exit, with handler exceptions caught by
 * dispatchEvent.
 */
#include "vcl/TButton.h"

#include "vcl/EventGuard.h"

#include "vcl/TForm.h"
#include <QFocusEvent>

namespace talvo::vcl {

TButton::TButton(QWidget* parent) : QPushButton(parent) {
    connect(this, &QPushButton::clicked, this, [this] {
        dispatchEvent(this, [this] {
            emit Click();
            // Read after Click, so a handler can still change the result; if a handler throws, the
            // form's result is not set.
            if (m_modalResult != mrNone)
                if (auto* form = qobject_cast<TForm*>(window())) form->setModalResult(m_modalResult);
        });
    });
}

void TButton::focusInEvent(QFocusEvent* event) {
    QPushButton::focusInEvent(event);
    dispatchEvent(this, [this] { emit Enter(); });
}

void TButton::focusOutEvent(QFocusEvent* event) {
    QPushButton::focusOutEvent(event);
    dispatchEvent(this, [this] { emit Exit(); });
}

} // namespace talvo::vcl
