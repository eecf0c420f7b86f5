#pragma once

#include <QString>

// Registration of the add-in libraries as in-process servers, done by the program itself:
// the library's own entry point writes (or removes) its records in the registry.
namespace Register {

// Loads the library at filePath, runs its exported `extern "C"` entry point
// "DllRegisterServer" (register) or "DllUnregisterServer" (unregister), which takes no
// argument and returns a 32-bit status, on a worker thread, and waits for it at most
// 10000 ms without handling events. True when the entry point returned a status that is
// not negative within the wait. False when the file cannot be loaded, lacks the entry
// point (the library is released again), the thread cannot be started, the entry point
// reports a failure, or the wait runs out. A worker that outlives the wait keeps the
// library loaded until its entry point has returned, and then releases it.
bool RegisterComServer(const QString& filePath, bool doRegister);

// The wait in milliseconds, 10000 unless tests shorten it; 0 or less restores 10000.
void SetWaitMilliseconds(int milliseconds);

} // namespace Register
