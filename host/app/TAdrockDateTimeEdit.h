#pragma once

#include <QDateEdit>
#include <QDateTime>

// The host's date edit: a day with a drop-down calendar, shown as dd/mm/yyyy. Its value is a date-time at
// the start of the day. A date is typed whole, as the user reads it ("5/3/2026" and "05/03/2026" alike,
// a two-digit year as the library reads it); a text that is no date is refused with a message and the
// last date comes back.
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

private:
    // Refuses a typed text that is no date: says so and shows the last date again.
    void refuseUnreadable();
};
