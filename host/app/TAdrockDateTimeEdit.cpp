#include "TAdrockDateTimeEdit.h"

#include "core/DateTyping.h"
#include "vcl/Dialogs.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

using talvo::DateTyping;

TAdrockDateTimeEdit::TAdrockDateTimeEdit(QWidget* parent) : QDateEdit(parent) {
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // The date is what the user left in the field: a date passed on the way ("31/01" while typing
    // "31/02/2020") is not taken, so a refused text brings back the date held before the typing.
    setKeyboardTracking(false);
    // The date edit's own section handling would put a half-typed date back to the last one whenever the
    // cursor moves to another part: the cursor is the user's, and the text is read when the user leaves.
    disconnect(lineEdit(), &QLineEdit::cursorPositionChanged, this, nullptr);
}

QValidator::State TAdrockDateTimeEdit::validate(QString& input, int& /*pos*/) const {
    if (!DateTyping::onTheWay(input)) return QValidator::Invalid;
    const auto date = DateTyping::read(input);
    return date && *date >= minimumDate() && *date <= maximumDate() ? QValidator::Acceptable
                                                                    : QValidator::Intermediate;
}

void TAdrockDateTimeEdit::fixup(QString& /*input*/) const {
    // No guessing: an incomplete date is refused, not completed from the last one.
}

QDateTime TAdrockDateTimeEdit::dateTimeFromText(const QString& text) const {
    return QDateTime(DateTyping::read(text).value_or(date()), QTime(0, 0));
}

QString TAdrockDateTimeEdit::textFromDateTime(const QDateTime& value) const {
    return value.date().toString(QStringLiteral("dd/MM/yyyy"));
}

void TAdrockDateTimeEdit::refuseUnreadable() {
    const QString typed = lineEdit()->text();
    if (typed == textFromDateTime(Date()) || DateTyping::read(typed)) return;
    lineEdit()->setText(textFromDateTime(Date()));
    talvo::vcl::MessageDlg(QStringLiteral("\"%1\" não é uma data válida.").arg(typed.trimmed()),
                           talvo::vcl::TMsgDlgType::mtWarning, {talvo::vcl::TMsgDlgBtn::mbOK});
}

bool TAdrockDateTimeEdit::typeKey(const QKeyEvent& event) {
    if (isReadOnly() || (event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) return false;
    QLineEdit* line = lineEdit();
    DateTyping typing(line->text(), line->cursorPosition(), line->selectionStart(),
                      int(line->selectedText().size()));
    if (event.key() == Qt::Key_Backspace)
        typing.backspace();
    else if (event.key() == Qt::Key_Delete)
        typing.deleteForward();
    else if (event.text().size() == 1 && event.text().at(0).isPrint())
        typing.type(event.text().at(0)); // a key with no place in a date is swallowed
    else
        return false;
    if (typing.text() != line->text()) line->setText(typing.text());
    line->setCursorPosition(typing.cursor());
    return true;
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
    if (typeKey(*event)) {
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

bool TAdrockDateTimeEdit::focusNextPrevChild(bool next) {
    // Tab leaves the field, as in every other edit of the window, instead of walking its parts.
    return QWidget::focusNextPrevChild(next);
}
