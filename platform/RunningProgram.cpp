#include "platform/RunningProgram.h"

#include "platform/Registry.h"

#include <QDir>
#include <QLockFile>

namespace RunningProgram {

QString LockFilePath() {
    return QDir(Registry::Folder()).filePath(QStringLiteral("Trevanet.lock"));
}

bool IsRunning() {
    // Read as the program reads it at its start: only a process gone makes a lock stale. Taken for
    // a moment when free; a program that starts in that moment tries again.
    QLockFile lock(LockFilePath());
    lock.setStaleLockTime(0);
    if (lock.tryLock(0)) {
        lock.unlock();
        return false;
    }
    return lock.error() == QLockFile::LockFailedError;
}

} // namespace RunningProgram
