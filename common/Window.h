#pragma once

#include <QString>

class QDialog;
class QWidget;

// Finding the program's windows.
namespace Window {

// The first of the program's top-level windows (hidden and untitled ones included: those
// shown at some time first, in the order they were first shown, then the others) whose
// title contains `titlePart`, compared without case; nullptr when none does.
QWidget* FindWindowByTitle(const QString& titlePart);

// The program's main window, which owns what opens while no window of the program is active (the
// program in the background, a dialog that has just closed itself). The main window registers
// itself; the folders below it do not know it. Forgotten when that window goes.
void SetMainWindow(QWidget* window);

// The window the user works in, which owns every window the program opens for him: the modal
// dialog on top, else the active window, else the main window. A window opened by an action stays
// above the window the action was started from, and the desktop places it over that window.
// Null only where no main window is registered and none of the program's windows is active (an
// add-in in its host).
QWidget* ActiveOwner();

// Shows `dialog` modally, owned by `ActiveOwner()` whatever parent it was made with: the one way
// every dialog, message box and common dialog of the program is shown. Where there is no owner
// the dialog keeps the parent it has. The dialog opens over its owner, on the screen
// (PlaceOnScreen), and stays modal until it closes, whatever it opens and closes meanwhile; its
// combo boxes change by the member's choice alone (ListChoice::KeepComboChoices).
// Returns what `exec()` returns.
int ExecOwned(QDialog* dialog);

// Places a window that is about to be shown over the window that owns it (the middle of the
// screen where it has none), on the owner's screen: as much smaller as the screen needs, and with
// its frame within the screen; a window that cannot be made small enough keeps its title bar and
// its left edge on the screen.
void PlaceOnScreen(QWidget* window);

// Kept for the mini browser, which calls it on activation. Does nothing: see Window.cpp.
void RemoveSystemMenuEntry();

} // namespace Window
