/*
 * Turns exceptions into one stored UTF-8 text, which run() empties before each body and the host
 * reads afterwards.
 */
#include "shell/ExportGuard.h"

#include "core/Exception.h"

#include <QByteArray>

#include <exception>

namespace {

// Built on first use, so setFailure can already be called while the module's other statics are
// being initialised.
QByteArray& failureText() {
    static QByteArray text;
    return text;
}

} // namespace

void ExportGuard::run(const std::function<void()>& body) {
    failureText().clear();
    try {
        body();
    } catch (const talvo::EAbort&) {
        // Silent: the action was ended on purpose.
    } catch (const talvo::Exception& e) {
        setFailure(e.message());
    } catch (const std::exception& e) {
        setFailure(QString::fromUtf8(e.what()));
    } catch (...) {
        setFailure(QStringLiteral("Unexpected failure of unknown kind inside the library."));
    }
}

const char* ExportGuard::lastFailure() {
    return failureText().constData();
}

QString ExportGuard::lastFailureText() {
    return QString::fromUtf8(failureText());
}

void ExportGuard::setFailure(const QString& text) {
    // An empty text would read as success, so a failure without a message gets a fixed one.
    failureText() = text.isEmpty() ? QByteArrayLiteral("Failure without a message.") : text.toUtf8();
}
