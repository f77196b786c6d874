// The server-side routines of the host schemas, called through statements as the library sends them.
#include "HostDbTestSupport.h"
#include "PgTestCluster.h"

#include <QProcess>

#include "db/EDatabaseError.h"
#include "db/Routine.h"
#include "db/StatementTrace.h"
#include "host/db/HostDatabase.h"
#include "host/db/HostSettings.h"
#include "host/db/RolePasswords.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace talvo;
using namespace talvo::hostdb::test;
using db::Connection;

namespace {

// Sends statements to the host database and checks the routines' results, the session state they
// keep, the rights they respect and what the trace shows. The fixture opens a demo database for
// each test, and the tests reach it through db(), ask sessionOf() for a user's session and use
// admin() to store passwords once a session may have taken the application's role. Failures are
// read as text with errorOf() and matched by their ORA code, mostly the same one on both engines.
// Tests of the server's own rights skip the embedded engine.
const QString kSetEmpresa = QStringLiteral("BEGIN TALVO.PKG_TALVO.SET_EMPRESA(:empresa); END;");
// Called without parentheses and in mixed case, as Oracle permits for a function without
// arguments, so both engines have to accept that form.
const QString kGetEmpresa = QStringLiteral("select TALVO.PKG_TALVO.Get_Empresa EMPRESA from dual");

// Each test runs on the embedded engine (an in-memory demo database, the routines registered in the
// process) and on the test cluster (the demo database created afresh, the routines the server's
// functions).
class RoutinesTest : public ::testing::TestWithParam<Connection::Engine> {
protected:
    // Runs before each test, so registerRoutines() has to bear repeated calls in one process. When
    // the cluster is absent, the skip here keeps the test body from running, which matters because
    // m_db is still null then.
    void SetUp() override {
        hostdb::registerRoutines();
        if (!onServer()) {
            m_db = hostdb::openMemoryDatabase(true);
            return;
        }
        m_address = talvo::testing::pgTestDatabase(QStringLiteral("talvo_host_routines"));
        if (m_address.isEmpty()) GTEST_SKIP() << "no PostgreSQL test cluster (TALVO_PG_CLUSTER)";
        m_db = Connection::open(m_address);
        hostdb::createDatabase(*m_db, true);
    }
    bool onServer() const { return GetParam() == Connection::Engine::PostgreSQL; }
    // A new empty host database and a connection to it (a file on the embedded engine), with a second
    // connection to the same database when asked.
    std::unique_ptr<Connection> openEmptyDatabase(std::unique_ptr<Connection>* second = nullptr) {
        // On a server this is the database m_db is connected to, so its demo rows are replaced and
        // a test that calls this should work with the returned connections rather than db(). The
        // embedded engine uses a file instead of the in-memory database, so that two connections
        // can share the data.
        const QString where = onServer() ? m_address : m_dir.filePath(QStringLiteral("host.db"));
        auto connection = Connection::open(where);
        hostdb::createDatabase(*connection, false);
        // Opened only after the schema has been created, so the second connection starts on a
        // complete database.
        if (second) *second = Connection::open(where);
        return connection;
    }
    Connection& db() { return *m_db; }
    // A session whose user is `user`: on the embedded engine this session, told so by SET_USUARIO; on a
    // server a session of its own logged in as that user (the only way a server session gets a user).
    Connection& sessionOf(const QString& user) {
        // The embedded session changes its user in place, so the reference returned is db()
        // itself. A later call for another user also changes what an earlier reference stands for.
        if (!onServer()) {
            db().execute(QStringLiteral("BEGIN TALVO.PKG_TALVO.SET_USUARIO(:1); END;"),
                         {{QStringLiteral("1"), user}});
            return db();
        }
        // Each call opens a further login and keeps it until the test ends. The name is lowered
        // for the login, while the permission rows use upper case, such as 'MARIA'.
        m_logins.push_back(Connection::open(talvo::testing::pgDesktopLogin(m_address, user.toLower())));
        return *m_logins.back();
    }
    // Owns the logins given out by sessionOf(). The vector holds pointers, so its growth moves
    // them but leaves the connections, and the references to them, where they are.
    std::vector<std::unique_ptr<Connection>> m_logins;
    // Where the administrator stores role passwords: on a server a connection of its own, since a
    // session that logged in works as the application's role.
    Connection& admin() {
        if (!onServer()) return db();
        // Opened on first use and kept for later calls. It never runs SET ROLE, so it keeps the
        // rights of the address it was opened with.
        if (!m_admin) m_admin = Connection::open(m_address);
        return *m_admin;
    }
    std::unique_ptr<Connection> m_db;
    std::unique_ptr<Connection> m_admin;
    // Stays empty on the embedded engine; on a server further sessions and logins are opened from
    // it.
    QString m_address;
    // Holds host.db for openEmptyDatabase(). The connections to that file are local to the tests,
    // so they close before the directory is removed with the fixture.
    QTemporaryDir m_dir;
};

TEST_P(RoutinesTest, CompanyContextBelongsToEachConnectionAndSurvivesRollback) {
    std::unique_ptr<Connection> second;
    auto first = openEmptyDatabase(&second);

    // The unset company has to be null, not 0, so that callers can tell it from a real value.
    EXPECT_TRUE(first->selectValue(kGetEmpresa).isNull()) << "no company before SET_EMPRESA";
    // The two sessions get 12 and 3, and both are set before either is read. A value shared by the
    // connections would make the first one read 3.
    first->execute(kSetEmpresa, {{QStringLiteral("empresa"), 12.0}});
    second->execute(kSetEmpresa, {{QStringLiteral("empresa"), 3.0}});
    EXPECT_EQ(first->selectValue(kGetEmpresa).asInteger(), 12);
    EXPECT_EQ(second->selectValue(kGetEmpresa).asInteger(), 3);

    // Package state is not transactional: a rolled back transaction keeps the company it set.
    first->begin();
    // The company goes from 12 to 4 inside the transaction and must still be 4 after the rollback.
    // PostgreSQL undoes a plain SET made in a rolled back transaction, so the value has to be kept
    // in a way that outlives it.
    first->execute(kSetEmpresa, {{QStringLiteral("empresa"), 4.0}});
    first->rollback();
    EXPECT_EQ(first->selectValue(QStringLiteral("SELECT TALVO.PKG_TALVO.GET_EMPRESA FROM DUAL")).asInteger(),
              4);
}

TEST_P(RoutinesTest, PermissionFlagsFollowTheSessionUser) {
    // A flag of 1 forbids the action and NVL turns a missing row into 0. The columns are read in
    // the order insert, update, delete, so "0|0|1" forbids only deleting.
    const QString flags = QStringLiteral("SELECT NVL(talvo.pkg_talvo.get_NO_INSERT,0) NO_INSERT, "
                                         "NVL(talvo.pkg_talvo.get_NO_UPDATE,0) NO_UPDATE, "
                                         "NVL(talvo.pkg_talvo.get_NO_DELETE,0) NO_DELETE from DUAL");
    struct Case {
        const char* user;
        const char* expected;
    };
    // "maria" is written in lower case although the table holds 'MARIA', so on the embedded engine
    // the lookup must not depend on case. NINGUEM has no row and reads as allowed everywhere.
    const Case cases[] = {
        {"TALVO", "0|0|0"}, {"maria", "0|0|1"}, {"CONSULTA", "1|1|1"}, {"NINGUEM", "0|0|0"}};
    for (const Case& c : cases)
        EXPECT_EQ(rows(sessionOf(QString::fromUtf8(c.user)), flags), QStringList{c.expected}) << c.user;
    // Without a permission row the function itself gives null; the callers read it as allowed.
    EXPECT_TRUE(sessionOf(QStringLiteral("NINGUEM"))
                    .selectValue(QStringLiteral("SELECT talvo.pkg_talvo.get_NO_DELETE FROM DUAL"))
                    .isNull());

    // A flag set in the table applies at once.
    Connection& talvo = sessionOf(QStringLiteral("TALVO"));
    // On a server this update is made by another session than the one that reads the flags.
    // TALVO's session must therefore look at the table again and go from "0|0|0" to "0|1|0"
    // without a new login.
    db().execute(QStringLiteral("UPDATE TALVO.PERMISSAO_USUARIO SET NO_UPDATE = 1 WHERE USUARIO = 'TALVO'"));
    EXPECT_EQ(rows(talvo, flags), QStringList{QStringLiteral("0|1|0")});
}

TEST_P(RoutinesTest, CompanyPermissionLimitsTheCompanyList) {
    // The company lookup statement of the commission type detail window.
    const QString companies = QStringLiteral(
        "select /*PRG#4746*/ * from (select codigo_empresa, '('||to_char(codigo_empresa,'09')||') "
        "'||razao_social "
        "razao_social from talvo_fis.empresa where TALVO.PERMISSAO_EMPRESA(EMPRESA.CODIGO_EMPRESA)=1) "
        "order by razao_social");
    // Has to come before sessionOf(), since on the embedded engine that call changes the user of
    // this very session.
    EXPECT_EQ(rows(db(), companies).size(), 4) << "a user without company rows sees every company";

    Connection& maria = sessionOf(QStringLiteral("MARIA"));
    // to_char(1, '09') leaves a blank for the sign and gives " 01", hence the space in "( 01)".
    // MARIA has rows for companies 1 and 2 only, so two of the four remain.
    EXPECT_EQ(rows(maria, companies),
              (QStringList{QStringLiteral("1|( 01) FRIGORÍFICO DORVALHA LTDA"),
                           QStringLiteral("2|( 02) FRIGORÍFICO DORVALHA LTDA - FILIAL DOURADOS")}));
    // The function answers 0 for a company without permission, not null, so the comparison with 1
    // in the list is plainly false.
    EXPECT_EQ(maria.selectValue(QStringLiteral("SELECT TALVO.PERMISSAO_EMPRESA(3) FROM DUAL")).asInteger(),
              0);
}

TEST_P(RoutinesTest, AccountingInconsistenciesAreRecordedListedAndCleared) {
    const QString add =
        QStringLiteral("BEGIN TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.ADICIONA_INCONSISTENCIA(:empresa, :data, "
                       ":chave, :especie, "
                       ":documento, :descricao); END;");
    const QString verify =
        QStringLiteral("BEGIN TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.VERIFICA_INCONSISTENCIA; END;");
    const QString listing = QStringLiteral("select i.*, substr(i.descricao_erro, 1, 250) descricao from "
                                           "talvo_fis.inconsistencia_contabilizacao i "
                                           "order by data, especie");
    // Date, key and document are the same for each note. The listing's order by date and then
    // especie is thus decided by especie, which puts DEVOLUCAO before VENDA although it is added
    // second.
    auto params = [](const Variant& company, const char* especie, const QString& text) {
        return db::BoundParams{{QStringLiteral("empresa"), company},
                               {QStringLiteral("data"), QDateTime(QDate(2026, 12, 10), QTime(0, 0))},
                               {QStringLiteral("chave"), QStringLiteral("NF 48211")},
                               {QStringLiteral("especie"), QString::fromUtf8(especie)},
                               {QStringLiteral("documento"), QStringLiteral("48211-1")},
                               {QStringLiteral("descricao"), text}};
    };

    EXPECT_EQ(errorOf([&] { db().execute(verify); }), QString()) << "nothing noted, nothing raised";

    // The failing posting notes its inconsistencies and is rolled back; the notes stay with the session.
    db().execute(kSetEmpresa, {{QStringLiteral("empresa"), 1.0}});
    // With 300 characters the text is longer than the 250 the listing's substr keeps, so the full
    // and the shortened column can be told apart.
    const QString longText = QString(300, QLatin1Char('x'));
    db().begin();
    db().execute(add, params(Variant(), "VENDA", QStringLiteral("Conta contábil do cliente não informada.")));
    db().execute(add, params(2.0, "DEVOLUCAO", longText));
    // The error is only captured here and checked after the rollback, so the transaction is ended
    // whatever the text turns out to be. Raising it must not clear the notes, which are still to
    // be written.
    const QString error = errorOf([&] { db().execute(verify); });
    db().rollback();
    EXPECT_TRUE(error.startsWith(QStringLiteral("ORA-209"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("CTB_ONLINE"))) << error.toStdString();

    // Writes the session's notes to the table. The rollback has already undone the transaction in
    // which they were added, so the rows can only come from state kept outside it.
    db().execute(QStringLiteral("BEGIN  TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"));
    auto cursor = db().query(listing);
    ASSERT_TRUE(cursor->next());
    QStringList columns;
    for (int i = 0; i < cursor->columnCount(); ++i)
        columns.append(cursor->columnName(i));
    // The asterisk brings the six table columns, and the shortened text follows as the seventh
    // under its alias. The indexes used below rest on this order: 5 is the full text and 6 the
    // shortened one.
    EXPECT_EQ(columns, (QStringList{"CODIGO_EMPRESA", "DATA", "CHAVE", "ESPECIE", "DOCUMENTO",
                                    "DESCRICAO_ERRO", "DESCRICAO"}));
    // DEVOLUCAO sorts first and was given company 2 explicitly, so the session's company 1 must
    // not replace it.
    EXPECT_EQ(cursor->value(0).asInteger(), 2);
    EXPECT_EQ(cursor->value(6).asString().size(), 250);
    EXPECT_EQ(cursor->value(5).asString(), longText);
    ASSERT_TRUE(cursor->next());
    EXPECT_EQ(cursor->value(0).asInteger(), 1) << "a note without company takes the session's";
    EXPECT_EQ(cursor->value(1).asDateTime(), QDateTime(QDate(2026, 12, 10), QTime(0, 0)));
    EXPECT_FALSE(cursor->next());
    // Releases the query before its table is emptied on the same connection.
    cursor.reset();

    // One block mixes a routine call with a DELETE that has no FROM. Both parts are needed: the
    // call drops the session's notes and the DELETE removes the rows already written.
    db().execute(QStringLiteral("BEGIN  TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE "
                                "TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;"));
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO")), 0);
    EXPECT_EQ(errorOf([&] { db().execute(verify); }), QString()) << "cleared notes raise nothing";
}

TEST_P(RoutinesTest, CommissionVariationHasOneBandPerPerformanceBand) {
    const QString call =
        QStringLiteral("BEGIN TALVO_VEN.PKG_META_VENDA_DESEMPENHO.inserir_Variacao_Da_Comissao("
                       ":p_id_meta_venda, :p_id_tipo_comissao); END;");
    const QString bands =
        QStringLiteral("select faixa_inicial, faixa_final, aliquota, tipo_comissao, cor from "
                       "talvo_fin.comissao_variavel_indicador "
                       "where id_meta_venda = :m and id_tipo_comissao = :t order by faixa_inicial");
    // Calls the routine for one goal and one commission type, in that order; bandsOf() takes its
    // arguments in the same order.
    auto run = [&](double goal, double type) {
        db().execute(
            call, {{QStringLiteral("p_id_meta_venda"), goal}, {QStringLiteral("p_id_tipo_comissao"), type}});
    };
    auto bandsOf = [&](double goal, double type) {
        return rows(db(), bands, {{QStringLiteral("m"), goal}, {QStringLiteral("t"), type}});
    };

    // New rules start at rate 0, fixed, in the band's colour.
    run(2, 3);
    // Goal 2 has three performance bands, and each gives one rule. The fields are start, end,
    // rate, kind and colour, so "90|110|0|F|65535" is the band from 90 to 110 at rate 0.
    EXPECT_EQ(bandsOf(2, 3), (QStringList{"0|90|0|F|255", "90|110|0|F|65535", "110|150|0|F|32768"}));
    const qint64 first =
        count(db(), QStringLiteral("SELECT MIN(ID_COMISSAO_VARIAVEL_INDICADOR) FROM "
                                   "TALVO_FIN.COMISSAO_VARIAVEL_INDICADOR WHERE ID_TIPO_COMISSAO = 3"));
    EXPECT_GT(first, 1000) << "keys come from the sequence";

    // Running again keeps the rates the user gave and adds nothing.
    db().execute(
        QStringLiteral("UPDATE TALVO_FIN.COMISSAO_VARIAVEL_INDICADOR SET ALIQUOTA = 2.5, TIPO_COMISSAO = 'V' "
                       "WHERE ID_TIPO_COMISSAO = 3 AND FAIXA_INICIAL = 90"));
    // Comparing the whole list shows two things at once: the middle band keeps 2.5 and V, and no
    // second set of rows has appeared beside the first.
    run(2, 3);
    EXPECT_EQ(bandsOf(2, 3), (QStringList{"0|90|0|F|255", "90|110|2.5|V|65535", "110|150|0|F|32768"}));

    // A band the goal no longer has goes; the other types' rules stay.
    db().execute(QStringLiteral(
        "DELETE FROM TALVO_VEN.META_VENDA_DESEMPENHO WHERE ID_META_VENDA = 1 AND FAIXA_INICIAL = 100"));
    // Goal 1 already has rules for type 1 in the demo data. With the performance band from 100
    // gone, its rule must go too, while the band from 80 to 100 keeps its rate of 0.5.
    run(1, 1);
    EXPECT_EQ(bandsOf(1, 1), (QStringList{"0|80|0|F|255", "80|100|0.5|F|65535"}));
    // The run for goal 1 must not create rules for goal 2 under the same type.
    EXPECT_EQ(bandsOf(2, 1), QStringList());

    // A goal without performance bands leaves no rules; an unknown goal is an error.
    run(5, 1);
    // Goal 5 exists but has no bands, which is a valid case and gives an empty result. Goal 99
    // does not exist and has to raise an error, so the two cases stay distinct.
    EXPECT_EQ(bandsOf(5, 1), QStringList());
    const QString error = errorOf([&] { run(99, 1); });
    EXPECT_TRUE(error.startsWith(QStringLiteral("ORA-20010"))) << error.toStdString();

    // An unknown commission type fails on its first band and leaves no band behind.
    const QString orphan = errorOf([&] { run(2, 999); });
    // The failure comes from the foreign key to the commission type, so its own code arrives here
    // rather than one of the routine's ORA-20xxx errors.
    EXPECT_TRUE(orphan.startsWith(QStringLiteral("ORA-02291"))) << orphan.toStdString();
    EXPECT_EQ(bandsOf(2, 999), QStringList());
}

TEST_P(RoutinesTest, SetRoleChecksThePasswordAgainstTheStoredDigest) {
    const QString password = hostdb::HostSettings::rolePassword();
    EXPECT_EQ(errorOf([&] {
                  db().execute(QStringLiteral("SET ROLE TALVO_USER IDENTIFIED BY \"%1\"").arg(password));
              }),
              QString());

    const QString wrong =
        errorOf([&] { db().execute(QStringLiteral("SET ROLE TALVO_USER IDENTIFIED BY errada")); });
    // The password may also stand without quotes. A wrong password for a known role and a role
    // that does not exist give different codes, ORA-01979 here and ORA-01919 below.
    EXPECT_TRUE(wrong.startsWith(QStringLiteral("ORA-01979"))) << wrong.toStdString();
    const QString unknown =
        errorOf([&] { db().execute(QStringLiteral("SET ROLE GERENTE IDENTIFIED BY x")); });
    EXPECT_TRUE(unknown.startsWith(QStringLiteral("ORA-01919"))) << unknown.toStdString();

    // Only a salted digest is stored (on a server the session, now working as the role, reads none).
    if (onServer()) return;
    // While this object lives, the session may read the password table on the embedded engine;
    // without it the same select is refused with ORA-00942.
    const db::RoutineScope own;
    const QStringList stored = rows(db(), QStringLiteral("SELECT SALT, HASH_SENHA FROM TALVO.PAPEL_BANCO"));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_FALSE(stored[0].contains(password));
    // Everything after the first "|" is the digest, so its length of 64 is checked apart from the
    // salt.
    EXPECT_EQ(stored[0].section(QLatin1Char('|'), 1).size(), 64);
}

TEST_P(RoutinesTest, TheSessionCannotReadTheRolePasswords) {
    const QString role = hostdb::HostSettings::defaultRoleName();
    const QString logIn = hostdb::RolePasswords::setRoleStatement(role, hostdb::HostSettings::rolePassword());
    // ASSERT, because the refusals below are meant for a session that has logged in as the role;
    // without the log-in they would prove nothing about it.
    ASSERT_EQ(errorOf([&] { db().execute(logIn); }), QString());

    // The statements name the table directly, in lower case, inside a subquery and as the target
    // of an update. The subquery would give away the digest's length without returning it: 64 / 8
    // would select type 8.
    QStringList reads{QStringLiteral("SELECT SALT, HASH_SENHA FROM TALVO.PAPEL_BANCO"),
                      QStringLiteral("select count(*) from talvo.papel_banco where nome_papel like '%'"),
                      QStringLiteral("SELECT * FROM TALVO_FIN.TIPO_COMISSAO WHERE ID_TIPO_COMISSAO IN "
                                     "(SELECT LENGTH(HASH_SENHA) / 8 FROM TALVO.PAPEL_BANCO)"),
                      QStringLiteral("UPDATE TALVO.PAPEL_BANCO SET ITERACOES = 1")};
    // On the embedded engine the schema and table are joined into one name, TALVO__PAPEL_BANCO.
    // Each way of quoting that name has to be recognised, since the refusal is made from the
    // statement there.
    if (!onServer())
        reads << QStringLiteral("SELECT HASH_SENHA FROM \"talvo__papel_banco\"")
              << QStringLiteral("SELECT HASH_SENHA FROM main.[TALVO__PAPEL_BANCO]")
              << QStringLiteral("SELECT HASH_SENHA FROM 'TALVO__PAPEL_BANCO'");
    // The engines refuse differently: the server reports missing rights, the embedded engine
    // behaves as if the table did not exist.
    const QString refused = onServer() ? QStringLiteral("ORA-01031") : QStringLiteral("ORA-00942");
    for (const QString& sql : reads) {
        const QString error = errorOf([&] { db().execute(sql); });
        EXPECT_TRUE(error.startsWith(refused)) << sql.toStdString() << " -> " << error.toStdString();
    }
    // The server refuses it by its own rights, whatever the statement's way there.
    if (onServer()) {
        const QString native =
            errorOf([&] { db().execNative(QStringLiteral("SELECT hash_senha FROM talvo.papel_banco")); });
        EXPECT_TRUE(native.startsWith(refused)) << native.toStdString();
    }

    // The log-in still works, and so does the rest of the schema.
    EXPECT_EQ(errorOf([&] { db().execute(logIn); }), QString());
    // A wrong password must still give ORA-01979 and not a rights error. The password check
    // therefore has to reach the stored digest although the session itself cannot.
    EXPECT_TRUE(errorOf([&] {
                    db().execute(hostdb::RolePasswords::setRoleStatement(role, QStringLiteral("errada")));
                }).startsWith(QStringLiteral("ORA-01979")));
    EXPECT_GT(count(db(), QStringLiteral("SELECT COUNT(*) FROM TALVO_FIN.TIPO_COMISSAO")), 0);
    // Sets the column to itself, so the row count of 1 proves the right to update without changing
    // the demo data.
    EXPECT_EQ(db().execute(QStringLiteral("UPDATE TALVO_FIN.TIPO_COMISSAO SET DESCRICAO = DESCRICAO "
                                          "WHERE ID_TIPO_COMISSAO = 1")),
              1);
}

TEST_P(RoutinesTest, RolePasswordsAreQuotedWholeAndNeverTraced) {
    const QString role = QStringLiteral("TALVO_USER");
    // The traced form of the statement, followed by the "/" line that toText() adds. It is the
    // same for every password, so not even the length shows.
    const QString masked = QStringLiteral("SET ROLE TALVO_USER IDENTIFIED BY ********\n/\n");
    // Each sample holds something a careless parser would stumble over: blanks inside or at the
    // ends, "@", comment marks, a quote with a semicolon, or letters outside ASCII.
    for (const QString& password :
         {QStringLiteral("Frigo 2026!"), QStringLiteral("a@b.com"), QStringLiteral("abc--def"),
          QStringLiteral(" x -- y "), QStringLiteral("/* nada */"), QStringLiteral("senha'1;"),
          QStringLiteral("Açougue Sé")}) {
        SCOPED_TRACE(password.toStdString());
        // Replaces the role's password on each pass. It goes through admin() because after the
        // first pass db() works as the role on a server and may no longer write the table.
        hostdb::RolePasswords::store(admin(), role, password);
        db::StatementTrace trace;
        EXPECT_EQ(errorOf([&] { db().execute(hostdb::RolePasswords::setRoleStatement(role, password)); }),
                  QString());
        // Only the whole password opens the role: neither what precedes "--" nor a shorter one.
        for (const QString& part : {password.section(QStringLiteral("--"), 0, 0), password.chopped(1)}) {
            // For "abc--def" the parts are "abc" and "abc--de". A password without "--" comes back
            // whole from section(), and that is the right password, so it must be skipped here.
            if (part.isEmpty() || part == password) continue;
            const QString wrong =
                errorOf([&] { db().execute(hostdb::RolePasswords::setRoleStatement(role, part)); });
            EXPECT_TRUE(wrong.startsWith(QStringLiteral("ORA-01979"))) << part.toStdString();
        }
        // Counts the traced log-ins so that the check of the masked text cannot pass on an empty
        // trace. The right password and the one shortened by a character give at least two;
        // "abc--def" gives three, and refused attempts must be masked as well.
        int setRoles = 0;
        for (const db::TraceRecord& record : trace.records()) {
            EXPECT_FALSE(record.toText().contains(password)) << record.toText().toStdString();
            if (!record.sql.startsWith(QStringLiteral("SET ROLE"))) continue;
            EXPECT_EQ(record.toText(), masked);
            ++setRoles;
        }
        EXPECT_GE(setRoles, 2);
    }
    // An empty password, or one with a double quote that would end the quoted text early, is
    // refused while the statement is being built. No connection is involved, so nothing is sent.
    for (const QString& password : {QString(), QStringLiteral("a\"b")})
        EXPECT_TRUE(errorOf([&] {
                        hostdb::RolePasswords::setRoleStatement(role, password);
                    }).startsWith(QStringLiteral("ORA-00988")))
            << password.toStdString();
}

TEST_P(RoutinesTest, StoringARolePasswordTracesNeitherSaltNorDigest) {
    // Declared outside the inner block so that the records outlive the trace. The trace has ended
    // before the salt and digest are read back below, so only the storing is examined.
    QList<db::TraceRecord> traced;
    {
        db::StatementTrace trace;
        // db() can store the password here even on a server, because this session has not taken
        // the application's role.
        hostdb::RolePasswords::store(db(), QStringLiteral("GERENTE"), QStringLiteral("Frigo 2026!"));
        traced = trace.records();
    }
    const db::RoutineScope own;
    const QStringList stored = rows(
        db(), QStringLiteral("SELECT SALT, HASH_SENHA FROM TALVO.PAPEL_BANCO WHERE NOME_PAPEL = 'GERENTE'"));
    ASSERT_EQ(stored.size(), 1);
    const QString salt = stored[0].section(QLatin1Char('|'), 0, 0);
    const QString hash = stored[0].section(QLatin1Char('|'), 1, 1);
    ASSERT_EQ(hash.size(), 64);
    // With no records the loop below would check nothing and still pass.
    ASSERT_FALSE(traced.isEmpty());
    for (const db::TraceRecord& record : traced) {
        const QString text = record.toText();
        // Compared without regard to case, so a digest traced in the other case would be found
        // too.
        EXPECT_FALSE(text.contains(salt, Qt::CaseInsensitive)) << text.toStdString();
        EXPECT_FALSE(text.contains(hash, Qt::CaseInsensitive)) << text.toStdString();
        // Both masks are demanded in every record, so storing a password may trace only statements
        // that carry the salt and the digest as parameters.
        EXPECT_TRUE(text.contains(QStringLiteral(":SALT = ********"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral(":HASH = ********"))) << text.toStdString();
    }
}

TEST_P(RoutinesTest, RolePasswordIsTakenFromTheSettingWhenTheDatabaseIsCreated) {
    // qgetenv() gives an empty value both for a variable that is unset and for one set to nothing.
    // The separate flag lets the restore below tell the two apart.
    const QByteArray previous = qgetenv("TALVO_ROLE_PASSWORD");
    const bool wasSet = qEnvironmentVariableIsSet("TALVO_ROLE_PASSWORD");
    qputenv("TALVO_ROLE_PASSWORD", "Frigo#2026");
    // The setting has to be in place before this call, since the role's password is stored while
    // the database is being created.
    auto other = openEmptyDatabase();
    // Restored before the checks, so that rolePassword() below gives the usual password again.
    // Later tests in this process read the same variable.
    if (wasSet)
        qputenv("TALVO_ROLE_PASSWORD", previous);
    else
        qunsetenv("TALVO_ROLE_PASSWORD");
    EXPECT_EQ(
        errorOf([&] { other->execute(QStringLiteral("SET ROLE TALVO_USER IDENTIFIED BY \"Frigo#2026\"")); }),
        QString());
    // The usual password must be refused, which shows that the setting replaced it rather than
    // adding a second one. The check needs the usual password to differ from "Frigo#2026".
    EXPECT_FALSE(errorOf([&] {
                     other->execute(QStringLiteral("SET ROLE TALVO_USER IDENTIFIED BY \"%1\"")
                                        .arg(hostdb::HostSettings::rolePassword()));
                 }).isEmpty());
}

TEST_P(RoutinesTest, DeletingACommissionTypeStillReferencedIsRefused) {
    // Type 5 still has over-price criteria: deleting its taxes and itself fails and changes nothing.
    db().begin();
    db().execute(
        QStringLiteral(
            "delete from talvo_fin.tipo_comissao_imposto where id_tipo_comissao = :id_tipo_comissao"),
        {{QStringLiteral("id_tipo_comissao"), 5}});
    // The error is captured so that the rollback always follows. On PostgreSQL a failed statement
    // leaves the transaction unusable until then, and the queries below would fail.
    const QString error = errorOf([&] {
        db().execute(
            QStringLiteral(
                "DELETE FROM TALVO_FIN.TIPO_COMISSAO WHERE ID_TIPO_COMISSAO = :OLD_ID_TIPO_COMISSAO"),
            {{QStringLiteral("OLD_ID_TIPO_COMISSAO"), 5.0}});
    });
    db().rollback();
    EXPECT_TRUE(error.startsWith(QStringLiteral("ORA-02292"))) << error.toStdString();
    // The tax row was deleted successfully before the type was refused, so the count of 1 proves
    // that the rollback brought it back.
    EXPECT_EQ(
        count(db(), QStringLiteral(
                        "SELECT COUNT(*) FROM TALVO_FIN.TIPO_COMISSAO_IMPOSTO WHERE ID_TIPO_COMISSAO = 5")),
        1);

    // The user reads the error through the error function.
    const QString message =
        db().selectValue(QStringLiteral("select talvo.pkg_erro.mensagem_erro(:1) mensagem from dual"),
                         {{QStringLiteral("1"), error}})
            .asString();
    EXPECT_TRUE(message.startsWith(QStringLiteral("Este registro não pode ser excluído")))
        << message.toStdString();

    // Type 4 has only taxes: both go in one transaction.
    db().begin();
    // The taxes go first because they refer to the type; the other order would be refused like
    // type 5 above.
    db().execute(QStringLiteral("delete from talvo_fin.tipo_comissao_imposto where id_tipo_comissao = 4"));
    db().execute(QStringLiteral("DELETE FROM TALVO_FIN.TIPO_COMISSAO WHERE ID_TIPO_COMISSAO = 4"));
    db().commit();
    EXPECT_EQ(count(db(), QStringLiteral(
                              "SELECT COUNT(*) FROM TALVO_FIN.TIPO_COMISSAO WHERE ID_TIPO_COMISSAO = 4")),
              0);
}

TEST_P(RoutinesTest, SessionTableHandsParametersOver) {
    db().execute(QStringLiteral(
        "INSERT INTO talvo.talvo_session (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', '2', 2)"));
    db().execute(QStringLiteral(
        "INSERT INTO talvo.talvo_session (name, c_value, n_value) VALUES ('*BDE*DEFAULT COMPANY', '3', 1)"));
    // Contains the marker but does not start with it, so the pattern '*BDE*%' must leave this row
    // out. The asterisks are plain characters to LIKE.
    db().execute(
        QStringLiteral("INSERT INTO talvo.talvo_session (name, c_value, n_value) VALUES ('X*BDE*', 'y', 0)"));
    // The rows come back in the order of n_value, 1 before 2, which is the reverse of the order in
    // which they were inserted.
    EXPECT_EQ(
        rows(db(), QStringLiteral("select name, c_value from talvo.talvo_session where name like '*BDE*%' "
                                  "order by n_value")),
        (QStringList{"*BDE*DEFAULT COMPANY|3", "*BDE*LANGUAGE|2"}));
    // Oracle lets DELETE stand without FROM. Two rows match, and the one starting with X is the
    // one counted below.
    EXPECT_EQ(db().execute(QStringLiteral("delete talvo.talvo_session where name like '*BDE*%'")), 2);
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM TALVO.TALVO_SESSION")), 1);
}

// On a server a desktop's login is a member of talvo_desktop: it works the windows' statements and
// nothing beyond them, whatever path its statements take.
TEST_P(RoutinesTest, ADesktopLoginMayDoWhatTheWindowsDoAndNoMore) {
    if (!onServer()) GTEST_SKIP() << "the server's own rights";
    // Gives MARIA's row a known state, "1|0|1" in the order insert, update, delete. The cases
    // below count on updating being the only one of the three that is allowed.
    db().execute(
        QStringLiteral("UPDATE TALVO.PERMISSAO_USUARIO SET NO_INSERT = 1, NO_UPDATE = 0, NO_DELETE = 1 "
                       "WHERE USUARIO = 'MARIA'"));
    Connection& caixa = sessionOf(QStringLiteral("MARIA"));
    const QString insert = QStringLiteral(
        "INSERT INTO TALVO_FIN.CRITERIO_COMISSAO_FIXA (ID_CRITERIO_COMISSAO_FIXA, "
        "ID_TIPO_COMISSAO, COMISSAO) VALUES (TALVO_FIN.SQ_CRITERIO_COMISSAO_FIXA.NEXTVAL, 1, 2)");
    // One attempt with its expected outcome. The actions capture the login and the insert text by
    // reference, so both have to be declared before the table and outlive it.
    struct Case {
        const char* what;
        std::function<void()> action;
        const char* error; // nullptr: allowed
    };
    const Case cases[] = {
        {"read a commission type",
         [&] { caixa.selectValue(QStringLiteral("SELECT COUNT(*) FROM TALVO_FIN.TIPO_COMISSAO")); }, nullptr},
        {"change a type (its rights row allows it)",
         [&] {
             // Sets the column to itself, so the permitted case leaves the data as it was.
             caixa.execute(QStringLiteral(
                 "UPDATE TALVO_FIN.TIPO_COMISSAO SET DESCRICAO = DESCRICAO WHERE ID_TIPO_COMISSAO = 1"));
         },
         nullptr},
        {"insert a criterion (its rights row says no)", [&] { caixa.execute(insert); }, "ORA-01031"},
        {"the same insert sent as it stands",
         [&] {
             // Sent natively, so the refusal has to come from the server's rights and not from the
             // layer that handles execute().
             caixa.execNative(
                 QStringLiteral("INSERT INTO talvo_fin.criterio_comissao_fixa "
                                "(id_criterio_comissao_fixa, id_tipo_comissao) VALUES (99999, 1)"));
         },
         "ORA-01031"},
        {"delete a tax row",
         [&] { caixa.execute(QStringLiteral("DELETE FROM TALVO_FIN.TIPO_COMISSAO_IMPOSTO")); }, "ORA-01031"},
        {"read the role passwords",
         [&] { caixa.execNative(QStringLiteral("SELECT hash_senha FROM talvo.papel_banco")); }, "ORA-01031"},
        {"name another user",
         [&] { caixa.execute(QStringLiteral("BEGIN TALVO.PKG_TALVO.SET_USUARIO('TALVO'); END;")); },
         "ORA-01031"},
        {"create a table in public",
         [&] { caixa.execNative(QStringLiteral("CREATE TABLE public.planted (x int)")); }, "ORA-01031"},
        {"replace a support function",
         [&] {
             // Any ORA code is accepted for this case, unlike the others, which ask for ORA-01031.
             caixa.execNative(QStringLiteral("CREATE OR REPLACE FUNCTION public.talvo_sysdate() RETURNS "
                                             "timestamp(0) LANGUAGE sql AS $$ SELECT localtimestamp(0) $$"));
         },
         "ORA-"},
        {"create in a host schema",
         [&] { caixa.execNative(QStringLiteral("CREATE VIEW talvo.planted AS SELECT 1 AS x")); },
         "ORA-01031"},
        {"change its own rights",
         [&] { caixa.execute(QStringLiteral("UPDATE TALVO.PERMISSAO_USUARIO SET NO_INSERT = 0")); },
         "ORA-01031"},
    };
    for (const Case& c : cases) {
        // Only the start of the text is compared, as the rest varies; for an allowed action the
        // text must be empty. A mismatch is reported with the case's name and the loop goes on.
        const QString error = errorOf(c.action);
        if (c.error)
            EXPECT_TRUE(error.startsWith(QLatin1String(c.error))) << c.what << " -> " << error.toStdString();
        else
            EXPECT_EQ(error, QString()) << c.what;
    }
    // The command-line tool, logged in as the same user, is refused by the server as well.
    QProcess tool;
    // The tool is found through the TALVO_BINARY_DIR environment variable, which has to be set for
    // the run. It opens its own connection, so nothing in this process can influence the outcome.
    tool.start(qEnvironmentVariable("TALVO_BINARY_DIR") + QStringLiteral("/host/talvo-sql"),
               {QStringLiteral("--db"), talvo::testing::pgDesktopLogin(m_address, QStringLiteral("maria")),
                QStringLiteral("INSERT INTO TALVO_FIN.CRITERIO_COMISSAO_FIXA (ID_CRITERIO_COMISSAO_FIXA, "
                               "ID_TIPO_COMISSAO) VALUES (99999, 1)")});
    // Waits up to a minute. It is an ASSERT because the exit code means nothing before the process
    // has ended.
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_NE(tool.exitCode(), 0);
    EXPECT_TRUE(tool.readAllStandardError().contains("ORA-01031"));
    // The key 99999 is used both by the native insert above and by the tool, so one count shows
    // that neither row got in.
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM TALVO_FIN.CRITERIO_COMISSAO_FIXA "
                                         "WHERE ID_CRITERIO_COMISSAO_FIXA = 99999")),
              0);
    // Read through the owner's session: the flag is still 1, so MARIA's attempt to lift her own
    // restriction changed nothing.
    EXPECT_EQ(db().selectValue(QStringLiteral("SELECT NO_INSERT FROM TALVO.PERMISSAO_USUARIO "
                                              "WHERE USUARIO = 'MARIA'"))
                  .asInteger(),
              1);
}

// Every statement may call the support objects in public: a session uses them only when a superuser or
// talvo_owner owns them.
TEST_P(RoutinesTest, SupportObjectsOfAnotherOwnerAreNotTrusted) {
    if (!onServer()) GTEST_SKIP() << "the server's own objects";
    // Roles belong to the whole cluster, not to one database, so this one may remain from an
    // earlier run; the block accepts that it exists. The function then changes owner, which the
    // next connection has to notice.
    db().execNative(QStringLiteral("DO $$ BEGIN CREATE ROLE intruso NOLOGIN; EXCEPTION WHEN duplicate_object "
                                   "OR unique_violation THEN NULL; END $$; "
                                   "ALTER FUNCTION public.talvo_sysdate() OWNER TO intruso"));
    // The session opened in SetUp is unaffected, as the owner is checked while a connection is
    // being opened. Only the text is kept here.
    const QString refused = errorOf([&] { Connection::open(m_address); });
    // Gives the function back before anything is checked, through the session that was already
    // open. Until then no new connection to this database would succeed.
    db().execNative(QStringLiteral("ALTER FUNCTION public.talvo_sysdate() OWNER TO talvo_owner"));
    EXPECT_TRUE(refused.startsWith(QStringLiteral("ORA-01031"))) << refused.toStdString();
    EXPECT_TRUE(refused.contains(QStringLiteral("intruso"))) << refused.toStdString();
    // Opening works again, and SYSDATE is read to show that the support function can be used as
    // well.
    EXPECT_EQ(errorOf([&] {
                  Connection::open(m_address)->selectValue(QStringLiteral("SELECT SYSDATE FROM DUAL"));
              }),
              QString());
}

// Session rows and noted inconsistencies belong to the session that wrote them, on the base tables too.
TEST_P(RoutinesTest, ADesktopReachesOnlyItsOwnSessionRows) {
    if (!onServer()) GTEST_SKIP() << "one session per embedded database";
    // Two separate logins are needed, because the rows are told apart by session.
    Connection& first = sessionOf(QStringLiteral("TALVO"));
    Connection& second = sessionOf(QStringLiteral("MARIA"));
    first.execute(QStringLiteral(
        "INSERT INTO talvo.talvo_session (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', '2', 2)"));
    // Adds a note and writes it to the table in one block, so the first session has a row in each
    // of the tables tried below.
    first.execute(
        QStringLiteral("BEGIN TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.ADICIONA_INCONSISTENCIA(1, NULL, "
                       "'1', 'NF', '1', 'x'); TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL."
                       "GRAVA_INCONSISTENCIA; END;"));
    // Each name is tried together with its base table, the one ending in _dados, so going around
    // the outer name must not show more rows.
    for (const char* table :
         {"talvo.talvo_session", "talvo.talvo_session_dados", "talvo_fis.inconsistencia_contabilizacao",
          "talvo_fis.inconsistencia_contabilizacao_dados"}) {
        const QString name = QString::fromUtf8(table);
        EXPECT_EQ(count(second, QStringLiteral("SELECT COUNT(*) FROM %1").arg(name)), 0) << table;
        // The delete is not refused: it runs and finds nothing, since the other session's rows are
        // invisible to it. The expected result is therefore a count of 0 and no error.
        EXPECT_EQ(second.execute(QStringLiteral("DELETE FROM %1").arg(name)), 0) << table;
        // The tables differ in their columns, so the one to set follows from the name: c_value
        // where it contains "session", chave for the inconsistencies.
        EXPECT_EQ(second.execute(QStringLiteral("UPDATE %1 SET %2")
                                     .arg(name, name.contains(QLatin1String("session"))
                                                    ? QStringLiteral("c_value = 'y'")
                                                    : QStringLiteral("chave = 'y'"))),
                  0)
            << table;
    }
    // The error window's clearing in the second session leaves the first one's notes.
    second.execute(QStringLiteral("BEGIN TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia; DELETE "
                                  "TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;"));
    // Looks for the original key '1', so it would notice both a deleted row and one changed to 'y'
    // by the updates above.
    EXPECT_EQ(count(first, QStringLiteral("SELECT COUNT(*) FROM TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO "
                                          "WHERE CHAVE = '1'")),
              1);
    // The session row is checked by its value as well, for the same reason.
    EXPECT_EQ(count(first, QStringLiteral("SELECT COUNT(*) FROM TALVO.TALVO_SESSION WHERE C_VALUE = '2'")),
              1);
}

// Every test of the fixture is listed for both engines; those that concern one engine only leave
// early or skip by asking onServer().
INSTANTIATE_TEST_SUITE_P(Engines, RoutinesTest,
                         ::testing::Values(Connection::Engine::Embedded, Connection::Engine::PostgreSQL),
                         [](const ::testing::TestParamInfo<Connection::Engine>& info) {
                             return std::string(info.param == Connection::Engine::PostgreSQL ? "PostgreSQL"
                                                                                             : "Embedded");
                         });

} // namespace
