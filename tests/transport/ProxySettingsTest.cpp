/*
 * Drives the proxy settings dialog through its widgets and checks what it shows, enables and
 * stores under the RAS settings section. The fixture seeds all five stored values with store,
 * reads them back with setting, and checks every widget named in ProxyFields for its enabled
 * state. Each test builds its own dialog on the fixture's fake main window, so checked state,
 * texts and result start fresh while stored settings carry over within a test. Input goes through
 * QTest key and mouse events, so the dialog's own handlers run as they would for a user.
 */
#include "transport/ProxySettings.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "tests/support/HelpTopicRecorder.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TrevaTest.h"
#include "tests/transport/FakeMainWindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Object names of the labels and boxes tied to the use-proxy check box; the check box and the
// buttons are left out and never checked here.
const char* const ProxyFields[] = {"Label_ProxyServer",   "TextBox_ProxyServer",  "Label_ProxyPort",
                                   "TextBox_ProxyPort",   "Label_ProxyUserName",  "TextBox_ProxyUserName",
                                   "Label_ProxyPassword", "TextBox_ProxyPassword"};

class ProxySettingsTest : public TrevaTest {
protected:
    // The stored text; "<none>" when nothing (or nothing but the empty text) is stored.
    static std::string setting(const QString& name) {
        return Variables::GetSetting(Variables::SettingText, "RAS", name, "<none>").toString().toStdString();
    }

    // Saves a full set with the use-proxy flag as given, so a test can start from stored texts
    // with the box either on or off; every save must report success.
    static void store(const QString& useProxy) {
        EXPECT_TRUE(Variables::SaveSetting("RAS", "UseProxy", useProxy));
        EXPECT_TRUE(Variables::SaveSetting("RAS", "ProxyServer", "proxy.example"));
        EXPECT_TRUE(Variables::SaveSetting("RAS", "ProxyPort", "8080"));
        EXPECT_TRUE(Variables::SaveSetting("RAS", "ProxyUserName", "anna"));
        EXPECT_TRUE(Variables::SaveSetting("RAS", "ProxyPassword", "s3cret"));
    }

    // Looks each listed widget up by object name; the ASSERT only returns from this helper, so a
    // missing name fails the test and the names after it are skipped.
    static void expectFieldsEnabled(ProxySettings& dialog, bool enabled) {
        for (const char* name : ProxyFields) {
            auto* field = dialog.findChild<QWidget*>(name);
            ASSERT_NE(field, nullptr) << name;
            EXPECT_EQ(field->isEnabled(), enabled) << name;
        }
    }

    // Selecting all and deleting first makes the typed text replace what the dialog loaded, where
    // keyClicks alone would append to it.
    static void retype(QLineEdit* box, const QString& text) {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }

    // Parent for every dialog; it records the name of the dialog last opened, which the first test
    // checks.
    FakeMainWindow mainWindow;
};

// With no settings saved by the test the box starts unchecked, every listed field disabled and
// every line edit empty.
TEST_F(ProxySettingsTest, FirstOpeningShowsEmptyDisabledFields) {
    ProxySettings dialog(&mainWindow);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Proxy settings");
    EXPECT_EQ(dialog.CheckBox_UseProxy->text(), "Use proxy server");
    EXPECT_EQ(dialog.Label_ProxyPassword->text(), "Proxy password");
    EXPECT_FALSE(dialog.CheckBox_UseProxy->isChecked());
    expectFieldsEnabled(dialog, false);
    for (QLineEdit* box : dialog.findChildren<QLineEdit*>())
        EXPECT_TRUE(box->text().isEmpty());
    EXPECT_EQ(mainWindow.currentDialogName, "ProxySettings");
}

TEST_F(ProxySettingsTest, StoredProxyOpensEnabledWithItsTexts) {
    store("True");
    ProxySettings dialog(&mainWindow);
    EXPECT_TRUE(dialog.CheckBox_UseProxy->isChecked());
    expectFieldsEnabled(dialog, true);
    EXPECT_EQ(dialog.TextBox_ProxyServer->text(), "proxy.example");
    EXPECT_EQ(dialog.TextBox_ProxyPort->text(), "8080");
    EXPECT_EQ(dialog.TextBox_ProxyUserName->text(), "anna");
    EXPECT_EQ(dialog.TextBox_ProxyPassword->text(), "s3cret");
}

TEST_F(ProxySettingsTest, PasswordIsMasked) {
    ProxySettings dialog(&mainWindow);
    EXPECT_EQ(dialog.TextBox_ProxyPassword->echoMode(), QLineEdit::Password);
}

// Unchecking only disables the fields; OK then stores the flag as the text False and keeps all
// four stored texts.
TEST_F(ProxySettingsTest, UncheckingKeepsTheTextsAndOkStoresThem) {
    store("True");
    ProxySettings dialog(&mainWindow);
    dialog.show();
    QTest::keyClick(dialog.CheckBox_UseProxy, Qt::Key_Space);
    expectFieldsEnabled(dialog, false);
    EXPECT_EQ(dialog.TextBox_ProxyServer->text(), "proxy.example");

    QTest::mouseClick(dialog.CommandButton_OK, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(setting("UseProxy"), "False");
    EXPECT_EQ(setting("ProxyServer"), "proxy.example");
    EXPECT_EQ(setting("ProxyPort"), "8080");
    EXPECT_EQ(setting("ProxyUserName"), "anna");
    EXPECT_EQ(setting("ProxyPassword"), "s3cret");
}

TEST_F(ProxySettingsTest, OkStoresTheTextsExactlyAsTyped) {
    ProxySettings dialog(&mainWindow);
    dialog.show();
    QTest::keyClick(dialog.CheckBox_UseProxy, Qt::Key_Space);
    expectFieldsEnabled(dialog, true);
    // Leading and trailing spaces are typed on purpose, since the stored server must keep them
    // untrimmed; the port box is left empty.
    QTest::keyClicks(dialog.TextBox_ProxyServer, "  10.0.0.1 ");
    QTest::keyClicks(dialog.TextBox_ProxyUserName, "bob");
    QTest::keyClicks(dialog.TextBox_ProxyPassword, "p w");
    QTest::mouseClick(dialog.CommandButton_OK, Qt::LeftButton);

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(setting("UseProxy"), "True");
    EXPECT_EQ(setting("ProxyServer"), "  10.0.0.1 ");
    // Stored empty, so that requests go direct.
    EXPECT_EQ(Variables::GetSetting(Variables::SettingRawText, "RAS", "ProxyPort", "<none>").toString(), "");
    EXPECT_EQ(setting("ProxyUserName"), "bob");
    EXPECT_EQ(setting("ProxyPassword"), "p w");
}

// The settings are all the dialog gives: a store that refuses them is told once for the click, and
// the dialog stays open with what was typed, to be tried again.
TEST_F(ProxySettingsTest, ARefusedOkIsToldOnceAndTheDialogStaysOpen) {
    ProxySettings dialog(&mainWindow);
    dialog.show();
    QTest::keyClick(dialog.CheckBox_UseProxy, Qt::Key_Space);
    QTest::keyClicks(dialog.TextBox_ProxyServer, "10.0.0.1");
    refuseSettingsWrites();
    {
        MessageBoxRecorder boxes;
        QTest::mouseClick(dialog.CommandButton_OK, Qt::LeftButton);
        // Waits up to three seconds for the first box, then a further 100 ms so that a second box
        // for the same click would also land in the list.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !boxes.texts.isEmpty(); }, 3000));
        QTest::qWait(100);
        EXPECT_EQ(boxes.texts, QStringList({ModalAnswer::asShown(refusedSettingsText())}));
    }
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.TextBox_ProxyServer->text(), "10.0.0.1");

    // With writes allowed again the same click closes the dialog and stores the text kept from the
    // refused attempt.
    allowSettingsWrites();
    QTest::mouseClick(dialog.CommandButton_OK, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(setting("ProxyServer"), "10.0.0.1");
}

TEST_F(ProxySettingsTest, CancelAndTheCloseBoxStoreNothing) {
    store("False");
    // Runs the same edits once closed by Cancel and once by the close box; each round builds a new
    // dialog from the stored values.
    for (const bool useCloseBox : {false, true}) {
        ProxySettings dialog(&mainWindow);
        dialog.show();
        QTest::keyClick(dialog.CheckBox_UseProxy, Qt::Key_Space);
        retype(dialog.TextBox_ProxyServer, "other.example");
        if (useCloseBox)
            dialog.close();
        else
            QTest::mouseClick(dialog.CommandButton_Cancel, Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    // A new dialog still shows what store saved, so neither way wrote the toggled box or the
    // retyped server.
    ProxySettings reopened(&mainWindow);
    EXPECT_FALSE(reopened.CheckBox_UseProxy->isChecked());
    EXPECT_EQ(reopened.TextBox_ProxyServer->text(), "proxy.example");
    EXPECT_EQ(setting("UseProxy"), "False");
}

TEST_F(ProxySettingsTest, F1InAnyControlOpensTheProxyTopic) {
    HelpTopicRecorder help(programDir());
    store("True");
    ProxySettings dialog(&mainWindow);
    dialog.show();
    dialog.activateWindow();
    int presses = 0;
    for (QWidget* control : QList<QWidget*>{dialog.CheckBox_UseProxy, dialog.TextBox_ProxyServer,
                                            dialog.TextBox_ProxyPassword, dialog.CommandButton_Cancel}) {
        control->setFocus();
        QTest::keyClick(control, Qt::Key_F1);
        // A plain key after each F1 must add no topic, which the exact count expected below
        // checks.
        QTest::keyClick(control, Qt::Key_A);
        ++presses;
    }
    QTest::mouseClick(dialog.CommandButton_Help, Qt::LeftButton);
    // Four F1 presses plus the Help button give five recorded contexts, all the same number.
    EXPECT_EQ(help.contexts, QList<int>(presses + 1, 420));
    EXPECT_TRUE(dialog.isVisible());
}

} // namespace
