/*
 * Tests external program starts by really launching a probe program copied into test folders. Only
 * the foreign-window system is replaced by a fake for each test. The probe writes
 * "start-probe.txt" into the folder it runs in, and the tests read that file back to see where and
 * how the probe started.
 */
#include "desktop/ExternalPrograms.h"
#include "platform/ForeignWindows.h"
#include "platform/ProcessStart.h"
#include "tests/desktop/DesktopFakes.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Real starts of a real program; only the windows are fakes.
class ProgramStartTest : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        // The fake is installed before each test and cleared in TearDown before the base teardown
        // runs. This way no later code keeps a pointer to this fixture's member.
        ForeignWindows::SetWindowSystem(&windows);
    }
    void TearDown() override {
        ForeignWindows::SetWindowSystem(nullptr);
        TrevaTest::TearDown();
    }

    // The probe program copied into `folder`.
    QString placeProbe(const QString& folder) {
        EXPECT_TRUE(QDir().mkpath(folder));
        const QString path = folder + "/probe";
        EXPECT_TRUE(QFile::copy(TREVA_START_PROBE, path));
        // The owner execute bit is added so the copy can be started as a program.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
        return path;
    }

    static QString waitForReport(const QString& folder) {
        const QString report = folder + "/start-probe.txt";
        // The wait polls every 20 ms for at most 10 s. If the report never appears, it returns an
        // empty string, so the comparisons fail instead of hanging.
        const QDeadlineTimer deadline(10000);
        while (!QFile::exists(report) && !deadline.hasExpired())
            QTest::qWait(20);
        return QFile::exists(report) ? QString::fromUtf8(readFile(report)) : QString();
    }

    FakeWindowSystem windows;
};

TEST_F(ProgramStartTest, AProgramStartsInItsOwnFolderWithoutArguments) {
    // Blanks, ";" and "$(x)" would each change what a shell runs.
    const QString folder = programDir() + "/my dictionary; $(touch injected) `x`";
    const QString probe = placeProbe(folder);
    ExternalPrograms::StartProgram(probe, "", "");
    // The probe reports its working folder as a resolved path, followed by a "0" line.
    EXPECT_EQ(waitForReport(folder), QDir(folder).canonicalPath() + "\n0\n");
    // A shell would have run the `touch` in the folder name and created "injected". Both checks
    // show the name reached the start unparsed.
    EXPECT_FALSE(QFile::exists(folder + "/injected"));
    EXPECT_FALSE(QFile::exists(programDir() + "/injected"));
}

TEST_F(ProgramStartTest, OnlyAnExecutableFileByAbsolutePathStarts) {
    const QString folder = programDir() + "/tools";
    const QString probe = placeProbe(folder);
    qint64 pid = 0;
    EXPECT_TRUE(ProcessStart::Start(probe, folder, &pid));
    EXPECT_GT(pid, 0);
    EXPECT_FALSE(waitForReport(folder).isEmpty());

    QFile::setPermissions(probe, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Once the execute permission is gone, the start fails. A bare name, a directory and a missing
    // file fail as well.
    EXPECT_FALSE(ProcessStart::Start(probe, folder, &pid));
    EXPECT_FALSE(ProcessStart::Start("probe", folder, &pid));
    EXPECT_FALSE(ProcessStart::Start(folder, folder, &pid));
    EXPECT_FALSE(ProcessStart::Start(folder + "/missing", folder, &pid));
}

} // namespace
