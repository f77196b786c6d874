#pragma once

#include <QByteArray>
#include <QString>

namespace talvo {

// A file for the program's own records (a statement trace, an automation transcript), which may hold
// what others must not read. It is opened for writing only when it is a regular file of the user's own:
// a symbolic link (whatever it points to), a file owned by someone else, a device or a folder are refused
// with Exception "Não foi possível gravar o arquivo "path": reason". A new file is created readable and
// writable by its owner only, and an existing one is made so before anything is written to it.
class PrivateFile {
public:
    enum class Mode { Truncate, Append };

    PrivateFile() = default;
    PrivateFile(const QString& path, Mode mode);
    ~PrivateFile();
    PrivateFile(PrivateFile&& other) noexcept;
    PrivateFile& operator=(PrivateFile&& other) noexcept;
    PrivateFile(const PrivateFile&) = delete;
    PrivateFile& operator=(const PrivateFile&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    const QString& path() const { return m_path; }
    // Writes every byte; false when the file is not open or the system refused a write.
    bool write(const QByteArray& bytes);

private:
    [[noreturn]] void fail(const QString& reason);
    void close();

    QString m_path;
    int m_fd = -1;
};

} // namespace talvo
