/*
 * Runs the code that finds, activates and starts other programs' windows against a private X
 * server, with the test dictionary program as the target. The server is started once for the
 * suite; each test runs twice, on the bare server and with a window manager that its SetUp starts
 * and its TearDown kills. When no server can be had, the suite hook stores a reason and every
 * SetUp skips with it instead of failing. The dictionary program writes what it received to output
 * and one line per start to startLog, both in the test's own folder.
 */
#include "desktop/ExternalPrograms.h"
#include "platform/ForeignWindows.h"
#include "platform/X11Desktop.h"
#include "tests/support/TrevaTest.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Checks the condition at least once, then every 20 ms while the event loop runs, until it holds
// (true) or ms milliseconds have passed (false).
bool waitFor(const std::function<bool()>& condition, int ms) {
    const QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(20);
    }
    return true;
}

// The real window system: an X server of the tests' own (Xvfb), so that nothing is
// typed into the desktop of whoever runs them; bare, and with a window manager that
// activates windows on request (Openbox), as on a desktop.
class X11LaunchTest : public TrevaTest, public testing::WithParamInterface<bool> {
public:
    static void SetUpTestSuite() {
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        if (xvfb.isEmpty()) {
            skipReason() = "no X server to test with: Xvfb is not installed (Debian package xvfb)";
            return;
        }
        server() = new QProcess;
        // Xvfb picks a free display and writes its number once it accepts clients.
        server()->start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "800x600x24"});
        const QDeadlineTimer deadline(15000);
        QByteArray number;
        // Reads until a whole line has arrived, 15 seconds have passed or the server has ended; a
        // server that dies early falls to the skip below.
        while (!number.contains('\n') && !deadline.hasExpired() &&
               server()->state() != QProcess::NotRunning) {
            server()->waitForReadyRead(100);
            number += server()->readAllStandardOutput();
        }
        if (!number.contains('\n')) {
            skipReason() = "no X server to test with: Xvfb did not start (" +
                           server()->readAllStandardError().trimmed().toStdString() + ")";
            return;
        }
        // DISPLAY is set for the whole test process, so the window code and every program it
        // starts use this server.
        qputenv("DISPLAY", ":" + number.trimmed());
        if (!ForeignWindows::Available())
            skipReason() =
                "no X server to test with: cannot connect to Xvfb at :" + number.trimmed().toStdString();
    }

    static void TearDownTestSuite() {
        if (server() != nullptr) {
            server()->kill();
            server()->waitForFinished(5000);
            delete server();
            server() = nullptr;
        }
    }

protected:
    void SetUp() override {
        // Returns from SetUp at once, before TrevaTest::SetUp prepares anything.
        if (!skipReason().empty())
            GTEST_SKIP() << skipReason();
        TrevaTest::SetUp();
        output = programDir() + "/typed.txt";
        startLog = programDir() + "/starts.txt";
        qputenv("TREVA_STANDIN_OUTPUT", output.toLocal8Bit());
        qputenv("TREVA_STANDIN_STARTS", startLog.toLocal8Bit());
        // True is the run with a window manager.
        if (GetParam()) {
            const QString openbox = QStandardPaths::findExecutable("openbox");
            if (openbox.isEmpty())
                GTEST_SKIP()
                    << "no window manager to test with: openbox is not installed (Debian package openbox)";
            // Its session and cache files go to the test's folder, not the user's.
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            for (const char* name :
                 {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
                environment.insert(name, programDir());
            manager.setProcessEnvironment(environment);
            // Openbox runs its start-up command once it manages windows; a window mapped
            // before then may be lost.
            const QString ready = programDir() + "/openbox-ready";
            manager.start(openbox, {"--sm-disable", "--startup", "touch " + ready});
            // Up to 20 seconds for the window manager's ready file.
            ASSERT_TRUE(waitFor([&] { return QFile::exists(ready); }, 20000))
                << "openbox did not start: " << manager.readAllStandardError().toStdString();
        }
    }

    void TearDown() override {
        // Removed so a dictionary program started by a later test opens shown.
        qunsetenv("TREVA_STANDIN_MINIMIZED");
        if (manager.state() != QProcess::NotRunning) {
            manager.kill();
            manager.waitForFinished(5000);
        }
        TrevaTest::TearDown();
    }

    // The titles of every top-level window, for failure messages.
    static QString titles() {
        QStringList list;
        for (const X11Desktop::TopLevel& window : X11Desktop::TopLevelWindows())
            list << QStringLiteral("\"%1\" (%2)").arg(window.Title).arg(window.Visible ? "shown" : "hidden");
        return list.join(", ");
    }

    // One line per start, so the count of line breaks is the number of starts; no file means none.
    int startCount() const { return QFile::exists(startLog) ? int(readFile(startLog).count('\n')) : 0; }

    // Function-local statics, shared by the static suite hooks and the test objects.
    static std::string& skipReason() {
        static std::string reason;
        return reason;
    }
    static QProcess*& server() {
        static QProcess* process = nullptr;
        return process;
    }

    QString output;
    QString startLog;
    QProcess manager;
};

TEST_P(X11LaunchTest, AnotherProgramsWindowIsFoundByPartOfItsTitleAndActivated) {
    QProcess dictionary;
    dictionary.start(TREVA_STANDIN_DICTIONARY, {});
    ASSERT_TRUE(dictionary.waitForStarted());
    ForeignWindows::WindowId window = 0;
    ASSERT_TRUE(
        waitFor([&] { return (window = ForeignWindows::FindWindowByTitle("dictionary")) != 0; }, 20000))
        << "windows: " << titles().toStdString() << "; the program "
        << (dictionary.state() == QProcess::Running ? "runs" : "has ended") << ": "
        << dictionary.readAllStandardError().toStdString();
    // A window found early may still be on its way to the screen: ask again until it is active.
    EXPECT_TRUE(waitFor(
        [&] {
            ForeignWindows::ActivateWindow(window);
            QTest::qWait(50);
            // Asked by process id, with no title part.
            return ForeignWindows::IsActive(dictionary.processId(), "");
        },
        5000));
    // Asked by title part alone with process id 0; the next line expects a wrong process id with
    // an unmatched title to fail.
    EXPECT_TRUE(ForeignWindows::IsActive(0, "STAND-IN"));
    EXPECT_FALSE(ForeignWindows::IsActive(dictionary.processId() + 1, "editor"));
    dictionary.kill();
    dictionary.waitForFinished();
    // Once the program is killed its window must be gone within 5 seconds.
    EXPECT_TRUE(waitFor([] { return ForeignWindows::FindWindowByTitle("dictionary") == 0; }, 5000));
}

TEST_P(X11LaunchTest, AStartedProgramReceivesTheKeystrokesInItsWindow) {
    // Keys are separated by semicolons; {ENTER} makes the program write "abc" and quit, and a
    // single start line shows StartProgram started it once.
    ExternalPrograms::StartProgram(TREVA_STANDIN_DICTIONARY, "dictionary", "a;b;c;{ENTER}");
    ASSERT_TRUE(waitFor([&] { return QFile::exists(output); }, 10000)) << "nothing arrived";
    EXPECT_EQ(readFile(output), "abc");
    EXPECT_EQ(startCount(), 1);
}

TEST_P(X11LaunchTest, ShiftedCharactersAndLettersWithModifiersReachTheProgram) {
    // "A" needs Shift on the keyboard map; "^a" selects all, so "q" is replaced.
    ExternalPrograms::StartProgram(TREVA_STANDIN_DICTIONARY, "dictionary", "q;^a;A;+b;{ENTER}");
    ASSERT_TRUE(waitFor([&] { return QFile::exists(output); }, 10000)) << "nothing arrived";
    // "q" was selected by "^a" and replaced by "A", and "+b" arrived as "B", so "+" adds Shift.
    EXPECT_EQ(readFile(output), "AB");
}

TEST_P(X11LaunchTest, AMinimizedProgramIsBroughtUpAndNotStartedAgain) {
    // A bare server has no window manager to minimize or restore the window.
    if (!GetParam())
        GTEST_SKIP() << "without a window manager no window is minimized";
    // Set before the start so the program opens minimized; TearDown removes it.
    qputenv("TREVA_STANDIN_MINIMIZED", "1");
    QProcess dictionary;
    dictionary.start(TREVA_STANDIN_DICTIONARY, {});
    ASSERT_TRUE(dictionary.waitForStarted());
    ASSERT_TRUE(waitFor([] { return ForeignWindows::FindWindowByTitle("dictionary") != 0; }, 10000));
    ExternalPrograms::StartProgram(TREVA_STANDIN_DICTIONARY, "dictionary", "x;{ENTER}");
    // The program ends only on Enter in its edit, so its end shows the keys reached the restored
    // window.
    EXPECT_TRUE(dictionary.waitForFinished(10000)) << "the keys did not arrive";
    EXPECT_EQ(readFile(output), "x");
    // One start: StartProgram found the running program instead of starting another.
    EXPECT_EQ(startCount(), 1);
}

// False runs are named BareServer, true ones WithWindowManager.
INSTANTIATE_TEST_SUITE_P(X11, X11LaunchTest, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "WithWindowManager" : "BareServer");
});

} // namespace
