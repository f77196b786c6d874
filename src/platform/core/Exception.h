#pragma once

#include <QString>

#include <stdexcept>

namespace talvo {

// Base of every failure the library raises; the message is the text a user or the error window sees.
class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// A value that cannot be converted (text that is no number or date).
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// The silent abort: ends the current action and is never shown by any handler.
class EAbort : public Exception {
public:
    EAbort() : Exception(QStringLiteral("Operation aborted")) {}
};

[[noreturn]] void Abort();

} // namespace talvo
