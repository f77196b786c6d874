/*
 * Checks how session parameters left by a host reach the library, and what happens when the
 * library's data module opens a connection of its own. The first test writes rows with grava, lets
 * LeParametrosSessao consume them and lists the survivors with restantes, over the fixture's
 * in-memory database. The connection tests use a database file named in an environment variable
 * and let GetEmpresaAtual trigger the connect, so parameters and settings must be in place before
 * that call. The last test covers the localizer, which is already active once the module is
 * constructed.
 */
#include "ShellFixture.h"

#include "core/Exception.h"
#include "data/U_Datamodule_Library.h"
#include "data/U_Rotinas.h"
#include "db/StatementTrace.h"
#include "db/TField.h"
#include "db/TQuery.h"

#include "QtPrinters.h"

#include "lang/TcxLocalizer.h"
#include "vcl/PackTexts.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <utility>

using talvo::Variant;

using SessaoHost = ShellFixture;

namespace {

void grava(talvo::db::Connection& c, const QString& name, const QString& value, double order) {
    c.execute(QStringLiteral("insert into talvo.talvo_session (name, c_value, n_value) values (:1, :2, :3)"),
              {{{}, name}, {{}, value}, {{}, order}});
}

QStringList restantes() {
    talvo::db::TQuery query;
    query.SQL().add(QStringLiteral("select name from talvo.talvo_session order by name"));
    query.Open();
    QStringList names;
    for (; !query.Eof(); query.Next())
        names << query.Fields(0)->AsString();
    return names;
}

} // namespace

TEST_F(SessaoHost, LeParametrosSessaoReadsInOrderAndDeletesOnlyItsRows) {
    connection->execute(QStringLiteral("delete talvo.talvo_session"));
    grava(*connection, QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("3"), 2);
    grava(*connection, QStringLiteral("*BDE*DEFAULT COMPANY"), QStringLiteral("12"), 1);
    grava(*connection, QStringLiteral("X*BDE*LANGUAGE"), QStringLiteral("9"), 0);
    grava(*connection, QStringLiteral("*bde*LANGUAGE"), QStringLiteral("8"), 0);
    grava(*connection, QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("2"), 3);
    grava(*connection, QStringLiteral("*BDE*A*BDE*B"), QString(), 4);

    // Sorted by n_value, 1 comes first and 4 last, whatever the insertion order, and a repeated
    // name yields two lines. Both markers are cut from *BDE*A*BDE*B, which leaves AB, and a null
    // value leaves nothing after the equals sign.
    EXPECT_EQ(LeParametrosSessao(), "DEFAULT COMPANY=12\r\nLANGUAGE=3\r\nLANGUAGE=2\r\nAB=\r\n");
    // The marker must open the name and match in case, so X*BDE*LANGUAGE and *bde*LANGUAGE stay in
    // the table.
    EXPECT_EQ(restantes(), QStringList({"*bde*LANGUAGE", "X*BDE*LANGUAGE"}));
    EXPECT_EQ(LeParametrosSessao(), "") << "the rows were consumed";
}

// The after-connect step runs when the module's connection opens by itself: it needs a database file and
// the role's password from the settings.
class ConexaoPropria : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("host.db"));
        qputenv("TALVO_ROLE_PASSWORD", "Segredo42");
        talvo::hostdb::registerRoutines();
        talvo::hostdb::initDemoDatabaseFile(path);
        qputenv("TALVO_DB", path.toUtf8());
    }
    void TearDown() override {
        qunsetenv("TALVO_DB");
        qunsetenv("TALVO_ROLE_PASSWORD");
        qunsetenv("TALVO_ROLE_NAME");
    }
    QTemporaryDir dir;
    QString path;
};

TEST_F(ConexaoPropria, AfterConnectSetsRoleNlsAndDefaultCompany) {
    TDataModule_Library modulo;
    modulo.Database1->setParams({QStringLiteral("DEFAULT COMPANY=3")});
    talvo::db::StatementTrace trace;
    // GetEmpresaAtual is the first query, so it opens the connection and runs the after-connect
    // step; the trace has to exist before it.
    EXPECT_EQ(GetEmpresaAtual().asInteger(), 3);
    const QStringList sent = trace.statements();
    // The trace also holds what the host's routines run themselves (the role check), so the library's
    // statements are found by text, in order.
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_TRUE(sent[0].startsWith("SET ROLE TALVO_USER IDENTIFIED BY")) << sent[0].toStdString();
    const qsizetype nls = sent.indexOf("BEGIN TALVO.SET_NLS_PARAMETERS; END;");
    const qsizetype empresa = sent.indexOf("BEGIN TALVO.PKG_TALVO.SET_EMPRESA(:empresa); END;");
    // indexOf gives -1 for a missing statement, so these two checks prove both presence and order,
    // and keep the index used below valid.
    ASSERT_GT(nls, 0);
    ASSERT_GT(empresa, nls);
    EXPECT_EQ(trace.records()[empresa].params.value(0).second, Variant(3.0));
    for (const talvo::db::TraceRecord& r : trace.records())
        EXPECT_FALSE(r.toText().contains("Segredo42")) << "the password never reaches the trace";
}

TEST_F(ConexaoPropria, DefaultCompanyMissingOrNotANumberIsOne) {
    for (const QStringList& params : {QStringList(), QStringList({QStringLiteral("DEFAULT COMPANY=abc")})}) {
        TDataModule_Library modulo;
        // An empty list and the text abc both end at company 1, so a bad parameter does not stop
        // the connect.
        modulo.Database1->setParams(params);
        EXPECT_EQ(GetEmpresaAtual().asInteger(), 1);
    }
}

TEST_F(ConexaoPropria, BadRoleSettingsFailTheQueryThatConnects) {
    {
        // The file was set up while the variable held another password, so this one is well formed
        // but wrong, and the connect fails.
        qputenv("TALVO_ROLE_PASSWORD", "Errada1");
        TDataModule_Library modulo;
        EXPECT_THROW(GetEmpresaAtual(), talvo::Exception);
        EXPECT_FALSE(modulo.Database1->Connected());
    }
    {
        // A setting that would change the statement is refused before anything is sent.
        qputenv("TALVO_ROLE_PASSWORD", "x; DROP TABLE y");
        TDataModule_Library modulo;
        talvo::db::StatementTrace trace;
        EXPECT_THROW(GetEmpresaAtual(), talvo::Exception);
        for (const QString& s : trace.statements())
            EXPECT_FALSE(s.startsWith("SET ROLE"));
    }
    {
        // With no password at all the error has to say so; ADD_FAILURE reports the case where the
        // call returns normally.
        qunsetenv("TALVO_ROLE_PASSWORD");
        TDataModule_Library modulo;
        try {
            GetEmpresaAtual();
            ADD_FAILURE() << "no error";
        } catch (const talvo::Exception& e) {
            EXPECT_TRUE(e.message().contains("not configured")) << e.message().toStdString();
        }
    }
}

// The grid pack's translation file next to the executable: loaded, language index 1 clamped to the
// languages the file has, and active; without the file the pack keeps its built-in texts.
TEST(Localizador, TranslationFileNextToTheExecutableIsLoadedAndActivated) {
    const QString file = TDataModule_Library::localizerFile();
    ASSERT_FALSE(QFileInfo::exists(file)) << "a stray translation file would change this test";
    {
        TDataModule_Library module;
        EXPECT_FALSE(module.cxLocalizer->Active());
    }
    // Deletes the file at the end of the test, also when an ASSERT returns early, since a leftover
    // would fail the check above on the next run.
    struct Removal {
        QString path;
        ~Removal() { QFile::remove(path); }
    } removal{file};
    for (const auto& [contents, languages] :
         {std::pair{QByteArray("[Portuguese]\nscxGridNoDataInfoText=<Sem dados>\n"), 1},
          std::pair{QByteArray("[English]\nscxGridNoDataInfoText=<No data>\n"
                               "[Portuguese]\nscxGridNoDataInfoText=<Sem dados>\n"),
                    2}}) {
        SCOPED_TRACE(languages);
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(contents);
        out.close();
        TDataModule_Library module;
        EXPECT_TRUE(module.cxLocalizer->Active());
        EXPECT_EQ(module.cxLocalizer->LanguageCount(), languages);
        // The wanted index 1 is cut to the last language: with one language it becomes 0, with two
        // it stays 1. Both land on Portuguese, hence the same text below.
        EXPECT_EQ(module.cxLocalizer->Language(), languages - 1);
        EXPECT_EQ(talvo::vcl::packText(QStringLiteral("scxGridNoDataInfoText")), "<Sem dados>");
    }
}
