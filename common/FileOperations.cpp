#include "common/FileOperations.h"

#include <QFile>
#include <QFileInfo>

namespace FileOperations {

QString KeepOldCopy(const QString& filePath) {
    const QFileInfo file(filePath);
    // An empty file holds nothing to keep: it is replaced as it stands.
    if (!file.exists() || file.size() == 0)
        return QString();
    // A copy kept earlier is never replaced: it may be the last one that holds the user's data.
    QString oldCopy = filePath + QStringLiteral(" OLD");
    for (int number = 2; QFileInfo::exists(oldCopy); ++number)
        oldCopy = filePath + QStringLiteral(" OLD ") + QString::number(number);
    return QFile::rename(filePath, oldCopy) ? oldCopy : QString();
}

} // namespace FileOperations
