#pragma once

#include <QString>

namespace FileOperations {

// Renames the file to its path with " OLD" appended, replacing an earlier copy when
// the file is not empty. A missing file changes nothing; errors are ignored.
void KeepOldCopy(const QString& filePath);

} // namespace FileOperations
