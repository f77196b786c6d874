/*
 * Tests the library's life cycle: load, bind to a host connection, release, and load again in the
 * same process. The main test walks the Library calls in order and watches the library-wide
 * objects appear and vanish; LibraryDBSync needs a loaded library and reads the session rows anew
 * on each bind. A second test plants a failing step at each position of the load sequence to check
 * the rollback. A small separate test fixes the limits for the clock difference.
 */
#include "ShellFixture.h"

#include "core/Exception.h"
#include "core/FormatSettings.h"
#include "data/U_Datamodule_Library.h"
#include "db/TField.h"
#include "db/TQuery.h"
#include "jsonmap/UDeDadosParaJSON.h"
#include "lang/TsiLang.h"
#include "lang/TsiLangDispatcher.h"
#include "shell/LibraryContext.h"
#include "shell/U_Erro.h"
#include "shell/U_Library.h"
#include "vcl/PackTexts.h"
#include "vcl/TApplication.h"

#include "QtPrinters.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>

TEST(RelogioServidor, ThreeHoursEitherWayIsTolerated) {
    const QDateTime servidor(QDate(2026, 12, 15), QTime(10, 0, 0));
    struct Case {
        qint64 localMinusServer;
        bool ok;
    };
    // Three hours are 10800 seconds and both limits are included, so 10801 fails. A difference of
    // 86400 shows the same time of day on another date, which proves that the date counts too.
    const Case cases[] = {{0, true},       {10800, true},  {-10800, true}, {10801, false},
                          {-10801, false}, {86400, false}, {-86400, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.localMinusServer);
        EXPECT_EQ(RelogioDentroDaTolerancia(servidor, servidor.addSecs(c.localMinusServer)), c.ok);
    }
}

// Load, bind, release and load again in one process, without the module around it.
TEST(Ciclo, LoadBindReleaseAndLoadAgain) {
    // Opened outside the loop: the host's connection survives the first release and serves the
    // second round.
    auto connection = talvo::hostdb::openMemoryDatabase(true);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // A different format is set first in each round, so the check after LibraryLoad proves
        // that loading overwrites it.
        talvo::FormatSettings::defaults().shortDateFormat = QStringLiteral("yyyy-mm-dd");
        LibraryLoad();
        ASSERT_TRUE(LibraryLoaded());
        EXPECT_TRUE(talvo::vcl::dxInitialized());
        ASSERT_NE(F_Erro, nullptr);
        ASSERT_NE(DataModule_Library, nullptr);
        EXPECT_EQ(talvo::FormatSettings::defaults().shortDateFormat, "dd/mm/yyyy");
        EXPECT_FALSE(talvo::vcl::Application()->OnException) << "no handler before DBSync";

        connection->execute(QStringLiteral("insert into talvo.talvo_session (name, c_value, n_value) values "
                                           "('*BDE*LANGUAGE', '2', 1)"));
        // A window's language component linked to the dispatcher follows each bind's language.
        talvo::lang::TsiLangDispatcher* dispatcher = DataModule_Library->siLangDispatcher_Main;
        ASSERT_EQ(dispatcher->objectName(), "siLangDispatcher_Main");
        EXPECT_EQ(dispatcher->LangNames(), QStringList({"Portuguese", "Spanish", "English"}));
        QWidget janela;
        auto* rotulo = new QLabel(&janela);
        rotulo->setObjectName(QStringLiteral("Rotulo"));
        talvo::lang::TsiLang siLang(&janela);
        siLang.setCaptions(QStringLiteral("Rotulo"), {"Empresa", "Compañía", "Company"});
        siLang.setLangDispatcher(dispatcher);
        // The LANGUAGE row becomes a parameter; languages count from 1, so 2 picks Spanish, the
        // second caption.
        LibraryDBSync(connection.get());
        EXPECT_EQ(DataModule_Library->Database1->Handle(), connection.get());
        EXPECT_EQ(DataModule_Library->Database1->Params(), QStringList({"LANGUAGE=2"}));
        EXPECT_EQ(DataModule_Library->language(), 2);
        EXPECT_EQ(dispatcher->ActiveLanguage(), 2);
        EXPECT_EQ(rotulo->text(), "Compañía");
        EXPECT_TRUE(talvo::vcl::Application()->OnException);

        // A second bind closes the library's datasets and finds no rows this time.
        talvo::db::TQuery aberta;
        aberta.SQL().add(QStringLiteral("select * from dual"));
        aberta.Open();
        LibraryDBSync(connection.get());
        EXPECT_FALSE(aberta.Active());
        // The first bind consumed the row, so the parameters are empty and the language falls back
        // to 1.
        EXPECT_TRUE(DataModule_Library->Database1->Params().isEmpty());
        EXPECT_EQ(DataModule_Library->language(), 1);
        EXPECT_EQ(rotulo->text(), "Empresa");
        // Unlinked before LibraryExit releases the module, because siLang lives until the end of
        // the round.
        siLang.setLangDispatcher(nullptr);

        LibraryTipoComissao(false);
        // QPointer turns null when the form is destroyed, which lets the check after LibraryExit
        // work without touching freed memory.
        QPointer<talvo::vcl::TForm> modeless = F_Tipo_Comissao;
        ASSERT_TRUE(modeless);
        EXPECT_TRUE(modeless->isVisible());

        LibraryExit();
        EXPECT_FALSE(LibraryLoaded());
        EXPECT_EQ(F_Erro, nullptr);
        EXPECT_EQ(DataModule_Library, nullptr);
        EXPECT_FALSE(talvo::vcl::dxInitialized()) << "the pack is finalized after the six objects";
        EXPECT_FALSE(modeless) << "windows the library left open go with it";
        EXPECT_FALSE(talvo::vcl::Application()->OnException);
        EXPECT_THROW(LibraryDBSync(connection.get()), talvo::Exception);
    }
}

// A load step that fails leaves no library-wide object behind, wherever it comes.
TEST(Ciclo, AFailingLoadStepLeavesNoGlobalSet) {
    // The library's windows hang on the application's handle, so its child count reveals one left
    // behind.
    QWidget* owner = talvo::vcl::Application()->Handle();
    const auto ownedBefore = owner->children().size();
    const std::vector<LibraryContext::Step> steps = LibraryContext::librarySteps();
    // The bound includes steps.size(): at 0 nothing has been built when the failure comes, at the
    // last position everything has.
    for (size_t failing = 0; failing <= steps.size(); ++failing) {
        SCOPED_TRACE(failing);
        std::vector<LibraryContext::Step> broken = steps;
        broken.insert(
            broken.begin() + static_cast<std::ptrdiff_t>(failing),
            {QStringLiteral("falha"), [] { throw talvo::Exception(QStringLiteral("falhou")); }, nullptr});
        EXPECT_THROW(LibraryContext context(broken), talvo::Exception);
        EXPECT_EQ(F_PesquisaGlobal, nullptr);
        EXPECT_EQ(F_PesquisaGlobal2, nullptr);
        EXPECT_EQ(F_PesquisaGlobal5, nullptr);
        EXPECT_EQ(F_PesquisaGlobal5Report, nullptr);
        EXPECT_EQ(F_Erro, nullptr);
        EXPECT_EQ(DataModule_Library, nullptr);
        EXPECT_EQ(MapaBoleto, nullptr);
        EXPECT_EQ(MapaConvenio, nullptr);
        EXPECT_FALSE(talvo::vcl::dxInitialized());
        // No event loop runs here, so windows released through deleteLater would still be counted
        // unless these events are delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(owner->children().size(), ownedBefore) << "a window of the failed load is still there";
    }

    // Whole, it builds every object and releases them all.
    {
        LibraryContext context;
        EXPECT_NE(F_PesquisaGlobal5Report, nullptr);
        EXPECT_NE(F_Erro, nullptr);
        EXPECT_NE(DataModule_Library, nullptr);
        EXPECT_NE(MapaBoleto, nullptr);
        EXPECT_TRUE(talvo::vcl::dxInitialized());
    }
    EXPECT_EQ(F_PesquisaGlobal, nullptr);
    EXPECT_EQ(F_Erro, nullptr);
    EXPECT_EQ(DataModule_Library, nullptr);
    EXPECT_EQ(MapaBoleto, nullptr);
    EXPECT_FALSE(talvo::vcl::dxInitialized());
    EXPECT_EQ(owner->children().size(), ownedBefore);
}
