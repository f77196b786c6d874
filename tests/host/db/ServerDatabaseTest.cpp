// The host database on a PostgreSQL server: talvo-sql --init builds it from the embedded engine's
// scripts, and it holds what the embedded demo database holds.
#include "HostDbTestSupport.h"
#include "PgTestCluster.h"

#include "db/Routine.h"
#include "host/db/HostDatabase.h"
#include "host/db/PgHostScript.h"
#include "host/db/StoredTypes.h"

#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

using namespace talvo;
using namespace talvo::hostdb::test;
using db::Connection;

namespace {

// The value kept in TALVO_SEQUENCES is the last number used, so each sequence starts one past it:
// 1000 gives START WITH 1001 and 7 gives 8. The double underscore marks where the schema ends, so
// TALVO_FIN__A becomes TALVO_FIN.A. The index name loses its schema altogether, because PostgreSQL
// puts an index in the schema of its table and accepts no qualified name in CREATE INDEX. The
// semicolons in the leading comment and inside 'a;b' are there to show that neither ends a
// statement.
TEST(PgHostScriptTest, TranslatesTheEmbeddedSchemaForTheServer) {
    const QString schema = hostdb::PgHostScript::schema(QStringLiteral(
        "-- Sequences; the comment has a semicolon\n"
        "CREATE TABLE TALVO_SEQUENCES (NAME TEXT PRIMARY KEY, VALUE INTEGER NOT NULL);\n"
        "INSERT INTO TALVO_SEQUENCES (NAME, VALUE) VALUES\n    ('TALVO_FIN.SQ_A', 1000),\n    ('TALVO.SQ_B', "
        "7);\n"
        "CREATE TABLE TALVO_FIN__A (ID NUMBER PRIMARY KEY, NOME VARCHAR2(10) DEFAULT 'a;b', "
        "DATA_EMISSAO DATE, FOTO BLOB);\n"
        "CREATE VIEW TALVO__V AS SELECT DATETIME(DATE(A.DATA_EMISSAO)) AS DIA, IFNULL(A.NOME, '') N "
        "FROM TALVO_FIN__A A;\n"
        "CREATE INDEX TALVO_FIN__IX_A ON TALVO_FIN__A (NOME);\n"));
    // The whole script is compared as one string, so spacing, line ends and the order of the
    // statements count as well. DATE has to become TIMESTAMP(0) since a PostgreSQL DATE would drop
    // the time of day.
    EXPECT_EQ(schema,
              QStringLiteral(
                  "CREATE SEQUENCE TALVO_FIN.SQ_A START WITH 1001;\n"
                  "CREATE SEQUENCE TALVO.SQ_B START WITH 8;\n"
                  "CREATE TABLE TALVO_FIN.A (ID NUMERIC PRIMARY KEY, NOME VARCHAR(10) DEFAULT 'a;b', "
                  "DATA_EMISSAO TIMESTAMP(0), FOTO BYTEA);\n"
                  "CREATE VIEW TALVO.V AS SELECT DATE_TRUNC('day', A.DATA_EMISSAO)::TIMESTAMP(0) AS DIA, "
                  "COALESCE(A.NOME, '') N FROM TALVO_FIN.A A;\n"
                  "CREATE INDEX IX_A ON TALVO_FIN.A (NOME);\n"));
}

// The server database is built once and shared by the tests below, which also change it: one draws
// sequence numbers, one writes session rows and one damages a schema and rebuilds it. A new test
// should not count on untouched tables or sequences.
class ServerDatabaseTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_address = talvo::testing::pgTestDatabase(QStringLiteral("talvo_host_server"));
        // Without a server the suite stops here, with s_init still -1 and s_embedded still null.
        // SetUp skips each test before either is used.
        if (s_address.isEmpty()) return;
        s_init = runInit();
        // The suite takes over ownership from the smart pointer, because the connection must
        // outlive this function. TearDownTestSuite deletes it.
        s_embedded = hostdb::openMemoryDatabase(true).release();
    }
    static void TearDownTestSuite() {
        delete s_embedded;
        s_embedded = nullptr;
    }
    void SetUp() override {
        // The skip has to come before the assertion: with no server s_init is -1, and the test
        // would be reported as failed instead of skipped.
        if (s_address.isEmpty()) GTEST_SKIP() << "no PostgreSQL test cluster (TALVO_PG_CLUSTER)";
        ASSERT_EQ(s_init, 0) << "talvo-sql --init failed";
    }
    // Gives the tool up to two minutes and returns its exit code, or -1 when it crashed. It serves
    // both the first build and the rebuild in InitCreatesTheSchemasAnew.
    static int runInit() {
        QProcess process;
        process.start(qEnvironmentVariable("TALVO_BINARY_DIR") + QStringLiteral("/host/talvo-sql"),
                      {QStringLiteral("--init"), s_address});
        process.waitForFinished(120000);
        if (process.exitStatus() != QProcess::NormalExit) return -1;
        // This failure is not fatal, so the tool's error text is recorded and the exit code still
        // reaches the caller, which decides whether to go on.
        if (process.exitCode() != 0) ADD_FAILURE() << process.readAllStandardError().toStdString();
        return process.exitCode();
    }
    static QString s_address;
    static int s_init;
    static Connection* s_embedded;
};
QString ServerDatabaseTest::s_address;
int ServerDatabaseTest::s_init = -1;
Connection* ServerDatabaseTest::s_embedded = nullptr;

// Runs each query on both databases and compares the rows as text, in order. That is why the
// queries sort by a key: the two engines need not return unsorted rows in the same order.
TEST_F(ServerDatabaseTest, HoldsTheRowsOfTheEmbeddedDemoDatabase) {
    auto server = Connection::open(s_address);
    const char* const queries[] = {
        "SELECT CODIGO_EMPRESA, RAZAO_SOCIAL, CODIGO_CIDADE FROM TALVO_FIS.EMPRESA ORDER BY 1",
        "SELECT CODIGO_EMPRESA FROM TALVO_FIS.EMPRESA WHERE LOGOTIPO IS NOT NULL ORDER BY 1",
        "SELECT * FROM TALVO_FIN.TIPO_COMISSAO ORDER BY ID_TIPO_COMISSAO",
        "SELECT * FROM TALVO_FIN.CRITERIO_COMISSAO_FIXA ORDER BY 1",
        "SELECT * FROM TALVO_FIN.ESPECIE_COMISSAO ORDER BY 1",
        "SELECT * FROM TALVO_VEN.META_VENDA_DESEMPENHO ORDER BY 1",
        "SELECT * FROM TALVO.V_FRETES_CTRC ORDER BY ID_FRETE_CTRC",
        "SELECT * FROM TALVO.V_PROPRIEDADE_RURAL ORDER BY 1",
        "SELECT USUARIO, NO_INSERT, NO_UPDATE, NO_DELETE FROM TALVO.PERMISSAO_USUARIO ORDER BY 1",
        "SELECT NOME_PAPEL FROM TALVO.PAPEL_BANCO",
    };
    const db::RoutineScope own; // reads the role passwords as the host's own code does
    for (const char* sql : queries) {
        SCOPED_TRACE(sql);
        const QStringList expected = rows(*s_embedded, QString::fromUtf8(sql));
        // Two empty lists would compare equal, so a query that finds nothing in the demo data must
        // fail here instead of passing unnoticed.
        EXPECT_FALSE(expected.isEmpty());
        EXPECT_EQ(rows(*server, QString::fromUtf8(sql)), expected);
    }
}

// Every column the schema declares a number or a date is one on the server, which refuses other kinds.
TEST_F(ServerDatabaseTest, NumberAndDateColumnsHoldOnlyTheirKind) {
    auto server = Connection::open(s_address);
    // Comparing with an empty list instead of checking for emptiness makes a failure print the
    // entries that were found.
    EXPECT_EQ(hostdb::StoredTypes::mismatches(*server), QStringList());
}

TEST_F(ServerDatabaseTest, SequencesStartAfterTheDemoKeys) {
    auto server = Connection::open(s_address);
    const QString next = QStringLiteral("SELECT TALVO_FIN.SQ_CRITERIO_COMISSAO_FIXA.NEXTVAL FROM DUAL");
    // Reading NEXTVAL uses the number up, so this call moves the sequence on for whoever reads it
    // next. It must be above the highest key in the table, or the next insert that uses it could
    // collide with a demo row.
    const qint64 first = count(*server, next);
    EXPECT_GT(first, count(*server, QStringLiteral("SELECT MAX(ID_CRITERIO_COMISSAO_FIXA) FROM "
                                                   "TALVO_FIN.CRITERIO_COMISSAO_FIXA")));
    // A lower bound leaves room for numbers drawn earlier, while the next check needs two
    // consecutive reads to differ by exactly one.
    EXPECT_GE(first, 1001);
    EXPECT_EQ(count(*server, next), first + 1);
}

// Two connections stand for two desktops. Both write a row with the same name through
// TALVO_SESSION, and each must read back only its own, although the rows of all sessions lie
// together in TALVO_SESSION_DADOS.
TEST_F(ServerDatabaseTest, EachSessionSeesOnlyItsOwnSessionRows) {
    auto first = Connection::open(s_address);
    auto second = Connection::open(s_address);
    const QString insert =
        QStringLiteral("insert into talvo.talvo_session (name, c_value, n_value) values (:1, :2, :3)");
    // The binds carry no names, so the values go to :1, :2 and :3 by position and must stay in the
    // order of the column list.
    first->execute(insert, {{{}, Variant(QStringLiteral("*BDE*USER"))},
                            {{}, Variant(QStringLiteral("TALVO"))},
                            {{}, Variant(1.0)}});
    second->execute(insert, {{{}, Variant(QStringLiteral("*BDE*USER"))},
                             {{}, Variant(QStringLiteral("MARIA"))},
                             {{}, Variant(1.0)}});
    const QString read = QStringLiteral("SELECT C_VALUE FROM TALVO.TALVO_SESSION WHERE NAME LIKE '*BDE*%'");
    EXPECT_EQ(rows(*first, read), QStringList{QStringLiteral("TALVO")});
    EXPECT_EQ(rows(*second, read), QStringList{QStringLiteral("MARIA")});

    // The host clears its own rows before it writes new ones: the other desktop keeps its.
    EXPECT_EQ(first->execute(QStringLiteral("delete talvo.talvo_session where name like '*BDE*%'")), 1);
    EXPECT_EQ(rows(*second, read), QStringList{QStringLiteral("MARIA")});

    // A session that ended leaves no rows behind once another one writes.
    auto admin = Connection::open(s_address);
    // The process id has to be read while the session is still open, as it is the only way to
    // recognise its backend afterwards.
    const Variant pid = second->selectValue(QStringLiteral("SELECT PG_BACKEND_PID() FROM DUAL"));
    second.reset();
    const QString alive = QStringLiteral("SELECT COUNT(*) FROM PG_STAT_ACTIVITY WHERE PID = :PID");
    // Closing the client side does not end the backend at once. The loop polls up to 100 times,
    // 100 ms apart, so about ten seconds, until the server no longer lists the process.
    for (int i = 0; i < 100 && count(*admin, alive, {{QStringLiteral("PID"), pid}}) > 0; ++i)
        QThread::msleep(100);
    first->execute(
        insert,
        {{{}, Variant(QStringLiteral("*BDE*X"))}, {{}, Variant(QStringLiteral("x"))}, {{}, Variant(2.0)}});
    // First deleted its TALVO row above and MARIA belonged to the session that ended, so the
    // '*BDE*X' row just written is the only one left. A count of 2 would mean that MARIA's row
    // survived.
    EXPECT_EQ(count(*admin, QStringLiteral("SELECT COUNT(*) FROM TALVO.TALVO_SESSION_DADOS")), 1);
}

// Damages the schema in two ways, by deleting rows and by adding a table. Refilling the existing
// tables would repair only the first, so both checks are needed to show that the schemas are
// dropped and built again.
TEST_F(ServerDatabaseTest, InitCreatesTheSchemasAnew) {
    {
        // The inner block closes this connection before the tool starts to rebuild the schemas.
        auto server = Connection::open(s_address);
        server->execute(QStringLiteral("DELETE FROM TALVO_FIN.TIPO_COMISSAO_IMPOSTO"));
        server->execute(QStringLiteral("CREATE TABLE TALVO_FIN.SOBRA (ID NUMBER)"));
    }
    ASSERT_EQ(runInit(), 0);
    auto server = Connection::open(s_address);
    EXPECT_EQ(count(*server, QStringLiteral("SELECT COUNT(*) FROM TALVO_FIN.TIPO_COMISSAO_IMPOSTO")),
              count(*s_embedded, QStringLiteral("SELECT COUNT(*) FROM TALVO_FIN.TIPO_COMISSAO_IMPOSTO")));
    // The added table must be gone. The server's error for a missing table reaches the host under
    // Oracle's number, ORA-00942.
    EXPECT_TRUE(errorOf([&] {
                    server->execute(QStringLiteral("SELECT * FROM TALVO_FIN.SOBRA"));
                }).startsWith(QStringLiteral("ORA-00942")));
}

} // namespace
