#include "common/SettingsWrites.h"

#include "common/TextElements.h"
#include "common/Variables.h"
#include "platform/Registry.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TrevaTest.h"

#include <QDir>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace {

class SettingsWritesTest : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        // The refusals noted here are the store's: it refuses every write, as its folder cannot
        // be made.
        refuseSettingsWrites();
        ASSERT_FALSE(Variables::SaveSetting("General", "UserEmail", "a@b.example"));
    }
    void TearDown() override {
        // The texts of own writes are checked where they are told.
        const QString settingsNotSaved = ModalAnswer::asShown(refusedSettingsText());
        for (const QString& text : boxes.texts)
            EXPECT_EQ(text, settingsNotSaved);
        TrevaTest::TearDown();
    }

    // How often the user has been told so far.
    int Told() const { return int(boxes.texts.size()); }

    // Runs `work` from a nested event loop, as a modal dialog's handlers run.
    static void InNestedLoop(const std::function<void()>& work) {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            work();
            loop.quit();
        });
        loop.exec();
    }
    // Runs `work` as a handler of the event loop runs, and returns when it is done.
    static void InLoop(const std::function<void()>& work) {
        bool done = false;
        QTimer::singleShot(0, [&] {
            work();
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 2000));
    }

    MessageBoxRecorder boxes;
};

// What a handler writes outside an action is one user's action: however many writes it refuses,
// the user is told once, when control is back in the event loop.
TEST_F(SettingsWritesTest, OutsideAnActionTheRefusalsOfOneTurnAreToldOnceBackInTheLoop) {
    InLoop([this] {
        EXPECT_TRUE(SettingsWrites::Note(true));
        EXPECT_FALSE(SettingsWrites::Note(false));
        SettingsWrites::Note(false);
        EXPECT_EQ(Told(), 0);
    });
    EXPECT_TRUE(QTest::qWaitFor([this] { return Told() > 0; }, 2000));
    QTest::qWait(50);
    EXPECT_EQ(Told(), 1);
    // The next turn is an action of its own.
    InLoop([] { SettingsWrites::Note(false); });
    EXPECT_TRUE(QTest::qWaitFor([this] { return Told() > 1; }, 2000));
    EXPECT_EQ(Told(), 2);
    InLoop([] { SettingsWrites::Note(true); });
    QTest::qWait(50);
    EXPECT_EQ(Told(), 2);
}

// A handler that opens a modal dialog after its refused write is told once the dialog has closed
// and the handler is done, not over the dialog.
TEST_F(SettingsWritesTest, ARefusalOutsideAnActionWaitsForTheDialogsTheHandlerOpens) {
    int toldInDialog = -1;
    InLoop([&] {
        SettingsWrites::Note(false);
        InNestedLoop([&] {
            QTest::qWait(50);
            toldInDialog = Told();
        });
    });
    EXPECT_EQ(toldInDialog, 0);
    EXPECT_TRUE(QTest::qWaitFor([this] { return Told() > 0; }, 2000));
    EXPECT_EQ(Told(), 1);
}

// One telling answers for every refusal noted before it: a dialog's action that tells its own
// refusal tells the opener's too.
TEST_F(SettingsWritesTest, ATellingAnswersForTheRefusalsNotedBeforeIt) {
    InLoop([] {
        SettingsWrites::Note(false);
        InNestedLoop([] {
            SettingsWrites::Action dialogOk;
            SettingsWrites::Note(false);
            EXPECT_FALSE(dialogOk.Tell());
        });
    });
    QTest::qWait(100);
    EXPECT_EQ(Told(), 1);
    {
        const SettingsWrites::Action opener;
        SettingsWrites::Note(false);
        InNestedLoop([] {
            const SettingsWrites::Action handler;
            SettingsWrites::Note(false);
        });
        EXPECT_EQ(Told(), 2);
    }
    EXPECT_EQ(Told(), 2);
}

// A write the program makes for itself is told in its own words, once in a session however often
// it is refused.
TEST_F(SettingsWritesTest, AnOwnWriteIsToldInItsOwnWordsOncePerSession) {
    for (int i = 0; i < 3; ++i) {
        InLoop([] {
            EXPECT_FALSE(SettingsWrites::NoteOwnWrite(false, "NotOpened"));
            EXPECT_TRUE(SettingsWrites::NoteOwnWrite(true, "NotOpened"));
        });
        QTest::qWait(50);
    }
    ASSERT_TRUE(QTest::qWaitFor([this] { return Told() > 0; }, 2000));
    EXPECT_EQ(boxes.texts, QStringList({ModalAnswer::asShown(
                               TextElements::GetText(0, "Miscellaneous", "NotOpened")
                                   .replace("{v1}", QDir::toNativeSeparators(Registry::Folder())))}));
    boxes.texts.clear();
}

TEST_F(SettingsWritesTest, AnActionTellsItsRefusalsOnceWhenItEnds) {
    {
        const SettingsWrites::Action action;
        SettingsWrites::Note(false);
        SettingsWrites::Note(true);
        SettingsWrites::Note(false);
        EXPECT_EQ(Told(), 0);
    }
    EXPECT_EQ(Told(), 1);
    {
        const SettingsWrites::Action nothingRefused;
        SettingsWrites::Note(true);
    }
    EXPECT_EQ(Told(), 1);
}

// Each file that refused a write of the action is named once with the system's reason, however
// often it refused: a folder that cannot be made, and a file that cannot grow.
TEST_F(SettingsWritesTest, AnActionNamesEachFileThatRefusedAWriteWithItsCause) {
    const QString folder = Registry::Folder();
    const QString file = QDir(registryRoot()).filePath("HKEY_CURRENT_USER.reg");
    {
        const SettingsWrites::Action action;
        EXPECT_FALSE(SettingsWrites::Note(Variables::SaveSetting("General", "UserEmail", "a@b.example")));
        allowSettingsWrites();
        {
            const FileSizeLimit fullDisk(16);
            ASSERT_TRUE(fullDisk.ok());
            for (const char* name : {"UserEmail", "UserName"})
                EXPECT_FALSE(SettingsWrites::Note(Variables::SaveSetting("General", name, "Anna")));
        }
        EXPECT_TRUE(SettingsWrites::Note(Variables::SaveSetting("General", "UserName", "Anna")));
    }
    ASSERT_EQ(Told(), 1);
    EXPECT_EQ(
        boxes.texts[0],
        ModalAnswer::asShown(
            TextElements::GetText(0, "Miscellaneous", "SettingsNotSaved")
                .replace("{v1}", QDir::toNativeSeparators(folder) + ": " + qt_error_string(ENOTDIR) + "\r" +
                                     QDir::toNativeSeparators(file) + ": " + qt_error_string(EFBIG))));
    boxes.texts.clear();
}

// A handler that calls another, each saving several values, is still one action.
TEST_F(SettingsWritesTest, AnActionOpenedWithinAnotherJoinsIt) {
    {
        const SettingsWrites::Action outer;
        SettingsWrites::Note(false);
        {
            SettingsWrites::Action inner;
            SettingsWrites::Note(false);
            inner.Tell();
        }
        EXPECT_EQ(Told(), 0);
    }
    EXPECT_EQ(Told(), 1);
}

TEST_F(SettingsWritesTest, TellingEarlyTellsOnceForTheWholeAction) {
    {
        SettingsWrites::Action action;
        action.Tell();
        EXPECT_EQ(Told(), 0);
        SettingsWrites::Note(false);
        action.Tell();
        EXPECT_EQ(Told(), 1);
        SettingsWrites::Note(false);
        action.Tell();
    }
    EXPECT_EQ(Told(), 1);
}

// A dialog's handlers run in the dialog's own event loop: what they refuse is theirs to tell, and
// the action that opened the dialog tells only its own.
TEST_F(SettingsWritesTest, WritesInANestedEventLoopAreActionsOfTheirOwn) {
    {
        const SettingsWrites::Action opener;
        InNestedLoop([] {
            const SettingsWrites::Action handler;
            SettingsWrites::Note(false);
            SettingsWrites::Note(false);
        });
        EXPECT_EQ(Told(), 1);
        // Without an action of its own: told once back in the dialog's loop.
        InNestedLoop([] {
            SettingsWrites::Note(false);
            QTest::qWait(50);
        });
        EXPECT_EQ(Told(), 2);
    }
    EXPECT_EQ(Told(), 2);
}

} // namespace
