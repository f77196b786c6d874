#pragma once

#include "vcl/UiObserver.h"
#include "vcl/VclTypes.h"

#include <QString>

#include <initializer_list>

namespace talvo::vcl {

// Message box with the application's title as caption; returns the button chosen (mrOk, mrYes, ...).
// Closing the box without a button gives mrCancel when Cancel is offered, otherwise the last button.
TModalResult MessageDlg(const QString& text, TMsgDlgType type, std::initializer_list<TMsgDlgBtn> buttons);
TModalResult MessageDlg(const QString& text, TMsgDlgType type, const QList<TMsgDlgBtn>& buttons,
                        const QString& caption = {});

// Plain information box with OK.
void ShowMessage(const QString& text);

// One-line prompt: true and the typed text on OK; false with value unchanged on Cancel.
bool InputQuery(const QString& caption, const QString& prompt, QString& value);
// The typed text on OK, the default on Cancel.
QString InputBox(const QString& caption, const QString& prompt, const QString& defaultValue);

// The system clipboard's plain text.
class TClipboard {
public:
    QString AsText() const;
    void setAsText(const QString& text);
};
TClipboard* Clipboard();

// The screen: its cursor (hourglass while working).
class TScreen {
public:
    TCursor Cursor() const { return m_cursor; }
    void setCursor(TCursor cursor);

private:
    TCursor m_cursor = TCursor::crDefault;
};
TScreen* Screen();

// Shows the hourglass for its lifetime and puts the earlier cursor back, also when leaving by an exception.
class TCursorGuard {
public:
    explicit TCursorGuard(TCursor cursor = TCursor::crHourGlass);
    ~TCursorGuard();
    TCursorGuard(const TCursorGuard&) = delete;
    TCursorGuard& operator=(const TCursorGuard&) = delete;

private:
    TCursor m_previous;
};

} // namespace talvo::vcl
