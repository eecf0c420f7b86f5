/*
 * Checks text-element lookup: the built-in tables filled per language number (0 gives the English
 * texts, 1 the German ones), lookup by group and key with its fallbacks, replacement of the
 * built-in rows by a deliverable's own groups or a language file, singular texts for a count of
 * one, message-box titles, storing texts into a table, and reading a language id from a file
 * header. The built-in groups, the language-files folder, the menu language and the message text
 * are process-wide. The fixture's TearDown resets the first two hooks, and
 * ProcessWideStateCanBeReset resets the last two, so later tests start from the program's own
 * texts.
 */
#include "common/TextElements.h"

#include "common/Directories.h"
#include "common/TextTableData.h"
#include "common/Variables.h"
#include "tests/support/TrevaTest.h"

#include <QDir>
#include <QSet>

#include <tuple>
#include <utility>
#include <vector>

namespace {

// Passing empty values to both setters restores the program's own groups and its default folder,
// as the end of the deliverable test shows, so an override in one test never reaches the next.
class TextElementsTest : public TrevaTest {
protected:
    void TearDown() override {
        TextElements::SetBuiltInGroups({});
        TextElements::SetLanguageFilesDir({});
        TrevaTest::TearDown();
    }
};

// Counts one element per row of every built-in group, so the expected table size follows the data
// as keys are added instead of a fixed number.
qsizetype BuiltInKeyCount() {
    qsizetype count = 0;
    for (const TextTableData::Group& group : TextTableData::BuiltInGroups())
        count += qsizetype(group.Rows.size());
    return count;
}

// The 26 groups of the built-in content in fill order. Keys are added as the program
// grows, so their numbers come from the data; a group's keys must match its rows there.
const std::vector<QString> BuiltInGroups = {
    "Dialog_Main",
    "MsgBoxTitles",
    "Dialogs",
    "Dialog_MorvSettings",
    "Dialog_InstallAddins",
    "Dialog_MorvTreva",
    "Dialog_LaunchExternalProgram",
    "Dialog_ExternalPrograms",
    "Dialog_SelectExternalProgram",
    "Dialog_DefineExternalProgram",
    "Dialog_About",
    "Dialog_ShowContent",
    "Dialog_Messages",
    "Dialog_EditShortCut",
    "Dialog_AvailableRAS",
    "Dialog_LocalizeAdmin",
    "Dialog_LocalizeEdit",
    "Dialog_SearchForText",
    "Dialog_Clear",
    "Dialog_Connect",
    "Miscellaneous",
    "ExternalPrograms",
    "KeyEvents",
    "Time",
    "QualityChecking",
    "Languages",
};

// For both built-in languages the groups must tile the element array in the listed order: the
// first starts at 0, each next one at the previous LastIndex + 1, and each spans exactly its row
// count. A first group of 5 rows, for example, covers 0..4, and the next starts at 5.
TEST_F(TextElementsTest, BuiltInTableHasTheGroupsAndKeyCountsInOrder) {
    for (const int language : {0, 1}) {
        TextTable table;
        TextElements::FillDefaultTexts(language, table);
        // ASSERT instead of EXPECT, because the indexed loop below reads BuiltInGroups.at(i) and
        // would fail badly on a different group count.
        ASSERT_EQ(table.Groups.size(), qsizetype(BuiltInGroups.size()));
        ASSERT_EQ(table.Elements.size(), BuiltInKeyCount());
        int next = 0;
        for (qsizetype i = 0; i < table.Groups.size(); ++i) {
            const TextGroup& g = table.Groups.at(i);
            EXPECT_EQ(g.Name, BuiltInGroups.at(i));
            EXPECT_EQ(g.FirstIndex, next) << g.Name.toStdString();
            EXPECT_EQ(g.LastIndex - g.FirstIndex + 1,
                      qsizetype(TextTableData::BuiltInGroups()[i].Rows.size()))
                << g.Name.toStdString();
            QSet<QString> keys;
            // LastIndex is inclusive, hence <= here and the + 1 in the span above.
            for (int e = g.FirstIndex; e <= g.LastIndex; ++e) {
                const TextElement& element = table.Elements.at(e);
                EXPECT_FALSE(keys.contains(element.Key)) << "duplicate " << element.Key.toStdString();
                keys.insert(element.Key);
                // Only the filled languages are held to non-empty texts; a language below 0 fills
                // keys without texts (see AFoundButEmptyTextGivesTheKey).
                EXPECT_FALSE(element.Text.isEmpty())
                    << g.Name.toStdString() << "/" << element.Key.toStdString();
            }
            next = g.LastIndex + 1;
        }
    }
}

// Keys and group bounds must agree index by index between languages 0 and 1, so an element index
// found in one table names the same key in the other.
TEST_F(TextElementsTest, EnglishAndGermanTablesHaveTheSameShape) {
    TextTable english;
    TextTable german;
    TextElements::FillDefaultTexts(0, english);
    TextElements::FillDefaultTexts(1, german);
    ASSERT_EQ(english.Elements.size(), german.Elements.size());
    for (qsizetype i = 0; i < english.Elements.size(); ++i)
        EXPECT_EQ(english.Elements.at(i).Key, german.Elements.at(i).Key);
    for (qsizetype i = 0; i < english.Groups.size(); ++i) {
        EXPECT_EQ(english.Groups.at(i).Name, german.Groups.at(i).Name);
        EXPECT_EQ(english.Groups.at(i).FirstIndex, german.Groups.at(i).FirstIndex);
        EXPECT_EQ(english.Groups.at(i).LastIndex, german.Groups.at(i).LastIndex);
    }
}

// Expected is a QString so that leading blanks and carriage returns take part in the comparison
// exactly.
struct LookupCase {
    int language;
    const char* group;
    const char* key;
    QString expected;
};

// The not-found cases show the fallback: the key minus everything up to and including its first
// underscore. So "Label_Name" gives "Name", "Key_With_Parts" gives "With_Parts", "Trailing_" gives
// an empty text, and a key with no underscore comes back whole. An unknown group such as
// "TextElements" falls back the same way.
TEST_F(TextElementsTest, LookupsAndFallbacks) {
    const std::vector<LookupCase> cases = {
        {0, "Dialogs", "Button_OK", "OK"},
        {1, "Dialogs", "Button_Cancel", "Abbrechen"},
        {0, "MsgBoxTitles", "Info", "Information"},
        {1, "KeyEvents", "End", "EndID"},
        {1, "Dialog_MorvTreva", "EasyShort", "Leicht"},
        {1, "Languages", "Gujarati", "Gujareti"},
        {0, "Languages", "German", "German"},
        {1, "Languages", "German", "Deutsch"},
        {0, "Languages", "Any", "[Any]"},
        // Blanks at either end belong to the text.
        {0, "Dialog_Main", "BuiltIn", " (built-in)"},
        {0, "Dialog_Main", "EnterTextHere", " - Enter term/phrase here -"},
        // The same key in several groups has its own text in each.
        {0, "Dialog_Main", "Caption", "Treva.NET"},
        {0, "Dialog_About", "Caption", "About"},
        {0, "Dialog_ShowContent", "Caption", "Content of field"},
        {0, "Dialog_LocalizeAdmin", "BuiltIn", "(built-in)"},
        // A key that only another group has is not found.
        {0, "Miscellaneous", "Agree", "Agree"},
        {0, "Miscellaneous", "NoQuesAval", "NoQuesAval"},
        {0, "Dialog_MorvTreva", "Label_Name", "Name"},
        {0, "TextElements", "OpenFileError", "OpenFileError"},
        {0, "Dialog_ExternalPrograms", "NotEditable", "NotEditable"},
        {0, "Dialogs", "Key_With_Parts", "With_Parts"},
        {0, "Dialogs", "Trailing_", ""},
        {0, "Dialogs", "", ""},
        {0, "Languages", "Esperanto", "Esperanto"},
        // "{p}" is one carriage return; placeholders stay for the caller.
        {0, "Miscellaneous", "VerySmall",
         "The value entered is very small.\r\rIt is recommended to choose a value bigger than {v1}."},
        {0, "Dialog_Connect", "ConnError",
         "A connection error has occurred.\rError no.: {v1}\rDescription: {v2}"},
    };
    // The streamed language, group and key name the failing case, since all cases share one loop.
    for (const LookupCase& c : cases) {
        EXPECT_EQ(TextElements::GetText(c.language, c.group, c.key), c.expected)
            << c.language << " " << c.group << "/" << c.key;
    }
}

// Each row is a key, its language-0 text and its language-1 text, as the lookups below read them.
// The second keeps its {v1} placeholder unfilled.
const TextTableData::Row OwnRows[] = {
    {"Button_OK", "Fine", "Gut"},
    {"HelpFilesNotFound", "Not found in \"{v1}\"", "Nicht gefunden"},
};
// A single group that stands in for "Dialogs" and names only two of its keys.
const TextTableData::Group OwnGroups[] = {{"Dialogs", OwnRows}};

// The steps depend on order: the default text first, then the own rows for both languages, then
// the language folder, then a reset. Button_Cancel, which the own group lacks, gives "Cancel" by
// the key fallback, not by the program's row.
TEST_F(TextElementsTest, ADeliverablesOwnBuiltInTextsAndLanguageFolderReplaceTheProgramsOnes) {
    EXPECT_EQ(TextElements::GetText(0, "Dialogs", "Button_OK"), "OK");
    TextElements::SetBuiltInGroups(OwnGroups);
    EXPECT_EQ(TextElements::GetText(0, "Dialogs", "Button_OK"), "Fine");
    EXPECT_EQ(TextElements::GetText(1, "Dialogs", "Button_OK"), "Gut");
    EXPECT_EQ(TextElements::GetText(0, "Dialogs", "Button_Cancel"), "Cancel") << "the key's fallback";
    // The program's text names its folder; a deliverable's keeps its placeholder.
    EXPECT_EQ(TextElements::GetText(0, "Dialogs", "HelpFilesNotFound"), "Not found in \"{v1}\"");

    // Language 2 reads the file named by the General/MenuLanguageFile setting from the folder the
    // provider returns. The file is a "<<Group>>" line followed by key=text lines, each ending in
    // CR LF.
    const QString folder = programDir() + "/Add-ins/LanguageFiles";
    TextElements::SetLanguageFilesDir([folder] { return folder; });
    EXPECT_EQ(TextElements::GetLanguageFilesDir(), folder);
    QDir().mkpath(folder);
    writeFile(folder + "/Klingon.lng", "<<Dialogs>>\r\nButton_OK=Qapla\r\n");
    EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguageFile", "Klingon"));
    EXPECT_EQ(TextElements::GetText(2, "Dialogs", "Button_OK"), "Qapla");

    // With both hooks cleared, lookups return the program's texts and the folder falls back to
    // LanguageFiles under the program directory.
    TextElements::SetBuiltInGroups({});
    TextElements::SetLanguageFilesDir({});
    EXPECT_EQ(TextElements::GetText(0, "Dialogs", "Button_OK"), "OK");
    EXPECT_EQ(TextElements::GetLanguageFilesDir(), programDir() + "/LanguageFiles");
}

// English texts as other parts of the program quote them; callers build messages and
// compare replies around these exact words.
TEST_F(TextElementsTest, QuotedEnglishTexts) {
    const std::vector<std::tuple<const char*, const char*, QString>> cases = {
        {"Dialog_Connect", "NotOnline", "This computer is not online.{p}{p}Please connect to the Internet!"},
        {"Dialog_Connect", "TimeOut",
         "The connection has been timed out.{p}{p}To change the time out value go to the tab \"Settings\"."},
        {"Dialog_Connect", "ConnVia", "Connecting via {v1} ..."},
        {"Dialog_Connect", "ResolvingHost", "Resolving host..."},
        {"Dialog_MorvTreva", "EnterLoginID",
         "The request cannot be sent because you have not entered your Morvane login name and/or the "
         "password.{p}{p}Please go to the Settings tab and enter the Morvane login name and the password."},
        {"Dialog_MorvTreva", "AnswersUpdated",
         "{v1} answers were successfully retrieved. The database was updated."},
        {"Dialog_MorvTreva", "Tab_Ask", " Search/Get term help "},
        {"Dialog_MorvTreva", "Option_Winsock", " Winsock (recommended)"},
        {"Dialog_MorvTreva", "Tech", "Tech/Engineering"},
        {"Dialog_MorvTreva", "Days", "Days"},
        {"Dialog_MorvTreva", "ViewHistory",
         "Do you want to view the last {v1} questions which were {v2} by the selected user?"},
        {"Dialog_MorvTreva", "DownloadInstFailed",
         "The download of the installation file has failed. {v1} Bytes are missing. If this has happened "
         "more than once, please contact Morvane and report the error.{p}{p}Do you want to download the "
         "update via the Internet Explorer?"},
        {"Dialog_Messages", "LaunchingBrowser", "Launching the Internet Explorer..."},
        {"Dialog_InstallAddins", "OnlyWord2000",
         "Currently, the Word Add-in is only available for Word 2000 and Word XP. Sorry."},
        {"Dialog_LocalizeAdmin", "LanguageFiles", "Language files (*.lng)|*.lng"},
        {"Dialog_LaunchExternalProgram", "Caption", "Launch local program"},
        {"Dialog_SearchForText", "CheckBox_WholeProject", " Whole project"},
        {"ExternalPrograms", "ProgramDoesNotExist",
         "The program defined does not exist.{p}{p}Please, define another program."},
        {"Miscellaneous", "InputNotValid",
         "The value entered is not valid. The value must be bigger than {v1}, and smaller than "
         "{v2}.{p}{p}The default value {v3} will be set."},
        {"KeyEvents", "PageDown", "Page-Down"},
        {"Time", "Minutes", "minutes"},
        {"Languages", "ArabicUAE", "Arabic (UAE)"},
        {"Languages", "Malaysian", "Malay"},
        {"Languages", "RhaetoRomanic", "RhaetoRomanic"},
    };
    // The cases are written with {p}; GetText returns a carriage return for each, so they are
    // replaced before comparing. The {vN} placeholders stay as they are.
    for (const auto& [group, key, text] : cases) {
        QString expected = text;
        expected.replace("{p}", "\r");
        EXPECT_EQ(TextElements::GetText(0, group, key), expected) << group << "/" << key;
    }
}

// German texts are compared as written; none of these cases contains {p}.
TEST_F(TextElementsTest, QuotedGermanTexts) {
    const std::vector<std::tuple<const char*, const char*, QString>> cases = {
        {"Dialog_MorvTreva", "Content", "Inhalt"},
        {"Dialog_MorvTreva", "Agree", "Zustimmung"},
        {"Dialog_MorvTreva", "MyTeams", "Meine Teams"},
        {"Dialog_MorvTreva", "Encyclopdia", "Enzyklopdie"},
        {"Dialog_MorvTreva", "Button_ViewLinkInBrowser", "Diesen Link im Internet-Browser anzeigen"},
        {"Dialog_MorvSettings", "Label_RepeatPassword", "Passwort wiederholen:"},
        {"Dialog_ShowContent", "Label_Engines", "Ressourcen:"},
        {"Dialog_Messages", "LaunchingBrowser", "Der Internet Explorer wird gestartet..."},
        {"Dialog_EditShortCut", "Label_OldShortcuts", "Alter Tastenkürzel:"},
        {"KeyEvents", "OR", "ODER"},
        {"KeyEvents", "Ctrl", "Strg"},
    };
    for (const auto& [group, key, text] : cases)
        EXPECT_EQ(TextElements::GetText(1, group, key), text) << group << "/" << key;
}

// A count of one is told in the singular, in both languages; a language file that translated a
// count's text before its singular had a text of its own keeps its words for one as well.
TEST_F(TextElementsTest, ACountOfOneIsToldInTheSingular) {
    // GetCountText puts the count into {v1} and uses the singular text only for exactly 1. A count
    // of 0 takes the plural, as 2 does.
    const std::vector<std::tuple<int, const char*, qint64, QString>> cases = {
        {0, "NewQuestions", 1, "1 question was downloaded."},
        {0, "NewQuestions", 2, "2 questions were downloaded."},
        {0, "NewQuestions", 0, "0 questions were downloaded."},
        {0, "UpdatedQuestions", 1, "1 question was updated."},
        {0, "UpdatedQuestions", 3, "3 questions were updated."},
        {0, "AnswersUpdated", 1, "1 answer was successfully retrieved. The database was updated."},
        {0, "AnswersUpdated", 2, "2 answers were successfully retrieved. The database was updated."},
        {1, "NewQuestions", 1, "1 Frage wurde heruntergeladen."},
        {1, "UpdatedQuestions", 1, "1 Frage wurde aktualisiert."},
        {1, "UpdatedQuestions", 12, "12 Fragen wurden aktualisiert."},
        {1, "AnswersUpdated", 1, "1 Antwort wurde erfolgreich abgerufen. Die Datenbank wurde aktualisiert."},
        {1, "AnswersUpdated", 2,
         "2 Antworten wurden erfolgreich abgerufen. Die Datenbank wurde aktualisiert."},
    };
    for (const auto& [language, key, count, text] : cases)
        EXPECT_EQ(TextElements::GetCountText(language, "Dialog_MorvTreva", key, count), text)
            << language << " " << key << " " << count;

    // This folder is the default one for language 2, since no provider is set. The file gives
    // NewQuestions no _One text but does give UpdatedQuestions one. For a count of 1 the first
    // keeps the file's plural words and the second takes its _One line.
    const QString folder = programDir() + "/LanguageFiles";
    QDir().mkpath(folder);
    writeFile(folder + "/Plural.lng", "<<Dialog_MorvTreva>>\r\nNewQuestions={v1} kysymysta ladattiin.\r\n"
                                      "UpdatedQuestions={v1} kysymysta paivitettiin.\r\n"
                                      "UpdatedQuestions_One={v1} kysymys paivitettiin.\r\n");
    EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguageFile", "Plural"));
    EXPECT_EQ(TextElements::GetCountText(2, "Dialog_MorvTreva", "NewQuestions", 1), "1 kysymysta ladattiin.");
    EXPECT_EQ(TextElements::GetCountText(2, "Dialog_MorvTreva", "UpdatedQuestions", 1),
              "1 kysymys paivitettiin.");
    // Any count other than 1 uses the base key's text, here with 4 in {v1}.
    EXPECT_EQ(TextElements::GetCountText(2, "Dialog_MorvTreva", "UpdatedQuestions", 4),
              "4 kysymysta paivitettiin.");
    // What the file does not translate is English, in the singular too.
    EXPECT_EQ(TextElements::GetCountText(2, "Dialog_MorvTreva", "AnswersUpdated", 1),
              "1 answer was successfully retrieved. The database was updated.");
}

// Only the English text embeds the program directory at lookup time; the German one names no
// folder.
TEST_F(TextElementsTest, HelpFilesMessageNamesTheProgramFolderInEnglishOnly) {
    EXPECT_EQ(
        TextElements::GetText(0, "Miscellaneous", "HelpFilesNotFound"),
        "Help files not found.\r\rPlease, re-install Treva.NET, or copy the Treva.NET help files in the "
        "program directory \"" +
            Directories::GetProgramDir() + "\" !");
    EXPECT_EQ(TextElements::GetText(1, "Miscellaneous", "HelpFilesNotFound"),
              "Die Hilfe-Dateien konnten nicht gefunden werden.\r\rBitte installieren Sie Treva.NET neu!");
}

// A key that is found but has an empty text comes back whole ("Button_OK"), unlike the not-found
// fallback, which drops the part before the first underscore.
TEST_F(TextElementsTest, AFoundButEmptyTextGivesTheKey) {
    // Only a language number below 0 fills a table without texts.
    EXPECT_EQ(TextElements::GetText(-1, "Dialogs", "Button_OK"), "Button_OK");
    EXPECT_EQ(TextElements::GetText(-1, "Dialog_Main", "Label_SourceLang"), "Label_SourceLang");
}

// Alternating 1, 0, 1 must give German, English and German again, so no table left over from an
// earlier language answers a lookup in another.
TEST_F(TextElementsTest, ALookupInAnotherLanguageReloadsTheTable) {
    EXPECT_EQ(TextElements::GetText(1, "Dialogs", "Button_Close"), "Schließen");
    EXPECT_EQ(TextElements::GetText(0, "Dialogs", "Button_Close"), "Close");
    EXPECT_EQ(TextElements::GetText(1, "Dialogs", "Button_Close"), "Schließen");
}

// The title kind and the language number together pick the title; the order of calls checks that
// the German titles do not outlive a switch to language 0 and back.
TEST_F(TextElementsTest, MessageBoxTitlesFollowTheLanguage) {
    EXPECT_EQ(TextElements::GetMsgBoxTitle(TextElements::TitleQuestion, 1), "Frage");
    EXPECT_EQ(TextElements::GetMsgBoxTitle(TextElements::TitleError, 1), "Fehler");
    // The titles of the first language do not stick once the interface language changes.
    EXPECT_EQ(TextElements::GetMsgBoxTitle(TextElements::TitleQuestion, 0), "Question");
    EXPECT_EQ(TextElements::GetMsgBoxTitle(TextElements::TitleInfo, 0), "Information");
    EXPECT_EQ(TextElements::GetMsgBoxTitle(TextElements::TitleError, 1), "Fehler");
}

// StoreTextElement rewrites its text argument in place. "\r\n" and a lone "\r" each become "{p}",
// and a lone "\n" is kept.
TEST_F(TextElementsTest, StoreTextElementMarksLineBreaksAndKeepsExistingTexts) {
    TextTable table;
    TextElements::NewTextElementTable(table);

    QString text = "one\r\ntwo\rthree\nfour";
    TextElements::StoreTextElement("Dialogs", "Button_OK", text, table, false);
    // A line feed on its own stays; the language-file writer takes care of it.
    EXPECT_EQ(text, "one{p}two{p}three\nfour");
    // Index 2 is "Dialogs" in the built-in order, and Button_OK is its second key, hence
    // FirstIndex + 1.
    const TextGroup& dialogs = table.Groups.at(2);
    ASSERT_EQ(dialogs.Name, "Dialogs");
    EXPECT_EQ(table.Elements.at(dialogs.FirstIndex + 1).Text, "one{p}two{p}three\nfour");

    // With false, a text already present is left alone; only true overwrites it.
    QString other = "other";
    TextElements::StoreTextElement("Dialogs", "Button_OK", other, table, false);
    EXPECT_EQ(table.Elements.at(dialogs.FirstIndex + 1).Text, "one{p}two{p}three\nfour");
    TextElements::StoreTextElement("Dialogs", "Button_OK", other, table, true);
    EXPECT_EQ(table.Elements.at(dialogs.FirstIndex + 1).Text, "other");

    // A copy taken before the calls, so the loop below can show that none of the three rejected
    // stores changed any element.
    const TextTable before = table;
    QString ignored = "x";
    TextElements::StoreTextElement("NoSuchGroup", "Button_OK", ignored, table, true);
    TextElements::StoreTextElement("Dialogs", "NoSuchKey", ignored, table, true);
    TextElements::StoreTextElement("Dialogs", "Caption", ignored, table, true); // only Dialog_Main has it
    for (qsizetype i = 0; i < table.Elements.size(); ++i)
        EXPECT_EQ(table.Elements.at(i).Text, before.Elements.at(i).Text);
}

// NewTextElementTable gives the English defaults' keys in the same order and group count, but
// every text empty.
TEST_F(TextElementsTest, NewTableHasEveryKeyWithoutText) {
    TextTable english;
    TextElements::FillDefaultTexts(0, english);
    TextTable fresh;
    TextElements::NewTextElementTable(fresh);
    ASSERT_EQ(fresh.Elements.size(), english.Elements.size());
    for (qsizetype i = 0; i < fresh.Elements.size(); ++i) {
        EXPECT_EQ(fresh.Elements.at(i).Key, english.Elements.at(i).Key);
        EXPECT_TRUE(fresh.Elements.at(i).Text.isEmpty());
    }
    ASSERT_EQ(fresh.Groups.size(), english.Groups.size());
}

// For a built-in language LoadTextElements fills the table from the built-in rows and leaves the
// file name, header and report arguments as the caller passed them.
TEST_F(TextElementsTest, BuiltInLanguagesLeaveFileNameHeaderAndReportAlone) {
    TextTable table;
    QString fileName = "untouched";
    QString header = "head";
    QString report;
    TextElements::LoadTextElements(1, fileName, table, header, report);
    EXPECT_EQ(fileName, "untouched");
    EXPECT_EQ(header, "head");
    EXPECT_TRUE(report.isEmpty());
    EXPECT_EQ(table.Elements.size(), BuiltInKeyCount());
}

// MessageText returns a reference that can be assigned and appended to. ResetState brings the menu
// language back to 0 and empties that text.
TEST_F(TextElementsTest, ProcessWideStateCanBeReset) {
    TextElements::SetCurrentMenuLanguage(1);
    TextElements::MessageText() = "prepared";
    TextElements::MessageText() += " and appended";
    EXPECT_EQ(TextElements::CurrentMenuLanguage(), 1);
    EXPECT_EQ(TextElements::MessageText(), "prepared and appended");
    TextElements::ResetState();
    EXPECT_EQ(TextElements::CurrentMenuLanguage(), 0);
    EXPECT_TRUE(TextElements::MessageText().isEmpty());
}

// GetLangID finds a "LanguageID" line in any case, with ':' or '=' and blanks around the number.
// The number must be followed by a line break on the same line: "LanguageID: 1036" without CR LF
// gives 0, as does a number on the next line or a header without such a line.
TEST_F(TextElementsTest, LanguageIdIsReadFromTheHeaderLine) {
    const std::vector<std::pair<QString, int>> cases = {
        {"Treva.net language file\r\nLanguageID: 1036\r\n", 1036},
        {"languageid=3082\r\n", 3082},
        {"LanguageID:  1031  \r\nNotes:\r\n", 1031},
        {"LanguageID: 1036", 0},
        {"LanguageID:\r\n1036\r\n", 0},
        {"Translator: Anne\r\n", 0},
        {"", 0},
    };
    for (const auto& [header, id] : cases)
        EXPECT_EQ(TextElements::GetLangID(header), id) << header.toStdString();
}

} // namespace
