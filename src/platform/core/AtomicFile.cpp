#include "core/AtomicFile.h"

#include "core/Exception.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace talvo {

namespace {

// A target that exists and is no regular file (a character device, a pipe) is written in place:
// renaming a temporary file over it would replace the device with a plain file.
bool isDevice(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && !info.isFile() && !info.isDir();
}

} // namespace

AtomicFile::AtomicFile(const QString& path) : m_path(path), m_direct(isDevice(path)) {
    if (m_direct) {
        auto file = std::make_unique<QFile>(path);
        if (!file->open(QIODevice::WriteOnly)) {
            m_file = std::move(file);
            fail(m_file->errorString());
        }
        m_file = std::move(file);
        return;
    }
    auto file = std::make_unique<QSaveFile>(path);
    const bool opened = file->open(QIODevice::WriteOnly);
    m_file = std::move(file);
    if (!opened) fail(m_file->errorString());
}

AtomicFile::~AtomicFile() {
    if (auto* save = qobject_cast<QSaveFile*>(m_file.get()); save && save->isOpen()) save->cancelWriting();
}

QIODevice& AtomicFile::device() {
    return *m_file;
}

void AtomicFile::write(const QByteArray& bytes) {
    if (m_file->write(bytes) != bytes.size()) fail(m_file->errorString());
}

void AtomicFile::commit() {
    if (m_direct) {
        auto* file = static_cast<QFile*>(m_file.get());
        const bool flushed = file->flush() && file->error() == QFileDevice::NoError;
        const QString reason = file->errorString();
        file->close();
        if (!flushed) fail(reason);
        return;
    }
    auto* save = static_cast<QSaveFile*>(m_file.get());
    // A write that the buffer still holds may fail only now (a full disk): flushed here, it is known
    // before the temporary file could take the target's place.
    if (!save->flush() || save->error() != QFileDevice::NoError) {
        const QString reason = save->errorString();
        save->cancelWriting();
        save->commit(); // discards the temporary file
        fail(reason);
    }
    if (!save->commit()) fail(save->errorString());
}

void AtomicFile::write(const QString& path, const QByteArray& bytes) {
    AtomicFile file(path);
    file.write(bytes);
    file.commit();
}

void AtomicFile::fail(const QString& reason) const {
    throw Exception(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(m_path, reason));
}

} // namespace talvo
