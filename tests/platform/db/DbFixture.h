#pragma once

#include "PgTestCluster.h"
#include "QtPrinters.h"

#include "core/FormatSettings.h"
#include "db/Connection.h"
#include "db/Cursor.h"
#include "db/EDatabaseError.h"
#include "db/Routine.h"

#include <gtest/gtest.h>

#include <memory>

// A small host database: commission kinds and types with a foreign key between them, a company table,
// a sequence and routines to set and read the company, check a permission and raise an error. On the
// embedded engine it lives in memory and the routines are registered functions; on PostgreSQL it is
// built afresh for each test in the schemas of this program's database on the test cluster, and the
// routines are the server's functions (the company kept in the session's settings); its tables are
// created through the layer in the host's dialect.
//
// Tests written against DbFixture run on the embedded engine only: they are about that engine (its
// storage, its native scripts, its routines running in the process). Tests of behaviour both engines
// share derive from OnBothEngines (or take the engine as a parameter) and run on each.
class DbFixture : public ::testing::Test {
protected:
    virtual talvo::db::Connection::Engine engine() const { return talvo::db::Connection::Engine::Embedded; }
    bool onServer() const { return engine() == talvo::db::Connection::Engine::PostgreSQL; }

    void SetUp() override {
        talvo::FormatSettings::defaults().decimalSeparator = QLatin1Char(',');
        talvo::FormatSettings::defaults().thousandSeparator = QLatin1Char('.');
        if (onServer()) {
            const QString address = talvo::testing::pgTestDatabase(QStringLiteral("talvo_platform_db"));
            if (address.isEmpty()) GTEST_SKIP() << "no PostgreSQL test cluster (TALVO_PG_CLUSTER)";
            serverAddress = address;
            conn = talvo::db::Connection::open(address);
            conn->execNative(QStringLiteral(R"(
                DROP SCHEMA IF EXISTS talvo, talvo_fin, talvo_fis, talvo_ven CASCADE;
                CREATE SCHEMA talvo; CREATE SCHEMA talvo_fin; CREATE SCHEMA talvo_fis; CREATE SCHEMA talvo_ven;
                CREATE SEQUENCE talvo_fin.sq_tipo_comissao START 11;
                CREATE FUNCTION talvo.pkg_talvo__get_empresa() RETURNS numeric LANGUAGE sql STABLE AS
                  $$ SELECT nullif(current_setting('talvo.empresa', true), '')::numeric $$;
                CREATE PROCEDURE talvo.pkg_talvo__set_empresa(numeric) LANGUAGE sql AS
                  $$ SELECT set_config('talvo.empresa', $1::text, false) $$;
                CREATE FUNCTION talvo.permissao_empresa(numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
                  $$ SELECT CASE WHEN $1 = 1 THEN 1 ELSE 0 END::numeric $$;
                CREATE PROCEDURE talvo.pkg_erro__raise(text) LANGUAGE plpgsql AS
                  $$ BEGIN RAISE EXCEPTION USING MESSAGE = 'ORA-20001: ' || $1; END $$;
                SELECT set_config('talvo.empresa', '', false);
            )"));
        } else {
            conn = talvo::db::Connection::open(QStringLiteral(":memory:"));
            conn->execNative(QStringLiteral(R"(
                CREATE TABLE TALVO_SEQUENCES(NAME TEXT PRIMARY KEY, VALUE INTEGER NOT NULL,
                                             INCREMENT INTEGER NOT NULL DEFAULT 1);
                INSERT INTO TALVO_SEQUENCES VALUES ('TALVO_FIN.SQ_TIPO_COMISSAO', 10, 1);
                CREATE TABLE TALVO_FIN__ESPECIE_COMISSAO(
                    SEQUENCIAL_ESPECIE_COMISSAO NUMBER PRIMARY KEY, CODIGO_ESPECIE NUMBER,
                    NOME VARCHAR2(40) NOT NULL, OPERACAO CHAR(1), VISIBILIDADE_VENDAS NUMBER);
                INSERT INTO TALVO_FIN__ESPECIE_COMISSAO VALUES (1, 101, 'Comissão Fixa', 'C', 1);
                INSERT INTO TALVO_FIN__ESPECIE_COMISSAO VALUES (2, 102, 'Estorno', 'D', 0);
                INSERT INTO TALVO_FIN__ESPECIE_COMISSAO VALUES (3, 103, 'conta gráfica', 'M', 1);
                CREATE TABLE TALVO_FIN__TIPO_COMISSAO(
                    ID_TIPO_COMISSAO NUMBER PRIMARY KEY, DESCRICAO VARCHAR2(60),
                    SEQUENCIAL_ESPECIE_COMISSAO NUMBER REFERENCES TALVO_FIN__ESPECIE_COMISSAO,
                    DATA_CADASTRO DATE, OBS CLOB, LOGO BLOB);
                INSERT INTO TALVO_FIN__TIPO_COMISSAO VALUES (1, 'Vendedor interno', 1, '2024-03-05 00:00:00', NULL, NULL);
                INSERT INTO TALVO_FIN__TIPO_COMISSAO VALUES (2, 'Representante', NULL, NULL, 'linha 1', NULL);
                CREATE TABLE TALVO_FIS__EMPRESA(CODIGO_EMPRESA NUMBER PRIMARY KEY, RAZAO_SOCIAL VARCHAR2(60));
                INSERT INTO TALVO_FIS__EMPRESA VALUES (1, 'Frigorífico Serra Azul'), (7, 'Laticínios Vale');
            )"));
            registerEmbeddedRoutines();
            return;
        }
        // The same tables in the host's dialect, as the server gets them through the layer.
        for (const char* statement :
             {"CREATE TABLE TALVO_FIN.ESPECIE_COMISSAO (SEQUENCIAL_ESPECIE_COMISSAO NUMBER PRIMARY KEY, "
              "CODIGO_ESPECIE NUMBER, NOME VARCHAR2(40) NOT NULL, OPERACAO CHAR(1), VISIBILIDADE_VENDAS "
              "NUMBER)",
              "INSERT INTO TALVO_FIN.ESPECIE_COMISSAO VALUES (1, 101, 'Comissão Fixa', 'C', 1)",
              "INSERT INTO TALVO_FIN.ESPECIE_COMISSAO VALUES (2, 102, 'Estorno', 'D', 0)",
              "INSERT INTO TALVO_FIN.ESPECIE_COMISSAO VALUES (3, 103, 'conta gráfica', 'M', 1)",
              "CREATE TABLE TALVO_FIN.TIPO_COMISSAO (ID_TIPO_COMISSAO NUMBER PRIMARY KEY, DESCRICAO "
              "VARCHAR2(60), "
              "SEQUENCIAL_ESPECIE_COMISSAO NUMBER REFERENCES TALVO_FIN.ESPECIE_COMISSAO, "
              "DATA_CADASTRO DATE, OBS CLOB, LOGO BLOB)",
              "INSERT INTO TALVO_FIN.TIPO_COMISSAO VALUES (1, 'Vendedor interno', 1, "
              "TO_DATE('05/03/2024', 'DD/MM/YYYY'), NULL, NULL)",
              "INSERT INTO TALVO_FIN.TIPO_COMISSAO VALUES (2, 'Representante', NULL, NULL, 'linha 1', NULL)",
              "CREATE TABLE TALVO_FIS.EMPRESA (CODIGO_EMPRESA NUMBER PRIMARY KEY, RAZAO_SOCIAL VARCHAR2(60))",
              "INSERT INTO TALVO_FIS.EMPRESA VALUES (1, 'Frigorífico Serra Azul')",
              "INSERT INTO TALVO_FIS.EMPRESA VALUES (7, 'Laticínios Vale')"})
            conn->execute(QString::fromUtf8(statement));
    }

    void registerEmbeddedRoutines() {
        talvo::db::registerRoutine({QStringLiteral("TALVO.PKG_TALVO.GET_EMPRESA"), 0, 0,
                                    [](talvo::db::Connection& c, const QList<talvo::Variant>&) {
                                        return c.state(QStringLiteral("EMPRESA"));
                                    },
                                    talvo::db::Routine::Kind::Function});
        talvo::db::registerRoutine({QStringLiteral("TALVO.PKG_TALVO.SET_EMPRESA"), 1, 1,
                                    [](talvo::db::Connection& c, const QList<talvo::Variant>& args) {
                                        c.setState(QStringLiteral("EMPRESA"), args[0]);
                                        return talvo::Variant();
                                    }});
        talvo::db::registerRoutine({QStringLiteral("TALVO.PERMISSAO_EMPRESA"), 1, 1,
                                    [](talvo::db::Connection&, const QList<talvo::Variant>& args) {
                                        return talvo::Variant(args[0].asFloat() == 1 ? 1.0 : 0.0);
                                    },
                                    talvo::db::Routine::Kind::Function});
        talvo::db::registerRoutine(
            {QStringLiteral("TALVO.PKG_ERRO.RAISE"), 1, 1,
             [](talvo::db::Connection&, const QList<talvo::Variant>& args) -> talvo::Variant {
                 throw talvo::db::EDatabaseError(QStringLiteral("ORA-20001: ") + args[0].asString());
             }});
    }

    void TearDown() override {
        conn.reset();
        talvo::db::clearRoutines();
    }

    // The first row of a query, values as text joined by '|' (null as "<null>").
    QString firstRow(const QString& sql, const talvo::db::BoundParams& params = {}) {
        auto cursor = conn->query(sql, params);
        if (!cursor->next()) return QStringLiteral("<no row>");
        QStringList values;
        for (int i = 0; i < cursor->columnCount(); ++i) {
            const talvo::Variant v = cursor->value(i);
            values << (v.isNull() ? QStringLiteral("<null>") : v.asString());
        }
        return values.join(QLatin1Char('|'));
    }

    QStringList columnNames(const QString& sql) {
        auto cursor = conn->query(sql);
        QStringList names;
        for (int i = 0; i < cursor->columnCount(); ++i)
            names << cursor->columnName(i);
        return names;
    }

    std::unique_ptr<talvo::db::Connection> conn;
    QString serverAddress; // on PostgreSQL: where a second session connects
};

// The engines a test runs on, named in the test's name ("Engines/OnBothEngines.X/PostgreSQL").
inline auto bothEngines() {
    return ::testing::Values(talvo::db::Connection::Engine::Embedded,
                             talvo::db::Connection::Engine::PostgreSQL);
}

inline std::string engineName(talvo::db::Connection::Engine engine) {
    return engine == talvo::db::Connection::Engine::PostgreSQL ? "PostgreSQL" : "Embedded";
}

// Names a case of a table run on each engine after the engine and the case: "PostgreSQL_3".
struct EngineAndIndex {
    template <class Param> std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        return engineName(std::get<0>(info.param)) + "_" + std::to_string(info.index);
    }
};
inline constexpr EngineAndIndex engineAndIndex{};

class OnBothEngines : public DbFixture, public ::testing::WithParamInterface<talvo::db::Connection::Engine> {
protected:
    talvo::db::Connection::Engine engine() const override { return GetParam(); }
};
