#pragma once

#include <QDateEdit>
#include <QDateTime>

// The host's date edit: a day with a drop-down calendar, shown as dd/mm/yyyy. Its value is a date-time at
// the start of the day.
class TAdrockDateTimeEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit TAdrockDateTimeEdit(QWidget* parent = nullptr) : QDateEdit(parent) {
        setCalendarPopup(true);
        setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }

    QDateTime Date() const { return QDateTime(date(), QTime(0, 0)); }
    void setDate(const QDateTime& value) { QDateEdit::setDate(value.date()); }
    // The date as the automation and the grid show it.
    QString Text() const { return text(); }
};
