// talvo.pkg_erro.mensagem_erro: raw database errors into messages for users.
#include "HostDbTestSupport.h"
#include "PgTestCluster.h"

#include "host/db/ErrorTranslator.h"
#include "host/db/HostDatabase.h"

#include <gtest/gtest.h>

using namespace talvo;
using namespace talvo::hostdb::test;
using db::Connection;
using hostdb::ErrorTranslator;

namespace {

// Turns raw database errors into Portuguese messages in two places that have to agree: the C++
// translator and the SQL function talvo.pkg_erro.mensagem_erro. One table of raw and expected
// texts drives the first two tests, so a new row is checked against both. The last test provokes
// real errors on each engine and sends their text through the same SQL function. Work on
// PostgreSQL is skipped when the test cluster gives no address.
struct Case {
    const char* raw;
    const char* expected;
};
// Some codes appear with and without their detail. ORA-01400 with a quoted path yields the last
// part, DESCRICAO, while the bare text gives a general sentence. In the ORA-02290 row the detail
// itself holds parentheses, so it must run to the outer closing one.
const Case kCases[] = {
    {"ORA-00001: unique constraint (TALVO_FIN.PK_TIPO_COMISSAO) violated",
     "Registro já cadastrado: já existe um registro com estes mesmos dados. (restrição: "
     "TALVO_FIN.PK_TIPO_COMISSAO)"},
    {"ORA-01400: cannot insert NULL into (\"TALVO_FIN\".\"TIPO_COMISSAO\".\"DESCRICAO\")",
     "O campo DESCRICAO é obrigatório e deve ser informado."},
    {"ORA-01400: cannot insert NULL", "Um campo obrigatório não foi informado."},
    {"ORA-02291: integrity constraint (TALVO_FIN.FK_TCI_ESPECIE) violated - parent key not found",
     "Registro relacionado não encontrado: o código informado não está cadastrado. (restrição: "
     "TALVO_FIN.FK_TCI_ESPECIE)"},
    {"ORA-02290: check constraint (STATUS IN ('P', 'I', 'C')) violated",
     "Valor não permitido para este campo. (restrição: STATUS IN ('P', 'I', 'C'))"},
    {"ORA-02292: integrity constraint violated - child record found",
     "Este registro não pode ser excluído porque existem outros registros que dependem dele."},
    {"ORA-00942: table or view does not exist",
     "Tabela ou visão não encontrada no banco de dados. Verifique a instalação do sistema."},
    {"ORA-00904: \"CODIGO_ESPECIEX\": invalid identifier",
     "Coluna inexistente no banco de dados. Verifique a instalação do sistema. (coluna: "
     "CODIGO_ESPECIEX)"},
    // A routine's own text, without the code and the call stack lines.
    {"ORA-20950: CTB_ONLINE - Falta a conta contábil.\nORA-06512: at \"TALVO_FIS.PKG_X\", line 12",
     "CTB_ONLINE - Falta a conta contábil."},
    {"ORA-20001: Tabela de preço cancelada!", "Tabela de preço cancelada!"},
    // Unknown errors and plain texts come back unchanged.
    {"ORA-01555: snapshot too old", "ORA-01555: snapshot too old"},
    {"Sequence Talvo_Fin.SQ_X não existe!", "Sequence Talvo_Fin.SQ_X não existe!"},
    {"", ""},
};

TEST(ErrorTranslatorTest, TranslatesKnownErrorsAndPassesTheRestThrough) {
    // EXPECT keeps the loop going after a mismatch, and the raw text printed with it tells which
    // row failed.
    for (const Case& c : kCases)
        EXPECT_EQ(ErrorTranslator::translate(QString::fromUtf8(c.raw)), QString::fromUtf8(c.expected))
            << c.raw;
}

// The server's error function gives the same texts (an empty text is null there, as in the layer).
TEST(ErrorTranslatorTest, TheServersErrorFunctionTranslatesAlike) {
    const QString address = talvo::testing::pgTestDatabase(QStringLiteral("talvo_host_errors"));
    if (address.isEmpty()) GTEST_SKIP() << "no PostgreSQL test cluster (TALVO_PG_CLUSTER)";
    auto db = Connection::open(address);
    hostdb::createDatabase(*db, false);
    // The raw text is bound, so the quotes in a row such as ('P', 'I', 'C') need no escaping. For
    // the empty row a null result still passes, because QString treats null and empty texts as
    // equal.
    for (const Case& c : kCases)
        EXPECT_EQ(db->selectValue(QStringLiteral("select talvo.pkg_erro.mensagem_erro(:1) from dual"),
                                  {{QStringLiteral("1"), QString::fromUtf8(c.raw)}})
                      .asString(),
                  QString::fromUtf8(c.expected))
            << c.raw;
}

// The errors the database really raises read well through the function the error window calls.
class DatabaseErrors : public ::testing::TestWithParam<Connection::Engine> {};

TEST_P(DatabaseErrors, ReadWellThroughTheErrorFunction) {
    std::unique_ptr<Connection> db;
    if (GetParam() == Connection::Engine::PostgreSQL) {
        const QString address = talvo::testing::pgTestDatabase(QStringLiteral("talvo_host_errors"));
        if (address.isEmpty()) GTEST_SKIP() << "no PostgreSQL test cluster (TALVO_PG_CLUSTER)";
        hostdb::registerRoutines();
        db = Connection::open(address);
        hostdb::createDatabase(*db, true);
    } else {
        db = hostdb::openMemoryDatabase(true);
    }
    // Runs a statement that must fail and translates its error on the same connection. A statement
    // that succeeds is reported with its SQL, and the empty raw text then fails the caller's check
    // too.
    auto translated = [&](const QString& sql) {
        const QString raw = errorOf([&] { db->execute(sql); });
        EXPECT_FALSE(raw.isEmpty()) << sql.toStdString();
        return db
            ->selectValue(QStringLiteral("select talvo.pkg_erro.mensagem_erro(:1) mensagem from dual"),
                          {{QStringLiteral("1"), raw}})
            .asString();
    };
    // Relies on the demo data already holding this key or code; otherwise the insert would
    // succeed.
    EXPECT_TRUE(
        translated(QStringLiteral("INSERT INTO TALVO_FIN.ESPECIE_COMISSAO (SEQUENCIAL_ESPECIE_COMISSAO, "
                                  "CODIGO_ESPECIE, NOME, OPERACAO) VALUES (1, 99, 'X', 'C')"))
            .startsWith(QStringLiteral("Registro já cadastrado")));
    // Only the key is given, so the message has to name the missing mandatory column.
    EXPECT_TRUE(
        translated(QStringLiteral("INSERT INTO TALVO_FIN.TIPO_COMISSAO (ID_TIPO_COMISSAO) VALUES (50)"))
            .contains(QStringLiteral("DESCRICAO")));
    // No commission type 999 exists, so the reference to the parent row fails.
    EXPECT_TRUE(
        translated(QStringLiteral("INSERT INTO TALVO_FIN.TIPO_COMISSAO_IMPOSTO (ID_TIPO_COMISSAO_IMPOSTO, "
                                  "ID_TIPO_COMISSAO) VALUES (50, 999)"))
            .startsWith(QStringLiteral("Registro relacionado não encontrado")));
    EXPECT_TRUE(translated(QStringLiteral("SELECT * FROM TALVO_FIN.NAO_EXISTE"))
                    .startsWith(QStringLiteral("Tabela ou visão não encontrada")));
    EXPECT_TRUE(translated(QStringLiteral("SELECT NAO_EXISTE FROM TALVO_FIN.TIPO_COMISSAO"))
                    .startsWith(QStringLiteral("Coluna inexistente")));
    // A null goes in and a null must come out, not an empty or general message.
    EXPECT_TRUE(db->selectValue(QStringLiteral("select talvo.pkg_erro.mensagem_erro(:1) mensagem from dual"),
                                {{QStringLiteral("1"), Variant()}})
                    .isNull());
}

INSTANTIATE_TEST_SUITE_P(Engines, DatabaseErrors,
                         ::testing::Values(Connection::Engine::Embedded, Connection::Engine::PostgreSQL),
                         [](const ::testing::TestParamInfo<Connection::Engine>& info) {
                             // GoogleTest accepts only unique suffixes made of letters, digits and
                             // underscores; without this function the tests would end in /0 and
                             // /1.
                             return std::string(info.param == Connection::Engine::PostgreSQL ? "PostgreSQL"
                                                                                             : "Embedded");
                         });

} // namespace
