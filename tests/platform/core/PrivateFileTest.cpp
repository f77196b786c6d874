/*
 * Checks that PrivateFile opens a file for its owner alone and refuses links, pipes, folders and
 * files of another user. The tests prepare a path, construct PrivateFile on it, then look at the
 * result through modeOf and contentOf. A refusal is thrown by the constructor and read with
 * failureOf; besides the message, the tests check that a refused file, or the target of a refused
 * link, was left as it was.
 */
#include "core/PrivateFile.h"
#include "FailureOf.h"

#include "core/Exception.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using talvo::PrivateFile;

namespace {

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Returns the permission bits, including the set-id and sticky ones. When the path cannot be
// examined the result is 07777, which matches none of the modes expected here.
mode_t modeOf(const QString& path, bool followLink = true) {
    struct stat info {};
    const QByteArray name = QFile::encodeName(path);
    if ((followLink ? ::stat(name.constData(), &info) : ::lstat(name.constData(), &info)) != 0) return 07777;
    return info.st_mode & 07777;
}

void plant(const QString& path, const QByteArray& content, mode_t mode) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    // Set explicitly because the process umask trims the mode a new file gets: 0666 under a umask
    // of 022 would become 0644.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

using talvo::testing::failureOf;

TEST(PrivateFile, ANewFileIsItsOwnersOnly) {
    QTemporaryDir dir;
    const QString path = dir.filePath("trace.sql");
    // With no umask the 0600 expected below has to come from PrivateFile itself; a plain 0666
    // creation would show as 0666. The mask belongs to the whole process, so it is put back before
    // the checks.
    const mode_t formerMask = ::umask(0);
    {
        PrivateFile file(path, PrivateFile::Mode::Append);
        EXPECT_TRUE(file.write("select 1 from dual\n"));
    }
    ::umask(formerMask);
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(contentOf(path), "select 1 from dual\n");
}

// A file of the user's own that others could read (planted 0666 in a shared folder) is closed to them
// before the first byte goes in; truncating empties it, appending keeps what it held.
TEST(PrivateFile, AnOwnFileOpenToOthersIsClosedToThem) {
    QTemporaryDir dir;
    const QString path = dir.filePath("transcript.txt");
    const struct {
        PrivateFile::Mode mode;
        QByteArray expected;
    } cases[] = {{PrivateFile::Mode::Truncate, "new\n"}, {PrivateFile::Mode::Append, "old\nnew\n"}};
    for (const auto& c : cases) {
        // Planted again for both cases, since the first leaves the file at 0600 with new content.
        plant(path, "old\n", 0666);
        {
            PrivateFile file(path, c.mode);
            EXPECT_EQ(modeOf(path), 0600u);
            EXPECT_TRUE(file.write("new\n"));
        }
        EXPECT_EQ(contentOf(path), c.expected);
    }
}

TEST(PrivateFile, ASymbolicLinkIsRefusedAndItsTargetLeftAlone) {
    QTemporaryDir dir;
    const QString target = dir.filePath("bashrc");
    const QString link = dir.filePath("trace.sql");
    plant(target, "alias ls='ls -l'\n", 0644);
    ASSERT_TRUE(QFile::link(target, link));
    // If the link were followed, Truncate would empty the target and either mode would close it to
    // 0600; the checks on content and mode below would show that.
    for (const auto mode : {PrivateFile::Mode::Truncate, PrivateFile::Mode::Append})
        EXPECT_EQ(failureOf([&] { PrivateFile file(link, mode); }),
                  QStringLiteral("Não foi possível gravar o arquivo \"%1\": é um link simbólico").arg(link));
    EXPECT_EQ(contentOf(target), "alias ls='ls -l'\n");
    EXPECT_EQ(modeOf(target), 0644u);
    // A dangling link is refused as well: following it would create the file wherever it points.
    const QString dangling = dir.filePath("dangling.sql");
    ASSERT_TRUE(QFile::link(dir.filePath("elsewhere.sql"), dangling));
    EXPECT_TRUE(failureOf([&] {
                    PrivateFile file(dangling, PrivateFile::Mode::Append);
                }).endsWith(QStringLiteral("é um link simbólico")));
    EXPECT_FALSE(QFile::exists(dir.filePath("elsewhere.sql")));
}

TEST(PrivateFile, AFileOfSomeoneElseIsRefusedAsItIs) {
    // Root could write to this file anyway, and mode 0666 lets others do so too, so the refusal
    // has to come from the owner and not from permissions.
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody) GTEST_SKIP() << "the system has no user \"nobody\"";
    QTemporaryDir dir;
    const QString path = dir.filePath("shared.sql");
    plant(path, "theirs\n", 0666);
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), nobody->pw_uid, nobody->pw_gid), 0);
    EXPECT_EQ(failureOf([&] { PrivateFile file(path, PrivateFile::Mode::Truncate); }),
              QStringLiteral("Não foi possível gravar o arquivo \"%1\": pertence a outro usuário").arg(path));
    EXPECT_EQ(contentOf(path), "theirs\n");
    EXPECT_EQ(modeOf(path), 0666u);
}

TEST(PrivateFile, APipeOrAFolderIsNoRecord) {
    QTemporaryDir dir;
    const QString pipe = dir.filePath("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    // Opened without a reader, a pipe would hold the program forever: it is refused at once.
    for (const QString& path : {pipe, dir.path()})
        EXPECT_TRUE(failureOf([&] {
                        PrivateFile file(path, PrivateFile::Mode::Append);
                    }).startsWith(QStringLiteral("Não foi possível gravar o arquivo \"%1\": ").arg(path)))
            << path.toStdString();
    // Still 0644: the refusal comes before the mode would be narrowed to 0600.
    EXPECT_EQ(modeOf(pipe), 0644u);
}

} // namespace
