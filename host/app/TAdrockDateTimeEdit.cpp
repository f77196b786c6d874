#include "TAdrockDateTimeEdit.h"

#include "core/DateText.h"
#include "vcl/Dialogs.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

namespace {

bool readDate(const QString& text, QDate& date) {
    return talvo::TryStrToDate(text, date) && date.isValid();
}

} // namespace

TAdrockDateTimeEdit::TAdrockDateTimeEdit(QWidget* parent) : QDateEdit(parent) {
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
}

QValidator::State TAdrockDateTimeEdit::validate(QString& input, int& /*pos*/) const {
    // Anything on the way to a whole date may be typed; what reads as a date is one.
    static const QRegularExpression onTheWay(QStringLiteral("^\\s*\\d{0,2}(/\\d{0,2}(/\\d{0,4})?)?\\s*$"));
    if (!onTheWay.match(input).hasMatch()) return QValidator::Invalid;
    QDate date;
    return readDate(input, date) && date >= minimumDate() && date <= maximumDate() ? QValidator::Acceptable
                                                                                   : QValidator::Intermediate;
}

void TAdrockDateTimeEdit::fixup(QString& /*input*/) const {
    // No guessing: an incomplete date is refused, not completed from the last one.
}

QDateTime TAdrockDateTimeEdit::dateTimeFromText(const QString& text) const {
    QDate date;
    return readDate(text, date) ? QDateTime(date, QTime(0, 0)) : QDateTime(this->date(), QTime(0, 0));
}

QString TAdrockDateTimeEdit::textFromDateTime(const QDateTime& value) const {
    return value.date().toString(QStringLiteral("dd/MM/yyyy"));
}

void TAdrockDateTimeEdit::refuseUnreadable() {
    const QString typed = lineEdit()->text();
    if (typed == textFromDateTime(Date())) return;
    QDate date;
    if (readDate(typed, date)) return;
    lineEdit()->setText(textFromDateTime(Date()));
    talvo::vcl::MessageDlg(QStringLiteral("\"%1\" não é uma data válida.").arg(typed.trimmed()),
                           talvo::vcl::TMsgDlgType::mtWarning, {talvo::vcl::TMsgDlgBtn::mbOK});
}

void TAdrockDateTimeEdit::focusOutEvent(QFocusEvent* event) {
    // Only the user leaving the field counts: not a menu, another window or the window going away.
    if (isVisible() && event->reason() != Qt::PopupFocusReason &&
        event->reason() != Qt::ActiveWindowFocusReason)
        refuseUnreadable();
    QDateEdit::focusOutEvent(event);
}

void TAdrockDateTimeEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) refuseUnreadable();
    QDateEdit::keyPressEvent(event);
}
