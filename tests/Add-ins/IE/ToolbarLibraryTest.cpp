/*
 * Tests the built toolbar library itself, opened with dlopen. It must lie where the installation
 * looks for it, carry the toolbar's class id in its type library, export the four COM entry points
 * and hide internal symbols. A second test registers it through DllRegisterServer and lets a
 * BandTestHost load it from the registry. It then sends a search from the band's field to a
 * CopyData receiver and unregisters the library through DllUnregisterServer.
 */
#include "tests/Add-ins/IE/ToolbarFixture.h"

#include "common/Directories.h"
#include "desktop/AddinFiles.h"

#include <QFileInfo>

#include <dlfcn.h>

#include <thread>

namespace {

// The built library, loaded the way the browser and the program load it.
class ToolbarLibraryTest : public TrevaTest {
protected:
    // The path comes from the build, through the TREVA_TOOLBAR_LIBRARY definition.
    static QString library() { return QStringLiteral(TREVA_TOOLBAR_LIBRARY); }

    // Returns E_FAIL when the library does not open or does not export name; otherwise it returns
    // the entry point's own result.
    static Com::HRESULT runEntryPoint(const char* name) {
        void* handle = dlopen(QFile::encodeName(library()).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return Com::E_FAIL;
        auto entry = reinterpret_cast<Com::DllRegisterServerFunction>(dlsym(handle, name));
        Com::HRESULT result = Com::E_FAIL;
        if (entry) {
            // The entry runs on its own thread and is joined before dlclose, so the library is not
            // unloaded while it runs; the join also keeps the by-reference capture of result
            // valid.
            std::thread worker([&] { result = entry(); });
            worker.join();
        }
        dlclose(handle);
        return result;
    }
};

TEST_F(ToolbarLibraryTest, TheLibraryLiesWhereTheInstallationLooksAndExportsFourEntryPoints) {
    const QString path = QStringLiteral(TREVA_PROGRAM_BUILD_DIR) + "/" + AddinFiles::ToolbarLibrary;
    // Canonical paths, so a link at the installation path to the built file counts as the same
    // file.
    EXPECT_EQ(QFileInfo(path).canonicalFilePath(), QFileInfo(library()).canonicalFilePath());
    EXPECT_EQ(Directories::GetClassIdFromTypeLib(path, AddinFiles::ToolbarClass),
              Com::IdText(ToolbarIdentity::ClassId));
    void* handle = dlopen(QFile::encodeName(library()).constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(handle) << dlerror();
    for (const char* name :
         {"DllGetClassObject", "DllCanUnloadNow", "DllRegisterServer", "DllUnregisterServer"})
        EXPECT_TRUE(dlsym(handle, name)) << name;
    // These internal symbols of the common modules must not be visible in the library's exports.
    for (const char* name :
         {"_ZN8SendData17GetMainProgramDirEv", "_ZN11modSubclass17AddMessageHandlerEP9ISubclassjj"})
        EXPECT_FALSE(dlsym(handle, name)) << name;
    dlclose(handle);
}

TEST_F(ToolbarLibraryTest, TheRegisteredToolbarSearchesTheField) {
    // DllRegisterServer writes the class and its ProgId; the toolbar listing that the browser
    // reads is not written by it, so the test writes that by hand below.
    ASSERT_EQ(runEntryPoint("DllRegisterServer"), Com::S_OK);
    const QString classId = Com::IdText(ToolbarIdentity::ClassId);
    EXPECT_TRUE(Directories::IsComponentRegistered(library(), "CToolbar"));
    EXPECT_EQ(Com::ClassIdOfProgId("TrevanetBar.CToolbar"), ToolbarIdentity::ClassId);
    // What the installation writes for the browser.
    Registry::Key::Create(Registry::Root::LocalMachine, Band::ToolbarKey)
        ->SetValue(classId, Registry::Value::String("Treva.NET Toolbar"));

    // Made before the browser so it is already listening when the search is sent.
    CopyData::Receiver receiver("DS Treva.NET");
    QSignalSpy received(&receiver, &CopyData::Receiver::Received);
    {
        BandTestHost browser;
        ASSERT_TRUE(browser.Loaded()) << browser.LoadErrors().join("; ").toStdString();
        BrowserTestWindow* window = browser.OpenWindow();
        ASSERT_TRUE(window && window->BandWindow);
        auto* search = window->BandWindow->findChild<QComboBox*>("cboSearch");
        ASSERT_TRUE(search);
        // The CR LF pair must come out as a single space in the sent term.
        search->setEditText("a\r\nb");
        const Band::Message enter{Band::WM_CHAR, 13, 0};
        EXPECT_EQ(window->InputObject->TranslateAcceleratorIO(&enter), Com::S_OK);
        ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 1; }, 5000));
        // The payload is the term, two empty codes each after 0x02, then 0x01, the tag 2 and a
        // closing NUL; the literal is split so the 2 is not read as part of the hex escape.
        EXPECT_EQ(received.at(0).at(0).toByteArray(), bytes("a b\x02\x02\x01"
                                                            "2\0"));
        // After sending, the field is cleared and the cleaned term is its only history item.
        EXPECT_EQ(search->currentText(), "");
        EXPECT_EQ(search->count(), 1);
        EXPECT_EQ(search->itemText(0), "a b");
        const Band::Message keyDown{Band::WM_KEYDOWN, 13, 0};
        // Enter as a key-down message is not taken; the search goes off on WM_CHAR.
        EXPECT_EQ(window->InputObject->TranslateAcceleratorIO(&keyDown), Com::E_FAIL);
        // The library keeps its settings in its own store.
        EXPECT_TRUE(Registry::Key::Open(Registry::Root::CurrentUser, "Software\\TrevanetIEBar\\General"));
        // Both checks expect S_FALSE: even after the window is deleted the library may not unload
        // while the class factory is held.
        EXPECT_EQ(browser.CanUnloadNow(), Com::S_FALSE);
        delete window;
        EXPECT_EQ(browser.CanUnloadNow(), Com::S_FALSE) << "the class factory is still held";
    }

    ASSERT_EQ(runEntryPoint("DllUnregisterServer"), Com::S_OK);
    EXPECT_FALSE(Directories::IsComponentRegistered(library(), "CToolbar"));
    EXPECT_FALSE(Registry::Key::Open(Registry::Root::ClassesRoot, "TrevanetBar.CToolbar"));
}

} // namespace
