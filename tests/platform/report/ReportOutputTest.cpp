/*
 * Sends one report to its real outputs and reads the results back: PDF export, plain text, the
 * printer and the preview window. The fixture builds the report in memory and a temporary folder
 * for the files; PDF files are then checked through pdfinfo and pdftotext, text files by reading
 * them directly. Tests that print first call ReportPrinter::setPdfOutputFile(), which sends the
 * job to a file; that setting belongs to no single report, so TearDown clears it after each test.
 */
#include "FileSizeLimit.h"
#include "FullDevice.h"
#include "PdfProbe.h"
#include "QtApp.h"
#include "QtPrinters.h"

#include "core/Exception.h"
#include "report/ListDataSet.h"
#include "report/ReportPainter.h"
#include "report/ReportPrinter.h"
#include "report/TQRDBText.h"
#include "report/TQRLabel.h"
#include "report/TQRPreview.h"
#include "report/TQRSysData.h"
#include "report/TQuickRep.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace talvo::report;

namespace {

// A report of 120 rows (three portrait pages) with a title and a page number in the footer.
class OutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        qtApp();
        // A fatal failure in SetUp keeps the test body from running, so no test writes without a
        // folder.
        ASSERT_TRUE(dir.isValid());
        QList<QStringList> rows;
        for (int i = 1; i <= 120; ++i)
            rows.append({QStringLiteral("Linha %1").arg(i)});
        data = std::make_unique<ListDataSet>(QStringList{QStringLiteral("TEXTO")}, rows);
        rep.setDataSet(data.get());
        rep.setReportTitle(QStringLiteral("Relatório de teste"));
        auto* header = new TQRBand(&rep, BandType::PageHeader, QStringLiteral("Header"), 30);
        auto* title = new TQRLabel(header, QStringLiteral("Title"));
        title->setGeometry(0, 4, 300, 20);
        title->setCaption(QStringLiteral("Relação de Inconsistências"));
        auto* detail = new TQRBand(&rep, BandType::Detail, QStringLiteral("Detail"), 17);
        auto* text = new TQRDBText(detail, QStringLiteral("Text"));
        text->setGeometry(1, 0, 200, 17);
        text->setDataField(QStringLiteral("TEXTO"));
        auto* footer = new TQRBand(&rep, BandType::PageFooter, QStringLiteral("Footer"), 20);
        auto* label = new TQRLabel(footer, QStringLiteral("PageLabel"));
        label->setGeometry(600, 2, 50, 17);
        label->setCaption(QStringLiteral("Página:"));
        auto* number = new TQRSysData(footer, QStringLiteral("PageNo"));
        number->setData(TQRSysData::Data::PageNumber);
        number->setGeometry(660, 2, 40, 17);
    }
    // Without this a later test could print into a folder that was removed together with this
    // fixture.
    void TearDown() override { ReportPrinter::setPdfOutputFile({}); }

    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    TQuickRep rep;
    std::unique_ptr<ListDataSet> data;
};

} // namespace

TEST_F(OutputTest, PdfHoldsTextsPagesAndPaperInBothOrientations) {
    struct Case {
        Orientation orientation;
        // In PDF points, 72 to the inch: 210 / 25.4 * 72 = 595.3, and 297 mm gives 841.9.
        QSizeF points;
        // For 120 rows, three pages mean 40 to 59 rows on a full page and four mean 30 to 39: a
        // landscape sheet is wider but holds fewer.
        int pages;
    };
    for (const Case& c :
         {Case{Orientation::Portrait, {595.3, 841.9}, 3}, Case{Orientation::Landscape, {841.9, 595.3}, 4}}) {
        SCOPED_TRACE(static_cast<int>(c.orientation));
        rep.setOrientation(c.orientation);
        const QString file = path(QStringLiteral("out.pdf"));
        rep.exportToPdf(file);
        const PdfInfo info = pdfInfo(file);
        EXPECT_EQ(info.pages, c.pages);
        EXPECT_NEAR(info.pageSizePts.width(), c.points.width(), 0.5);
        EXPECT_NEAR(info.pageSizePts.height(), c.points.height(), 0.5);
        const QString text = pdfText(file);
        EXPECT_EQ(text.count(QStringLiteral("Relação de Inconsistências")), c.pages);
        // "Linha 1" also begins "Linha 10", so the character after it has to be checked.
        EXPECT_TRUE(text.contains(QStringLiteral("Linha 1\n")) || text.contains(QStringLiteral("Linha 1 ")));
        EXPECT_TRUE(text.contains(QStringLiteral("Linha 120")));
        EXPECT_TRUE(text.contains(QStringLiteral("Página: ")));
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Página:\\s+%1").arg(c.pages))));
    }
}

TEST_F(OutputTest, AFailedPdfOrTextSaveIsReportedAndKeepsTheFormerFile) {
    QTemporaryDir devices;
    const QList<ReportPage> pages = rep.preparePages();
    // The first entry exports from the report, the second writes the pages prepared above; both
    // have the same signature so that one loop puts them through the same failures.
    const std::function<void(const QString&)> writers[] = {
        [&](const QString& file) { rep.exportToPdf(file); },
        [&](const QString& file) { ReportPainter::writeText(file, pages); }};
    for (const QString ext : {"pdf", "txt"}) {
        SCOPED_TRACE(ext.toStdString());
        const auto& write = writers[ext == "pdf" ? 0 : 1];
        QStringList targets{path("missing/dir/out." + ext)};
        const QString full = fullDevice(devices, "full." + ext);
        // fullDevice() may return an empty path; then the missing folder is the one target.
        if (!full.isEmpty()) targets << full;
        for (const QString& target : targets)
            try {
                // A call that returns is the failure here. The exception must name the target, and
                // just the start of its message is compared, leaving the rest free to vary.
                write(target);
                ADD_FAILURE() << "saved to " << target.toStdString();
            } catch (const talvo::Exception& e) {
                EXPECT_TRUE(e.message().startsWith("Não foi possível gravar o arquivo \"" + target + "\""))
                    << e.message().toStdString();
            }
        const QString file = path("out." + ext);
        {
            QFile former(file);
            ASSERT_TRUE(former.open(QIODevice::WriteOnly));
            former.write("former");
        }
        {
            // The limit lives only inside this block, around the failing write. The former content
            // must still be there afterwards, so a writer may not empty or overwrite the file
            // before the new content is complete.
            FileSizeLimit limit(256);
            EXPECT_THROW(write(file), talvo::Exception);
        }
        QFile saved(file);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(saved.readAll(), "former");
    }
}

TEST_F(OutputTest, PrintGoesToThePdfPrinterFile) {
    const QString file = path(QStringLiteral("printer.pdf"));
    ReportPrinter::setPdfOutputFile(file);
    rep.print();
    EXPECT_EQ(pdfInfo(file).pages, 3);
    EXPECT_TRUE(pdfText(file).contains(QStringLiteral("Linha 77")));

    // An empty report sends nothing to the printer.
    QFile::remove(file);
    // The file is removed first, so its absence after print() proves that nothing was sent.
    ListDataSet empty({QStringLiteral("TEXTO")}, {});
    rep.setDataSet(&empty);
    rep.print();
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(OutputTest, PreviewIsModalMaximisedAndDrivable) {
    const QString saved = path(QStringLiteral("saved.pdf"));
    const QString savedText = path(QStringLiteral("saved.txt"));
    const QString printed = path(QStringLiteral("printed.pdf"));
    ReportPrinter::setPdfOutputFile(printed);
    bool checked = false;
    // rep.preview() blocks until the window closes, so the checks are queued beforehand and run in
    // its event loop. accept() at the end lets preview() return; checked shows that the queued
    // part ran and found a window.
    QTimer::singleShot(0, [&] {
        TQRPreview* preview = TQRPreview::active();
        ASSERT_NE(preview, nullptr);
        checked = true;
        EXPECT_EQ(preview->objectName(), QStringLiteral("QRPreview"));
        EXPECT_TRUE(preview->isModal());
        EXPECT_TRUE(preview->windowState() & Qt::WindowMaximized);
        EXPECT_EQ(preview->pageCount(), 3);
        EXPECT_EQ(preview->currentPage(), 1);
        QMetaObject::invokeMethod(preview, "nextPage");
        EXPECT_EQ(preview->currentPage(), 2);
        preview->lastPage();
        EXPECT_EQ(preview->currentPage(), 3);
        EXPECT_FALSE(preview->findChild<QWidget*>(QStringLiteral("B_Proxima"))->isEnabled());
        // There is no page 99, so the current page stays 3.
        preview->showPage(99);
        EXPECT_EQ(preview->currentPage(), 3);
        // The whole page fits the view.
        const QWidget* view = preview->findChild<QWidget*>(QStringLiteral("PageView"));
        EXPECT_LE(preview->zoom() * preview->pages().first().sizePx.height(), view->height());
        EXPECT_LE(preview->zoom() * preview->pages().first().sizePx.width(), view->width());
        // The path is the sole argument, so its ending is what selects PDF or text.
        EXPECT_TRUE(preview->saveToFile(saved));
        EXPECT_TRUE(preview->saveToFile(savedText));
        preview->printReport();
        preview->accept();
    });
    rep.preview();
    EXPECT_TRUE(checked);
    EXPECT_EQ(TQRPreview::active(), nullptr);
    EXPECT_EQ(pdfInfo(saved).pages, 3);
    EXPECT_EQ(pdfInfo(printed).pages, 3);
    QFile text(savedText);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(text.readAll());
    // Form feeds stand between pages, so three pages have two.
    EXPECT_EQ(content.count(QLatin1Char('\f')), 2);
    EXPECT_TRUE(content.startsWith(QStringLiteral("Relação de Inconsistências\nLinha 1\nLinha 2\n")));
    EXPECT_TRUE(content.contains(QStringLiteral("Página: 3")));
}
