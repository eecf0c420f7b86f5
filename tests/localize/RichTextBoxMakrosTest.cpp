/*
 * Checks the undo and redo helpers on a simulated text box, and the whole-word search. Box keeps
 * undoList with the newest state first, and undoPosition is the index of the state shown, so 0 is
 * the newest. Each change goes through AddToUndoList unless undoRedoInProgress is set. The undo
 * and redo helpers set that flag while they write a state back, so stepping through the history
 * never records itself. After every step the test checks the text, the position and that the flag
 * is cleared again.
 */
#include "localize/RichTextBoxMakros.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using RichTextBoxMakros::FindInText;

// A text box as the editor uses it: a change that an undo or redo step makes is not
// recorded, every other change is.
struct Box {
    QString text;
    QStringList undoList;
    int undoPosition = 0;
    // Set by UndoFromList and RedoFromList around their own write, so change() does not add that
    // write as a new state.
    bool undoRedoInProgress = false;

    // Gives the helpers a getter and a setter. The setter goes through change(), so writes by undo
    // and redo meet the same recording rule as typing.
    RichTextBoxMakros::TextBoxAccess access() {
        return {[this] { return text; }, [this](const QString& t) { change(t); }};
    }
    // Resets the history to the single shown text, as when a new element is shown.
    void show(const QString& t) {
        text = t;
        undoList = QStringList{t};
        undoPosition = 0;
    }
    void change(const QString& t) {
        text = t;
        if (!undoRedoInProgress)
            RichTextBoxMakros::AddToUndoList(access(), undoList, undoPosition);
    }
    void undo() { RichTextBoxMakros::UndoFromList(access(), undoPosition, undoList, undoRedoInProgress); }
    void redo() { RichTextBoxMakros::RedoFromList(access(), undoPosition, undoList, undoRedoInProgress); }
};

struct Step {
    char action; // 'c' change to text, 'u' undo, 'r' redo
    QString text;
    QString expectedText;
    // The undo position expected after the step.
    int expectedPosition;
};

struct UndoCase {
    const char* name;
    QString shown;
    std::vector<Step> steps;
    QStringList expectedList;
};

// Undo past the oldest state stays there, and redo past the newest stays at 0. A change after an
// undo drops the undone "abc" and puts "abx" first. A text containing "|<-||->|" remains one list
// entry.
TEST(RichTextBoxMakrosTest, UndoAndRedoWalkTheStatesOfTheShownElement) {
    const std::vector<UndoCase> cases = {
        {"pasting over a text, then back and forth",
         "Open",
         {{'c', "Open file", "Open file", 0},
          {'u', {}, "Open", 1},
          {'u', {}, "Open", 1},
          {'r', {}, "Open file", 0},
          {'r', {}, "Open file", 0}},
         {"Open file", "Open"}},
        {"an empty translation filled in one change",
         "",
         {{'c', "Abbrechen", "Abbrechen", 0}, {'u', {}, "", 1}},
         {"Abbrechen", ""}},
        {"typing after an undo drops the undone states",
         "a",
         {{'c', "ab", "ab", 0}, {'c', "abc", "abc", 0}, {'u', {}, "ab", 1}, {'c', "abx", "abx", 0}},
         {"abx", "ab", "a"}},
        {"a text holding the old separator stays one state",
         "a|<-||->|b",
         {{'c', "a|<-||->|bc", "a|<-||->|bc", 0}, {'u', {}, "a|<-||->|b", 1}, {'u', {}, "a|<-||->|b", 1}},
         {"a|<-||->|bc", "a|<-||->|b"}},
        {"nothing to undo right after showing", "Open", {{'u', {}, "Open", 0}}, {"Open"}},
    };
    for (const UndoCase& c : cases) {
        // Each case starts from a fresh box, and n numbers its steps for the failure messages.
        Box box;
        box.show(c.shown);
        int n = 0;
        for (const Step& step : c.steps) {
            if (step.action == 'c')
                box.change(step.text);
            else if (step.action == 'u')
                box.undo();
            else
                box.redo();
            EXPECT_EQ(box.text, step.expectedText) << c.name << ", step " << n;
            EXPECT_EQ(box.undoPosition, step.expectedPosition) << c.name << ", step " << n;
            EXPECT_FALSE(box.undoRedoInProgress) << c.name;
            ++n;
        }
        EXPECT_EQ(box.undoList, c.expectedList) << c.name;
    }
}

// Whole words need a non-word character or the text's end on both sides. The letters after "Datei"
// and the character after "文件" block a match, and the comma after "{v1}" does not. An empty search
// finds nothing.
TEST(RichTextBoxMakrosTest, FindInTextHonoursCaseAndWholeWords) {
    struct Case {
        QString text;
        QString searched;
        bool caseSensitive;
        bool wholeWords;
        bool found;
    };
    const std::vector<Case> cases = {
        {"the file is missing", "file", false, true, true},
        {"file", "file", false, true, true},
        {"files", "file", false, true, false},
        {"profile", "file", false, true, false},
        {"profile", "file", false, false, true},
        {"FILE", "file", false, false, true},
        {"FILE", "file", true, false, false},
        // Any whole-word occurrence counts, not only the first one.
        {"files and file", "file", false, true, true},
        {"files and profile", "file", false, true, false},
        {"a {v1}, then", "{v1}", false, true, true},
        {"Dateiname:", "Datei", false, true, false},
        {"文件名", "文件", false, true, false},
        {"anything", "", false, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindInText(c.text, c.searched, c.caseSensitive, c.wholeWords), c.found)
            << c.text.toStdString() << " / " << c.searched.toStdString() << " case " << c.caseSensitive
            << " whole " << c.wholeWords;
}

} // namespace
