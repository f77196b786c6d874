/*
 * Checks when a Transacao keeps or undoes work. The tests change the description of one row
 * through the fixture's connection, leave the scope in different ways, then read the row back and
 * ask whether a transaction is still open. A Transacao that began the transaction must commit
 * before its scope ends or the work is undone; one that joined an open transaction leaves the
 * ending to whoever began it.
 */
#include "DbFixture.h"

#include "db/TDatabase.h"
#include "db/Transacao.h"

#include <stdexcept>

using talvo::db::TDatabase;
using talvo::db::Transacao;

namespace {

class TransacaoTest : public DbFixture {
protected:
    void rename(const char* description) {
        conn->execute(
            QStringLiteral("update talvo_fin.tipo_comissao set descricao = :d where id_tipo_comissao = 1"),
            {{QStringLiteral("d"), talvo::Variant(QString::fromUtf8(description))}});
    }
    // Reads on the connection that wrote, so within an open transaction it also sees work not yet
    // committed.
    QString description() {
        return firstRow(
            QStringLiteral("select descricao from talvo_fin.tipo_comissao where id_tipo_comissao = 1"));
    }
    // Renames the first type in a transaction that ends the way `fim` says.
    enum class Fim { Commit, Excecao, Retorno };
    void renomeiaEmTransacao(Fim fim) {
        Transacao transacao(*conn);
        EXPECT_TRUE(transacao.owns());
        rename("Alterado");
        if (fim == Fim::Excecao) throw std::runtime_error("falha no meio");
        if (fim == Fim::Retorno) return;
        transacao.commit();
    }
};

TEST_F(TransacaoTest, CommitKeepsTheWorkAndAnExceptionOrEarlyReturnRollsItBack) {
    struct Caso {
        Fim fim;
        const char* esperado;
    };
    // Commit goes last because it changes the stored row: the two cases before it must still find
    // "Vendedor interno".
    for (const Caso& caso : {Caso{Fim::Excecao, "Vendedor interno"}, Caso{Fim::Retorno, "Vendedor interno"},
                             Caso{Fim::Commit, "Alterado"}}) {
        SCOPED_TRACE(static_cast<int>(caso.fim));
        if (caso.fim == Fim::Excecao)
            EXPECT_THROW(renomeiaEmTransacao(caso.fim), std::runtime_error);
        else
            renomeiaEmTransacao(caso.fim);
        EXPECT_FALSE(conn->inTransaction());
        EXPECT_EQ(description(), caso.esperado);
    }
}

TEST_F(TransacaoTest, AFailingStatementInsideRollsBackWhatCameBefore) {
    const auto grava = [this] {
        Transacao transacao(*conn);
        rename("Alterado");
        // This insert must fail so that commit() is never reached; the exception then destroys
        // transacao, which undoes the rename.
        conn->execute(QStringLiteral("insert into talvo_fin.tipo_comissao (id_tipo_comissao) values (2)"));
        transacao.commit();
    };
    EXPECT_THROW(grava(), talvo::db::EDatabaseError);
    EXPECT_FALSE(conn->inTransaction());
    EXPECT_EQ(description(), "Vendedor interno");
}

TEST_F(TransacaoTest, JoinsAnOpenTransactionAndLeavesItsEndToItsOwner) {
    conn->begin();
    {
        Transacao interna(*conn);
        EXPECT_FALSE(interna.owns());
        rename("Alterado");
        interna.commit();
    }
    ASSERT_TRUE(conn->inTransaction());
    {
        Transacao interna(*conn);
        // Without a commit here, the joined transaction must still stay open with its work, so
        // "Outro" can be read after the block.
        rename("Outro");
    }
    EXPECT_TRUE(conn->inTransaction());
    EXPECT_EQ(description(), "Outro");
    // Undoes "Alterado" as well, although the inner object called commit() after writing it.
    conn->rollback();
    EXPECT_EQ(description(), "Vendedor interno");
}

TEST_F(TransacaoTest, RunsOnTheSessionOfADatabaseAndSurvivesAStatementThatEndsIt) {
    QObject owner;
    auto* database = new TDatabase(&owner);
    database->setHandle(conn.get());
    {
        Transacao transacao(*database);
        EXPECT_TRUE(database->InTransaction());
        rename("Alterado");
        // Ends the transaction without telling the object, whose destructor then finds nothing
        // left to roll back and must not fail.
        conn->execute(QStringLiteral("rollback"));
    }
    EXPECT_FALSE(database->InTransaction());
    EXPECT_EQ(description(), "Vendedor interno");
    {
        Transacao transacao(*database);
        rename("Alterado");
        transacao.commit();
        // A second commit must neither throw nor disturb what the first one stored.
        transacao.commit();
    }
    EXPECT_EQ(description(), "Alterado");
}

} // namespace
