/*
 * Tests how the add-in reaches the main program: SendToMainProgram starts it from the InstallDir
 * folder when it is not running, waits for its window title and its StartUpComplete flag, and
 * sends the message over CopyData. It shows message boxes when the program is missing, unreachable
 * or refused, or when the flag cannot be saved. The program in the install folder is a link to a
 * helper that logs a start line and one hex line per payload to logFile(), steered by the
 * TREVA_STANDIN_ variables. The fixture gives the foreground window a fixed title and undoes each
 * global change in TearDown. Later tests check WaitForWindow, FitMessage, SearchTerm and the
 * message formats on their own.
 */
#include "Add-ins/Word/SendData.h"
#include "Add-ins/Word/ExtProgs.h"

#include "Add-ins/Word/AddinTexts.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "platform/CopyData.h"
#include "platform/ForegroundWindow.h"
#include "platform/Registry.h"
#include "tests/support/Grab.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TrevaTest.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

class SendDataTest : public TrevaTest {
protected:
    // AddinTexts::Install makes the box texts available to GetText; the title source returns the
    // program's exact title, so window waits end on their first read unless a test replaces it;
    // the log variable tells the started program where to write.
    void SetUp() override {
        TrevaTest::SetUp();
        AddinTexts::Install();
        ForegroundWindow::SetTitleSource([] { return QStringLiteral("Treva.NET"); });
        qputenv("TREVA_STANDIN_LOG", logFile().toLocal8Bit());
    }
    void TearDown() override {
        // A stand-in still waiting for messages ends by itself; its log is in the test's folder.
        qunsetenv("TREVA_STANDIN_LOG");
        qunsetenv("TREVA_STANDIN_MESSAGES");
        qunsetenv("TREVA_STANDIN_DELAY_MS");
        qunsetenv("TREVA_STANDIN_START_MS");
        ForegroundWindow::SetTitleSource({});
        ExtProgs::SetWaitScale(1);
        SendData::SetHost({});
        TextElements::SetBuiltInGroups({});
        TrevaTest::TearDown();
    }

    QString logFile() const { return programDir() + "/standin.log"; }
    QStringList log() const {
        QFile file(logFile());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // A missing log reads as no lines; blank lines are dropped, so a trailing newline adds
        // none.
        return QString::fromLatin1(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    // The program folder holds the stand-in under the program's name.
    void installProgram(const QString& folder) {
        QDir().mkpath(folder);
        // A link, not a copy, to the helper built with the tests; the add-in finds it through the
        // InstallDir value written next.
        ASSERT_TRUE(QFile::link(QStringLiteral(TREVA_TREVANET_STANDIN), folder + "/Trevanet"));
        setInstallDir(folder);
    }
    static void setInstallDir(const QString& folder) {
        // The add-in reads its program folder from this value.
        const auto key = Registry::Key::Create(Registry::Root::LocalMachine, "Software\\Morvane\\Trevanet");
        ASSERT_TRUE(key && key->SetValue("InstallDir", Registry::Value::String(folder)));
    }
    static void setStartUpFlag(const QString& value) {
        const auto key = Registry::Key::Create(Registry::Root::CurrentUser, "Software\\Treva.NET\\General");
        ASSERT_TRUE(key && key->SetValue("StartUpComplete", Registry::Value::String(value)));
    }
    static QString message(const char* hex) {
        return "message " + QString::fromLatin1(QByteArray(hex).toHex());
    }
};

// A search for Haus with the codes deu and eng, then 0x01 and the tag 2; the literal is split
// because d, e and 2 would otherwise be read as more digits of the hex escapes.
const QString Search = QString::fromUtf8("Haus\x02"
                                         "deu\x02"
                                         "eng\x01"
                                         "2");

TEST_F(SendDataTest, AProgramNotRunningIsStartedAndGetsTheSearch) {
    // Nothing listens when the call begins, so the add-in must start the program and then deliver
    // the search; the log proves exactly one start and one message.
    installProgram(programDir() + "/Treva");
    EXPECT_TRUE(SendData::SendToMainProgram(Search, false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return log().size() >= 2; }, 5000));
    // A payload is sent as UTF-8 with a closing NUL, which the log shows in hex.
    EXPECT_EQ(log(), QStringList({"start", "message " + (Search.toUtf8() + '\0').toHex()}));
}

TEST_F(SendDataTest, ACommandDuringTheStartWaitsAlongInsteadOfStartingAgain) {
    installProgram(programDir() + "/Treva");
    // The program takes two messages here and becomes ready only after a delay, so the first
    // command is still waiting when the timer fires at 100 ms.
    qputenv("TREVA_STANDIN_MESSAGES", "2");
    qputenv("TREVA_STANDIN_DELAY_MS", "600");
    bool second = false;
    // The timer can fire inside the first call only because that call keeps the event loop running
    // while it waits; the second command must join that wait, not start another program.
    QTimer::singleShot(100,
                       [&] { second = SendData::SendToMainProgram(SendData::ActivationMessage(), true); });
    EXPECT_TRUE(SendData::SendToMainProgram(Search, false));
    EXPECT_TRUE(second);
    ASSERT_TRUE(QTest::qWaitFor([&] { return log().size() >= 3; }, 5000));
    const QStringList lines = log();
    EXPECT_EQ(lines.count("start"), 1);
    EXPECT_TRUE(lines.contains("message " + (Search.toUtf8() + '\0').toHex()));
    // The activation message with its closing NUL: the explicit length 3 keeps the NUL, which a
    // QByteArray built from the bare pointer would lose.
    EXPECT_TRUE(lines.contains("message " + QByteArray("\x01"
                                                       "1",
                                                       3)
                                                .toHex()));
}

TEST_F(SendDataTest, WithoutAProgramFolderTheUserLearnsThatTheProgramIsMissing) {
    // Shortens the add-in's waits by this factor so the failing start gives up quickly.
    ExtProgs::SetWaitScale(0.02);
    MessageBoxRecorder boxes;
    // No program folder is set, so nothing is started and the log stays empty.
    EXPECT_FALSE(SendData::SendToMainProgram(Search, false));
    EXPECT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts.value(0).startsWith("The \"Treva.net\" program was not be found."));
    EXPECT_TRUE(boxes.texts.value(0).endsWith("available for free at https://www.morvane.example."));
    EXPECT_TRUE(log().isEmpty());
}

// Resetting the start-up flag is the add-in's own write, asked for by no one: a store that refuses
// it is told once in a session, in words that say what it costs, however many commands start the
// program.
TEST_F(SendDataTest, ARefusedStartUpFlagIsToldOnceSayingWhatItCosts) {
    ExtProgs::SetWaitScale(0.02);
    // From here the store turns down the add-in's reset of the start-up flag.
    refuseSettingsWrites();
    // The expected box text: StartUpFlagNotSaved in language 0 with {v1} replaced by the registry
    // folder in native separators, as ModalAnswer::asShown renders it.
    const QString flagNotSaved =
        ModalAnswer::asShown(TextElements::GetText(0, "Miscellaneous", "StartUpFlagNotSaved")
                                 .replace("{v1}", QDir::toNativeSeparators(Registry::Folder())));
    MessageBoxRecorder boxes;
    // Quiet activation, loud search, quiet activation: three starts, so the four boxes are one
    // flag box and three missing-program boxes, the quiet ones included.
    for (const bool quiet : {true, false, true}) {
        EXPECT_FALSE(SendData::SendToMainProgram(quiet ? SendData::ActivationMessage() : Search, quiet));
        QTest::qWait(100);
    }
    EXPECT_EQ(boxes.texts.count(flagNotSaved), 1) << boxes.texts.join(" | ").toStdString();
    // Each start still tells that the program is missing.
    EXPECT_EQ(boxes.texts.size(), 4);
}

TEST_F(SendDataTest, AProgramFolderThatIsNotAnAbsolutePathStartsNothing) {
    ExtProgs::SetWaitScale(0.02);
    // Two folders that are not absolute: a path relative to the current folder that does lead to
    // the installed program, and a bare name.
    const QString relative = QDir::current().relativeFilePath(programDir() + "/Treva");
    installProgram(programDir() + "/Treva");
    for (const QString& folder : {relative, QString("Treva")}) {
        setInstallDir(folder);
        MessageBoxRecorder boxes;
        // Each refused folder gives exactly one box, even for a quiet command, and starts nothing.
        EXPECT_FALSE(SendData::SendToMainProgram(SendData::ActivationMessage(), true));
        EXPECT_EQ(boxes.texts.size(), 1) << folder.toStdString();
    }
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(SendDataTest, AStartUpFlagLeftByACrashWithoutTheProgramGivesOnlyTheMissingProgramMessage) {
    ExtProgs::SetWaitScale(0.02);
    for (const bool quiet : {false, true}) {
        // Flag 1 left from before while the folder is missing, so there is nothing to start.
        setStartUpFlag("1");
        int activations = 0;
        // The host's callback counts how often the add-in brings the host forward.
        SendData::SetHost({"/", [&activations] { ++activations; }});
        MessageBoxRecorder boxes;
        EXPECT_FALSE(SendData::SendToMainProgram(quiet ? SendData::ActivationMessage() : Search, quiet));
        ASSERT_EQ(boxes.texts.size(), 1) << "quiet " << quiet;
        EXPECT_TRUE(boxes.texts[0].startsWith("The \"Treva.net\" program was not be found."));
        EXPECT_EQ(activations, 0) << "no second message to bring the host to the front for";
        // The add-in resets the flag to 0 before the start, even though the start then fails.
        EXPECT_EQ(Variables::RegReadValue(Registry::Root::CurrentUser, "Software\\Treva.NET\\General",
                                          "StartUpComplete"),
                  "0");
    }
}

TEST_F(SendDataTest, AStartUpFlagLeftByACrashDoesNotCutTheWaitForTheNewStart) {
    installProgram(programDir() + "/Treva");
    // The old flag 1 must not count as ready: the add-in has to wait for the new program, so the
    // send still succeeds and no box comes up.
    setStartUpFlag("1");
    // The program comes up only after the window wait, and is ready a little later still.
    qputenv("TREVA_STANDIN_START_MS", "400");
    qputenv("TREVA_STANDIN_DELAY_MS", "200");
    MessageBoxRecorder boxes;
    EXPECT_TRUE(SendData::SendToMainProgram(Search, false));
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.value(0).toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return log().size() >= 2; }, 5000));
    EXPECT_EQ(log(), QStringList({"start", "message " + (Search.toUtf8() + '\0').toHex()}));
}

TEST_F(SendDataTest, AProgramReadyWithoutItsReceiverIsAFailedConnection) {
    // A program that ends at once, and a start-up flag that says "ready" all the same.
    const QString folder = programDir() + "/Treva";
    QDir().mkpath(folder);
    // A shell script that exits at once: the program starts but never opens a receiver.
    writeFile(folder + "/Trevanet", "#!/bin/sh\nexit 0\n");
    ASSERT_TRUE(
        QFile::setPermissions(folder + "/Trevanet", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    setInstallDir(folder);
    ExtProgs::SetWaitScale(0.2);
    int activations = 0;
    SendData::SetHost({"/", [&activations] { ++activations; }});
    MessageBoxRecorder boxes;
    for (const bool quiet : {false, true}) {
        // The flag turns 1 at 100 ms, during the call's wait, so the add-in takes the program for
        // ready and tries to send to a receiver that does not exist.
        QTimer::singleShot(100, [] { setStartUpFlag("1"); });
        // Both commands fail; only the loud one shows the connection box, after bringing the host
        // forward once.
        EXPECT_FALSE(SendData::SendToMainProgram(quiet ? SendData::ActivationMessage() : Search, quiet));
    }
    ASSERT_EQ(boxes.texts.size(), 1) << "a quiet command tells nothing";
    EXPECT_TRUE(boxes.texts[0].startsWith("The connection to \"Treva.net\" has failed."))
        << boxes.texts[0].toStdString();
    EXPECT_EQ(activations, 1) << "the box comes up over the word processor";
}

// A program that runs but cannot be reached keeps its state: the add-in starts no second program,
// leaves the start-up flag as the program wrote it, and tells the user why and what helps, after a
// quiet command too, in his language.
TEST_F(SendDataTest, AProgramRunningButUnreachableIsLeftAsItIsAndTheUserLearnsWhy) {
    installProgram(programDir() + "/Treva");
    ExtProgs::SetWaitScale(0.05);
    QTemporaryDir otherSession;
    ASSERT_TRUE(otherSession.isValid());
    ASSERT_TRUE(
        QFile::setPermissions(otherSession.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const struct {
        const char* name;
        QString programRuntime; // where the running program's receiver would listen
        bool folderOpenToOthers;
        const char* told;
        QString detail;
    } cases[] = {
        {"a runtime folder others may enter", runtimeDir(), true, "TrevaFolderRefused",
         QDir::toNativeSeparators(runtimeDir())},
        {"a program in another session", otherSession.path(), false, "TrevaNotReachable", QString()},
    };
    // Per case the program is started by hand with XDG_RUNTIME_DIR set to programRuntime; every
    // command, loud and quiet, in both languages, must then fail with the case's text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case so the final log check sees only this case's program.
        QFile::remove(logFile());
        if (c.folderOpenToOthers) {
            // Opens runtimeDir to all users, the situation the first case's name describes; it
            // goes back to owner-only at the end of the case.
            ASSERT_TRUE(QFile::setPermissions(runtimeDir(), QFileDevice::Permissions(0x7777)));
        }
        // The program, started before and ready: it holds its lock and wrote its flag.
        setStartUpFlag("0");
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", c.programRuntime);
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(TREVA_TREVANET_STANDIN));
        ASSERT_TRUE(QTest::qWaitFor(
            [] {
                return Variables::RegReadValue(Registry::Root::CurrentUser, "Software\\Treva.NET\\General",
                                               "StartUpComplete") == "1";
            },
            5000));

        // Languages 0 and 1: the box text must follow the current menu language.
        for (const int language : {0, 1}) {
            TextElements::SetCurrentMenuLanguage(language);
            const QString told = ModalAnswer::asShown(
                TextElements::GetText(language, "Miscellaneous", c.told).replace("{v1}", c.detail));
            for (const bool quiet : {false, true}) {
                QString shown;
                // Answers each modal: records a message box's text, grabs an image named after the
                // text key, and presses Ok so the call can return.
                ModalAnswer answer([&](QWidget* modal) {
                    if (auto* box = qobject_cast<QMessageBox*>(modal))
                        shown = box->text();
                    Grab(modal, QStringLiteral("addin-%1").arg(c.told));
                    ModalAnswer::clickButton(modal, QMessageBox::Ok);
                });
                EXPECT_FALSE(
                    SendData::SendToMainProgram(quiet ? SendData::ActivationMessage() : Search, quiet));
                // Quiet commands show this box too, unlike the connection-failed box.
                EXPECT_EQ(shown, told) << "quiet " << quiet;
            }
        }
        // Only this program's own start line: the add-in started no second program and delivered
        // nothing.
        EXPECT_EQ(log(), QStringList({"start"})) << "a second program, or something arrived";
        EXPECT_EQ(Variables::RegReadValue(Registry::Root::CurrentUser, "Software\\Treva.NET\\General",
                                          "StartUpComplete"),
                  "1");
        EXPECT_EQ(program.state(), QProcess::Running);
        program.kill();
        program.waitForFinished(5000);
        // Back to owner-only before the next case.
        ASSERT_TRUE(
            QFile::setPermissions(runtimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
}

// The program's start-up flag ends the waits for a title that cannot be read: once it says the
// program is ready, no wait looks at the title more than once more, however long the program took
// to get there.
TEST_F(SendDataTest, WhereNoTitleCanBeReadTheReadyProgramEndsTheWait) {
    installProgram(programDir() + "/Treva");
    int readsWhileReady = 0;
    // Counts only reads made after the program has written 1; the title is always empty, so only
    // the flag can end the waits.
    ForegroundWindow::SetTitleSource([&readsWhileReady] {
        if (Variables::RegReadValue(Registry::Root::CurrentUser, "Software\\Treva.NET\\General",
                                    "StartUpComplete") == "1")
            ++readsWhileReady;
        return QString();
    });
    // The waits for the title take 10 s in all at this scale, longer than a start on a busy machine.
    ExtProgs::SetWaitScale(0.5);
    EXPECT_TRUE(SendData::SendToMainProgram(Search, false));
    EXPECT_LE(readsWhileReady, 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return log().size() >= 2; }, 30000));
    EXPECT_EQ(log(), QStringList({"start", "message " + (Search.toUtf8() + '\0').toHex()}));
}

// The wait for the program's window ends at the first reading of its exact title; any other title
// keeps it waiting for its time.
TEST_F(SendDataTest, OnlyTheExactTitleEndsTheWaitForTheProgramsWindow) {
    ExtProgs::SetWaitScale(0.05);
    struct Case {
        QString title;
        bool early;
    };
    int reads = 0;
    QString title;
    ForegroundWindow::SetTitleSource([&reads, &title] {
        ++reads;
        return title;
    });
    // Near misses (another text before it, other letter case, a trailing space, empty) must wait
    // the full time; only the exact title ends the wait at its first read.
    for (const Case& c : {Case{"xTreva.NET", false}, Case{"treva.net", false}, Case{"Treva.NET ", false},
                          Case{"", false}, Case{"Treva.NET", true}}) {
        title = c.title;
        reads = 0;
        QElapsedTimer clock;
        clock.start();
        // The first argument, 10, times the scale 0.05 gives the 0.5 s that the non-matching cases
        // must last.
        ExtProgs::WaitForWindow(10, 0, "Treva.NET");
        if (c.early) {
            EXPECT_EQ(reads, 1) << c.title.toStdString();
        } else {
            // Half a second at this scale: the wait may end no sooner, however fast the machine.
            EXPECT_GE(clock.elapsed(), 480) << c.title.toStdString();
            EXPECT_GE(reads, 1) << c.title.toStdString();
        }
    }
    reads = 0;
    // An empty title ends the wait without reading the title source at all.
    ExtProgs::WaitForWindow(10, 0, QString());
    EXPECT_EQ(reads, 0) << "nothing to wait for";
}

TEST_F(SendDataTest, MessagesAreFittedToTheLimit) {
    // The codes part is 10 UTF-8 bytes (0x02, rus, 0x02, deu, 0x01 and 2); with the limit of 255
    // bytes a search gets 245.
    const QString codes = QString::fromUtf8("\x02"
                                            "rus\x02"
                                            "deu\x01"
                                            "2");
    struct Case {
        QString message;
        QString fitted;
    };
    // 150 two-byte characters make 300 bytes, too many; the search keeps (255 - 10) / 2 = 122
    // characters, 244 bytes, 254 with the codes.
    const QString cyrillic(150, QChar(0x0434));
    // 60 a's and 60 emoji of 4 bytes and 2 UTF-16 units each: after the a's 185 bytes remain, room
    // for 46 emoji, so left() takes 60 + 92 units and the message is 254 bytes.
    const QString emoji = QString(60, u'a') + QString::fromUtf8("\xF0\x9F\x98\x80").repeated(60);
    // Of the empty results, the first has a tag but no codes, the second no tag, the third its 300
    // a's inside a code, and the fourth its 0x01 before the codes.
    const std::vector<Case> cases = {
        {"Haus" + codes, "Haus" + codes},
        {QString(255, u'a'), QString(255, u'a')},
        {cyrillic + codes, cyrillic.left((255 - 10) / 2) + codes},
        // Four-byte characters are kept or dropped whole.
        {emoji + codes, emoji.left(60 + 2 * ((255 - 10 - 60) / 4)) + codes},
        // Only a search can be shortened; the codes and the tag are never cut.
        {QString(300, u'a') + QChar(1) + "0", QString()},
        {QString(300, u'a'), QString()},
        {"x" + QString::fromUtf8("\x02") + QString(300, u'a') +
             QString::fromUtf8("\x02\x01"
                               "2"),
         QString()},
        {QString(300, u'a') + QString::fromUtf8("\x01\x02\x01"
                                                "2"),
         QString()},
    };
    for (const Case& c : cases) {
        const QString fitted = SendData::FitMessage(c.message);
        EXPECT_EQ(fitted, c.fitted) << c.message.left(20).toStdString();
        // Every result, the empty ones included, fits in 255 UTF-8 bytes.
        EXPECT_LE(fitted.toUtf8().size(), 255);
    }
}

TEST_F(SendDataTest, TooLongAMessageIsRefusedWithoutSendingOrStarting) {
    CopyData::Receiver receiver("DS Treva.NET");
    QSignalSpy received(&receiver, &CopyData::Receiver::Received);
    // A message too long to fit and an empty one both fail at once, before any start or send.
    EXPECT_FALSE(SendData::SendToMainProgram(QString(300, u'a') + QChar(1) + "0", false));
    EXPECT_FALSE(SendData::SendToMainProgram(QString(), false));
    // A short pause so that any message sent would have time to reach the spy.
    QTest::qWait(50);
    EXPECT_TRUE(received.isEmpty());
}

TEST_F(SendDataTest, SearchTermsAreOneLineWithoutControlCharacters) {
    // Control characters and the two separators become spaces without merging, as the double space
    // from CR CR shows, and are trimmed at the ends; CR LF counts as one break, and a no-break
    // space is kept even at the ends.
    const std::vector<std::pair<QString, QString>> cases = {
        {"a\r\nb", "a b"},
        {"a\r\rb", "a  b"},
        {"\ta\x0B"
         "b\x07",
         "a b"},
        {QString("a") + QChar(1) + "b" + QChar(2) + "c" + QChar(0x7F) + "d" + QChar(0x85), "a b c d"},
        {"  \r\n ", ""},
        {QString::fromUtf8("\xC2\xA0Haus\xC2\xA0"), QString::fromUtf8("\xC2\xA0Haus\xC2\xA0")},
        // The line and the paragraph separator break a line as CR and LF do.
        {"a" + QString(QChar(0x2028)) + "b" + QChar(0x2029) + "c", "a b c"},
        {QString(QChar(0x2029)) + "Haus" + QChar(0x2028), "Haus"},
    };
    for (const auto& [text, term] : cases)
        EXPECT_EQ(SendData::SearchTerm(text), term) << text.toStdString();
}

TEST_F(SendDataTest, MessagesHaveTheFormTheProgramReads) {
    // Activation is 0x01 then 1; a search is the term, 0x02, first code, 0x02, second code, 0x01
    // and 2, and empty codes leave their separators in place.
    EXPECT_EQ(SendData::ActivationMessage(), QString::fromUtf8("\x01"
                                                               "1"));
    EXPECT_EQ(SendData::SearchMessage("a b", "", ""), QString::fromUtf8("a b\x02\x02\x01"
                                                                        "2"));
    EXPECT_EQ(SendData::SearchMessage("Haus", "deu", "eng"), Search);
}

} // namespace
