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
    return DesktopServices::OpenUrl(HelpUrl(helpFile, command, data));
}

QUrl HelpUrl(const QString& helpFile, int command, int data) {
    QUrl url = QUrl::fromLocalFile(helpFile);
    if (command == HelpContext)
        url.setFragment(QStringLiteral("context-") + QString::number(data));
    return url;
}

void SetViewer(Viewer viewer) {
    replacement() = std::move(viewer);
}

} // namespace HelpViewer
