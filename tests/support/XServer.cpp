#include "tests/support/XServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

// Xlib last: its macros would rename what the headers above declare.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace XServer {

namespace {

// Set in the process started for a screen: the width and height of that screen.
const char* const ScreenVariable = "TREVA_X_SERVER_SCREEN";

QString& why() {
    static QString text;
    return text;
}

QString screenText(QSize screen) {
    return QString::number(screen.width()) + 'x' + QString::number(screen.height());
}

// A program started for the test, ended with it.
struct Started {
    QProcess process;
    ~Started() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
};

// Starts Xvfb with one screen; the display's number, or nothing.
QString startServer(Started& server, QSize screen) {
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty()) {
        why() = "Xvfb is not installed (Debian package xvfb)";
        return {};
    }
    // Xvfb picks a free display and writes its number once it accepts clients.
    server.process.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", screenText(screen) + "x24"});
    const QDeadlineTimer deadline(15000);
    QByteArray number;
    while (!number.contains('\n') && !deadline.hasExpired() && server.process.state() != QProcess::NotRunning) {
        server.process.waitForReadyRead(100);
        number += server.process.readAllStandardOutput();
    }
    if (!number.contains('\n')) {
        why() = "Xvfb did not start: " + QString::fromLocal8Bit(server.process.readAllStandardError()).trimmed();
        return {};
    }
    return QString::fromLatin1(number.trimmed());
}

// Starts Openbox on the display; false when it does not manage windows within the wait.
bool startManager(Started& manager, const QString& display, const QString& folder) {
    const QString openbox = QStandardPaths::findExecutable("openbox");
    if (openbox.isEmpty()) {
        why() = "openbox is not installed (Debian package openbox)";
        return false;
    }
    // Its session and cache files go to the test's folder, not the user's.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", ":" + display);
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        environment.insert(name, folder);
    manager.process.setProcessEnvironment(environment);
    // Openbox runs its start-up command once it manages windows; a window mapped before then
    // might be placed by nobody.
    const QString ready = folder + "/openbox-ready";
    manager.process.start(openbox, {"--sm-disable", "--startup", "touch " + ready});
    const QDeadlineTimer deadline(20000);
    while (!QFile::exists(ready)) {
        if (deadline.hasExpired() || manager.process.state() == QProcess::NotRunning) {
            why() = "openbox did not start: " + QString::fromLocal8Bit(manager.process.readAllStandardError());
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}

} // namespace

Where RunTestOn(QSize screen, bool windowManager) {
    const QByteArray shownOn = qgetenv(ScreenVariable);
    if (!shownOn.isEmpty()) {
        if (shownOn != screenText(screen).toLatin1())
            return Where::Elsewhere;
        EXPECT_EQ(QGuiApplication::platformName(), "xcb");
        EXPECT_EQ(QGuiApplication::primaryScreen()->size(), screen);
        return Where::Here;
    }
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QTemporaryDir folder;
    Started server;
    Started manager;
    const QString display = startServer(server, screen);
    if (display.isEmpty() || (windowManager && !startManager(manager, display, folder.path())))
        return Where::Unavailable;
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("DISPLAY", ":" + display);
    environment.insert(ScreenVariable, screenText(screen));
    // On an X server Qt loads the system's OpenGL driver and D-Bus, which keep a few allocations to
    // the end and unload the driver before the leak check, so that the check can neither name nor
    // suppress them. The code these runs test is checked for leaks in its runs off the screen.
    if (environment.contains("ASAN_OPTIONS"))
        environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {"--gtest_filter=" + QString::fromUtf8(test->test_suite_name()) + "." +
               QString::fromUtf8(test->name())});
    const bool finished = run.waitForFinished(60000);
    if (!finished)
        run.kill();
    const QString output = QString::fromLocal8Bit(run.readAll());
    EXPECT_TRUE(finished) << "on " << screenText(screen).toStdString() << ":\n" << output.toStdString();
    EXPECT_EQ(run.exitCode(), 0) << "on " << screenText(screen).toStdString() << ":\n" << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test"))
        << "on " << screenText(screen).toStdString() << ":\n"
        << output.toStdString();
    return Where::Elsewhere;
}

QString Why() {
    return why();
}

bool RequestClose(QWidget* window) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = static_cast<Window>(window->window()->winId());
    request.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    request.xclient.format = 32;
    request.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    request.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, request.xclient.window, False, NoEventMask, &request);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

bool KeptAbove(QWidget* window, QWidget* owner) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    Window over = 0;
    const bool hinted =
        XGetTransientForHint(display, static_cast<Window>(window->window()->winId()), &over) != 0;
    XCloseDisplay(display);
    return hinted && over == static_cast<Window>(owner->window()->winId());
}

} // namespace XServer
