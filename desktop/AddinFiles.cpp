/*
 * Builds the full path of a file given relative to the program folder.
 */
#include "desktop/AddinFiles.h"

#include "common/Directories.h"

namespace AddinFiles {

QString InProgramDir(const QString& relativePath) {
    return Directories::GetProgramDir() + QLatin1Char('/') + relativePath;
}

} // namespace AddinFiles
