/*
 * Tests how the add-in starts in a test word processor host: its registration, the template it
 * loads, and the menu, toolbar and icons bar it builds. Most tests call `startWord`, optionally
 * with a host version. Versions before ten take a separate path that builds a hidden icons bar to
 * get the button pictures from. Settings saved before start decide the toolbar's content, its
 * visibility and the chosen source language. The interface language at first start follows the
 * user's locale. The later tests reach the add-in object directly to drive shutdown,
 * disconnection, reconnection and calls by name, and check that the template ends marked saved so
 * the host offers no save prompt.
 */
#include "tests/Add-ins/Word/WordAddinFixture.h"

#include "Add-ins/Word/InterfaceWord.h"
#include "tests/support/MessageBoxRecorder.h"

#include <QFileInfo>
#include <QTemporaryFile>

namespace {

using Word::ControlText;

// A separate name for grouping only. All setup comes from `WordAddinTest`.
class WordStartupTest : public WordAddinTest {};

QString registryValue(Registry::Root root, const QString& path, const QString& name = QString()) {
    const auto key = Registry::Key::Open(root, path);
    const auto value = key ? key->Query(name) : std::nullopt;
    // A missing key and a missing value give the same result, so tests cannot tell the two apart.
    if (!value)
        return "<none>";
    // Only DWORD values are formatted. Every other type is returned as its text.
    return value->type == Registry::ValueType::DWord ? "dword:" + QString::number(value->dword) : value->text;
}

// Registration runs in the fixture, so the keys are checked first and removal is tested after.
TEST_F(WordStartupTest, RegistrationMakesTheAddinOneTheWordProcessorLoadsAtItsStart) {
    using Registry::Root;
    const QString clsid = "{8B7A1085-3BA5-4B26-A46D-9C41E2DF3B9C}";
    // The ProgID leads to the class id, and the class id's in-process server is the library file
    // itself.
    EXPECT_EQ(registryValue(Root::ClassesRoot, "Trevanet.InterfaceWord\\CLSID"), clsid);
    EXPECT_EQ(registryValue(Root::ClassesRoot, "CLSID\\" + clsid + "\\InprocServer32"), libraryFile());
    const QString addin = "Software\\Microsoft\\Office\\Word\\Addins\\Trevanet.InterfaceWord";
    EXPECT_EQ(registryValue(Root::CurrentUser, addin, "FriendlyName"), "Treva.NET");
    EXPECT_EQ(registryValue(Root::CurrentUser, addin, "Description"), "");
    // LoadBehavior 3 is the value that makes the host load the add-in at its start.
    EXPECT_EQ(registryValue(Root::CurrentUser, addin, "LoadBehavior"), "dword:3");

    // Unregistering removes the ProgID, the class and the add-in key, but leaves the shared Addins
    // parent key.
    EXPECT_EQ(WordAddinServer::UnregisterServer(), Com::S_OK);
    EXPECT_FALSE(Registry::Key::Open(Root::ClassesRoot, "Trevanet.InterfaceWord"));
    EXPECT_FALSE(Registry::Key::Open(Root::ClassesRoot, "CLSID\\" + clsid));
    EXPECT_FALSE(Registry::Key::Open(Root::CurrentUser, addin));
    EXPECT_TRUE(Registry::Key::Open(Root::CurrentUser, "Software\\Microsoft\\Office\\Word\\Addins"));
    // A second unregistration finds nothing to remove and still reports success.
    EXPECT_EQ(WordAddinServer::UnregisterServer(), Com::S_OK) << "nothing to remove is no failure";
    // An empty library path cannot be registered.
    EXPECT_EQ(WordAddinServer::RegisterServer(QString()), Com::SELFREG_E_CLASS);

    WordTestHost word;
    // With the registration gone, the host's start reports 0.
    EXPECT_EQ(word.Start(&WordAddinServer::GetClassObject), 0);
}

// An old copy in the start-up folder and two add-in entries differing only in case must all give
// way to one template.
TEST_F(WordStartupTest, StartLoadsTheTemplateOnceRemovesOldCopiesAndMarksItSaved) {
    // An old copy in the start-up folder, and two entries of an earlier installation.
    writeFile(wordFolder() + "/Startup/Trevanet.dot", "old");
    const QString oldFolder = programDir() + "/old";
    QDir().mkpath(oldFolder);
    // Two copies whose names differ only in case are made, so the template search must match names
    // without regard to case.
    QFile::copy(addinFolder() + "/Trevanet.dot", oldFolder + "/trevanet.DOT");
    QFile::copy(addinFolder() + "/Trevanet.dot", oldFolder + "/Trevanet.dot");
    host = std::make_unique<WordTestHost>("10.0.6612", wordFolder());
    ASSERT_TRUE(host->AddAddIn(oldFolder + "/trevanet.DOT", true));
    ASSERT_TRUE(host->AddAddIn(oldFolder + "/Trevanet.dot", true));
    // 1 is the start result the other tests require before they go on.
    ASSERT_EQ(host->Start(&WordAddinServer::GetClassObject), 1);

    // The old start-up copy must be deleted, not merely left unloaded.
    EXPECT_FALSE(QFileInfo::exists(wordFolder() + "/Startup/Trevanet.dot"));
    const QList<Word::ObjectId> addins = host->AddIns();
    ASSERT_EQ(addins.size(), 1);
    EXPECT_EQ(host->AddInName(addins[0]), "Trevanet.dot");
    EXPECT_EQ(addinTemplate(), addins[0]);
    // Loading marks the template saved, so the host does not ask about it when it closes.
    EXPECT_TRUE(host->TemplateSaved(addinTemplate()));
    // Exactly one event sink shows that the add-in listens to application events, and did not
    // connect twice.
    EXPECT_EQ(host->EventSinks(), 1) << "the add-in listens to the application's events";
    host->ActivateWindow();
    // The window is activated first so that Quit runs while the host is in its usual active state.
    EXPECT_EQ(host->Quit(), QStringList()) << "closing offers to save no template";
}

// Austrian German is set as the default locale, so the first start writes MenuLanguage 1 for the
// German interface.
TEST_F(WordStartupTest, FirstStartStoresTheInterfaceLanguageOfTheUsersLocaleAndTheSavingMode) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Austria));
    startWord();
    // The value is both stored and applied to the running text module.
    EXPECT_EQ(addinSetting("MenuLanguage"), "1");
    EXPECT_EQ(TextElements::CurrentMenuLanguage(), 1);
    const auto general = Registry::Key::Open(Registry::Root::CurrentUser, "Software\\TrevanetDOT\\General");
    ASSERT_TRUE(general);
    EXPECT_TRUE(general->Query("SavingMode"));
    // The third popup item's German caption shows that menus were built in the stored language.
    EXPECT_EQ(host->ControlCaptions(popup()).value(2), "&Optionen");
    // The program's own store is untouched.
    EXPECT_FALSE(Registry::Key::Open(Registry::Root::CurrentUser, "Software\\Treva.net1"));
}

// The add-in's entry comes last on the main menu bar.
TEST_F(WordStartupTest, MenuEntryHoldsTheFiveCommandsWithTheirKeys) {
    startWord();
    const Word::ObjectId menuBar = host->BarNamed("Menu Bar");
    EXPECT_EQ(host->ControlCaptions(menuBar).last(), "&Treva.NET");
    const QList<Word::ObjectId> items = host->Controls(popup());
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(host->ControlCaptions(popup()), QStringList({"&Activate Treva.NET", "&Search selection",
                                                           "&Options", "&Help", "&About Treva.NET..."}));
    EXPECT_EQ(host->ControlActions(popup()), QStringList({"ActivateTrevaNET", "SearchSelection",
                                                          "ShowOptions", "StartHelp", "AboutTrevanet"}));
    // "About" has no shortcut, so its expected text is empty.
    const QStringList keys = {"Alt+Ctrl+Shift+T", "Alt+Ctrl+Shift+S", "Alt+Ctrl+Shift+O", "Alt+Ctrl+Shift+F1",
                              ""};
    // A group line begins before each of the first three items and not before the last two.
    const QList<bool> groups = {true, true, true, false, false};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(host->GetControlText(items[i], ControlText::ShortcutText), keys[i]) << i;
        // Each tooltip repeats its item's caption.
        EXPECT_EQ(host->GetControlText(items[i], ControlText::TooltipText),
                  host->GetControlText(items[i], ControlText::Caption));
        EXPECT_EQ(host->BeginGroup(items[i]), groups[i]) << i;
    }
    // Pictures where the add-in has them; "About" shows its caption only.
    for (int i = 0; i < 4; ++i) {
        // The first four items show both a picture and a caption.
        EXPECT_FALSE(host->Face(items[i]).isNull()) << i;
        EXPECT_EQ(host->ButtonStyle(items[i]), Word::ButtonIconAndCaption) << i;
    }
    EXPECT_EQ(host->ButtonStyle(items[4]), Word::ButtonCaption);
}

// The default toolbar is docked at the top and shown, with protection 1.
TEST_F(WordStartupTest, DefaultToolbarHoldsActivationLanguagesAndThreeCommands) {
    startWord();
    ASSERT_TRUE(toolbar());
    EXPECT_TRUE(host->BarVisible(toolbar()));
    EXPECT_EQ(host->BarPosition(toolbar()), Word::BarTop);
    EXPECT_EQ(host->BarProtection(toolbar()), 1);
    // The empty action is the ">" caption between the two language combos.
    EXPECT_EQ(host->ControlActions(toolbar()),
              QStringList({"ActivateTrevaNET", "SaveSourceLang", "", "SaveTargetLang", "SearchSelection",
                           "ShowOptions", "StartHelp"}));
    const QList<Word::ObjectId> controls = host->Controls(toolbar());
    EXPECT_EQ(host->ControlType(controls[1]), Word::ControlComboBox);
    EXPECT_TRUE(host->BeginGroup(controls[1]));
    EXPECT_EQ(host->GetControlText(controls[1], ControlText::TooltipText), "Source language");
    EXPECT_EQ(host->GetControlText(controls[1], ControlText::Tag), "SaveSourceLang");
    // Entry 2 is text only, with no picture.
    EXPECT_EQ(host->GetControlText(controls[2], ControlText::Caption), ">");
    EXPECT_EQ(host->ButtonStyle(controls[2]), Word::ButtonCaption);
    EXPECT_FALSE(host->BeginGroup(controls[3]));
    EXPECT_EQ(host->GetControlText(controls[3], ControlText::TooltipText), "Target language");
    for (const int i : {0, 4, 5, 6})
        EXPECT_EQ(host->ButtonStyle(controls[i]), Word::ButtonIcon) << i;
    // The combos list the languages by name, nothing chosen.
    const QStringList languages = host->ComboItems(controls[1]);
    EXPECT_GT(languages.size(), 50);
    EXPECT_TRUE(languages.contains("German"));
    EXPECT_EQ(host->ComboItems(controls[3]), languages);
    // ListIndex 0 means no item is chosen, since the items are numbered from 1.
    EXPECT_EQ(host->ListIndex(controls[1]), 0);
    EXPECT_EQ(host->StatusBar(), "");
}

// Each case saves the toolbar's content, its visibility and the source language, then starts a
// fresh host.
TEST_F(WordStartupTest, ToolbarFollowsTheSettings) {
    struct Case {
        QString content;
        QString visible;
        QString source;
        QStringList actions;
        bool shown;
        bool sourceChosen;
    };
    // These four controls always lead the toolbar. The saved content only decides what follows
    // them.
    const QStringList fixed = {"ActivateTrevaNET", "SaveSourceLang", "", "SaveTargetLang"};
    // Unknown commands are dropped, and empty content gives the default three commands. "False"
    // hides the bar, "7" chooses German, and "0", a non-number or 999999 chooses nothing.
    const std::vector<Case> cases = {
        {"StartHelp|NoSuchCommand", "True", "0", fixed + QStringList{"StartHelp"}, true, false},
        {"AboutTrevanet|SearchSelection", "True", "7",
         fixed + QStringList{"AboutTrevanet", "SearchSelection"}, true, true},
        {"", "False", "not a number", fixed + QStringList{"SearchSelection", "ShowOptions", "StartHelp"},
         false, false},
        {"", "True", "999999", fixed + QStringList{"SearchSelection", "ShowOptions", "StartHelp"}, true,
         false},
    };
    for (const Case& c : cases) {
        saveAddinSetting("ToolbarContent", c.content);
        saveAddinSetting("ToolbarVisible", c.visible);
        saveAddinSetting("SourceLang", c.source);
        startWord();
        EXPECT_EQ(host->ControlActions(toolbar()), c.actions) << c.content.toStdString();
        EXPECT_EQ(host->BarVisible(toolbar()), c.shown) << c.visible.toStdString();
        // ListIndex is 1-based, so the chosen item's name is at `chosen - 1` in the list.
        const int chosen = host->ListIndex(toolbarControl("SaveSourceLang"));
        EXPECT_EQ(chosen > 0, c.sourceChosen) << c.source.toStdString();
        if (c.sourceChosen) {
            // The chosen item must be German, matching the saved "7".
            EXPECT_EQ(host->ComboItems(toolbarControl("SaveSourceLang")).value(chosen - 1), "German");
        }
        host.reset();
    }
}

// Installing twice must neither duplicate the popup nor the toolbar.
TEST_F(WordStartupTest, InstallingTwiceLeavesOnePopupAndOneToolbar) {
    startWord();
    Menu::InstallMenus(*host, Menu::MenuAndToolbar, true);
    Menu::InstallMenus(*host, Menu::MenuAndToolbar, true);
    EXPECT_EQ(host->ControlCaptions(host->BarNamed("Menu Bar")).count("&Treva.NET"), 1);
    int toolbars = 0;
    for (const Word::ObjectId bar : host->CommandBars())
        toolbars += host->BarName(bar).compare("treva.net", Qt::CaseInsensitive) == 0;
    EXPECT_EQ(toolbars, 1);
    // Rebuilding the menus leaves the template marked saved.
    EXPECT_TRUE(host->TemplateSaved(addinTemplate()));
    // A menu-only install leaves the existing toolbar in place.
    Menu::InstallMenus(*host, Menu::MenuOnly, true);
    EXPECT_TRUE(Menu::MainMenuEntryExists(*host));
    EXPECT_TRUE(Menu::ToolbarExists(*host));
}

// Without Trevanet.dot in the add-in folder, there is no template id, no menu and no toolbar.
TEST_F(WordStartupTest, WithoutItsTemplateTheAddinBuildsNothing) {
    QFile::remove(addinFolder() + "/Trevanet.dot");
    startWord();
    EXPECT_EQ(addinTemplate(), 0);
    EXPECT_FALSE(Menu::MainMenuEntryExists(*host));
    EXPECT_FALSE(Menu::ToolbarExists(*host));
}

// Only an add-in key whose ProgID matches exactly in case is taken as the add-in.
TEST_F(WordStartupTest, AnAddinEntryWhoseProgIdDiffersInCaseIsNotTheAddin) {
    WordAddinServer::UnregisterServer();
    // The same class under a ProgID of other case.
    ASSERT_TRUE(
        Com::RegisterInprocServer(WordAddinIdentity::ClassId, "trevanet.interfaceword", "x", libraryFile()));
    // The add-in key is written by hand with the lower-case ProgID and load behavior 3.
    const auto key = Registry::Key::Create(
        Registry::Root::CurrentUser, "Software\\Microsoft\\Office\\Word\\Addins\\trevanet.interfaceword");
    ASSERT_TRUE(key->SetValue("LoadBehavior", Registry::Value::DWord(3)));
    startWord();
    // The add-in folder cannot be found, so no template is loaded.
    EXPECT_EQ(AddinStartup::GetAddinFolder(*host), "");
    EXPECT_EQ(addinTemplate(), 0);
}

// A line with /n, /N, /nologo or the path of an existing file means a start that opens or makes a
// document, and then no menus are built.
TEST_F(WordStartupTest, WordProcessorsBeforeTenBuildMenusOnlyOnAPlainStart) {
    struct Case {
        QString line;
        bool menus;
    };
    QTemporaryFile document;
    ASSERT_TRUE(document.open());
    // /t, a file that does not exist, an unclosed quote and an empty line all still count as a
    // plain start.
    const std::vector<Case> cases = {
        {"\"C:/Office/WINWORD.EXE\"", true},
        {"winword", true},
        {"winword /n", false},
        {"winword /N", false},
        {"\"winword\"   /nologo", false},
        {"winword " + document.fileName(), false},
        {"\"C:/Office/WINWORD.EXE\" \"" + document.fileName() + "\"", false},
        {"winword /t", true},
        {"winword no-such-file.doc", true},
        {"\"unclosed /n", true},
        {"", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddinStartup::CheckWordCommandLine(c.line), c.menus) << c.line.toStdString();
    // Called without a line, the check reads this process's own command line.
    EXPECT_FALSE(AddinStartup::GetCommandLineText().isEmpty());
    // This test's own command line has no such argument.
    EXPECT_TRUE(AddinStartup::CheckWordCommandLine());
}

// Host version 9.0.3821 takes the path for versions before ten, which builds a TrevanetIcons bar
// in the template.
TEST_F(WordStartupTest, BeforeTenTheFacesComeFromTheIconsBarOfTheTemplate) {
    startWord("9.0.3821");
    const Word::ObjectId icons = host->BarNamed("TrevanetIcons");
    ASSERT_TRUE(icons);
    EXPECT_EQ(host->ControlActions(icons),
              QStringList({"ActivateTrevaNET", "SearchSelection", "ShowOptions", "StartHelp"}));
    EXPECT_FALSE(host->BarVisible(icons));
    EXPECT_EQ(host->BarPosition(icons), Word::BarFloating);
    // Protection 31 on the hidden floating bar keeps the user from changing it.
    EXPECT_EQ(host->BarProtection(icons), 31);
    // A scratch document was made and closed, the picture files are gone.
    EXPECT_EQ(host->DocumentCount(), 0);
    // Exactly one undo clear and screen updating on again show that the scratch work left no
    // trace.
    EXPECT_EQ(host->UndoClears(), 1);
    EXPECT_TRUE(host->ScreenUpdating());
    EXPECT_TRUE(QDir(addinFolder()).entryList({"*.bmp"}).isEmpty());
    // The template is saved once, after the icons bar was built.
    EXPECT_EQ(host->SaveCount(addinTemplate()), 1);

    const QList<Word::ObjectId> items = host->Controls(popup());
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(host->Face(items[i]).isNull()) << i;
        // Each popup picture is the same as the one at the same place on the icons bar.
        EXPECT_EQ(host->Face(items[i]), host->Face(host->Controls(icons)[i])) << i;
    }
    EXPECT_EQ(host->ButtonStyle(items[4]), Word::ButtonCaption);

    // Later builds take the faces from the bar without making it again.
    Menu::InstallMenus(*host, Menu::MenuAndToolbar, true);
    // A second install reuses the bar, so neither the save count nor the undo count grows.
    EXPECT_EQ(host->SaveCount(addinTemplate()), 1);
    EXPECT_EQ(host->UndoClears(), 1);
    EXPECT_FALSE(host->Face(host->Controls(popup())[1]).isNull());
    EXPECT_EQ(host->Quit(), QStringList());
}

// A document open before start must survive the building of the icons bar.
TEST_F(WordStartupTest, IconsBarBuiltWithADocumentOpenKeepsIt) {
    host = std::make_unique<WordTestHost>("9.0.3821", wordFolder());
    host->SetDocument("text", 0, 0);
    ASSERT_EQ(host->Start(&WordAddinServer::GetClassObject), 1);
    // The open document stays, unchanged, and no scratch document is left beside it.
    EXPECT_EQ(host->DocumentCount(), 1);
    EXPECT_EQ(host->DocumentText(), "text");
    EXPECT_EQ(host->Controls(host->BarNamed("TrevanetIcons")).size(), 4);
}

// The saved content lists actions joined by '|', with an empty field for the ">" caption.
TEST_F(WordStartupTest, ToolbarContentIsWrittenInTheFormItIsRead) {
    startWord();
    Menu::SaveToolbarContent(*host);
    // This text is the toolbar's default content as read by `InstallMenus`.
    EXPECT_EQ(addinSetting("ToolbarContent"),
              "ActivateTrevaNET|SaveSourceLang||SaveTargetLang|SearchSelection|ShowOptions|StartHelp");
    saveAddinSetting("ToolbarContent", "StartHelp|ActivateTrevaNET");
    Menu::InstallMenus(*host, Menu::ToolbarOnly, true);
    // The saved list follows the four fixed controls, so ActivateTrevaNET appears twice.
    EXPECT_EQ(host->ControlActions(toolbar()),
              QStringList({"ActivateTrevaNET", "SaveSourceLang", "", "SaveTargetLang", "StartHelp",
                           "ActivateTrevaNET"}));
}

// Editing opens the bar with protection 0. Hiding it again restores protection 31.
TEST_F(WordStartupTest, IconsBarCanBeShownForEditingAndHiddenAgain) {
    startWord("9.0.3821");
    const Word::ObjectId icons = host->BarNamed("TrevanetIcons");
    Menu::ShowIconsBarForEditing(*host);
    EXPECT_TRUE(host->BarVisible(icons));
    EXPECT_EQ(host->BarProtection(icons), 0);
    Menu::HideIconsBar(*host);
    EXPECT_FALSE(host->BarVisible(icons));
    EXPECT_EQ(host->BarProtection(icons), 31);
}

// Showing the toolbar creates it again when it was deleted, but hiding it does not.
TEST_F(WordStartupTest, ShowingTheToolbarBuildsItWhenItIsMissing) {
    startWord();
    Menu::ShowToolbar(*host, false);
    EXPECT_FALSE(host->BarVisible(toolbar()));
    Menu::ShowToolbar(*host, true);
    EXPECT_TRUE(host->BarVisible(toolbar()));
    ASSERT_TRUE(host->DeleteCommandBar(toolbar()));
    // With the bar deleted, a request to hide it creates nothing.
    Menu::ShowToolbar(*host, false);
    EXPECT_FALSE(Menu::ToolbarExists(*host));
    // A request to show it builds the bar again and shows it.
    Menu::ShowToolbar(*host, true);
    ASSERT_TRUE(Menu::ToolbarExists(*host));
    EXPECT_TRUE(host->BarVisible(toolbar()));
}

// Each event is run with the template first marked unsaved.
TEST_F(WordStartupTest, ShutdownAndRemovalMarkTheTemplateSaved) {
    startWord();
    Word::IWordAddin* addin = host->AddinObject("Trevanet.InterfaceWord");
    ASSERT_TRUE(addin);
    // Beginning shutdown and a user-closed disconnection mark the template saved. A disconnection
    // because the host shuts down does not.
    const struct {
        std::function<void()> event;
        bool saved;
    } cases[] = {
        {[&] { addin->OnBeginShutdown(); }, true},
        {[&] { addin->OnDisconnection(Word::UserClosed); }, true},
        {[&] { addin->OnDisconnection(Word::HostShutdown); }, false},
    };
    for (const auto& c : cases) {
        host->SetTemplateSaved(addinTemplate(), false);
        c.event();
        EXPECT_EQ(host->TemplateSaved(addinTemplate()), c.saved);
    }
    host->SetTemplateSaved(addinTemplate(), false);
    // Even after the last case leaves the template unsaved, quitting brings no prompt.
    EXPECT_EQ(host->Quit(), QStringList()) << "the add-in's end marks it saved";
}

// When the host refuses deletions, each failed removal shows a message in the language it was
// given, 0 for the menu and 1 for the toolbar.
TEST_F(WordStartupTest, AMenuOrToolbarTheWordProcessorWillNotDeleteIsReported) {
    startWord();
    host->RefusesDeletions = true;
    MessageBoxRecorder boxes;
    // The second argument picks the language of the failure message.
    Menu::RemoveMainMenuEntry(*host, 0);
    Menu::RemoveToolbar(*host, 1);
    // The message texts are looked up the same way the add-in looks them up, so the check does not
    // depend on their wording.
    EXPECT_EQ(boxes.texts, QStringList({TextElements::GetText(0, "Menu", "DeletionFailed"),
                                        TextElements::GetText(1, "Menu", "DeletionFailed")}));
    EXPECT_NE(popup(), 0);
    EXPECT_NE(toolbar(), 0);
    host->RefusesDeletions = false;
    // Once deletion is allowed, the popup goes away and no further message is shown.
    Menu::RemoveMainMenuEntry(*host, 0);
    EXPECT_EQ(popup(), 0);
    EXPECT_EQ(boxes.texts.size(), 2);
}

// Starting in German fills the language lists in the order of the German names.
TEST_F(WordStartupTest, AReconnectedAddinReadsItsListsAsAFreshlyLoadedOneDoes) {
    saveAddinSetting("MenuLanguage", "1");
    startWord();
    // The toolbar's lists were filled in German, in the order of the German names.
    const int french = 12;
    // This is where French, language 12, stands in the German list.
    const int germanPosition = Language::FindLanguageListIndex(french);
    Word::IWordAddin* addin = host->AddinObject("Trevanet.InterfaceWord");
    ASSERT_TRUE(addin);
    addin->OnDisconnection(Word::UserClosed);
    // Reconnecting the same object must succeed, just as a fresh load would.
    ASSERT_EQ(addin->OnConnection(host.get()), Com::S_OK);
    // Lists kept from before were filled in the language the session starts with.
    Language::FillLanguageTable(0, 0, false);
    const QList<LanguageRecord>& english = Language::LanguageDisplayList();
    int englishPosition = -1;
    // The search starts at 1, so entry 0 is never matched.
    for (qsizetype i = 1; i < english.size(); ++i)
        if (english.at(i).LCID == french)
            englishPosition = int(i);
    // The two orders must differ here, or the check could not tell which list the lookup used.
    ASSERT_NE(englishPosition, germanPosition);
    EXPECT_EQ(Language::FindLanguageListIndex(french), englishPosition);
}

// Names are matched exactly. A wrong case or an extra letter is refused as unknown.
TEST_F(WordStartupTest, UnknownMethodsAreRefusedByName) {
    startWord();
    Word::IWordAddin* addin = host->AddinObject("Trevanet.InterfaceWord");
    EXPECT_EQ(addin->Invoke("NoSuchMethod"), Com::DISP_E_UNKNOWNNAME);
    EXPECT_EQ(addin->Invoke("activatetrevanetx"), Com::DISP_E_UNKNOWNNAME);
    // A method name that exists is called, and the sink count stays 1, so calling it again adds no
    // second sink.
    EXPECT_EQ(addin->Invoke("ActivateEventHandling"), Com::S_OK);
    EXPECT_EQ(host->EventSinks(), 1);
}

} // namespace
