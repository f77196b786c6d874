/*
 * Checks which icon a button gets from its caption, where the picture comes from, and which
 * buttons receive one. ButtonGlyph first maps a caption to an icon name and then looks that name
 * up in the installed theme; the last test follows this through real buttons in a shown window,
 * including their width and position.
 */
#include "QtAppEnvironment.h"

#include "vcl/ButtonGlyph.h"
#include "vcl/TPanel.h"
#include "vcl/TSpeedButton.h"
#include "vcl/TToolBar.h"

#include <QApplication>
#include <QStyle>

#include <gtest/gtest.h>

using namespace talvo::vcl;

TEST(ButtonGlyph, CaptionsOfTheCommonActionsInEveryLanguage) {
    // The accelerator mark may stand anywhere, as in E&xit. An empty name means no icon: that goes
    // for OK and Cancela, and for "Novo registro", since a caption that merely begins with a known
    // word does not count.
    const std::pair<const char*, const char*> cases[] = {
        {"&Novo", "document-new"},
        {"&New", "document-new"},
        {"&Altera", "document-properties"},
        {"&Exclui", "edit-delete"},
        {"&Borra", "edit-delete"},
        {"&Filtro", "view-filter"},
        {"&Imprime", "document-print"},
        {"&Sair", "application-exit"},
        {"E&xit", "application-exit"},
        {"&Grava", "document-save"},
        {"&Pesquisar", "edit-find"},
        {"&Localizar", "edit-find"},
        {"&OK", ""},
        {"&Cancela", ""},
        {"", ""},
        {"Novo registro", ""},
    };
    for (const auto& [caption, name] : cases)
        EXPECT_EQ(ButtonGlyph::iconName(QString::fromUtf8(caption)), QLatin1String(name)) << caption;
}

TEST(ButtonGlyph, IconsComeFromTheInstalledThemeWithTheStyleBehind) {
    for (const char* name : {"document-new", "document-properties", "edit-delete", "view-filter",
                             "document-print", "application-exit", "document-save", "edit-find"}) {
        const QIcon icon = ButtonGlyph::icon(QLatin1String(name), qApp->style());
        ASSERT_FALSE(icon.isNull()) << name;
        // The project's dependencies install a complete theme: the picture is the theme's own.
        EXPECT_EQ(icon.name(), QLatin1String(name))
            << name << " from theme " << QIcon::themeName().toStdString();
    }
    // An unknown name gives a null icon, not a substitute picture.
    EXPECT_TRUE(ButtonGlyph::icon(QStringLiteral("no-such-action"), qApp->style()).isNull());
}

TEST(ButtonGlyph, ToolBarButtonsShowTheirIconBesideTheCaption) {
    QWidget window;
    auto* bar = new TToolBar(&window);
    bar->setButtonHeight(26);
    auto makeButton = [](QWidget* parent, const char* caption) {
        auto* b = new TSpeedButton(parent);
        b->setCaption(QString::fromUtf8(caption));
        // Each button starts at x 0 with a width of 40, so the checks on width and place show that
        // both were worked out again.
        b->setGeometry(0, 0, 40, 26);
        return b;
    };
    TSpeedButton* print = makeButton(bar, "&Imprime");
    TSpeedButton* ok = makeButton(bar, "&OK");
    TSpeedButton* own = makeButton(bar, "&Sair");
    own->setGlyph(qApp->style()->standardIcon(QStyle::SP_DialogCloseButton));
    // The cache key identifies the icon's content; taken before the window is shown, it tells
    // whether the icon for the caption later replaced this one.
    const qint64 ownGlyph = own->icon().cacheKey();
    auto* panel = new TPanel(&window);
    TSpeedButton* onPanel = makeButton(panel, "&Novo");
    TSpeedButton* search = makeButton(panel, "&Pesquisar");
    window.show();

    EXPECT_EQ(print->icon().name(), QLatin1String("document-print"));
    EXPECT_EQ(print->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(print->Caption(), QLatin1String("&Imprime"));
    EXPECT_GE(print->width(), print->sizeHint().width()) << "the caption is cut";
    EXPECT_EQ(bar->Controls().at(1)->x(), print->width()) << "the next button moves along";
    EXPECT_TRUE(ok->icon().isNull());
    EXPECT_TRUE(onPanel->icon().isNull()) << "outside a tool bar only search buttons take a glyph";
    EXPECT_EQ(search->icon().name(), QLatin1String("edit-find"));
    EXPECT_EQ(own->icon().cacheKey(), ownGlyph) << "a window's own glyph stays";
}
