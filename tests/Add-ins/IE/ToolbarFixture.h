/*
 * Sets up a fixture that registers the toolbar server linked into the test under a library path in
 * the program folder, lists its class id among the browser's toolbars and builds a BandTestHost
 * that loads it. Tests open browser windows with open(), reach the band's combo boxes with field()
 * and hand it keys with offer(). listen() puts up a CopyData receiver whose payloads messages()
 * collects. libraryPath() is state shared between SetUp and the static classObjects hook the host
 * calls. TearDown destroys the browser and receiver before it puts the common modules' global
 * settings back.
 */
#pragma once

#include "Add-ins/IE/CToolbar.h"
#include "Add-ins/IE/Identity.h"
#include "Add-ins/IE/ToolbarServer.h"
#include "Add-ins/IE/frmToolbar.h"
#include "Add-ins/Word/ExtProgs.h"
#include "Add-ins/Word/SendData.h"
#include "common/Help.h"
#include "common/Language.h"
#include "common/TextElements.h"
#include "common/Unicode.h"
#include "common/Variables.h"
#include "platform/CopyData.h"
#include "platform/HelpViewer.h"
#include "platform/Registry.h"
#include "tests/support/BandTestHost.h"
#include "tests/support/TrevaTest.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The toolbar linked into the test, registered under a library file in the program
// folder's "Add-ins/IE" and listed among the browser's toolbars, and a browser that
// loads it. Everything the toolbar sets for its copy of the common modules is set back.
class ToolbarTest : public TrevaTest {
protected:
    // The order matters: the library file exists and is registered, and the toolbar is listed,
    // before the host is built, because Loaded() is checked straight after construction and must
    // already reflect the registered toolbar.
    void SetUp() override {
        TrevaTest::SetUp();
        QDir().mkpath(programDir() + "/Add-ins/IE");
        // Kept in a function-local static because classObjects is a static hook with no fixture
        // instance; each SetUp writes it anew.
        libraryPath() = programDir() + "/Add-ins/IE/TrevanetBar.so";
        // A plain text file, not a loadable library: the toolbar code is linked into the test and
        // reached through classObjects.
        writeFile(libraryPath(), "stands for the library");
        ASSERT_EQ(ToolbarServer::RegisterServer(libraryPath()), Com::S_OK);
        const auto toolbars = Registry::Key::Create(Registry::Root::LocalMachine, Band::ToolbarKey);
        // The value name is the class id in text form, and the value is the toolbar's display
        // name.
        ASSERT_TRUE(toolbars->SetValue(Com::IdText(ToolbarIdentity::ClassId),
                                       Registry::Value::String("Treva.NET Toolbar")));
        browser = std::make_unique<BandTestHost>(&classObjects);
        ASSERT_TRUE(browser->Loaded()) << browser->LoadErrors().join("; ").toStdString();
    }

    void TearDown() override {
        // Browser and receiver go first, so no band or receiver is left while the shared settings
        // below are put back.
        browser.reset();
        receiver.reset();
        Variables::SetSettingsKey(QString());
        TextElements::SetBuiltInGroups({});
        TextElements::SetLanguageFilesDir({});
        Help::SetHelpFolder({});
        Help::SetHelpTopics({});
        HelpViewer::SetViewer({});
        ExtProgs::SetWaitScale(1);
        Language::ResetLanguageTable();
        Unicode::ResetSavingMode();
        TrevaTest::TearDown();
    }

    static QString& libraryPath() {
        static QString path;
        return path;
    }
    // Every class object the host asks for comes from the linked ToolbarServer, which is told the
    // library path it was registered under.
    static Com::HRESULT classObjects(const QUuid* classId, const QUuid* interfaceId, void** object) {
        return ToolbarServer::GetClassObject(classId, interfaceId, object, libraryPath());
    }

    // A window of the browser with its band.
    BrowserTestWindow* open(BrowserTestWindow::SiteKind kind = BrowserTestWindow::FullSite) {
        BrowserTestWindow* window = browser->OpenWindow(kind);
        EXPECT_TRUE(window);
        return window;
    }
    // Null when the window has no band window or no combo box of that name.
    static QComboBox* field(BrowserTestWindow* window, const char* name) {
        return window->BandWindow ? window->BandWindow->findChild<QComboBox*>(name) : nullptr;
    }
    // Hands one key message to the band as the browser would, with lParam 0, and returns
    // TranslateAcceleratorIO's HRESULT.
    static Com::HRESULT offer(BrowserTestWindow* window, quint32 msg, quintptr wParam) {
        const Band::Message message{msg, wParam, 0};
        return window->InputObject->TranslateAcceleratorIO(&message);
    }
    // Assumes the window's desk band is a CToolbar; the cast is not checked.
    static CToolbar* band(BrowserTestWindow* window) {
        return static_cast<CToolbar*>(window->DeskBand.get());
    }

    // The settings key is set on every call because it is global state that other code may change;
    // a missing setting reads as an empty string.
    QString toolbarSetting(const QString& name) {
        Variables::SetSettingsKey(QStringLiteral("Software\\TrevanetIEBar\\"));
        return Variables::GetSetting(Variables::SettingRawText, "General", name, QString()).toString();
    }
    void saveToolbarSetting(const QString& name, const QString& value) {
        Variables::SetSettingsKey(QStringLiteral("Software\\TrevanetIEBar\\"));
        EXPECT_TRUE(Variables::SaveSetting("General", name, value));
    }

    // Must run before anything is sent, because the spy only records signals that come after it is
    // made.
    void listen() {
        receiver = std::make_unique<CopyData::Receiver>(QStringLiteral("DS Treva.NET"));
        ASSERT_TRUE(receiver->IsListening());
        received = std::make_unique<QSignalSpy>(receiver.get(), &CopyData::Receiver::Received);
    }
    QList<QByteArray> messages(int expected = 1) {
        (void)QTest::qWaitFor([&] { return received->size() >= expected; }, 5000);
        QTest::qWait(30);
        QList<QByteArray> list;
        // Each entry is the first argument of one Received signal, the payload as raw bytes.
        for (const QList<QVariant>& signal : *received)
            list << signal.at(0).toByteArray();
        return list;
    }

    std::unique_ptr<BandTestHost> browser;
    std::unique_ptr<CopyData::Receiver> receiver;
    std::unique_ptr<QSignalSpy> received;
};

// The bytes of a literal, embedded and final NULs written in it included.
template <qsizetype N> QByteArray bytes(const char (&text)[N]) {
    // Drops only the implicit terminator: for the literal 2 followed by \0, N is 3 and the result
    // holds two bytes, '2' and a NUL.
    return QByteArray(text, N - 1);
}
