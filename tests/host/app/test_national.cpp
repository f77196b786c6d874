// The reference host's national settings and Qt's own texts.
#include "HostApp.h"

#include "QtPrinters.h"

#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>

TEST(NationalSettings, BrazilianWhenTheSystemNamesNoneAndQtSpeaksPortuguese) {
    // The tests run under C.UTF-8: a system that names no locale.
    ASSERT_EQ(QLocale::system().language(), QLocale::C);
    HostApp::useNationalSettings();
    EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    EXPECT_EQ(QLocale().groupSeparator(), QStringLiteral("."));
    EXPECT_EQ(QLocale().toString(18500.0, 'f', 2), QStringLiteral("18.500,00"));
    // Qt's dialog buttons, edit menus and file dialog.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
    EXPECT_EQ(QCoreApplication::translate("QWidgetTextControl", "&Copy"), QStringLiteral("&Copiar"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Save As"), QStringLiteral("Salvar como"));
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
