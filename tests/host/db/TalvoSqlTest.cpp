// talvo-sql: statement splitting, value formats, and the built tool end to end.
#include "HostDbTestSupport.h"
#include "PgTestCluster.h"

#include "host/sql/SqlRunner.h"
#include "host/sql/StatementReader.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace talvo;
using hostsql::SqlRunner;
using hostsql::StatementReader;

namespace {

// A statement ends at a line that holds nothing but a slash, with blanks and either kind of line
// end allowed around it. Semicolons do not split, so a PL/SQL block stays whole. Pieces with no
// text are dropped: in the second case the last slash closes only a blank line, and one statement
// results, not two.
TEST(TalvoSqlTest, SplitsStatementsAtSlashLines) {
    struct Case {
        const char* script;
        QStringList expected;
    };
    const Case cases[] = {
        {"SELECT 1 FROM DUAL\n/\nSELECT 2\nFROM DUAL\n/\n", {"SELECT 1 FROM DUAL", "SELECT 2\nFROM DUAL"}},
        {"BEGIN X.P; END;\r\n  /  \r\n\r\n/\n", {"BEGIN X.P; END;"}},
        // A slash inside a line is text; a last statement without its slash still runs.
        {"SELECT 4/2 FROM DUAL\n/\nSELECT 3 FROM DUAL", {"SELECT 4/2 FROM DUAL", "SELECT 3 FROM DUAL"}},
        {"\n  \n", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StatementReader::split(QString::fromUtf8(c.script)), c.expected) << c.script;
}

// The output puts a tab between cells and a line end after each row, so those characters inside a
// text are written as \t, \r and \n. The backslash is doubled so that a real one can be told from
// an escape. Null becomes an empty cell, a whole number has no decimal point and no exponent even
// at 1e20, and a blob shows only its size.
TEST(TalvoSqlTest, FormatsValuesOnePerCell) {
    struct Case {
        Variant value;
        const char* expected;
    };
    const Case cases[] = {
        {Variant(), ""},
        {12.0, "12"},
        {1240.5, "1240.5"},
        {-0.75, "-0.75"},
        {1234567.89, "1234567.89"},
        {1e20, "100000000000000000000"},
        {QDateTime(QDate(2026, 12, 2), QTime(7, 5, 9)), "02/12/2026 07:05:09"},
        {QStringLiteral("Açougue\tSanta Fé\r\nDoca 3 \\ fundos"),
         "Açougue\\tSanta Fé\\r\\nDoca 3 \\\\ fundos"},
        {Variant::fromBlob(QByteArray(5, 'x')), "<BLOB 5 bytes>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SqlRunner::format(c.value), QString::fromUtf8(c.expected)) << c.expected;
}

// The separator applies to numeric values only: 1240.5 becomes 1240,5 while the text "12.5" stays
// as it is. The thousand separator is set here to show that it is not used, as -18500 is printed
// without grouping.
TEST(TalvoSqlTest, NationalNumbersTakeTheUsersDecimalSeparator) {
    talvo::FormatSettings brasil;
    brasil.decimalSeparator = QLatin1Char(',');
    brasil.thousandSeparator = QLatin1Char('.');
    const std::pair<Variant, const char*> cases[] = {
        {12.0, "12"},
        {1240.5, "1240,5"},
        {-18500.0, "-18500"},
        {-0.75, "-0,75"},
        {QStringLiteral("12.5"), "12.5"},
        {QDateTime(QDate(2026, 12, 2), QTime(7, 5, 9)), "02/12/2026 07:05:09"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(SqlRunner::format(value, brasil), QString::fromUtf8(expected)) << expected;
}

// Runs the built tool as a separate process against one demo database that is made once for the
// suite. Tests that change data work on their own copy of the file, so the others can rely on the
// demo rows in whatever order they run.
class TalvoSqlProcessTest : public ::testing::Test {
protected:
    struct Result {
        int exitCode;
        QString out;
        QString err;
    };

    static void SetUpTestSuite() {
        // The directory must exist before demoPath is called, since the path is formed from it.
        s_dir = new QTemporaryDir;
        const Result init = runTool({QStringLiteral("--init"), demoPath()});
        ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
    }
    static void TearDownTestSuite() {
        // Deleting the QTemporaryDir also removes the directory on disk, with the demo database in
        // it.
        delete s_dir;
        s_dir = nullptr;
    }

    static QString demoPath() { return s_dir->filePath(QStringLiteral("demo.db")); }

    // Returns the exit code with both output streams decoded as UTF-8. A tool that did not start
    // or that crashed gives -1, which cannot be taken for one of the codes 0, 1 and 2 that the
    // tests expect.
    static Result runTool(const QStringList& args, const QByteArray& input = {}) {
        QProcess process;
        process.start(qEnvironmentVariable("TALVO_BINARY_DIR") + QStringLiteral("/host/talvo-sql"), args);
        if (!process.waitForStarted()) return {-1, {}, QStringLiteral("talvo-sql did not start")};
        process.write(input);
        // Closing the channel gives the tool its end of input. Without it, a run that reads
        // statements from standard input would keep waiting for more until the timeout.
        process.closeWriteChannel();
        process.waitForFinished(60000);
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    static QTemporaryDir* s_dir;
};
QTemporaryDir* TalvoSqlProcessTest::s_dir = nullptr;

TEST_F(TalvoSqlProcessTest, PrintsColumnNamesThenOneLinePerRow) {
    const Result r =
        runTool({QStringLiteral("--db"), demoPath(),
                 QStringLiteral("SELECT NUMERO_CTRC, DATA_EMISSAO, VALOR_TOTAL, ENDERECO_DESTINATARIO, "
                                "OBSERVACAO FROM TALVO.V_FRETES_CTRC WHERE NUMERO_CTRC IN (1235, 1237) "
                                "ORDER BY 1")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // An empty cell still keeps its place: the row for 1237 has neither address nor remark and so
    // ends in two tabs. The accents and the degree sign in the other row check that the output is
    // UTF-8.
    EXPECT_EQ(r.out,
              QStringLiteral("NUMERO_CTRC\tDATA_EMISSAO\tVALOR_TOTAL\tENDERECO_DESTINATARIO\tOBSERVACAO\n"
                             "1235\t02/12/2026 00:00:00\t1240.5\tRua Barão do Rio Branco, 1200 - Depósito\t"
                             "Manter refrigeração entre 0 e 4 °C.\n"
                             "1237\t07/12/2026 00:00:00\t6980\t\t\n"));
}

// Sends five statements of which the fourth breaks a foreign key, since no commission type 999
// exists. The three before it must take effect and the DELETE after it must not.
TEST_F(TalvoSqlProcessTest, RunsStandardInputInOrderAndStopsAtTheFirstFailure) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("work.db"));
    ASSERT_TRUE(QFile::copy(demoPath(), path));
    const QString trace = dir.filePath(QStringLiteral("trace.sql"));

    // One connection: the company set by the first block is read by the query after it.
    const Result r =
        runTool({QStringLiteral("--db"), path, QStringLiteral("--trace"), trace},
                "BEGIN TALVO.PKG_TALVO.SET_EMPRESA(3); END;\n/\n"
                "UPDATE TALVO.FRETES_CTRC SET STATUS = 'I'\n WHERE CODIGO_EMPRESA = 3\n/\n"
                "select TALVO.PKG_TALVO.Get_Empresa EMPRESA from dual\n/\n"
                "INSERT INTO TALVO_FIN.TIPO_COMISSAO_IMPOSTO (ID_TIPO_COMISSAO_IMPOSTO, ID_TIPO_COMISSAO) "
                "VALUES (77, 999)\n/\n"
                "DELETE FROM TALVO.FRETES_CTRC\n/\n");
    EXPECT_EQ(r.exitCode, 1);
    // The block prints 0, the UPDATE prints its 3 changed rows, and the query prints its heading
    // and the company number 3. The failed INSERT adds nothing to standard output, as its message
    // goes to standard error.
    EXPECT_EQ(r.out, QStringLiteral("0\n3\nEMPRESA\n3\n"));
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("ORA-02291"))) << r.err.toStdString();

    // The statements before the failure stayed, the one after it never ran.
    const Result check = runTool({QStringLiteral("--db"), path},
                                 "SELECT COUNT(*) N FROM TALVO.FRETES_CTRC\n/\n"
                                 "SELECT COUNT(*) N FROM TALVO.FRETES_CTRC WHERE STATUS = 'I'\n/\n");
    EXPECT_EQ(check.exitCode, 0) << check.err.toStdString();
    EXPECT_EQ(check.out, QStringLiteral("N\n8\nN\n4\n"));

    QFile traceFile(trace);
    ASSERT_TRUE(traceFile.open(QIODevice::ReadOnly));
    const QString traced = QString::fromUtf8(traceFile.readAll());
    EXPECT_TRUE(traced.contains(QStringLiteral("UPDATE TALVO.FRETES_CTRC SET STATUS = 'I'")))
        << traced.toStdString();
    // The trace shows more than the row count does: the DELETE was not even sent to the database,
    // rather than sent and undone.
    EXPECT_FALSE(traced.contains(QStringLiteral("DELETE FROM TALVO.FRETES_CTRC")));
}

// Exit code 1 stands for a statement that failed or a database that could not be opened, and 2 for
// a command line that makes no sense. Scripts that call the tool can tell the two apart.
TEST_F(TalvoSqlProcessTest, ExitCodesForFailuresAndMisuse) {
    const Result bad =
        runTool({QStringLiteral("--db"), demoPath(), QStringLiteral("SELECT * FROM TALVO.NADA")});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.err.startsWith(QStringLiteral("ORA-00942"))) << bad.err.toStdString();
    // A failed query must not leave a heading or part of a result on standard output.
    EXPECT_TRUE(bad.out.isEmpty());

    const QString missing = s_dir->filePath(QStringLiteral("nao_existe.db"));
    const Result noFile = runTool({QStringLiteral("--db"), missing, QStringLiteral("SELECT 1 FROM DUAL")});
    EXPECT_EQ(noFile.exitCode, 1);
    EXPECT_TRUE(noFile.err.contains(missing)) << noFile.err.toStdString();
    EXPECT_FALSE(QFile::exists(missing)) << "no empty database left behind";

    // Three kinds of misuse: no arguments at all, an option without its value, and --init together
    // with --db, which exclude each other.
    EXPECT_EQ(runTool({}).exitCode, 2);
    EXPECT_EQ(runTool({QStringLiteral("--db")}).exitCode, 2);
    EXPECT_EQ(runTool({QStringLiteral("--init"), demoPath(), QStringLiteral("--db"), demoPath()}).exitCode,
              2);
}

TEST_F(TalvoSqlProcessTest, InitResetsAnExistingDatabase) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("reset.db"));
    ASSERT_TRUE(QFile::copy(demoPath(), path));
    // QFile::copy carries over the permissions of the source, so the copy is made writable
    // explicitly before the tool changes it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_EQ(
        runTool({QStringLiteral("--db"), path, QStringLiteral("DELETE FROM TALVO_FIN.TIPO_COMISSAO_IMPOSTO")})
            .exitCode,
        0);
    ASSERT_EQ(runTool({QStringLiteral("--init"), path}).exitCode, 0);
    const Result r = runTool({QStringLiteral("--db"), path,
                              QStringLiteral("SELECT COUNT(*) N FROM TALVO_FIN.TIPO_COMISSAO_IMPOSTO")});
    // The rows deleted above are back, which shows that --init on an existing file restores the
    // demo data instead of keeping what it finds.
    EXPECT_EQ(r.out, QStringLiteral("N\n5\n"));
}

} // namespace

// The tool speaks to a PostgreSQL server as well: the same statements, the same output.
TEST(TalvoSqlOnServer, RunsTheHostsDialectOnAServer) {
    const QString address = talvo::testing::pgTestDatabase(QStringLiteral("talvo_host_db"));
    if (address.isEmpty()) GTEST_SKIP() << "no PostgreSQL test cluster (TALVO_PG_CLUSTER)";
    // Each call is a process and a connection of its own, so a later statement sees an earlier
    // one's work only if that was committed. Both streams are joined so that a result and an error
    // can be checked in the same way.
    const auto run = [&](const QString& statement) {
        QProcess process;
        process.start(qEnvironmentVariable("TALVO_BINARY_DIR") + QStringLiteral("/host/talvo-sql"),
                      {QStringLiteral("--db"), address, statement});
        process.waitForFinished(60000);
        return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    };
    // A table left by an earlier run would make the CREATE TABLE below fail. IF EXISTS also covers
    // a missing schema, so this may come before the schema is created.
    run(QStringLiteral("DROP TABLE IF EXISTS talvo_fin.marca"));
    run(QStringLiteral("CREATE SCHEMA IF NOT EXISTS talvo_fin"));
    EXPECT_EQ(run(QStringLiteral("CREATE TABLE TALVO_FIN.MARCA (ID NUMBER PRIMARY KEY, NOME VARCHAR2(20))")),
              "0\n");
    EXPECT_EQ(run(QStringLiteral("INSERT INTO TALVO_FIN.MARCA VALUES (1, 'Serra')")), "1\n");
    // NVL and DECODE are Oracle functions that plain PostgreSQL does not know, as are the NUMBER
    // and VARCHAR2 types above. With ID 1, DECODE picks 'um'.
    EXPECT_EQ(run(QStringLiteral("SELECT ID, NVL(NOME, '-') NOME, DECODE(ID, 1, 'um', 'outro') D FROM "
                                 "TALVO_FIN.MARCA")),
              "ID\tNOME\tD\n1\tSerra\tum\n");
    // The second row repeats key 1, and the server's unique violation must come back under
    // Oracle's number, ORA-00001.
    EXPECT_TRUE(
        run(QStringLiteral("INSERT INTO TALVO_FIN.MARCA VALUES (1, 'Outra')")).startsWith("ORA-00001"));
}
