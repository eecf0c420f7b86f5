#pragma once

#include <QString>

#include <functional>

// Starting another program: the file itself, without arguments and without a shell,
// so nothing in its path is ever read as a command.
namespace ProcessStart {

// Starts `program`, which must be an existing executable file given by its absolute
// path, with `workingFolder` as its current folder. True, with the new process's id in
// `processId`, when it runs.
bool Start(const QString& program, const QString& workingFolder, qint64* processId);

using Starter = std::function<bool(const QString& program, const QString& workingFolder, qint64* processId)>;

// Replaces the start, for tests; an empty function restores it.
void SetStarter(Starter starter);

} // namespace ProcessStart
