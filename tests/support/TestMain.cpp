#include "platform/WebBrowser.h"
#include "tests/support/ArrangedAnswer.h"
#include "tests/support/FatalEndNote.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ModalWatchdog.h"

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

#include <cstdio>

#include <sys/resource.h>

namespace {

// What a test started on the network ends with it: the browsers' session with the connections
// and the thread it keeps, and every loopback server with its sockets. Left to the end of the
// process, they would be closed after the application object has let go of the TLS layer, which
// is then set up again for them and never freed.
class NetworkEndsWithItsTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        WebBrowser::EndNetwork();
        // End events reach this listener before the printer's, so the failure is the test's own.
        if (LoopbackHttpServer::liveCount() != 0)
            ADD_FAILURE() << LoopbackHttpServer::liveCount()
                          << " loopback server(s) outlived the test that started them";
    }
};

// With TREVA_TEST_CPU set, each test's CPU time (the process's and its children's that ended, user
// and system) is printed after it: what a test costs on a busy machine, where its time on the wall
// clock tells little.
class CpuTimeOfEachTest : public ::testing::EmptyTestEventListener {
    static double Seconds() {
        double seconds = 0;
        for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
            rusage used{};
            getrusage(who, &used);
            seconds += double(used.ru_utime.tv_sec + used.ru_stime.tv_sec) +
                       double(used.ru_utime.tv_usec + used.ru_stime.tv_usec) * 1e-6;
        }
        return seconds;
    }
    void OnTestStart(const ::testing::TestInfo&) override { m_start = Seconds(); }
    void OnTestEnd(const ::testing::TestInfo& test) override {
        std::fprintf(stderr, "[ CPU      ] %s.%s %.0f ms\n", test.test_suite_name(), test.name(),
                     (Seconds() - m_start) * 1000);
    }
    double m_start = 0;
};

} // namespace

// Widgets need an application object; tests run headless on the offscreen platform
// unless the caller asked for another one.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // As the program does: the link browser's engine shares its drawing with the windows.
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new NetworkEndsWithItsTest);
    // A crash, an abort or an exit before the verdict names the test it ended.
    ::testing::UnitTest::GetInstance()->listeners().Append(FatalEndNote::Install());
    if (!qEnvironmentVariableIsEmpty("TREVA_TEST_CPU"))
        ::testing::UnitTest::GetInstance()->listeners().Append(new CpuTimeOfEachTest);
    // A message box that no test answers fails its test at once; another window that no test
    // answers fails it within seconds, not at the suite's limit.
    ArrangedAnswer::GuardUnarrangedBoxes();
    const ModalWatchdog watchdog(30000);
    return RUN_ALL_TESTS();
}
