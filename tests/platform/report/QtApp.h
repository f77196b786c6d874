#pragma once
// The widget application the tests need (fonts, the preview); created once, on first use.

#include <QApplication>

inline QApplication& qtApp() {
    static int argc = 1;
    static char name[] = "test_report";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}
