/*
 * Exercises the clear-list dialog against a fake download window, opened in mode 0 (from the clear
 * button) or mode 1 (before a download). The tests check which options are shown, enabled and
 * checked, what call reaches the window on OK, and what is stored in the settings sections Clear0
 * and Clear1. Real mouse and key events drive the dialog, so every choice passes through the
 * dialog's own handlers. Stored settings outlive a dialog within a test, and the tests rely on
 * this to show that choices are remembered per mode.
 */
#include "dialogs/ClearDownloadedQues.h"

#include "common/Help.h"
#include "common/Variables.h"
#include "tests/dialogs/ClickIndicator.h"
#include "tests/dialogs/FakeDownloadWindow.h"
#include "tests/support/HelpTopicRecorder.h"
#include "tests/support/TrevaTest.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class ClearDownloadedQuesTest : public TrevaTest {
protected:
    // Each call builds a fresh dialog whose parent and target are both the fake window, and sets
    // Mode before showing it; assigning the result to an existing pointer destroys the earlier
    // dialog.
    std::unique_ptr<ClearDownloadedQues> Open(quint8 mode) {
        auto dialog = std::make_unique<ClearDownloadedQues>(&window, &window);
        dialog->Mode = mode;
        dialog->show();
        return dialog;
    }

    // "(none)" marks a key that was never written, which lets a test show that one mode's section
    // was left untouched.
    static QString Stored(const char* section, const char* key) {
        return Variables::GetSetting(Variables::SettingText, section, key, "(none)").toString();
    }

    FakeDownloadWindow window;
};

TEST_F(ClearDownloadedQuesTest, TheClearButtonOffersTheUnansweredOnesFirst) {
    auto dialog = Open(0);
    EXPECT_TRUE(dialog->OptionButton_ClearSelected->isChecked());
    EXPECT_TRUE(dialog->CheckBox_Unanswered->isChecked());
    EXPECT_FALSE(dialog->CheckBox_PartlyAnswered->isChecked());
    EXPECT_FALSE(dialog->OptionButton_DoNotClear->isVisible());
    EXPECT_EQ(window.currentDialogName, "ClearDownloadedQues");

    QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    // The leading 2 stands for clearing the selected kinds, followed by the Unanswered and
    // PartlyAnswered flags: checked and unchecked give True, False.
    EXPECT_EQ(window.calls, QStringList({"ClearDownloadedQuestionsList(2, True, False)"}));
    // Option buttons are stored as "True"/"False", while check boxes are stored as "1"/"0".
    EXPECT_EQ(Stored("Clear0", "ClearSelected"), "True");
    EXPECT_EQ(Stored("Clear0", "Unanswered"), "1");
    EXPECT_EQ(Stored("Clear0", "Answered"), "0");
}

TEST_F(ClearDownloadedQuesTest, BeforeADownloadTheListMayStayAndThatChoiceIsKeptApart) {
    auto dialog = Open(1);
    EXPECT_TRUE(dialog->OptionButton_DoNotClear->isVisible());
    EXPECT_TRUE(dialog->OptionButton_ClearSelected->isChecked());

    ClickIndicator(dialog->OptionButton_DoNotClear);
    QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
    // Choosing DoNotClear sends nothing to the window.
    EXPECT_TRUE(window.calls.isEmpty());
    EXPECT_EQ(Stored("Clear1", "DoNotClear"), "True");
    // The choice lands in Clear1 only, so mode 0 never offers DoNotClear as a remembered choice.
    EXPECT_EQ(Stored("Clear0", "DoNotClear"), "(none)");

    dialog = Open(1);
    EXPECT_TRUE(dialog->OptionButton_DoNotClear->isChecked());
    // With DoNotClear restored, the kind check boxes start disabled.
    EXPECT_FALSE(dialog->CheckBox_Unanswered->isEnabled());
    dialog = Open(0);
    EXPECT_TRUE(dialog->OptionButton_ClearSelected->isChecked());
}

TEST_F(ClearDownloadedQuesTest, OnlyTheSelectedKindsOptionEnablesTheKinds) {
    auto dialog = Open(0);
    ClickIndicator(dialog->OptionButton_ClearAll);
    EXPECT_FALSE(dialog->CheckBox_Unanswered->isEnabled());
    EXPECT_FALSE(dialog->CheckBox_PartlyAnswered->isEnabled());
    ClickIndicator(dialog->OptionButton_ClearSelected);
    EXPECT_TRUE(dialog->CheckBox_Unanswered->isEnabled());
    EXPECT_TRUE(dialog->CheckBox_PartlyAnswered->isEnabled());

    // This click unchecks Unanswered, so both flags go out as False.
    ClickIndicator(dialog->CheckBox_Unanswered);
    QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
    EXPECT_EQ(window.calls, QStringList({"ClearDownloadedQuestionsList(2, False, False)"}));

    dialog = Open(0);
    ClickIndicator(dialog->OptionButton_ClearAll);
    QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
    // ClearAll sends 1 in place of 2.
    EXPECT_EQ(window.calls.last(), "ClearDownloadedQuestionsList(1, False, False)");
}

TEST_F(ClearDownloadedQuesTest, CancelStoresAndClearsNothing) {
    // The settings are seeded so the dialog opens on ClearAll, which Cancel must then leave in
    // place.
    EXPECT_TRUE(Variables::SaveSetting("Clear0", "ClearAll", "True"));
    EXPECT_TRUE(Variables::SaveSetting("Clear0", "ClearSelected", "False"));
    auto dialog = Open(0);
    EXPECT_TRUE(dialog->OptionButton_ClearAll->isChecked());
    ClickIndicator(dialog->OptionButton_ClearSelected);
    QTest::mouseClick(dialog->CommandButton_Cancel, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(window.calls.isEmpty());
    // ClearAll is still checked after reopening, so the switch made before Cancel was not stored.
    EXPECT_TRUE(Open(0)->OptionButton_ClearAll->isChecked());
}

TEST_F(ClearDownloadedQuesTest, CaptionsAndHelpFollowTheClearTopic) {
    HelpTopicRecorder help(programDir());
    auto dialog = Open(1);
    EXPECT_EQ(dialog->windowTitle(), "Clear list of questions");
    EXPECT_EQ(dialog->OptionButton_DoNotClear->text(), "Do not clear");
    int german = 1;
    dialog->ChangeLang(german);
    EXPECT_EQ(dialog->CheckBox_PartlyAnswered->text(), "Teilweise beantwortete");
    // F1 on any control asks help for the dialog's "Dialog_Clear" topic, and the recorder captures
    // the context id.
    QTest::keyClick(dialog->CheckBox_Unanswered, Qt::Key_F1);
    EXPECT_EQ(help.contexts, QList<int>({Help::GetHelpContextId("Dialog_Clear", QString()).toInt()}));
}

} // namespace
