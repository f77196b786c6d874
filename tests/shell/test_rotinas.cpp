/*
 * Exercises shared routines that look up companies, single fields, settings, sequences and the
 * server time, mostly by running them against the in-memory database and comparing results,
 * recorded SQL and bound values. Several tests change or delete rows first to reach the null and
 * missing cases. Two further tests look at state instead of SQL: RegistroAlterado tells whether a
 * dataset's current record was changed, and HabilitaControles walks a widget tree. The main
 * function at the end starts Qt before the tests run.
 */
#include "ShellFixture.h"

#include "core/Exception.h"
#include "data/U_Rotinas.h"
#include "db/Clock.h"
#include "db/StatementTrace.h"
#include "db/TField.h"
#include "db/TQuery.h"
#include "db/TUpdateSQL.h"
#include "vcl/TButton.h"
#include "vcl/TCheckBox.h"
#include "vcl/TEdit.h"
#include "vcl/TLabel.h"
#include "vcl/TMemo.h"
#include "vcl/TPanel.h"

#include "QtPrinters.h"

#include <QApplication>
#include <QImage>

#include <memory>

using talvo::Variant;
using talvo::db::StatementTrace;
using talvo::db::TQuery;

using Rotinas = ShellFixture;

TEST_F(Rotinas, GetNomeEmpresa) {
    StatementTrace trace;
    EXPECT_EQ(GetNomeEmpresa(0), "<Todas>");
    EXPECT_EQ(GetNomeEmpresa(-3), "<Todas>");
    EXPECT_TRUE(trace.statements().isEmpty()) << "no query for the pseudo company";

    EXPECT_EQ(GetNomeEmpresa(3), "QUELMAR ALIMENTOS S.A.");
    EXPECT_EQ(GetNomeEmpresa(1), "FRIGORÍFICO DORVALHA LTDA");
    // An unknown code gives an empty name, yet it still costs a query: codes 3, 1 and 999 make the
    // three records counted next.
    EXPECT_EQ(GetNomeEmpresa(999), "");
    ASSERT_EQ(trace.records().size(), 3);
    EXPECT_EQ(trace.records()[0].sql,
              "select RAZAO_SOCIAL NOME from TALVO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa");
    EXPECT_EQ(trace.records()[0].params.value(0).second, Variant(3.0));
}

TEST_F(Rotinas, EmpresaAtualELogotipo) {
    connection->execute(QStringLiteral("BEGIN TALVO.PKG_TALVO.SET_EMPRESA(:e); END;"),
                        {{QStringLiteral("e"), 3.0}});
    const Variant atual = GetEmpresaAtual();
    EXPECT_EQ(atual.type(), Variant::Type::Int);
    EXPECT_EQ(atual.asInteger(), 3);

    std::unique_ptr<QImage> logo(GetLogotipoEmpresa());
    ASSERT_TRUE(logo);
    EXPECT_FALSE(logo->isNull());

    connection->execute(
        QStringLiteral("UPDATE TALVO_FIS.EMPRESA SET LOGOTIPO = NULL WHERE CODIGO_EMPRESA = 3"));
    // A company without a logo gives a null pointer, so callers have to test before use.
    EXPECT_EQ(GetLogotipoEmpresa(), nullptr);
    connection->execute(QStringLiteral("UPDATE TALVO_FIS.EMPRESA SET LOGOTIPO = :b WHERE CODIGO_EMPRESA = 3"),
                        {{QStringLiteral("b"), Variant::fromBlob("not an image")}});
    EXPECT_EQ(GetLogotipoEmpresa(), nullptr) << "unreadable data yields no logo, not a failure";
}

TEST_F(Rotinas, BuscaCampo) {
    StatementTrace trace;
    // Arguments are table, wanted field, key field, extra condition and key value. With an empty
    // condition the statement ends after the key, and no matching row gives a null Variant.
    const Variant seq = BuscaCampo(
        QStringLiteral("TALVO_FIN.Especie_Comissao"), QStringLiteral("Sequencial_Especie_Comissao"),
        QStringLiteral("Codigo_Especie"), QString(), QStringLiteral("x-no-such-code"));
    EXPECT_TRUE(seq.isNull());
    ASSERT_EQ(trace.records().size(), 1);
    EXPECT_EQ(trace.records()[0].sql,
              "SELECT Sequencial_Especie_Comissao FROM TALVO_FIN.Especie_Comissao WHERE "
              "Codigo_Especie = :1");

    trace.clear();
    const Variant nome =
        BuscaCampo(QStringLiteral("TALVO_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                   QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("CODIGO_EMPRESA > 2"), Variant(3.0));
    EXPECT_EQ(nome.asString(), "QUELMAR ALIMENTOS S.A.");
    ASSERT_EQ(trace.records().size(), 1);
    // The extra condition sits in brackets, so one that contains OR would still be joined as a
    // whole to the key test.
    EXPECT_EQ(
        trace.records()[0].sql,
        "SELECT RAZAO_SOCIAL FROM TALVO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :1\nAND (CODIGO_EMPRESA > 2)");
    // The key travels as text.
    EXPECT_EQ(trace.records()[0].params.value(0).second, Variant(QStringLiteral("3")));
    // The condition still applies.
    EXPECT_TRUE(BuscaCampo(QStringLiteral("TALVO_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                           QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("CODIGO_EMPRESA > 2"),
                           Variant(1.0))
                    .isNull());
}

TEST_F(Rotinas, GetConfig) {
    EXPECT_FALSE(GetConfig(QStringLiteral("UTILIZA_ICMS_ST_ANTECIPADO")).isNull());
    connection->execute(QStringLiteral("DELETE TALVO.CONFIG_TALVO"));
    EXPECT_TRUE(GetConfig(QStringLiteral("UTILIZA_ICMS_ST_ANTECIPADO")).isNull());
}

TEST_F(Rotinas, ProximoSequencialTrimsTheNameEverywhere) {
    StatementTrace trace;
    // Spaces, tabs and line ends around the name go before it is put in the statement; the next
    // call draws the following number from the same sequence.
    const double first = ProximoSequencial(QStringLiteral(" \tTalvo_Fin.SQ_Tipo_comissao \r\n"));
    EXPECT_EQ(ProximoSequencial(QStringLiteral("Talvo_Fin.SQ_Tipo_comissao")), first + 1);
    EXPECT_EQ(trace.records().value(0).sql, "SELECT Talvo_Fin.SQ_Tipo_comissao.NEXTVAL SEQUENCIAL FROM DUAL");
    try {
        ProximoSequencial(QStringLiteral("  Talvo_Fin.SQ_Inexistente  "));
        ADD_FAILURE() << "no error";
    } catch (const talvo::Exception& e) {
        EXPECT_EQ(e.message(), "Sequence Talvo_Fin.SQ_Inexistente não existe!");
    }
}

TEST_F(Rotinas, DataHoraServidorFollowsTheServerClock) {
    talvo::db::setClockOffset(-7200);
    const QDateTime servidor = DataHoraServidor();
    // Reset straight after the reading, so that later tests get the real clock.
    talvo::db::setClockOffset(0);
    const qint64 diferenca = servidor.secsTo(QDateTime::currentDateTime());
    // The server runs 7200 seconds behind; two more are allowed for the dropped milliseconds and
    // for a second ticking over between the two readings.
    EXPECT_GE(diferenca, 7200);
    EXPECT_LE(diferenca, 7202);
    EXPECT_EQ(servidor.time().msec(), 0);
}

TEST_F(Rotinas, FailuresOfOrdinaryRoutinesPassUnchanged) {
    database->setHandle(nullptr);
    database->setDatabaseName(QStringLiteral("Outra_Base"));
    EXPECT_THROW(DataHoraServidor(), talvo::Exception);
    EXPECT_THROW(GetEmpresaAtual(), talvo::Exception);
    // The logo routine differs: where the two calls above throw, it turns the failure into a null
    // pointer.
    EXPECT_EQ(GetLogotipoEmpresa(), nullptr);
}

// A small editable query over the company table.
std::unique_ptr<TQuery> empresas(QObject* parent) {
    auto q = std::make_unique<TQuery>(parent);
    q->SQL().add(QStringLiteral("SELECT CODIGO_EMPRESA, NOME_FANTASIA, INSCRICAO_ESTADUAL, LOGOTIPO FROM "
                                "TALVO_FIS.EMPRESA ORDER BY CODIGO_EMPRESA"));
    q->setCachedUpdates(true);
    return q;
}

TEST_F(Rotinas, RegistroAlterado) {
    EXPECT_FALSE(RegistroAlterado(nullptr));
    auto q = empresas(nullptr);
    EXPECT_FALSE(RegistroAlterado(q.get())) << "closed";
    q->Open();
    EXPECT_FALSE(RegistroAlterado(q.get())) << "browsing";

    // Nulls the column first and reopens the query, so that the empty text set below is compared
    // with a null.
    connection->execute(QStringLiteral("UPDATE TALVO_FIS.EMPRESA SET INSCRICAO_ESTADUAL = NULL"));
    q->Close();
    q->Open();
    q->Edit();
    EXPECT_FALSE(RegistroAlterado(q.get())) << "editing, nothing changed";
    q->FieldByName(QStringLiteral("INSCRICAO_ESTADUAL"))->setAsString(QString());
    EXPECT_FALSE(RegistroAlterado(q.get())) << "null to empty text is no change";
    q->FieldByName(QStringLiteral("NOME_FANTASIA"))->setAsString(QStringLiteral("Outra"));
    EXPECT_TRUE(RegistroAlterado(q.get()));
    // Cancel drops the edit, so the next case starts from an unchanged record.
    q->Cancel();

    q->Edit();
    // The mark is set without touching the data, so the result cannot come from comparing
    // contents.
    q->FieldByName(QStringLiteral("LOGOTIPO"))->setModified(true);
    EXPECT_TRUE(RegistroAlterado(q.get())) << "a blob counts by its modified mark";
    q->Cancel();

    q->Insert();
    // Insert mode alone is not a change; a value in one field is.
    EXPECT_FALSE(RegistroAlterado(q.get())) << "a blank new record";
    q->FieldByName(QStringLiteral("CODIGO_EMPRESA"))->setAsFloat(9);
    EXPECT_TRUE(RegistroAlterado(q.get()));
    q->Cancel();

    connection->execute(QStringLiteral("DELETE TALVO.TALVO_SESSION"));
    TQuery vazia;
    vazia.SQL().add(QStringLiteral("select * from talvo.talvo_session"));
    vazia.Open();
    EXPECT_FALSE(RegistroAlterado(&vazia)) << "empty";
}

TEST(HabilitaControles, NestedPanelsReachTheirEditorsButStayEnabled) {
    using namespace talvo::vcl;
    QWidget janela;
    // Two panels deep: edit and check sit in the inner one, so the call has to descend through
    // both.
    auto* externo = new TPanel(&janela);
    auto* interno = new TPanel(externo);
    auto* edit = new TEdit(interno);
    auto* memo = new TMemo(externo);
    auto* botao = new TButton(&janela);
    auto* check = new TCheckBox(interno);
    auto* rotulo = new TLabel(&janela);

    HabilitaControles(&janela, false);
    EXPECT_TRUE(edit->ReadOnly());
    EXPECT_TRUE(edit->isEnabled()) << "an edit turns read-only, not disabled";
    EXPECT_FALSE(memo->isEnabled());
    EXPECT_FALSE(botao->isEnabled());
    EXPECT_FALSE(check->isEnabled());
    // Qt disables the children of a disabled widget, so switching a panel off would also disable
    // the edit, which must stay enabled and read-only.
    EXPECT_TRUE(externo->isEnabled());
    EXPECT_TRUE(interno->isEnabled());
    EXPECT_TRUE(rotulo->isEnabled());

    HabilitaControles(&janela, true);
    EXPECT_FALSE(edit->ReadOnly());
    EXPECT_TRUE(memo->isEnabled());
    EXPECT_TRUE(botao->isEnabled());
    EXPECT_TRUE(check->isEnabled());
}

int main(int argc, char** argv) {
    // Widgets need a QApplication, and it has to outlive the tests, so it is built first and kept
    // on main's stack.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
