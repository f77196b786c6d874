#pragma once

#include <exception>
#include <utility>

class QObject;

namespace talvo::vcl {

// Hands the exception in flight to the application's exception handler (the silent abort is dropped).
void handleEventException(QObject* sender, std::exception_ptr error) noexcept;

// Runs an event that Qt's message handling started (a click, a key, a focus change). Exceptions must not
// cross Qt's event loop, so whatever a handler throws ends here and goes to the application's handler.
// Calls made by code (Click(), Close(), ...) are not guarded: their exceptions reach the caller.
template <class F> bool dispatchEvent(QObject* sender, F&& f) noexcept {
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        handleEventException(sender, std::current_exception());
        return false;
    }
}

} // namespace talvo::vcl
