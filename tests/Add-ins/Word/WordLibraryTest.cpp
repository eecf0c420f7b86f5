/*
 * Loads the built add-in library the way the host and the installed program do, with dlopen, and
 * checks the files, exports, registration and messages. `runEntryPoint` opens the library, runs
 * one exported registration function on a worker thread, and closes the library again, so each
 * call starts from a fresh load. The main test goes through the whole path: it registers, starts a
 * test word processor that loads the add-in, searches and activates, checks which registry store
 * holds the settings, and then unregisters. The `receiver` field lives in the fixture so that
 * `TearDown` can destroy it before the base fixture's own teardown runs.
 */
#include "tests/Add-ins/Word/WordAddinFixture.h"

#include "common/Directories.h"
#include "desktop/AddinFiles.h"

#include <QFileInfo>

#include <dlfcn.h>

#include <thread>

namespace {

// The built library, loaded the way the word processor and the program load it.
class WordLibraryTest : public TrevaTest {
protected:
    // The receiver is destroyed first, so it is gone before the base fixture tears down whatever
    // it set up.
    void TearDown() override {
        receiver.reset();
        TrevaTest::TearDown();
    }

    // The path comes from a build definition, so every test loads the same built file.
    static QString library() { return QStringLiteral(TREVA_WORD_LIBRARY); }

    // Runs a registration entry point on a worker thread, as the program does.
    static Com::HRESULT runEntryPoint(const char* name) {
        // `RTLD_LOCAL` keeps the library's symbols out of the global namespace, so the test's own
        // copies of shared code cannot be bound in their place. `RTLD_NOW` makes any unresolved
        // symbol fail the open at once.
        void* handle = dlopen(QFile::encodeName(library()).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return Com::E_FAIL;
        // A library that lacks the requested symbol gives a null entry, and the result then stays
        // `E_FAIL`.
        auto entry = reinterpret_cast<Com::DllRegisterServerFunction>(dlsym(handle, name));
        Com::HRESULT result = Com::E_FAIL;
        if (entry) {
            // `result` is captured by reference, which is sound only because `join` returns before
            // it is read.
            std::thread worker([&] { result = entry(); });
            worker.join();
        }
        // The handle is closed on both paths, so each call ends with one open matched by one
        // close.
        dlclose(handle);
        return result;
    }

    // Created by the main test, and reset in `TearDown` even when an assertion ended that test
    // early.
    std::unique_ptr<CopyData::Receiver> receiver;
};

// Each of the three library builds must sit in the program's build folder beside `Trevanet.dot`,
// and its type library must name the add-in's class id.
TEST_F(WordLibraryTest, FilesLieWhereTheInstallationLooksForThem) {
    const QString programFolder = QStringLiteral(TREVA_PROGRAM_BUILD_DIR);
    for (const QString& file :
         {AddinFiles::WordLibrary2000, AddinFiles::WordLibraryXP, AddinFiles::WordLibrary2003}) {
        const QString path = programFolder + "/" + file;
        EXPECT_TRUE(QFileInfo(path).isFile()) << path.toStdString();
        EXPECT_TRUE(QFileInfo(QFileInfo(path).absolutePath() + "/Trevanet.dot").isFile())
            << path.toStdString();
        EXPECT_EQ(Directories::GetClassIdFromTypeLib(path, AddinFiles::WordClass),
                  Com::IdText(WordAddinIdentity::ClassId));
    }
    EXPECT_TRUE(QFileInfo(programFolder + "/" + AddinFiles::Word97Template).isFile());
    // Comparing canonical paths makes `library()` resolve to the same file as the
    // `WordLibrary2000` entry, even when one of the two paths goes through a link.
    EXPECT_EQ(QFileInfo(library()).canonicalFilePath(),
              QFileInfo(programFolder + "/" + AddinFiles::WordLibrary2000).canonicalFilePath());
}

// The library is opened without running any of its code, and `dlerror` explains a failed open.
TEST_F(WordLibraryTest, OnlyTheFourEntryPointsAreExported) {
    void* handle = dlopen(QFile::encodeName(library()).constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(handle) << dlerror();
    // All four registration and class-object entry points must resolve by their plain names.
    for (const char* name :
         {"DllGetClassObject", "DllCanUnloadNow", "DllRegisterServer", "DllUnregisterServer"})
        EXPECT_TRUE(dlsym(handle, name)) << name;
    // The library's own copies of the shared modules stay inside it.
    for (const char* name : {"_ZN8SendData17GetMainProgramDirEv", "_ZN9Variables14SetSettingsKeyERK7QString",
                             "_ZN12TextElements19CurrentMenuLanguageEv", "_ZN3Com10LockModuleEv"})
        EXPECT_FALSE(dlsym(handle, name)) << name;
    // Closed only after the last lookup, because `dlsym` results are bound to the open handle.
    dlclose(handle);
}

// Runs the whole life of the add-in: register, load, search, activate, quit and unregister.
TEST_F(WordLibraryTest, TheRegisteredLibrarySearchesTheSelectionAndActivatesTheProgram) {
    ASSERT_EQ(runEntryPoint("DllRegisterServer"), Com::S_OK);
    EXPECT_TRUE(Directories::IsComponentRegistered(library(), "InterfaceWord"));

    // The receiver plays the main program's window under the name the add-in sends to, and the spy
    // records each message it receives.
    receiver = std::make_unique<CopyData::Receiver>("DS Treva.NET");
    QSignalSpy received(receiver.get(), &CopyData::Receiver::Received);
    // Host version 10.0.6612 takes the branch for versions 10 and later, so no icons bar is built
    // at start.
    WordTestHost word("10.0.6612", programDir() + "/Word");
    ASSERT_EQ(word.Start(), 1) << word.LoadErrors().join("; ").toStdString();

    Word::ObjectId source = 0;
    Word::ObjectId target = 0;
    Word::ObjectId activate = 0;
    const Word::ObjectId toolbar = word.BarNamed("Treva.NET");
    ASSERT_TRUE(toolbar);
    // Controls are found by their OnAction macro name, not by their position on the toolbar.
    for (const Word::ObjectId control : word.Controls(toolbar)) {
        const QString action = word.GetControlText(control, Word::ControlText::OnAction);
        if (action == "SaveSourceLang")
            source = control;
        else if (action == "SaveTargetLang")
            target = control;
        else if (action == "ActivateTrevaNET")
            activate = control;
    }
    ASSERT_TRUE(source && target && activate);
    // Combo items are numbered from 1, so the 0-based `indexOf` result is raised by one.
    ASSERT_TRUE(word.ChooseComboItem(source, int(word.ComboItems(source).indexOf("German")) + 1));
    ASSERT_TRUE(word.ChooseComboItem(target, int(word.ComboItems(target).indexOf("English")) + 1));

    // A collapsed caret at offset 6 lies inside "Haus", which runs from offset 4 to 7, so the word
    // under the caret is the term.
    word.SetDocument("Das Haus steht", 6, 6);
    // 1875 is 1792 (Alt+Ctrl+Shift) plus 83 ('S'), the shortcut bound to SearchSelection.
    ASSERT_TRUE(word.PressKey(1875));
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 1; }, 5000));
    // The message holds the term, then each language code after a 0x02, then 0x01 and the search
    // tag.
    EXPECT_EQ(received.at(0).at(0).toByteArray(), bytes("Haus\x02"
                                                        "deu\x02"
                                                        "eng\x01"
                                                        "2\0"));

    ASSERT_TRUE(word.ClickControl(activate));
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 2; }, 5000));
    // The activation message carries no term or codes, only 0x01 and a tag that differs from the
    // search's.
    EXPECT_EQ(received.at(1).at(0).toByteArray(), bytes("\x01"
                                                        "1\0"));

    // The library keeps its settings in its own store, and the test's copy of the
    // settings module was never switched to it.
    const auto addinStore =
        Registry::Key::Open(Registry::Root::CurrentUser, "Software\\TrevanetDOT\\General");
    ASSERT_TRUE(addinStore);
    EXPECT_TRUE(addinStore->Query("SourceLang"));
    // The test's copy of the settings module writes under Treva.net1, which shows the two copies
    // use separate keys.
    EXPECT_TRUE(Variables::SaveSetting("General", "Probe", "1"));
    EXPECT_TRUE(Registry::Key::Open(Registry::Root::CurrentUser, "Software\\Treva.net1\\General"));

    // An empty list means closing the host raised no prompts.
    EXPECT_EQ(word.Quit(), QStringList());
    EXPECT_EQ(word.UnloadAnswers(), QList<Com::HRESULT>({Com::S_OK}));

    // Unregistering must remove both the component registration and the host's add-in key.
    ASSERT_EQ(runEntryPoint("DllUnregisterServer"), Com::S_OK);
    EXPECT_FALSE(Directories::IsComponentRegistered(library(), "InterfaceWord"));
    EXPECT_FALSE(Registry::Key::Open(Registry::Root::CurrentUser,
                                     "Software\\Microsoft\\Office\\Word\\Addins\\Trevanet.InterfaceWord"));
}

} // namespace
