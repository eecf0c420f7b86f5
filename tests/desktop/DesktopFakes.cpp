/*
 * Implements two test helpers: a watcher that answers message boxes by polling, and the launch
 * fixture. The fixture swaps the platform's process start, window system, key-state probe and
 * keystroke sender for fakes that record into its own lists. SetUp installs every fake after the
 * base fixture is ready, and TearDown removes them in reverse order before the base tears down. No
 * installed fake therefore outlives the lists its lambdas capture. Started processes get ids
 * counting up from 4000 and, when a title is set, a window that appears 60 ms later.
 */
#include "tests/desktop/DesktopFakes.h"

#include "common/Variables.h"
#include "desktop/ExternalPrograms.h"
#include "platform/KeystrokeInjector.h"
#include "platform/ProcessStart.h"
#include "platform/VirtualKeys.h"
#include "tests/support/ModalAnswer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

MessageBoxWatch::MessageBoxWatch(QMessageBox::StandardButton answer) {
    // The watcher polls every 10 ms instead of waiting for a signal. A timer also fires inside
    // nested event loops, so a box opened from within another modal dialog is still found.
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this, answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A box is answered only once. It may still be the active modal widget while its click is
        // handled, and m_seen keeps the next tick from recording it a second time.
        if (box == nullptr || !box->isVisible() || m_seen.contains(box))
            return;
        m_seen << box;
        texts << box->text();
        titles << box->windowTitle();
        icons << box->icon();
        ModalAnswer::clickButton(box, answer);
    });
    m_timer.start();
}

void LaunchTest::SetUp() {
    TrevaTest::SetUp();
    ForeignWindows::SetWindowSystem(&windows);
    VirtualKeys::SetKeyStateProbe([] { return false; });
    ExternalPrograms::SetWindowWaits({400, 100});
    ExternalPrograms::ResetKeystrokeNotice();
    ProcessStart::SetStarter([this](const QString& program, const QString& folder, qint64* processId) {
        // A failing start records nothing and writes no process id.
        if (!startSucceeds)
            return false;
        // The id is 4000 plus the number of earlier starts, so the first start gets 4000 and the
        // second gets 4001, and each window can be tied to its own start.
        const qint64 pid = 4000 + starts.size();
        starts.append({program, folder, pid});
        *processId = pid;
        if (!startedWindowTitle.isEmpty()) {
            // The new program's window comes a moment after its start, and not active.
            const QString title = startedWindowTitle;
            // The timer is parented to m_pending, so a window still pending when the fixture is
            // destroyed never fires.
            QTimer::singleShot(60, &m_pending, [this, pid, title] { windows.AddWindow(pid, title); });
        }
        return true;
    });
    KeystrokeInjector::SetSender([this](const QString& step) {
        // Each step is stored with the title of the window active when it was sent, so tests can
        // check where the keys went.
        sent.append({step, windows.ActiveTitle()});
        if (afterStep)
            afterStep(step);
        return true;
    });
}

void LaunchTest::TearDown() {
    KeystrokeInjector::SetSender({});
    ProcessStart::SetStarter({});
    ExternalPrograms::SetWindowWaits({});
    VirtualKeys::SetKeyStateProbe({});
    ForeignWindows::SetWindowSystem(nullptr);
    TrevaTest::TearDown();
}

QString LaunchTest::makeProgram(const QString& relativePath) {
    const QString path = programDir() + u'/' + relativePath;
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeFile(path, "#!/bin/sh\n");
    // The file is made owner-executable so that code checking it as a program accepts it.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    return path;
}

void LaunchTest::setPrograms(const QString& setting) {
    EXPECT_TRUE(
        Variables::SaveSetting(QStringLiteral("General"), QStringLiteral("UserDefinedPrograms"), setting));
}

QString LaunchTest::definition(const QString& file, const QString& title, const QString& commands) {
    // Every field, the last included, is followed by the separator: definition("p", "T", "^V")
    // gives "p|.|T|.|^V|.|".
    return file + "|.|" + title + "|.|" + commands + "|.|";
}

QStringList LaunchTest::sentKeys() const {
    QStringList keys;
    for (const Step& step : sent)
        keys << step.Keys;
    return keys;
}
