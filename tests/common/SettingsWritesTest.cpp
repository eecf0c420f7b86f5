#include "common/SettingsWrites.h"

#include "common/TextElements.h"
#include "platform/Registry.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TrevaTest.h"

#include <QDir>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

class SettingsWritesTest : public TrevaTest {
protected:
    void TearDown() override {
        // The texts of own writes are checked where they are told.
        const QString settingsNotSaved =
            ModalAnswer::asShown(TextElements::GetText(0, "Miscellaneous", "SettingsNotSaved")
                                     .replace("{v1}", QDir::toNativeSeparators(Registry::Folder())));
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
