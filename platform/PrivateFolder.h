#pragma once

#include <QString>

// Folders that hold what is the user's alone: the settings (the login, the proxy password), the
// archives, the add-ins' socket.
namespace PrivateFolder {

// Makes `path` and every folder above it that is missing, each one readable, writable and
// enterable by its owner only (0700). `path` itself, when it exists already and is the user's
// (not a symbolic link), is made his alone too: an earlier version, an installer or a script may
// have made it with the usual mode. Folders above it that exist are left as they are. True when
// `path` is a folder afterwards; otherwise errno says why.
bool Make(const QString& path);

// Makes `path` as Make does, and every file directly in it that is the user's (owned by him, not a
// symbolic link) his alone: its group's and others' permissions go. What belongs to another user
// is left as it is. For the program's own folders at each start, whatever made their files before.
void MakeOwn(const QString& path);

// A handle of the folder `path` itself (not of what a symbolic link there points to) when it is a
// folder of the effective user's that nobody else may enter or list, else -1: a folder where
// another user could have put a link or could see or take a name first is not. The handle names
// that folder until it is closed, whatever is put at its path meanwhile. The caller closes it.
int OpenPrivate(const QString& path);

} // namespace PrivateFolder
