/*
 * Keeps the single application object, which is created on first use and can be destroyed and
 * created again. An exception from a guarded event enters through handleEventException, goes on to
 * HandleException and ends in OnException or in an error box. The object also supplies the hidden
 * window that parents forms, and turns classic message box flags into dialog settings.
 */
#include "vcl/TApplication.h"

#include "core/Exception.h"
#include "vcl/Dialogs.h"
#include "vcl/EventGuard.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <cstdio>

namespace talvo::vcl {

namespace {
// Turns null when the instance is deleted, which is what lets instance() create a fresh one.
QPointer<TApplication> g_instance;
}

TApplication::TApplication() : m_title(QCoreApplication::applicationName()) {}

TApplication::~TApplication() {
    // Owned objects go while this object is still whole; left to the QObject destructor, they
    // would outlive m_title and OnException.
    ReleaseOwned();
    delete m_handle;
}

TApplication* TApplication::instance() {
    if (!g_instance) g_instance = new TApplication;
    return g_instance;
}

void TApplication::destroyInstance() {
    delete g_instance.data();
}

QWidget* TApplication::Handle() {
    if (!m_handle) {
        m_handle = new QWidget(nullptr, Qt::Window);
        m_handle->setObjectName(QStringLiteral("TApplicationHandle"));
        // Keeps the window off the screen even if something shows it.
        m_handle->setAttribute(Qt::WA_DontShowOnScreen);
    }
    return m_handle;
}

void TApplication::ReleaseOwned() {
    // Creation order, as the library-wide objects were created.
    const QList<QObject*> owned = children();
    // Works on a copy of the list, because each deletion removes the object from children().
    for (QObject* o : owned)
        delete o;
    if (m_handle) {
        // Only child widgets are deleted here. The handle itself stays, so Handle() remains valid
        // for new forms.
        const QList<QObject*> forms = m_handle->children();
        for (QObject* o : forms)
            if (o->isWidgetType()) delete o;
    }
}

QString TApplication::messageOf(std::exception_ptr error) {
    // An exception_ptr can only be examined by rethrowing it. The library's own type is caught
    // first so that its message() supplies the text.
    try {
        std::rethrow_exception(error);
    } catch (const talvo::Exception& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

void TApplication::HandleException(QObject* sender, std::exception_ptr error) noexcept {
    // This first rethrow only sorts out the silent abort; the error is handled below.
    try {
        std::rethrow_exception(error);
    } catch (const talvo::EAbort&) {
        return;
    } catch (...) {
    }
    // A handler may itself end with the silent abort, which is dropped. Any other failure is
    // printed, and then the original error is shown.
    try {
        if (OnException)
            OnException(sender, error);
        else
            ShowException(error);
    } catch (const talvo::EAbort&) {
    } catch (...) {
        // The handler itself failed: the user still learns of the original error.
        std::fprintf(stderr, "exception handler failed: %s\n",
                     qPrintable(messageOf(std::current_exception())));
        // An exception leaving this noexcept function would end the program, so a failing error
        // box is swallowed too.
        try {
            ShowException(error);
        } catch (...) {
        }
    }
}

void TApplication::ShowException(std::exception_ptr error) {
    MessageDlg(messageOf(error), TMsgDlgType::mtError, {TMsgDlgBtn::mbOK}, m_title);
}

void TApplication::ProcessMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

int TApplication::MessageBox(const QString& text, const QString& caption, int flags) {
    QList<TMsgDlgBtn> buttons;
    // The low four bits choose the buttons; a value not listed gives a single OK.
    switch (flags & 0xF) {
    case MB_OKCANCEL:
        buttons = {TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel};
        break;
    case MB_YESNOCANCEL:
        buttons = {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbCancel};
        break;
    case MB_YESNO:
        buttons = {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo};
        break;
    default:
        buttons = {TMsgDlgBtn::mbOK};
        break;
    }
    TMsgDlgType icon = TMsgDlgType::mtCustom;
    // The next four bits choose the icon; a value not listed leaves mtCustom.
    switch (flags & 0xF0) {
    case MB_ICONERROR:
        icon = TMsgDlgType::mtError;
        break;
    case MB_ICONQUESTION:
        icon = TMsgDlgType::mtConfirmation;
        break;
    case MB_ICONWARNING:
        icon = TMsgDlgType::mtWarning;
        break;
    case MB_ICONINFORMATION:
        icon = TMsgDlgType::mtInformation;
        break;
    default:
        break;
    }
    // The modal results share the classic ID values.
    return MessageDlg(text, icon, buttons, caption);
}

void handleEventException(QObject* sender, std::exception_ptr error) noexcept {
    Application()->HandleException(sender, error);
}

} // namespace talvo::vcl
