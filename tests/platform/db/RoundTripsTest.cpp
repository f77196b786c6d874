#include "DbFixture.h"

#include "db/RoundTrips.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <functional>
#include <utility>
#include <vector>

using namespace talvo;
using namespace talvo::db;

// What work costs in round trips to a server, whose every one a distant desktop waits for: a small result
// comes back in the exchange that opens it, a statement inside a transaction travels with its savepoint,
// a block with its own transaction; large results still come a screen at a time.
class RoundTripsOnTheServer : public DbFixture {
protected:
    Connection::Engine engine() const override { return Connection::Engine::PostgreSQL; }

    template <typename F> qint64 tripsOf(F&& work) {
        const qint64 before = serverRoundTrips();
        work();
        return serverRoundTrips() - before;
    }
    QStringList readAll(const QString& sql) {
        QStringList values;
        auto cursor = conn->query(sql);
        while (cursor->next())
            values << cursor->value(0).asString();
        return values;
    }
    Variant otherSees(const QString& sql) { return Connection::open(serverAddress)->selectValue(sql); }
};

TEST_F(RoundTripsOnTheServer, SmallWorkTakesOneExchangeAndStillDoesWhatItDid) {
    QStringList read;
    // Opened with its rows in one exchange; the close and the end of the read transaction in the next.
    EXPECT_EQ(tripsOf([&] { read = readAll("select descricao from talvo_fin.tipo_comissao order by 1"); }),
              2);
    EXPECT_EQ(read, (QStringList{"Representante", "Vendedor interno"}));
    EXPECT_EQ(tripsOf([&] {
                  conn->execute(
                      "update talvo_fin.tipo_comissao set descricao = 'Um' where id_tipo_comissao = 1");
              }),
              1);
    EXPECT_EQ(
        otherSees("select descricao from talvo_fin.tipo_comissao where id_tipo_comissao = 1").asString(),
        "Um");

    conn->begin();
    EXPECT_EQ(tripsOf([&] {
                  conn->execute(
                      "update talvo_fin.tipo_comissao set descricao = 'Dois' where id_tipo_comissao = 2");
              }),
              1);
    // A failure inside the transaction: one exchange, then the way back to before the statement.
    EXPECT_EQ(tripsOf([&] {
                  EXPECT_THROW(
                      conn->execute("insert into talvo_fin.tipo_comissao (id_tipo_comissao) values (1)"),
                      EDatabaseError);
              }),
              2);
    EXPECT_EQ(tripsOf([&] { read = readAll("select descricao from talvo_fin.tipo_comissao order by 1"); }),
              1);
    EXPECT_EQ(read, (QStringList{"Dois", "Um"}));
    conn->commit();
    EXPECT_EQ(
        otherSees("select descricao from talvo_fin.tipo_comissao where id_tipo_comissao = 2").asString(),
        "Dois");

    // A block is one exchange, and still one unit: its failure undoes its earlier statements.
    EXPECT_EQ(tripsOf([&] {
                  conn->execute(
                      "begin update talvo_fin.tipo_comissao set descricao = 'A' where id_tipo_comissao = 1; "
                      "update talvo_fin.tipo_comissao set descricao = 'B' where id_tipo_comissao = 2; end;");
              }),
              1);
    EXPECT_THROW(
        conn->execute("begin update talvo_fin.tipo_comissao set descricao = 'C' where id_tipo_comissao = 1; "
                      "insert into talvo_fin.tipo_comissao (id_tipo_comissao) values (2); end;"),
        EDatabaseError);
    EXPECT_EQ(readAll("select descricao from talvo_fin.tipo_comissao order by 1"), (QStringList{"A", "B"}));
}

TEST_F(RoundTripsOnTheServer, LargeResultsComeAScreenAtATime) {
    conn->execNative("INSERT INTO talvo_fin.tipo_comissao (id_tipo_comissao, descricao) "
                     "SELECT n, 'Tipo ' || n FROM generate_series(100, 1099) n");
    auto cursor = conn->query("select id_tipo_comissao from talvo_fin.tipo_comissao order by 1");
    int rows = 0;
    EXPECT_EQ(tripsOf([&] {
                  while (rows < 64 && cursor->next())
                      ++rows;
              }),
              0);
    EXPECT_EQ(tripsOf([&] { cursor->next(); }), 1); // the next batch
    while (cursor->next())
        ++rows;
    EXPECT_EQ(rows + 1, 1002);
}

// With an event loop, the queries of one action share a read transaction, which ends once the loop is
// back (the window the action fills is ready): nothing stays open while the user thinks.
TEST_F(RoundTripsOnTheServer, TheQueriesOfAnActionShareATransactionThatEndsWithTheAction) {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    const QString idle =
        QStringLiteral("select count(*) from pg_stat_activity where state = 'idle in transaction' "
                       "and datname = current_database()");
    EXPECT_EQ(tripsOf([&] {
                  readAll("select descricao from talvo_fin.tipo_comissao where id_tipo_comissao = 1");
                  readAll("select descricao from talvo_fin.tipo_comissao where id_tipo_comissao = 2");
              }),
              2);
    EXPECT_EQ(otherSees(idle).asInteger(), 1);
    EXPECT_EQ(tripsOf([] { QCoreApplication::processEvents(); }), 1);
    EXPECT_EQ(otherSees(idle).asInteger(), 0);
    // A write sends the end of the read transaction with it.
    readAll("select descricao from talvo_fin.tipo_comissao where id_tipo_comissao = 1");
    EXPECT_EQ(tripsOf([&] {
                  conn->execute(
                      "update talvo_fin.tipo_comissao set descricao = 'Z' where id_tipo_comissao = 1");
              }),
              1);
    EXPECT_EQ(otherSees(idle).asInteger(), 0);
    EXPECT_EQ(
        otherSees("select descricao from talvo_fin.tipo_comissao where id_tipo_comissao = 1").asString(),
        "Z");
    QCoreApplication::processEvents();
}

// A result's close waits for the next exchange; that exchange failing must not leave the server's cursor
// open for the rest of the session, whatever failed (a statement, a query, a block, a native script) and
// whether the close waited inside the read transaction or after a transaction of the caller.
TEST_F(RoundTripsOnTheServer, AFailedExchangeStillClosesTheCursorsItCarried) {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    const std::vector<std::pair<const char*, std::function<void()>>> failures = {
        {"statement",
         [&] { conn->execute("insert into talvo_fin.tipo_comissao (id_tipo_comissao) values (1)"); }},
        {"query", [&] { conn->query("select descricao from talvo_fin.nao_existe"); }},
        {"block",
         [&] {
             conn->execute(
                 "begin update talvo_fin.tipo_comissao set descricao = 'A' where id_tipo_comissao = 1; "
                 "insert into talvo_fin.tipo_comissao (id_tipo_comissao) values (2); end;");
         }},
        {"native script", [&] { conn->execNative("SELEC 1"); }},
    };
    // The session's cursors but the one that reads them (and the portal of its fetch).
    const auto openCursors = [&] {
        QCoreApplication::processEvents();
        return readAll("select statement from pg_cursors")
            .filter(QRegularExpression("^(?!FETCH)(?![\\s\\S]*pg_cursors)"));
    };
    conn->execNative("INSERT INTO talvo_fin.tipo_comissao (id_tipo_comissao, descricao) "
                     "SELECT n, 'Tipo ' || n FROM generate_series(100, 199) n");
    for (const auto& [what, fail] : failures) {
        // Closed inside the read transaction, before the loop ended it.
        EXPECT_EQ(readAll("select descricao from talvo_fin.tipo_comissao where id_tipo_comissao < 3").size(),
                  2);
        EXPECT_THROW(fail(), EDatabaseError) << what;
        EXPECT_EQ(openCursors(), QStringList()) << "after a read, then a failed " << what;

        // Closed after the caller's transaction that opened it had ended.
        conn->begin();
        auto cursor = conn->query("select id_tipo_comissao from talvo_fin.tipo_comissao order by 1");
        conn->commit();
        int rows = 0;
        while (cursor->next())
            ++rows;
        EXPECT_EQ(rows, 102);
        EXPECT_THROW(fail(), EDatabaseError) << what;
        EXPECT_EQ(openCursors(), QStringList()) << "after a transaction's result, then a failed " << what;
    }
    EXPECT_EQ(readAll("select descricao from talvo_fin.tipo_comissao where id_tipo_comissao < 3 order by 1"),
              (QStringList{"Representante", "Vendedor interno"}));
}

// Queries a caller needs together go in one exchange, inside a transaction as well; one that fails fails
// as it would alone and leaves the transaction as it was.
TEST_F(RoundTripsOnTheServer, QueriesNeededTogetherTakeOneExchange) {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv); // the read transaction ends once the loop is back, as in a window
    const QString sql = "select descricao from talvo_fin.tipo_comissao where id_tipo_comissao = :1";
    const auto firstValues = [&](std::vector<std::unique_ptr<Cursor>> cursors) {
        QStringList values;
        for (auto& cursor : cursors)
            values << (cursor->next() ? cursor->value(0).asString() : QStringLiteral("<no row>"));
        return values;
    };
    const QList<QPair<QString, BoundParams>> three = {
        {sql, {{"1", Variant(2.0)}}}, {sql, {{"1", Variant(9.0)}}}, {sql, {{"1", Variant(1.0)}}}};
    std::vector<std::unique_ptr<Cursor>> cursors;
    EXPECT_EQ(tripsOf([&] { cursors = conn->queryAll(three); }), 1);
    EXPECT_EQ(firstValues(std::move(cursors)),
              (QStringList{"Representante", "<no row>", "Vendedor interno"}));

    conn->begin();
    conn->execute("update talvo_fin.tipo_comissao set descricao = 'Dentro' where id_tipo_comissao = 1");
    EXPECT_EQ(tripsOf([&] { cursors = conn->queryAll(three); }), 1);
    EXPECT_EQ(firstValues(std::move(cursors)), (QStringList{"Representante", "<no row>", "Dentro"}));
    try {
        conn->queryAll({{sql, {{"1", Variant(1.0)}}}, {"select descricao from talvo_fin.nao_existe", {}}});
        ADD_FAILURE() << "a query of a missing table ran";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.oracleCode(), 942) << e.technicalText().toStdString();
    }
    EXPECT_EQ(firstValues(conn->queryAll(three)), (QStringList{"Representante", "<no row>", "Dentro"}));
    conn->commit();
    EXPECT_EQ(
        otherSees("select descricao from talvo_fin.tipo_comissao where id_tipo_comissao = 1").asString(),
        "Dentro");
}
