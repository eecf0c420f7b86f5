/*
 * Drives the download-questions dialog through its widgets against a fake main window, and checks
 * what it shows, what it stores under the "DownloadQuestions" settings section and which window
 * operations it starts. Tests open a dialog with Open, change it by clicks, keys or text set
 * directly, then read the settings back with Stored, whose "(none)" default tells an absent key
 * from an empty one. Pairs renders the pair list as "source>target sourceId,targetId" rows, so a
 * whole list compares in one assertion. Message boxes are answered through ModalAnswer, and window
 * operations are read from the fake's `calls`.
 */
#include "dialogs/DownloadQuestions.h"

#include "common/Help.h"
#include "common/Language.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "tests/dialogs/ClickIndicator.h"
#include "tests/dialogs/FakeDownloadWindow.h"
#include "tests/support/Grab.h"
#include "tests/support/HelpTopicRecorder.h"
#include "tests/support/ListClicks.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/ReadingOrder.h"
#include "tests/support/TrevaTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

const QString Section = "DownloadQuestions";

class DownloadQuestionsTest : public TrevaTest {
protected:
    // The fake window is passed as both arguments, since it is both a DownloadDialogsWindow and a
    // DialogHost. Showing the dialog gives its widgets a geometry for the clicks. The unique_ptr
    // ends the dialog with the test or with the statement that opened it.
    std::unique_ptr<DownloadQuestions> Open() {
        auto dialog = std::make_unique<DownloadQuestions>(&window, &window);
        dialog->show();
        return dialog;
    }

    // Reads a text setting of the section. The "(none)" default makes a key that was never
    // written, or was deleted, compare differently from one written as "".
    static QString Stored(const QString& key) {
        return Variables::GetSetting(Variables::SettingText, Section, key, "(none)").toString();
    }

    // Columns 0 and 1 hold the language names, and columns 2 and 3 hold their ids. For German 7
    // and English 9 a row reads "German>English 7,9".
    static QStringList Pairs(const DownloadQuestions& dialog) {
        QStringList pairs;
        for (int row = 0; row < dialog.ListBox_LanguagePairs->topLevelItemCount(); ++row) {
            const QTreeWidgetItem* item = dialog.ListBox_LanguagePairs->topLevelItem(row);
            pairs << item->text(0) + ">" + item->text(1) + " " + item->text(2) + "," + item->text(3);
        }
        return pairs;
    }

    // Selects the combo item for an LCID by setting the index that
    // Language::SelectListLanguageByLCID returns for it.
    static void Choose(QComboBox* combo, qint32 lcid) {
        combo->setCurrentIndex(Language::SelectListLanguageByLCID(0, lcid, combo));
    }

    FakeDownloadWindow window;
};

// On a first opening with nothing stored, every field is ticked, both levels are ticked and both
// "All" options are on. The pair list is empty, neither language combo has a choice (-1), and the
// count is the first item.
TEST_F(DownloadQuestionsTest, TheFirstOpeningOffersEverything) {
    auto dialog = Open();
    for (QCheckBox* box : dialog->CheckBox_Field)
        EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
    // Indices in CheckBox_Field run one below the numbers in the object names: index 5 is
    // "CheckBox_Field6".
    EXPECT_EQ(dialog->CheckBox_Field[5]->objectName(), "CheckBox_Field6");
    EXPECT_EQ(dialog->CheckBox_Field[5]->text(), "Bus/Financial");
    EXPECT_TRUE(dialog->CheckBox_LevelEasy->isChecked());
    EXPECT_TRUE(dialog->CheckBox_LevelPro->isChecked());
    EXPECT_TRUE(dialog->OptionButton_GroupsAll->isChecked());
    EXPECT_TRUE(dialog->OptionButton_StatusAll->isChecked());
    EXPECT_EQ(dialog->ListBox_LanguagePairs->topLevelItemCount(), 0);
    EXPECT_EQ(dialog->ComboBox_SourceLang->currentIndex(), -1);
    EXPECT_EQ(dialog->ComboBox_TargetLang->currentIndex(), -1);
    EXPECT_EQ(dialog->ComboBox_Count->currentText(), "Last 25");
    EXPECT_EQ(dialog->TextBox_Keyword->text(), "");
    EXPECT_EQ(dialog->windowTitle(), "Download questions");
    EXPECT_EQ(window.currentDialogName, "DownloadQuestions");
}

// Clicking the first seven of the eight fields unticks them. A click on the eighth would leave no
// field ticked, so it stays ticked. The two levels behave the same way.
TEST_F(DownloadQuestionsTest, TheLastFieldAndTheLastLevelStayTicked) {
    auto dialog = Open();
    for (int i = 0; i < 7; ++i)
        ClickIndicator(dialog->CheckBox_Field[i]);
    ClickIndicator(dialog->CheckBox_Field[7]);
    EXPECT_TRUE(dialog->CheckBox_Field[7]->isChecked());
    EXPECT_FALSE(dialog->CheckBox_Field[6]->isChecked());

    ClickIndicator(dialog->CheckBox_LevelEasy);
    ClickIndicator(dialog->CheckBox_LevelPro);
    EXPECT_TRUE(dialog->CheckBox_LevelPro->isChecked());
    EXPECT_FALSE(dialog->CheckBox_LevelEasy->isChecked());
}

// A language file names the languages: a pair's row shows each name as a field of its cell, its
// line break a blank and its direction ended with it.
TEST_F(DownloadQuestionsTest, APairsLanguageNamesAreFieldsOfTheirCells) {
    useLanguageFile("Names",
                    "<<Languages>>\r\nGerman=Deu{p}tsch " + QString(QChar(0x202e)) + "\u05d0\u05d1\r\n");
    auto dialog = Open();
    // Source German (7) and target English (9), so the single row's column 0 holds the name the
    // language file gives German.
    Choose(dialog->ComboBox_SourceLang, 7);
    Choose(dialog->ComboBox_TargetLang, 9);
    QTest::mouseClick(dialog->CommandButton_AddLangPair, Qt::LeftButton);
    ASSERT_EQ(dialog->ListBox_LanguagePairs->topLevelItemCount(), 1);
    // As listed, and as named again when the interface's texts are set again.
    for (const bool captioned : {false, true}) {
        if (captioned) {
            int language = 2;
            // Menu language 2 is set through a named int, and then the row's text is read again.
            dialog->ChangeLang(language);
        }
        const QString shown = dialog->ListBox_LanguagePairs->topLevelItem(0)->text(0);
        // The "{p}" in the file's "Deu{p}tsch" reaches the row as a blank.
        EXPECT_TRUE(Visible(shown).startsWith("Deu tsch ")) << shown.toStdString();
        EXPECT_TRUE(EndsItsDirections(shown, dialog->ListBox_LanguagePairs->font()));
    }
}

// A language file names the counts: each count's row shows its text as a field of its line.
TEST_F(DownloadQuestionsTest, ACountsTextIsAFieldOfItsRow) {
    // The keys are in the order of the count combo's items, so fields[i] is expected as item i.
    const char* const keys[] = {"Last25", "Last50", "LastDay", "Last3Days", "LastWeek"};
    const QList<OutsideField> fields = OutsideFields();
    ASSERT_EQ(fields.size(), 5);
    QString file = "<<Dialog_MorvTreva>>\r\n";
    for (int i = 0; i < 5; ++i)
        file += QString(keys[i]) + "=" + QString(fields[i].text).replace("\r\n", "{p}") + "\r\n";
    useLanguageFile("Counts", file);
    auto dialog = Open();
    // The file's five entries replace the count texts, so the combo still has exactly five items.
    ASSERT_EQ(dialog->ComboBox_Count->count(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(fields[i].kind);
        const QString shown = dialog->ComboBox_Count->itemText(i);
        EXPECT_TRUE(OneLine(shown)) << shown.toStdString();
        EXPECT_TRUE(Visible(shown).startsWith("Ab")) << shown.toStdString();
        EXPECT_TRUE(EndsItsDirections(shown, dialog->ComboBox_Count->font()));
    }
}

TEST_F(DownloadQuestionsTest, PairsAreAddedOnceAndStoredAtEveryChange) {
    auto dialog = Open();
    // With neither language chosen, Add adds no row and writes no setting.
    QTest::mouseClick(dialog->CommandButton_AddLangPair, Qt::LeftButton);
    EXPECT_EQ(dialog->ListBox_LanguagePairs->topLevelItemCount(), 0);
    EXPECT_EQ(Stored("LanguagePairs"), "(none)");

    // The lists offer the languages without a region: German 7, English 9.
    Choose(dialog->ComboBox_SourceLang, 7);
    Choose(dialog->ComboBox_TargetLang, 9);
    // Adding the same pair twice leaves one row.
    QTest::mouseClick(dialog->CommandButton_AddLangPair, Qt::LeftButton);
    QTest::mouseClick(dialog->CommandButton_AddLangPair, Qt::LeftButton);
    Choose(dialog->ComboBox_TargetLang, 7);
    QTest::mouseClick(dialog->CommandButton_AddLangPair, Qt::LeftButton);
    EXPECT_EQ(Pairs(*dialog), QStringList({"German>English 7,9", "German>German 7,7"}));
    // The setting lists the pairs in list order as "source,target" separated by "|".
    EXPECT_EQ(Stored("LanguagePairs"), "7,9|7,7");
    // The combos keep their choice.
    EXPECT_EQ(Language::GetListLanguageLCID(0, dialog->ComboBox_SourceLang), 7);

    // Remove takes the pair the user chose: with none chosen, or once a Ctrl+click took the
    // choice away, it is off and removes nothing.
    QTreeWidget* pairs = dialog->ListBox_LanguagePairs;
    // The row clicks and key presses that follow act on the dialog's window, so the test waits
    // until that window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    pairs->clearSelection();
    EXPECT_FALSE(dialog->CommandButton_DeleteLanguagePair->isEnabled());
    QTest::mouseClick(dialog->CommandButton_DeleteLanguagePair, Qt::LeftButton);
    EXPECT_EQ(pairs->topLevelItemCount(), 2);
    // Clicking row 1 selects it, and a Ctrl+click on the same row deselects it, which leaves the
    // Remove button disabled.
    ClickListRow(pairs, 1);
    ClickListRow(pairs, 1, Qt::ControlModifier);
    EXPECT_FALSE(dialog->CommandButton_DeleteLanguagePair->isEnabled());
    QTest::mouseClick(dialog->CommandButton_DeleteLanguagePair, Qt::LeftButton);
    EXPECT_EQ(pairs->topLevelItemCount(), 2);
    // Up moves from row 1 to row 0 and chooses "7,9", so Remove takes that pair and leaves "7,7".
    PressInList(pairs, Qt::Key_Up);
    EXPECT_TRUE(dialog->CommandButton_DeleteLanguagePair->isEnabled());
    QTest::mouseClick(dialog->CommandButton_DeleteLanguagePair, Qt::LeftButton);
    EXPECT_EQ(Stored("LanguagePairs"), "7,7");
    ClickListRow(pairs, 0);
    QTest::mouseClick(dialog->CommandButton_DeleteLanguagePair, Qt::LeftButton);
    // An empty value reads as the default: "7,7" is gone.
    EXPECT_EQ(Variables::GetSetting(Variables::SettingText, Section, "LanguagePairs", QString()).toString(),
              "");
}

// A double-click on Remove is two clicks in a row: the first removes the pair chosen and leaves
// none chosen, so that the second removes nothing.
TEST_F(DownloadQuestionsTest, ADoubleClickOnRemoveRemovesThePairChosenAlone) {
    // The same sequence runs in menu languages 0 and 1, each with the three pairs stored before
    // the dialog opens.
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language);
        TextElements::SetCurrentMenuLanguage(language);
        EXPECT_TRUE(Variables::SaveSetting(Section, "LanguagePairs", "7,9|7,7|9,7"));
        auto dialog = Open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        QTreeWidget* pairs = dialog->ListBox_LanguagePairs;
        // Row 1 is the "7,7" pair.
        ClickListRow(pairs, 1);
        // A double-click reaches the button as a click, then a double-click and a release.
        QPushButton* remove = dialog->CommandButton_DeleteLanguagePair;
        // A click followed by a double-click and a release gives two clicked signals, and only the
        // first finds a pair chosen.
        QTest::mouseClick(remove, Qt::LeftButton);
        QTest::mouseDClick(remove, Qt::LeftButton);
        QTest::mouseRelease(remove, Qt::LeftButton);
        // Handles any events the clicks queued before the list and the setting are read.
        QCoreApplication::processEvents();
        // Only the middle pair is gone, and the removal leaves no pair chosen.
        EXPECT_EQ(Stored("LanguagePairs"), "7,9|9,7");
        EXPECT_EQ(pairs->topLevelItemCount(), 2);
        EXPECT_FALSE(dialog->CommandButton_DeleteLanguagePair->isEnabled());
        Grab(dialog.get(), "download-pair-removed");
        // The pair that took the removed one's place is chosen by the member's own key.
        PressInList(pairs, Qt::Key_Down);
        EXPECT_TRUE(dialog->CommandButton_DeleteLanguagePair->isEnabled());
        QTest::mouseClick(dialog->CommandButton_DeleteLanguagePair, Qt::LeftButton);
        EXPECT_EQ(Stored("LanguagePairs"), "7,9");
    }
}

// From "1031,1033||x,1|0,1033|1036,1031|1031,1033" the dialog drops the empty entry, "x,1" with
// its non-number, "0,1033" with its zero and the repeated first pair. That leaves two rows in
// their stored order.
TEST_F(DownloadQuestionsTest, AStoredListOpensWithItsValidPairsInOrderAndOnce) {
    EXPECT_TRUE(
        Variables::SaveSetting(Section, "LanguagePairs", "1031,1033||x,1|0,1033|1036,1031|1031,1033"));
    auto dialog = Open();
    // Stored pairs may name regional variants too.
    const auto name = [](qint32 lcid) { return Language::GetLanguageNameByLCID(lcid, 0); };
    EXPECT_EQ(Pairs(*dialog), QStringList({name(1031) + ">" + name(1033) + " 1031,1033",
                                           name(1036) + ">" + name(1031) + " 1036,1031"}));
    // A non-empty name keeps the row comparison from passing on empty names alone.
    EXPECT_FALSE(name(1031).isEmpty());
}

// Each stored count word selects its item. An empty value or an unknown one, such as "1000",
// selects the first item, "Last 25".
TEST_F(DownloadQuestionsTest, TheStoredCountIsSelectedAndAnUnknownOneGivesTheFirst) {
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {{"3_days", "Last 3 days"}, {"week", "Last week"}, {"", "Last 25"}, {"1000", "Last 25"}};
    for (const auto& c : cases) {
        EXPECT_TRUE(Variables::SaveSetting(Section, "Count", c.stored));
        // The dialog from Open() is destroyed at the end of each statement, so every case opens
        // fresh on the value just saved.
        EXPECT_EQ(Open()->ComboBox_Count->currentText(), c.shown) << c.stored;
    }
}

TEST_F(DownloadQuestionsTest, DownloadingWithoutAPairStoresTheFilterAndSaysWhatIsMissing) {
    auto dialog = Open();
    // Choosing Teams only, unticking the first field and typing a keyword with blanks at both ends
    // gives a filter that differs from the defaults in three places.
    ClickIndicator(dialog->OptionButton_GroupsTeamsOnly);
    ClickIndicator(dialog->CheckBox_Field[0]);
    dialog->TextBox_Keyword->setText("  roof truss ");
    // The box the download click raises is answered with Ok.
    ModalAnswer notDefined(QMessageBox::Ok);
    QTest::mouseClick(dialog->CommandButton_DownloadQuestions, Qt::LeftButton);
    EXPECT_TRUE(notDefined.answered());
    EXPECT_EQ(notDefined.text(), "You have not yet defined all required fields.");
    // Without a pair the dialog stays open and starts no window operation, yet it has stored the
    // filter.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(window.calls.isEmpty());
    EXPECT_EQ(Stored("GroupsTeamsOnly"), "True");
    EXPECT_EQ(Stored("GroupsAll"), "False");
    EXPECT_EQ(Stored("Field1"), "False");
    // The keyword is stored exactly as typed, blanks included.
    EXPECT_EQ(Stored("Keyword"), "  roof truss ");
    // The default count item is stored as "25", and a source combo with no choice is stored as
    // "0".
    EXPECT_EQ(Stored("Count"), "25");
    EXPECT_EQ(Stored("SourceLangID"), "0");
}

TEST_F(DownloadQuestionsTest, DownloadingWithAPairHandsOverToTheWindow) {
    EXPECT_TRUE(Variables::SaveSetting(Section, "LanguagePairs", "1031,1033"));
    EXPECT_TRUE(Variables::SaveSetting(Section, "SourceLangID", "12"));
    auto dialog = Open();
    // The stored SourceLangID 12 selects that language in the source combo on opening.
    EXPECT_EQ(Language::GetListLanguageLCID(0, dialog->ComboBox_SourceLang), 12);
    // Item 1 is the 50-question count, stored as "50".
    dialog->ComboBox_Count->setCurrentIndex(1);
    QTest::mouseClick(dialog->CommandButton_DownloadQuestions, Qt::LeftButton);
    // With a stored pair, Download hands over by calling DownloadNewQuestions with Update false.
    EXPECT_EQ(window.calls, QStringList({"DownloadNewQuestions(False)"}));
    EXPECT_EQ(Stored("Count"), "50");
    EXPECT_EQ(Stored("SourceLangID"), "12");
}

// Esc and Cancel keep the filter for the next download; the close box keeps only the pair list,
// which is stored at each change of it.
TEST_F(DownloadQuestionsTest, EscAndCancelKeepTheFilterTheCloseBoxOnlyThePairs) {
    const struct {
        const char* way;
        bool keepsTheFilter;
        std::function<void(DownloadQuestions&)> close;
    } ways[] = {
        {"Esc", true,
         [](DownloadQuestions& d) {
             // Esc is sent to the focused keyword box, as a user's key would be.
             d.TextBox_Keyword->setFocus();
             QTest::keyClick(d.TextBox_Keyword, Qt::Key_Escape);
         }},
        {"Cancel", true,
         [](DownloadQuestions& d) { QTest::mouseClick(d.CommandButton_Cancel, Qt::LeftButton); }},
        {"close box", false, [](DownloadQuestions& d) { d.close(); }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        // Deleting the keys first means each way starts from the defaults, and "(none)" then shows
        // that nothing was written.
        for (const char* key : {"LanguagePairs", "LevelEasy", "Keyword"})
            Variables::DeleteSetting(Section, key);
        auto dialog = Open();
        EXPECT_TRUE(dialog->CheckBox_LevelEasy->isChecked());
        ClickIndicator(dialog->CheckBox_LevelEasy);
        dialog->TextBox_Keyword->setText("roof");
        Choose(dialog->ComboBox_SourceLang, 7);
        Choose(dialog->ComboBox_TargetLang, 9);
        QTest::mouseClick(dialog->CommandButton_AddLangPair, Qt::LeftButton);
        w.close(*dialog);
        EXPECT_FALSE(dialog->isVisible());
        // The pair is stored in every case because Add stores the list at once, before any way of
        // closing.
        EXPECT_EQ(Stored("LanguagePairs"), "7,9");
        // Unticking Easy is stored as "False" only by the ways that keep the filter.
        EXPECT_EQ(Stored("LevelEasy"), w.keepsTheFilter ? "False" : "(none)");
        EXPECT_EQ(Stored("Keyword"), w.keepsTheFilter ? "roof" : "(none)");
        EXPECT_TRUE(window.calls.isEmpty());
    }
}

// A pair or filter the store refused is told once, and the dialog does not download by a filter
// other than the one shown; Cancel and Esc tell that the filter is not kept and close all the same.
TEST_F(DownloadQuestionsTest, ARefusedWriteIsToldTheDownloadWaitsCancelAndEscClose) {
    for (const bool byEsc : {false, true}) {
        SCOPED_TRACE(byEsc ? "Esc" : "Cancel");
        auto dialog = Open();
        Choose(dialog->ComboBox_SourceLang, 7);
        Choose(dialog->ComboBox_TargetLang, 9);
        ClickIndicator(dialog->CheckBox_LevelEasy);
        // Writes are refused only after the languages and the level are set, so the refusal meets
        // the Add and Download clicks.
        refuseSettingsWrites();
        const QString refused = ModalAnswer::asShown(refusedSettingsText());
        for (QPushButton* button :
             {dialog->CommandButton_AddLangPair, dialog->CommandButton_DownloadQuestions}) {
            ModalAnswer told(QMessageBox::Ok);
            QTest::mouseClick(button, Qt::LeftButton);
            // The refusal box may come after the click returns, so the test waits up to 3000 ms
            // for it to be answered.
            ASSERT_TRUE(QTest::qWaitFor([&] { return told.answered(); }, 3000))
                << button->objectName().toStdString();
            EXPECT_EQ(told.text(), refused);
            EXPECT_TRUE(dialog->isVisible());
        }
        // The pair is still listed although its write was refused, and with the filter unstored no
        // download is started.
        EXPECT_EQ(Pairs(*dialog), QStringList({"German>English 7,9"}));
        EXPECT_TRUE(window.calls.isEmpty());

        ModalAnswer told(QMessageBox::Ok);
        if (byEsc) {
            dialog->TextBox_Keyword->setFocus();
            QTest::keyClick(dialog->TextBox_Keyword, Qt::Key_Escape);
        } else {
            QTest::mouseClick(dialog->CommandButton_Cancel, Qt::LeftButton);
        }
        // Cancel and Esc close the dialog even though the filter write fails, and the refusal is
        // told once.
        EXPECT_FALSE(dialog->isVisible());
        ASSERT_TRUE(QTest::qWaitFor([&] { return told.answered(); }, 3000));
        EXPECT_EQ(told.text(), refused);
        ModalAnswer again(QMessageBox::Ok);
        // A second box within 100 ms would be a repeated message.
        QTest::qWait(100);
        EXPECT_FALSE(again.answered()) << again.text().toStdString();
        // With writes allowed again, the reads show that neither the pair list nor the Easy level
        // reached the store.
        allowSettingsWrites();
        EXPECT_EQ(Stored("LanguagePairs"), "(none)");
        EXPECT_EQ(Stored("LevelEasy"), "(none)");
    }
}

// F1 in the pair list, the count combo, the source combo and the keyword box each open the
// dialog's help topic.
TEST_F(DownloadQuestionsTest, F1InAnyControlOpensTheDialogsTopic) {
    HelpTopicRecorder help(programDir());
    auto dialog = Open();
    for (QWidget* control :
         std::initializer_list<QWidget*>{dialog->ListBox_LanguagePairs, dialog->ComboBox_Count,
                                         dialog->ComboBox_SourceLang, dialog->TextBox_Keyword})
        QTest::keyClick(control, Qt::Key_F1);
    // The expected topic is the id that Help gives "Dialog_DownloadQuestions" with an empty second
    // argument.
    const int topic = Help::GetHelpContextId("Dialog_DownloadQuestions", QString()).toInt();
    EXPECT_EQ(help.contexts, QList<int>({topic, topic, topic, topic}));
}

} // namespace
