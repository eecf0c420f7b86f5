#pragma once

#include "platform/DesktopServices.h"

#include <QString>
#include <QUrl>

#include <functional>

// Stand-in for the platform's help viewer. It hands the HTML help file to the desktop's
// handler, at the section of the asked context id (the element whose id is "context-"
// followed by the number); which file and which topic to open is decided by the caller.
// Tests replace the viewer so that nothing is opened.
namespace HelpViewer {

// Commands of the viewer as the help routine passes them.
constexpr int DisplayTopic = 0; // open the file at its start
constexpr int HelpContext = 15; // open the topic with the numeric context id in `data`

// Opens `helpFile` with `command` and `data`. `failed` runs once when the file was not opened:
// within this call when no handler took it (the result is then false), or later, from the
// event loop, when the desktop's handler gave up.
bool HtmlHelp(const QString& helpFile, int command, int data, DesktopServices::Failed failed = {});

// The address the desktop's handler gets: the file, and the section of `data` for HelpContext.
QUrl HelpUrl(const QString& helpFile, int command, int data);

// A replacement answers at once whether it opened the file.
using Viewer = std::function<bool(const QString& helpFile, int command, int data)>;

// Replaces the viewer; an empty function restores the desktop's handler.
void SetViewer(Viewer viewer);

} // namespace HelpViewer
