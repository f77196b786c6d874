#pragma once

#include "QtPrinters.h"

#include "core/FormatSettings.h"
#include "db/Connection.h"
#include "db/Cursor.h"
#include "db/EDatabaseError.h"
#include "db/Routine.h"

#include <gtest/gtest.h>

#include <memory>

// A small host database in memory: commission kinds and types with a foreign key between them, a
// company table, a sequence and two routines.
class DbFixture : public ::testing::Test {
protected:
    void SetUp() override {
        talvo::FormatSettings::defaults().decimalSeparator = QLatin1Char(',');
        talvo::FormatSettings::defaults().thousandSeparator = QLatin1Char('.');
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
        talvo::db::registerRoutine({QStringLiteral("TALVO.PKG_TALVO.GET_EMPRESA"), 0, 0,
                                    [](talvo::db::Connection& c, const QList<talvo::Variant>&) {
                                        return c.state(QStringLiteral("EMPRESA"));
                                    }});
        talvo::db::registerRoutine({QStringLiteral("TALVO.PKG_TALVO.SET_EMPRESA"), 1, 1,
                                    [](talvo::db::Connection& c, const QList<talvo::Variant>& args) {
                                        c.setState(QStringLiteral("EMPRESA"), args[0]);
                                        return talvo::Variant();
                                    }});
        talvo::db::registerRoutine({QStringLiteral("TALVO.PERMISSAO_EMPRESA"), 1, 1,
                                    [](talvo::db::Connection&, const QList<talvo::Variant>& args) {
                                        return talvo::Variant(args[0].asFloat() == 1 ? 1.0 : 0.0);
                                    }});
        talvo::db::registerRoutine(
            {QStringLiteral("TALVO.PKG_ERRO.RAISE"), 1, 1,
             [](talvo::db::Connection&, const QList<talvo::Variant>& args) -> talvo::Variant {
                 throw talvo::db::EDatabaseError(QStringLiteral("ORA-20001: ") + args[0].asString());
             }});
    }

    void TearDown() override { talvo::db::clearRoutines(); }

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
};
