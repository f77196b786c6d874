/*
 * Follows a TRDprint job from Abrir() through the print calls to Fechar(), which either shows the
 * modal preview or sends the ESC/P stream to the printer. The tests drive the preview from a
 * timer, save the job in each format and compare the files with what the job itself returns, make
 * saves fail on purpose, and print to a plain file in place of a port. Printing needs an open job,
 * yet its pages can still be read after closing.
 */
#include "dotmatrix/TRDprint.h"
#include "dotmatrix/TRDprintPreview.h"

#include "core/Exception.h"

#include "FileSizeLimit.h"
#include "FullDevice.h"
#include "QtPrinters.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace talvo::dotmatrix;

namespace {

// The argument variables are static because QApplication keeps referring to them for as long as it
// lives.
void ensureApp() {
    static int argc = 1;
    static char name[] = "test_dotmatrix";
    static char* argv[] = {name, nullptr};
    if (!qApp) new QApplication(argc, argv);
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The open preview window, found the way automation finds it.
TRDprintPreview* openPreview() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "F_RDprintPreview" && w->isVisible()) return qobject_cast<TRDprintPreview*>(w);
    return nullptr;
}

// Runs `step` once the preview is showing (inside its nested event loop), then closes it.
void whilePreviewOpen(const std::function<void(TRDprintPreview*)>& step, bool* ran) {
    // The timer must be set before Fechar(), which blocks in the preview's event loop; that loop
    // then fires it. `step` is copied because this helper returns first, while `ran` must still be
    // alive by then. If no preview is found, `ran` stays false and the test reports it.
    QTimer::singleShot(0, [step, ran] {
        TRDprintPreview* preview = openPreview();
        if (!preview) return;
        *ran = true;
        step(preview);
        // Closing the window ends the nested loop; without this click Fechar() would not return.
        preview->findChild<QPushButton*>("B_Fechar")->click();
    });
}

class TRDprintTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureApp();
        rd.TamanhoQteLinhas = 36;
        rd.TamanhoQteColunas = 140;
        rd.FonteTamanhoPadrao = TFonteTamanho::Cpi17;
        rd.TitulodoRelatorio = "Emissão dos Fretes";
    }
    TRDprint rd;
    QTemporaryDir dir;
};

} // namespace

TEST_F(TRDprintTest, OperationsNeedAnOpenJob) {
    EXPECT_THROW(rd.Imprimir(1, 1, "x"), talvo::Exception);
    EXPECT_THROW(rd.NovaPagina(), talvo::Exception);
    // Unlike the two calls above, which throw on a closed job.
    EXPECT_NO_THROW(rd.Fechar()); // closing a closed job does nothing
    rd.Abrir();
    EXPECT_TRUE(rd.isOpen());
    EXPECT_EQ(rd.pages().setup().lines, 36);
    EXPECT_EQ(rd.pages().setup().defaultPitch, 17);
}

TEST_F(TRDprintTest, PreviewIsModalNavigableAndSaves) {
    rd.Abrir();
    rd.Imprimir(2, 120, "5.353");
    rd.NovaPagina();
    rd.ImprimirDireita(20, 94, "1234,50", Fonte::Cpi10);
    rd.NovaPagina();
    rd.Imprimir(1, 1, "três");
    bool ran = false;
    QStringList labels;
    whilePreviewOpen(
        [&](TRDprintPreview* p) {
            EXPECT_TRUE(p->isModal());
            // The pointer is only there while the window is open; after Fechar() it must be null
            // again.
            EXPECT_EQ(rd.preview(), p);
            EXPECT_EQ(p->windowTitle(), "Emissão dos Fretes");
            auto* label = p->findChild<QLabel*>("L_Pagina");
            labels << label->text();
            // The preview opens on the first page, so there is no previous one; on the last page
            // the next button is disabled in the same way.
            EXPECT_FALSE(p->findChild<QPushButton*>("B_Anterior")->isEnabled());
            p->findChild<QPushButton*>("B_Proxima")->click();
            labels << label->text();
            p->findChild<QPushButton*>("B_Ultima")->click();
            labels << label->text();
            EXPECT_FALSE(p->findChild<QPushButton*>("B_Proxima")->isEnabled());
            p->setZoom(200);
            EXPECT_EQ(p->zoom(), 200);
            // The extension alone chooses the format, so an unknown one such as .doc must throw.
            for (const char* ext : {"prn", "txt", "pdf"})
                p->saveAs(dir.filePath(QString("job.") + ext));
            EXPECT_THROW(p->saveAs(dir.filePath("job.doc")), talvo::Exception);
        },
        &ran);
    // Blocks until the timer's step has run and closed the preview, so every check after it sees
    // the finished job.
    rd.Fechar();
    EXPECT_TRUE(ran) << "the preview was not shown";
    EXPECT_FALSE(rd.isOpen());
    EXPECT_EQ(rd.preview(), nullptr);
    EXPECT_EQ(labels, QStringList({"Página 1 de 3", "Página 2 de 3", "Página 3 de 3"}));
    EXPECT_EQ(readAll(dir.filePath("job.prn")), rd.escP());
    EXPECT_EQ(QString::fromUtf8(readAll(dir.filePath("job.txt"))), rd.text());
    EXPECT_TRUE(readAll(dir.filePath("job.pdf")).startsWith("%PDF"));
    // Page 2's amount ends at column 93 in 10 cpi: starts at 83 (0-based 82).
    const QStringList lines = rd.text().split('\n');
    EXPECT_EQ(lines[36 + 19].indexOf('1'), 82);
}

TEST_F(TRDprintTest, AFailedSaveIsReportedAndKeepsTheFormerFile) {
    // A directory of its own keeps the device entries out of the file count taken in `dir` at the
    // end.
    QTemporaryDir devices;
    rd.Abrir();
    // 36 lines of 120 characters give at least 4320 bytes in the prn and txt formats, far more
    // than the limit of 1024 set below lets through.
    for (int line = 1; line <= 36; ++line)
        rd.Imprimir(line, 1, QString(120, QChar('x')));
    for (const QString ext : {"prn", "txt", "pdf"}) {
        SCOPED_TRACE(ext.toStdString());
        const QString path = dir.filePath("job." + ext);
        {
            QFile former(path);
            ASSERT_TRUE(former.open(QIODevice::WriteOnly));
            former.write("former");
        }
        // The first target fails because its directory does not exist.
        QStringList targets{dir.filePath("missing/job." + ext)};
        // A full device under a name that chooses the format.
        const QString full = fullDevice(devices, "full." + ext);
        // An empty name means there is no such device to test with, and only the missing directory
        // is tried.
        if (!full.isEmpty()) targets << full;
        for (const QString& target : targets)
            try {
                rd.saveAs(target);
                ADD_FAILURE() << "saved to " << target.toStdString();
            } catch (const talvo::Exception& e) {
                EXPECT_TRUE(e.message().startsWith("Não foi possível gravar o arquivo \"" + target + "\""))
                    << e.message().toStdString();
            }
        // A full disk: the save fails and the former file stays whole.
        {
            FileSizeLimit limit(1024);
            EXPECT_THROW(rd.saveAs(path), talvo::Exception);
        }
        // The old content must survive whole, so a save cannot simply truncate the target and
        // write into it.
        EXPECT_EQ(readAll(path), "former");
    }
    // One former file for each of the three formats; anything more would be a leftover of a failed
    // save.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3) << "a temporary file was left behind";
}

TEST_F(TRDprintTest, WithoutPreviewClosingSendsTheStreamToThePrinter) {
    rd.OpcoesPreview.Preview = false;
    rd.UsaGerenciadorImpr = false;
    // Porta takes a path, so an ordinary file stands in for the device and its bytes can be read
    // back.
    rd.Porta = dir.filePath("lp0");
    rd.NumerodeCopias = 2;
    rd.Abrir();
    rd.Fechar(); // nothing recorded: no blank form goes out
    EXPECT_FALSE(QFile::exists(rd.Porta));

    rd.Abrir();
    rd.Imprimir(3, 120, "001234");
    rd.Fechar();
    const QByteArray once = rd.escP();
    EXPECT_TRUE(once.contains("001234"));
    // Two copies means the whole stream is sent twice, one after the other, not a repeat command
    // within a single stream.
    EXPECT_EQ(readAll(rd.Porta), once + once);

    // The port cannot be opened in a directory that does not exist, and the error must reach the
    // caller of Fechar().
    rd.Porta = dir.filePath("missing/lp0");
    rd.Abrir();
    rd.Imprimir(1, 1, "x");
    EXPECT_THROW(rd.Fechar(), talvo::Exception);
}
