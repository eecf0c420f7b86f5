#pragma once

#include "common/TextTableData.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <span>

class QComboBox;
class QListWidget;

// The text table: every text the user sees is looked up by group and key in the
// interface language. English and German are built in; any other language is a
// language file (".lng" in "LanguageFiles") laid over the English texts.
//
// Language numbers: 0 English, 1 German, 2 and above the language file named by
// the setting General/"MenuLanguageFile".

struct TextElement {
    QString Key;  // unique within its group, compared case-sensitively
    QString Text; // may be empty; line breaks are stored as "{p}"
};

struct TextGroup {
    QString Name;
    // Element indices (counted from 0) of the group's first and last element, inclusive.
    int FirstIndex = 0;
    int LastIndex = -1;
};

// A text of a language file whose group or key the built-in table lacks, as a file
// written by a newer version holds them. Kept as read, so that writing the file back
// loses none of them.
struct ExtraTextElement {
    QString Group;
    QString Key;
    QString Text; // as the file holds it, line breaks as "{p}"
};

// Every table, built in or read from a file, has the same keys at the same
// indices and the same groups in the same order, because all of them start from
// the same built-in fill; the localisation editor compares two tables index by index.
// The texts of a file that fit none of them are kept apart, in file order.
struct TextTable {
    QList<TextElement> Elements;
    QList<TextGroup> Groups;
    QList<ExtraTextElement> Extras;
};

namespace TextElements {

constexpr int MaxElements = 2500;
constexpr int MaxGroups = 150;

enum MsgBoxTitleKind { TitleInfo = 0, TitleQuestion = 1, TitleError = 2 };

// The text of `key` in `group`. A group or key the table lacks gives the part of
// the key after its first "_" (the whole key when it has none); a found but empty
// text gives the key. "{p}" comes back as one carriage return; "{v1}".."{v3}"
// stay for the caller to replace. Loads the process-wide table on the first call
// and whenever `language` differs from the loaded one or `forceReload` is set; Qt's own
// texts (message-box buttons, standard dialogs) then follow the loaded table: German for 1,
// the language a language file's header names when Qt has it, else English.
// Callers pass an empty file name: the file of a language number >= 2 is then the
// one named by General/"MenuLanguageFile".
QString GetText(int language, const QString& group, const QString& key, const QString& fileName = QString(),
                bool forceReload = false);

// The text of a count: `key`'s text, or for a count of one the text of `key` followed by "_One",
// its "{v1}" replaced by `count`. A text names its thing in the plural ("{v1} questions"), its
// "_One" text in the singular ("{v1} question"). A language file that translates `key` but not
// its "_One" text tells a count of one with its `key` text.
QString GetCountText(int language, const QString& group, const QString& key, qint64 count);

// Message-box title of `kind` (MsgBoxTitles/Info, Question, Error) in `language`.
QString GetMsgBoxTitle(int kind, int language);

// Fills `table` for `language`: the built-in texts for 0 and 1; for 2 and above the
// English texts overlaid with the language file `fileName` (when empty, it becomes the
// path of the file named by General/"MenuLanguageFile" and is handed back). `header`
// gets the file's header lines appended. `report` gets the reader's error text when the
// file cannot be used (the English texts then stay), else one line "group: key" + CR
// for every key the file lacks.
void LoadTextElements(int language, QString& fileName, TextTable& table, QString& header, QString& report);

// Appends all built-in groups with their texts in `language` (0 English,
// 1 German, any other number: every text empty).
void FillDefaultTexts(int language, TextTable& table);

// Appends one element to the last group of `table` with the text of `language`.
void AddTextElement(const QString& key, const QString& english, const QString& german, TextTable& table,
                    int language);

// Sets the text of an existing element; a missing group or key changes nothing.
// Without `overwrite` an element that already has a text keeps it. CR LF and CR in
// `text` become "{p}" (in the argument too, which the caller gets back).
void StoreTextElement(const QString& group, const QString& key, QString& text, TextTable& table,
                      bool overwrite);

// Replaces `table` by the key skeleton of the built-in table with every text empty.
void NewTextElementTable(TextTable& table);

// ---- Language files ----

// The program folder's "LanguageFiles", without a trailing separator.
QString GetLanguageFilesDir();

// Creates the language-file folder when nothing of that name exists. False when
// the folder is still missing afterwards.
bool EnsureLanguageFilesDir();

// The locale id of a header's "LanguageID" line: the number that follows the word (compared
// without case) up to the end of its line; 0 when there is none or the line has no end.
int GetLangID(const QString& header);

// Stores the texts of the language file at `path` into `table` (whose texts start
// empty; the first non-empty text of a key counts), appends the file's header lines
// (each followed by CR LF) to `header`. On failure sets `error` ("File does not
// exist", "File in use or not a text file", "File empty", "Error opening file") and,
// for a missing or unreadable file, shows a message; when the file is that of the
// interface language (General/"MenuLanguage" 2 or more and General/"MenuLanguageFile"
// naming it), it also resets General/"MenuLanguage" to "0". The texts of groups and keys
// the table lacks go to its extras (in file order; a repeated key once, with its first
// non-empty text); malformed lines and lines without a key are skipped.
void ReadLanguageFile(const QString& path, TextTable& table, QString& header, QString& error);

// Writes `table` as a language file (UTF-16LE with byte-order mark, CR LF lines), its
// extras after the elements of their group, those of groups the table lacks last,
// replacing an existing file whole or not at all. An empty `header` gets the header of
// a new file; a given header gets its "LanguageID" line brought up to date with
// `languageId` in place. A failure leaves any old file untouched, shows the write-failure
// message in `language` and returns false.
bool WriteLanguageFile(int language, const QString& path, const TextTable& table, QString& header,
                       int languageId);

// Copies the file at `from` byte for byte to `to`, replacing an existing file whole or not
// at all. A failure leaves `to` untouched, shows the write-failure message in `language`
// and returns false.
bool CopyLanguageFile(int language, const QString& from, const QString& to);

// The interface-language list: "English", "Deutsch", then the name (without ".lng")
// of every language file of the folder, in the order the folder lists them.
QStringList MenuLanguageEntries();

// Position of `language` in `entries`: 0 or 1 for the built-in languages, else the
// last entry from position 2 on that equals General/"MenuLanguageFile" ignoring
// case, 0 when none does.
int MenuLanguagePosition(int language, const QStringList& entries);

// Fills the control with MenuLanguageEntries() and selects the current language.
void FillMenuLanguageList(int language, QComboBox* list);
void FillMenuLanguageList(int language, QListWidget* list);

// ---- Process-wide state ----

// The interface language of the program (0 English, 1 German, 2+ a language file).
int CurrentMenuLanguage();
void SetCurrentMenuLanguage(int language);

// The text of the message being prepared (looked up, placeholders replaced, lines
// appended by batch operations) before it is shown.
QString& MessageText();

// Forgets the loaded table, the title cache, the interface language and the message text.
void ResetState();

// ---- What an add-in library sets for its own copy of this module ----

// The built-in groups of the deliverable (every table starts from them); an empty span
// goes back to the program's. The next lookup rebuilds the table.
void SetBuiltInGroups(std::span<const TextTableData::Group> groups);

// Where the language files lie, asked at every use; an empty function goes back to the
// program folder's "LanguageFiles".
void SetLanguageFilesDir(std::function<QString()> folder);

} // namespace TextElements
