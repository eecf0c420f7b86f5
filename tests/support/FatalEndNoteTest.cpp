// A test executable that ends without its own verdict names the test it was in and what ended it.
// A child of this executable runs a test that ends as each case asks; its standard error must say
// so, and whatever else was to happen must still happen (the sanitizer's report, the process's end).
#include "platform/BrowserControl.h"
#include "tests/support/LoopbackHttpServer.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FATAL_END_NOTE_TEST_SANITIZER 1
#endif
#endif

namespace {

// What the child's test does, by the environment's TREVA_END_AS: a real fault, a signal, an exit,
// or a forked process of its own that ends by a signal while the test then passes. With
// TREVA_END_AFTER_ENGINE it first starts the web engine in the process, with the processes the
// engine forks.
TEST(FatalEndNoteChild, DISABLED_EndsAsAsked) {
    const QByteArray how = qgetenv("TREVA_END_AS");
    if (qEnvironmentVariableIsSet("TREVA_END_AFTER_ENGINE")) {
        ASSERT_TRUE(BrowserControl::Available());
        BrowserControl view;
        QSignalSpy complete(&view, &BrowserControl::DocumentComplete);
        view.Navigate(QString("http://127.0.0.1:%1/").arg(LoopbackHttpServer::refusedPort()));
        ASSERT_TRUE(complete.wait(60000));
    }
    if (how == "fault") {
        // An address nothing is mapped at, which no sanitizer's check stops before the access.
        volatile std::uintptr_t nowhere = 8;
        *reinterpret_cast<volatile int*>(nowhere) = 1;
    } else if (how == "abort") {
        std::abort();
    } else if (how == "exit") {
        std::exit(3);
    } else if (how == "forked") {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            raise(SIGTERM);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    } else {
        raise(how.toInt());
    }
}

TEST(FatalEndNote, AnEndWithoutTheVerdictNamesTheTestAndItsCause) {
    const struct {
        const char* how;
        bool afterEngine;
        const char* cause; // the note's, or none where the child ends as it should
        const char* sanitizerReport;
    } cases[] = {
        {"fault", false, "SIGSEGV", "AddressSanitizer: SEGV"},
        {"abort", false, "SIGABRT", nullptr},
        {"7", false, "SIGBUS", "AddressSanitizer: BUS"},
        {"8", false, "SIGFPE", "AddressSanitizer: FPE"},
        {"4", false, "SIGILL", nullptr},
        {"5", false, "SIGTRAP", nullptr},
        {"15", false, "SIGTERM", nullptr},
        {"exit", false, "an exit before the test program's verdict", nullptr},
        {"forked", false, nullptr, nullptr},
        {"fault", true, "SIGSEGV", "AddressSanitizer: SEGV"},
        {"15", true, "SIGTERM", nullptr},
    };
    static_assert(SIGBUS == 7 && SIGFPE == 8 && SIGILL == 4 && SIGTRAP == 5 && SIGTERM == 15);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.how) + (c.afterEngine ? " after the engine's start" : ""));
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TREVA_END_AS", c.how);
        if (c.afterEngine)
            environment.insert("TREVA_END_AFTER_ENGINE", "1");
        // A core file of each would only fill the disk.
        child.setEnvironment(environment.toStringList());
        child.setChildProcessModifier([] {
            const rlimit none{0, 0};
            setrlimit(RLIMIT_CORE, &none);
        });
        child.start(
            QCoreApplication::applicationFilePath(),
            {"--gtest_also_run_disabled_tests", "--gtest_filter=FatalEndNoteChild.DISABLED_EndsAsAsked"});
        ASSERT_TRUE(child.waitForFinished(120000));
        const QString errors = QString::fromLocal8Bit(child.readAllStandardError());
        const QString trace = errors.right(3000);
        if (c.cause == nullptr) {
            EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(child.exitCode(), 0) << trace.toStdString();
            EXPECT_FALSE(errors.contains("[  ENDED   ]")) << trace.toStdString();
            continue;
        }
        EXPECT_FALSE(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0);
        EXPECT_TRUE(
            errors.contains("[  ENDED   ] FatalEndNoteChild.DISABLED_EndsAsAsked was running when the "
                            "process was ended by " +
                            QString(c.cause)))
            << trace.toStdString();
        EXPECT_EQ(errors.count("[  ENDED   ]"), 1) << trace.toStdString();
#ifdef FATAL_END_NOTE_TEST_SANITIZER
        if (c.sanitizerReport != nullptr) {
            EXPECT_TRUE(errors.contains(c.sanitizerReport)) << trace.toStdString();
        }
#endif
    }
}

} // namespace
