#include "DbFixture.h"

#include "db/RoundTrips.h"

#include <QCoreApplication>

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
