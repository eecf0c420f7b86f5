/*
 * Checks the dial-up side of the transport: RAS::EnsureOnline, the connection chooser dialog and
 * the stored RAS settings. The fixture replaces the machine's connection with OnlineState hooks:
 * the state starts offline, and a dialler lambda records each entry it is asked to dial and,
 * unless a test clears dialBringsOnline, switches the state to modem so the caller then sees it
 * online. Modal windows are answered or recorded with ModalAnswer and MessageBoxRecorder, and the
 * request table is sized to one record so the not-online text can be read from request 1. TearDown
 * resets both static states and empties the table, so no test leaks into the next.
 */
#include "transport/RAS.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "platform/OnlineState.h"
#include "tests/support/Grab.h"
#include "tests/support/HelpTopicRecorder.h"
#include "tests/support/ListClicks.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TrevaTest.h"
#include "tests/transport/FakeMainWindow.h"
#include "transport/AvailableInternetConnections.h"
#include "transport/ConnectionRequests.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// Each pairs the online flag with connection-type flags; offline carries none.
const OnlineState::ConnectedState Offline{false, 0};
const OnlineState::ConnectedState ViaLan{true, OnlineState::ViaLan};
const OnlineState::ConnectedState ViaModem{true, OnlineState::ViaModem};

class RASTest : public TrevaTest {
protected:
    // Both static states are reset before the hooks are installed, so nothing set by an earlier
    // test is seen.
    void SetUp() override {
        TrevaTest::SetUp();
        RAS::ResetState();
        OnlineState::Reset();
        // Offline unless a test says otherwise; the machine's own state never counts.
        OnlineState::SetConnectedState(Offline);
        // Dialling reaches this lambda both from EnsureOnline and from the dialog; recording the
        // entry lets tests check what was dialled, and switching to ViaModem plays a successful
        // dial.
        OnlineState::SetDialler([this](const QString& entry) {
            dialled << entry;
            if (dialBringsOnline)
                OnlineState::SetConnectedState(ViaModem);
        });
        // One record gives request 1, where a failed EnsureOnline leaves its text.
        ResizeConnectionRequests(1);
    }

    // Resets the same states as SetUp and empties the table, so the next test starts from nothing.
    void TearDown() override {
        OnlineState::Reset();
        RAS::ResetState();
        ResizeConnectionRequests(0);
        TrevaTest::TearDown();
    }

    // The stored text; "<none>" when nothing (or nothing but the empty text) is stored.
    static std::string setting(const QString& name) {
        return Variables::GetSetting(Variables::SettingText, "RAS", name, "<none>").toString().toStdString();
    }

    // Row texts in order as shown, including any (Standard) suffix.
    static QStringList items(const QListWidget* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }

    QStringList dialled;
    // Cleared by a test to play a dial that leaves the machine offline.
    bool dialBringsOnline = true;
    FakeMainWindow mainWindow;
};

// Already online, EnsureOnline returns true before the dial settings matter: no window is answered
// and nothing is dialled.
TEST_F(RASTest, AlreadyOnlineReturnsAtOnceWithoutDialling) {
    OnlineState::SetConnectedState(ViaLan);
    EXPECT_TRUE(Variables::SaveSetting("RAS", "AutoDialIn", "1"));
    EXPECT_TRUE(Variables::SaveSetting("RAS", "StandardRAS", "Office"));
    ModalAnswer noDialog(QMessageBox::Cancel);

    EXPECT_TRUE(RAS::EnsureOnline(nullptr, &mainWindow));
    EXPECT_FALSE(noDialog.answered());
    EXPECT_TRUE(dialled.isEmpty());
    EXPECT_TRUE(RAS::StandardRASName().isEmpty()); // the setting was not even read
    EXPECT_TRUE(ConnectionRequests()[1].Result.ErrorText.isEmpty());
}

// With AutoDialIn on, the stored standard entry is dialled directly without the chooser, and RAS
// now knows the standard name.
TEST_F(RASTest, AutoDialInDialsTheStandardEntryWithoutAsking) {
    EXPECT_TRUE(Variables::SaveSetting("RAS", "AutoDialIn", "1"));
    EXPECT_TRUE(Variables::SaveSetting("RAS", "StandardRAS", "Office"));
    ModalAnswer noDialog(QMessageBox::Cancel);

    EXPECT_TRUE(RAS::EnsureOnline(nullptr, &mainWindow));
    EXPECT_FALSE(noDialog.answered());
    EXPECT_EQ(dialled, QStringList{"Office"});
    EXPECT_EQ(RAS::StandardRASName(), "Office");
    EXPECT_TRUE(ConnectionRequests()[1].Result.ErrorText.isEmpty());
}

// Still offline, the member is told so, once, in his language, whatever road asked; request 1 of
// the table carries the same text.
TEST_F(RASTest, AFailedDialTellsTheMemberAndLeavesTheNotOnlineTextInRequestOne) {
    // The dial is still recorded but leaves the state offline, so EnsureOnline must report
    // failure.
    dialBringsOnline = false;
    EXPECT_TRUE(Variables::SaveSetting("RAS", "AutoDialIn", "1"));
    EXPECT_TRUE(Variables::SaveSetting("RAS", "StandardRAS", "Office"));
    // One round per menu language; the box text, title and icon must each follow the language set
    // just before.
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language);
        TextElements::SetCurrentMenuLanguage(language);
        dialled.clear();
        const QString notOnline = TextElements::GetText(language, "Dialog_Connect", "NotOnline");
        MessageBoxRecorder boxes;
        boxes.grabAs = "NotOnline";

        EXPECT_FALSE(RAS::EnsureOnline(nullptr, &mainWindow));
        EXPECT_EQ(dialled, QStringList{"Office"});
        EXPECT_EQ(boxes.texts, QStringList{ModalAnswer::asShown(notOnline)});
        EXPECT_EQ(boxes.titles,
                  QStringList{TextElements::GetMsgBoxTitle(TextElements::TitleError, language)});
        EXPECT_EQ(boxes.icons, QList<QMessageBox::Icon>{QMessageBox::Critical});
        EXPECT_EQ(ConnectionRequests()[1].Result.ErrorText, notOnline);
    }
    // Language 0 is restored and its text pinned, since other tests match it by its opening
    // sentence.
    TextElements::SetCurrentMenuLanguage(0);
    EXPECT_EQ(TextElements::GetText(0, "Dialog_Connect", "NotOnline"),
              "This computer is not online.\r\rPlease connect to the Internet!");
}

TEST_F(RASTest, AutoDialInWithoutStandardEntryDialsNothing) {
    EXPECT_TRUE(Variables::SaveSetting("RAS", "AutoDialIn", "1"));
    // The first window that comes up is the box that tells it: no dialog asks for an entry.
    ModalAnswer told(QMessageBox::Ok);

    // Nothing is dialled, the box is answered, and request 1 carries the same not-online text.
    EXPECT_FALSE(RAS::EnsureOnline(nullptr, &mainWindow));
    EXPECT_TRUE(told.answered());
    EXPECT_TRUE(told.text().startsWith("This computer is not online."));
    EXPECT_TRUE(dialled.isEmpty());
    EXPECT_TRUE(ConnectionRequests()[1].Result.ErrorText.startsWith("This computer is not online."));
}

// With no record in the table the failure is still told, and the table is not grown to hold the
// text.
TEST_F(RASTest, AnEmptyRequestTableTakesNoText) {
    ResizeConnectionRequests(0);
    EXPECT_TRUE(Variables::SaveSetting("RAS", "AutoDialIn", "1"));
    ModalAnswer told(QMessageBox::Ok);
    EXPECT_FALSE(RAS::EnsureOnline(nullptr, &mainWindow));
    EXPECT_TRUE(told.answered());
    EXPECT_EQ(ConnectionRequestsUpperBound(), 0);
}

// The chooser lists the phone book in order, marks the stored standard with a suffix and opens on
// its row; Dial must pass the name without the suffix and store it as LastRAS.
TEST_F(RASTest, TheDialogDialsThePlainNameOfTheMarkedEntry) {
    OnlineState::SetPhoneBookEntries({"Home", "Office", "Travel"});
    EXPECT_TRUE(Variables::SaveSetting("RAS", "StandardRAS", "Office"));
    QStringList shown;
    int selectedRow = -1;
    ModalAnswer dial([&](QWidget* modal) {
        auto* dialog = qobject_cast<AvailableInternetConnections*>(modal);
        ASSERT_NE(dialog, nullptr);
        shown = items(dialog->ListBox_AvailableRAS);
        selectedRow = dialog->ListBox_AvailableRAS->currentRow();
        QTest::mouseClick(dialog->CommandButton_Dial, Qt::LeftButton);
    });

    EXPECT_TRUE(RAS::EnsureOnline(nullptr, &mainWindow));
    ASSERT_TRUE(dial.answered());
    EXPECT_EQ(dial.title(), "Connect to the Internet");
    // Office is row 1, so the dialog opens with row 1 current.
    EXPECT_EQ(shown, (QStringList{"Home", "Office (Standard)", "Travel"}));
    EXPECT_EQ(selectedRow, 1);
    EXPECT_EQ(dialled, QStringList{"Office"});
    EXPECT_EQ(setting("LastRAS"), "Office");
    EXPECT_EQ(mainWindow.currentDialogName, "AvailableInternetConnections");
}

TEST_F(RASTest, CancelAndTheCloseBoxDialNothing) {
    OnlineState::SetPhoneBookEntries({"Home", "Office"});
    // Gives a selection that cancelling must clear.
    RAS::SetSelectedRAS("Home"); // left from an earlier automatic dial
    for (const bool useCloseBox : {false, true}) {
        // Cancelled, the member learns that the computer stays offline.
        MessageBoxRecorder boxes;
        ModalAnswer close([&](QWidget* modal) {
            auto* dialog = qobject_cast<AvailableInternetConnections*>(modal);
            ASSERT_NE(dialog, nullptr);
            if (useCloseBox)
                dialog->close();
            else
                QTest::mouseClick(dialog->CommandButton_Cancel, Qt::LeftButton);
        });
        EXPECT_FALSE(RAS::EnsureOnline(nullptr, &mainWindow));
        EXPECT_TRUE(close.answered());
        // One box each way, and no entry selected, dialled or stored as LastRAS.
        EXPECT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(dialled.isEmpty());
        EXPECT_TRUE(RAS::SelectedRAS().isEmpty());
        EXPECT_EQ(setting("LastRAS"), "<none>");
    }
}

// With no rows Dial neither accepts nor selects: the dialog stays open with the Rejected result a
// QDialog starts with.
TEST_F(RASTest, DialDoesNothingOnAnEmptyPhoneBook) {
    AvailableInternetConnections dialog(&mainWindow);
    dialog.show();
    EXPECT_EQ(dialog.ListBox_AvailableRAS->count(), 0);
    QTest::mouseClick(dialog.CommandButton_Dial, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(RAS::SelectedRAS().isEmpty());
}

// The double click on row 1 must accept the dialog and select Office, as the Dial button would.
TEST_F(RASTest, DoubleClickDialsLikeTheDialButton) {
    OnlineState::SetPhoneBookEntries({"Home", "Office"});
    AvailableInternetConnections dialog(&mainWindow);
    dialog.show();
    QListWidget* list = dialog.ListBox_AvailableRAS;
    list->setCurrentRow(1);
    const QRect itemRect = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, itemRect.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, itemRect.center());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(RAS::SelectedRAS().toStdString(), "Office");
}

// office differs from Office only in case, so no row gets the suffix and row 0 is current; an
// empty phone book then leaves no rows and no current row.
TEST_F(RASTest, StandardNamesAreComparedWithCase) {
    OnlineState::SetPhoneBookEntries({"Home", "Office"});
    QListWidget list;
    RAS::ListRASEntries(&list, "office");
    EXPECT_EQ(items(&list), (QStringList{"Home", "Office"}));
    EXPECT_EQ(list.currentRow(), 0);

    OnlineState::SetPhoneBookEntries({});
    RAS::ListRASEntries(&list, "Office");
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.currentRow(), -1);
}

// Moving to row 2 and pressing the button moves the suffix, saves Travel as standard and refreshes
// the main window once.
TEST_F(RASTest, DefineAsStandardMovesTheMark) {
    OnlineState::SetPhoneBookEntries({"Home", "Office", "Travel"});
    EXPECT_TRUE(Variables::SaveSetting("RAS", "StandardRAS", "Office"));
    AvailableInternetConnections dialog(&mainWindow);
    dialog.show();
    const int refreshesAtOpening = mainWindow.initializeCount;

    dialog.ListBox_AvailableRAS->setCurrentRow(2);
    QTest::mouseClick(dialog.CommandButton_DefineAsStandard, Qt::LeftButton);

    EXPECT_EQ(items(dialog.ListBox_AvailableRAS), (QStringList{"Home", "Office", "Travel (Standard)"}));
    EXPECT_EQ(setting("StandardRAS"), "Travel");
    EXPECT_EQ(RAS::StandardRASName(), "Travel");
    EXPECT_EQ(mainWindow.initializeCount, refreshesAtOpening + 1);
}

// Dial and "Define as standard" take the entry the user clicked or moved to. Once a Ctrl+click
// took its choice away both are off, and pressed they neither dial it nor make it the standard.
TEST_F(RASTest, DialAndStandardTakeTheEntryChosenAndNoneWhoseChoiceWasTakenAway) {
    OnlineState::SetPhoneBookEntries({"Home", "Office", "Travel"});
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language);
        TextElements::SetCurrentMenuLanguage(language);
        // Saved again each round, since the previous round made Office the standard.
        EXPECT_TRUE(Variables::SaveSetting("RAS", "StandardRAS", "Home"));
        AvailableInternetConnections dialog(&mainWindow);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QListWidget* list = dialog.ListBox_AvailableRAS;
        // An entry counts as offered only while both buttons are on.
        const auto offered = [&] {
            return dialog.CommandButton_Dial->isEnabled() &&
                   dialog.CommandButton_DefineAsStandard->isEnabled();
        };
        ClickListRow(list, 2);
        EXPECT_TRUE(offered());

        // Ctrl+click on the current row takes its choice away while it stays current, which must
        // turn both buttons off.
        ClickListRow(list, 2, Qt::ControlModifier);
        ASSERT_EQ(list->currentRow(), 2);
        EXPECT_FALSE(dialog.CommandButton_Dial->isEnabled());
        EXPECT_FALSE(dialog.CommandButton_DefineAsStandard->isEnabled());
        Grab(&dialog, "dial-up-unchosen");
        QTest::mouseClick(dialog.CommandButton_DefineAsStandard, Qt::LeftButton);
        QTest::mouseClick(dialog.CommandButton_Dial, Qt::LeftButton);
        // Called directly as well, so the rule is checked inside RAS and not only through the
        // disabled buttons.
        RAS::DefineStandardRAS(list);
        EXPECT_EQ(setting("StandardRAS"), "Home");
        EXPECT_EQ(items(list), (QStringList{"Home (Standard)", "Office", "Travel"}));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(RAS::SelectedRAS().isEmpty());

        // Moving up to Office by key chooses it again and turns both buttons back on.
        PressInList(list, Qt::Key_Up);
        EXPECT_TRUE(offered());
        QTest::mouseClick(dialog.CommandButton_DefineAsStandard, Qt::LeftButton);
        EXPECT_EQ(setting("StandardRAS"), "Office");
        QTest::mouseClick(dialog.CommandButton_Dial, Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(RAS::SelectedRAS().toStdString(), "Office");
        // Cleared so the next language's round starts with no selection.
        RAS::SetSelectedRAS(QString());
    }
}

// Both an empty list and a list with no current row leave the rows and the stored standard
// untouched.
TEST_F(RASTest, DefineAsStandardWithoutSelectionChangesNothing) {
    QListWidget list;
    RAS::DefineStandardRAS(&list); // empty list
    list.addItems({"Home", "Office"});
    RAS::DefineStandardRAS(&list); // nothing selected
    EXPECT_EQ(items(&list), (QStringList{"Home", "Office"}));
    EXPECT_EQ(setting("StandardRAS"), "<none>");
}

TEST_F(RASTest, OpeningShowsTheStoredCheckBoxesAndRunsTheirHandling) {
    EXPECT_TRUE(Variables::SaveSetting("RAS", "AutoDialIn", "1"));
    AvailableInternetConnections dialog(&mainWindow);
    EXPECT_TRUE(dialog.CheckBox_AutoDialIn->isChecked());
    EXPECT_TRUE(dialog.CheckBox_AutoHangUp->isChecked()); // default "1"
    // Both boxes changed from their unchecked start, so both stored and refreshed.
    EXPECT_EQ(setting("AutoHangUp"), "1");
    EXPECT_EQ(mainWindow.initializeCount, 2);
    // Texts are compared exactly as the dialog shows them, leading space included.
    EXPECT_EQ(dialog.CheckBox_AutoDialIn->text(), " Dial in automatically");
    EXPECT_EQ(dialog.CommandButton_Dial->text(), "Dial");
}

// Each toggle saves at once: checking stores 1, which a boolean read also takes as true, and
// unchecking the box that opened checked stores 0.
TEST_F(RASTest, CheckBoxesAreStoredAsOneOrZero) {
    AvailableInternetConnections dialog(&mainWindow);
    dialog.show();
    QTest::keyClick(dialog.CheckBox_AutoDialIn, Qt::Key_Space);
    EXPECT_EQ(setting("AutoDialIn"), "1");
    EXPECT_TRUE(Variables::GetSetting(Variables::SettingBoolean, "RAS", "AutoDialIn", "False").toBool());
    QTest::keyClick(dialog.CheckBox_AutoHangUp, Qt::Key_Space);
    EXPECT_EQ(setting("AutoHangUp"), "0");
}

// A change while on a LAN shows a plain-text note and still stores the box's state; on a modem the
// other setter shows no note.
TEST_F(RASTest, ChangesWhileOnALanShowTheLanNote) {
    OnlineState::SetConnectedState(ViaLan);
    QCheckBox box;
    box.setChecked(true);
    {
        ModalAnswer note(QMessageBox::Ok);
        RAS::SetAutoDialIn(&box);
        EXPECT_TRUE(note.answered());
        EXPECT_TRUE(note.text().startsWith("Currently, you are connected to the Internet via LAN."));
        EXPECT_EQ(note.textFormat(), Qt::PlainText);
    }
    EXPECT_EQ(setting("AutoDialIn"), "1");

    OnlineState::SetConnectedState(ViaModem);
    ModalAnswer noNote(QMessageBox::Ok);
    RAS::SetAutoHangUp(&box);
    EXPECT_FALSE(noNote.answered());
}

// A name comes from the flags only while online: LAN wins over modem, and the proxy flag adds its
// suffix even when there is no other name.
TEST_F(RASTest, ConnectionTypeNamesTheConnection) {
    const struct {
        OnlineState::ConnectedState state;
        const char* expected;
    } cases[] = {
        {{false, OnlineState::ViaLan}, ""},
        {{true, OnlineState::ViaLan}, "LAN"},
        {{true, OnlineState::ViaModem}, "MODEM"},
        {{true, OnlineState::ViaLan | OnlineState::ViaModem}, "LAN"},
        {{true, OnlineState::ViaLan | OnlineState::ViaProxy}, "LAN (via proxy)"},
        {{true, OnlineState::ViaProxy}, " (via proxy)"},
        {{true, 0}, ""},
    };
    for (const auto& c : cases) {
        OnlineState::SetConnectedState(c.state);
        EXPECT_EQ(RAS::GetConnectionType(), QString::fromLatin1(c.expected)) << c.state.flags;
    }
}

// The Help button and F1 in the list each record the same context; F2 records none.
TEST_F(RASTest, F1AndTheHelpButtonOpenTheDialUpTopic) {
    HelpTopicRecorder help(programDir());
    AvailableInternetConnections dialog(&mainWindow);
    dialog.show();
    QTest::mouseClick(dialog.CommandButton_Help, Qt::LeftButton);
    dialog.ListBox_AvailableRAS->setFocus();
    QTest::keyClick(dialog.ListBox_AvailableRAS, Qt::Key_F1);
    QTest::keyClick(dialog.ListBox_AvailableRAS, Qt::Key_F2);
    EXPECT_EQ(help.contexts, (QList<int>{110, 110}));
}

} // namespace
