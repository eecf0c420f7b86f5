#include "Add-ins/Word/ExtProgs.h"

#include "Add-ins/Word/SendData.h"
#include "common/MessageBoxUnicode.h"
#include "common/TextElements.h"
#include "platform/ForegroundWindow.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace ExtProgs {

namespace {

// One pass of a wait: short enough that a wait ends close to its deadline.
constexpr int PassMs = 20;

double& waitScale() {
    static double factor = 1.0;
    return factor;
}

QDeadlineTimer deadlineAfter(double seconds) {
    return QDeadlineTimer(qint64(std::llround(ScaledMilliseconds(seconds))));
}

// Lets the host's event loop run until an event arrives or a pass has passed.
void yieldPass(const QDeadlineTimer& deadline) {
    QEventLoop loop;
    QTimer::singleShot(int(std::clamp<qint64>(deadline.remainingTime(), 0, PassMs)), &loop,
                       &QEventLoop::quit);
    loop.exec();
}

// The program file is started only as an absolute path to an executable file; a
// relative one would depend on the host's current folder.
bool isStartableProgram(const QString& path) {
    const QFileInfo file(path);
    return file.isAbsolute() && file.isFile() && file.isExecutable();
}

} // namespace

double ScaledMilliseconds(double seconds) {
    return std::max(0.0, seconds * 1000.0 * waitScale());
}

void SetWaitScale(double factor) {
    waitScale() = factor > 0 ? factor : 1.0;
}

void Pause(double seconds) {
    const QDeadlineTimer deadline = deadlineAfter(seconds);
    while (!deadline.hasExpired())
        yieldPass(deadline);
}

void WaitForWindow(double timeOut, double pause, const QString& caption, QWidget* window,
                   const std::function<bool()>& ready) {
    if (caption.isEmpty() && !window)
        return;
    const QDeadlineTimer deadline = deadlineAfter(timeOut);
    const auto isReady = [&ready] { return ready && ready(); };
    if (window) {
        while (!deadline.hasExpired() && !window->isVisible() && !isReady())
            yieldPass(deadline);
    } else {
        // The caption is not empty here, so the first test passes before any title is read.
        QString title;
        while (!deadline.hasExpired() && title != caption && !isReady()) {
            yieldPass(deadline);
            title = ForegroundWindow::Title();
        }
    }
    if (pause > 0)
        Pause(pause);
}

qint64 ShellAndWaitForWindow(const QString& commandLine, int windowStyle, const QString& caption,
                             const std::function<bool()>& ready) {
    Q_UNUSED(windowStyle);
    qint64 pid = 0;
    if (!QProcess::startDetached(commandLine, {}, QFileInfo(commandLine).absolutePath(), &pid))
        return 0;
    if (!caption.isEmpty())
        WaitForWindow(10, 0.1, caption, nullptr, ready);
    return pid;
}

void StartMainProgram(const QString& separator, const std::function<bool()>& ready) {
    const QString folder = SendData::GetMainProgramDir();
    const QString path = folder + separator + QLatin1String(ProgramFile);
    if (!folder.isEmpty() && isStartableProgram(path)) {
        ShellAndWaitForWindow(path, 1, QLatin1String(SendData::MainWindowTitle), ready);
        return;
    }
    const int language = TextElements::CurrentMenuLanguage();
    TextElements::MessageText() = TextElements::GetText(language, QStringLiteral("Miscellaneous"),
                                                        QStringLiteral("TrevaclientMissing"));
    MessageBoxUnicode::MsgBoxW(TextElements::MessageText(), MessageBoxUnicode::Exclamation,
                               TextElements::GetMsgBoxTitle(TextElements::TitleInfo, language));
}

} // namespace ExtProgs
