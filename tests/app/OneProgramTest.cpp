// One running program per settings folder: a second start over the same settings (a second click
// on the launcher) brings the running program to the front as it stands and ends, writing
// nothing; a start over the lock of a program that died takes it over; a start that cannot make
// the lock runs no program. Programs over two settings folders are two programs, each reached by
// the add-ins of its own folder.
#include "app/ProgramLock.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "mainwindow/RemoteMessage.h"
#include "mainwindow/TrevaMain.h"
#include "platform/CopyData.h"
#include "platform/Registry.h"
#include "questions/SearchParams.h"
#include "service/ServiceConfig.h"
#include "tests/app/ProgramProcess.h"
#include "transport/ProxySettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringList>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/file.h>

#include <functional>
#include <string>

#include <sys/stat.h>

namespace {

const QString BringToFront = QChar(1) + QString::number(RemoteMessage::BringToFront);

class OneProgram : public ProgramProcessTest {
protected:
    void SetUp() override {
        ProgramProcessTest::SetUp();
        SkipTheFirstStartsQuestions();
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

    // What the first start asks once is behind the member, in the settings folder of the moment.
    static void SkipTheFirstStartsQuestions() {
        EXPECT_TRUE(Variables::SaveSetting("General", "LastVersioNo", ServiceConfig::ProgramVersion));
        EXPECT_TRUE(Variables::SaveSetting("General", "AddinQuestion", "1"));
    }
};

TEST_F(OneProgram, ASecondStartEndsWritingNothingAndTheFirstRunsOn) {
    QProcess& first = StartProgram();
    // The flag reads "1" as soon as its file is in place, a moment before the write gives back
    // the settings' lock.
    QFile lock(QDir(registryRoot()).filePath("HKEY_CURRENT_USER.reg.lock"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (StartUpComplete() != "1" || (!lock.isOpen() && !lock.open(QIODevice::ReadOnly)) ||
                ::flock(lock.handle(), LOCK_EX | LOCK_NB) != 0)
                return false;
            ::flock(lock.handle(), LOCK_UN);
            return true;
        },
        20000))
        << Output(first);
    lock.close();
    const std::string before = Files();

    QProcess& second = StartProgram();
    ExpectEnded(second);

    EXPECT_EQ(Files(), before);
    EXPECT_EQ(StartUpComplete(), "1");
    EXPECT_EQ(first.state(), QProcess::Running) << Output(first);
    EndTheSession(first);
}

// The link browser's web engine is loaded when the link browser first opens, never by the start:
// a started program holds none of its libraries and runs none of its processes.
TEST_F(OneProgram, TheStartLoadsNoWebEngine) {
    QProcess& program = StartProgram();
    ASSERT_TRUE(QTest::qWaitFor([] { return StartUpComplete() == "1"; }, 20000)) << Output(program);
    QFile maps(QString("/proc/%1/maps").arg(program.processId()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    EXPECT_TRUE(mapped.contains("libQt6Widgets")) << "the maps are read";
    EXPECT_FALSE(mapped.contains("libQt6WebEngine"));
    EXPECT_FALSE(mapped.contains("libTrevaBrowser"));
    QDir processes("/proc");
    for (const QString& pid : processes.entryList(QDir::Dirs)) {
        QFile status(processes.filePath(pid + "/status"));
        const QByteArray read = status.open(QIODevice::ReadOnly) ? status.readAll() : QByteArray();
        if (read.contains("PPid:\t" + QByteArray::number(program.processId()) + "\n") &&
            read.contains("WebEngine"))
            ADD_FAILURE() << "the program started the engine's process " << pid.toStdString();
    }
    EndTheSession(program);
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

// A second start brings the running program to the front as it stands: a dialog open there stays
// open with what the user entered in it, whether he opened it himself or an add-in's search did.
TEST_F(OneProgram, ASecondStartClosesNoDialogOfTheRunningProgram) {
    ProgramLock running;
    ASSERT_EQ(running.Take(), ProgramLock::Start::Run);
    TrevaMain main;
    main.TestHooks.WelcomeSeconds = 0;
    main.UserForm_Initialize();
    main.show();
    QApplication::setActiveWindow(&main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

    const struct {
        const char* road;
        const char* dialog;
        std::function<void()> open;
        std::function<void(QWidget*)> enter;
        std::function<bool(QWidget*)> kept;
    } roads[] = {
        {"the user's proxy settings", "ProxySettings",
         [&] {
             main.MultiPage1->setCurrentIndex(TrevaMain::SettingsPage);
             QTest::mouseClick(main.CommandButton_ProxySettings, Qt::LeftButton);
         },
         [](QWidget* dialog) {
             auto* proxy = static_cast<ProxySettings*>(dialog);
             if (!proxy->CheckBox_UseProxy->isChecked())
                 proxy->CheckBox_UseProxy->click();
             proxy->TextBox_ProxyServer->setFocus();
             QTest::keyClicks(proxy->TextBox_ProxyServer, "proxy.example");
         },
         [](QWidget* dialog) {
             auto* proxy = static_cast<ProxySettings*>(dialog);
             return proxy->CheckBox_UseProxy->isChecked() &&
                    proxy->TextBox_ProxyServer->text() == "proxy.example";
         }},
        {"the search options of an add-in's search", "SearchParams",
         [] {
             ASSERT_TRUE(CopyData::Send(RemoteMessage::ReceiverTitle, "house" + QString(QChar(2)) + "eng" +
                                                                          QChar(2) + "deu" + QChar(1) + "2"));
         },
         [](QWidget* dialog) {
             QCheckBox* treva = static_cast<SearchParams*>(dialog)->CheckBox_Treva;
             EXPECT_TRUE(treva->isChecked());
             treva->click();
         },
         [](QWidget* dialog) { return !static_cast<SearchParams*>(dialog)->CheckBox_Treva->isChecked(); }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        QPointer<QWidget> dialog;
        bool stayedOpen = false;
        bool keptInput = false;
        bool done = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (dialog || modal == nullptr || modal->objectName() != road.dialog)
                return;
            dialog = modal;
            road.enter(modal);
            QProcess& second = StartProgram();
            ExpectEnded(second);
            // The message has come once the program of the second start is gone.
            QTest::qWait(100);
            stayedOpen = dialog && QApplication::activeModalWidget() == dialog && dialog->isVisible();
            keptInput = dialog && road.kept(dialog);
            if (dialog)
                static_cast<QDialog*>(dialog.data())->reject();
            done = true;
        });
        watch.start(10);
        road.open();
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 30000)) << "the dialog did not open";
        EXPECT_TRUE(stayedOpen);
        EXPECT_TRUE(keptInput);
    }
}

// A settings folder where no lock file can be made (here one below a plain file, which refuses the
// superuser too) runs no program: every start says why and writes nothing, so that two starts do
// not become two programs over one set of archives.
TEST_F(OneProgram, SettingsWhereNoLockCanBeMadeRefuseEveryStartSayingWhy) {
    refuseSettingsWrites();
    const std::string before = Files();
    QStringList texts;
    for (const int language : {0, 1})
        texts << TextElements::GetText(language, "Miscellaneous", "LockNotMade")
                     .replace("{v1}", QDir::toNativeSeparators(Registry::Folder()))
                     .section('\r', 0, 0);
    for (const int start : {1, 2}) {
        SCOPED_TRACE(start);
        QProcess& program = StartProgram();
        QString told;
        // The program waits at its message box, or ends with it answered.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                told += QString::fromLocal8Bit(program.readAllStandardError());
                return told.contains(texts[0]) || told.contains(texts[1]) ||
                       program.state() == QProcess::NotRunning;
            },
            10000))
            << told.toStdString();
        EXPECT_TRUE(told.contains(texts[0]) || told.contains(texts[1])) << told.toStdString();
    }
    EXPECT_EQ(Files(), before);
}

// Through a runtime folder that others may enter no message travels: a second start does not wait
// for an answer that cannot come, but says at once which folder it is and what helps.
TEST_F(OneProgram, ASecondStartOverARefusedRuntimeFolderSaysWhichAtOnce) {
    // This process plays the running program.
    ProgramLock running;
    ASSERT_EQ(running.Take(), ProgramLock::Start::Run);
    ASSERT_TRUE(QFile::setPermissions(runtimeDir(), QFileDevice::Permissions(0x7777)));
    const std::string before = Files();
    QStringList texts;
    for (const int language : {0, 1})
        texts << TextElements::GetText(language, "Miscellaneous", "RunningFolderRefused")
                     .replace("{v1}", QDir::toNativeSeparators(Registry::Folder()))
                     .replace("{v2}", QDir::toNativeSeparators(runtimeDir()))
                     .section('\r', 0, 0);

    QProcess& second = StartProgram();
    QString told;
    // Well before the wait for a program that does not answer would end.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            told += QString::fromLocal8Bit(second.readAllStandardError());
            return told.contains(texts[0]) || told.contains(texts[1]);
        },
        5000))
        << told.toStdString();
    EXPECT_EQ(Files(), before);
    ASSERT_TRUE(QFile::setPermissions(runtimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// The program over a second settings folder is a program of its own: it receives what the add-ins
// of its folder send and is brought to the front by a second start over it, while the program of
// the first folder hears nothing of either.
// The first start makes the settings folder, where the login and the proxy password will lie.
TEST_F(OneProgram, TheFirstStartMakesTheSettingsFolderTheUsersAlone) {
    const QByteArray saved = qgetenv("TREVANET_REGISTRY");
    const QString folder = QDir::cleanPath(registryRoot() + "/../new-settings");
    qputenv("TREVANET_REGISTRY", folder.toLocal8Bit());
    const mode_t savedMask = ::umask(0);
    {
        ProgramLock lock;
        EXPECT_EQ(lock.Take(), ProgramLock::Start::Run);
    }
    ::umask(savedMask);
    qputenv("TREVANET_REGISTRY", saved);
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
}

TEST_F(OneProgram, EachSettingsFolderHasItsOwnProgramThatItsAddinsReach) {
    // This process plays the program over the first settings folder.
    ProgramLock first;
    ASSERT_EQ(first.Take(), ProgramLock::Start::Run);
    CopyData::Receiver firstReceiver(RemoteMessage::ReceiverTitle);
    ASSERT_TRUE(firstReceiver.IsListening());
    QSignalSpy toFirst(&firstReceiver, &CopyData::Receiver::Received);

    const QByteArray firstFolder = qgetenv("TREVANET_REGISTRY");
    const QByteArray otherFolder = QDir::cleanPath(registryRoot() + "/../other-settings").toLocal8Bit();
    qputenv("TREVANET_REGISTRY", otherFolder);
    SkipTheFirstStartsQuestions();
    QProcess& other = StartProgram();
    ASSERT_TRUE(QTest::qWaitFor([] { return StartUpComplete() == "1"; }, 20000)) << Output(other);
    EXPECT_EQ(other.state(), QProcess::Running) << Output(other);
    // An add-in of the second folder, and a second start over it.
    EXPECT_TRUE(CopyData::Send(RemoteMessage::ReceiverTitle, BringToFront));
    QProcess& again = StartProgram();
    ExpectEnded(again);
    EXPECT_EQ(other.state(), QProcess::Running) << Output(other);

    // An add-in of the first folder reaches the first program; it is the first message it gets.
    qputenv("TREVANET_REGISTRY", firstFolder);
    ASSERT_TRUE(CopyData::Send(RemoteMessage::ReceiverTitle, "first" + QString(QChar(1)) + "0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toFirst.isEmpty(); }, 5000));
    QTest::qWait(100);
    ASSERT_EQ(toFirst.count(), 1);
    EXPECT_EQ(RemoteMessage::Parse(toFirst.first().first().toByteArray())->Message, "first");

    qputenv("TREVANET_REGISTRY", otherFolder);
    EndTheSession(other);
    qputenv("TREVANET_REGISTRY", firstFolder);
}

} // namespace
