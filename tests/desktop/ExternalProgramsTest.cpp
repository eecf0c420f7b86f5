/*
 * Checks how ExternalPrograms starts a program or reuses its open window, types the keystroke
 * steps into it, and tells the user when it cannot. Each test sets the LaunchTest fakes before the
 * call: the window list, whether a start succeeds, the started window's title, the hook run after
 * each step and the key-state probe. It then reads the recorded starts, sent steps and message
 * boxes. Along the way the tests cover shortcut lookup, refusing a launch while keys are being
 * sent, and the wait for released keys.
 */
#include "desktop/ExternalPrograms.h"
#include "common/TextElements.h"
#include "platform/VirtualKeys.h"
#include "tests/desktop/DesktopFakes.h"
#include "tests/support/MessageBoxes.h"
#include "tests/support/ModalAnswer.h"

#include <QFileInfo>
#include <QTest>

#include <limits>

#include <gtest/gtest.h>

namespace {

QString text(const char* key) {
    // Language 0 text, passed through ModalAnswer::asShown so it compares with the box texts the
    // watches record.
    return ModalAnswer::asShown(TextElements::GetText(0, "ExternalPrograms", key));
}

using ExternalProgramsTest = LaunchTest;

TEST_F(ExternalProgramsTest, AStartedProgramGetsTheKeysOnceItsWindowIsActive) {
    const QString program = makeProgram("Stand-in Dictionary/dictionary");
    RecordingHost host;
    // Passing a host sends the start through the busy window.
    ExternalPrograms::LaunchExternalProgram(definition(program, "dictionary", "%s;^v;{Enter}"), &host);

    ASSERT_EQ(starts.size(), 1);
    EXPECT_EQ(starts[0].Program, program);
    EXPECT_EQ(starts[0].WorkingFolder, QFileInfo(program).absolutePath());
    // The busy window ran the start.
    EXPECT_TRUE(host.names.contains("ShowMessages"));
    EXPECT_EQ(sentKeys(), QStringList({"%s", "^v", "{Enter}"}));
    for (const Step& step : sent)
        EXPECT_EQ(step.ActiveTitle, "Stand-in Dictionary") << step.Keys.toStdString();
}

TEST_F(ExternalProgramsTest, ARunningProgramEvenHiddenGetsTheKeysWithoutASecondStart) {
    const QString program = makeProgram("dictionary");
    // The window is hidden and its title holds "dictionary" in another case; it still counts as
    // the program's own and is shown and activated.
    const ForeignWindows::WindowId window = windows.AddWindow(77, "Stand-in DICTIONARY", false);
    windows.AddWindow(78, "Editor");
    RecordingHost host;
    ExternalPrograms::LaunchExternalProgram(definition(program, "dictionary", "{F2};^v"), &host);

    EXPECT_TRUE(starts.isEmpty());
    // No busy window opens, because nothing is started.
    EXPECT_FALSE(host.names.contains("ShowMessages"));
    EXPECT_TRUE(windows.Find(window)->Visible);
    EXPECT_EQ(windows.active, window);
    EXPECT_EQ(sentKeys(), QStringList({"{F2}", "^v"}));
}

TEST_F(ExternalProgramsTest, NoKeysReachAnotherWindowWhenActivationFails) {
    const QString program = makeProgram("dictionary");
    windows.active = windows.AddWindow(50, "Mail to the boss");
    // After the first step the program's window can no longer be activated.
    afterStep = [this](const QString&) {
        windows.activationFails = true;
        windows.active = windows.windows.first().Id;
    };
    MessageBoxWatch boxes;
    ExternalPrograms::StartProgram(program, "", "%s;^v;{Enter}");
    ASSERT_EQ(starts.size(), 1);
    // Only "%s" went out; the steps after it are withheld and the user is told.
    EXPECT_EQ(sentKeys(), QStringList({"%s"}));
    EXPECT_EQ(sent[0].ActiveTitle, "Stand-in Dictionary");
    EXPECT_EQ(boxes.texts, QStringList{text("KeystrokesNotSent")});
}

TEST_F(ExternalProgramsTest, NothingIsTypedWhenTheStartedProgramShowsNoWindowAndTheUserIsTold) {
    const QString program = makeProgram("dictionary");
    // With the title cleared, the started program shows no window to type into.
    startedWindowTitle.clear();
    windows.active = windows.AddWindow(50, "Mail to the boss");
    MessageBoxWatch boxes;
    ExternalPrograms::StartProgram(program, "dictionary", "^v;{Enter}");
    EXPECT_EQ(starts.size(), 1);
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(boxes.texts, QStringList{text("KeystrokesNotSent")});
}

TEST_F(ExternalProgramsTest, WithoutAWindowSystemProgramsStartNothingIsTypedAndTheUserIsToldOnce) {
    const QString program = makeProgram("dictionary");
    // The fake reports no window system to find windows in.
    windows.available = false;
    MessageBoxWatch boxes;
    ExternalPrograms::StartProgram(program, "dictionary", "^v");
    EXPECT_EQ(starts.size(), 1);
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(boxes.texts, QStringList{text("KeystrokesNeedX11")});
    ExternalPrograms::StartProgram(program, "dictionary", "^v");
    EXPECT_EQ(starts.size(), 2);
    // The notice is shown once, however many starts follow.
    EXPECT_EQ(boxes.texts.size(), 1);
    // A program without keystrokes has nothing to tell.
    ExternalPrograms::ResetKeystrokeNotice();
    // Even after the reset, a program with no keystrokes produces no notice.
    ExternalPrograms::StartProgram(program, "dictionary", "");
    EXPECT_EQ(boxes.texts.size(), 1);
}

// An empty step ends a sequence; a step that cannot be typed ends it too, and the user learns
// which step it was.
TEST_F(ExternalProgramsTest, SequencesEndAtTheFirstEmptyStepOrAtAStepThatCannotBeTyped) {
    const QString program = makeProgram("dictionary");
    struct Case {
        const char* Commands;
        QStringList Sent;
        const char* Untyped; // the step named to the user; nullptr: nothing told
    };
    // "^;b" is one step, because ";" after "^" is the key itself and no separator follows; that
    // whole step is untyped. In "%s;^;;{Enter}" the ";" after "^;" separates, so three steps go
    // out.
    const Case cases[] = {
        {"a;;b", {"a"}, nullptr},
        {"a;{NOSUCHKEY};b", {"a"}, "{NOSUCHKEY}"},
        {"^;b", {}, "^;b"},
        {"x", {"x"}, nullptr},
        {"", {}, nullptr},
        // The ";" key, as the recorder has always stored it, is typed with the steps around it.
        {"%s;^;;{Enter}", {"%s", "^;", "{Enter}"}, nullptr},
        {"+{F24};^<", {"+{F24}", "^<"}, nullptr},
    };
    for (const int language : {0, 1}) {
        TextElements::SetCurrentMenuLanguage(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.Commands);
            // Sent steps and windows are cleared per case, so each case starts its program anew
            // and records only its own keys.
            sent.clear();
            windows.windows.clear();
            MessageBoxes boxes;
            boxes.grabAs = "KeystrokeNotTyped";
            ExternalPrograms::StartProgram(program, "", c.Commands);
            EXPECT_EQ(sentKeys(), c.Sent);
            // The expected text is taken in the current language, with {v1} replaced by the
            // untyped step.
            const QStringList told =
                c.Untyped ? QStringList{ModalAnswer::asShown(
                                TextElements::GetText(language, "ExternalPrograms", "KeystrokeNotTyped")
                                    .replace("{v1}", c.Untyped))}
                          : QStringList();
            EXPECT_EQ(boxes.texts, told);
        }
    }
}

// An empty title matches no running window, so each launch starts a new copy.
TEST_F(ExternalProgramsTest, AnEmptyTitleStartsTheProgramAnewEachTime) {
    const QString program = makeProgram("dictionary");
    ExternalPrograms::LaunchExternalProgram(definition(program, "", "^v"));
    ExternalPrograms::LaunchExternalProgram(definition(program, "", "^v"));
    EXPECT_EQ(starts.size(), 2);
    EXPECT_EQ(sentKeys(), QStringList({"^v", "^v"}));
}

TEST_F(ExternalProgramsTest, AMissingProgramFileIsReportedAlsoWithItsWindowOpen) {
    windows.AddWindow(77, "Stand-in Dictionary");
    const QString missing = programDir() + "/no-such-dictionary";
    // The missing path, the empty name and the bare file name are each refused before any window
    // is looked for, even with a matching window open.
    for (const QString& file : {missing, QString(), QStringLiteral("dictionary")}) {
        SCOPED_TRACE(file.toStdString());
        MessageBoxWatch boxes;
        ExternalPrograms::LaunchExternalProgram(definition(file, "dictionary", "^v"));
        EXPECT_EQ(boxes.texts, QStringList({text("ProgramDoesNotExist")}));
        EXPECT_EQ(boxes.icons, QList<QMessageBox::Icon>({QMessageBox::Warning}));
        // The title reads "Information" although the icon is a warning.
        EXPECT_EQ(boxes.titles, QStringList({"Information"}));
    }
    EXPECT_TRUE(starts.isEmpty());
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(ExternalProgramsTest, AFailedStartIsReported) {
    const QString program = makeProgram("dictionary");
    startSucceeds = false;
    MessageBoxWatch boxes;
    ExternalPrograms::LaunchExternalProgram(definition(program, "dictionary", "^v"));
    EXPECT_EQ(boxes.texts, QStringList({text("ProgTestFailed")}));
    EXPECT_EQ(boxes.icons, QList<QMessageBox::Icon>({QMessageBox::Information}));
    // Keys are only sent after a successful start.
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(ExternalProgramsTest, AnUnusableFolderEndsTheLaunchSilently) {
    const QString program = makeProgram("locked/dictionary");
    const QString folder = QFileInfo(program).absolutePath();
    // Removing execute permission keeps the folder from being entered as the working folder.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (QFileInfo(folder).isExecutable())
        GTEST_SKIP() << "running with rights that enter any folder";
    MessageBoxWatch boxes;
    ExternalPrograms::StartProgram(program, "", "^v");
    // Permissions are restored right after the call, before any check runs.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_TRUE(starts.isEmpty());
}

TEST_F(ExternalProgramsTest, ShortcutsLaunchTheFirstEntryThatHasTheirCode) {
    const QString first = makeProgram("first");
    const QString second = makeProgram("second");
    // The leading "|-|" and the "|-||-|" pair make empty entries between the real ones; the lookup
    // passes over them. The only code both entries share is 598.
    setPrograms("|-|First|..|113;598|..|" + definition(first, "", "") + "|-||-|Second|..|598;1107|..|" +
                definition(second, "", ""));
    struct Case {
        qint16 KeyCode;
        qint16 Shift;
        bool Launched;
        QString Program;
    };
    const Case cases[] = {
        {86, 2, true, first},  // Ctrl+V: both have it, the first wins
        {83, 4, true, second}, // Alt+S
        {13, 0, false, {}},    // 13 is no code of either, only part of 113
        {17, 2, false, {}},    // Ctrl alone makes no code
        {40, 0, false, {}},    // an arrow key
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.KeyCode << "/" << c.Shift);
        // Starts are cleared each case, so the count below belongs to this case alone.
        starts.clear();
        EXPECT_EQ(ExternalPrograms::LaunchByShortcut(c.KeyCode, c.Shift), c.Launched);
        ASSERT_EQ(starts.size(), c.Launched ? 1 : 0);
        if (c.Launched) {
            EXPECT_EQ(starts[0].Program, c.Program);
        }
    }
}

TEST_F(ExternalProgramsTest, ALaunchWhileKeysAreBeingSentIsIgnored) {
    const QString first = makeProgram("first");
    const QString second = makeProgram("second");
    setPrograms("Second|..|598|..|" + definition(second, "", "x"));
    bool launchedInside = true;
    // The hook fires after each step while keys are still being sent; the Ctrl+V launch attempted
    // inside it must return false and start nothing.
    afterStep = [&](const QString&) { launchedInside = ExternalPrograms::LaunchByShortcut(86, 2); };
    ExternalPrograms::StartProgram(first, "", "a;b");
    EXPECT_FALSE(launchedInside);
    ASSERT_EQ(starts.size(), 1);
    EXPECT_EQ(starts[0].Program, first);
    EXPECT_EQ(sentKeys(), QStringList({"a", "b"}));
}

TEST_F(ExternalProgramsTest, KeysWaitUntilTheUserHasLetGo) {
    const QString program = makeProgram("dictionary");
    int probes = 0;
    // The probe reports keys as held for its first four calls, so steps may go out only from the
    // fifth look on.
    VirtualKeys::SetKeyStateProbe([&] { return ++probes < 5; });
    ExternalPrograms::StartProgram(program, "", "^v");
    EXPECT_GE(probes, 5);
    EXPECT_EQ(sentKeys(), QStringList({"^v"}));
}

// The wait looks at the keys every hundredth of a second at most: a limit ends it after as many looks
// as fit into it, whatever the machine's speed, and one that is none (zero, negative, not a number)
// after a look or two. Keys that stay down for good are let go after three hundred looks, so that a
// wait without its end fails within seconds.
TEST_F(ExternalProgramsTest, WaitingForReleasedKeysEndsAtItsLimit) {
    const struct {
        float limit;
        int looks; // at most
    } cases[] = {{0.0f, 3}, {-1.0f, 3}, {std::numeric_limits<float>::quiet_NaN(), 3}, {0.05f, 7}};
    int probes = 0;
    // Without a limit the probe would keep keys held for 299 looks, so each case's small count
    // shows that its limit ended the wait.
    VirtualKeys::SetKeyStateProbe([&probes] { return ++probes < 300; });
    for (const auto& c : cases) {
        // The count restarts for each case.
        probes = 0;
        ExternalPrograms::WaitWhileKeysDown(c.limit);
        EXPECT_LE(probes, c.looks) << c.limit;
        EXPECT_GE(probes, 1) << c.limit;
    }
}

} // namespace
