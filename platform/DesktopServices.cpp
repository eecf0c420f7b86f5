#include "platform/DesktopServices.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace DesktopServices {

namespace {

std::function<bool(const QUrl&)>& handler() {
    static std::function<bool(const QUrl&)> h;
    return h;
}

// xdg-open exits with 0 once the URL is opened, and with a failure status when it found no
// program for it or the program failed.
void openWithDesktop(const QUrl& url, Failed failed) {
    // Without a parent: a handler that is still running when the program ends (a browser that
    // xdg-open runs in the foreground) is left running, not killed with the program.
    auto* process = new QProcess;
    // No pipes to this process: the handler and what it starts outlive it unharmed.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    auto finish = [process, failed = std::move(failed)](bool opened) {
        process->deleteLater();
        if (!opened && failed)
            failed();
    };
    // A handler that could not be started reports no exit; one that crashed reports both. Queued,
    // so that even a failure found while starting reaches the caller from the event loop.
    QObject::connect(
        process, &QProcess::errorOccurred, process,
        [finish](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                finish(false);
        },
        Qt::QueuedConnection);
    QObject::connect(process, &QProcess::finished, process,
                     [finish](int exitCode, QProcess::ExitStatus status) {
                         finish(status == QProcess::NormalExit && exitCode == 0);
                     });
    process->start(QStringLiteral("xdg-open"), {QString::fromUtf8(url.toEncoded())});
}

} // namespace

bool OpenUrl(const QUrl& url, Failed failed) {
    if (!handler()) {
        openWithDesktop(url, std::move(failed));
        return true;
    }
    if (handler()(url))
        return true;
    if (failed)
        failed();
    return false;
}

void SetUrlHandler(std::function<bool(const QUrl&)> h) {
    handler() = std::move(h);
}

} // namespace DesktopServices
