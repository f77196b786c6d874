#include "DbFixture.h"

#include "db/StatementTrace.h"

#include <QTemporaryDir>

using namespace talvo;
using namespace talvo::db;

// What a session reads once (rights, companies, configuration) comes from memory when read again, and is
// read anew as soon as the session has done something that may have changed it.
class SessionQuery : public OnBothEngines {
protected:
    const QString kCompany =
        QStringLiteral("select razao_social from talvo_fis.empresa where codigo_empresa = :1");

    QString company(double code = 1) {
        auto cursor = conn->sessionQuery(kCompany, {{QStringLiteral("1"), Variant(code)}});
        return cursor->next() ? cursor->value(0).asString() : QStringLiteral("<no row>");
    }
    // Renamed the way a query's ExecSQL writes: through the connection's cached statement when it has one.
    void rename(const QString& name) {
        const QString sql =
            QStringLiteral("update talvo_fis.empresa set razao_social = :NOME where codigo_empresa = 1");
        if (CachedStatement statement =
                conn->takeStatement(sql, 1, [](qsizetype) { return QStringLiteral("NOME"); })) {
            statement.bind(0, Variant(name));
            statement.run();
        } else {
            conn->execute(sql, {{QStringLiteral("NOME"), Variant(name)}});
        }
    }
};

TEST_P(SessionQuery, IsReadOnceWhileNothingTheSessionDoesMayChangeIt) {
    StatementTrace trace;
    EXPECT_EQ(company(), QString::fromUtf8("Frigorífico Serra Azul"));
    EXPECT_EQ(company(7), QString::fromUtf8("Laticínios Vale"));
    EXPECT_EQ(company(2), "<no row>");
    conn->execute("update talvo_fin.tipo_comissao set descricao = 'Outra' where id_tipo_comissao = 1");
    conn->begin();
    conn->execute("update talvo_fin.tipo_comissao set descricao = 'Mais uma' where id_tipo_comissao = 1");
    conn->commit();
    EXPECT_EQ(company(), QString::fromUtf8("Frigorífico Serra Azul"));
    EXPECT_EQ(company(7), QString::fromUtf8("Laticínios Vale"));
    EXPECT_EQ(company(2), "<no row>");
    EXPECT_EQ(trace.statements().count(kCompany), 3);

    // Columns and types as the query gives them.
    auto cursor = conn->sessionQuery("select codigo_empresa, razao_social from talvo_fis.empresa order by 1");
    cursor = conn->sessionQuery("select codigo_empresa, razao_social from talvo_fis.empresa order by 1");
    ASSERT_EQ(cursor->columnCount(), 2);
    EXPECT_EQ(cursor->columnName(0), "CODIGO_EMPRESA");
    EXPECT_EQ(cursor->columnType(0), ftFloat);
    QStringList rows;
    while (cursor->next())
        rows << cursor->value(0).asString() + "|" + cursor->value(1).asString();
    EXPECT_EQ(rows, (QStringList{QString::fromUtf8("1|Frigorífico Serra Azul"),
                                 QString::fromUtf8("7|Laticínios Vale")}));
    EXPECT_FALSE(cursor->next());
}

TEST_P(SessionQuery, IsReadAgainAfterWhatMayChangeIt) {
    EXPECT_EQ(company(), QString::fromUtf8("Frigorífico Serra Azul"));
    // A write to the table it reads, the way a dataset writes.
    rename("Serra Azul Alimentos");
    EXPECT_EQ(company(), "Serra Azul Alimentos");
    rename("Serra Azul S.A.");
    EXPECT_EQ(company(), "Serra Azul S.A.");

    // A change read inside a transaction that is then rolled back.
    conn->begin();
    rename("Nome provisório");
    EXPECT_EQ(company(), QString::fromUtf8("Nome provisório"));
    conn->rollback();
    EXPECT_EQ(company(), "Serra Azul S.A.");

    // A routine run by a block (the company, the user, the session's settings).
    StatementTrace trace;
    company();
    conn->execute("begin talvo.pkg_talvo.set_empresa(7); end;");
    company();
    EXPECT_EQ(trace.statements().count(kCompany), 1);

    // A native script.
    trace.clear();
    conn->execNative(
        onServer() ? "UPDATE talvo_fis.empresa SET razao_social = 'Pelo script' WHERE codigo_empresa = 1"
                   : "UPDATE TALVO_FIS__EMPRESA SET RAZAO_SOCIAL = 'Pelo script' WHERE CODIGO_EMPRESA = 1");
    EXPECT_EQ(company(), "Pelo script");
}

// What another session changes is read anew: on a server once the change is announced (the host database
// announces changes to rights, companies and configuration), on a file once another connection wrote it.
TEST_P(SessionQuery, IsReadAgainAfterAnotherSessionChangedIt) {
    QTemporaryDir folder;
    std::unique_ptr<Connection> own, other;
    if (onServer()) {
        conn->execNative(R"(CREATE FUNCTION talvo.avisa() RETURNS trigger LANGUAGE plpgsql AS
                              $$ BEGIN PERFORM pg_notify('talvo_session_reads', ''); RETURN NULL; END $$;
                            CREATE TRIGGER avisa AFTER UPDATE ON talvo_fis.empresa
                              FOR EACH STATEMENT EXECUTE FUNCTION talvo.avisa();)");
        other = Connection::open(serverAddress);
    } else {
        own = Connection::open(folder.filePath("sessoes.db"));
        own->execNative(
            "CREATE TABLE TALVO_FIS__EMPRESA(CODIGO_EMPRESA NUMBER PRIMARY KEY, RAZAO_SOCIAL TEXT); "
            "INSERT INTO TALVO_FIS__EMPRESA VALUES (1, 'Frigorífico Serra Azul');");
        conn = std::move(own);
        other = Connection::open(folder.filePath("sessoes.db"));
    }
    EXPECT_EQ(company(), QString::fromUtf8("Frigorífico Serra Azul"));
    other->execute("update talvo_fis.empresa set razao_social = 'Outra sessão' where codigo_empresa = 1");
    EXPECT_EQ(company(), QString::fromUtf8("Outra sessão"));
    EXPECT_EQ(company(), QString::fromUtf8("Outra sessão"));
}

INSTANTIATE_TEST_SUITE_P(Engines, SessionQuery, bothEngines(),
                         [](const auto& info) { return engineName(info.param); });
