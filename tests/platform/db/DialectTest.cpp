#include "DbFixture.h"

#include "db/Clock.h"
#include "db/FaultInjection.h"
#include "db/SqlTranslator.h"
#include "db/StatementTrace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace talvo;
using namespace talvo::db;

namespace {

struct ValueCase {
    const char* sql;
    const char* expected;
};

} // namespace

class DialectValues : public DbFixture,
                      public ::testing::WithParamInterface<std::tuple<Connection::Engine, ValueCase>> {
protected:
    Connection::Engine engine() const override { return std::get<0>(GetParam()); }
};

TEST_P(DialectValues, FirstRowAsOracleGivesIt) {
    const ValueCase& c = std::get<1>(GetParam());
    EXPECT_EQ(firstRow(QString::fromUtf8(c.sql)), QString::fromUtf8(c.expected)) << c.sql;
}

INSTANTIATE_TEST_SUITE_P(
    Constructs, DialectValues,
    ::testing::Combine(
        bothEngines(),
        ::testing::Values(
            ValueCase{"select NVL(NULL, 5) X from DUAL", "5"},
            ValueCase{"select nvl('', 'vazio') from dual", "vazio"},
            ValueCase{"select 7 / 2 from dual", "3,5"}, ValueCase{"select to_char(5, '09') from dual", " 05"},
            ValueCase{"select to_char(-5, '09') from dual", "-05"},
            ValueCase{"select to_char(12) from dual", "12"},
            ValueCase{"select to_char(1234.5, '9999.99') from dual", " 1234.50"},
            ValueCase{"select to_char(to_date('05/03/2024', 'DD-MM-YYYY'), 'DD/MM/YYYY') from dual",
                      "05/03/2024"},
            ValueCase{"select CAST(10 / 3 AS DECIMAL(7,2)) from dual", "3,33"},
            ValueCase{"select 'a' || NULL || 'b' || 1 from dual", "ab1"},
            ValueCase{"select NULL || '' X from dual", "<null>"},
            // Numbers become text as Oracle writes them: no leading zero, no trailing zeros.
            ValueCase{
                "select 0.1 || '/' || -0.5 || '/' || 2.50 || '/' || 0 || '/' || to_char(0.65) from dual",
                ".1/-.5/2.5/0/.65"},
            ValueCase{"select codigo_especie / 1000 || '/' || codigo_especie from talvo_fin.especie_comissao "
                      "where sequencial_especie_comissao = 1",
                      ".101/101"},
            ValueCase{"select '('||to_char(codigo_empresa,'09')||') '||razao_social from talvo_fis.empresa "
                      "where codigo_empresa = 7",
                      "( 07) Laticínios Vale"},
            ValueCase{"select substr('abcdef', 0, 2), substr('abcdef', -2), substr('abc', 5) from dual",
                      "ab|ef|<null>"},
            ValueCase{"select count(*) from (select 'F' codigo from dual union all select 'V' from dual)",
                      "2"},
            ValueCase{"select case when 1 = 1 then 'sim' else 'não' end from dual", "sim"},
            // An outer join to the last of several tables names the first one.
            ValueCase{"select count(*), count(e.nome) from talvo_fin.tipo_comissao t, talvo_fis.empresa emp, "
                      "talvo_fin.especie_comissao e where emp.codigo_empresa = 7 "
                      "and e.sequencial_especie_comissao(+) = t.sequencial_especie_comissao",
                      "2|1"},
            ValueCase{"select count(*) from talvo_fin.especie_comissao where nome like 'comissão%'", "0"},
            ValueCase{"select count(*) from talvo_fin.especie_comissao where nome like 'Comissão%'", "1"},
            ValueCase{"select upper(nome), lower('ÁÉÇ') from talvo_fin.especie_comissao where "
                      "sequencial_especie_comissao = 3",
                      "CONTA GRÁFICA|áéç"},
            ValueCase{"select * from (select 1 a from dual)", "1"},
            ValueCase{"SELECT X.A FROM (select 1 a from dual) X", "1"},
            ValueCase{"select \"nome\" from TALVO_FIN.Especie_Comissao where \"CODIGO_ESPECIE\" = 101",
                      "Comissão Fixa"},
            ValueCase{"select count(*) from talvo_fin.especie_comissao where nome = ''", "0"},
            ValueCase{"select TALVO.PERMISSAO_EMPRESA(EMPRESA.CODIGO_EMPRESA) P from talvo_fis.empresa "
                      "order by codigo_empresa",
                      "1"},
            ValueCase{"select e.nome, t.descricao from talvo_fin.tipo_comissao t left join "
                      "talvo_fin.especie_comissao "
                      "e "
                      "on e.sequencial_especie_comissao = t.sequencial_especie_comissao where "
                      "t.id_tipo_comissao = 2",
                      "<null>|Representante"},
            ValueCase{"select decode(2, 1, 'um', 2, 'dois', 'outro') from dual", "dois"},
            ValueCase{"select to_char(trunc(to_date('05/03/2024 10:20:30', 'DD/MM/YYYY HH24:MI:SS')), "
                      "'DD/MM/YYYY HH24:MI:SS') from dual",
                      "05/03/2024 00:00:00"})),
    engineAndIndex);

TEST_F(DbFixture, ResultColumnsAreNamedAsOracleNamesThem) {
    conn->execNative(QStringLiteral("CREATE TABLE TALVO__MIXED(codigo NUMBER, Nome VARCHAR2(10));"));
    EXPECT_EQ(columnNames(QStringLiteral("select SYSDATE \"Data\" from dual")), QStringList{"Data"});
    EXPECT_EQ(columnNames(QStringLiteral("select RAZAO_SOCIAL nome from TALVO_FIS.EMPRESA")),
              QStringList{"NOME"});
    EXPECT_EQ(columnNames(QStringLiteral("select * from talvo.mixed")), (QStringList{"CODIGO", "NOME"}));
    EXPECT_EQ(columnNames(QStringLiteral("select * from (select 1 \"x\", 2 y from dual) T")),
              (QStringList{"x", "Y"}));
    EXPECT_EQ(columnNames(QStringLiteral("select sysdate, count(*) from dual")),
              (QStringList{"SYSDATE", "COUNT(*)"}));
    EXPECT_EQ(columnNames(QStringLiteral("select TALVO.PKG_TALVO.Get_Empresa EMPRESA from dual")),
              QStringList{"EMPRESA"});
}

TEST_F(DbFixture, ColumnTypesFollowOracleTypes) {
    auto cursor = conn->query(QStringLiteral(
        "select id_tipo_comissao, descricao, data_cadastro, obs, logo, sysdate agora, 1 + 1 soma, 'x' texto "
        "from talvo_fin.tipo_comissao order by 1"));
    const QList<TFieldType> expected{ftFloat, ftString,   ftDateTime, ftMemo,
                                     ftBlob,  ftDateTime, ftFloat,    ftString};
    ASSERT_EQ(cursor->columnCount(), expected.size());
    for (int i = 0; i < cursor->columnCount(); ++i)
        EXPECT_EQ(cursor->columnType(i), expected[i]) << cursor->columnName(i).toStdString();
    EXPECT_EQ(cursor->columnSize(1), 60);
    ASSERT_TRUE(cursor->next());
    EXPECT_EQ(cursor->value(0), Variant(1.0));
    EXPECT_EQ(cursor->value(2), Variant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))));
}

TEST_F(DbFixture, ToDateAcceptsOtherSeparatorsAndRejectsBadDates) {
    const QDateTime expected(QDate(2024, 3, 5), QTime(0, 0));
    for (const char* text : {"05/03/2024", "05-03-2024", "5.3.2024"}) {
        const Variant v = conn->selectValue(QStringLiteral("select TO_DATE(:d, 'DD-MM-YYYY') from dual"),
                                            {{QStringLiteral("d"), Variant(text)}});
        EXPECT_EQ(v.asDateTime(), expected) << text;
    }
    for (const char* bad : {"32/03/2024", "05/13/2024", "05/03/2024 x"})
        EXPECT_THROW(conn->selectValue(QStringLiteral("select TO_DATE(:d, 'DD-MM-YYYY') from dual"),
                                       {{QStringLiteral("d"), Variant(bad)}}),
                     EDatabaseError)
            << bad;
}

TEST_P(OnBothEngines, SysdateFollowsTheClockOffset) {
    setClockOffset(-3 * 3600);
    const QDateTime db = conn->selectValue(QStringLiteral("select SYSDATE \"Data\" from DUAL")).asDateTime();
    setClockOffset(0);
    const qint64 diff = db.secsTo(QDateTime::currentDateTime());
    EXPECT_GE(diff, 3 * 3600 - 2);
    EXPECT_LE(diff, 3 * 3600 + 2);
    EXPECT_EQ(db.time().msec(), 0);
}

TEST_P(OnBothEngines, SequencesHandOutTheNextValue) {
    const QString sql = QStringLiteral("SELECT Talvo_Fin.SQ_Tipo_comissao.NEXTVAL SEQUENCIAL FROM DUAL");
    EXPECT_EQ(conn->selectValue(sql), Variant(11.0));
    EXPECT_EQ(conn->selectValue(sql), Variant(12.0));
    try {
        conn->selectValue(QStringLiteral("SELECT talvo_fin.sq_nada.NEXTVAL FROM DUAL"));
        FAIL() << "unknown sequence accepted";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.message().startsWith("ORA-02289")) << e.message().toStdString();
    }
}

TEST_P(OnBothEngines, RoutinesRunAsFunctionsAndInBlocks) {
    conn->execute(QStringLiteral("BEGIN TALVO.PKG_TALVO.SET_EMPRESA(:empresa); END;"),
                  {{QStringLiteral("empresa"), Variant(7.0)}});
    EXPECT_EQ(firstRow(QStringLiteral("select TALVO.PKG_TALVO.Get_Empresa EMPRESA from dual")), "7");
    EXPECT_EQ(firstRow(QStringLiteral("select talvo.pkg_talvo.get_empresa() from dual")), "7");
    EXPECT_EQ(firstRow(QStringLiteral("SELECT RAZAO_SOCIAL FROM TALVO_FIS.EMPRESA\n"
                                      " WHERE CODIGO_EMPRESA = TALVO.PKG_TALVO.GET_EMPRESA")),
              "Laticínios Vale");

    // Pieces joined without separators: the procedure call and the DML run as one block.
    conn->execute(QStringLiteral("BEGIN  TALVO.PKG_TALVO.SET_EMPRESA(1);  DELETE TALVO_FIN.TIPO_COMISSAO "
                                 "WHERE ID_TIPO_COMISSAO = 2;END;"));
    EXPECT_EQ(firstRow(QStringLiteral("select talvo.pkg_talvo.get_empresa from dual")), "1");
    EXPECT_EQ(firstRow(QStringLiteral("select count(*) from talvo_fin.tipo_comissao")), "1");
}

TEST_P(OnBothEngines, AFailingBlockUndoesItsEarlierStatements) {
    try {
        conn->execute(
            QStringLiteral("BEGIN DELETE TALVO_FIN.TIPO_COMISSAO; TALVO.PKG_ERRO.RAISE('falhou'); END;"));
        FAIL() << "routine error swallowed";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.message(), "ORA-20001: falhou");
        EXPECT_EQ(e.oracleCode(), 20001);
    }
    EXPECT_EQ(firstRow(QStringLiteral("select count(*) from talvo_fin.tipo_comissao")), "2");
}

// A function may be called anywhere; a procedure changes data or the session and runs only as the call
// statement of a block: inside a query, wherever the text came from, it is refused before it runs.
TEST_P(OnBothEngines, ProceduresRunOnlyAsCallStatements) {
    conn->execute(QStringLiteral("BEGIN TALVO.PKG_TALVO.SET_EMPRESA(7); END;"));
    struct Case {
        const char* sql;
        const char* error; // nullptr: runs
    };
    std::vector<Case> cases{
        {"SELECT TALVO.PKG_TALVO.GET_EMPRESA FROM DUAL", nullptr},
        {"SELECT COUNT(*) FROM TALVO_FIS.EMPRESA WHERE TALVO.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1", nullptr},
        {"SELECT * FROM TALVO_FIN.TIPO_COMISSAO WHERE TALVO.PKG_TALVO.SET_EMPRESA(1) IS NULL", "ORA-06553"},
        {"SELECT TALVO.PKG_ERRO.RAISE('x') FROM DUAL", "ORA-06553"},
        {"SELECT COUNT(*) FROM TALVO_FIN.TIPO_COMISSAO WHERE ID_TIPO_COMISSAO IN "
         "(SELECT TALVO.PKG_TALVO.SET_EMPRESA(1) FROM DUAL)",
         "ORA-06553"},
        {"BEGIN DELETE TALVO_FIN.TIPO_COMISSAO WHERE TALVO.PKG_TALVO.SET_EMPRESA(1) IS NULL; END;",
         "ORA-06553"},
    };
    if (GetParam() == talvo::db::Connection::Engine::Embedded) {
        // The driver's own calling function named in a text is no way around it.
        cases.push_back({"SELECT talvo_call('TALVO.PKG_TALVO.SET_EMPRESA', 1) FROM DUAL", "ORA-06553"});
        cases.push_back({"SELECT talvo_call('talvo.pkg_talvo.set_empresa', 1) FROM DUAL", "ORA-06553"});
    }
    for (const Case& c : cases) {
        QString error;
        try {
            conn->execute(QString::fromUtf8(c.sql));
        } catch (const EDatabaseError& e) {
            error = e.message();
        }
        if (c.error)
            EXPECT_TRUE(error.startsWith(QLatin1String(c.error))) << c.sql << " -> " << error.toStdString();
        else
            EXPECT_EQ(error, QString()) << c.sql;
    }
    // Nothing the refused statements named took effect.
    EXPECT_EQ(firstRow(QStringLiteral("select talvo.pkg_talvo.get_empresa from dual")), "7");
    EXPECT_EQ(firstRow(QStringLiteral("select count(*) from talvo_fin.tipo_comissao")), "2");
}

TEST_F(DbFixture, SetRoleChecksThePasswordThroughTheRoutineAndNeverShowsIt) {
    StatementTrace trace;
    try {
        conn->execute(QStringLiteral("SET ROLE TALVO_USER IDENTIFIED BY segredo123"));
        FAIL() << "role accepted without a checking routine";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.message().startsWith("ORA-01924")) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains("segredo123"));
    }
    QList<Variant> seen;
    registerRoutine({QStringLiteral("SET ROLE"), 2, 2, [&](Connection&, const QList<Variant>& args) {
                         seen = args;
                         return Variant();
                     }});
    conn->execute(QStringLiteral("SET ROLE TALVO_USER IDENTIFIED BY segredo123"));
    EXPECT_EQ(seen, (QList<Variant>{Variant("TALVO_USER"), Variant("segredo123")}));
    ASSERT_EQ(trace.statements().size(), 2);
    for (const QString& text : trace.statements())
        EXPECT_EQ(text, "SET ROLE TALVO_USER IDENTIFIED BY ********");
}

TEST_F(DbFixture, TheTraceHoldsNothingOfARolePasswordNorOfSecretValues) {
    QList<Variant> seen;
    registerRoutine({QStringLiteral("SET ROLE"), 2, 2, [&](Connection&, const QList<Variant>& args) {
                         seen = args;
                         return Variant();
                     }});
    StatementTrace trace;
    // Quoted, the password is taken whole; unquoted, "--" starts a comment that the trace must not show.
    conn->execute(QStringLiteral("SET ROLE TALVO_USER IDENTIFIED BY \"a b--c!@\""));
    EXPECT_EQ(seen.value(1), Variant("a b--c!@"));
    conn->execute(QStringLiteral("SET ROLE TALVO_USER IDENTIFIED BY abc--def"));
    conn->execute(QStringLiteral("SET ROLE TALVO_USER IDENTIFIED BY abc /* def */ ;"));
    ASSERT_EQ(trace.records().size(), 3);
    for (const TraceRecord& record : trace.records())
        EXPECT_EQ(record.toText(), "SET ROLE TALVO_USER IDENTIFIED BY ********\n/\n");

    const BoundParams params{{QStringLiteral("NOME"), Variant("Frigorífico"), false},
                             {QStringLiteral("CODIGO"), Variant(9.0), true}};
    conn->execute(QStringLiteral("insert into talvo_fis.empresa values (:codigo, :nome)"), params);
    EXPECT_EQ(trace.records().last().toText(),
              "insert into talvo_fis.empresa values (:codigo, :nome)\n-- :codigo = ********\n"
              "-- :nome = 'Frigorífico'\n/\n");
    EXPECT_EQ(firstRow(QStringLiteral("select razao_social from talvo_fis.empresa where codigo_empresa = 9")),
              "Frigorífico");
}

TEST_F(DbFixture, TheTraceFileIsReadableByItsOwnerOnly) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fresh = dir.filePath(QStringLiteral("fresh.sql"));
    const QString existing = dir.filePath(QStringLiteral("existing.sql"));
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    }
    for (const QString& path : {fresh, existing}) {
        setTraceFile(path);
        conn->execute(QStringLiteral("UPDATE DUAL SET DUMMY = DUMMY"));
        setTraceFile(QString());
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
        EXPECT_EQ(info.st_mode & 0777, 0600u) << path.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "UPDATE DUAL SET DUMMY = DUMMY\n/\n");
    }
}

TEST_P(OnBothEngines, DeleteWithoutFromAndDualUpdate) {
    EXPECT_EQ(conn->execute(QStringLiteral("delete talvo_fin.tipo_comissao where id_tipo_comissao = 2")), 1);
    EXPECT_EQ(conn->execute(QStringLiteral("UPDATE DUAL SET DUMMY = DUMMY")), 1);
    EXPECT_EQ(firstRow(QStringLiteral("select dummy from dual")), "X");
}

TEST_P(OnBothEngines, ParameterValuesNeverEnterTheStatement) {
    const QString hostile = QStringLiteral("x'); DROP TABLE TALVO_FIS__EMPRESA; --");
    const QString sql = QStringLiteral("insert into talvo_fis.empresa values (:codigo, :nome)");
    StatementTrace trace;
    conn->execute(sql,
                  {{QStringLiteral("NOME"), Variant(hostile)}, {QStringLiteral("codigo"), Variant(9.0)}});
    ASSERT_EQ(trace.records().size(), 1);
    EXPECT_EQ(trace.records()[0].sql, sql);
    EXPECT_EQ(trace.records()[0].params.size(), 2);
    EXPECT_EQ(trace.records()[0].params[1].first, "nome");
    EXPECT_EQ(trace.records()[0].params[1].second, Variant(hostile));
    EXPECT_EQ(firstRow(QStringLiteral("select razao_social from talvo_fis.empresa where codigo_empresa = 9")),
              hostile);
    const SqlTarget target = onServer() ? SqlTarget::PostgreSQL : SqlTarget::SQLite;
    for (const QString& piece : SqlTranslator::translateUncached(sql, target).pieces)
        EXPECT_EQ(piece, onServer() ? "insert into talvo_fis.empresa values ($1, $2)"
                                    : "insert into TALVO_FIS__empresa values (?1, ?2)");
}

// A quoted name keeps a double quote inside it as one character of the name, and ends where it ends.
TEST_P(OnBothEngines, AQuotedNameMayHoldADoubleQuote) {
    EXPECT_EQ(firstRow(QStringLiteral("SELECT 'x' AS \"A\"\" B\" FROM DUAL")), "x");
    auto cursor = conn->query(QStringLiteral("SELECT 'x' AS \"A\"\" B\", 'y' AS \"C\" FROM DUAL"));
    ASSERT_EQ(cursor->columnCount(), 2);
    EXPECT_EQ(cursor->columnName(0), "A\" B");
    EXPECT_EQ(cursor->columnName(1), "C");
}

// ROWID is the engine's own row id, named ROWID even where the table has an integer primary key (which
// the engine would otherwise name the column after).
TEST_F(DbFixture, RowidPassesThroughAsTheRowId) {
    conn->execNative(QStringLiteral(R"(
        CREATE TABLE TALVO__UNIDADE(ID INTEGER PRIMARY KEY, CODIGO NUMBER, DESCRICAO VARCHAR2(20));
        INSERT INTO TALVO__UNIDADE VALUES (5, 1, 'Quilo'), (8, 2, 'Caixa');
    )"));
    const struct {
        const char* sql;
        QStringList columns;
        const char* row;
    } cases[] = {
        {"select ROWID, CODIGO, DESCRICAO from talvo.unidade order by codigo",
         {"ROWID", "CODIGO", "DESCRICAO"},
         "5|1|Quilo"},
        {"select u.rowid, u.Descricao from talvo.unidade u where u.ROWID = 8",
         {"ROWID", "DESCRICAO"},
         "8|Caixa"},
        {"select rowid, nome from talvo_fin.especie_comissao where RowId = 2",
         {"ROWID", "NOME"},
         "2|Estorno"},
        {"select rowid r from talvo.unidade where descricao = 'Caixa'", {"R"}, "8"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(columnNames(QString::fromUtf8(c.sql)), c.columns) << c.sql;
        EXPECT_EQ(firstRow(QString::fromUtf8(c.sql)), QString::fromUtf8(c.row)) << c.sql;
    }
    EXPECT_EQ(conn->execute(QStringLiteral("update talvo.unidade set descricao = :d where rowid = :r"),
                            {{QStringLiteral("d"), Variant("Fardo")}, {QStringLiteral("r"), Variant(8.0)}}),
              1);
    EXPECT_EQ(firstRow(QStringLiteral("select descricao from talvo.unidade where codigo = 2")), "Fardo");
}

TEST_P(OnBothEngines, EmptyTextIsStoredAsNull) {
    conn->execute(
        QStringLiteral("update talvo_fin.tipo_comissao set descricao = :d where id_tipo_comissao = 1"),
        {{QStringLiteral("d"), Variant(QString())}});
    EXPECT_EQ(
        firstRow(QStringLiteral("select count(*) from talvo_fin.tipo_comissao where descricao is null")),
        "1");
}

TEST_P(OnBothEngines, ParametersAreFoundByNameOnceAndByPosition) {
    EXPECT_EQ(firstRow(QStringLiteral("select :a + :B + :a from dual"),
                       {{QStringLiteral("b"), Variant(10.0)}, {QStringLiteral("A"), Variant(1.0)}}),
              "12");
    EXPECT_EQ(
        firstRow(QStringLiteral("select :1 || ':x' || '--' from dual /* :y */"), {{QString(), Variant("v")}}),
        "v:x--");
    EXPECT_THROW(conn->query(QStringLiteral("select :a from dual")), EDatabaseError);
}

namespace {

struct ErrorCase {
    const char* sql;
    const char* code;
};

} // namespace

class DialectErrors : public DbFixture,
                      public ::testing::WithParamInterface<std::tuple<Connection::Engine, ErrorCase>> {
protected:
    Connection::Engine engine() const override { return std::get<0>(GetParam()); }
};

TEST_P(DialectErrors, ComeOutInOracleWords) {
    const ErrorCase& c = std::get<1>(GetParam());
    try {
        conn->execute(QString::fromUtf8(c.sql));
        FAIL() << "accepted: " << c.sql;
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.message().startsWith(QLatin1String(c.code)))
            << c.sql << " gave " << e.message().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Errors, DialectErrors,
    ::testing::Combine(
        bothEngines(),
        ::testing::Values(
            ErrorCase{"insert into talvo_fis.empresa values (1, 'Duplicada')", "ORA-00001"},
            ErrorCase{"insert into talvo_fin.especie_comissao (sequencial_especie_comissao) values (9)",
                      "ORA-01400"},
            ErrorCase{"insert into talvo_fin.tipo_comissao (id_tipo_comissao, sequencial_especie_comissao) "
                      "values (5, 99)",
                      "ORA-02291"},
            ErrorCase{"delete talvo_fin.especie_comissao where sequencial_especie_comissao = 1", "ORA-02292"},
            ErrorCase{"select * from talvo_fin.nao_existe", "ORA-00942"},
            ErrorCase{"select coluna_nenhuma from dual", "ORA-00904"},
            ErrorCase{"select talvo.pkg_nada.funcao(1) from dual", "ORA-00904"},
            ErrorCase{"select 1 from dual dual2 dual3", "ORA-00933"},
            ErrorCase{"select 'aberto from dual", "ORA-01756"}, ErrorCase{"select (1 from dual", "ORA-00907"},
            ErrorCase{"BEGIN TALVO.NAO_EXISTE; END;", "ORA-06550"},
            ErrorCase{"BEGIN TALVO.PKG_ERRO.RAISE('x'); END;", "ORA-20001: x"})),
    engineAndIndex);

INSTANTIATE_TEST_SUITE_P(Engines, OnBothEngines, bothEngines(),
                         [](const auto& info) { return engineName(info.param); });

TEST_P(OnBothEngines, ConstructsTheLayerCannotRunAreRefusedByName) {
    const QList<QPair<const char*, const char*>> cases{
        {"select * from dual where rownum = 1", "ROWNUM"},
        {"DECLARE x NUMBER; BEGIN NULL; END;", "DECLARE"},
        {"BEGIN :x := 1; END;", ":="},
        {"MERGE INTO x USING y ON (1=1)", "MERGE"},
    };
    for (const auto& [sql, name] : cases) {
        try {
            conn->execute(QString::fromUtf8(sql));
            ADD_FAILURE() << "accepted: " << sql;
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(name))) << e.message().toStdString();
        }
    }
}

TEST_P(OnBothEngines, ARolledBackTransactionLeavesTheDatabaseAsItWas) {
    const auto dump = [&] {
        QStringList rows;
        for (const char* table :
             {"talvo_fin.tipo_comissao", "talvo_fin.especie_comissao", "talvo_fis.empresa"}) {
            auto cursor =
                conn->query(QStringLiteral("select * from %1 order by 1").arg(QLatin1String(table)));
            while (cursor->next()) {
                QStringList values;
                for (int i = 0; i < cursor->columnCount(); ++i)
                    values << cursor->value(i).asString();
                rows << values.join('|');
            }
        }
        // Sequences are not transactional on the server (nor on Oracle); the embedded engine's are rows.
        if (!onServer())
            rows << conn->selectValue(QStringLiteral("select value from talvo_sequences")).asString();
        return rows;
    };
    const QStringList before = dump();
    auto open = conn->query(QStringLiteral("select nome from talvo_fin.especie_comissao order by 1"));
    ASSERT_TRUE(open->next());
    conn->begin();
    EXPECT_TRUE(conn->inTransaction());
    conn->execute(QStringLiteral("update talvo_fin.tipo_comissao set descricao = 'mudou'"));
    conn->execute(
        QStringLiteral("insert into talvo_fis.empresa values (talvo_fin.sq_tipo_comissao.nextval, 'Nova')"));
    EXPECT_THROW(conn->execute(QStringLiteral("insert into talvo_fis.empresa values (1, 'Duplicada')")),
                 EDatabaseError);
    conn->rollback();
    EXPECT_FALSE(conn->inTransaction());
    EXPECT_EQ(dump(), before);
    // A cursor open across the rollback still delivers its rows.
    int rest = 0;
    while (open->next())
        ++rest;
    EXPECT_EQ(rest, 2);
}

TEST_F(DbFixture, TheTraceFileHoldsEachStatementWithItsValues) {
    const QString path = QDir::temp().filePath(
        QStringLiteral("talvo-db-trace-%1.sql").arg(QCoreApplication::applicationPid()));
    QFile::remove(path);
    setTraceFile(path);
    conn->execute(QStringLiteral("update talvo_fis.empresa set razao_social = :n where codigo_empresa = 7"),
                  {{QStringLiteral("n"), Variant("O'Brien")}});
    setTraceFile(QString());
    conn->execute(QStringLiteral("update dual set dummy = dummy"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(
        QString::fromUtf8(file.readAll()),
        "update talvo_fis.empresa set razao_social = :n where codigo_empresa = 7\n-- :n = 'O''Brien'\n/\n");
    file.remove();
}

namespace {

// Every row of a query: values joined by '|', rows by ';' (null as "<null>").
QString allRows(talvo::db::Connection& conn, const QString& sql) {
    auto cursor = conn.query(sql);
    QStringList rows;
    while (cursor->next()) {
        QStringList values;
        for (int i = 0; i < cursor->columnCount(); ++i) {
            const Variant v = cursor->value(i);
            values << (v.isNull() ? QStringLiteral("<null>") : v.asString());
        }
        rows << values.join(QLatin1Char('|'));
    }
    return rows.join(QLatin1Char(';'));
}

// Items priced per company and product (a composite key); item 2 has no price.
const char* const priceTables = R"(
    CREATE TABLE TALVO__PRECO(EMPRESA NUMBER, PRODUTO NUMBER, VALOR NUMBER);
    INSERT INTO TALVO__PRECO VALUES (1, 10, 5.5), (7, 10, 6), (1, 20, 9);
    CREATE TABLE TALVO__ITEM(ID NUMBER, EMPRESA NUMBER, PRODUTO NUMBER);
    INSERT INTO TALVO__ITEM VALUES (1, 1, 10), (2, 7, 20), (3, 7, 10);
)";

} // namespace

TEST_F(DbFixture, OuterJoinMarksGiveOraclesRows) {
    conn->execNative(QString::fromUtf8(priceTables));
    const QString typeKind = QStringLiteral(
        "select t.id_tipo_comissao, e.nome from talvo_fin.tipo_comissao t, talvo_fin.especie_comissao e "
        "where %1 order by t.id_tipo_comissao");
    const QString itemPrice =
        QStringLiteral("select i.id, p.valor from talvo.item i, talvo.preco p where %1 order by i.id");
    const struct {
        QString sql;
        const char* rows;
    } cases[] = {
        {typeKind.arg("e.sequencial_especie_comissao(+) = t.sequencial_especie_comissao"),
         "1|Comissão Fixa;2|<null>"},
        {typeKind.arg("t.sequencial_especie_comissao = e.sequencial_especie_comissao (+)"),
         "1|Comissão Fixa;2|<null>"},
        {typeKind.arg("E.SEQUENCIAL_ESPECIE_COMISSAO(+) = T.SEQUENCIAL_ESPECIE_COMISSAO\n"
                      "  and t.id_tipo_comissao between 1 and 1 -- só o primeiro\n"),
         "1|Comissão Fixa"},
        {QStringLiteral("select tipo_comissao.id_tipo_comissao, especie_comissao.nome "
                        "from talvo_fin.tipo_comissao, talvo_fin.especie_comissao "
                        "where especie_comissao.sequencial_especie_comissao(+) = "
                        "tipo_comissao.sequencial_especie_comissao order by 1"),
         "1|Comissão Fixa;2|<null>"},
        // Both conditions of a composite key go into one ON clause.
        {itemPrice.arg("p.empresa(+) = i.empresa and p.produto(+) = i.produto"), "1|5,5;2|<null>;3|6"},
        // Ordinary conditions stay in WHERE, also on the outer-joined table.
        {itemPrice.arg("p.empresa(+) = i.empresa and i.empresa = 7 and p.produto(+) = i.produto"),
         "2|<null>;3|6"},
        {itemPrice.arg("p.empresa(+) = i.empresa and p.produto(+) = i.produto and p.valor is null"),
         "2|<null>"},
        // A marked constant restricts the joined rows, not the result.
        {itemPrice.arg("p.empresa(+) = i.empresa and p.produto(+) = 20"), "1|9;2|<null>;3|<null>"},
        // A chain: the company of the kind of the type, listed before both.
        {QStringLiteral("select t.id_tipo_comissao, e.nome, emp.razao_social from talvo_fis.empresa emp, "
                        "talvo_fin.tipo_comissao t, talvo_fin.especie_comissao e "
                        "where emp.codigo_empresa(+) = e.visibilidade_vendas "
                        "and e.sequencial_especie_comissao(+) = t.sequencial_especie_comissao order by 1"),
         "1|Comissão Fixa|Frigorífico Serra Azul;2|<null>|<null>"},
        // As the list window wraps its statement.
        {QStringLiteral("SELECT * FROM ( select t.id_tipo_comissao ID, e.nome NOME "
                        "from talvo_fin.tipo_comissao t, talvo_fin.especie_comissao e "
                        "where e.sequencial_especie_comissao(+) = t.sequencial_especie_comissao ) X\n"
                        "/* Clausula WHERE */\nWHERE X.ID > 0\n/* Clausula ORDER BY */\nORDER BY X.ID DESC"),
         "2|<null>;1|Comissão Fixa"},
        {QStringLiteral("select count(*) from talvo_fin.especie_comissao k where exists (select 1 from "
                        "talvo_fin.tipo_comissao t, talvo_fin.especie_comissao e where "
                        "e.sequencial_especie_comissao(+) = t.sequencial_especie_comissao and "
                        "t.sequencial_especie_comissao = k.sequencial_especie_comissao)"),
         "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(allRows(*conn, c.sql), QString::fromUtf8(c.rows)) << c.sql.toStdString();
}

TEST_F(DbFixture, OuterJoinMarksTheLayerCannotTranslateAreRefused) {
    conn->execNative(QString::fromUtf8(priceTables));
    const QString query =
        QStringLiteral("select * from talvo_fin.tipo_comissao t, talvo_fin.especie_comissao "
                       "e, talvo_fis.empresa emp where %1");
    const struct {
        QString sql;
        const char* error;
    } cases[] = {
        {query.arg("e.sequencial_especie_comissao(+) = t.sequencial_especie_comissao(+)"), "ORA-01468"},
        {query.arg("e.sequencial_especie_comissao(+) = t.sequencial_especie_comissao or t.obs is null"),
         "ORA-01719"},
        {query.arg("emp.codigo_empresa = 1 and (e.sequencial_especie_comissao(+) = "
                   "t.sequencial_especie_comissao or t.obs is null)"),
         "ORA-01719"},
        {query.arg("e.sequencial_especie_comissao(+) in (1, 2)"), "ORA-01719"},
        {query.arg("e.sequencial_especie_comissao(+) = t.sequencial_especie_comissao and "
                   "e.visibilidade_vendas(+) = emp.codigo_empresa"),
         "ORA-01417"},
        {query.arg("e.sequencial_especie_comissao(+) = t.sequencial_especie_comissao and "
                   "t.sequencial_especie_comissao(+) = e.sequencial_especie_comissao"),
         "ORA-01416"},
        {QStringLiteral("select * from talvo_fin.tipo_comissao t join talvo_fis.empresa emp on 1 = 1, "
                        "talvo_fin.especie_comissao e "
                        "where e.sequencial_especie_comissao(+) = t.sequencial_especie_comissao"),
         "ORA-25156"},
        {query.arg("x.sequencial_especie_comissao(+) = t.sequencial_especie_comissao"), "ORA-00904"},
        {query.arg("e.sequencial_especie_comissao(+) > t.sequencial_especie_comissao"), "ORA-00900"},
        {query.arg("sequencial_especie_comissao(+) = t.id_tipo_comissao"), "ORA-00900"},
        {query.arg("e.sequencial_especie_comissao(+) = t.sequencial_especie_comissao + 1"), "ORA-00900"},
        {query.arg("e.sequencial_especie_comissao(+) = 1"), "ORA-00900"},
        {query.arg("e.sequencial_especie_comissao(+) = e.codigo_especie"), "ORA-00900"},
        {QStringLiteral("select e.nome(+) from talvo_fin.especie_comissao e"), "ORA-00900"},
        {QStringLiteral("update talvo.item i set valor = 1 where i.id(+) = 1"), "ORA-00900"},
    };
    for (const auto& c : cases) {
        try {
            conn->execute(c.sql);
            ADD_FAILURE() << "accepted: " << c.sql.toStdString();
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.message().startsWith(QLatin1String(c.error)))
                << c.sql.toStdString() << " gave " << e.message().toStdString();
            if (QLatin1String(c.error) == QLatin1String("ORA-00900")) {
                EXPECT_TRUE(e.message().contains(QLatin1String("(+)"))) << e.message().toStdString();
            }
        }
    }
}

// Results that SQLite alone gives differently, each with the value Oracle gives: the embedded engine's
// own emulation, so these run on it alone.
INSTANTIATE_TEST_SUITE_P(
    OracleResults, DialectValues,
    ::testing::Combine(
        ::testing::Values(Connection::Engine::Embedded),
        ::testing::Values(
            // || binds like + and -, below * and /.
            ValueCase{"select 2*3 || 'x', -1 || 'x', 1 + 2 || 'x', 'x' || 2 * 3 from dual", "6x|-1x|3x|x6"},
            ValueCase{"select 10 - 2 - 3, 2 + 3 * 4, (2 + 3) * 4, 1 - -1 from dual", "5|14|20|2"},
            // Date arithmetic counts days.
            ValueCase{"select to_char(to_date('29/02/2024', 'DD/MM/YYYY') + 1, 'DD/MM/YYYY'), "
                      "to_char(to_date('05/03/2024', 'DD/MM/YYYY') - 1.5, 'DD/MM/YYYY HH24:MI'), "
                      "to_char(1 + to_date('31/12/2024', 'DD/MM/YYYY'), 'DD/MM/YYYY') from dual",
                      "01/03/2024|03/03/2024 12:00|01/01/2025"},
            ValueCase{"select to_date('05/03/2024 18:00', 'DD/MM/YYYY HH24:MI') - to_date('05/03/2024', "
                      "'DD/MM/YYYY'), trunc(sysdate) - trunc(sysdate - 1) from dual",
                      "0,75|1"},
            // Texts that read like dates stay texts.
            ValueCase{"select '2024-01-31', to_char(to_date('31/01/2024 13:05', 'DD/MM/YYYY HH24:MI'), "
                      "'YYYY-MM-DD'), to_char(to_date('31/01/2024 13:05', 'DD/MM/YYYY HH24:MI'), 'YYYY-MM-DD "
                      "HH24:MI:SS') from dual",
                      "2024-01-31|2024-01-31|2024-01-31 13:05:00"},
            // '' is null, but REPLACE removes with it; LPAD/RPAD give null for a null pad or length below 1.
            ValueCase{
                "select replace('a-b-c', '-', ''), replace('abc', '', 'x'), replace('abc', 'b') from dual",
                "abc|abc|ac"},
            ValueCase{"select lpad('abc', 5, ''), rpad('abc', -1), lpad('abc', 0), lpad('abc', 5, 'xy'), "
                      "rpad('abc', 2), rpad('ab', 4.9, '.') from dual",
                      "<null>|<null>|<null>|xyabc|ab|ab.."},
            ValueCase{"select length(lpad('x', 2147483647, 'y')), length(rpad('é', 5000, 'é')) from dual",
                      "4000|2000"},
            // Numbers as Oracle writes them.
            ValueCase{
                "select to_char(1e15), to_char(0.123456789012), to_char(-0.5), to_char(1/4), to_char(1e20) "
                "from dual",
                "1000000000000000|.123456789012|-.5|.25|100000000000000000000"},
            ValueCase{
                "select to_char(1234.5, 'FM9999.99'), to_char(0.5, 'FM990.00'), to_char(7, 'FM09') from dual",
                "1234.5|0.50|07"},
            ValueCase{
                "select to_char(to_date('05/03/2024 13:05', 'DD/MM/YYYY HH24:MI'), 'HH HH12 HH24 AM'), "
                "to_char(to_date('05/03/2024 00:05', 'DD/MM/YYYY HH24:MI'), 'HH12:MI FMDD/MM') from dual",
                "01 01 13 PM|12:05 5/3"},
            ValueCase{"select round(1234.5678, -2), trunc(1278, -2), round(2.675, 2), round(-2.5), "
                      "trunc(-2.57, 1), round(0.004, 2) from dual",
                      "1200|1200|2,68|-3|-2,5|0"},
            ValueCase{"select mod(7, 0), mod(-7, 2), mod(7, -2), mod(7.5, 2) from dual", "7|-1|1|1,5"})),
    engineAndIndex);

INSTANTIATE_TEST_SUITE_P(
    OracleErrors, DialectErrors,
    ::testing::Combine(::testing::Values(Connection::Engine::Embedded),
                       ::testing::Values(ErrorCase{"select 1 / 0 from dual", "ORA-01476"},
                                         ErrorCase{"select 1 / (2 - 2) from dual", "ORA-01476"},
                                         ErrorCase{"select 5 / -0 * 2 from dual", "ORA-01476"},
                                         ErrorCase{"select to_number('inf') from dual", "ORA-01722"},
                                         ErrorCase{"select to_number('nan') from dual", "ORA-01722"},
                                         ErrorCase{"select 'a' || 1 + 2 from dual", "ORA-01722"},
                                         ErrorCase{"select sysdate + sysdate from dual", "ORA-00975"},
                                         ErrorCase{"select to_char(1e300 * 1e300) from dual", "ORA-01722"},
                                         // Calls that once read past their arguments.
                                         ErrorCase{"select decode() from dual", "ORA-00909"},
                                         ErrorCase{"select decode(1, 2) from dual", "ORA-00909"},
                                         ErrorCase{"select talvo_call() from dual", "ORA-00909"},
                                         ErrorCase{"select substr('a', 1, 2, 3) from dual", "ORA-00909"},
                                         ErrorCase{"select 1 from dual where 1 = 1 + ", "ORA-00936"})),
    engineAndIndex);

// The server's own failures in Oracle's words.
INSTANTIATE_TEST_SUITE_P(
    ServerErrors, DialectErrors,
    ::testing::Combine(::testing::Values(Connection::Engine::PostgreSQL),
                       ::testing::Values(ErrorCase{"select 1 / 0 from dual", "ORA-01476"},
                                         ErrorCase{"select 1 + 'x' from dual", "ORA-01722"},
                                         ErrorCase{"update talvo_fis.empresa set razao_social = "
                                                   "rpad('x', 61, 'x')",
                                                   "ORA-12899"})),
    engineAndIndex);

TEST_F(DbFixture, StatementsThatOnceBroughtTheProcessDown) {
    // A NUL once ended the statement early: this delete removed every company.
    const QString withNul = QStringLiteral("delete talvo_fis.empresa where 1 = 1") + QChar(0) +
                            QStringLiteral(" AND codigo_empresa = 2");
    try {
        conn->execute(withNul);
        ADD_FAILURE() << "a statement with a NUL ran";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.message().startsWith("ORA-00911")) << e.message().toStdString();
    }
    EXPECT_EQ(firstRow(QStringLiteral("select count(*) from talvo_fis.empresa")), "2");

    // Nesting beyond what the engine takes is refused, far beyond before it exhausts the stack.
    const auto nested = [](int depth) {
        return QStringLiteral("select %1 1 %2 from dual").arg(QString(depth, '('), QString(depth, ')'));
    };
    EXPECT_EQ(firstRow(nested(50)), "1");
    const auto errorOf = [&](const QString& sql) {
        try {
            conn->query(sql);
        } catch (const EDatabaseError& e) {
            return e.message();
        }
        return QString();
    };
    for (const int depth : {150, 5000})
        EXPECT_TRUE(errorOf(nested(depth)).startsWith("ORA-00900")) << errorOf(nested(depth)).toStdString();
    const QString signs = QStringLiteral("select 1 || %1 1 from dual").arg(QString("- ").repeated(20000));
    EXPECT_TRUE(errorOf(signs).startsWith("ORA-00900")) << errorOf(signs).left(200).toStdString();

    // Declared sizes that do not fit an int.
    conn->execNative(
        QStringLiteral("CREATE TABLE TALVO__GRANDE(NOME VARCHAR2(99999999999), VALOR NUMBER(2147483648))"));
    conn->execute(QStringLiteral("insert into talvo.grande values ('x', 1)"));
    auto cursor = conn->query(QStringLiteral("select nome, valor from talvo.grande"));
    EXPECT_GT(cursor->columnSize(0), 0);
    ASSERT_TRUE(cursor->next());
    EXPECT_EQ(cursor->value(0), Variant("x"));

    // More || operands than the engine takes arguments.
    QStringList operands;
    for (int i = 0; i < 300; ++i)
        operands << QStringLiteral("'%1'").arg(i % 10);
    QString expected;
    for (int i = 0; i < 300; ++i)
        expected += QString::number(i % 10);
    EXPECT_EQ(firstRow(QStringLiteral("select %1 from dual").arg(operands.join(" || "))), expected);
}

TEST_F(DbFixture, DeclaredSizesAreEnforcedOnInsertAndUpdate) {
    conn->execNative(QStringLiteral("CREATE TABLE TALVO__MEDIDA(ID NUMBER, VALOR NUMBER(5,2), QTD NUMBER(3));"
                                    "INSERT INTO TALVO_FIN__ESPECIE_COMISSAO VALUES (8, 108, '%1', 'C', 1);")
                         .arg(QString(50, 'n')));
    const auto errorOf = [&](const QString& sql, const BoundParams& params = {}) {
        try {
            conn->execute(sql, params);
        } catch (const EDatabaseError& e) {
            return e.message();
        }
        return QString();
    };
    const QString insertKind =
        QStringLiteral("insert into talvo_fin.especie_comissao values (:seq, :seq, :nome, :op, 1)");
    EXPECT_EQ(errorOf(insertKind,
                      {{"seq", Variant(9.0)}, {"nome", Variant(QString(40, u'ç'))}, {"op", Variant("C")}}),
              QString());
    EXPECT_EQ(
        errorOf(insertKind,
                {{"seq", Variant(10.0)}, {"nome", Variant(QString(41, 'x'))}, {"op", Variant("C")}}),
        "ORA-12899: value too large for column \"TALVO_FIN\".\"ESPECIE_COMISSAO\".\"NOME\" (actual: 41, "
        "maximum: 40)");
    EXPECT_TRUE(errorOf(insertKind, {{"seq", Variant(10.0)}, {"nome", Variant("ok")}, {"op", Variant("CC")}})
                    .startsWith("ORA-12899"));
    // A transaction rolled back takes no check with it.
    conn->begin();
    conn->execute(
        QStringLiteral("update talvo_fin.especie_comissao set nome = 'curto' where codigo_especie = 101"));
    conn->rollback();
    EXPECT_TRUE(
        errorOf(QStringLiteral("update talvo_fin.especie_comissao set nome = :n where codigo_especie = 101"),
                {{"n", Variant(QString(10000, 'x'))}})
            .startsWith("ORA-12899"));
    EXPECT_EQ(
        firstRow(QStringLiteral("select nome from talvo_fin.especie_comissao where codigo_especie = 101")),
        "Comissão Fixa");
    // Only the values an update changes are checked.
    EXPECT_EQ(errorOf(QStringLiteral(
                  "update talvo_fin.especie_comissao set operacao = 'D' where codigo_especie = 108")),
              QString());

    const QString insertMeasure = QStringLiteral("insert into talvo.medida values (1, %1, %2)");
    for (const char* fits : {"999.99", "-999.994", "null"})
        EXPECT_EQ(errorOf(insertMeasure.arg(fits, "999")), QString()) << fits;
    for (const char* valor : {"999.995", "1000", "-1000"})
        EXPECT_TRUE(errorOf(insertMeasure.arg(valor, "1")).startsWith("ORA-01438")) << valor;
    EXPECT_TRUE(errorOf(insertMeasure.arg("1", "1000")).startsWith("ORA-01438"));
    EXPECT_TRUE(errorOf(QStringLiteral("update talvo.medida set qtd = qtd + 1")).startsWith("ORA-01438"));
}

TEST(ConnectionAddress, ShownWithoutItsPassword) {
    const struct {
        const char* address;
        const char* shown;
    } cases[] = {
        {"postgresql://talvo:s3cr3t@db.local:5432/talvo", "postgresql://talvo@db.local:5432/talvo"},
        {"postgres://talvo@db.local/talvo?password=s3cr3t&sslmode=require",
         "postgres://talvo@db.local/talvo?sslmode=require"},
        {"postgresql://db.local/appdb?sslmode=require&password=s3cr3t",
         "postgresql://db.local/appdb?sslmode=require"},
        {"postgresql:///appdb?password=s3cr3t", "postgresql:///appdb"},
        // Percent-encoded: in the password, and in the parameter's name, which libpq decodes as well.
        {"postgresql://talvo:s%40cr%3At@db.local/talvo", "postgresql://talvo@db.local/talvo"},
        {"postgresql://talvo@db.local/talvo?%70assword=s3cr3t", "postgresql://talvo@db.local/talvo"},
        // libpq ends the user information at the first '@': a password may hold '?', '#' or ':'.
        {"postgresql://talvo:a?b#c:d@db.local:5433/talvo", "postgresql://talvo@db.local:5433/talvo"},
        {"postgresql://:s3cr3t@db.local/talvo", "postgresql://@db.local/talvo"},
        {"postgresql://talvo@db.local,db2.local/talvo", "postgresql://talvo@db.local,db2.local/talvo"},
        {"host=db.local dbname=talvo password=s3cr3t user=talvo", "host=db.local dbname=talvo user=talvo"},
        {"password = 's3 cr\\'3t' host=db.local", "host=db.local"},
        {"/var/lib/talvo/demo.db", "/var/lib/talvo/demo.db"},
        {"/var/lib/password=x/demo.db", "/var/lib/password=x/demo.db"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Connection::displayAddress(QString::fromUtf8(c.address)), QString::fromUtf8(c.shown))
            << c.address;
}

// A text bound to a number or date column that is none in the session's format is refused, as Oracle
// refuses it, instead of being stored as a text.
TEST_P(OnBothEngines, NumberAndDateColumnsRefuseTextsThatAreNone) {
    const auto errorOf = [&](const char* column, const Variant& value) {
        try {
            conn->execute(
                QStringLiteral("update talvo_fin.tipo_comissao set %1 = :v where id_tipo_comissao = 2")
                    .arg(QLatin1String(column)),
                {{"v", value}});
        } catch (const EDatabaseError& e) {
            return e.message().left(9);
        }
        return QString();
    };
    EXPECT_EQ(errorOf("sequencial_especie_comissao", Variant("0,4")), "ORA-01722");
    EXPECT_EQ(errorOf("sequencial_especie_comissao", Variant("abc")), "ORA-01722");
    EXPECT_EQ(errorOf("sequencial_especie_comissao", Variant("3")), QString());
    EXPECT_EQ(firstRow(QStringLiteral("select sequencial_especie_comissao * 2 from talvo_fin.tipo_comissao "
                                      "where id_tipo_comissao = 2")),
              "6");
    EXPECT_EQ(errorOf("data_cadastro", Variant("amanhã")), "ORA-01861");
    EXPECT_EQ(errorOf("data_cadastro", Variant(QDateTime(QDate(2025, 3, 5), QTime(0, 0)))), QString());
    conn->execute(QStringLiteral("insert into talvo_fin.tipo_comissao (id_tipo_comissao, descricao) values "
                                 "(:id, 'x')"),
                  {{"id", Variant("7")}});
    EXPECT_THROW(conn->execute(QStringLiteral("insert into talvo_fin.tipo_comissao (id_tipo_comissao) values "
                                              "(:id)"),
                               {{"id", Variant("8,5")}}),
                 EDatabaseError);
}

// The fault hook fails the chosen statement with the chosen error, before it reaches the database,
// once; a statement the connection keeps prepared is not spared.
TEST_P(OnBothEngines, TheFaultHookFailsTheChosenStatementOnce) {
    const QString update =
        QStringLiteral("update talvo_fin.tipo_comissao set descricao = :d where id_tipo_comissao = 1");
    const auto run = [&](const char* text) {
        try {
            conn->execute(update, {{"d", Variant(text)}});
        } catch (const EDatabaseError& e) {
            return e.message();
        }
        return QString();
    };
    EXPECT_EQ(run("um"), QString());
    FaultInjection::armNth(2, QStringLiteral("ORA-02292"));
    EXPECT_TRUE(FaultInjection::armed());
    EXPECT_EQ(run("dois"), QString());
    EXPECT_TRUE(run("três").startsWith("ORA-02292: integrity constraint"));
    EXPECT_FALSE(FaultInjection::armed());
    EXPECT_EQ(
        firstRow(QStringLiteral("select descricao from talvo_fin.tipo_comissao where id_tipo_comissao = 1")),
        "dois");
    EXPECT_EQ(run("quatro"), QString());

    FaultInjection::armMatching(QStringLiteral("UPDATE TALVO_FIN\\.TIPO_COMISSAO"), QStringLiteral("lost"));
    EXPECT_EQ(firstRow(QStringLiteral("select count(*) from talvo_fin.tipo_comissao")), "2");
    EXPECT_EQ(run("cinco"), "ORA-03113: end-of-file on communication channel");
    EXPECT_EQ(
        firstRow(QStringLiteral("select descricao from talvo_fin.tipo_comissao where id_tipo_comissao = 1")),
        "quatro");

    for (const char* code : {"ORA-00001", "ORA-00054", "ORA-01722"}) {
        FaultInjection::armNth(1, QString::fromUtf8(code));
        EXPECT_TRUE(run("x").startsWith(QString::fromUtf8(code))) << code;
    }
    EXPECT_FALSE(FaultInjection::knows(QStringLiteral("ORA-99999")));
    EXPECT_THROW(FaultInjection::armNth(1, QStringLiteral("ORA-99999")), EDatabaseError);
    FaultInjection::armNth(5, QStringLiteral("ORA-00001"));
    FaultInjection::disarm();
    EXPECT_EQ(run("seis"), QString());
}
