#pragma once
// What the widget tests of the host share: the application, created once on first use, and the reason a
// step throws.

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>

inline QApplication& widgetApp() {
    static int argc = 1;
    static char name[] = "test_host_app";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// The message of what the action throws, or "" when it throws nothing.
inline QString errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}
