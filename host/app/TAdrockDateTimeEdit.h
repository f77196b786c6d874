#pragma once

#include <QDateEdit>
#include <QDateTime>

// The host's date edit: a day with a drop-down calendar, shown as dd/mm/yyyy. Its value is a date-time at
// the start of the day. Keys land in the text as in a masked edit (DateTyping): from the start of the
// field or over a selection, "05032025", "05/03/2025" and "5/3/2025" all give that day, and a two-digit
// year reads as the library reads it. A text that is no date is refused with a message when the user
// leaves the field or presses Enter, and the last date comes back.
class TAdrockDateTimeEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit TAdrockDateTimeEdit(QWidget* parent = nullptr);

    QDateTime Date() const { return QDateTime(date(), QTime(0, 0)); }
    void setDate(const QDateTime& value) { QDateEdit::setDate(value.date()); }
    // The date as the automation and the grid show it.
    QString Text() const { return text(); }

    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

protected:
    QDateTime dateTimeFromText(const QString& text) const override;
    QString textFromDateTime(const QDateTime& value) const override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // A key that edits the text goes through DateTyping; false for the keys the edit handles itself.
    bool typeKey(const QKeyEvent& event);
    // Refuses a typed text that is no date: says so and shows the last date again.
    void refuseUnreadable();
};
