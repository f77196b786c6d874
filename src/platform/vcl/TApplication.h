#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>

class QWidget;

namespace talvo::vcl {

// The library's application object: owns the library-wide objects (children of it, released with it in
// creation order), offers a hidden top-level window to own forms, routes every exception that escapes an
// event handler to OnException, and shows message boxes. Reach it through Application().
class TApplication : public QObject {
    Q_OBJECT
public:
    // Exception handler: the object where the exception surfaced and the exception itself.
    using ExceptionHandler = std::function<void(QObject* sender, std::exception_ptr error)>;

    ~TApplication() override;

    // Hidden top-level window created on demand; forms owned by the application are its children.
    QWidget* Handle();

    ExceptionHandler OnException;

    // Sends an escaped exception to OnException, or shows its text in a plain error box when none is set.
    // The silent abort is never shown. A failure inside the handler is reported and swallowed.
    void HandleException(QObject* sender, std::exception_ptr error) noexcept;
    // The default handling: an error box with the exception's text.
    void ShowException(std::exception_ptr error);

    // Runs the events that are waiting.
    void ProcessMessages();

    // Classic message box: text, caption, MB_* flags; returns IDOK, IDYES, IDNO or IDCANCEL.
    int MessageBox(const QString& text, const QString& caption, int flags);

    QString Title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }

    // Releases the owned objects in creation order (the library's exit path); the object stays usable.
    void ReleaseOwned();

    // The text a user sees for an exception.
    static QString messageOf(std::exception_ptr error);

    static TApplication* instance();
    // Destroys the instance and everything it owns; the next Application() call creates a fresh one.
    static void destroyInstance();

private:
    TApplication();
    QPointer<QWidget> m_handle;
    QString m_title;
};

// The application object, created on first use.
inline TApplication* Application() {
    return TApplication::instance();
}

} // namespace talvo::vcl
