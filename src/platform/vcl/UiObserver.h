#pragma once

#include "vcl/VclTypes.h"

#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace talvo::vcl {

// A message box as the user would see it.
struct MessageBoxRequest {
    TMsgDlgType icon = TMsgDlgType::mtInformation;
    QString caption;
    QString text;
    QList<TMsgDlgBtn> buttons;
};

// A one-line input prompt; the answer is the accepted text, or nothing for Cancel.
struct InputRequest {
    QString caption;
    QString prompt;
    QString defaultValue;
};
struct InputAnswer {
    bool accepted = false;
    QString text;
};

// Hook through which automation and tests watch and answer the user interface. Without an installed
// observer, real dialogs are shown. Providers return an answer, or nothing to let the real dialog run;
// the *Done notifications then report what was answered, whoever answered it.
class UiObserver {
public:
    virtual ~UiObserver() = default;
    virtual void windowShown(QWidget* /*window*/) {}
    virtual void windowClosed(QWidget* /*window*/) {}
    virtual std::optional<TModalResult> answerMessageBox(const MessageBoxRequest&) { return std::nullopt; }
    virtual void messageBoxDone(const MessageBoxRequest&, TModalResult /*answer*/) {}
    virtual std::optional<InputAnswer> answerInput(const InputRequest&) { return std::nullopt; }
    virtual void inputDone(const InputRequest&, const InputAnswer&) {}
};

// The installed observer (not owned), or null.
UiObserver* uiObserver();
void setUiObserver(UiObserver* observer);

// Installs an observer for its lifetime and puts the previous one back afterwards.
class ScopedUiObserver {
public:
    explicit ScopedUiObserver(UiObserver* observer) : m_previous(uiObserver()) { setUiObserver(observer); }
    ~ScopedUiObserver() { setUiObserver(m_previous); }
    ScopedUiObserver(const ScopedUiObserver&) = delete;
    ScopedUiObserver& operator=(const ScopedUiObserver&) = delete;

private:
    UiObserver* m_previous;
};

} // namespace talvo::vcl
