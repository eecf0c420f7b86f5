#pragma once

#include <QString>
#include <QtGlobal>

// The standard dialogs, each shown modally over the window that is active at the
// moment of the call. Filters are pairs of description and pattern list separated by
// "|" ("Programs|*.exe;*.com|All files|*.*"); the first pair is preselected.
namespace Systemdialoge {

// Colours are 0x00BBGGRR values. The chosen colour, or initialColor on cancel.
quint32 ShowColorDialog(quint32 initialColor);

// The chosen folder, or empty on cancel.
QString BrowseForFolder(const QString& title);
QString VerzeichnisAuswählen();

// The chosen existing file, or empty on cancel. An empty filter means every file, an
// empty start folder the current folder of the process.
QString OpenFile(const QString& filter = {}, const QString& startFolder = {});

// The chosen path, or empty on cancel. Choosing an existing file asks nothing: the
// caller asks.
QString SaveFile(const QString& defaultFileName = {}, const QString& filter = {},
                 const QString& startFolder = {});

} // namespace Systemdialoge
