#include "platform/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PrivateFolder {

namespace {

// Takes the group's and others' permissions from what the handle names, when it is the user's.
// By the handle, so that what is changed is what was looked at.
void restrict(int handle) {
    struct stat status {};
    if (::fstat(handle, &status) == 0 && status.st_uid == ::geteuid() && (status.st_mode & 077) != 0)
        ::fchmod(handle, status.st_mode & 07700);
}

// Opens a folder itself, never what a link in its place points to.
int openFolder(const QString& path) {
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

} // namespace

bool Make(const QString& path) {
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (const int folder = openFolder(clean); folder >= 0) {
        restrict(folder);
        ::close(folder);
        return true;
    }
    if (QFileInfo(clean).isDir())
        return true;
    const QString parent = QFileInfo(clean).path();
    if (parent != clean && !QFileInfo(parent).isDir() && !Make(parent))
        return false;
    // The mode is given at the making: there is no moment at which others may enter.
    if (::mkdir(QFile::encodeName(clean).constData(), 0700) != 0 && errno != EEXIST)
        return false;
    if (QFileInfo(clean).isDir())
        return true;
    // Something that is no folder stands in its place.
    errno = ENOTDIR;
    return false;
}

void MakeOwn(const QString& path) {
    if (!Make(path))
        return;
    const int folder = openFolder(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    if (folder < 0)
        return;
    DIR* entries = ::fdopendir(folder);
    if (!entries) {
        ::close(folder);
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        if (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN)
            continue;
        // Without blocking on what is no plain file, and never through a link.
        const int file = ::openat(::dirfd(entries), entry->d_name,
                                  O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (file < 0)
            continue;
        struct stat status {};
        if (::fstat(file, &status) == 0 && S_ISREG(status.st_mode))
            restrict(file);
        ::close(file);
    }
    ::closedir(entries);
}

int OpenPrivate(const QString& path) {
    const int folder = openFolder(path);
    struct stat status {};
    if (folder >= 0 &&
        (::fstat(folder, &status) != 0 || status.st_uid != ::geteuid() || (status.st_mode & 077) != 0)) {
        ::close(folder);
        return -1;
    }
    return folder;
}

} // namespace PrivateFolder
