/*
 * Tests for the browser toolbar band, driven through the fixture's test browser window. The
 * fixture's helpers open a window with the band, find its fields by object name, offer key
 * messages to the band, and read the messages the band sends out and the toolbar settings it
 * stores. The tests cover the keys and buttons and the search messages they send, the layout of
 * the buttons and fields, the language choices per window, the band's focus reports and interface
 * answers, closing the band while a command is still running, and the help the band opens.
 */
#include "tests/Add-ins/IE/ToolbarFixture.h"

#include "Add-ins/IE/modSubclass.h"
#include "platform/WindowMessages.h"
#include "tests/support/ArrangedAnswer.h"
#include "tests/support/FakeOpener.h"
#include "tests/support/HelpSections.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/WheelTurn.h"

#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace {

using Band::WM_CHAR;
using Band::WM_KEYDOWN;
using Band::WM_SYSCHAR;
using Band::WM_SYSKEYDOWN;

// Adds a help installation to the fixture's program folder and a recorder for the help that gets
// opened.
class ToolbarBandTest : public ToolbarTest {
protected:
    // Writes each help file under <programDir>/Treva/Help and points the machine-wide
    // install-folder registry value at <programDir>/Treva. It also replaces the help viewer with a
    // lambda that records (file, command, context) and reports success, so nothing is really
    // shown.
    void installHelp(const QStringList& files) {
        QDir().mkpath(programDir() + "/Treva/Help");
        for (const QString& file : files)
            writeFile(programDir() + "/Treva/Help/" + file, "ITSF");
        const auto key = Registry::Key::Create(Registry::Root::LocalMachine, "Software\\Morvane\\Trevanet");
        key->SetValue("InstallDir", Registry::Value::String(programDir() + "/Treva"));
        HelpViewer::SetViewer([this](const QString& file, int command, int context) {
            help << std::make_tuple(file, command, context);
            return true;
        });
    }
    // Every entry text of the combo box in list order; the edit text is not included.
    static QStringList items(QComboBox* combo) {
        QStringList list;
        for (int i = 0; i < combo->count(); ++i)
            list << combo->itemText(i);
        return list;
    }
    // One tuple per help request the viewer received, in the order they were made.
    QList<std::tuple<QString, int, int>> help;
};

TEST_F(ToolbarBandTest, EnterSearchesTheFieldAndKeepsTheTermInItsList) {
    listen();
    BrowserTestWindow* window = open();
    QComboBox* search = field(window, "cboSearch");
    ASSERT_TRUE(search);
    EXPECT_EQ(search->currentText(), "") << "the design text is not shown";
    EXPECT_EQ(search->count(), 0);

    // The line break is turned into a single space: both the message sent and the list entry read
    // "a b".
    search->setEditText("a\r\nb");
    // offer() hands the band a key message and returns its answer. Enter as a key-down is left to
    // the field (E_FAIL); Enter as a character is taken and starts the search.
    EXPECT_EQ(offer(window, WM_KEYDOWN, 13), Com::E_FAIL) << "Enter as a key-down is the field's";
    EXPECT_EQ(offer(window, WM_CHAR, 13), Com::S_OK);
    EXPECT_EQ(messages(), QList<QByteArray>({bytes("a b\x02\x02\x01"
                                                   "2\0")}));
    EXPECT_EQ(search->currentText(), "");
    EXPECT_EQ(items(search), QStringList({"a b"}));

    // " a b " is trimmed to the entry that is already there and is not listed twice. "ABC" and
    // "abc" both get entries, so entries are compared with case.
    search->setEditText(" a b ");
    offer(window, WM_CHAR, 13);
    search->setEditText("ABC");
    offer(window, WM_CHAR, 13);
    search->setEditText("abc");
    offer(window, WM_CHAR, 13);
    EXPECT_EQ(messages(4).size(), 4);
    EXPECT_EQ(items(search), QStringList({"a b", "ABC", "abc"}));

    // Nothing to search: nothing sent, nothing listed, the field keeps its text.
    received->clear();
    search->setEditText("  \r\n ");
    EXPECT_EQ(offer(window, WM_CHAR, 13), Com::S_OK);
    EXPECT_EQ(search->currentText(), "  \r\n ");
    search->setEditText("");
    // With the field empty, the shortcut is still taken (S_OK), but no message is sent.
    EXPECT_EQ(offer(window, WM_SYSKEYDOWN, 'S'), Com::S_OK);
    // Leaves time for any message to arrive before the test asserts that none was received.
    QTest::qWait(100);
    EXPECT_TRUE(received->isEmpty());
    EXPECT_EQ(items(search).size(), 3);
}

TEST_F(ToolbarBandTest, KeysOfTheBand) {
    listen();
    installHelp({"English.html"});
    BrowserTestWindow* window = open();
    QComboBox* search = field(window, "cboSearch");
    search->addItems({"first", "second"});
    search->setCurrentIndex(1);
    // The cursor is at the start of "second", so Delete below removes the "s".
    search->lineEdit()->setCursorPosition(0);

    struct Case {
        quint32 msg;
        quintptr key;
        Com::HRESULT result;
    };
    // Keys the band does not claim: plain letters and characters, Alt with other letters, key 37,
    // and the non-key message 273. Each comes back with E_FAIL so that the field or the browser
    // handles it.
    const std::vector<Case> refused = {
        {WM_KEYDOWN, 13, Com::E_FAIL},  {WM_KEYDOWN, 'A', Com::E_FAIL},    {WM_CHAR, 'a', Com::E_FAIL},
        {WM_SYSCHAR, 'x', Com::E_FAIL}, {WM_SYSKEYDOWN, 'X', Com::E_FAIL}, {WM_KEYDOWN, 37, Com::E_FAIL},
        {273, 1, Com::E_FAIL},
    };
    for (const Case& c : refused)
        EXPECT_EQ(offer(window, c.msg, c.key), c.result) << c.msg << "/" << c.key;

    // The band handles Delete and Backspace in the field itself: "second" becomes "econd", and
    // after moving to the end Backspace gives "econ". Up and Down step between the list entries, 1
    // to 0 and back to 1.
    EXPECT_EQ(offer(window, WM_KEYDOWN, 46), Com::S_OK); // Delete
    EXPECT_EQ(search->currentText(), "econd");
    search->lineEdit()->end(false);
    EXPECT_EQ(offer(window, WM_KEYDOWN, 8), Com::S_OK); // Backspace
    EXPECT_EQ(search->currentText(), "econ");
    EXPECT_EQ(offer(window, WM_KEYDOWN, 38), Com::S_OK); // Up
    EXPECT_EQ(search->currentIndex(), 0);
    EXPECT_EQ(offer(window, WM_KEYDOWN, 40), Com::S_OK); // Down
    EXPECT_EQ(search->currentIndex(), 1);

    // Alt+T sends the message that the second button also sends (see ButtonsRunTheirCommands).
    EXPECT_EQ(offer(window, WM_SYSKEYDOWN, 'T'), Com::S_OK);
    EXPECT_EQ(messages(), QList<QByteArray>({bytes("\x01"
                                                   "1\0")}));
    // Alt+H opens English.html with context 210 through the recorded viewer; Alt+M navigates the
    // browser to the home page and puts that page into its address line.
    EXPECT_EQ(offer(window, WM_SYSCHAR, 'H'), Com::S_OK);
    ASSERT_EQ(help.size(), 1);
    EXPECT_EQ(help[0],
              std::make_tuple(programDir() + "/Treva/Help/English.html", HelpViewer::HelpContext, 210));
    EXPECT_EQ(offer(window, WM_SYSKEYDOWN, 'M'), Com::S_OK);
    EXPECT_EQ(window->Navigations, QStringList({"https://www.morvane.example"}));
    EXPECT_EQ(window->AddressLine->text(), "https://www.morvane.example");
}

TEST_F(ToolbarBandTest, TheBrowsersKeyRoutingReachesTheBand) {
    listen();
    BrowserTestWindow* window = open();
    window->show();
    QComboBox* search = field(window, "cboSearch");
    // The focus goes into the band the way the browser gives it. The keys below are real key
    // events sent to the focused widget, not offered messages.
    window->InputObject->UIActivateIO(true, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return search->lineEdit()->hasFocus() || search->hasFocus(); }, 2000));
    QTest::keyClicks(QApplication::focusWidget(), "Haus");
    EXPECT_EQ(search->currentText(), "Haus") << "keys the band does not take are typed";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_EQ(search->currentText(), "Hau");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(messages(), QList<QByteArray>({bytes("Hau\x02\x02\x01"
                                                   "2\0")}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(messages(2).value(1), bytes("\x01"
                                          "1\0"));
}

// Button 3 searches for the field's text, button 2 sends the short message, and button 4 opens
// help with context 210.
TEST_F(ToolbarBandTest, ButtonsRunTheirCommands) {
    listen();
    installHelp({"English.html"});
    BrowserTestWindow* window = open();
    CToolbar* toolbar = band(window);
    field(window, "cboSearch")->setEditText("Haus");
    QTest::mouseClick(toolbar->ToolbarWindow()->Button(3), Qt::LeftButton);
    QTest::mouseClick(toolbar->ToolbarWindow()->Button(2), Qt::LeftButton);
    EXPECT_EQ(messages(2), QList<QByteArray>({bytes("Haus\x02\x02\x01"
                                                    "2\0"),
                                              bytes("\x01"
                                                    "1\0")}));
    QTest::mouseClick(toolbar->ToolbarWindow()->Button(4), Qt::LeftButton);
    ASSERT_EQ(help.size(), 1);
    EXPECT_EQ(std::get<2>(help[0]), 210);
    // Command 1, which no button carries, opens the home page; so do the logo and the maker's button.
    WindowMessages::SendMessage(toolbar->Form(), WindowMessages::WM_COMMAND, 1, 0);
    QTest::mouseClick(field(window, "cboSearch")->parentWidget()->findChild<QLabel*>("Picture_Morvcom"),
                      Qt::LeftButton);
    toolbar->Form()->Command_Morvcom->click();
    EXPECT_EQ(window->Navigations.size(), 3);
}

// The activation button waits for the program it starts (here in the box that says it is missing)
// while the browser closes the band: the command returns into its window procedure safely, and the
// band goes with its last reference afterwards.
TEST_F(ToolbarBandTest, ABandClosedWhileItsCommandWaitsIsReleasedOnlyAfterTheCommandReturns) {
    ExtProgs::SetWaitScale(0.01);
    BrowserTestWindow* window = open();
    CToolbar* toolbar = band(window);
    const QPointer<frmToolbar> form = toolbar->Form();
    QString told;
    bool formAliveWhenClosed = false;
    const ArrangedAnswer arranged;
    // Every 10 ms, looks for a modal message box, which shows up while the command waits. On the
    // first one it finds, it records the text, closes the band, notes whether the form still
    // exists, and dismisses the box. The `told` check makes it act only once.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !told.isEmpty())
            return;
        told = box->text();
        window->CloseBand();
        formAliveWhenClosed = !form.isNull();
        box->done(QMessageBox::Ok);
    });
    closer.start(10);

    // This returns only after the command has finished. By then the band has been closed and
    // released, which the checks below confirm.
    QTest::mouseClick(toolbar->ToolbarWindow()->Button(2), Qt::LeftButton);

    EXPECT_TRUE(told.startsWith("The \"Treva.net\" program was not be found.")) << told.toStdString();
    EXPECT_TRUE(formAliveWhenClosed) << "the waiting command holds the band";
    EXPECT_TRUE(form.isNull()) << "released once the command returned";
    EXPECT_FALSE(window->BandWindow);
    EXPECT_EQ(window->DeskBand.get(), nullptr);
}

TEST_F(ToolbarBandTest, ButtonsAndFieldsHaveTheirPlaces) {
    BrowserTestWindow* window = open();
    CToolbar* toolbar = band(window);
    // Five descriptors: a separator, the activation button, a separator, the search button and the
    // help button. The bitmap value of a separator is used as its width (see the check on button
    // 3's position below).
    const QList<Toolbar::ButtonDescriptor> buttons = toolbar->Buttons();
    ASSERT_EQ(buttons.size(), 5);
    const struct {
        qint32 bitmap, command;
        quint8 state, style;
        QString text;
    } expected[] = {
        {102, 0, 0, Toolbar::StylesSeparator, ""},
        {0, 2, Toolbar::StateEnabled, Toolbar::StyleAutoSize, ""},
        {522, 0, 0, Toolbar::StylesSeparator, ""},
        {1, 3, Toolbar::StateEnabled, Toolbar::StyleAutoSize, " &Search with Treva.NET"},
        {2, 4, Toolbar::StateEnabled, Toolbar::StyleAutoSize, ""},
    };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(buttons[i].iBitmap, expected[i].bitmap) << i;
        EXPECT_EQ(buttons[i].idCommand, expected[i].command) << i;
        EXPECT_EQ(buttons[i].fsState, expected[i].state) << i;
        EXPECT_EQ(buttons[i].fsStyle, expected[i].style) << i;
        EXPECT_EQ(buttons[i].text, expected[i].text) << i;
    }
    // Style and extended style are compared with fixed values, so any change to the flags shows up
    // here.
    EXPECT_EQ(toolbar->ToolbarWindow()->Style(), 0x9944u | 0x40000000u);
    EXPECT_EQ(toolbar->ToolbarWindow()->ExtendedStyle(), 1u);
    // The source list starts after the 99-wide logo, a 3-pixel gap, the activation button and 2
    // more pixels. With a 30-wide button, source is at 134, Text_gt at 284, the target list at 297
    // and the search field at 452.
    const int source = 99 + 3 + toolbar->GetButtonWidth(2) + 2;
    const QWidget* bar = toolbar->ToolbarWindow();
    const auto geometryOf = [&](const char* name) { return bar->findChild<QWidget*>(name)->geometry(); };
    EXPECT_EQ(geometryOf("Picture_Morvcom").topLeft(), QPoint(0, 1));
    EXPECT_EQ(geometryOf("Picture_Morvcom").width(), 99);
    EXPECT_EQ(geometryOf("Combo_SourceLang").x(), source);
    EXPECT_EQ(geometryOf("Combo_SourceLang").width(), 150);
    EXPECT_EQ(geometryOf("Text_gt").x(), source + 150);
    EXPECT_EQ(geometryOf("Text_gt").width(), 13);
    EXPECT_EQ(geometryOf("Combo_TargetLang").x(), source + 163);
    EXPECT_EQ(geometryOf("cboSearch").x(), source + 163 + 155);
    EXPECT_EQ(geometryOf("cboSearch").width(), 200);
    // The fields fill the room behind the activation button.
    EXPECT_EQ(toolbar->ToolbarWindow()->GetRect(3).x(), 102 + toolbar->GetButtonWidth(2) + 522);
    EXPECT_LE(geometryOf("cboSearch").right(), toolbar->ToolbarWindow()->GetRect(3).x());
}

TEST_F(ToolbarBandTest, LanguagesAreStoredAndUsedBySearchesAndNewWindows) {
    listen();
    BrowserTestWindow* first = open();
    QComboBox* source = field(first, "Combo_SourceLang");
    QComboBox* target = field(first, "Combo_TargetLang");
    // A fresh store holds no choice, so neither list has a selection until the member picks a
    // language.
    EXPECT_EQ(source->currentIndex(), -1) << "no language was ever chosen";
    source->setCurrentIndex(source->findText("German"));
    target->setCurrentIndex(target->findText("English"));
    // Choosing a language stores it at once, as the text of a number, under SourceLang and
    // TargetLang.
    EXPECT_EQ(toolbarSetting("SourceLang"), "7");
    EXPECT_EQ(toolbarSetting("TargetLang"), "9");
    field(first, "cboSearch")->setEditText("Haus");
    offer(first, WM_CHAR, 13);
    EXPECT_EQ(messages(), QList<QByteArray>({bytes("Haus\x02"
                                                   "deu\x02"
                                                   "eng\x01"
                                                   "2\0")}));

    // A window opened later starts with the stored languages, but with an empty search list of its
    // own.
    BrowserTestWindow* second = open();
    EXPECT_EQ(field(second, "Combo_SourceLang")->currentText(), "German");
    EXPECT_EQ(field(second, "Combo_TargetLang")->currentText(), "English");
    EXPECT_EQ(field(second, "cboSearch")->count(), 0) << "each window has its own list";

    // A stored value that matches no language leaves the source list with no selection. The third
    // window's search message then has nothing where the first one had "deu".
    saveToolbarSetting("SourceLang", "999999");
    BrowserTestWindow* third = open();
    EXPECT_EQ(field(third, "Combo_SourceLang")->currentIndex(), -1);
    field(third, "cboSearch")->setEditText("Haus");
    offer(third, WM_CHAR, 13);
    EXPECT_EQ(messages(2).value(1), bytes("Haus\x02\x02"
                                          "eng\x01"
                                          "2\0"));
}

// The wheel turned over the toolbar's lists while the member types in its search field (or scrolls
// the page past them) chooses nothing and stores nothing; the list he is in takes it.
TEST_F(ToolbarBandTest, TheWheelOverAListWithoutTheFocusChoosesNothing) {
    BrowserTestWindow* window = open();
    QComboBox* source = field(window, "Combo_SourceLang");
    QComboBox* target = field(window, "Combo_TargetLang");
    QComboBox* search = field(window, "cboSearch");
    source->setCurrentIndex(source->findText("German"));
    target->setCurrentIndex(target->findText("English"));
    search->addItems({"Haus", "Hof"});
    search->setEditText("Haus");
    ASSERT_EQ(toolbarSetting("SourceLang"), "7");
    ASSERT_EQ(toolbarSetting("TargetLang"), "9");
    // The member clicks into the search field.
    window->show();
    window->InputObject->UIActivateIO(true, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return search->hasFocus(); }, 2000));
    // The search field has the focus, so turning the wheel either way over either language list
    // changes neither its choice nor the stored value, and the focus stays in the search field.
    for (QComboBox* list : {source, target}) {
        SCOPED_TRACE(list->objectName().toStdString());
        for (const int notches : {-1, 1}) {
            TurnWheel(list, notches);
            EXPECT_EQ(list->currentText(), list == source ? "German" : "English") << notches;
            EXPECT_TRUE(search->hasFocus()) << notches;
        }
    }
    EXPECT_EQ(toolbarSetting("SourceLang"), "7");
    EXPECT_EQ(toolbarSetting("TargetLang"), "9");
    // The search field takes the wheel while the member is in it, and no other list does then.
    source->setFocus();
    TurnWheel(search, -1);
    EXPECT_EQ(search->currentText(), "Haus");
    TurnWheel(source, -1);
    EXPECT_NE(source->currentText(), "German");
    EXPECT_NE(toolbarSetting("SourceLang"), "7");
}

// Each window searches with the languages its own boxes show, whatever another window chose later.
TEST_F(ToolbarBandTest, TwoWindowsSearchEachWithItsOwnLanguages) {
    listen();
    BrowserTestWindow* first = open();
    BrowserTestWindow* second = open();
    const auto choose = [](BrowserTestWindow* window, const QString& source, const QString& target) {
        QComboBox* sourceBox = field(window, "Combo_SourceLang");
        QComboBox* targetBox = field(window, "Combo_TargetLang");
        sourceBox->setCurrentIndex(sourceBox->findText(source));
        targetBox->setCurrentIndex(targetBox->findText(target));
    };
    choose(first, "German", "English");
    choose(second, "French", "Italian");
    // The store holds the language chosen last (the second window's), but each search below uses
    // the boxes of the window it was made in.
    EXPECT_EQ(toolbarSetting("SourceLang"), "12") << "the store holds the later choice";
    for (const auto& [window, sent] : {std::pair{first, bytes("Haus\x02"
                                                              "deu\x02"
                                                              "eng\x01"
                                                              "2\0")},
                                       std::pair{second, bytes("Haus\x02"
                                                               "fra\x02"
                                                               "ita\x01"
                                                               "2\0")}}) {
        received->clear();
        field(window, "cboSearch")->setEditText("Haus");
        offer(window, WM_CHAR, 13);
        EXPECT_EQ(messages(), QList<QByteArray>({sent}));
    }
}

TEST_F(ToolbarBandTest, BandInformationFollowsTheMask) {
    BrowserTestWindow* window = open();
    // Every field starts with a marker value, so the test can tell which fields GetBandInfo
    // writes.
    Band::DeskBandInfo untouched;
    untouched.ptMinSize = {7, 7};
    untouched.ptMaxSize = {7, 7};
    untouched.ptIntegral = {7, 7};
    untouched.ptActual = {7, 7};
    untouched.wszTitle = "title";
    untouched.dwModeFlags = 7;
    untouched.crBkgnd = 7;
    Band::DeskBandInfo info = untouched;
    // A mask of 0 leaves every field as it was.
    EXPECT_EQ(window->DeskBand->GetBandInfo(0, 0, &info), Com::S_OK);
    EXPECT_EQ(info.ptMinSize.x, 7);
    EXPECT_EQ(info.dwModeFlags, 7u);
    // With the mask set, the sizes and mode flags are filled in, but the title and the background
    // color still keep their markers; the band does not write them.
    info.dwMask = 0x7F;
    EXPECT_EQ(window->DeskBand->GetBandInfo(3, 1, &info), Com::S_OK);
    EXPECT_EQ(std::make_pair(info.ptMinSize.x, info.ptMinSize.y), std::make_pair(200, 22));
    EXPECT_EQ(std::make_pair(info.ptMaxSize.x, info.ptMaxSize.y), std::make_pair(-1, -1));
    EXPECT_EQ(std::make_pair(info.ptIntegral.x, info.ptIntegral.y), std::make_pair(1, 1));
    EXPECT_EQ(std::make_pair(info.ptActual.x, info.ptActual.y), std::make_pair(200, 22));
    EXPECT_EQ(info.dwModeFlags, 0u);
    EXPECT_EQ(info.wszTitle, "title");
    EXPECT_EQ(info.crBkgnd, 7u);
}

TEST_F(ToolbarBandTest, FocusIsReportedAndOnlyTheSearchFieldCountsAsTheBandsFocus) {
    BrowserTestWindow* window = open();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    Com::IUnknown* identity = nullptr;
    // The band's identity is kept only to compare it with the reporter below; it is released at
    // once.
    window->DeskBand->QueryInterface(Com::IUnknown::Iid, reinterpret_cast<void**>(&identity));
    identity->Release();

    EXPECT_EQ(window->InputObject->HasFocusIO(), Com::E_FAIL);
    window->InputObject->UIActivateIO(true, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->InputObject->HasFocusIO() == Com::S_OK; }, 2000));
    EXPECT_EQ(window->FocusReports, QList<bool>({true}));
    EXPECT_EQ(window->FocusReporters.value(0), identity);

    // Moving the focus to the source list produces a false and then a true report, yet HasFocusIO
    // says E_FAIL, because only the search field counts as the band's focus.
    field(window, "Combo_SourceLang")->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->FocusReports.size() == 3; }, 2000));
    EXPECT_EQ(window->FocusReports, QList<bool>({true, false, true}));
    EXPECT_EQ(window->InputObject->HasFocusIO(), Com::E_FAIL);

    window->AddressLine->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->FocusReports.size() == 4; }, 2000));
    EXPECT_EQ(window->FocusReports.last(), false);
    // Deactivating the band while it has no focus still succeeds and still reports one more false.
    EXPECT_EQ(window->InputObject->UIActivateIO(false, nullptr), Com::S_OK);
    EXPECT_EQ(window->FocusReports.size(), 5);
    EXPECT_EQ(window->FocusReports.last(), false);
}

TEST_F(ToolbarBandTest, ClosingTheBandWhileTheSearchFieldHasTheFocusLeavesTheBandWithoutFocus) {
    BrowserTestWindow* window = open();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    window->InputObject->UIActivateIO(true, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->InputObject->HasFocusIO() == Com::S_OK; }, 2000));

    // A reference is kept so the band's input object can still be asked after CloseBand has torn
    // down its window.
    const Com::Ptr<Band::IInputObject> band = window->InputObject;
    window->CloseBand();
    EXPECT_EQ(field(window, "cboSearch"), nullptr);
    EXPECT_EQ(band->HasFocusIO(), Com::E_FAIL);
}

TEST_F(ToolbarBandTest, SiteLifecycle) {
    BrowserTestWindow* window = open();
    void* site = nullptr;
    EXPECT_EQ(window->ObjectWithSite->GetSite(Band::IInputObjectSite::Iid, &site), Com::S_OK);
    ASSERT_TRUE(site);
    static_cast<Com::IUnknown*>(site)->Release();
    // GetSite answers only for the interfaces the site supports; asking for the toolbar's class id
    // is refused.
    EXPECT_EQ(window->ObjectWithSite->GetSite(ToolbarIdentity::ClassId, &site), Com::E_NOINTERFACE);

    CToolbar* toolbar = band(window);
    const quint32 form = WindowMessages::HandleOf(toolbar->Form());
    // The form has two attachments in the subclassing module (one per message, see SubclassTest),
    // and CloseDW below removes both.
    EXPECT_EQ(modSubclass::Property(form, "C" + QString::number(form)), 2u);
    EXPECT_EQ(window->ObjectWithSite->SetSite(nullptr), Com::S_OK);
    // The nonzero placeholder shows that a failed GetSite still clears its output.
    site = reinterpret_cast<void*>(1);
    EXPECT_EQ(window->ObjectWithSite->GetSite(Band::IInputObjectSite::Iid, &site), Com::E_FAIL);
    EXPECT_EQ(site, nullptr);
    // Dropping the site does not close the band window; only CloseDW does.
    EXPECT_TRUE(window->BandWindow) << "no site keeps the window";
    EXPECT_EQ(window->DeskBand->CloseDW(0), Com::S_OK);
    EXPECT_FALSE(window->BandWindow);
    EXPECT_EQ(modSubclass::Property(form, "C" + QString::number(form)), 0u) << "the band detached";
    QWidget* none = reinterpret_cast<QWidget*>(1);
    // Once the band is closed, GetWindow still succeeds and gives null.
    EXPECT_EQ(window->DeskBand->GetWindow(&none), Com::S_OK);
    EXPECT_EQ(none, nullptr);
}

TEST_F(ToolbarBandTest, ASiteWithoutServicesOrInputSiteStillWorks) {
    // Without the site's services, Alt+M is still taken, but nothing is navigated.
    BrowserTestWindow* noBrowser = open(BrowserTestWindow::SiteWithoutServices);
    EXPECT_EQ(offer(noBrowser, WM_SYSKEYDOWN, 'M'), Com::S_OK);
    EXPECT_TRUE(noBrowser->Navigations.isEmpty());
    BrowserTestWindow* noInput = open(BrowserTestWindow::SiteWithoutInputSite);
    auto own = Com::Ptr<ICToolbar>::Query(noInput->DeskBand.get());
    ASSERT_TRUE(own);
    // Without an input site, focus changes succeed and produce no report, and navigation still
    // works.
    EXPECT_EQ(own->OnFocus(true), Com::S_OK);
    EXPECT_EQ(noInput->InputObject->UIActivateIO(false, nullptr), Com::S_OK);
    EXPECT_TRUE(noInput->FocusReports.isEmpty());
    EXPECT_EQ(offer(noInput, WM_SYSKEYDOWN, 'M'), Com::S_OK);
    EXPECT_EQ(noInput->Navigations.size(), 1);
}

TEST_F(ToolbarBandTest, InterfaceResults) {
    BrowserTestWindow* window = open();
    auto site = Com::Ptr<Band::IOleControlSite>::Query(window->DeskBand.get());
    auto oleWindow = Com::Ptr<Band::IOleWindow>::Query(window->DeskBand.get());
    auto persist = Com::Ptr<Band::IPersistStream>::Query(window->DeskBand.get());
    auto persistClass = Com::Ptr<Band::IPersist>::Query(window->DeskBand.get());
    ASSERT_TRUE(site && oleWindow && persist && persistClass);
    void* control = reinterpret_cast<void*>(1);
    // Every call in this list is made in order while the vector is built; the loop below only
    // compares the stored answers.
    const std::vector<std::pair<Com::HRESULT, Com::HRESULT>> results = {
        {window->DeskBand->ContextSensitiveHelp(true), Com::E_NOTIMPL},
        {window->DeskBand->ResizeBorderDW(nullptr, nullptr, false), Com::E_NOTIMPL},
        {oleWindow->ContextSensitiveHelp(false), Com::E_NOTIMPL},
        {site->OnControlInfoChanged(), Com::E_NOTIMPL},
        {site->LockInPlaceActive(true), Com::E_NOTIMPL},
        {site->GetExtendedControl(&control), Com::E_NOTIMPL},
        {site->TransformCoords(nullptr, nullptr, 0), Com::E_NOTIMPL},
        {site->TranslateAccelerator(nullptr, 0), Com::S_OK},
        {site->OnFocus(true), Com::S_OK},
        {site->ShowPropertyFrame(), Com::E_NOTIMPL},
        {persist->IsDirty(), Com::E_NOTIMPL},
    };
    for (size_t i = 0; i < results.size(); ++i)
        EXPECT_EQ(results[i].first, results[i].second) << i;
    // GetExtendedControl clears its output even though it is not implemented.
    EXPECT_EQ(control, nullptr);
    EXPECT_TRUE(window->FocusReports.isEmpty()) << "the control site's OnFocus reports nothing";
    QWidget* fromOleWindow = nullptr;
    QWidget* fromBand = nullptr;
    EXPECT_EQ(oleWindow->GetWindow(&fromOleWindow), Com::S_OK);
    window->DeskBand->GetWindow(&fromBand);
    EXPECT_EQ(fromOleWindow, fromBand);

    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    // Save and Load both succeed and write or read nothing, so the stream stays empty.
    EXPECT_EQ(persist->Save(&stream, true), Com::S_OK);
    EXPECT_EQ(persist->Load(&stream), Com::S_OK);
    EXPECT_EQ(stream.size(), 0);
    quint64 size = 5;
    // GetSizeMax is not implemented but still sets the size to 0.
    EXPECT_EQ(persist->GetSizeMax(&size), Com::E_NOTIMPL);
    EXPECT_EQ(size, 0u);

    QUuid classId;
    EXPECT_EQ(persistClass->GetClassID(&classId), Com::S_OK);
    EXPECT_EQ(classId, ToolbarIdentity::ClassId);
    EXPECT_EQ(persist->GetClassID(&classId), Com::S_OK);
    // GetClassID checks the registration each time it is called: once the server is unregistered,
    // it reports the class as not registered.
    ASSERT_EQ(ToolbarServer::UnregisterServer(), Com::S_OK);
    EXPECT_EQ(persist->GetClassID(&classId), Com::REGDB_E_CLASSNOTREG);
}

TEST_F(ToolbarBandTest, DropDownNotificationsShowTheHiddenWindowsMenus) {
    BrowserTestWindow* window = open();
    window->show();
    CToolbar* toolbar = band(window);
    QString shown;
    bool pressed = false;
    // SendMessage below does not return while the menu is open. This timer runs inside the menu's
    // own loop, records the menu's title and whether button 3 is shown pressed, and closes the
    // menu.
    QTimer::singleShot(100, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            shown = menu->title();
            pressed = toolbar->ToolbarWindow()->Button(3)->isDown();
            menu->close();
        }
    });
    // A drop-down notification for button 3, the search button, shows the hidden window's "Search"
    // menu, and button 3 is released again after the menu closes.
    WindowMessages::NotifyRecord record{0, 0, -710, 3};
    EXPECT_EQ(WindowMessages::SendMessage(toolbar->Form(), WindowMessages::WM_NOTIFY, 0, qintptr(&record)),
              0);
    EXPECT_EQ(shown, "Search");
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(toolbar->ToolbarWindow()->Button(3)->isDown());
    // Another notification, or a button without a menu, shows nothing.
    WindowMessages::NotifyRecord other{0, 0, -5, 3};
    WindowMessages::SendMessage(toolbar->Form(), WindowMessages::WM_NOTIFY, 0, qintptr(&other));
    WindowMessages::NotifyRecord noMenu{0, 0, -710, 4};
    WindowMessages::SendMessage(toolbar->Form(), WindowMessages::WM_NOTIFY, 0, qintptr(&noMenu));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // FindSubMenu compares titles with case, so "morvane" finds nothing.
    EXPECT_EQ(FindSubMenu(toolbar->Form(), "Morvane"), toolbar->Form()->mnuMorv);
    EXPECT_EQ(FindSubMenu(toolbar->Form(), "morvane"), nullptr);
}

TEST_F(ToolbarBandTest, SiteMenuPutsTheSearchTextIntoTheAddressAsData) {
    BrowserTestWindow* window = open();
    frmToolbar* form = band(window)->Form();
    // The Tag is a template in which each "<searchstring>" is replaced by the search text,
    // percent-encoded as UTF-8, so characters such as &, =, / and # end up as data in the address.
    // For example, "ü" becomes %C3%BC.
    form->mnuSite[0]->setProperty("Tag", "https://search.example/?q=<searchstring>&again=<searchstring>");
    field(window, "cboSearch")->setEditText("a b&c=d/#ü");
    form->mnuSite[0]->trigger();
    EXPECT_EQ(
        window->Navigations,
        QStringList({"https://search.example/?q=a%20b%26c%3Dd%2F%23%C3%BC&again=a%20b%26c%3Dd%2F%23%C3%BC"}));
    MessageBoxRecorder boxes;
    form->mnuAbout->trigger();
    EXPECT_EQ(boxes.texts, QStringList({"Treva.NET Bar, made by The Treva.NET team at Morvane"}));
}

// The help button opens a section of the help the program ships, in either language, and
// that section speaks of the toolbar as it is.
TEST_F(ToolbarBandTest, TheHelpButtonOpensTheToolbarsSectionOfTheShippedHelp) {
    installHelp({"English.html"});
    BrowserTestWindow* window = open();
    QTest::mouseClick(band(window)->ToolbarWindow()->Button(4), Qt::LeftButton);
    ASSERT_EQ(help.size(), 1);
    // The context comes from the help request the button made and is then looked up in both help
    // files that ship with the program.
    const int context = std::get<2>(help[0]);
    for (const QString language : {"English", "Deutsch"}) {
        SCOPED_TRACE(language.toStdString());
        const QString section =
            HelpSections(QString(TREVA_HELP_FILES) + "/" + language + ".html").value(context);
        ASSERT_FALSE(section.isEmpty()) << "no section " << context;
        // The toolbar's captions are English in every language.
        for (const QString& caption :
             {QString("Search with Treva.NET"), QString("Treva.NET"), QString("Alt+H")})
            EXPECT_TRUE(section.contains(caption)) << caption.toStdString();
    }
}

// The desktop's opener finds no browser for the help: the user learns which file holds it.
TEST_F(ToolbarBandTest, HelpThatTheDesktopCannotOpenIsTold) {
    installHelp({"English.html"});
    // With the fake opener failing, the help file's URL with the context as its fragment is handed
    // to the opener, and a box then names the file.
    FakeOpener opener(3);
    BrowserTestWindow* window = open();
    MessageBoxRecorder boxes;
    QTest::mouseClick(band(window)->ToolbarWindow()->Button(4), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.texts.isEmpty(); }, 10000));
    const QString file = programDir() + "/Treva/Help/English.html";
    EXPECT_EQ(boxes.texts,
              QStringList({ModalAnswer::asShown(
                  TextElements::GetText(0, "Miscellaneous", "NotOpened").replace("{v1}", file))}));
    EXPECT_EQ(opener.opened(), QStringList({QUrl::fromLocalFile(file).toString() + "#context-210"}));
}

TEST_F(ToolbarBandTest, HelpOpensEnglishForEveryLanguageAndTellsWhenThereIsNone) {
    installHelp({"English.html"});
    BrowserTestWindow* window = open();
    // The menu-language setting and the current menu language (0, 1 or 2) do not change which help
    // is opened: every request opens English.html with context 210.
    saveToolbarSetting("MenuLanguageFile", "Klingon");
    for (const int language : {0, 1, 2}) {
        TextElements::SetCurrentMenuLanguage(language);
        offer(window, WM_SYSKEYDOWN, 'H');
    }
    ASSERT_EQ(help.size(), 3u);
    for (const auto& opened : help)
        EXPECT_EQ(opened,
                  std::make_tuple(programDir() + "/Treva/Help/English.html", HelpViewer::HelpContext, 210));

    // With the help folder removed, an information box names the toolbar's own folder and no help
    // is opened.
    QFile::remove(programDir() + "/Treva/Help/English.html");
    QDir(programDir() + "/Treva/Help").removeRecursively();
    TextElements::SetCurrentMenuLanguage(0);
    {
        MessageBoxRecorder boxes;
        offer(window, WM_SYSKEYDOWN, 'H');
        EXPECT_EQ(boxes.titles, QStringList({"Information"}));
        ASSERT_EQ(boxes.texts.size(), 1);
        // The toolbar's own folder, where its files are to be put back.
        EXPECT_TRUE(boxes.texts[0].endsWith("program directory \"" + programDir() + "/Add-ins/IE\" !"))
            << boxes.texts[0].toStdString();
        EXPECT_EQ(help.size(), 3u);
    }

    // Without the install-folder value, no help path can be built, so the request ends with a
    // single box and no help.
    Registry::Key::Open(Registry::Root::LocalMachine, "Software\\Morvane\\Trevanet")
        ->DeleteValue("InstallDir");
    MessageBoxRecorder noFolder;
    offer(window, WM_SYSKEYDOWN, 'H');
    EXPECT_EQ(noFolder.texts.size(), 1) << "no help path without the program folder";
    EXPECT_EQ(help.size(), 3u);
}

// Opening a band creates the toolbar's own current-user settings key and uses its own
// language-file folder, with menu language 0 to start with.
TEST_F(ToolbarBandTest, TheToolbarsStoreAndLanguageFolderAreItsOwn) {
    open();
    EXPECT_TRUE(Registry::Key::Open(Registry::Root::CurrentUser, "Software\\TrevanetIEBar\\General"));
    EXPECT_EQ(TextElements::GetLanguageFilesDir(), programDir() + "/Add-ins/LanguageFiles");
    EXPECT_EQ(TextElements::CurrentMenuLanguage(), 0);
}

} // namespace
