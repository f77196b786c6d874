#pragma once
// Paths in a test's folder that take writes the way /dev/full (every write fails: no space left) and
// /dev/null (every write succeeds) do. Run as root, a test gets device nodes of its own, so a writer that
// wrongly renames a file over its target replaces such a node and never the system's device; otherwise a
// symbolic link to the system's device, which such a writer could not replace. Empty when neither can be
// made.

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

inline QString deviceLike(const QTemporaryDir& dir, const QString& name, const QString& system,
                          unsigned major, unsigned minor) {
    const QString path = dir.filePath(name);
    if (::geteuid() == 0)
        return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(major, minor)) == 0
                   ? path
                   : QString();
    return QFile::link(system, path) ? path : QString();
}

inline QString fullDevice(const QTemporaryDir& dir, const QString& name) {
    return deviceLike(dir, name, QStringLiteral("/dev/full"), 1, 7);
}

inline QString nullDevice(const QTemporaryDir& dir, const QString& name) {
    return deviceLike(dir, name, QStringLiteral("/dev/null"), 1, 3);
}
