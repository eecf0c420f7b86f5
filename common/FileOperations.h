#pragma once

#include <QString>

namespace FileOperations {

// Sets the file aside: renames it to its path with " OLD" appended, or, when a copy of that name
// is kept already, with " OLD 2", " OLD 3" and so on; no kept copy is ever replaced. Returns the
// path of the copy, or "" when nothing was set aside: a missing or empty file, or a rename that
// failed.
QString KeepOldCopy(const QString& filePath);

} // namespace FileOperations
