#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The editing aids of the language file editor: the undo history of its translation box
// and the text test of its search. They work on any text box through a getter and a
// setter of its text.
namespace RichTextBoxMakros {

struct TextBoxAccess {
    std::function<QString()> Text;
    // Writing raises the box's change event, as typing does.
    std::function<void(const QString&)> SetText;
};

// The history holds the box's states, newest first, each whole: a state may contain any
// text. `undoPosition` counts the steps the box stands back from the newest state.

// Records the box's present text as the newest state, dropping the states that were
// stepped back over.
void AddToUndoList(const TextBoxAccess& box, QStringList& undoList, int& undoPosition);
// One step back; nothing when no older state exists. `undoRedoInProgress` is set while the
// box is written, so that its change event records no state.
void UndoFromList(const TextBoxAccess& box, int& undoPosition, const QStringList& undoList,
                  bool& undoRedoInProgress);
// One step forward; at the newest state it writes that state again.
void RedoFromList(const TextBoxAccess& box, int& undoPosition, const QStringList& undoList,
                  bool& undoRedoInProgress);

// Whether a step back finds an older state, and whether a step forward finds a newer one: the
// editing commands are offered only then.
bool CanUndo(int undoPosition, const QStringList& undoList);
bool CanRedo(int undoPosition);

// Whether `text` contains `searched`, compared with or without case. With `wholeWords`
// an occurrence counts only when no word character (a letter, digit or ideograph) stands
// right before or after it; any such occurrence will do. An empty `searched` is found
// nowhere.
bool FindInText(const QString& text, const QString& searched, bool caseSensitive, bool wholeWords);

} // namespace RichTextBoxMakros
