#pragma once

#include <QString>
#include <QtGlobal>

class DialogHost;

// Launching the user's external programs: bringing a running program's window up, or
// starting its program file, and then typing its keystroke sequence into it (the record
// format is ExternalProgramRecord). Only the programs the user defined are started, by
// their file alone: no shell, no arguments. Keystrokes go only to a window of the
// program, never to whatever window happens to be active.
//
// Dialogs that launch pass their main window (`host`, may be null) for the busy window.
namespace ExternalPrograms {

// Launches the first program of the setting whose shortcut codes include the code of the
// key event; false when none has it (or a launch is running already).
bool LaunchByShortcut(qint16 keyCode, qint16 shift, DialogHost* host = nullptr);

// Launches by a definition: a running program gets the keystrokes at once; otherwise the
// busy window starts it.
void LaunchExternalProgram(const QString& definition, DialogHost* host = nullptr);

// Brings up the program's window, or starts the program file in its folder, and sends
// the keystrokes. A missing file and a failed start are reported to the user.
void StartProgram(const QString& programFile, const QString& windowTitle, const QString& commands);

// Brings up the window of the process, else the first window whose title contains
// `windowTitle`; true when one was found.
bool ActivateProgramWindow(const QString& windowTitle, qint64 processId);

// Types the steps of `commands` (Keyboard::KeystrokeSteps) into the program's window.
// Before each step it brings that window up and waits until it is active; when it does
// not become active ("KeystrokesNotSent"), or a step cannot be typed ("KeystrokeNotTyped",
// naming the step), the user is told and the rest is dropped. After a start (processId
// above 0) it waits longer, for the new program's window.
// Without X11 nothing can be typed: the first time, "KeystrokesNeedX11" tells the user why.
void SendKeySequence(const QString& commands, const QString& windowTitle, qint64 processId);

// Waits until no key is held down, at most `seconds`; the window stays responsive.
void WaitWhileKeysDown(float seconds);

void ShowProgramDoesNotExist();
void ShowProgTestFailed();

// Whether a program file is one that can be started: an existing file by absolute path.
bool ProgramFileExists(const QString& programFile);

// How long a launch waits for the program's window to be active: after a start, and
// before each step. Tests shorten them.
struct WindowWaits {
    int AfterStartMs = 10000;
    int BeforeStepMs = 1000;
};
void SetWindowWaits(WindowWaits waits);

// Lets SendKeySequence tell again that keystrokes need X11, for tests.
void ResetKeystrokeNotice();

} // namespace ExternalPrograms
