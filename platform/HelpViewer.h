#pragma once

#include <QString>

#include <functional>

// Stand-in for the platform's compiled-help viewer. It hands the help file to the
// desktop's handler for such files; which file and which topic to open is decided
// by the caller. Tests replace the viewer so that nothing is opened.
namespace HelpViewer {

// Commands of the viewer as the help routine passes them.
constexpr int DisplayTopic = 0; // open the file at its start
constexpr int HelpContext = 15; // open the topic with the numeric context id in `data`

// Opens `helpFile` with `command` and `data`; true when a handler took the file.
bool HtmlHelp(const QString& helpFile, int command, int data);

using Viewer = std::function<bool(const QString& helpFile, int command, int data)>;

// Replaces the viewer; an empty function restores the desktop's handler.
void SetViewer(Viewer viewer);

} // namespace HelpViewer
