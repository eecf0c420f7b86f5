#pragma once

#include <QString>

// Folders that hold what is the user's alone: the settings (the login, the proxy password), the
// archives, the add-ins' socket.
namespace PrivateFolder {

// Makes `path` and every folder above it that is missing, each one readable, writable and
// enterable by its owner only (0700); folders that exist are left as they are. True when `path`
// is a folder afterwards.
bool Make(const QString& path);

// Whether `path` itself (not what a symbolic link there points to) is a folder of the effective
// user's that nobody else may enter or list: a folder where another user could have put a link
// or could see or take a name first is not.
bool IsPrivate(const QString& path);

} // namespace PrivateFolder
