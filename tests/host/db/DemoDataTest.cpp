// The demo database: it builds cleanly and holds what every window and both waybill layouts need.
#include "FileSizeLimit.h"
#include "HostDbTestSupport.h"

#include "DeclaredSizes.h"
#include "db/EDatabaseError.h"
#include "db/Routine.h"
#include "host/db/HostDatabase.h"
#include "host/db/StoredTypes.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace talvo;
using namespace talvo::hostdb::test;
using db::Connection;

namespace {

// The tests share one in-memory database, built once for the suite because building it for each
// test would repeat the whole load. They read the demo rows and do not change them. What does stay
// behind is connection state, such as the sequence numbers taken and the company that was set, so
// a test should set what it depends on.
class DemoDataTest : public ::testing::Test {
protected:
    // release() hands the database over to the raw pointer, so from here on TearDownTestSuite() is
    // what frees it.
    static void SetUpTestSuite() { s_db = hostdb::openMemoryDatabase(true).release(); }
    static void TearDownTestSuite() {
        delete s_db;
        s_db = nullptr;
    }
    Connection& db() { return *s_db; }
    static Connection* s_db;
};
Connection* DemoDataTest::s_db = nullptr;

// Each entry names a situation a window has to show and a query that counts its rows. The counts
// are lower bounds, so adding demo rows is harmless, while removing the last row of a case fails
// with its name.
TEST_F(DemoDataTest, HoldsEveryCaseTheWindowsShow) {
    struct Check {
        const char* what;
        const char* sql;
        // Entries with only two values take this default, so a case needs a number only when one
        // row is not enough.
        qint64 atLeast = 1;
    };
    // Some entries count a join without a condition over several tables. That count is the product
    // of the table sizes, so a single empty table brings it to zero: 4 x 3 x 0 = 0. One query thus
    // proves that none of them is empty.
    const Check checks[] = {
        {"credit kinds for sales",
         "SELECT COUNT(*) FROM TALVO_FIN.ESPECIE_COMISSAO WHERE OPERACAO = 'C' AND VISIBILIDADE_VENDAS = 1",
         3},
        {"credit kinds hidden from sales",
         "SELECT COUNT(*) FROM TALVO_FIN.ESPECIE_COMISSAO WHERE OPERACAO = 'C' AND VISIBILIDADE_VENDAS = 0"},
        {"debit kinds for sales",
         "SELECT COUNT(*) FROM TALVO_FIN.ESPECIE_COMISSAO WHERE OPERACAO = 'D' AND VISIBILIDADE_VENDAS = 1",
         3},
        {"debit kinds hidden from sales",
         "SELECT COUNT(*) FROM TALVO_FIN.ESPECIE_COMISSAO WHERE OPERACAO = 'D' AND VISIBILIDADE_VENDAS = 0"},
        {"statement kinds for sales",
         "SELECT COUNT(*) FROM TALVO_FIN.ESPECIE_COMISSAO WHERE OPERACAO = 'M' AND VISIBILIDADE_VENDAS = 1",
         3},
        {"statement kinds hidden",
         "SELECT COUNT(*) FROM TALVO_FIN.ESPECIE_COMISSAO WHERE OPERACAO = 'M' AND VISIBILIDADE_VENDAS = 0"},
        {"a cancelled price table", "SELECT COUNT(*) FROM TALVO_VEN.TABELA_PRECO WHERE CANCELADO = 1"},
        {"fixed criteria", "SELECT COUNT(*) FROM TALVO_FIN.CRITERIO_COMISSAO_FIXA"},
        {"a type-wide fixed criterion",
         "SELECT COUNT(*) FROM TALVO_FIN.CRITERIO_COMISSAO_FIXA WHERE SEQUENCIAL_REGIAO_VENDA "
         "IS NULL AND SEQUENCIAL_LINHA IS NULL AND SEQUENCIAL_PRODUTO IS NULL AND "
         "CODIGO_CLIENTE IS NULL AND SEQUENCIAL_TABELA_PRECO IS NULL"},
        {"over-price criteria", "SELECT COUNT(*) FROM TALVO_FIN.CRITERIO_COMISSAO_SOBRE_PRECO"},
        {"margin criteria", "SELECT COUNT(*) FROM TALVO_FIN.CRITERIO_COMISSAO_MARGEM"},
        {"tax deductions with withholding",
         "SELECT COUNT(*) FROM TALVO_FIN.TIPO_COMISSAO_IMPOSTO WHERE ID_TIPO_RETENCAO_IRRF IS NOT NULL"},
        {"tax deductions without withholding",
         "SELECT COUNT(*) FROM TALVO_FIN.TIPO_COMISSAO_IMPOSTO WHERE ID_TIPO_RETENCAO_IRRF IS NULL"},
        {"volume bands with indicator",
         "SELECT COUNT(*) FROM TALVO_FIN.COMISSAO_VARIAVEL_VOLUME WHERE ID_META_VENDA IS NOT NULL"},
        {"volume bands without indicator",
         "SELECT COUNT(*) FROM TALVO_FIN.COMISSAO_VARIAVEL_VOLUME WHERE ID_META_VENDA IS NULL"},
        {"quantity bands",
         "SELECT COUNT(*) FROM TALVO_FIN.COMISSAO_VARIAVEL_VOLUME WHERE BASE_CALCULO = 'Q'"},
        {"indicator bands", "SELECT COUNT(*) FROM TALVO_FIN.COMISSAO_VARIAVEL_INDICADOR"},
        {"older variable rules", "SELECT COUNT(*) FROM TALVO_FIN.TIPO_COMISSAO_VARIAVEL"},
        {"goals usable by commissions", "SELECT COUNT(*) FROM TALVO_VEN.META_VENDA WHERE TIPO_APURACAO = 0"},
        {"a goal not usable by commissions",
         "SELECT COUNT(*) FROM TALVO_VEN.META_VENDA WHERE TIPO_APURACAO <> 0"},
        {"a goal without performance bands",
         "SELECT COUNT(*) FROM TALVO_VEN.META_VENDA M WHERE NOT EXISTS (SELECT 1 FROM "
         "TALVO_VEN.META_VENDA_DESEMPENHO D WHERE D.ID_META_VENDA = M.ID_META_VENDA)"},
        {"a company without logo", "SELECT COUNT(*) FROM TALVO_FIS.EMPRESA WHERE LOGOTIPO IS NULL"},
        {"regions, lines, products, clients, conditions",
         "SELECT COUNT(*) FROM TALVO_FIN.REGIAO_VENDA R, TALVO_VEN.LINHA L, TALVO_VEN.PRODUTO P, "
         "TALVO_FIN.CLIENTE C, "
         "TALVO_VEN.CONDICAO_PAGAMENTO CP"},
        {"tax types and withholding codes",
         "SELECT COUNT(*) FROM TALVO_FIS.TIPO_IMPOSTO T, TALVO_FIS.TIPO_RETENCAO_IRRF R"},
        {"a rural sender", "SELECT COUNT(*) FROM TALVO.FRETES_CTRC WHERE PROPRIEDADE_RURAL_REMETENTE = 1"},
        {"a rural recipient",
         "SELECT COUNT(*) FROM TALVO.FRETES_CTRC WHERE PROPRIEDADE_RURAL_DESTINATARIO = 1"},
        {"a rural flag that is neither 0 nor 1",
         "SELECT COUNT(*) FROM TALVO.FRETES_CTRC WHERE PROPRIEDADE_RURAL_REMETENTE = 2"},
        {"a null rural flag",
         "SELECT COUNT(*) FROM TALVO.FRETES_CTRC WHERE PROPRIEDADE_RURAL_DESTINATARIO IS NULL"},
        {"typed delivery address",
         "SELECT COUNT(*) FROM TALVO.FRETES_CTRC WHERE ENDERECO_DESTINATARIO IS NOT NULL"},
        {"null delivery fields",
         "SELECT COUNT(*) FROM TALVO.FRETES_CTRC WHERE ENDERECO_DESTINATARIO IS NULL AND "
         "CIDADE_DESTINATARIO IS NULL AND UF_DESTINATARIO IS NULL"},
        {"delivery address without its city",
         "SELECT COUNT(*) FROM TALVO.FRETES_CTRC WHERE ENDERECO_DESTINATARIO IS NOT "
         "NULL AND CIDADE_DESTINATARIO IS NULL"},
        {"null amounts",
         "SELECT COUNT(*) FROM TALVO.FRETES_CTRC WHERE VALOR_TOTAL IS NULL AND QTDE_VOLUMES IS NULL"},
        {"paid by the recipient or a third party",
         "SELECT COUNT(*) FROM TALVO.FRETES_CTRC WHERE QUEMPAGA IN (1, 3)"},
    };
    for (const Check& c : checks)
        EXPECT_GE(count(db(), QString::fromUtf8(c.sql)), c.atLeast) << c.what;

    // The comparison is exact in both directions: a method that lost its only type fails, and so
    // does a letter that is new to the data.
    EXPECT_EQ(
        rows(db(), QStringLiteral("SELECT DISTINCT COMPOSICAO FROM TALVO_FIN.TIPO_COMISSAO ORDER BY 1")),
        (QStringList{"L", "M", "O", "P", "R", "S", "V"}))
        << "one commission type of every method";
    // These are the three letters that the freight list filters by, so each of its status boxes
    // has something to show.
    EXPECT_EQ(rows(db(), QStringLiteral("SELECT DISTINCT STATUS FROM TALVO.FRETES_CTRC ORDER BY 1")),
              (QStringList{"C", "I", "P"}));
    // Two line ends mean three lines of text. Counting the pair CR LF, and not LF alone, shows
    // that the load kept the CR.
    EXPECT_EQ(
        db().selectValue(QStringLiteral("SELECT OBSERVACAO FROM TALVO.FRETES_CTRC WHERE NUMERO_CTRC = 1236"))
            .asString()
            .count(QStringLiteral("\r\n")),
        2)
        << "a multi-line observation with CR LF line ends";
}

// New rows take their key from a sequence, so a sequence that started at or below a demo key would
// make the first insert collide. With a highest key of 12, the next number must be 13 or more.
// Reading NEXTVAL uses that number up in the shared database, which is harmless because only the
// order matters here.
TEST_F(DemoDataTest, SequencesStartAboveTheDemoKeys) {
    struct Key {
        const char* sequence;
        const char* table;
        const char* column;
    };
    // The sequence names are in mixed case and are found all the same. The names ending in
    // SOBRE_PRE have 30 characters, the classic Oracle limit for identifiers, which is why they
    // stop short of the table's own name.
    const Key keys[] = {
        {"Talvo_Fin.SQ_Tipo_comissao", "TALVO_FIN.TIPO_COMISSAO", "ID_TIPO_COMISSAO"},
        {"Talvo_Fin.SQ_Tipo_Comissao_imposto", "TALVO_FIN.TIPO_COMISSAO_IMPOSTO", "ID_TIPO_COMISSAO_IMPOSTO"},
        {"Talvo_Fin.SQ_Tipo_Comissao_Variavel", "TALVO_FIN.TIPO_COMISSAO_VARIAVEL",
         "ID_TIPO_COMISSAO_VARIAVEL"},
        {"talvo_fin.sq_criterio_comissao_fixa", "TALVO_FIN.CRITERIO_COMISSAO_FIXA",
         "ID_CRITERIO_COMISSAO_FIXA"},
        {"talvo_fin.sq_criterio_comissao_sobre_pre", "TALVO_FIN.CRITERIO_COMISSAO_SOBRE_PRECO",
         "ID_CRITERIO_COMISSAO_SOBRE_PRE"},
        {"talvo_fin.sq_criterio_comissao_margem", "TALVO_FIN.CRITERIO_COMISSAO_MARGEM",
         "ID_CRITERIO_COMISSAO_MARGEM"},
        {"TALVO_FIN.SQ_COMISSAO_VARIAVEL_VOLUME", "TALVO_FIN.COMISSAO_VARIAVEL_VOLUME",
         "ID_COMISSAO_VARIAVEL_VOLUME"},
        {"TALVO_FIN.SQ_COMISSAO_VARIAVEL_INDICADOR", "TALVO_FIN.COMISSAO_VARIAVEL_INDICADOR",
         "ID_COMISSAO_VARIAVEL_INDICADOR"},
        {"TALVO_FIN.SQ_ESPECIE_COMISSAO", "TALVO_FIN.ESPECIE_COMISSAO", "SEQUENCIAL_ESPECIE_COMISSAO"},
    };
    for (const Key& k : keys) {
        // count() serves here to read one number from a query; nothing is being counted.
        const qint64 next = count(
            db(),
            QStringLiteral("SELECT %1.NEXTVAL SEQUENCIAL FROM DUAL").arg(QString::fromUtf8(k.sequence)));
        const qint64 highest = count(db(), QStringLiteral("SELECT MAX(%1) FROM %2")
                                               .arg(QString::fromUtf8(k.column), QString::fromUtf8(k.table)));
        // Strictly greater, because a number equal to the highest key is already taken.
        EXPECT_GT(next, highest) << k.sequence;
    }
}

// Two queries run for each column: the first makes sure some type uses the column, the second
// looks for values that reach no kind of the expected operation.
TEST_F(DemoDataTest, CommissionTypesReferToKindsOfTheRightOperation) {
    // Codes and sequential numbers overlap (code 10 is sequential 1, sequential 10 is code 24), so only the
    // operation of the kind a column reaches tells a stored code from a stored sequential number.
    struct Column {
        const char* name;
        const char* operation;
        // The column of ESPECIE_COMISSAO that the stored value is compared with. It is the
        // sequential number for every entry but the last: the Fundersul column stores the kind's
        // code.
        const char* key;
    };
    const Column columns[] = {
        {"SEQUENCIAL_ESPECIE_COMISSAO", "C", "SEQUENCIAL_ESPECIE_COMISSAO"},
        {"ESPECIE_COMISSAO_VARIAVEL", "C", "SEQUENCIAL_ESPECIE_COMISSAO"},
        {"ESPECIE_COMISSAO_PAGAMENTO", "D", "SEQUENCIAL_ESPECIE_COMISSAO"},
        {"ESPECIE_COMISSAO_IRRF", "D", "SEQUENCIAL_ESPECIE_COMISSAO"},
        {"ESPECIE_COMISSAO_DEVOLUCAO", "D", "SEQUENCIAL_ESPECIE_COMISSAO"},
        {"ESPECIE_PRECO_ABAIXO_TABELA", "D", "SEQUENCIAL_ESPECIE_COMISSAO"},
        {"ESPECIE_ESTORNO_LIQUIDACAO", "D", "SEQUENCIAL_ESPECIE_COMISSAO"},
        {"ESPECIE_COMISSAO_CONVERSAO", "D", "SEQUENCIAL_ESPECIE_COMISSAO"},
        {"ESPECIE_ESTORNO_DEBITO", "C", "SEQUENCIAL_ESPECIE_COMISSAO"},
        {"ESPECIE_CONTA_GRAFICA", "M", "SEQUENCIAL_ESPECIE_COMISSAO"},
        {"ESPECIE_COMISSAO_DEB_GNRE", "D", "SEQUENCIAL_ESPECIE_COMISSAO"},
        {"ESPECIE_COMISSAO_FUNDERSUL", "D", "CODIGO_ESPECIE"},
    };
    for (const Column& c : columns) {
        const QString column = QString::fromUtf8(c.name);
        // Without this check a column that is null in every type would pass the next one with
        // nothing examined.
        EXPECT_GE(
            count(db(), QStringLiteral("SELECT COUNT(*) FROM TALVO_FIN.TIPO_COMISSAO WHERE %1 IS NOT NULL")
                            .arg(column)),
            1)
            << c.name << " is set in some type";
        // Counts the types whose value finds no partner. A column holding code 10 where sequential
        // 1 is meant would reach the kind with code 24, and is counted if that kind has another
        // operation. The arguments are filled in together, so %1 puts the same column in both
        // places.
        const QString wrong =
            QStringLiteral("SELECT COUNT(*) FROM TALVO_FIN.TIPO_COMISSAO T WHERE T.%1 IS NOT NULL "
                           "AND NOT EXISTS (SELECT 1 FROM TALVO_FIN.ESPECIE_COMISSAO E "
                           "WHERE E.%2 = T.%1 AND E.OPERACAO = '%3')")
                .arg(column, QString::fromUtf8(c.key), QString::fromUtf8(c.operation));
        EXPECT_EQ(count(db(), wrong), 0) << c.name;
    }
    // This query has no test for null, unlike the one above. A null kind equals nothing, so NOT
    // EXISTS counts such a row as wrong too: every tax deduction must have its debit kind.
    const QString taxKinds = QStringLiteral(
        "SELECT COUNT(*) FROM TALVO_FIN.TIPO_COMISSAO_IMPOSTO I WHERE NOT EXISTS (SELECT 1 FROM "
        "TALVO_FIN.ESPECIE_COMISSAO E WHERE E.SEQUENCIAL_ESPECIE_COMISSAO = I.SEQUENCIAL_ESPECIE_COMISSAO "
        "AND E.OPERACAO = 'D')");
    EXPECT_EQ(count(db(), taxKinds), 0) << "tax deductions post to debit kinds";
}

// The searches compare with LIKE after putting the typed word in capitals, so a name stored in
// small letters could not be found. The first query shows that no stored name differs from its
// capitals, the second that a search word finds its rows.
TEST_F(DemoDataTest, SearchedNamesAreInCapitalsAndFoundByUpperCasedWords) {
    struct Table {
        const char* table;
        const char* column;
        const char* word;
        qint64 found;
    };
    // The counts are exact, so a new demo row whose name contains one of these words changes them.
    // GRÁFICA carries an accent to show that accented capitals match as well.
    const Table tables[] = {
        {"TALVO_FIN.ESPECIE_COMISSAO", "NOME", "%GRÁFICA%", 4},
        {"TALVO_FIN.ESPECIE_TITULO", "DESCRICAO", "%DUPLICATA%", 2},
        {"TALVO_FIN.ESPECIE_COBRANCA", "DESCRICAO", "%BOLETO%", 2},
        {"TALVO_FIS.EMPRESA", "RAZAO_SOCIAL", "%DORVALHA%", 2},
    };
    for (const Table& t : tables) {
        const QString table = QString::fromUtf8(t.table);
        const QString column = QString::fromUtf8(t.column);
        EXPECT_EQ(
            count(db(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 <> UPPER(%2)").arg(table, column)),
            0)
            << t.table;
        // The pattern is bound as a value and already carries its % signs, so the match is
        // anywhere in the name.
        EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 LIKE :w").arg(table, column),
                        {{QStringLiteral("w"), QString::fromUtf8(t.word)}}),
                  t.found)
            << t.table;
    }
}

TEST_F(DemoDataTest, CompanyLogosAreImages) {
    // SET_EMPRESA stores the current company, and the query below reads it back through
    // GET_EMPRESA. The two calls therefore have to run on the same connection, in this order.
    db().execute(QStringLiteral("BEGIN TALVO.PKG_TALVO.SET_EMPRESA(:empresa); END;"),
                 {{QStringLiteral("empresa"), 3.0}});
    const QString logoSql = QStringLiteral(
        "SELECT LOGOTIPO FROM TALVO_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = TALVO.PKG_TALVO.GET_EMPRESA");
    // fromData() finds the format from the bytes themselves and gives a null image when it cannot
    // read them, so this shows that the stored blob is a picture and not merely filled.
    const QImage logo = QImage::fromData(db().selectValue(logoSql).asBlob());
    EXPECT_FALSE(logo.isNull());
    EXPECT_GT(logo.width(), 0);

    // The same query now runs for a company without a logo and must give a null value, which a
    // caller has to expect. Nothing resets the company afterwards, so the shared connection stays
    // on number 4.
    db().execute(QStringLiteral("BEGIN TALVO.PKG_TALVO.SET_EMPRESA(:empresa); END;"),
                 {{QStringLiteral("empresa"), 4.0}});
    EXPECT_TRUE(db().selectValue(logoSql).isNull());
}

TEST_F(DemoDataTest, FreightWindowListFiltersByStatusCompanyAndPeriod) {
    // Each status box has a parameter of its own in the IN list. An unticked box sends a single
    // blank, which equals none of the stored letters, so the statement keeps one form for every
    // choice of boxes.
    const QString list = QStringLiteral(
        "SELECT NUMERO_CTRC, NOME_REMETENTE, NOTA_SAIDA_TRANSPORTADA FROM TALVO.V_FRETES_CTRC "
        "WHERE CODIGO_EMPRESA = :EMPRESA AND STATUS IN (:Pendentes, :Impressos, :Cancelados) "
        "AND DATA_EMISSAO BETWEEN :DATA_INICIAL AND :DATA_FINAL ORDER BY NUMERO_CTRC, DATA_EMISSAO");
    // Builds the parameters for one query; the month is fixed to December 2026 and only the days
    // vary. Both bounds lie at midnight, so on the last day BETWEEN takes in the hour 00:00 and
    // nothing later.
    auto params = [](double company, const char* p, const char* i, const char* c, int fromDay, int toDay) {
        return db::BoundParams{
            {QStringLiteral("EMPRESA"), company},
            {QStringLiteral("Pendentes"), p},
            {QStringLiteral("Impressos"), i},
            {QStringLiteral("Cancelados"), c},
            {QStringLiteral("DATA_INICIAL"), QDateTime(QDate(2026, 12, fromDay), QTime(0, 0))},
            {QStringLiteral("DATA_FINAL"), QDateTime(QDate(2026, 12, toDay), QTime(0, 0))}};
    };
    // rows() joins the columns of a row with "|", and the comparison covers the order of the rows
    // too. Waybill 1238 is absent because it is cancelled and the third box is blank; the next
    // query finds it with the boxes the other way round.
    EXPECT_EQ(
        rows(db(), list, params(1, "P", "I", " ", 1, 31)),
        (QStringList{"1234|João Batista de Almeida|48211", "1235|Frigorífico Dorvalha Ltda|48230",
                     "1236|Agropecuária Santa Luzia Ltda|48262", "1237|Frigorífico Dorvalha Ltda|48290"}));
    EXPECT_EQ(rows(db(), list, params(1, " ", " ", "C", 1, 31)),
              QStringList{"1238|Frigorífico Dorvalha Ltda|48240"});
    // The periods 1 to 9 and 10 to 31 meet without overlapping, so company 3's waybills fall into
    // exactly one of them: 501 and 502 here, 503 in the next query.
    EXPECT_EQ(rows(db(), list, params(3, "P", " ", " ", 1, 9)),
              (QStringList{"501|Quelmar Alimentos S.A.|7731", "502|Pecuária Vale do Aporé S.A.|7745"}));
    EXPECT_EQ(rows(db(), list, params(3, "P", " ", " ", 10, 31)),
              QStringList{"503|Maria Aparecida Ferreira Lopes|0"})
        << "no invoice typed or linked: 0";

    // The field classes the layouts read.
    auto cursor = db().query(QStringLiteral("SELECT * FROM TALVO.V_FRETES_CTRC ORDER BY NUMERO_CTRC"));
    // Looks a column up by its exact name and gives its type. An unknown name records a failure
    // and returns ftUnknown, so the test runs on and reports every missing column instead of
    // stopping at the first.
    auto typeOf = [&](const char* name) {
        for (int i = 0; i < cursor->columnCount(); ++i)
            if (cursor->columnName(i) == QLatin1String(name)) return cursor->columnType(i);
        ADD_FAILURE() << "no column " << name;
        return db::ftUnknown;
    };
    // The layouts read a field through its class, so a type that changed in the view would break
    // them even with correct values. Numbers arrive as floats, and so does the rural flag.
    EXPECT_EQ(typeOf("NUMERO_CTRC"), db::ftFloat);
    EXPECT_EQ(typeOf("DATA_EMISSAO"), db::ftDateTime);
    EXPECT_EQ(typeOf("PROPRIEDADE_RURAL_REMETENTE"), db::ftFloat);
    EXPECT_EQ(typeOf("NOME_REMETENTE"), db::ftString);
    EXPECT_EQ(typeOf("OBSERVACAO"), db::ftString);
    // For these fields only their presence is checked; the type is left open.
    for (const char* field : {"CODIGO_NATUREZA_OPERACAO",
                              "END_REMETENTE",
                              "CID_REMETENTE",
                              "UF_REMETENTE",
                              "CPF_CNPJ_REMETENTE",
                              "RG_INSC_REMETENTE",
                              "ID_PROPRIEDADE_REMETENTE",
                              "END_DESTIN",
                              "CID_DESTIN",
                              "UF_DESTIN",
                              "CPF_CNPJ_DESTINATARIO",
                              "RG_INSC_DESTINATARIO",
                              "ENDERECO_DESTINATARIO",
                              "CIDADE_DESTINATARIO",
                              "UF_DESTINATARIO",
                              "PROPRIEDADE_RURAL_DESTINATARIO",
                              "ID_PROPRIEDADE_DESTINATARIO",
                              "NOME_CONSIGNATARIO",
                              "ENDERECO_CONSIGNATARIO",
                              "CIDADE_CONSIGNATARIO",
                              "UF_CONSIGNATARIO",
                              "QUEMPAGA",
                              "PESO_FRETE",
                              "VALOR_SUBTOTAL",
                              "VALOR_SEC_CAT",
                              "VALOR_DESPESAS",
                              "VALOR_PEDAGIO",
                              "VALOR_OUTROS",
                              "VALOR_TOTAL",
                              "BASE_CALCULO",
                              "ALIQUOTA",
                              "VALOR_ICMS",
                              "DESCRICAO_NATUREZA",
                              "QTDE_VOLUMES",
                              "ESPECIE",
                              "PESO_FATURA",
                              "M3_LITROS",
                              "TOTAL_FATURA",
                              "RAZAO_SOCIAL_TRANSPORTADORA",
                              "ENDERECO_TRANSPORTADORA",
                              "CIDADE_TRANSPORTADORA",
                              "CGC_TRANSPORTADORA",
                              "TELEFONE_TRANSPORTADORA",
                              "NOME_MOTORISTA",
                              "CNH_MOTORISTA",
                              "RG_MOTORISTA",
                              "CPF_MOTORISTA",
                              "FONE_MOTORISTA",
                              "PLACA",
                              "PLACA_CARRETA",
                              "CIDADE_PLACA",
                              "SEQUENCIAL_NOTA_SAIDA_FRETE"})
        EXPECT_NE(typeOf(field), db::ftUnknown) << field;
}

TEST_F(DemoDataTest, RuralPropertyLookup) {
    const QString lookup =
        QStringLiteral("SELECT PROPRIEDADE, CIDADE, UF, CPF, INSCRICAO, ENDERECO "
                       "FROM TALVO.V_PROPRIEDADE_RURAL WHERE ID_PROPRIEDADE_RURAL = :Propriedade");
    // A farm without a tax id of its own shows its owner's; a farm company shows its own.
    EXPECT_EQ(rows(db(), lookup, {{QStringLiteral("Propriedade"), 1.0}}),
              QStringList{"Fazenda Boa Esperança|Sidrolândia|MS|318.442.561-04|28.900.112-3|"
                          "Estrada Vicinal Sidrolândia-Quebra Coco, Km 18"});
    // The same CPF column holds a company's CNPJ here, recognizable by its slash, so whoever
    // prints the field has to allow for both lengths.
    EXPECT_EQ(
        rows(db(), lookup, {{QStringLiteral("Propriedade"), 2.0}}),
        QStringList{"Fazenda Santa Luzia|Dourados|MS|12.345.678/0002-76|28.901.447-9|Rodovia MS-156, Km 32"});
}

TEST_F(DemoDataTest, CollectionTypeOfTheFreightInvoice) {
    // The Dorvalha layout's statement, line by line as it sends it.
    const QString sql = QStringList{"SELECT DISTINCT TMP.tipo",
                                    " FROM ( ",
                                    "SELECT EC.TIPO ",
                                    "   FROM TALVO_FIN.RELACIONAMENTO_TITULO_RECEBER RC,",
                                    "   TALVO_FIN.ESPECIE_COBRANCA EC,     ",
                                    "TALVO_FIN.TITULO_RECEBER TR    ",
                                    "  WHERE TR.ID_ESPECIE_COBRANCA = EC.ID_ESPECIE_COBRANCA ",
                                    "    AND TR.SEQUENCIAL_TITULO_RECEBER = RC.SEQUENCIAL_TITULO_RECEBER  ",
                                    "    AND RC.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_FRETE  ) TMP"}
                            .join(QLatin1Char('\n'));
    // Goes from the waybill number to its freight invoice, and from there to the collection types
    // of the receivables. A waybill without an invoice asks for invoice 0, which belongs to no
    // receivable, so the result is an empty list and not an error.
    auto typesOf = [&](int waybill) {
        const Variant invoice = db().selectValue(
            QStringLiteral(
                "SELECT SEQUENCIAL_NOTA_SAIDA_FRETE FROM TALVO.FRETES_CTRC WHERE NUMERO_CTRC = :N"),
            {{QStringLiteral("N"), waybill}});
        return rows(db(), sql,
                    {{QStringLiteral("SEQUENCIAL_NOTA_FRETE"), invoice.isNull() ? 0.0 : invoice.asFloat()}});
    };
    EXPECT_EQ(typesOf(1234), QStringList{"BL"});
    EXPECT_EQ(typesOf(1235), QStringList{"AV"});
    // An empty list has two causes in this test: waybill 1236 finds no receivable for its invoice,
    // while 503 at the end has no invoice at all.
    EXPECT_EQ(typesOf(1236), QStringList()) << "no receivable: the layout prints it as AV";
    EXPECT_EQ(typesOf(1237), QStringList{"BL"}) << "two instalments of one kind";
    EXPECT_EQ(typesOf(502), QStringList{"CT"});
    EXPECT_EQ(typesOf(503), QStringList()) << "no freight invoice";
}

TEST_F(DemoDataTest, IndicatorRulesAndConfiguration) {
    // The type id occurs twice in the statement but is bound once under its name. It is also one
    // of the selected columns, so each row carries the type it was asked for next to the yes or
    // no.
    const QString metas = QStringLiteral(
        "select m.id_meta_venda, m.descricao, :id_tipo_comissao id_tipo_comissao, "
        "case when (select count(*) from talvo_fin.comissao_variavel_indicador c "
        "where c.id_meta_venda = m.id_meta_venda and c.id_tipo_comissao = :id_tipo_comissao) > 0 "
        "then 'Sim' else 'Não' end possui_regras from talvo_ven.meta_venda m order by m.id_meta_venda");
    const QStringList forType1 = rows(db(), metas, {{QStringLiteral("id_tipo_comissao"), 1.0}});
    // An assertion rather than an expectation, because the lines below index into the list. The
    // five rows are the goals, which the statement lists whether or not they have rules.
    ASSERT_EQ(forType1.size(), 5);
    // The rows end in the bound type and the flag, so "|1|Sim" reads as type 1 with rules. The
    // goal with the lowest id has some for this type, the second has none, and so both branches of
    // the CASE are seen.
    EXPECT_TRUE(forType1[0].endsWith(QStringLiteral("|1|Sim")));
    EXPECT_TRUE(forType1[1].endsWith(QStringLiteral("|1|Não")));

    // The table is read without a condition, as a configuration with a single row.
    EXPECT_EQ(db().selectValue(QStringLiteral("SELECT UTILIZA_ICMS_ST_ANTECIPADO FROM TALVO.CONFIG_TALVO"))
                  .asInteger(),
              1);
}

} // namespace

namespace {

// The commission windows' statements, as the windows build them, run on the schema with the demo rows.
TEST_F(DemoDataTest, CommissionWindowStatementsRunOnTheSchema) {
    struct Statement {
        const char* what;
        const char* sql;
        // How many rows the statement gives for commission type 1. Zero is a real expectation too:
        // the statement must run on the schema and find nothing.
        int rowsForType1;
    };
    // Which rows survive depends on the kind of join. The type list uses LEFT JOINs, so a type
    // stays in it even when one of its kinds is null. The tax deductions use plain joins for the
    // tax type and the kind, so a deduction lacking either would drop out and change the count.
    const Statement statements[] = {
        {"type list",
         "SELECT /*PRG#4745*/ T.*, E.CODIGO_ESPECIE CODIGO_ESPECIE_COMISSAO, E.NOME "
         "DESCRICAO_ESPECIE_COMISSAO, "
         "EV.CODIGO_ESPECIE CODIGO_ESPECIE_VARIAVEL, EV.NOME DESCRICAO_ESPECIE_VARIAVEL, "
         "EP.CODIGO_ESPECIE CODIGO_ESPECIE_PAGAMENTO, EP.NOME DESCRICAO_ESPECIE_PAGAMENTO, "
         "EI.CODIGO_ESPECIE CODIGO_ESPECIE_IRRF, EI.NOME DESCRICAO_ESPECIE_IRRF, "
         "ED.CODIGO_ESPECIE CODIGO_ESPECIE_DEVOLUCAO, ED.NOME DESCRICAO_ESPECIE_DEVOLUCAO, "
         "EST.CODIGO_ESPECIE CODIGO_ESPECIE_ESTORNO, EST.NOME DESCRICAO_ESPECIE_ESTORNO, "
         "EPAT.CODIGO_ESPECIE CD_ESPECIE_PRECO_ABAIXO_TABELA, EPAT.NOME DS_ESPECIE_PRECO_ABAIXO_TABELA, "
         "EED.CODIGO_ESPECIE CODIGO_ESPECIE_ESTORNO_DEBITO, EED.NOME DESC_ESPECIE_ESTORNO_DEBITO, "
         "ECG.CODIGO_ESPECIE CODIGO_ESPECIE_CONTA_GRAFICA, ECG.NOME DESC_ESPECIE_CONTA_GRAFICA, "
         "EDG.CODIGO_ESPECIE CODIGO_ESPECIE_DEV_GNRE, EDG.NOME DESC_ESPECIE_DEV_GNRE, ESF.NOME "
         "DESC_ESPECIE_FUNDERSUL, "
         "ECT.CODIGO_ESPECIE CODIGO_CONVERSAO_TITULOS, ECT.NOME DESCRICAO_CONVERSAO_TITULOS, "
         "ET.CODIGO_ESPECIE, ET.DESCRICAO DESCRICAO_ESPECIE_TITULO, EC.DESCRICAO DESCRICAO_ESPECIE_COBRANCA, "
         "EMP.RAZAO_SOCIAL RAZAO_EMPRESA, EMP_LOCAL.RAZAO_SOCIAL RAZAO_EMP_LOCAL "
         "FROM TALVO_FIN.TIPO_COMISSAO T "
         "LEFT JOIN TALVO_FIN.ESPECIE_COMISSAO E ON E.SEQUENCIAL_ESPECIE_COMISSAO = "
         "T.SEQUENCIAL_ESPECIE_COMISSAO "
         "LEFT JOIN TALVO_FIN.ESPECIE_COMISSAO EV ON EV.SEQUENCIAL_ESPECIE_COMISSAO = "
         "T.ESPECIE_COMISSAO_VARIAVEL "
         "LEFT JOIN TALVO_FIN.ESPECIE_COMISSAO EP ON EP.SEQUENCIAL_ESPECIE_COMISSAO = "
         "T.ESPECIE_COMISSAO_PAGAMENTO "
         "LEFT JOIN TALVO_FIN.ESPECIE_COMISSAO EI ON EI.SEQUENCIAL_ESPECIE_COMISSAO = "
         "T.ESPECIE_COMISSAO_IRRF "
         "LEFT JOIN TALVO_FIN.ESPECIE_COMISSAO ED ON ED.SEQUENCIAL_ESPECIE_COMISSAO = "
         "T.ESPECIE_COMISSAO_DEVOLUCAO "
         "LEFT JOIN TALVO_FIN.ESPECIE_COMISSAO EST ON EST.SEQUENCIAL_ESPECIE_COMISSAO = "
         "T.ESPECIE_ESTORNO_LIQUIDACAO "
         "LEFT JOIN TALVO_FIN.ESPECIE_COMISSAO EPAT ON EPAT.SEQUENCIAL_ESPECIE_COMISSAO = "
         "T.ESPECIE_PRECO_ABAIXO_TABELA "
         "LEFT JOIN TALVO_FIN.ESPECIE_COMISSAO EED ON EED.SEQUENCIAL_ESPECIE_COMISSAO = "
         "T.ESPECIE_ESTORNO_DEBITO "
         "LEFT JOIN TALVO_FIN.ESPECIE_COMISSAO ECG ON ECG.SEQUENCIAL_ESPECIE_COMISSAO = "
         "T.ESPECIE_CONTA_GRAFICA "
         "LEFT JOIN TALVO_FIN.ESPECIE_COMISSAO EDG ON EDG.SEQUENCIAL_ESPECIE_COMISSAO = "
         "T.ESPECIE_COMISSAO_DEB_GNRE "
         "LEFT JOIN TALVO_FIN.ESPECIE_COMISSAO ESF ON ESF.CODIGO_ESPECIE = "
         "T.ESPECIE_COMISSAO_FUNDERSUL "
         "LEFT JOIN TALVO_FIN.ESPECIE_COMISSAO ECT ON ECT.SEQUENCIAL_ESPECIE_COMISSAO = "
         "T.ESPECIE_COMISSAO_CONVERSAO "
         "LEFT JOIN TALVO_FIN.ESPECIE_TITULO ET ON ET.SEQUENCIAL_ESPECIE_TITULO = T.SEQ_ESPECIE_TIT_MARCHANT "
         "LEFT JOIN TALVO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = "
         "T.SEQ_ESPECIE_COBRANCA_MARCHANT "
         "LEFT JOIN TALVO_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = T.CODIGO_EMPRESA_TIT_MARCHANT "
         "LEFT JOIN TALVO_FIS.EMPRESA EMP_LOCAL ON EMP_LOCAL.CODIGO_EMPRESA = "
         "T.CODIGO_EMP_LOCAL_TIT_MARCHANT "
         "WHERE T.ID_TIPO_COMISSAO = :ID_TIPO_COMISSAO ORDER BY T.ID_TIPO_COMISSAO ASC",
         1},
        {"fixed criteria",
         "select /*PRG#4746*/ F.id_criterio_comissao_fixa, F.id_tipo_comissao, F.sequencial_regiao_venda, "
         "F.sequencial_linha, F.sequencial_produto, F.codigo_cliente, cast(to_char(F.comissao) as "
         "decimal(7,2))comissao, "
         "F.sequencial_tabela_preco, R.nome nome_regiao_venda, C.razao_social razao_social_cliente, "
         "P.codigo_produto, "
         "P.descricao descricao_produto, L.codigo_linha, L.descricao descricao_linha, tp.numero_tabela, "
         "tp.descricao descricao_tabela_preco, tp.sequencial_tabela_preco "
         "from talvo_fin.criterio_comissao_fixa F "
         "left join talvo_fin.regiao_venda R on R.sequencial_regiao_venda = F.sequencial_regiao_venda "
         "left join talvo_fin.cliente C on C.codigo_cliente = F.codigo_cliente "
         "left join talvo_ven.produto P on P.sequencial_produto = F.sequencial_produto "
         "left join talvo_ven.linha L on L.sequencial_linha = F.sequencial_linha "
         "left join talvo_ven.tabela_preco tp on tp.sequencial_tabela_preco = F.sequencial_tabela_preco "
         "where F.id_tipo_comissao = :id_tipo_comissao",
         5},
        {"over-price criteria",
         "select /*PRG#4746*/ C.*, L.codigo_linha, L.descricao descricao_linha, P.codigo_condicao_pagamento, "
         "P.descricao descricao_condicao_pagamento from talvo_fin.criterio_comissao_sobre_preco C "
         "left join talvo_ven.linha L on L.sequencial_linha = C.sequencial_linha "
         "left join talvo_ven.condicao_pagamento P on P.sequencial_condicao_pagamento = "
         "C.sequencial_condicao_pagamento "
         "where C.id_tipo_comissao = :id_tipo_comissao",
         0},
        {"margin criteria",
         "select /*PRG#4746*/ C.* from talvo_fin.criterio_comissao_margem C where C.ID_TIPO_COMISSAO = "
         ":ID_TIPO_COMISSAO",
         0},
        {"tax deductions",
         "select c.id_tipo_comissao_imposto, c.id_tipo_comissao, c.codigo_tipo_imposto, "
         "c.sequencial_especie_comissao, "
         "c.aliquota, ti.descricao descricao_impostos, ec.nome descricao_especie_comissao, "
         "ec.codigo_especie, "
         "c.id_tipo_retencao_irrf, tr.codigo_retencao, tr.descricao descricao_retencao "
         "from talvo_fin.tipo_comissao_imposto c "
         "join talvo_fis.tipo_imposto ti on ti.codigo_tipo_imposto = c.codigo_tipo_imposto "
         "join talvo_fin.especie_comissao ec on ec.sequencial_especie_comissao = "
         "c.sequencial_especie_comissao "
         "left join talvo_fis.tipo_retencao_irrf tr on tr.id_tipo_retencao_irrf = c.id_tipo_retencao_irrf "
         "where c.id_tipo_comissao = :id_tipo_comissao",
         2},
        {"older variable rules",
         "select /*PRG#4746*/ V.*, L.descricao descricao_linha, L.codigo_linha, E.codigo_especie \"Código\", "
         "E.nome \"Espécie\" from TALVO_FIN.TIPO_COMISSAO_VARIAVEL V "
         "left join TALVO_VEN.LINHA L on L.sequencial_linha = V.sequencial_linha "
         "left join TALVO_FIN.ESPECIE_COMISSAO E on E.sequencial_especie_comissao = "
         "V.sequencial_especie_comissao "
         "where V.Id_Tipo_Comissao = :ID_Tipo_Comissao",
         2},
        {"volume bands",
         "select t.id_comissao_variavel_volume, t.id_meta_venda, t.id_tipo_Comissao, t.faixa_inicial, "
         "t.faixa_final, "
         "cast(to_char(t.aliquota) as decimal(7,2))aliquota, t.base_calculo, t.sequencial_especie_comissao, "
         "m.descricao meta_venda_descricao, e.nome especie_descricao, e.codigo_especie especie_codigo, "
         "case t.base_calculo when 'P' then 'Sobre Peso Vendido' when 'V' then 'Sobre Valor Vendido' "
         "when 'Q' then 'Sobre Quantidade Vendida' end base_calculo_descricao "
         "from talvo_fin.comissao_variavel_volume t "
         "left join talvo_ven.meta_Venda m on m.id_meta_venda = t.id_meta_venda "
         "left join talvo_fin.especie_comissao e on e.sequencial_especie_comissao = "
         "t.sequencial_especie_comissao "
         "where t.id_tipo_comissao = :id_tipo_comissao order by t.faixa_inicial",
         2},
        {"indicator bands",
         "select id_comissao_variavel_indicador, id_meta_venda, faixa_inicial, faixa_final, aliquota, "
         "tipo_comissao, cor, "
         "id_tipo_comissao from talvo_fin.comissao_variavel_indicador where id_meta_venda = 1 and "
         "id_tipo_comissao = "
         ":id_tipo_comissao order by faixa_inicial",
         3},
    };
    // One set of parameters serves every statement although they spell the name as
    // ID_TIPO_COMISSAO, id_tipo_comissao and ID_Tipo_Comissao: bound names match without regard to
    // case.
    for (const Statement& s : statements) {
        QStringList result;
        // A database error becomes a text here, so one failing statement is reported by its name
        // and the others still run.
        const QString error = errorOf([&] {
            result = rows(db(), QString::fromUtf8(s.sql), {{QStringLiteral("id_tipo_comissao"), 1.0}});
        });
        EXPECT_EQ(error, QString()) << s.what;
        EXPECT_EQ(result.size(), s.rowsForType1) << s.what;
    }
    // The list shows the kinds' codes, not their sequential numbers.
    const QStringList type1 =
        rows(db(), QString::fromUtf8(statements[0].sql), {{QStringLiteral("ID_TIPO_COMISSAO"), 1.0}});
    // The row is taken apart by index below, so the test stops here if the type is missing.
    ASSERT_EQ(type1.size(), 1);
    // The fields appear in the order of the select list, so the code and name of the fixed kind
    // are directly followed by those of the variable kind. The stored number for code 10 is
    // sequential 1, so "|10|" can only come from the joined table.
    EXPECT_TRUE(type1[0].contains(
        QStringLiteral("|10|COMISSÃO FIXA SOBRE VENDAS|11|COMISSÃO VARIÁVEL SOBRE VENDAS|")))
        << type1[0].toStdString();
    // This join runs over CODIGO_ESPECIE where the other kinds use the sequential number. Joined
    // like the others, the column would show another kind's name or none.
    EXPECT_TRUE(type1[0].contains(QStringLiteral("|DESCONTO FUNDERSUL|")))
        << "the Fundersul kind by its code";
}

} // namespace

namespace {

// The type list in the host's own notation (Oracle outer-join marks, some written on the right) gives the
// rows of the same list written with LEFT JOINs, also wrapped as the list window wraps it.
TEST_F(DemoDataTest, TypeListWithOuterJoinMarksGivesTheLeftJoinRows) {
    // Both forms of the statement share this text, so a difference in the results can come only
    // from the joins. The blank at its end matters: the second form appends FROM directly.
    const QString columns = QStringLiteral(
        "T.*, E.CODIGO_ESPECIE CODIGO_ESPECIE_COMISSAO, E.NOME DESCRICAO_ESPECIE_COMISSAO, "
        "EV.CODIGO_ESPECIE CODIGO_ESPECIE_VARIAVEL, EV.NOME DESCRICAO_ESPECIE_VARIAVEL, "
        "EP.CODIGO_ESPECIE CODIGO_ESPECIE_PAGAMENTO, EP.NOME DESCRICAO_ESPECIE_PAGAMENTO, "
        "EI.CODIGO_ESPECIE CODIGO_ESPECIE_IRRF, EI.NOME DESCRICAO_ESPECIE_IRRF, "
        "ED.CODIGO_ESPECIE CODIGO_ESPECIE_DEVOLUCAO, ED.NOME DESCRICAO_ESPECIE_DEVOLUCAO, "
        "EST.CODIGO_ESPECIE CODIGO_ESPECIE_ESTORNO, EST.NOME DESCRICAO_ESPECIE_ESTORNO, "
        "EPAT.CODIGO_ESPECIE CD_ESPECIE_PRECO_ABAIXO_TABELA, EPAT.NOME DS_ESPECIE_PRECO_ABAIXO_TABELA, "
        "EED.CODIGO_ESPECIE CODIGO_ESPECIE_ESTORNO_DEBITO, EED.NOME DESC_ESPECIE_ESTORNO_DEBITO, "
        "ECG.CODIGO_ESPECIE CODIGO_ESPECIE_CONTA_GRAFICA, ECG.NOME DESC_ESPECIE_CONTA_GRAFICA, "
        "EDG.CODIGO_ESPECIE CODIGO_ESPECIE_DEV_GNRE, EDG.NOME DESC_ESPECIE_DEV_GNRE, ESF.NOME "
        "DESC_ESPECIE_FUNDERSUL, ECT.CODIGO_ESPECIE CODIGO_CONVERSAO_TITULOS, ECT.NOME "
        "DESCRICAO_CONVERSAO_TITULOS, ET.CODIGO_ESPECIE, ET.DESCRICAO DESCRICAO_ESPECIE_TITULO, EC.DESCRICAO "
        "DESCRICAO_ESPECIE_COBRANCA, EMP.RAZAO_SOCIAL RAZAO_EMPRESA, EMP_LOCAL.RAZAO_SOCIAL "
        "RAZAO_EMP_LOCAL ");
    // The (+) stands on the side that may have no partner. In two conditions, for EI and EMP, that
    // side is on the right of the equals sign, so the translation has to go by the mark and not by
    // the position.
    const QString marked =
        QStringLiteral("SELECT /*PRG#4745*/ ") + columns +
        QStringLiteral("\n  FROM TALVO_FIN.TIPO_COMISSAO T, TALVO_FIN.ESPECIE_COMISSAO E, "
                       "TALVO_FIN.ESPECIE_COMISSAO EV,\n"
                       "       TALVO_FIN.ESPECIE_COMISSAO EP, TALVO_FIN.ESPECIE_COMISSAO EI, "
                       "TALVO_FIN.ESPECIE_COMISSAO ED,\n"
                       "       TALVO_FIN.ESPECIE_COMISSAO EST, TALVO_FIN.ESPECIE_COMISSAO EPAT, "
                       "TALVO_FIN.ESPECIE_COMISSAO "
                       "EED,\n"
                       "       TALVO_FIN.ESPECIE_COMISSAO ECG, TALVO_FIN.ESPECIE_COMISSAO EDG, "
                       "TALVO_FIN.ESPECIE_COMISSAO ESF,\n"
                       "       TALVO_FIN.ESPECIE_COMISSAO ECT, TALVO_FIN.ESPECIE_TITULO ET, "
                       "TALVO_FIN.ESPECIE_COBRANCA EC,\n"
                       "       TALVO_FIS.EMPRESA EMP, TALVO_FIS.EMPRESA EMP_LOCAL\n"
                       " WHERE E.SEQUENCIAL_ESPECIE_COMISSAO(+) = T.SEQUENCIAL_ESPECIE_COMISSAO\n"
                       "   AND EV.SEQUENCIAL_ESPECIE_COMISSAO(+) = T.ESPECIE_COMISSAO_VARIAVEL\n"
                       "   AND EP.SEQUENCIAL_ESPECIE_COMISSAO(+) = T.ESPECIE_COMISSAO_PAGAMENTO\n"
                       "   AND T.ESPECIE_COMISSAO_IRRF = EI.SEQUENCIAL_ESPECIE_COMISSAO(+)\n"
                       "   AND ED.SEQUENCIAL_ESPECIE_COMISSAO(+) = T.ESPECIE_COMISSAO_DEVOLUCAO\n"
                       "   AND EST.SEQUENCIAL_ESPECIE_COMISSAO(+) = T.ESPECIE_ESTORNO_LIQUIDACAO\n"
                       "   AND EPAT.SEQUENCIAL_ESPECIE_COMISSAO(+) = T.ESPECIE_PRECO_ABAIXO_TABELA\n"
                       "   AND EED.SEQUENCIAL_ESPECIE_COMISSAO(+) = T.ESPECIE_ESTORNO_DEBITO\n"
                       "   AND ECG.SEQUENCIAL_ESPECIE_COMISSAO(+) = T.ESPECIE_CONTA_GRAFICA\n"
                       "   AND EDG.SEQUENCIAL_ESPECIE_COMISSAO(+) = T.ESPECIE_COMISSAO_DEB_GNRE\n"
                       "   AND ESF.SEQUENCIAL_ESPECIE_COMISSAO(+) = T.ESPECIE_COMISSAO_FUNDERSUL\n"
                       "   AND ECT.SEQUENCIAL_ESPECIE_COMISSAO(+) = T.ESPECIE_COMISSAO_CONVERSAO\n"
                       "   AND ET.SEQUENCIAL_ESPECIE_TITULO(+) = T.SEQ_ESPECIE_TIT_MARCHANT\n"
                       "   AND EC.ID_ESPECIE_COBRANCA(+) = T.SEQ_ESPECIE_COBRANCA_MARCHANT\n"
                       "   AND T.CODIGO_EMPRESA_TIT_MARCHANT = EMP.CODIGO_EMPRESA(+)\n"
                       "   AND EMP_LOCAL.CODIGO_EMPRESA(+) = T.CODIGO_EMP_LOCAL_TIT_MARCHANT\n"
                       " ORDER BY T.ID_TIPO_COMISSAO ASC");
    QString joined = QStringLiteral("SELECT ") + columns + QStringLiteral("FROM TALVO_FIN.TIPO_COMISSAO T");
    // One entry for each outer-join condition above, sixteen in all. The two lists have to be
    // changed together: key is the column of the joined table and column the one of T.
    const struct {
        const char* table;
        const char* alias;
        const char* key;
        const char* column;
    } joins[] = {
        {"TALVO_FIN.ESPECIE_COMISSAO", "E", "SEQUENCIAL_ESPECIE_COMISSAO", "SEQUENCIAL_ESPECIE_COMISSAO"},
        {"TALVO_FIN.ESPECIE_COMISSAO", "EV", "SEQUENCIAL_ESPECIE_COMISSAO", "ESPECIE_COMISSAO_VARIAVEL"},
        {"TALVO_FIN.ESPECIE_COMISSAO", "EP", "SEQUENCIAL_ESPECIE_COMISSAO", "ESPECIE_COMISSAO_PAGAMENTO"},
        {"TALVO_FIN.ESPECIE_COMISSAO", "EI", "SEQUENCIAL_ESPECIE_COMISSAO", "ESPECIE_COMISSAO_IRRF"},
        {"TALVO_FIN.ESPECIE_COMISSAO", "ED", "SEQUENCIAL_ESPECIE_COMISSAO", "ESPECIE_COMISSAO_DEVOLUCAO"},
        {"TALVO_FIN.ESPECIE_COMISSAO", "EST", "SEQUENCIAL_ESPECIE_COMISSAO", "ESPECIE_ESTORNO_LIQUIDACAO"},
        {"TALVO_FIN.ESPECIE_COMISSAO", "EPAT", "SEQUENCIAL_ESPECIE_COMISSAO", "ESPECIE_PRECO_ABAIXO_TABELA"},
        {"TALVO_FIN.ESPECIE_COMISSAO", "EED", "SEQUENCIAL_ESPECIE_COMISSAO", "ESPECIE_ESTORNO_DEBITO"},
        {"TALVO_FIN.ESPECIE_COMISSAO", "ECG", "SEQUENCIAL_ESPECIE_COMISSAO", "ESPECIE_CONTA_GRAFICA"},
        {"TALVO_FIN.ESPECIE_COMISSAO", "EDG", "SEQUENCIAL_ESPECIE_COMISSAO", "ESPECIE_COMISSAO_DEB_GNRE"},
        {"TALVO_FIN.ESPECIE_COMISSAO", "ESF", "SEQUENCIAL_ESPECIE_COMISSAO", "ESPECIE_COMISSAO_FUNDERSUL"},
        {"TALVO_FIN.ESPECIE_COMISSAO", "ECT", "SEQUENCIAL_ESPECIE_COMISSAO", "ESPECIE_COMISSAO_CONVERSAO"},
        {"TALVO_FIN.ESPECIE_TITULO", "ET", "SEQUENCIAL_ESPECIE_TITULO", "SEQ_ESPECIE_TIT_MARCHANT"},
        {"TALVO_FIN.ESPECIE_COBRANCA", "EC", "ID_ESPECIE_COBRANCA", "SEQ_ESPECIE_COBRANCA_MARCHANT"},
        {"TALVO_FIS.EMPRESA", "EMP", "CODIGO_EMPRESA", "CODIGO_EMPRESA_TIT_MARCHANT"},
        {"TALVO_FIS.EMPRESA", "EMP_LOCAL", "CODIGO_EMPRESA", "CODIGO_EMP_LOCAL_TIT_MARCHANT"},
    };
    // The alias fills %2 in two places. The second entry, for example, gives " LEFT JOIN
    // TALVO_FIN.ESPECIE_COMISSAO EV ON EV.SEQUENCIAL_ESPECIE_COMISSAO =
    // T.ESPECIE_COMISSAO_VARIAVEL".
    for (const auto& j : joins)
        joined += QStringLiteral(" LEFT JOIN %1 %2 ON %2.%3 = T.%4")
                      .arg(QLatin1String(j.table), QLatin1String(j.alias), QLatin1String(j.key),
                           QLatin1String(j.column));
    joined += QStringLiteral(" ORDER BY T.ID_TIPO_COMISSAO ASC");

    const QStringList expected = rows(db(), joined);
    // The descending check below needs more than one row, since a list with a single row equals
    // its own reverse.
    ASSERT_GE(expected.size(), 3);
    // Two separators side by side are an empty field. If every join found a partner, a translation
    // that dropped the outer marks would give the same rows and the comparison would prove
    // nothing.
    EXPECT_TRUE(std::any_of(expected.begin(), expected.end(), [](const QString& row) {
        return row.contains(QLatin1String("||"));
    })) << "the demo data should hold a type with a missing joined row";
    // The lists are compared in order, so the ORDER BY of the marked form is checked along with
    // its rows.
    EXPECT_EQ(rows(db(), marked), expected);
    QStringList descending = expected;
    std::reverse(descending.begin(), descending.end());
    // The whole marked statement, with its own ORDER BY, becomes a subquery among comments. The
    // outer order has to win, which shows as the exact reverse because each type has an id of its
    // own.
    EXPECT_EQ(rows(db(), QStringLiteral("SELECT * FROM (\n%1\n) X\n/* Clausula WHERE */\nWHERE 1 = 1\n"
                                        "/* Clausula ORDER BY */\nORDER BY X.ID_TIPO_COMISSAO DESC")
                             .arg(marked)),
              descending);
}

} // namespace

namespace {

// The demo rows are loaded as a script, past the checks of the declared sizes: they must fit anyway, or
// the first update of such a row would fail on the size of what it did not change.
TEST_F(DemoDataTest, EveryValueFitsItsDeclaredSize) {
    const db::RoutineScope own; // the role passwords are checked too
    QStringList tooLarge;
    int checked = 0;
    // Walks through every table of the SQLite file, leaving out those SQLite keeps for itself, so
    // a table added to the schema is checked without a change here.
    for (const QString& table :
         rows(db(), QStringLiteral("select name from sqlite_master where type = 'table' and name not like "
                                   "'sqlite%' order by name"))) {
        // The query glues name and declared type into one text. The first section up to the bar is
        // the name and the rest is the type, such as NUMBER(7,2), from which the limit is worked
        // out.
        for (const QString& column : rows(db(), QStringLiteral("select name || '|' || type from "
                                                               "pragma_table_info('%1')")
                                                    .arg(table))) {
            const QString name = column.section(QLatin1Char('|'), 0, 0);
            const db::DeclaredSizes::Limit limit =
                db::DeclaredSizes::limitOf(column.section(QLatin1Char('|'), 1));
            // The condition selects the values that do not fit. For a number, the value is rounded
            // to its scale first and then compared with 10 to the power of precision minus scale:
            // for NUMBER(7,2) that is 10^5, so 99999.99 fits and 99999.996 does not, as it rounds
            // to 100000. The bound is written without decimals or exponent. Columns with any other
            // kind of limit are skipped.
            QString condition;
            if (limit.kind == 'T')
                condition = QStringLiteral("length(\"%1\") > %2").arg(name).arg(limit.length);
            else if (limit.kind == 'N')
                condition = QStringLiteral("abs(round(\"%1\", %2)) >= %3")
                                .arg(name)
                                .arg(limit.scale)
                                .arg(std::pow(10.0, limit.precision - limit.scale), 0, 'f', 0);
            else
                continue;
            ++checked;
            // A null gives a null condition, so it is not counted as too large. Offending columns
            // are collected rather than reported singly, so one run names them all.
            if (count(db(), QStringLiteral("select count(*) from \"%1\" where %2").arg(table, condition)) > 0)
                tooLarge << table + QLatin1Char('.') + name;
        }
    }
    // Guards against a test that passes because nothing was examined, for instance when no
    // declared type is recognized any more.
    EXPECT_GT(checked, 50);
    EXPECT_EQ(tooLarge, QStringList());
}

} // namespace

// The check run after every end-to-end script: a clean database passes, a text planted in a NUMBER
// column and a bare date in a DATE column are both named.
TEST(StoredTypesTest, NamesNumberAndDateColumnsHoldingAnotherKind) {
    // Uses a database of its own, because the updates below would spoil the one the other tests
    // share.
    auto db = hostdb::openMemoryDatabase(true);
    EXPECT_EQ(hostdb::StoredTypes::mismatches(*db), QStringList());
    // execNative() takes the statements as SQLite sees them, where schema and table are joined by
    // two underscores. The text '0,4' has a decimal comma, so SQLite cannot turn it into a number
    // and keeps it as text. The 1.5 in the middle is a proper number and serves as the
    // counter-check.
    db->execNative(QStringLiteral("UPDATE TALVO_FIN__COMISSAO_VARIAVEL_VOLUME SET ALIQUOTA = '0,4' "
                                  "WHERE ID_COMISSAO_VARIAVEL_VOLUME = 1;"
                                  "UPDATE TALVO_FIN__TIPO_COMISSAO_IMPOSTO SET ALIQUOTA = 1.5;"
                                  "UPDATE TALVO__FRETES_CTRC SET DATA_EMISSAO = '2025-03-05';"));
    const QStringList found = hostdb::StoredTypes::mismatches(*db);
    // Exactly two findings: the column that was set to 1.5 must not be among them. The names come
    // back with a dot, as the host writes them.
    ASSERT_EQ(found.size(), 2) << found.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(found[0],
              "TALVO_FIN.COMISSAO_VARIAVEL_VOLUME.ALIQUOTA: 1 value(s) of another kind, e.g. '0,4'");
    // Only the beginning is compared, since the update hit every waybill and the reported count
    // would follow the number of demo rows.
    EXPECT_TRUE(found[1].startsWith("TALVO.FRETES_CTRC.DATA_EMISSAO: ")) << found[1].toStdString();
    // The kind is read from the declared type alone; the precision in brackets does not matter.
    EXPECT_EQ(hostdb::StoredTypes::kindOf(QStringLiteral("NUMBER(7,2)")), hostdb::StoredTypes::Kind::Number);
    EXPECT_EQ(hostdb::StoredTypes::kindOf(QStringLiteral("DATE")), hostdb::StoredTypes::Kind::Date);
    EXPECT_EQ(hostdb::StoredTypes::kindOf(QStringLiteral("VARCHAR2(10)")), hostdb::StoredTypes::Kind::Other);
}

// A demo database file is built beside the former one and takes its place only when complete.
TEST(DemoDatabaseFile, AFailedInitKeepsTheFormerDatabase) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("host.db"));
    hostdb::initDemoDatabaseFile(path);
    // A table of the former database's own tells it from a new one.
    Connection::open(path)->execNative(QStringLiteral("CREATE TABLE MARCA (X INTEGER);"));
    // Opens a new connection on each call, so it looks at the file that is at the path now and not
    // at one opened before a replacement.
    const auto former = [&] {
        auto connection = Connection::open(path);
        return connection
                   ->selectValue(QStringLiteral("SELECT COUNT(*) FROM SQLITE_MASTER WHERE NAME = 'MARCA'"))
                   .asInteger() == 1;
    };
    // Shows that the marker is found at all; without this, the check after the failure would say
    // little.
    ASSERT_TRUE(former());
    {
        // The limit of 65536 bytes is too small for the demo database, so building it fails while
        // it is being written. The block ends the limit before the later initialization, which
        // needs the full size.
        FileSizeLimit limit(64 * 1024);
        EXPECT_THROW(hostdb::initDemoDatabaseFile(path), db::EDatabaseError);
    }
    EXPECT_TRUE(former()) << "the former database was lost";
    // Only the database itself may be left in the folder, so the unfinished file has been removed
    // as well.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("host.db")});

    // The counterpart: an initialization that succeeds does replace the file, and the marker table
    // goes with the former one.
    hostdb::initDemoDatabaseFile(path);
    EXPECT_FALSE(former());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("host.db")});
}

// The demo database holds the users' rights and the companies' data: nobody else may read it, nor list
// a folder made for it.
TEST(DemoDatabaseFile, IsItsOwnersOnly) {
    // Gives the permission bits without the file type. If the file cannot be read it returns
    // 07777, a mode that none of the checks expects, so a missing file fails instead of passing.
    const auto modeOf = [](const QString& path) {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 07777u;
    };
    QTemporaryDir dir;
    // Opened to others on purpose, so that the check near the end can tell whether an existing
    // folder was touched.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    // With this mask a file created in the ordinary way gets 0666 less 022 = 0644 and a folder
    // 0755. The 0600 and 0700 below can therefore not come from the surroundings. The mask belongs
    // to the whole process, so the former one is kept and put back.
    const mode_t formerMask = ::umask(022);
    // Neither "dados" nor "talvo" exists yet, so the initialization has to create two levels, and
    // both are checked.
    const QString fresh = dir.filePath(QStringLiteral("dados/talvo/demo.db"));
    hostdb::initDemoDatabaseFile(fresh);
    // The second case is a file that is already there and readable by others: the new database
    // must not take over its mode.
    const QString existing = dir.filePath(QStringLiteral("host.db"));
    {
        QFile former(existing);
        ASSERT_TRUE(former.open(QIODevice::WriteOnly));
    }
    ASSERT_EQ(::chmod(QFile::encodeName(existing).constData(), 0644), 0);
    hostdb::initDemoDatabaseFile(existing);
    ::umask(formerMask);

    EXPECT_EQ(modeOf(fresh), 0600u);
    EXPECT_EQ(modeOf(existing), 0600u);
    EXPECT_EQ(modeOf(dir.filePath(QStringLiteral("dados"))), 0700u);
    EXPECT_EQ(modeOf(dir.filePath(QStringLiteral("dados/talvo"))), 0700u);
    EXPECT_EQ(modeOf(dir.path()), 0755u) << "a folder that was there is left as it was";
    // The strict mode must leave the owner able to use the database, so it is opened and read once
    // more.
    EXPECT_GT(Connection::open(fresh)
                  ->selectValue(QStringLiteral("SELECT COUNT(*) FROM TALVO_FIN.TIPO_COMISSAO"))
                  .asInteger(),
              0);
}
