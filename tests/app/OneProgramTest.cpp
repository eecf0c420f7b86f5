// One running program per settings folder: a second start over the same settings (a second click
// on the launcher) brings the running program to the front and ends, writing nothing; a start
// over the lock of a program that died takes it over.
#include "app/ProgramLock.h"
#include "common/Variables.h"
#include "mainwindow/RemoteMessage.h"
#include "platform/CopyData.h"
#include "service/ServiceConfig.h"
#include "tests/app/ProgramProcess.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

namespace {

class OneProgram : public ProgramProcessTest {
protected:
    void SetUp() override {
        ProgramProcessTest::SetUp();
        // What the first start asks once is behind the member.
        EXPECT_TRUE(Variables::SaveSetting("General", "LastVersioNo", ServiceConfig::ProgramVersion));
        EXPECT_TRUE(Variables::SaveSetting("General", "AddinQuestion", "1"));
    }

    // Every file of the settings and program folders, with its time and content: one line each.
    std::string Files() const {
        QStringList files;
        for (const QString& folder : {registryRoot(), programDir()}) {
            QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QFileInfo file(it.next());
                QFile content(file.filePath());
                const QByteArray hash =
                    content.open(QIODevice::ReadOnly)
                        ? QCryptographicHash::hash(content.readAll(), QCryptographicHash::Sha1).toHex()
                        : QByteArray("unreadable");
                files << file.filePath() + " " + QString::number(file.lastModified().toMSecsSinceEpoch()) +
                             " " + QString::fromLatin1(hash);
            }
        }
        files.sort();
        return files.join('\n').toStdString();
    }

    // The start ends by itself, and well.
    static void ExpectEnded(QProcess& program) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, 10000))
            << "still running";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << Output(program);
        EXPECT_EQ(program.exitCode(), 0) << Output(program);
    }

    // The signal a logout sends: the program saves and ends, as it does with nothing amiss.
    static void EndTheSession(QProcess& program) {
        program.terminate();
        ExpectEnded(program);
    }
};

TEST_F(OneProgram, ASecondStartEndsWritingNothingAndTheFirstRunsOn) {
    QProcess& first = StartProgram();
    ASSERT_TRUE(QTest::qWaitFor([] { return StartUpComplete() == "1"; }, 20000)) << Output(first);
    const std::string before = Files();

    QProcess& second = StartProgram();
    ExpectEnded(second);

    EXPECT_EQ(Files(), before);
    EXPECT_EQ(StartUpComplete(), "1");
    EXPECT_EQ(first.state(), QProcess::Running) << Output(first);
    EndTheSession(first);
}

// The second start reaches the running program through the channel of the add-ins, with the
// message by which an add-in brings it to the front.
TEST_F(OneProgram, ASecondStartBringsTheRunningProgramToTheFront) {
    // This process plays the running program: it holds the settings folder's lock and listens as
    // its receiver window.
    ProgramLock running;
    ASSERT_EQ(running.Take(), ProgramLock::Start::Run);
    CopyData::Receiver receiver(RemoteMessage::ReceiverTitle);
    ASSERT_TRUE(receiver.IsListening());
    QSignalSpy received(&receiver, &CopyData::Receiver::Received);
    const std::string before = Files();

    QProcess& second = StartProgram();
    ExpectEnded(second);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !received.isEmpty(); }, 5000));
    ASSERT_EQ(received.count(), 1);
    const auto message = RemoteMessage::Parse(received.first().first().toByteArray());
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->Tag, RemoteMessage::BringToFront);
    EXPECT_EQ(message->Message, "");
    EXPECT_EQ(Files(), before);
}

// A program that died (killed, or a crash) leaves its lock behind: the next start takes it over
// and runs.
TEST_F(OneProgram, AStartTakesOverTheLockOfAProgramThatDied) {
    QProcess& died = StartProgram();
    ASSERT_TRUE(QTest::qWaitFor([] { return StartUpComplete() == "1"; }, 20000)) << Output(died);
    died.kill();
    ASSERT_TRUE(died.waitForFinished(10000));
    ASSERT_TRUE(Variables::RegSetString(Registry::Root::CurrentUser, "Software\\Treva.NET\\General",
                                        "StartUpComplete", "died"));

    QProcess& next = StartProgram();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return StartUpComplete() == "1" || next.state() == QProcess::NotRunning; }, 20000));
    ASSERT_EQ(StartUpComplete().toStdString(), "1") << Output(next);
    EndTheSession(next);
}

} // namespace
