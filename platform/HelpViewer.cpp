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

bool HtmlHelp(const QString& helpFile, int command, int data, DesktopServices::Failed failed) {
    if (!replacement())
        return DesktopServices::OpenUrl(HelpUrl(helpFile, command, data), std::move(failed));
    if (replacement()(helpFile, command, data))
        return true;
    if (failed)
        failed();
    return false;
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
