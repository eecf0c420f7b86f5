#pragma once

#include <QDomNode>
#include <QString>

#include <optional>

// The question being entered on the asking page: what the entry controls write into it, whether
// it is complete enough to be searched or sent, which entry controls it leaves changeable, and
// which entry buttons it enables. Plain functions over question elements; the main window's
// handlers call them.
namespace QuestionEntry {

// ---- Values of the entry controls ----

// What a text box of the entry writes: the empty text while the box shows its placeholder,
// otherwise its text without leading and trailing blanks.
QString EntryText(const QString& boxText, const QString& placeholder);

// The level code of the level list's row: "easy" for the first row, "pro" for any other row and
// for no choice.
QString LevelCode(int listRow);
// The level list's row that shows a stored level: 0 ("Easy") for exactly "easy", else 1 ("Pro").
int LevelRow(const QString& level);

// The field list's row that shows a stored field code ("1" to "8" are rows 0 to 7, "0" is no
// choice); nothing when the code is empty, not a number, or names no row of a list of
// `rowCount` rows, so that the list keeps its choice.
std::optional<int> FieldRow(const QString& field, int rowCount);

// ---- Completeness ----

// The question has a term, a source and a target language. A missing question has none.
bool HasSearchFields(const QDomNode& question);
// The question also has a context, as the service needs of a question sent to the members.
bool HasAllFields(const QDomNode& question);

// ---- Locks ----

// How much of a question shown in the entry controls may still be changed: everything; the
// context and the rest but not the term and languages once the question was searched; nothing
// once the service knows it.
enum class Lock { None, Search, Service };
Lock LockState(const QDomNode& question);

// ---- Entry buttons ----

// The add, search and quick-search buttons share one state; the send button may also be made
// visible.
struct EntryButtons {
    bool add = false;
    bool send = false;
    bool showSend = false;
};
// The states for the term box's text (a box without anything but blanks disables every button)
// and the entry question the controls have written.
EntryButtons EntryButtonStates(const QString& termBoxText, const QDomNode& entryQuestion);

// ---- Word limit of the term ----

constexpr int TermWordLimit = 10;

// The words of a text, counted as the text statistics count them.
int WordCount(const QString& text);
// The text cut right after its last allowed word (what follows it, blanks and line ends
// included, is dropped); a text of no more than `limit` words comes back trimmed.
QString CutToWordLimit(const QString& text, int limit = TermWordLimit);

} // namespace QuestionEntry
