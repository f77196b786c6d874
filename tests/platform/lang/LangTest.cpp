// Language switching and the grid pack's localizer.
#include "QtAppEnvironment.h"
#include "QtPrinters.h"

#include "core/Exception.h"
#include "lang/TcxLocalizer.h"
#include "lang/TsiLang.h"
#include "lang/TsiLangDispatcher.h"
#include "vcl/PackTexts.h"
#include "vcl/TForm.h"
#include "vcl/TMenuItem.h"
#include "vcl/TSpeedButton.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace talvo::lang;
using namespace talvo::vcl;

// Captions and strings are listed in the order Portuguese, Spanish, English, and the numbers given
// to setHint and setActiveLanguage count from 1, so 3 is English. Each list leaves a different
// language empty, so every switch below meets one missing text.
TEST(Lang, SwitchingLanguageChangesCaptionsAndTextsWithPortugueseFallback) {
    TForm form;
    auto* button = new TSpeedButton(&form);
    button->setObjectName(QStringLiteral("B_Sair"));
    button->setCaption(QStringLiteral("&Sair"));
    auto* item = new TMenuItem(&form, QStringLiteral("Novo1"));
    item->setCaption(QStringLiteral("&Novo"));
    TsiLangDispatcher dispatcher(nullptr, QStringLiteral("siLangDispatcher_Main"));
    auto* lang = new TsiLang(&form, QStringLiteral("siLang_Teste"));
    lang->setCaptions(QStringLiteral("B_Sair"),
                      {QString(), QStringLiteral("&Salir"), QStringLiteral("E&xit")});
    lang->setCaptions(QStringLiteral("Novo1"), {QStringLiteral("&Novo"), QString(), QStringLiteral("&New")});
    lang->setHint(QStringLiteral("B_Sair"), 3, QStringLiteral("Close the window"));
    lang->setStrings(QStringLiteral("IDS_0"), {QStringLiteral("Deseja excluir registro?"),
                                               QStringLiteral("Desea borrar el registro?"), QString()});
    // The texts are already in place when lang joins the dispatcher; from here a change on the
    // dispatcher reaches button, item and lang without a call on lang itself.
    lang->setLangDispatcher(&dispatcher);
    EXPECT_EQ(dispatcher.LangNames(), (QStringList{"Portuguese", "Spanish", "English"}));

    dispatcher.setActiveLanguage(3);
    EXPECT_EQ(button->Caption(), QStringLiteral("E&xit"));
    EXPECT_EQ(button->Hint(), QStringLiteral("Close the window"));
    EXPECT_EQ(item->Caption(), QStringLiteral("&New"));
    EXPECT_EQ(lang->GetTextOrDefault(QStringLiteral("IDS_0")), QStringLiteral("Deseja excluir registro?"));

    dispatcher.setActiveLanguage(2);
    EXPECT_EQ(button->Caption(), QStringLiteral("&Salir"));
    EXPECT_EQ(item->Caption(), QStringLiteral("&Novo")) << "no Spanish text: Portuguese";
    EXPECT_EQ(lang->GetTextOrDefault(QStringLiteral("IDS_0")), QStringLiteral("Desea borrar el registro?"));

    // B_Sair has no Portuguese entry, so the caption the form started with has to come back after
    // two translations; the hint, given for English alone, goes back to empty.
    dispatcher.setActiveLanguage(1);
    EXPECT_EQ(button->Caption(), QStringLiteral("&Sair")) << "the window's own text is the Portuguese one";
    EXPECT_EQ(button->Hint(), QString());

    // Three languages exist, so 7 is out of range and must leave 1 active.
    dispatcher.setActiveLanguage(7);
    EXPECT_EQ(dispatcher.ActiveLanguage(), 1);
}

TEST(Lang, LocalizerClampsTheLanguageToTheFileAndDrivesThePackTexts) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("traducaodevexpress.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The value contains a comma, at which some INI readers split a value into a list; the
    // packText check expects it whole.
    file.write("[Portuguese]\nscxGridNoDataInfoText=<Nenhum dado, para exibir>\n");
    file.close();

    TcxLocalizer localizer;
    localizer.LoadFromFile(path);
    EXPECT_EQ(localizer.Languages(), QStringList{"Portuguese"});
    // Here languages count from 0. One section gives the single index 0, so asking for 1 ends at
    // 0.
    localizer.setLanguage(1);
    EXPECT_EQ(localizer.Language(), 0);
    // packText takes no localizer, so activation works through state outside this object;
    // switching it off again has to bring the built-in text back.
    localizer.setActive(true);
    EXPECT_EQ(packText(QStringLiteral("scxGridNoDataInfoText")),
              QStringLiteral("<Nenhum dado, para exibir>"));
    EXPECT_EQ(packText(QStringLiteral("scxGridFooterSumText")), QStringLiteral("Sum"))
        << "untranslated: built-in";
    localizer.setActive(false);
    EXPECT_EQ(packText(QStringLiteral("scxGridNoDataInfoText")), QStringLiteral("<No data to display>"));

    EXPECT_THROW(localizer.LoadFromFile(dir.filePath(QStringLiteral("missing.ini"))), talvo::Exception);
}

TEST(Lang, LocalizerIndexesLanguagesBySectionName) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Spanish comes first in the file but Languages() returns the names sorted, so index 1 is
    // Spanish; file order would have made it English.
    file.write("[Spanish]\nscxGridNoDataInfoText=<Nada>\n[English]\nscxGridNoDataInfoText=<None>\n");
    file.close();
    TcxLocalizer localizer;
    localizer.LoadFromFile(path);
    EXPECT_EQ(localizer.Languages(), (QStringList{"English", "Spanish"}));
    localizer.setLanguage(1);
    EXPECT_EQ(localizer.text(QStringLiteral("scxGridNoDataInfoText")), QStringLiteral("<Nada>"));
}

// dxUnloadCheck returns true and writes its message as long as dxInitialize has not been followed
// by dxFinalize. The capture has to start before that call, and reading the captured text ends it.
TEST(Lang, UnloadingWithoutFinalizationIsReported) {
    dxInitialize();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(dxUnloadCheck());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Need call dxFinalize before free library!\n");
    dxFinalize();
    EXPECT_FALSE(dxUnloadCheck());
}
