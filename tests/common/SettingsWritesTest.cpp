#include "common/SettingsWrites.h"

#include "common/TextElements.h"
#include "platform/Registry.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TrevaTest.h"

#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

class SettingsWritesTest : public TrevaTest {
protected:
    void TearDown() override {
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

    MessageBoxRecorder boxes;
};

TEST_F(SettingsWritesTest, OutsideAnActionEachRefusalIsToldAtOnce) {
    EXPECT_TRUE(SettingsWrites::Note(true));
    EXPECT_EQ(Told(), 0);
    EXPECT_FALSE(SettingsWrites::Note(false));
    EXPECT_EQ(Told(), 1);
    SettingsWrites::Note(false);
    EXPECT_EQ(Told(), 2);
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
        InNestedLoop([] { SettingsWrites::Note(false); });
        EXPECT_EQ(Told(), 2);
    }
    EXPECT_EQ(Told(), 2);
}

} // namespace
