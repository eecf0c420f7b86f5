/*
 * Keeps an undo history of whole text states with the newest at index 0, and provides a search
 * test that can also check word boundaries.
 */
#include "localize/RichTextBoxMakros.h"

#include "common/StringsFunctions.h"

namespace RichTextBoxMakros {

namespace {

// The flag is raised only around the write, so the change event that SetText triggers can tell an
// undo or redo from typing.
void writeState(const TextBoxAccess& box, const QString& state, bool& undoRedoInProgress) {
    undoRedoInProgress = true;
    box.SetText(state);
    undoRedoInProgress = false;
}

// Positions outside the text count as no word character, so an occurrence at either end of the
// text has a boundary there.
bool isWordCharacterAt(const QString& text, qsizetype position) {
    return position >= 0 && position < text.size() &&
           StringsFunctions::GetCharClass(text.mid(position, 1)) > 0;
}

} // namespace

// Example: the list [C, B, A] at position 1 shows B; recording D keeps [B, A] and prepends D,
// giving [D, B, A] at position 0.
void AddToUndoList(const TextBoxAccess& box, QStringList& undoList, int& undoPosition) {
    if (undoPosition > 0)
        undoList = undoList.mid(undoPosition);
    undoList.prepend(box.Text());
    undoPosition = 0;
}

bool CanUndo(int undoPosition, const QStringList& undoList) {
    // True when an entry exists at undoPosition + 1, the state one step older.
    return undoPosition + 2 <= undoList.size();
}

bool CanRedo(int undoPosition) {
    return undoPosition > 0;
}

void UndoFromList(const TextBoxAccess& box, int& undoPosition, const QStringList& undoList,
                  bool& undoRedoInProgress) {
    if (!CanUndo(undoPosition, undoList))
        return;
    writeState(box, undoList.at(undoPosition + 1), undoRedoInProgress);
    ++undoPosition;
}

void RedoFromList(const TextBoxAccess& box, int& undoPosition, const QStringList& undoList,
                  bool& undoRedoInProgress) {
    // Clamping to 1 makes a redo at position 0 write the newest state again and leave the position
    // at 0.
    if (undoPosition < 1)
        undoPosition = 1;
    writeState(box, undoList.value(undoPosition - 1), undoRedoInProgress);
    --undoPosition;
}

bool FindInText(const QString& text, const QString& searched, bool caseSensitive, bool wholeWords) {
    if (searched.isEmpty())
        return false;
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Each search restarts one character after the last hit, so overlapping occurrences are tried
    // too. Example: "cat" in "concat cat" with whole words fails at 3 after "n" and succeeds at 7.
    for (qsizetype at = text.indexOf(searched, 0, cs); at >= 0; at = text.indexOf(searched, at + 1, cs)) {
        if (!wholeWords)
            return true;
        if (!isWordCharacterAt(text, at - 1) && !isWordCharacterAt(text, at + searched.size()))
            return true;
    }
    return false;
}

} // namespace RichTextBoxMakros
