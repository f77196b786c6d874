/*
 * Checks that a write through AtomicFile either replaces the target completely or leaves its old
 * content, with no other file left in the folder. The tests write in a temporary folder, read the
 * path back with contentOf and list the folder to catch leftovers. Failures come back as text from
 * failureOf and are compared up to the quoted path, so the reason after it may vary.
 */
#include "core/AtomicFile.h"
#include "FailureOf.h"

#include "core/Exception.h"

#include "FileSizeLimit.h"
#include "FullDevice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using talvo::AtomicFile;

namespace {

// The marker keeps a file that cannot be opened apart from an empty one.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

using talvo::testing::failureOf;

TEST(AtomicFile, ReplacesTheWholeFileAndLeavesNothingBeside) {
    QTemporaryDir dir;
    const QString path = dir.filePath("guia.prn");
    // The longer text goes first: overwritten in place without truncation, the file would read
    // "secondversion, longer than the second".
    AtomicFile::write(path, "first version, longer than the second");
    AtomicFile::write(path, "second");
    EXPECT_EQ(contentOf(path), "second");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"guia.prn"});

    {
        // Destroyed at the end of the block without a commit, so its content must not reach the
        // path.
        AtomicFile abandoned(path);
        abandoned.write("never committed");
    }
    EXPECT_EQ(contentOf(path), "second");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"guia.prn"});
}

TEST(AtomicFile, AFailedWriteIsReportedAndKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("guia.txt");
    AtomicFile::write(path, "old");

    // A full disk: the new content does not fit.
    {
        const QByteArray big(256 * 1024, 'x');
        FileSizeLimit limit(4096);
        const QString error = failureOf([&] { AtomicFile::write(path, big); });
        EXPECT_TRUE(error.startsWith("Não foi possível gravar o arquivo \"" + path + "\": "))
            << error.toStdString();
    }
    EXPECT_EQ(contentOf(path), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"guia.txt"});

    // A folder that does not exist, and a folder in place of the file.
    for (const QString& target : {dir.filePath("missing/guia.txt"), dir.path()}) {
        const QString error = failureOf([&] { AtomicFile::write(target, "x"); });
        EXPECT_TRUE(error.startsWith("Não foi possível gravar o arquivo \"" + target + "\": "))
            << error.toStdString();
    }
}

TEST(AtomicFile, ADeviceIsWrittenInPlaceAndAFullOneReported) {
    QTemporaryDir dir;
    const QString full = fullDevice(dir, "full");
    const QString null = nullDevice(dir, "null");
    if (full.isEmpty() || null.isEmpty()) GTEST_SKIP() << "no device nodes here";
    const QString error = failureOf([&] { AtomicFile::write(full, QByteArray(100, 'x')); });
    EXPECT_TRUE(error.startsWith("Não foi possível gravar o arquivo \"" + full + "\": "))
        << error.toStdString();
    // isFile() holds for regular files, so it would turn true if a new file had been renamed over
    // the device.
    EXPECT_FALSE(QFileInfo(full).isFile()) << "the device was replaced by a plain file";
    EXPECT_EQ(failureOf([&] { AtomicFile::write(null, "x"); }), QString());
    EXPECT_FALSE(QFileInfo(null).isFile()) << "the device was replaced by a plain file";
}

} // namespace
