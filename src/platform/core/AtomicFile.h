#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QFileDevice;
class QIODevice;

namespace talvo {

// A file the program writes is written whole or not at all: the bytes go to a temporary file beside
// the target, which takes the target's place only once every byte was written and synced. A target
// that is a device (a printer port, /dev/full) cannot be replaced and is written directly. Every failure
// throws Exception "Não foi possível gravar o arquivo "path": reason" and leaves the target as it was.
class AtomicFile {
public:
    // Opens the temporary file (or the device); throws when it cannot.
    explicit AtomicFile(const QString& path);
    // Without commit() the temporary file is removed and the target stays as it was.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Where to write (for writers that take a device, such as QPdfWriter).
    QIODevice& device();
    void write(const QByteArray& bytes);
    // Puts the written file in the target's place; throws when any write failed or the disk is full.
    void commit();

    // Writes `bytes` as the whole content of `path`.
    static void write(const QString& path, const QByteArray& bytes);

private:
    [[noreturn]] void fail(const QString& reason) const;

    QString m_path;
    std::unique_ptr<QFileDevice> m_file;
    bool m_direct = false;
};

} // namespace talvo
