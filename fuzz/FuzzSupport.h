#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// What every harness shares: libFuzzer's start-up hook (defined in FuzzSupport.cpp) gives
// the process a Qt core application and a program folder and registry of its own in a
// temporary folder, so no harness touches the user's files; and the check that ends a run
// with a finding when a decoder breaks a promise that crashing alone would not show.
namespace FuzzSupport {

// The temporary folder that holds the program folder ("home") and the registry ("registry").
QString WorkFolder();

// Writes `bytes` to `path`, replacing it; aborts the run when that fails (a harness that
// cannot set up its input would fuzz nothing).
void WriteFile(const QString& path, const QByteArray& bytes);

[[noreturn]] void Fail(const char* file, int line, const char* condition);

} // namespace FuzzSupport

// Ends the run as a finding when `condition` does not hold.
#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            FuzzSupport::Fail(__FILE__, __LINE__, #condition);                                               \
    } while (false)
