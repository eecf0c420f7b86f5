#pragma once

#include <QString>

// The program that runs over a settings folder: it holds a lock file there as long as it runs (see
// app/ProgramLock), and the add-ins ask for it before they start one.
namespace RunningProgram {

// The lock file in the settings folder.
QString LockFilePath();

// Whether a live program holds the lock now. A lock that a program which died left behind holds
// nothing; a folder where no lock can be made has no program either.
bool IsRunning();

} // namespace RunningProgram
