#pragma once

#include <QString>

#include <functional>

// The boundary between the host and the library: every entry point runs its body through run(), which
// catches whatever the body throws and keeps its text for the host to read. Nothing escapes an entry point.
class ExportGuard {
public:
    // Clears the last failure, runs the body and keeps the text of what it threw. A silent abort ends the
    // call without a failure: it is the library's way to stop an action the user was already told about.
    static void run(const std::function<void()>& body);

    // UTF-8 text of the last failure, empty after a call that succeeded. Valid until the next run().
    static const char* lastFailure();
    static QString lastFailureText();

    // Records a failure outside run() (the load steps that run when the module is mapped).
    static void setFailure(const QString& text);
};
