/*
 * Drives the error window through Translate, which takes an exception pointer, looks up friendlier
 * text in the database and blocks in a modal loop until the window closes. Because of that block,
 * each test has a timer set up before the call; its callback inspects the open window and ends the
 * loop. Results are then read from Memo1, which holds the text shown, and sMensagemTecnica, which
 * holds the raw message. Statement traces show what was sent to the database meanwhile.
 */
#include "ShellFixture.h"

#include "core/Exception.h"
#include "db/EDatabaseError.h"
#include "db/StatementTrace.h"
#include "db/TQuery.h"
#include "host/db/ErrorTranslator.h"
#include "shell/U_Erro.h"
#include "vcl/Dialogs.h"
#include "vcl/TMemo.h"
#include "vcl/TPopupMenu.h"

#include "QtPrinters.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <cmath>
#include <memory>

using talvo::db::StatementTrace;

namespace {

std::exception_ptr erro(const QString& message) {
    return std::make_exception_ptr(talvo::Exception(message));
}

} // namespace

class JanelaErro : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        janela.reset(talvo::vcl::TForm::Create<TF_Erro>());
    }
    void TearDown() override {
        janela.reset();
        ShellFixture::TearDown();
    }

    // Runs Translate and reports whether the window came up (it is closed with OK as soon as it does).
    bool traduz(const QString& message) {
        bool shown = false;
        // Queued before Translate, whose modal loop then runs it. The lambda writes to a local of
        // this method, so it must have run before the method returns.
        QTimer::singleShot(0, janela.get(), [&] {
            shown = janela->isVisible() && janela->Modal();
            janela->SpeedButton1Click();
        });
        janela->Translate(nullptr, erro(message));
        QCoreApplication::processEvents(); // a timer that never found a window must not fire later
        return shown;
    }

    std::unique_ptr<TF_Erro> janela;
};

TEST_F(JanelaErro, ShowsTheDatabaseFunctionsWordsAndKeepsTheRawMessage) {
    const QString raw = QStringLiteral(
        "ORA-02292: integrity constraint (TALVO_FIN.FK_ESPECIE) violated - child record found");
    StatementTrace trace;
    EXPECT_TRUE(traduz(raw));
    ASSERT_EQ(trace.records().size(), 1);
    EXPECT_EQ(trace.records()[0].sql, "select talvo.pkg_erro.mensagem_erro(:1) mensagem from dual");
    // The raw text travels as a bound value, so quotes or punctuation in it cannot alter the
    // statement.
    EXPECT_EQ(trace.records()[0].params.value(0).second.asString(), raw);
    EXPECT_EQ(janela->Memo1->Text(), talvo::hostdb::ErrorTranslator::translate(raw));
    EXPECT_NE(janela->Memo1->Text(), raw);
    EXPECT_EQ(janela->sMensagemTecnica, raw);
    EXPECT_FALSE(janela->isVisible());
}

TEST_F(JanelaErro, CopiesShownLinesAndTechnicalMessage) {
    const QString raw = QStringLiteral("ORA-20001: Primeira linha\nSegunda linha");
    ASSERT_TRUE(traduz(raw));
    ASSERT_EQ(janela->Memo1->Lines().size(), 2) << janela->Memo1->Text().toStdString();
    janela->Copiarinformaestcnicas1->Click();
    // Shown lines are joined with CRLF, while the technical part keeps the raw message as it came,
    // with its own single line feed.
    EXPECT_EQ(talvo::vcl::Clipboard()->AsText(),
              QStringLiteral("****** Mensagem Exibida ******\r\n") + janela->Memo1->Lines()[0] + "\r\n" +
                  janela->Memo1->Lines()[1] + "\r\n\r\n****** Mensagem Técnica ******\r\n" + raw);
}

TEST_F(JanelaErro, LowerCaseMarkerIsAnOrdinaryError) {
    StatementTrace trace;
    // CTB_ONLINE in capitals sends the message down the accounting path first; in lower case the
    // first statement is already the translation query.
    EXPECT_TRUE(traduz(QStringLiteral("falha ctb_online na rotina")));
    EXPECT_EQ(trace.records().value(0).sql, "select talvo.pkg_erro.mensagem_erro(:1) mensagem from dual");
}

// With nothing recorded to list, the accounting error is cleared and then shown like any other.
TEST_F(JanelaErro, AccountingErrorWithoutRowsIsClearedAndShown) {
    const QString raw = QStringLiteral("ORA-20100: CTB_ONLINE conta sem mapeamento");
    StatementTrace trace;
    // The clearing runs event loops of its own before the window comes up: closed once it is shown.
    bool shown = false;
    // A repeating timer polls every 10 ms, since a single shot could fire in one of those earlier
    // loops with no window to close.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, janela.get(), [&] {
        if (!janela->isVisible()) return;
        shown = janela->Modal();
        closer.stop();
        janela->SpeedButton1Click();
    });
    closer.start(10);
    janela->Translate(nullptr, erro(raw));
    closer.stop();
    EXPECT_TRUE(shown);
    const QStringList sent = trace.statements();
    // At least three statements, so that the first, the second to last and the last are different
    // entries and size() - 2 is a valid index.
    ASSERT_GE(sent.size(), 3);
    EXPECT_EQ(sent.first(), "BEGIN  TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
    EXPECT_EQ(sent[sent.size() - 2],
              "BEGIN  TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE "
              "TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
    EXPECT_EQ(sent.last(), "select talvo.pkg_erro.mensagem_erro(:1) mensagem from dual");
    // The shown text loses the ORA-20100 prefix; the technical copy keeps it.
    EXPECT_EQ(janela->Memo1->Text(), QStringLiteral("CTB_ONLINE conta sem mapeamento"));
    EXPECT_EQ(janela->sMensagemTecnica, raw);
}

TEST_F(JanelaErro, UnreachableTranslationShowsTheRawMessage) {
    // Without a handle and under another name the translation query cannot run, and the raw text
    // takes its place.
    database->setHandle(nullptr);
    database->setDatabaseName(QStringLiteral("Sem_Base"));
    const QString raw = QStringLiteral("ORA-03113: end-of-file on communication channel");
    EXPECT_TRUE(traduz(raw));
    EXPECT_EQ(janela->Memo1->Text(), raw);
}

TEST_F(JanelaErro, EnterInTheMemoChoosesFechar) {
    bool closedByEnter = false;
    QTimer::singleShot(0, janela.get(), [&] {
        // Triggers the action itself; its key is checked separately below. If the result is not
        // mrOk, the button closes the window, so the test fails instead of hanging.
        janela->Fechar1->trigger();
        // The modal loop ends once the handler has set the result; the window hides after that.
        closedByEnter = janela->ModalResult() == talvo::vcl::mrOk;
        if (!closedByEnter) janela->SpeedButton1Click();
    });
    janela->Translate(nullptr, erro(QStringLiteral("qualquer")));
    EXPECT_TRUE(closedByEnter);
    EXPECT_EQ(janela->Fechar1->ShortCut(), QKeySequence(Qt::Key_Return));
    EXPECT_EQ(janela->Fechar1->Caption(), "Fechar");
    EXPECT_EQ(janela->Copiarinformaestcnicas1->Caption(), "Copiar informações técnicas");
}

TEST_F(JanelaErro, RightClickOnTheMessageOpensTheWindowsOwnMenu) {
    QWidget* aberto = nullptr;
    QTimer::singleShot(0, janela.get(), [&] {
        QWidget* area = janela->Memo1->plainEdit()->viewport();
        // Whatever opens is looked at and closed from the loop, also a menu that runs a loop of its own.
        QTimer::singleShot(50, janela.get(), [&] {
            // This inner callback may run after the outer lambda has ended, so it must not use
            // anything local to that one, such as area. Translate is still blocking, which keeps
            // aberto alive.
            aberto = QApplication::activePopupWidget();
            if (aberto) aberto->close();
            janela->SpeedButton1Click();
        });
        QContextMenuEvent clique(QContextMenuEvent::Mouse, QPoint(10, 10), area->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(area, &clique);
    });
    janela->Translate(nullptr, erro(QStringLiteral("ORA-20001: qualquer")));
    EXPECT_EQ(aberto, janela->PopupMenu1);
}

TEST_F(JanelaErro, TechnicalCopyKeepsTheDatabaseLayersOwnText) {
    QTimer::singleShot(0, janela.get(), [&] { janela->SpeedButton1Click(); });
    janela->Translate(nullptr, std::make_exception_ptr(talvo::db::EDatabaseError(
                                   QStringLiteral("A base de dados está aberta somente para leitura."),
                                   QStringLiteral("attempt to write a readonly database"))));
    EXPECT_EQ(janela->Memo1->Text(), QStringLiteral("A base de dados está aberta somente para leitura."));
    // The exception carries two texts: the memo shows the first, and the technical copy joins both
    // with a line feed.
    EXPECT_EQ(janela->sMensagemTecnica,
              QStringLiteral(
                  "A base de dados está aberta somente para leitura.\nattempt to write a readonly database"));
}

TEST_F(JanelaErro, ALongMessageShowsNoHalfLine) {
    QString mensagem = QStringLiteral("ORA-20001:");
    for (int i = 1; i <= 30; ++i)
        mensagem += QStringLiteral(" parte %1 de uma mensagem longa").arg(i);
    // Start values chosen so that the checks fail if the callback does not run.
    double sobra = -1;
    double linha = 0;
    bool rolagem = false;
    QTimer::singleShot(0, janela.get(), [&] {
        // Let the shown window settle its layout and scroll bars first.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        QPlainTextEdit* texto = janela->Memo1->plainEdit();
        linha = texto->document()->firstBlock().layout()->lineAt(0).height();
        // The document margin is taken off at top and bottom, leaving the height that text lines
        // can use.
        const double util = texto->viewport()->height() - 2 * texto->document()->documentMargin();
        // With lines of 16 pixels, a usable height of 160.5 leaves 0.5, and 159.5 leaves 15.5,
        // which is 0.5 short of a full line; both pass the test below, while 152 leaves 8 and
        // fails.
        sobra = std::fmod(util, linha);
        rolagem = texto->verticalScrollBar()->isVisible();
        janela->SpeedButton1Click();
    });
    janela->Translate(nullptr, erro(mensagem));
    ASSERT_GT(linha, 0);
    // The lines that fit fill the area exactly (within a pixel); the rest is reached by scrolling.
    EXPECT_TRUE(sobra < 1 || linha - sobra < 1) << "left over " << sobra << " of a line of " << linha;
    EXPECT_TRUE(rolagem);
}
