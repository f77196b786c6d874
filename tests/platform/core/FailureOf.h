#pragma once

#include "core/Exception.h"

#include <QString>

#include <functional>

namespace talvo::testing {

// The message of the failure `action` throws, empty when it succeeds.
inline QString failureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const talvo::Exception& e) {
        return e.message();
    }
    return QString();
}

} // namespace talvo::testing
