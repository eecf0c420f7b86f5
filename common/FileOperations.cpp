#include "common/FileOperations.h"

#include <QFile>
#include <QFileInfo>

namespace FileOperations {

void KeepOldCopy(const QString& filePath) {
    const QFileInfo file(filePath);
    if (!file.exists())
        return;
    const QString oldCopy = filePath + QStringLiteral(" OLD");
    // An empty file leaves an older copy in place (its rename then fails): an archive
    // that crashed before anything was written must not cost the last good copy.
    if (file.size() > 0)
        QFile::remove(oldCopy);
    QFile::rename(filePath, oldCopy);
}

} // namespace FileOperations
