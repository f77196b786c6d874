/*
 * Adds an empty state to QDateEdit by reserving its minimum date: setDate stores an invalid date
 * as the minimum, and Date turns the minimum back into a null QDate. 30/12/1899 itself can
 * therefore not be told from "no date".
 */
#include "vcl/TcxDateEdit.h"

#include "vcl/EventGuard.h"

#include <QFocusEvent>

namespace talvo::vcl {

TcxDateEdit::TcxDateEdit(QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setCalendarPopup(true);
    // The minimum stands for "no date" and shows as blank.
    setMinimumDate(QDate(1899, 12, 30));
    // A single space, because Qt switches the special text off when it is empty.
    setSpecialValueText(QStringLiteral(" "));
    // Done before the connection below, so starting blank raises no Change.
    QDateEdit::setDate(minimumDate());
    connect(this, &QDateEdit::dateChanged, this, [this] { dispatchEvent(this, [this] { emit Change(); }); });
}

QDate TcxDateEdit::Date() const {
    return date() == minimumDate() ? QDate() : date();
}

void TcxDateEdit::setDate(const QDate& date) {
    QDateEdit::setDate(date.isValid() ? date : minimumDate());
}

void TcxDateEdit::focusInEvent(QFocusEvent* event) {
    QDateEdit::focusInEvent(event);
    if (event->reason() != Qt::PopupFocusReason) dispatchEvent(this, [this] { emit Enter(); });
}

void TcxDateEdit::focusOutEvent(QFocusEvent* event) {
    QDateEdit::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        dispatchEvent(this, [this] { emit Exit(); });
}

} // namespace talvo::vcl
