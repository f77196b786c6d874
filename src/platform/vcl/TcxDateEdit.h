#pragma once

#include <QDateEdit>

namespace talvo::vcl {

// The grid pack's date edit ("dd/mm/yyyy"), with a drop-down calendar; an empty date is null.
class TcxDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit TcxDateEdit(QWidget* parent = nullptr);

    // The date, or a null QDate when cleared.
    QDate Date() const;
    void setDate(const QDate& date);
    void Clear() { setDate(QDate()); }

Q_SIGNALS:
    void Change();
    void Enter();
    void Exit();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

} // namespace talvo::vcl
