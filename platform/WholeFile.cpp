#include "platform/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtGlobal>

#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace WholeFile {

namespace {

// A name beside the target that no other writer uses at the same time.
QString newName(const QString& target) {
    return target + QLatin1String(".new-") +
           QString::number(QRandomGenerator::global()->generate64() & 0xFFFFFFFFFFFF, 36);
}

} // namespace

bool Write(const QString& path, const QByteArray& bytes, QString& error, Durability durability,
           Access access) {
    error.clear();
    const QFileInfo old(path);
    const QString target = old.isSymLink() ? old.symLinkTarget() : path;

    QFile file;
    // Made new, never opened over another writer's file; its mode follows the user's as a newly
    // created file's does, or is the owner's alone from its making on: a reader who opened it
    // before a later change of its mode would read it all the same.
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    const QFile::Permissions usual =
        ownerOnly | QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    for (int tries = 0; tries < 3 && !file.isOpen(); ++tries) {
        file.setFileName(newName(target));
        file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered,
                  access == Access::OwnerOnly ? ownerOnly : usual);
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
    if (access == Access::AsBefore && old.exists())
        file.setPermissions(old.permissions());
    file.close();
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(target).constData()) !=
        0)
        return fail(qt_error_string(errno));
    return true;
}

} // namespace WholeFile
