/*
 * Tests window lookup and activation in ForeignWindows against a FakeWindowSystem, installed
 * before each test and removed after it. Windows are added with a process id, a title and,
 * optionally, hidden; the tests then check which handle each query returns and what the fake
 * records as active or visible.
 */
#include "platform/ForeignWindows.h"
#include "tests/support/FakeWindowSystem.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

class ForeignWindowsTest : public ::testing::Test {
protected:
    void SetUp() override { ForeignWindows::SetWindowSystem(&windows); }
    // Passing null removes the fake, so no later test reaches this fixture's member after it is
    // destroyed.
    void TearDown() override { ForeignWindows::SetWindowSystem(nullptr); }
    FakeWindowSystem windows;
};

TEST_F(ForeignWindowsTest, TitlesAreSearchedForAPartInAnyCaseTopMostFirst) {
    const auto editor = windows.AddWindow(10, "Editor - notes.txt");
    // Added hidden and before the other title holding "dictionary", yet it is the one found, so
    // hidden windows are searched as well.
    const auto dictionary = windows.AddWindow(11, "Stand-in Dictionary", false);
    windows.AddWindow(12, "Second dictionary");
    EXPECT_EQ(ForeignWindows::FindWindowByTitle("DICTIONARY"), dictionary);
    EXPECT_EQ(ForeignWindows::FindWindowByTitle("notes"), editor);
    EXPECT_EQ(ForeignWindows::FindWindowByTitle("browser"), 0u);
    // An empty search text matches no window rather than every one.
    EXPECT_EQ(ForeignWindows::FindWindowByTitle(""), 0u);
}

TEST_F(ForeignWindowsTest, AProcessIsBroughtUpByItsFirstVisibleWindow) {
    // The process's first window is hidden, so activation must pass over it to the visible one.
    windows.AddWindow(20, "hidden helper", false);
    const auto main = windows.AddWindow(20, "main");
    EXPECT_TRUE(ForeignWindows::ActivateProcessWindow(20));
    EXPECT_EQ(windows.active, main);
    // Process 21 has no window, and process id 0 is refused outright.
    EXPECT_FALSE(ForeignWindows::ActivateProcessWindow(21));
    EXPECT_FALSE(ForeignWindows::ActivateProcessWindow(0));
    // When the window system refuses activation, the call reports false.
    windows.activationFails = true;
    EXPECT_FALSE(ForeignWindows::ActivateProcessWindow(20));
}

TEST_F(ForeignWindowsTest, TheActiveWindowBelongsToAProgramByProcessOrTitle) {
    const auto dictionary = windows.AddWindow(30, "Stand-in Dictionary");
    windows.AddWindow(31, "Editor");
    // No window is active yet, so neither the process nor the title can match.
    EXPECT_FALSE(ForeignWindows::IsActive(30, "dictionary"));
    windows.active = dictionary;
    EXPECT_TRUE(ForeignWindows::IsActive(30, ""));
    EXPECT_TRUE(ForeignWindows::IsActive(0, "dictionary"));
    // The process id does not match, but the title part does, in another case.
    EXPECT_TRUE(ForeignWindows::IsActive(99, "DICTIONARY"));
    EXPECT_FALSE(ForeignWindows::IsActive(31, "editor"));
    // Process 0 with an empty title names no program.
    EXPECT_FALSE(ForeignWindows::IsActive(0, ""));
}

TEST_F(ForeignWindowsTest, ActivatingShowsAHiddenWindow) {
    const auto hidden = windows.AddWindow(40, "Dictionary", false);
    // Activation makes the hidden window visible as well as active; handle 0 is refused.
    EXPECT_TRUE(ForeignWindows::ActivateWindow(hidden));
    EXPECT_TRUE(windows.Find(hidden)->Visible);
    EXPECT_EQ(windows.active, hidden);
    EXPECT_FALSE(ForeignWindows::ActivateWindow(0));
}

} // namespace
