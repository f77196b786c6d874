/*
 * Opens or creates a file, checks it through the descriptor, and only then lets bytes be written.
 * Checking the descriptor rather than the path means the file examined is the one written, even if
 * the path is changed meanwhile. One object owns a descriptor at a time: a move leaves -1 behind,
 * which write and close both recognise.
 */
#include "core/PrivateFile.h"

#include "core/Exception.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvo {

namespace {

constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

PrivateFile::PrivateFile(const QString& path, Mode mode) : m_path(path) {
    // No O_TRUNC: a file is emptied only once it is known to be ours. O_NONBLOCK keeps a pipe planted at
    // the path from holding the open until a reader comes; it is refused below anyway.
    const int flags =
        O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | (mode == Mode::Append ? O_APPEND : 0);
    m_fd = ::open(QFile::encodeName(path).constData(), flags, kOwnerOnly);
    // The reason is built before fail closes anything, so closing cannot overwrite errno.
    if (m_fd < 0) fail(errno == ELOOP ? QStringLiteral("é um link simbólico") : systemReason(errno));
    struct stat info {};
    if (::fstat(m_fd, &info) != 0) fail(systemReason(errno));
    if (!S_ISREG(info.st_mode)) fail(QStringLiteral("não é um arquivo comum"));
    if (info.st_uid != ::geteuid()) fail(QStringLiteral("pertence a outro usuário"));
    // The mode passed to open affects only a new file; an existing one is narrowed here, before
    // its contents change. The mask 07777 also catches set-user-ID, set-group-ID and sticky bits.
    if ((info.st_mode & 07777) != kOwnerOnly && ::fchmod(m_fd, kOwnerOnly) != 0) fail(systemReason(errno));
    if (mode == Mode::Truncate && ::ftruncate(m_fd, 0) != 0) fail(systemReason(errno));
    // Clears O_NONBLOCK, needed only for the open, and keeps O_APPEND.
    if (::fcntl(m_fd, F_SETFL, flags & O_APPEND) != 0) fail(systemReason(errno));
}

PrivateFile::~PrivateFile() {
    close();
}

PrivateFile::PrivateFile(PrivateFile&& other) noexcept
    : m_path(std::move(other.m_path)), m_fd(std::exchange(other.m_fd, -1)) {}

PrivateFile& PrivateFile::operator=(PrivateFile&& other) noexcept {
    if (this != &other) {
        close();
        m_path = std::move(other.m_path);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

bool PrivateFile::write(const QByteArray& bytes) {
    if (m_fd < 0) return false;
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(m_fd, data, static_cast<size_t>(left));
        // An interrupted call wrote nothing and is repeated; a partial write just advances the
        // pointer.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        left -= written;
    }
    return true;
}

void PrivateFile::close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

void PrivateFile::fail(const QString& reason) {
    // The destructor does not run when the constructor throws, so the descriptor must be closed
    // here.
    close();
    throw Exception(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(m_path, reason));
}

} // namespace talvo
