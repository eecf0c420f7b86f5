#pragma once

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

// Opens `helpFile` with `command` and `data`; true when a handler took the file.
bool HtmlHelp(const QString& helpFile, int command, int data);

// The address the desktop's handler gets: the file, and the section of `data` for HelpContext.
QUrl HelpUrl(const QString& helpFile, int command, int data);

using Viewer = std::function<bool(const QString& helpFile, int command, int data)>;

// Replaces the viewer; an empty function restores the desktop's handler.
void SetViewer(Viewer viewer);

} // namespace HelpViewer
