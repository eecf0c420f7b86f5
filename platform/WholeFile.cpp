#include "platform/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtGlobal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace WholeFile {

namespace {

const QLatin1String NewInfix(".new-");

// A name beside the target that no other writer uses at the same time.
QString newName(const QString& target) {
    return target + NewInfix + QString::number(QRandomGenerator::global()->generate64() & 0xFFFFFFFFFFFF, 36);
}

// Whether `name` is one newName gives for the file named `target`.
bool isNewNameOf(const QString& name, const QString& target) {
    if (!name.startsWith(target + NewInfix))
        return false;
    const QStringView suffix = QStringView(name).mid(target.size() + NewInfix.size());
    return !suffix.isEmpty() && suffix.size() <= 10 && std::all_of(suffix.begin(), suffix.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z');
    });
}

// A second handle of a new file, locked: the lock lasts until this handle closes too.
class LockHandle {
public:
    LockHandle() = default;
    ~LockHandle() { release(); }
    LockHandle(const LockHandle&) = delete;
    LockHandle& operator=(const LockHandle&) = delete;

    void take(int fileHandle) {
        release();
        m_handle = ::dup(fileHandle);
        m_refused = m_handle >= 0 && ::flock(m_handle, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    }
    // False when someone else holds the file's lock. Where the file system has no such locks, or no
    // handle is left, the file is written unlocked, as before.
    bool held() const { return !m_refused; }

private:
    void release() {
        if (m_handle >= 0)
            ::close(m_handle);
        m_handle = -1;
    }
    int m_handle = -1;
    bool m_refused = false;
};

QString targetOf(const QString& path) {
    const QFileInfo file(path);
    return file.isSymLink() ? file.symLinkTarget() : path;
}

} // namespace

void RemoveLeftovers(const QString& path) {
    const QFileInfo target(targetOf(path));
    const QDir folder = target.dir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!isNewNameOf(name, target.fileName()))
            continue;
        const QString leftover = folder.filePath(name);
        QFile file(leftover);
        // Removed while it is locked: a writer that makes it its own in the same instant finds it
        // gone (see Write).
        if (file.open(QIODevice::ReadOnly) && ::flock(file.handle(), LOCK_EX | LOCK_NB) == 0)
            ::unlink(QFile::encodeName(leftover).constData());
    }
}

bool Write(const QString& path, const QByteArray& bytes, QString& error, Durability durability,
           Access access) {
    error.clear();
    const QFileInfo old(path);
    const QString target = targetOf(path);

    QFile file;
    // Locked by its writer until it is in place, through a handle of its own that outlives the
    // file's closing: what is locked is no leftover.
    LockHandle lock;
    // Made new, never opened over another writer's file; its mode follows the user's as a newly
    // created file's does, or is the owner's alone from its making on: a reader who opened it
    // before a later change of its mode would read it all the same. A remover of leftovers may
    // lock and remove it in the instant between its making and its locking: then another is made.
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    const QFile::Permissions usual =
        ownerOnly | QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    for (int tries = 0; tries < 3 && !file.isOpen(); ++tries) {
        file.setFileName(newName(target));
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered,
                       access == Access::OwnerOnly ? ownerOnly : usual))
            continue;
        lock.take(file.handle());
        struct stat status {};
        if (!lock.held() || (::fstat(file.handle(), &status) == 0 && status.st_nlink == 0))
            file.close();
    }
    if (!file.isOpen()) {
        error = file.errorString();
        return false;
    }
    const auto fail = [&](const QString& reason) {
        error = reason;
        file.remove();
        return false;
    };

    // A write may take only part of the bytes; writing on gives either the rest or the reason
    // (no space, a file too large).
    for (qsizetype written = 0; written < bytes.size();) {
        const qint64 count = file.write(bytes.constData() + written, bytes.size() - written);
        if (count <= 0)
            return fail(file.errorString());
        written += count;
    }
    if (!file.flush())
        return fail(file.errorString());
    if (durability == Durability::Synced && ::fdatasync(file.handle()) != 0)
        return fail(qt_error_string(errno));
    if (access != Access::OwnerOnly && old.exists()) {
        const QFile::Permissions run = QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther;
        file.setPermissions(access == Access::Document ? old.permissions() & ~run : old.permissions());
    }
    file.close();
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(target).constData()) !=
        0)
        return fail(qt_error_string(errno));
    if (durability == Durability::Synced)
        SyncFolder(target);
    RemoveLeftovers(target);
    return true;
}

void SyncFolder(const QString& path) {
    // A folder that cannot be opened or synced (a file system without it) leaves the file in place
    // all the same: only its surviving a power cut is not sure.
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    ::fsync(folder);
    ::close(folder);
}

} // namespace WholeFile
