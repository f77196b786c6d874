/*
 * Shows message boxes and one-line prompts, and gives access to the shared clipboard and screen
 * cursor objects. Both kinds of dialog follow the same path: a request is built, a registered
 * observer may answer it, the Qt dialog runs only if it did not, and the observer is told the
 * result before the caller gets it. The screen object remembers the current cursor, which lets
 * TCursorGuard save it and put it back around a piece of work.
 */
#include "vcl/Dialogs.h"

#include "vcl/TApplication.h"

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace talvo::vcl {

namespace {

// Not owned and null by default; whoever sets it must reset it before the observer is destroyed.
UiObserver* g_observer = nullptr;

QMessageBox::Icon iconOf(TMsgDlgType type) {
    switch (type) {
    case TMsgDlgType::mtWarning:
        return QMessageBox::Warning;
    case TMsgDlgType::mtError:
        return QMessageBox::Critical;
    case TMsgDlgType::mtInformation:
        return QMessageBox::Information;
    case TMsgDlgType::mtConfirmation:
        return QMessageBox::Question;
    default:
        return QMessageBox::NoIcon;
    }
}

struct ButtonInfo {
    QMessageBox::StandardButton standard;
    TModalResult result;
};

ButtonInfo infoOf(TMsgDlgBtn b) {
    switch (b) {
    case TMsgDlgBtn::mbYes:
        return {QMessageBox::Yes, mrYes};
    case TMsgDlgBtn::mbNo:
        return {QMessageBox::No, mrNo};
    case TMsgDlgBtn::mbCancel:
        return {QMessageBox::Cancel, mrCancel};
    case TMsgDlgBtn::mbAbort:
        return {QMessageBox::Abort, mrAbort};
    case TMsgDlgBtn::mbRetry:
        return {QMessageBox::Retry, mrRetry};
    case TMsgDlgBtn::mbIgnore:
        return {QMessageBox::Ignore, mrIgnore};
    // Any other button is shown as OK and returns mrOk.
    default:
        return {QMessageBox::Ok, mrOk};
    }
}

QString defaultCaption(TMsgDlgType type) {
    switch (type) {
    case TMsgDlgType::mtWarning:
        return QStringLiteral("Aviso");
    case TMsgDlgType::mtError:
        return QStringLiteral("Erro");
    case TMsgDlgType::mtInformation:
        return QStringLiteral("Informação");
    case TMsgDlgType::mtConfirmation:
        return QStringLiteral("Confirmação");
    default:
        return Application()->Title();
    }
}

TModalResult runMessageBox(const MessageBoxRequest& request) {
    // Starts with no buttons so that only the requested ones appear, and takes the active window
    // as parent so that the box belongs to it.
    QMessageBox box(iconOf(request.icon), request.caption, request.text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    // The result used when no requested button is found as the clicked one. It ends as the last
    // button's, so {mbYes, mbNo} leaves mrNo, but an offered Cancel takes precedence wherever it
    // stands in the list.
    TModalResult escape = mrNone;
    for (TMsgDlgBtn b : request.buttons) {
        const ButtonInfo info = infoOf(b);
        box.addButton(info.standard);
        escape = info.result;
    }
    if (request.buttons.contains(TMsgDlgBtn::mbCancel)) escape = mrCancel;
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (TMsgDlgBtn b : request.buttons)
        if (clicked && box.button(infoOf(b).standard) == clicked) return infoOf(b).result;
    // mrNone remains only for an empty button list, which MessageDlg() has already replaced with
    // OK.
    return escape == mrNone ? mrCancel : escape;
}

} // namespace

UiObserver* uiObserver() {
    return g_observer;
}
void setUiObserver(UiObserver* observer) {
    g_observer = observer;
}

TModalResult MessageDlg(const QString& text, TMsgDlgType type, std::initializer_list<TMsgDlgBtn> buttons) {
    // The explicit QList selects the other overload; passing `buttons` on unchanged would call
    // this function again without end.
    return MessageDlg(text, type, QList<TMsgDlgBtn>(buttons));
}

TModalResult MessageDlg(const QString& text, TMsgDlgType type, const QList<TMsgDlgBtn>& buttons,
                        const QString& caption) {
    MessageBoxRequest request{type, caption.isEmpty() ? defaultCaption(type) : caption, text,
                              buttons.isEmpty() ? QList<TMsgDlgBtn>{TMsgDlgBtn::mbOK} : buttons};
    TModalResult answer = mrNone;
    if (g_observer) {
        if (auto given = g_observer->answerMessageBox(request)) answer = *given;
    }
    // An observer that gives mrNone is treated like one that gives no answer, so the box is still
    // shown.
    if (answer == mrNone) answer = runMessageBox(request);
    if (g_observer) g_observer->messageBoxDone(request, answer);
    return answer;
}

void ShowMessage(const QString& text) {
    MessageDlg(text, TMsgDlgType::mtCustom, {TMsgDlgBtn::mbOK}, Application()->Title());
}

bool InputQuery(const QString& caption, const QString& prompt, QString& value) {
    const InputRequest request{caption, prompt, value};
    std::optional<InputAnswer> answer;
    if (g_observer) answer = g_observer->answerInput(request);
    if (!answer) {
        bool ok = false;
        const QString text = QInputDialog::getText(QApplication::activeWindow(), caption, prompt,
                                                   QLineEdit::Normal, value, &ok);
        // On Cancel the answer carries the original value, so the observer is not handed the text
        // getText() returned.
        answer = InputAnswer{ok, ok ? text : value};
    }
    if (g_observer) g_observer->inputDone(request, *answer);
    // The caller's string is written only on acceptance, whether the answer came from the observer
    // or from the dialog.
    if (answer->accepted) value = answer->text;
    return answer->accepted;
}

QString InputBox(const QString& caption, const QString& prompt, const QString& defaultValue) {
    QString value = defaultValue;
    return InputQuery(caption, prompt, value) ? value : defaultValue;
}

QString TClipboard::AsText() const {
    return QGuiApplication::clipboard()->text();
}
void TClipboard::setAsText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

TClipboard* Clipboard() {
    static TClipboard clipboard;
    return &clipboard;
}

void TScreen::setCursor(TCursor cursor) {
    // Setting the same cursor again does nothing, so nested hourglass guards do not pile up
    // override cursors.
    if (cursor == m_cursor) return;
    // Qt keeps override cursors on a stack, so the earlier one is popped before the next is
    // pushed: crHourGlass to crHandPoint leaves one entry, and going back to crDefault leaves
    // none.
    if (m_cursor != TCursor::crDefault) QApplication::restoreOverrideCursor();
    m_cursor = cursor;
    switch (cursor) {
    case TCursor::crHourGlass:
        QApplication::setOverrideCursor(Qt::WaitCursor);
        break;
    case TCursor::crHandPoint:
        QApplication::setOverrideCursor(Qt::PointingHandCursor);
        break;
    case TCursor::crArrow:
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        break;
    default:
        break;
    }
}

TScreen* Screen() {
    static TScreen screen;
    return &screen;
}

// The earlier cursor is saved before the body changes it. With two nested guards the inner one
// saves crHourGlass, so the hourglass stays until the outer one ends.
TCursorGuard::TCursorGuard(TCursor cursor) : m_previous(Screen()->Cursor()) {
    Screen()->setCursor(cursor);
}
TCursorGuard::~TCursorGuard() {
    Screen()->setCursor(m_previous);
}

} // namespace talvo::vcl
