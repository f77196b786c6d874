/*
 * Runs print jobs of both waybill forms against a FreightFixture and checks what surrounds the
 * layouts: the bytes sent to the port, the choice and order of pages, the list refresh, and the
 * state left after a failure. A test usually adds waybills, picks rows, hands members() to a form,
 * then reads the recorded pages, the port file or the refreshes counter. Picking has to follow
 * adding, since pick() looks rows up in a freshly loaded list.
 */
#include "FreightFixture.h"

#include "waybill/U_Impressao_Frete_CTRC_Dorvalha.h"
#include "waybill/U_Impressao_Frete_CTRC_Quelmar.h"

#include "core/Exception.h"
#include "dotmatrix/TRDprintPreview.h"

#include "QtPrinters.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using talvo::Variant;

namespace {

// The waybill number each page of the last job shows (Dorvalha, line 3 column 120).
QStringList numbersPrinted(const talvo::dotmatrix::TRDprint& rd) {
    QStringList numbers;
    // A page with nothing at that place yields an empty string, because value() returns a default
    // PageItem; the case without rows counts on it.
    for (int page = 0; page < rd.pageCount(); ++page)
        numbers << itemsOf(rd, page).value(qMakePair(3, 120)).text;
    return numbers;
}

} // namespace

// A printer left at ESC 7 takes 0x80-0x9F as control codes and drops the letters code page 850 keeps
// there: the job selects the table and the upper range before the first of them reaches the port.
TEST(WaybillFrame, CodePage850JobPrintsTheUpperControlRangeAsLetters) {
    const QString letters = QString::fromUtf8("ç é â ê ô à Ç É");
    // The length is given because the sequence contains zero bytes: without it QByteArray would
    // stop at the first one and keep only 4 of the 11 bytes.
    const QByteArray table("\x1b(t\x03\x00\x01\x03\x00\x1bt\x01", 11);
    const QByteArray upperRange("\x1b\x36"); // ESC 6
    using Layout = void (*)(const TFretesWindowMembers&);
    const std::pair<const char*, Layout> layouts[] = {{"Dorvalha", &ImprimeFreteCTRC_Dorvalha},
                                                      {"Quelmar", &ImprimeFreteCTRC_Quelmar}};
    for (const auto& [name, layout] : layouts) {
        SCOPED_TRACE(name);
        FreightFixture fx;
        fx.RDprint1->Acentuacao = talvo::dotmatrix::TAcentuacao::PC850;
        fx.addFrete({{"DESCRICAO_NATUREZA", letters}, {"OBSERVACAO", letters}});
        fx.pick({10});
        layout(fx.members());
        QFile port(fx.RDprint1->Porta);
        ASSERT_TRUE(port.open(QIODevice::ReadOnly));
        const QByteArray job = port.readAll();

        const QByteArray sent("\x87 \x82 \x83 \x88 \x93 \x85 \x80 \x90");
        EXPECT_TRUE(job.contains(sent)) << job.toHex(' ').toStdString();
        // The cast matters where char is signed: 0x87 would compare as a negative number and never
        // be found.
        const auto first = std::find_if(job.cbegin(), job.cend(), [](char c) {
            return static_cast<uchar>(c) >= 0x80 && static_cast<uchar>(c) <= 0x9F;
        });
        ASSERT_NE(first, job.cend());
        const QByteArray setUp = job.left(first - job.cbegin());
        // A search that finds nothing gives -1, so a missing table or range fails the comparisons
        // below even when no reset was sent. Even the first table selection has to follow the last
        // reset.
        const qsizetype tableAt = setUp.indexOf(table);
        const qsizetype rangeAt = setUp.lastIndexOf(upperRange);
        const qsizetype resetAt = setUp.lastIndexOf("\x1b@");
        EXPECT_GT(tableAt, resetAt) << setUp.toHex(' ').toStdString();
        EXPECT_GT(rangeAt, resetAt) << setUp.toHex(' ').toStdString();
        EXPECT_LT(setUp.lastIndexOf("\x1b\x37"), rangeAt) << setUp.toHex(' ').toStdString();
        // The preview and the PDF draw the letters themselves.
        EXPECT_TRUE(fx.RDprint1->text().contains(letters));
    }
}

TEST(WaybillFrame, SelectionDecidesThePages) {
    struct Case {
        const char* name;
        QList<int> picked;
        QStringList printed;
    } cases[] = {
        {"no row", {}, {""}}, // the job opens and closes with one empty page
        {"one row", {20}, {"000020"}},
        {"three rows picked out of order print in list order", {30, 10, 20}, {"000010", "000020", "000030"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture restarts the numbering, so the three waybills are 10, 20 and 30 in each
        // case.
        FreightFixture fx;
        for (int i = 0; i < 3; ++i)
            fx.addFrete();
        fx.pick(c.picked);
        ImprimeFreteCTRC_Dorvalha(fx.members());
        EXPECT_FALSE(fx.RDprint1->isOpen());
        EXPECT_EQ(numbersPrinted(*fx.RDprint1), c.printed);
        // pick() reloads the list without touching the counter, so the 1 comes from the job alone.
        EXPECT_EQ(fx.refreshes, 1);
        EXPECT_TRUE(fx.Q_Fretes->Active());
    }
}

TEST(WaybillFrame, ListRefreshUsesTheWindowFilters) {
    FreightFixture fx;
    fx.addFrete({{"STATUS", "P"}});
    fx.addFrete({{"STATUS", "I"}});
    fx.addFrete({{"STATUS", "C"}});
    fx.addFrete({{"STATUS", "P"}, {"DATA_EMISSAO", "2023-12-31"}});
    const auto numbers = [&] {
        QList<int> n;
        for (fx.Q_Fretes->First(); !fx.Q_Fretes->Eof(); fx.Q_Fretes->Next())
            n << int(fx.Q_Fretes->FieldByName("NUMERO_CTRC")->AsInteger());
        return n;
    };
    // Waybill 40 is pending but dated one day before the range, so it is missing from the first
    // result although pending rows are asked for.
    const QDateTime from(QDate(2024, 1, 1), QTime()), to(QDate(2024, 12, 31), QTime());
    RecarregaFretes(*fx.Q_Fretes, true, false, true, Variant(1), from, to);
    EXPECT_EQ(numbers(), (QList<int>{10, 30}));
    EXPECT_EQ(fx.Q_Fretes->ParamByName("IMPRESSOS").AsString(), " ");
    RecarregaFretes(*fx.Q_Fretes, false, true, false, Variant(1), from, to);
    EXPECT_EQ(numbers(), (QList<int>{20}));
    RecarregaFretes(*fx.Q_Fretes, true, true, true, Variant(2), from, to);
    EXPECT_EQ(numbers(), QList<int>{});
}

// A failure while printing the second of three waybills: the preview still shows what was recorded,
// the list is refreshed and the error reaches the caller.
TEST(WaybillFrame, FailureOnTheSecondWaybill) {
    for (auto layout : {ImprimeFreteDorvalha, ImprimeFreteQuelmar}) {
        FreightFixture fx;
        for (int i = 0; i < 3; ++i)
            fx.addFrete();
        fx.pick({10, 20, 30});
        fx.RDprint1->OpcoesPreview.Preview = true;

        // Both start at values that the expectations below reject, so a preview that never appears
        // fails the test.
        int pagesInPreview = -1;
        bool refreshedBeforePreviewClosed = true;
        // Queued before the job starts, this runs once an event loop turns while the preview is
        // open. Its click on B_Fechar closes the preview and lets the job go on.
        QTimer::singleShot(0, [&] {
            auto* preview = fx.RDprint1->preview();
            if (!preview) return;
            pagesInPreview = preview->pageCount();
            refreshedBeforePreviewClosed = fx.refreshes > 0;
            preview->findChild<QPushButton*>("B_Fechar")->click();
        });
        int waybill = 0;
        const auto failing = [&](TImpressaoFreteCTRC& frame) {
            if (++waybill == 2) {
                frame.RDprint1().Imprimir(1, 1, "recorded before the failure");
                frame.Campo("NO_SUCH_FIELD"); // a field missing from the host's dataset
            }
            layout(frame);
        };
        try {
            TImpressaoFreteCTRC(fx.members()).Executa({36, 140}, failing);
            ADD_FAILURE() << "the failure did not reach the caller";
        } catch (const talvo::Exception& e) {
            EXPECT_TRUE(e.message().contains("NO_SUCH_FIELD")) << e.message().toStdString();
        }
        EXPECT_EQ(pagesInPreview, 2);
        EXPECT_FALSE(refreshedBeforePreviewClosed);
        EXPECT_EQ(fx.refreshes, 1);
        EXPECT_EQ(waybill, 2);
        ASSERT_EQ(fx.RDprint1->pageCount(), 2);
        // The first waybill is complete; the second holds only the text recorded before the throw,
        // since its layout was never called.
        EXPECT_GT(itemsOf(*fx.RDprint1, 0).size(), 30);
        EXPECT_EQ(itemsOf(*fx.RDprint1, 1).size(), 1);
        EXPECT_FALSE(fx.RDprint1->isOpen());
    }
}

TEST(WaybillFrame, CollectionQueryFailureEndsTheJobCleanly) {
    FreightFixture fx;
    fx.addFrete();
    fx.pick({10});
    // Dropped after pick(), so the list loads normally and the error arises inside the job.
    fx.connection->execNative("DROP TABLE TALVO_FIN__RELACIONAMENTO_TITULO_RECEBER;");
    EXPECT_THROW(ImprimeFreteCTRC_Dorvalha(fx.members()), talvo::Exception);
    EXPECT_FALSE(fx.RDprint1->isOpen());
    EXPECT_EQ(fx.refreshes, 1);
}
