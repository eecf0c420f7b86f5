#include "platform/HelpViewer.h"

#include "platform/DesktopServices.h"

#include <QUrl>

namespace HelpViewer {

namespace {

Viewer& replacement() {
    static Viewer viewer;
    return viewer;
}

} // namespace

bool HtmlHelp(const QString& helpFile, int command, int data) {
    if (replacement())
        return replacement()(helpFile, command, data);
    // The desktop's handler opens a file only at its start; a topic cannot be passed on.
    return DesktopServices::OpenUrl(QUrl::fromLocalFile(helpFile));
}

void SetViewer(Viewer viewer) {
    replacement() = std::move(viewer);
}

} // namespace HelpViewer
