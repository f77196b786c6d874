#include "core/SaveTarget.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using talvo::SaveTarget;

namespace {

// The dialog has asked about the name as typed; a file that only the added extension names has not
// been asked about.
TEST(SaveTarget, AsksAboutAFileOnlyTheAddedExtensionNames) {
    QTemporaryDir dir;
    for (const char* existing : {"guia.pdf", "relatorio.txt", "nota.v2"}) {
        QFile file(dir.filePath(QString::fromLatin1(existing)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const struct {
        const char* typed;
        const char* extension;
        const char* written;
        bool ask;
    } cases[] = {
        {"guia", "pdf", "guia.pdf", true},           // typed without extension, the PDF exists
        {"guia", "prn", "guia.prn", false},          // another type: nothing to replace
        {"novo", "pdf", "novo.pdf", false},          // nothing there yet
        {"guia.pdf", "pdf", "guia.pdf", false},      // typed whole: the dialog asked
        {"relatorio", "txt", "relatorio.txt", true}, // the text export as well
        {"nota.v2", "pdf", "nota.v2", false},        // an extension of the user's own is kept
    };
    for (const auto& c : cases) {
        const SaveTarget target(dir.filePath(QString::fromLatin1(c.typed)), QString::fromLatin1(c.extension));
        EXPECT_EQ(target.path(), dir.filePath(QString::fromLatin1(c.written))) << c.typed;
        EXPECT_EQ(target.replacesUnasked(), c.ask) << c.typed << " as " << c.extension;
    }
    EXPECT_EQ(SaveTarget(dir.filePath("guia"), "pdf").question(),
              QStringLiteral("O arquivo guia.pdf já existe. Deseja substituí-lo?"));
}

} // namespace
