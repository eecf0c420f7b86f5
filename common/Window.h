#pragma once

#include <QString>

class QWidget;

// Finding the program's windows.
namespace Window {

// The first of the program's top-level windows (hidden and untitled ones included: those
// shown at some time first, in the order they were first shown, then the others) whose
// title contains `titlePart`, compared without case; nullptr when none does.
QWidget* FindWindowByTitle(const QString& titlePart);

// The window the user works in, which owns a window the program opens for him: an open modal
// dialog, else the active window, else `fallback`. A window opened by an action stays above the
// window the action was started from, and the desktop places it over that window.
QWidget* ActiveOwner(QWidget* fallback = nullptr);

// Kept for the mini browser, which calls it on activation. Does nothing: see Window.cpp.
void RemoveSystemMenuEntry();

} // namespace Window
