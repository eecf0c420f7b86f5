/*
 * Tests RegisterComServer, which loads a fixture shared library and calls its registration or
 * unregistration entry point. Registration should record the library's path as the inproc server
 * of its class, and unregistration should remove it. Most tests also check, through `loaded`, that
 * the library was unloaded from the process afterwards. The wait bound on the worker is set per
 * test and reset in TearDown.
 */
#include "desktop/Register.h"

#include "common/Directories.h"
#include "tests/desktop/DesktopTest.h"

#include <QDeadlineTimer>
#include <QScopeGuard>
#include <QThread>

#include <dlfcn.h>
#include <unistd.h>

namespace {

class RegisterTest : public DesktopTest {
protected:
    void TearDown() override {
        // Resetting the wait to 0 keeps a test's shortened wait from carrying over into later
        // tests.
        Register::SetWaitMilliseconds(0);
        DesktopTest::TearDown();
    }

    // Whether the library at path is loaded in this process now.
    static bool loaded(const QString& path) {
        // RTLD_NOLOAD only returns a handle if the library is already loaded. It adds a reference,
        // which the dlclose below gives back.
        void* handle = dlopen(path.toUtf8().constData(), RTLD_NOW | RTLD_NOLOAD);
        if (handle == nullptr)
            return false;
        dlclose(handle);
        return true;
    }
};

TEST_F(RegisterTest, RegisteringWritesTheServerPathAndUnregisteringRemovesIt) {
    // The path reaches the loader as UTF-8.
    const QString library = place(FIXTURE_TOOLBAR, "Zusätze/TrevanetBar.so");
    const QString classId = classIdOf(library, "CToolbar");

    ASSERT_TRUE(Register::RegisterComServer(library, true));
    EXPECT_EQ(Directories::GetInprocServerPath(classId), library);
    EXPECT_TRUE(Directories::IsComponentRegistered(library, "CToolbar"));
    EXPECT_FALSE(loaded(library));

    ASSERT_TRUE(Register::RegisterComServer(library, false));
    EXPECT_EQ(Directories::GetInprocServerPath(classId), "");
    EXPECT_FALSE(Directories::IsComponentRegistered(library, "CToolbar"));
    EXPECT_FALSE(loaded(library));
}

// Unregistering a library that was never registered still reports success.
TEST_F(RegisterTest, UnregisteringWhatWasNeverRegisteredSucceeds) {
    const QString library = place(FIXTURE_WORD, "TrevaNET.so");
    EXPECT_TRUE(Register::RegisterComServer(library, false));
}

// The plain fixture exports neither entry point, so both directions fail and the library is still
// released.
TEST_F(RegisterTest, ALibraryWithoutTheEntryPointIsReleasedAgain) {
    const QString library = place(FIXTURE_PLAIN, "plain.so");
    EXPECT_FALSE(Register::RegisterComServer(library, true));
    EXPECT_FALSE(Register::RegisterComServer(library, false));
    EXPECT_FALSE(loaded(library));
}

TEST_F(RegisterTest, AMissingOrUnloadableFileFails) {
    EXPECT_FALSE(Register::RegisterComServer(programDir() + "/missing.so", true));
    const QString notALibrary = programDir() + "/text.so";
    writeFile(notALibrary, "not a library");
    EXPECT_FALSE(Register::RegisterComServer(notALibrary, true));
}

TEST_F(RegisterTest, AnEntryPointReportingFailureFails) {
    const QString library = place(FIXTURE_FAILING, "failing.so");
    EXPECT_FALSE(Register::RegisterComServer(library, true));
    EXPECT_FALSE(Register::RegisterComServer(library, false));
    // An entry point that reports failure leaves no server path behind.
    EXPECT_EQ(Directories::GetInprocServerPath(classIdOf(library, "CToolbar")), "");
    EXPECT_FALSE(loaded(library));
}

TEST_F(RegisterTest, AWorkerOutlivingTheWaitFailsInTimeAndReleasesTheLibraryWhenItEnds) {
    // The wait is 50 ms, so the call returns while the worker is still blocked inside the library.
    Register::SetWaitMilliseconds(50);
    const QString library = place(FIXTURE_SLOW, "slow.so");
    const QString classId = classIdOf(library, "CToolbar");
    // The entry point writes nothing until the test lets it go on.
    int hold[2];
    ASSERT_EQ(pipe(hold), 0);
    // The slow fixture reads the pipe's read end, named by this variable, and stays blocked until
    // the write end is closed.
    qputenv("TREVA_FIXTURE_HOLD_FD", QByteArray::number(hold[0]));
    // The guard closes the write end if it is still open and clears the variable, even when an
    // assertion ends the test early.
    const auto released = qScopeGuard([&hold] {
        if (hold[1] >= 0)
            close(hold[1]);
        qunsetenv("TREVA_FIXTURE_HOLD_FD");
    });

    EXPECT_FALSE(Register::RegisterComServer(library, true));
    // The library stays loaded because the worker is still running inside it, and nothing has been
    // written yet.
    EXPECT_TRUE(loaded(library));
    EXPECT_EQ(Directories::GetInprocServerPath(classId), "");

    // The worker goes on in the library, writes, and releases it when its entry returns.
    close(hold[1]);
    // The write end is marked as closed so the guard does not close it a second time.
    hold[1] = -1;
    const QDeadlineTimer deadline(30000);
    // The test polls every 10 ms, for at most 30 s, until the worker returns and the library is
    // unloaded.
    while (loaded(library) && !deadline.hasExpired())
        QThread::msleep(10);
    EXPECT_FALSE(loaded(library));
    // The worker finishes the registration late, so the path appears even though the call already
    // reported failure.
    EXPECT_EQ(Directories::GetInprocServerPath(classId), library);
    close(hold[0]);
}

} // namespace
