// Built-in English and German texts of the add-in libraries, one row per key.

#include "Add-ins/Word/AddinTexts.h"

#include "common/TextElements.h"

#include <algorithm>
#include <vector>

namespace AddinTexts {

namespace {

// A macro rather than a constant, so that adjacent string literals join the site text into the
// message rows and page addresses at compile time.
#define TREVA_MAKER_SITE "https://www.morvane.example"

using TextTableData::Group;
using TextTableData::Row;

// clang-format off
const Row DialogOptions[] = {
    {"Title_Options", "Treva.NET - Options", "Treva.NET - Optionen"},
    {"Button_EditShortcut", "Edit", "Bearbeiten"},
    {"Button_Default", "Default", "Voreinstellung"},
    {"Frame_Shortcuts", "Shortcuts", "Tastenkürzel"},
    {"Label_Command", "Command", "Befehl"},
    {"Label_Shortcut", "Shortcut", "Tastenkürzel"},
    {"Label_InterfaceLang", "Interface language:", "Dialogsprache:"},
    {"Frame_ShortcutPresentation", "Shortcut presentation", "Darstellung der Tastenkürzel"},
    {"Option_InterfaceLang", "Interface language", "Dialogsprache"},
    {"Option_System", "System", "System"},
    {"Frame_Miscellaneous", "Miscellaneous", "Verschiedenes"},
    {"CheckBox_Toolbar", " Show toolbar", " Werkzeugleiste anzeigen"},
    {"BuiltIn", " (built-in)", " (eingebaut)"},
};

// Each row is a key followed by its English and its German text. Keys repeat across arrays
// (Caption, Label_Command), so a key only has to be unique within its own group.
const Row MsgBoxTitles[] = {
    {"Info", "Information", "Information"},
    {"Question", "Question", "Frage"},
    {"Error", "Error", "Fehler"},
};

// Button_Remove and Button_RemoveL share the English "Remove" but differ in German: a short and a
// long form. TextLeftOut keeps its {v1} mark as written.
const Row Dialogs[] = {
    {"Button_Help", "Help", "Hilfe"},
    {"Button_OK", "OK", "OK"},
    {"Button_Cancel", "Cancel", "Abbrechen"},
    {"Button_Close", "Close", "Schließen"},
    {"Button_Select", "Select", "Auswählen"},
    {"Button_Create", "Create", "Neu"},
    {"Button_Delete", "Delete", "Löschen"},
    {"Button_View", "View", "Ansicht"},
    {"Button_Info", "Info", "Info"},
    {"Button_Remove", "Remove", "Entf."},
    {"Button_RemoveL", "Remove", "Entfernen"},
    {"Options", "Options", "Optionen"},
    {"TextLeftOut", "[The text goes on for {v1} more characters, which are not shown here.]", "[Der Text geht noch {v1} Zeichen weiter, die hier nicht angezeigt werden.]"},
};

// Listed under the group name "Dialog_About", not under this array's name.
const Row DialogAbout[] = {
    {"Caption", "About", "Info"},
    {"ProgDir", "Program directory", "Programmverzeichnis"},
    {"Label_Programmer", "Programmed by:", "Programmierer:"},
    {"ReleaseDate", "24 March 2003", "24. März 2003"},
};

// The two message rows are the texts for incomplete entries and for a wrongly repeated password.
const Row DialogMorvSettings[] = {
    {"Caption", "Morvane settings", "Morvane-Einstellungen"},
    {"Label_UserID", "Morvane username:", "Morvane-Benutzername:"},
    {"Label_Password", "Morvane password:", "Morvane-Passwort:"},
    {"Label_RepeatPassword", "Repeat password:", "Passwort wiederholen:"},
    {"NotComplete", "The information is not complete. Please enter the relevant information in every text box.", "Die Angaben sind nicht vollständig. Bitte gebe Sie in jedes Feld die entsprechenden Angaben ein."},
    {"NotRepeatedCorrectly", "The password was not repeated correctly.", "Das Passwort wurde nicht korrekt wiederholt."},
};

// A one-row group still becomes a group of its own in BuiltInGroups.
const Row DialogShowContent[] = {
    {"Caption", "Content of field", "Inhalt des Feldes"},
};

// Progress texts shown while a browser starts or a file downloads.
const Row DialogMessages[] = {
    {"LaunchingBrowser", "Launching the Internet Explorer...", "Der Internet Explorer wird gestartet..."},
    {"DownloadingFile", "Please wait! Downloading installation file...", "Bitte warten! Die Installationsdatei wird heruntergeladen..."},
};

// Listed as "Dialog_EditShortCut", whose spelling differs in case from this array's name.
const Row DialogEditShortCut[] = {
    {"Caption", "Edit shortcut", "Tastenkürzel bearbeiten"},
    {"Label_Command", "Command:", "Befehl:"},
    {"Label_OldShortcuts", "Old shortcut(s):", "Alter Tastenkürzel:"},
    {"Label_NewShortcuts", "New shortcut(s):", "Neuer Tastenkürzel:"},
    {"Label_CurrentlyAssignedTo", "Currently assigned to:", "Derzeitige Zuordnung:"},
};

// The first keys equal the command names that AddinPictures::CommandFace knows. In menu captions,
// '&' marks the letter that follows as the access key.
const Row Menu[] = {
    {"ActivateTrevaNET", "&Activate Treva.NET", "&Treva.NET aktivieren"},
    {"SearchSelection", "&Search selection", "&Auswahl suchen"},
    {"ShowOptions", "&Options", "&Optionen"},
    {"DeActivateTrevaNET", "De-activate Treva.NET add-in...", "Treva.NET-Add-in deaktivieren..."},
    {"StartHelp", "&Help", "&Hilfe"},
    {"AboutTrevanet", "&About Treva.NET...", "&Info über Treva.NET..."},
    {"KalvetrinNotActive", "Kalvetrin is not active.{p}{p}Please, re-install Kalvetrin!", "Kalvetrin ist nicht aktiv.{p}{p}Bitte installieren Sie Kalvetrin neu!"},
    {"DeletionFailed", "The deletion of the Kalvetrin menu has failed.", "Das Kalvetrin-Menü konnte nicht gelöscht werden."},
    {"InstallingToolbar", "Installing Kalvetrin toolbar...", "Kalvetrin-Werkzeugleiste wird installiert..."},
    {"InstallingMenu", "Installing Kalvetrin menu...", "Kalvetrin-Menü wird installiert..."},
    {"TrevanetNotActive", "The Treva.NET template \"Trevanet.dot\" is not loaded.{p}{p}Please re-install the Treva.NET add-in.", "Die Treva.NET-Vorlage \"Trevanet.dot\" ist nicht geladen.{p}{p}Bitte installieren Sie das Treva.NET-Add-in neu."},
};

// Several rows join the site macro into the middle of the text. {v1} to {v3} and {p} are left in
// the text just as written, and InputNotValid carries three values.
const Row Miscellaneous[] = {
    {"TrevaConnectionFailed", "The connection to \"Treva.net\" has failed.{p}{p}Please install the latest version of \"Treva.net\" which is available for free at " TREVA_MAKER_SITE ".", "Die Verbindung zu \"Treva.net\" konnte nicht hergestellt werden.{p}{p}Bitte installielen Sie die aktuelle Version von \"Treva.net\", welche bei " TREVA_MAKER_SITE " kostenlos heruntergeladen werden kann."},
    {"TrevaclientMissing", "The \"Treva.net\" program was not be found.{p}{p}Please install the \"Treva.net\" program which is available for free at " TREVA_MAKER_SITE ".", "Das Program \"Treva.net\" wurde nicht gefunden.{p}{p}Bitte installielen Sie das Programm \"Treva.net\", welches bei " TREVA_MAKER_SITE " kostenlos heruntergeladen werden kann."},
    {"InputNotValid", "The value entered is not valid. The value must be bigger than {v1}, and smaller than {v2}.{p}{p}The default value {v3} will be set.", "Der eingegebene Wert ist nicht gültig. Der Wert muss größer als {v1} und kleiner als {v2} sein.{p}{p}Der Default {v3} wird gesetzt."},
    {"VerySmall", "The value entered is very small.{p}{p}It is recommended to choose a value bigger than {v1}.", "Der eingegebene Wert ist sehr klein.{p}{p}Es wird empfohlen, einen Wert einzugeben der größer als {v1} ist."},
    {"DialogNotShown", "The dialog will not be shown.", "Der Dialog wird nicht angezeigt werden."},
    {"NotExported", "It cannot be exported.", "Es kann nicht exportiert werden."},
    {"HelpFilesNotFound", "Help files not found.{p}{p}Please, re-install Treva.NET, or copy the Treva.NET help files in the program directory \"{v1}\" !", "Die Hilfe-Dateien konnten nicht gefunden werden.{p}{p}Bitte installieren Sie Treva.NET neu!"},
    {"NoHelpAvailable", "No help available, yet.", "Es ist noch keine Hilfe verfügbar."},
    {"NotOpened", "Treva.NET could not open:{p}{v1}{p}{p}No program that opens it was found on this computer. Please open it yourself, for example in your web browser.", "Treva.NET konnte Folgendes nicht öffnen:{p}{v1}{p}{p}Auf diesem Computer wurde kein Programm gefunden, das es öffnet. Bitte öffnen Sie es selbst, zum Beispiel in Ihrem Webbrowser."},
    {"StartUpFlagNotSaved", "Treva.NET is being started, but the add-in cannot note this in the settings folder \"{v1}\", so it cannot tell when Treva.NET is ready.{p}{p}A text sent while Treva.NET starts may not arrive: please send it again once Treva.NET is open.", "Treva.NET wird gestartet, aber das Add-in kann dies nicht im Einstellungsordner \"{v1}\" vermerken und daher nicht erkennen, wann Treva.NET bereit ist.{p}{p}Ein Text, der während des Starts von Treva.NET gesendet wird, kommt womöglich nicht an: Bitte senden Sie ihn erneut, sobald Treva.NET geöffnet ist."},
    {"TrevaFolderRefused", "Treva.NET cannot be reached: the folder \"{v1}\" through which the add-in and Treva.NET connect is not yours alone (another user owns it, others may enter it, or it is a link), so nothing is sent through it.{p}{p}Please make the folder yours alone (only you may read, write and enter it), or have it removed if it belongs to another user; then close Treva.NET if it runs, and start it again.", "Treva.NET ist nicht erreichbar: Der Ordner \"{v1}\", über den das Add-in und Treva.NET verbunden werden, gehört nicht Ihnen allein (er gehört einem anderen Benutzer, andere dürfen ihn öffnen, oder er ist eine Verknüpfung); daher wird nichts über ihn gesendet.{p}{p}Bitte machen Sie den Ordner zu Ihrem eigenen (nur Sie dürfen ihn lesen, beschreiben und öffnen) oder lassen Sie ihn entfernen, wenn er einem anderen Benutzer gehört; schließen Sie dann Treva.NET, falls es läuft, und starten Sie es erneut."},
    {"TrevaNotReachable", "Treva.NET is running, but the add-in cannot reach it, so the command did not arrive. No second Treva.NET is started: it would only find the first one running.{p}{p}Treva.NET may run in another desktop session, or may have told at its start that it cannot receive what the add-ins send. Please close Treva.NET and start it again in this session; if it then tells you why it cannot receive, follow its advice.", "Treva.NET läuft, aber das Add-in kann es nicht erreichen; der Befehl ist daher nicht angekommen. Ein zweites Treva.NET wird nicht gestartet: Es fände nur das erste bereits laufend vor.{p}{p}Treva.NET läuft womöglich in einer anderen Desktop-Sitzung, oder es hat bei seinem Start gemeldet, dass es nicht empfangen kann, was die Add-ins senden. Bitte schließen Sie Treva.NET und starten Sie es in dieser Sitzung erneut; wenn es dann meldet, warum es nicht empfangen kann, folgen Sie seinem Rat."},
    {"SettingsNotSaved", "The settings could not be saved:{p}{v1}{p}{p}Please check that the file and its folder can be written, and try again.", "Die Einstellungen konnten nicht gespeichert werden:{p}{v1}{p}{p}Bitte prüfen Sie, ob die Datei und ihr Ordner beschrieben werden können, und versuchen Sie es erneut."},
};

// Key names for showing shortcuts. The German column uses the names printed on German keyboards,
// such as Strg, Umsch and Pos1.
const Row KeyEvents[] = {
    {"OR", "OR", "ODER"},
    {"Shift", "Shift", "Umsch"},
    {"Alt", "Alt", "Alt"},
    {"Ctrl", "Ctrl", "Strg"},
    {"Return", "Return", "Return"},
    {"Back", "Back", "Rück"},
    {"Delete", "Delete", "Lösch"},
    {"Ins", "Ins", "Einfg"},
    {"Home", "Home", "Pos1"},
    {"End", "End", "EndID"},
    {"PageDown", "Page-Down", "Bild-Ab"},
    {"PageUp", "Page-Up", "Bild-Auf"},
    {"Down", "Down", "Ab"},
    {"Up", "Up", "Auf"},
    {"Left", "Left", "Links"},
    {"Right", "Right", "Rechts"},
    {"Print", "Print", "Druck"},
    {"Break", "Break", "Pause"},
};

// Units and the joining word for writing out durations.
const Row Time[] = {
    {"Seconds", "seconds", "Sekunden"},
    {"and", "and", "und"},
    {"Minutes", "minutes", "Minuten"},
    {"Hours", "hours", "Stunden"},
};

// A single row, listed last as "Dialog_MorvMessages".
const Row DialogMorvMessages[] = {
    {"ExplorerIniFailed", "The web browser could not be started.", "Der Webbrowser konnte nicht gestartet werden."},
};
// clang-format on

// The language names are the program's own, key for key.
std::span<const Row> programLanguages() {
    // Finds the program's own table through TextTableData::BuiltInGroups by the exact name
    // "Languages" (qstrcmp, case-sensitive).
    const auto groups = TextTableData::BuiltInGroups();
    const auto found = std::find_if(groups.begin(), groups.end(),
                                    [](const Group& g) { return qstrcmp(g.Name, "Languages") == 0; });
    // A std::span only views the program's rows without copying them. With no such group the span
    // is empty, so the add-in's "Languages" group has no rows.
    return found == groups.end() ? std::span<const Row>() : found->Rows;
}

} // namespace

// The vector is a function-local static, built once on the first call. The program's "Languages"
// group is read only at that moment, and the returned span stays valid for the rest of the run.
std::span<const Group> BuiltInGroups() {
    // Each Group pairs a name with its array, which converts to a span. The order is the order
    // listed here.
    static const std::vector<Group> groups = {
        {"Dialog_Options", DialogOptions},
        {"MsgBoxTitles", MsgBoxTitles},
        {"Dialogs", Dialogs},
        {"Dialog_About", DialogAbout},
        {"Dialog_MorvSettings", DialogMorvSettings},
        {"Dialog_ShowContent", DialogShowContent},
        {"Dialog_Messages", DialogMessages},
        {"Dialog_EditShortCut", DialogEditShortCut},
        {"Menu", Menu},
        {"Miscellaneous", Miscellaneous},
        {"KeyEvents", KeyEvents},
        {"Time", Time},
        {"Languages", programLanguages()},
        {"Dialog_MorvMessages", DialogMorvMessages},
    };
    // A span over the static vector, so callers see the same fourteen groups on every call.
    return groups;
}

// Hands the whole list to TextElements. AddinSettings::Install calls this before the language
// folder is set.
void Install() {
    TextElements::SetBuiltInGroups(BuiltInGroups());
}

// The site macro's text.
QString HomePage() {
    return QStringLiteral(TREVA_MAKER_SITE);
}

// The site followed by a fixed members path.
QString AuthorPage() {
    return QStringLiteral(TREVA_MAKER_SITE "/members/treva-team");
}

// A fixed English credit with no German row.
QString AuthorCredit() {
    return QStringLiteral("The Treva.NET team at Morvane");
}

} // namespace AddinTexts
