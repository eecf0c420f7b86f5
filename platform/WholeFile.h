#pragma once

#include <QByteArray>
#include <QString>

// The one writer of files that are replaced whole: the archives and the settings store's files.
// The bytes go to a new file beside the old one, which takes the old one's place only when every
// write, the flush and the closing have succeeded. A full disk or a size limit often shows only
// as a write that takes fewer bytes than it was given: a file put in place after that would be
// cut short, and every value or record past the cut lost at the next start.
namespace WholeFile {

enum class Durability {
    // Forced to the disk before it takes the old file's place, and its folder after: a crash
    // finds the old file or the new one, whole.
    Synced,
    // Takes the old file's place at once, without waiting for the disk; the caller forces it
    // there later, once for many writes.
    Unsynced,
};

// Who may read the file besides its owner.
enum class Access {
    // As the old file's permissions say, or as the user's new files are.
    AsBefore,
    // Nobody (0600), an old file's wider permissions included: files that hold secrets.
    OwnerOnly,
    // As AsBefore, but never to be run, whatever the old file was: a page saved from the web.
    Document,
};

// Writes `bytes` as the file `path` (through a symbolic link to its target), with the permissions
// `access` gives. False, with the reason in `error`, when any step failed: the old file is then
// untouched and nothing is left beside it. What earlier writes of the file left (below) goes.
bool Write(const QString& path, const QByteArray& bytes, QString& error,
           Durability durability = Durability::Synced, Access access = Access::AsBefore);

// Forces the folder of `path` to the disk: a file put in place by a rename is an entry of its
// folder, which a power cut may lose otherwise. A synced Write does it; a caller of unsynced writes
// does it when it forces their files there.
void SyncFolder(const QString& path);

// Removes the new files that writes of `path` killed before they could put theirs in place left
// beside it, often as large as the file. One that a live writer is still writing stays: the writer
// holds a lock on it that the system lets go when the writer ends, however it ends. Called where
// the file is written and where it is loaded.
void RemoveLeftovers(const QString& path);

} // namespace WholeFile
