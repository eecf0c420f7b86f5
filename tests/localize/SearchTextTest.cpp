/*
 * Checks the search dialog. It opens on the normal page with both options off. OK stores the page
 * and options, runs the search callback while the dialog is still visible, then hides it. Cancel
 * stores nothing and runs nothing. The Localize settings apply only when FromLocalizeEdit is set,
 * and F1 raises one help context.
 */
#include "localize/SearchText.h"

#include "common/Variables.h"
#include "tests/localize/LanguageFileFixture.h"
#include "tests/support/HelpTopicRecorder.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

QString setting(const char* key) {
    // Gives "<unset>" for a missing key, so the tests can tell a setting never written from one
    // written empty.
    return Variables::GetSetting(Variables::SettingText, "General", key, "<unset>").toString();
}

using SearchTextTest = TrevaTest;

// Shows the dialog as the editor does and waits for its first activation.
void show(SearchText& dialog) {
    // This flag makes the dialog read and write the ...Localize settings. A caller without it
    // keeps to page 0, as the test below shows. The short wait lets the dialog's activation run.
    dialog.FromLocalizeEdit = true;
    dialog.show();
    QTest::qWait(20);
}

TEST_F(SearchTextTest, TheFirstSearchOpensOnNormalSearchWithBothOptionsOff) {
    SearchText dialog(nullptr);
    show(dialog);
    EXPECT_EQ(dialog.windowTitle(), "Search for text");
    EXPECT_EQ(dialog.MultiPage1->currentIndex(), 0);
    EXPECT_EQ(dialog.MultiPage1->tabText(1), "Advanced search");
    EXPECT_FALSE(dialog.CheckBox_CaseSensitive->isChecked());
    EXPECT_FALSE(dialog.CheckBox_WholeWordsOnly->isChecked());
    EXPECT_TRUE(dialog.TextBox_TextSearched->text().isEmpty());
}

TEST_F(SearchTextTest, OkStoresTheChoiceAndSearchesWhileTheDialogIsStillOpen) {
    bool openDuringSearch = false;
    QString searchedFor;
    // The callback is built before the dialog exists, so it reaches the dialog through `self`,
    // which is assigned right after construction.
    SearchText* self = nullptr;
    SearchText dialog(nullptr, [&] {
        openDuringSearch = self->isVisible();
        searchedFor = self->TextBox_TextSearched2->text();
    });
    self = &dialog;
    show(dialog);
    dialog.MultiPage1->setCurrentIndex(1);
    dialog.TextBox_TextSearched2->setText("Datei");
    dialog.CheckBox_WholeWordsOnly->setChecked(true);
    QTest::mouseClick(dialog.CommandButton_OK, Qt::LeftButton);
    EXPECT_TRUE(openDuringSearch);
    EXPECT_EQ(searchedFor, "Datei");
    EXPECT_FALSE(dialog.isVisible());
    // Mode "1" is the advanced page's index. Booleans are stored as the strings "True" and
    // "False".
    EXPECT_EQ(setting("TextSearchModeLocalize"), "1");
    EXPECT_EQ(setting("TextSearchWholeWordsOnlyLocalize"), "True");
    EXPECT_EQ(setting("TextSearchCaseSensitiveLocalize"), "False");

    // The next opening shows the advanced page with whole words ticked, and no old text.
    SearchText next(nullptr);
    show(next);
    EXPECT_EQ(next.MultiPage1->currentIndex(), 1);
    EXPECT_TRUE(next.CheckBox_WholeWordsOnly->isChecked());
    EXPECT_TRUE(next.TextBox_TextSearched2->text().isEmpty());
}

TEST_F(SearchTextTest, CancelStoresNothingAndSearchesNothing) {
    bool searched = false;
    SearchText dialog(nullptr, [&] { searched = true; });
    show(dialog);
    dialog.MultiPage1->setCurrentIndex(1);
    dialog.CheckBox_CaseSensitive->setChecked(true);
    QTest::mouseClick(dialog.CommandButton_Cancel, Qt::LeftButton);
    EXPECT_FALSE(searched);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(setting("TextSearchModeLocalize"), "<unset>");
    EXPECT_EQ(setting("TextSearchCaseSensitiveLocalize"), "<unset>");
}

TEST_F(SearchTextTest, OtherCallersTakeThePageOfTheirOwnSetting) {
    // A stored Localize mode of 1 has no effect here, because FromLocalizeEdit stays unset.
    EXPECT_TRUE(Variables::SaveSetting("General", "TextSearchModeLocalize", "1"));
    SearchText dialog(nullptr);
    dialog.show();
    QTest::qWait(20);
    EXPECT_EQ(dialog.MultiPage1->currentIndex(), 0);
}

TEST_F(SearchTextTest, F1OpensTheDialogsHelpTopic) {
    // HelpTopicRecorder collects the help contexts asked for. The window must be active before the
    // key press so that F1 reaches the focused field.
    HelpTopicRecorder help(programDir());
    SearchText dialog(nullptr);
    show(dialog);
    dialog.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.TextBox_TextSearched->setFocus();
    QTest::keyClick(dialog.TextBox_TextSearched, Qt::Key_F1);
    EXPECT_EQ(help.contexts.size(), 1);
}

} // namespace
