#pragma once

#include <QString>
#include <QStringList>

// Closing a dialog by its form name, so that a message from an add-in can bring the main
// window to the front while a modal dialog blocks it. The open dialogs are the application's
// top-level windows; a dialog is known by its class name or its object name.
namespace DialogUnloading {

// The form names that can be closed by name, in the order in which they are compared.
const QStringList& UnloadableDialogs();

// Closes the open dialog of that exact name (case matters) when the name is one of
// UnloadableDialogs(). A name that is not in the list, or a dialog that is not open, changes
// nothing.
void UnloadDialog(const QString& dialogName);

} // namespace DialogUnloading
