#pragma once

#include <QApplication>

#include <gtest/gtest.h>

// The main of a widget test program: a QApplication around the tests. Include in one source per program.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
