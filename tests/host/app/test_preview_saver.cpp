// Saving an open print preview from a script, on a real report preview (offscreen).
#include "PreviewSaver.h"

#include "QtPrinters.h"
#include "WidgetTestSupport.h"

#include "report/ListDataSet.h"
#include "report/TQRBand.h"
#include "report/TQRLabel.h"
#include "report/TQRPreview.h"
#include "report/TQuickRep.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace talvo;
using talvo::host::PreviewSaver;

namespace {

// Covers the three situations a script can meet: no preview yet, one open, and one closed again.
TEST(PreviewSaverTest, SavesTheOpenReportPreview) {
    widgetApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(errorOf([&] { PreviewSaver::save(dir.filePath(QStringLiteral("none.pdf"))); }),
              QStringLiteral("no preview is open"));

    report::ListDataSet rows(QStringList{QStringLiteral("NOME")}, {{QStringLiteral("Picanha")}});
    report::TQuickRep rep;
    rep.setDataSet(&rows);
    auto* header = new report::TQRBand(&rep, report::BandType::PageHeader, QStringLiteral("Header"), 30);
    auto* title = new report::TQRLabel(header, QStringLiteral("Title"));
    title->setGeometry(0, 4, 300, 20);
    title->setCaption(QStringLiteral("Listagem Tipo Comissão"));

    QString saved;
    QString unwritable;
    // preview() does not return until the dialog is closed, so the work is queued first and runs
    // from the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        // Both saves share one errorOf(), so the first failure ends the block and shows up in the
        // saved text. The file extension picks the format, as the checks on the contents show.
        saved = errorOf([&] {
            PreviewSaver::save(dir.filePath(QStringLiteral("listagem.pdf")));
            PreviewSaver::save(dir.filePath(QStringLiteral("listagem.txt")));
        });
        unwritable =
            errorOf([&] { PreviewSaver::save(dir.filePath(QStringLiteral("no/such/folder/x.pdf"))); });
        // Closes the dialog and lets preview() return; without it the test would hang.
        report::TQRPreview::active()->accept();
    });
    rep.preview();
    EXPECT_EQ(saved, QString());
    EXPECT_FALSE(unwritable.isEmpty());

    QFile pdf(dir.filePath(QStringLiteral("listagem.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A PDF file starts with these five bytes, which tells real output from an empty or text file.
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF-"));
    QFile text(dir.filePath(QStringLiteral("listagem.txt")));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(text.readAll()).contains(QStringLiteral("Listagem Tipo Comissão")));
    EXPECT_EQ(errorOf([&] { PreviewSaver::save(dir.filePath(QStringLiteral("after.pdf"))); }),
              QStringLiteral("no preview is open"));
}

} // namespace
