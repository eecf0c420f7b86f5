#pragma once

#include <QString>

#include <functional>

class QWidget;

// Starting the main program and waiting for its window. Every wait yields to the
// host's event loop, so the host stays responsive meanwhile.
namespace ExtProgs {

// The program file of the main program inside its folder.
inline constexpr char ProgramFile[] = "Trevanet";

// Starts the main program from the folder the registry names and waits for its main
// window, or until `ready` answers true; shows "TrevaclientMissing" when there is no program
// to start. `separator` is the host's path separator.
void StartMainProgram(const QString& separator = QStringLiteral("/"),
                      const std::function<bool()>& ready = {});

// Starts the program file `commandLine` (a path, run as it is: no shell, no arguments)
// and, when `caption` is not empty, waits up to 10 seconds for the active window to be
// titled so (or for `ready` to answer true), and 0.1 seconds more. The process id; 0 when it
// could not be started, in which case nothing is waited for. `windowStyle` is accepted for
// the callers' sake: a started program shows its window as it pleases.
qint64 ShellAndWaitForWindow(const QString& commandLine, int windowStyle, const QString& caption,
                             const std::function<bool()>& ready = {});

// Waits up to `timeOut` seconds: for `window` to become visible when it is given,
// otherwise for the desktop's active window to be titled exactly `caption`, or for `ready`
// to answer true when it is given; then `pause` seconds more. Returns at once for an empty
// caption without a window.
void WaitForWindow(double timeOut, double pause, const QString& caption, QWidget* window = nullptr,
                   const std::function<bool()>& ready = {});

// Waits `seconds`, letting the host handle its events.
void Pause(double seconds);

// Scales every wait (tests shorten them); 1 is real time.
void SetWaitScale(double factor);
double ScaledMilliseconds(double seconds);

} // namespace ExtProgs
