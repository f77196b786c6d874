/*
 * Checks the outputs made from a PageGrid: plain text, a PDF file and painting on a device. Each
 * test records prints on a small form, runs one exporter or the renderer and measures the result:
 * split lines, what the pdfinfo and pdftotext programs report, or the dark pixels of an image. The
 * PDF and painting tests call app() first, because Qt needs an application object for fonts.
 */
#include "dotmatrix/PageRenderer.h"
#include "dotmatrix/PdfExporter.h"
#include "dotmatrix/TextExporter.h"

#include "QtPrinters.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace talvo::dotmatrix;

namespace {

PageSetup smallForm() {
    PageSetup s;
    s.lines = 4;
    s.columns = 40;
    s.defaultPitch = 17;
    return s;
}

// QApplication keeps references to argc and argv, so both are static. An application that already
// exists is reused, since Qt allows only one per process.
QApplication& app() {
    static int argc = 1;
    static char name[] = "test_dotmatrix";
    static char* argv[] = {name, nullptr};
    static QApplication* instance = qApp ? nullptr : new QApplication(argc, argv);
    (void)instance;
    return *qobject_cast<QApplication*>(qApp);
}

} // namespace

TEST(TextExporter, CharacterGridOneLinePerFormLine) {
    PageGrid grid(smallForm());
    grid.print(2, 3, "AB");
    grid.print(3, 1, "1234", Fonte::Cpi10); // a wider pitch still reads as one word
    grid.print(2, 4, "x");                  // later print overwrites
    grid.newPage();
    grid.print(6, 2, "below the form");
    const QString text = TextExporter::text(grid);
    const QStringList lines = text.split('\n');
    // Page 1: 4 lines; page 2: 6 lines (a print below the form lengthens it); trailing newline.
    ASSERT_EQ(lines.size(), 4 + 6 + 1);
    EXPECT_EQ(lines[0], "");
    // Column 3 holds "A"; the later "x" at column 4 replaced the "B".
    EXPECT_EQ(lines[1], "  Ax");
    EXPECT_EQ(lines[2], "1234");
    EXPECT_EQ(lines[9], " below the form");
}

TEST(PdfExporter, FormSizedPagesWithTheText) {
    app();
    PageSetup s = smallForm();
    s.lines = 36;
    s.columns = 140;
    PageGrid grid(s);
    grid.print(2, 120, "5.353");
    grid.newPage();
    grid.print(10, 11, "FAZENDA BOA VISTA", Fonte::Cpi10);
    QTemporaryDir dir;
    const QString path = dir.filePath("job.pdf");
    PdfExporter::write(grid, path, "Emissão dos Fretes");

    QProcess info;
    info.start("pdfinfo", {path});
    // Fails rather than skips when pdfinfo is not installed.
    ASSERT_TRUE(info.waitForFinished(20000));
    const QString meta = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(meta.contains(QRegularExpression("Pages:\\s+2"))) << meta.toStdString();
    // 140 columns at 17 cpi = 8.235 in, 36 lines at 6 lpi = 6 in.
    EXPECT_TRUE(meta.contains(QRegularExpression("Page size:\\s+59[23](\\.\\d+)? x 432 pts")))
        << meta.toStdString();

    QProcess text;
    // Extracts page 2 alone to standard output, which shows that the text landed after the page
    // break.
    text.start("pdftotext", {"-f", "2", "-l", "2", path, "-"});
    ASSERT_TRUE(text.waitForFinished(20000));
    EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains("FAZENDA BOA VISTA"));
}

TEST(PageRenderer, ItemsLandAtTheirPhysicalPlace) {
    app();
    PageSetup s = smallForm();
    s.columns = 34; // 2 inches
    PageGrid grid(s);
    grid.print(3, 18, "MMMM", Fonte::Cpi10); // starts 1 inch from the left, 0.4 inch wide, line 3
    // At 100 dots per inch the form is 200 pixels wide and int(66.7) = 66 high, and the text
    // should span x from about 100 to 140.
    const double dpi = 100;
    QImage image(int(2 * dpi), int(4 * dpi / 6), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PageRenderer::paint(painter, grid.setup(), grid.page(0), dpi, dpi);
    painter.end();
    // The bounds start inverted, so an image without dark pixels leaves right at -1 and the
    // assertion after the loop catches it.
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0) << "nothing painted";
    // The tolerances leave room for the blank margins inside the glyphs, which depend on the font.
    EXPECT_NEAR(left, 100, 4);
    EXPECT_NEAR(right, 140, 6);
    EXPECT_GE(top, int(2 * dpi / 6) - 1); // within line 3
    EXPECT_LE(bottom, int(3 * dpi / 6) + 1);
}
