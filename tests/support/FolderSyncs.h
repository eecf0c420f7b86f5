#pragma once

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>

#include <dlfcn.h>

// What a watched file held at each sync of its folder, in order, so that a test sees whether a
// file put in place by a rename had its folder synced after it. Included in one source file of a
// test program: every sync of the program passes through the fsync below, then the system's own
// runs.
namespace FolderSyncs {

inline QString watched;
inline QList<QByteArray> held;

// Watches `file` from now on (an empty path watches nothing), forgetting what was seen.
inline void Watch(const QString& file) {
    watched = file.isEmpty() ? QString() : QFileInfo(file).absoluteFilePath();
    held.clear();
}

} // namespace FolderSyncs

extern "C" int fsync(int fd) {
    static const auto system = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    if (!FolderSyncs::watched.isEmpty()) {
        const QString synced = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd));
        if (synced == QFileInfo(FolderSyncs::watched).absolutePath()) {
            QFile file(FolderSyncs::watched);
            FolderSyncs::held << (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)"));
        }
    }
    return system(fd);
}
