#pragma once

#include "platform/WordHost.h"

#include <QList>
#include <QString>
#include <optional>

// The add-in's five commands in the word processor: a popup "&Treva.NET" at the end of
// the main menu bar and a toolbar "Treva.NET" with two language combo boxes, both made
// from one command table in the customization context of the add-in template. Builds
// before "10." cannot give a button a picture: their faces are kept on a hidden
// command bar "TrevanetIcons" of the template and copied from there.
struct AddinCommand {
    bool BeginGroup = false;
    QString Caption;     // localized, "&" before the access key
    qint32 FaceId = 0;   // built-in face when the add-in has no picture; 0 none
    QString CurrentKeys; // key codes bound now, ";"-list
    QString DefaultKey;  // default key code; empty when none
    QString KeysDisplay; // CurrentKeys as display text: a line of fields (ShortcutFunctions::FieldsLine)
    QString Command;     // the template macro that runs it (the controls' action)
};

namespace Menu {

// Install modes.
enum InstallMode : int { MenuAndToolbar = 0, MenuOnly = 1, ToolbarOnly = 2 };
// Button style modes of AddCommandButton.
enum StyleMode : int { PictureAndCaption = 0, PictureOnly = 1, CaptionOnly = 2 };

inline constexpr char MenuBarName[] = "Menu Bar";
inline constexpr char PopupCaption[] = "&Treva.NET";
inline constexpr char ToolbarName[] = "Treva.NET";
inline constexpr char IconsBarName[] = "TrevanetIcons";

// The process-wide command table.
QList<AddinCommand>& Commands();

// Fills the five rows with the captions of `language`; with keys also the keys bound now
// (from the key-binding cache, rebuilt first) and their display text in `presentation`.
void BuildCommandTable(Word::IWordHost& word, QList<AddinCommand>& table, int language, bool withKeys,
                       int presentation);

// (Re)builds the menu entry (mode 1), the toolbar (mode 2) or both (mode 0) in the
// template; "TrevanetNotActive" when the template is not loaded.
void InstallMenus(Word::IWordHost& word, int mode, bool quiet);

void ReinstallMainMenuEntry(Word::IWordHost& word, int language, bool quiet);
void InstallMainMenuEntry(Word::IWordHost& word, int language, bool temporary, bool quiet);
void RemoveMainMenuEntry(Word::IWordHost& word, int language);
void ReinstallToolbar(Word::IWordHost& word, int language, bool quiet);
void InstallToolbar(Word::IWordHost& word, bool visible, int language, bool temporary, bool quiet,
                    bool ignoreContent);
void RemoveToolbar(Word::IWordHost& word, int language);
void ShowToolbar(Word::IWordHost& word, bool visible);
bool ToolbarExists(Word::IWordHost& word);
bool MainMenuEntryExists(Word::IWordHost& word);
// The locale id of the language the toolbar's source (or target) box shows, 0 for none chosen;
// nothing when the toolbar has no such box.
std::optional<qint32> ToolbarLanguage(Word::IWordHost& word, bool source);

// Adds the button of table row `row` (from 0) to a bar or popup. With `exportFace` the
// button goes on the icons bar and takes its face through a picture in a document.
void AddCommandButton(Word::IWordHost& word, int styleMode, int row, Word::ObjectId container, bool temporary,
                      bool exportFace);

// Builds the hidden icons bar of the template (for builds before "10.").
void CreateIconsBar(Word::IWordHost& word);

// Writes the commands of the toolbar's controls, joined by "|", to "ToolbarContent",
// the form InstallToolbar reads.
void SaveToolbarContent(Word::IWordHost& word);

// Shows the icons bar for editing its faces by hand, and hides it again.
void ShowIconsBarForEditing(Word::IWordHost& word);
void HideIconsBar(Word::IWordHost& word);

// The key codes bound to `command` (the macro name after its last ".") in the
// customization context, joined by ";"; the cache of the bindings is built when it is
// empty or `refresh` is set. Empty for an empty command.
QString CacheTemplateKeyBindings(Word::IWordHost& word, const QString& command, bool refresh);

// Forgets the command table and the key-binding cache (a new connection starts afresh).
void ResetState();

} // namespace Menu
