/*
 * Tests the dialog that downloads the member's own questions (mode 0) or own answers (mode 1) for
 * a date range, run against a fake window that records each call as text. The six date boxes are
 * filled by typing and then leaving each box by Tab, as a member would, so the dialog's bounds
 * checks run when a box is left. A request names the mode's retrieve call and the member id (4711
 * in the fake), and carries the range from the first day's start to the last day's end. The fake's
 * changed count decides whether the result is saved and listed. Other tests cover dates kept in
 * the DownloadMine settings, Cancel and Esc when settings writes are refused, and Return handling
 * in four dialogs.
 */
#include "dialogs/DownloadMine.h"

#include "common/DOM_XML_parser.h"
#include "dialogs/ClearDownloadedQues.h"
#include "dialogs/DownloadQuestions.h"
#include "dialogs/SelectTrevaGroup.h"

#include "common/TextElements.h"
#include "common/Variables.h"
#include "tests/dialogs/FakeDownloadWindow.h"
#include "tests/support/EnterKey.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TrevaTest.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

class DownloadMineTest : public TrevaTest {
protected:
    std::unique_ptr<DownloadMine> Open(qint32 mode) {
        auto dialog = std::make_unique<DownloadMine>(&window, &window);
        dialog->Mode = mode;
        dialog->show();
        // The dialog is activated and awaited, so that key clicks such as Esc, Tab and Return
        // reach it.
        QApplication::setActiveWindow(dialog.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return dialog;
    }

    // Types into a box and leaves it by Tab, as the member does.
    static void Type(QLineEdit* box, const QString& text) {
        box->setFocus();
        // Selecting first makes the typed text replace what the box held, and the Tab that follows
        // triggers the check made on leaving.
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Tab);
    }

    // The boxes run From day, month, year, then To day, month, year; six must hold at least six
    // entries.
    static void Fill(DownloadMine& dialog, const QStringList& six) {
        QLineEdit* boxes[] = {dialog.TextBox_FromDay, dialog.TextBox_FromMonth, dialog.TextBox_FromYear,
                              dialog.TextBox_ToDay,   dialog.TextBox_ToMonth,   dialog.TextBox_ToYear};
        for (int i = 0; i < 6; ++i)
            Type(boxes[i], six[i]);
    }

    FakeDownloadWindow window;
};

TEST_F(DownloadMineTest, TheModeNamesTheDialogAndItsButton) {
    auto dialog = Open(1);
    EXPECT_EQ(dialog->windowTitle(), "Download my answers");
    EXPECT_EQ(dialog->CommandButton_DownloadQuestions->text(), "Download my answers");
    EXPECT_EQ(dialog->Label_Note->text(),
              "Please note:\nThe maximum number of questions which can be downloaded at a time is 500.");
    EXPECT_EQ(dialog->Label_From->text(), "From:");
    dialog = Open(0);
    EXPECT_EQ(dialog->windowTitle(), "Download my questions");
    EXPECT_EQ(window.currentDialogName, "DownloadMine");
}

TEST_F(DownloadMineTest, ABoxLeftAfterAChangeIsKeptWithinItsBounds) {
    auto dialog = Open(0);
    // Out-of-range values are pulled to the nearest bound: day 45 becomes 31, day 0 becomes 1,
    // month 13 becomes 12 and year 1985 becomes 1990; in-range values stay as typed.
    const struct {
        QLineEdit* box;
        const char* typed;
        const char* kept;
    } cases[] = {
        {dialog->TextBox_FromDay, "45", "31"},    {dialog->TextBox_FromDay, "0", "1"},
        {dialog->TextBox_ToMonth, "13", "12"},    {dialog->TextBox_FromYear, "1985", "1990"},
        {dialog->TextBox_ToYear, "2003", "2003"}, {dialog->TextBox_ToDay, "7", "7"},
    };
    for (const auto& c : cases) {
        Type(c.box, c.typed);
        // Streaming the typed text names the failing case.
        EXPECT_EQ(c.box->text(), c.kept) << c.typed;
    }

    // A non-numeric entry raises a message box, which this answers with Ok, and the box is then
    // set to "0".
    ModalAnswer invalid(QMessageBox::Ok);
    Type(dialog->TextBox_FromMonth, "ab");
    EXPECT_TRUE(invalid.answered());
    EXPECT_TRUE(invalid.text().startsWith("The value entered is not valid. The value must be bigger than 1"));
    EXPECT_EQ(dialog->TextBox_FromMonth->text(), "0");
}

TEST_F(DownloadMineTest, ThePeriodRunsFromTheFirstDaysStartToTheLastDaysEnd) {
    // A non-zero changed count makes the fake report new data, so the result is saved and
    // displayed after the request.
    window.changed = 2;
    auto dialog = Open(0);
    Fill(*dialog, {"5", "3", "2003", "7", "3", "2003"});
    QTest::mouseClick(dialog->CommandButton_DownloadQuestions, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    // The dates 5/3/2003 to 7/3/2003 become "2003-03-05 00:00:00" and "2003-03-07 23:59:59", so
    // the whole last day is included; the empty fields between the ids are sent blank.
    EXPECT_EQ(window.calls,
              QStringList({"DownloadMyQuesAns|retrieve_my_questions|4711|MyQuestions|MyQuestions|||||"
                           "2003-03-05 00:00:00|2003-03-07 23:59:59",
                           "SaveDOM(MyQuestions, MyQuestions.xml)", "DisplayXMLMyQuestions(-1, 0)"}));
}

// Own answers downloaded: the archive is saved and listed, and a downloaded question whose accepted
// answer it now holds leaves the downloaded ones.
TEST_F(DownloadMineTest, OwnAnswersDownloadedAreSavedListedAndFinishTheMovesOfAcceptedAnswers) {
    // In answers mode the request is retrieve_my_answers, and FinishAcceptedAnswers follows the
    // listing.
    window.changed = 1;
    auto dialog = Open(1);
    Fill(*dialog, {"1", "12", "2004", "31", "12", "2004"});
    QTest::mouseClick(dialog->CommandButton_DownloadQuestions, Qt::LeftButton);
    EXPECT_EQ(window.calls, QStringList({"DownloadMyQuesAns|retrieve_my_answers|4711|MyAnswers|MyAnswers|||||"
                                         "2004-12-01 00:00:00|2004-12-31 23:59:59",
                                         "SaveDOM(MyAnswers, MyAnswers.xml)", "DisplayXMLMyAnswers(-1, 0)",
                                         "FinishAcceptedAnswers"}));
}

TEST_F(DownloadMineTest, OwnAnswersWithNothingNewLeaveTheArchiveAlone) {
    // With a changed count of 0, only the request is made, with no save, display or finish.
    window.changed = 0;
    auto dialog = Open(1);
    Fill(*dialog, {"1", "12", "2004", "31", "12", "2004"});
    QTest::mouseClick(dialog->CommandButton_DownloadQuestions, Qt::LeftButton);
    EXPECT_EQ(window.calls, QStringList({"DownloadMyQuesAns|retrieve_my_answers|4711|MyAnswers|MyAnswers|||||"
                                         "2004-12-01 00:00:00|2004-12-31 23:59:59"}));
}

// Without the member's id (the account check that was to bring it failed, and told so) nothing
// is asked for: a request without it would find nothing and report just that.
TEST_F(DownloadMineTest, WithoutTheMembersIdNothingIsAskedFor) {
    // With an empty id the dialog still closes but sends no request.
    window.ownId.clear();
    auto dialog = Open(0);
    Fill(*dialog, {"5", "3", "2003", "7", "3", "2003"});
    QTest::mouseClick(dialog->CommandButton_DownloadQuestions, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(window.calls.isEmpty());
}

TEST_F(DownloadMineTest, AnEmptyBoxKeepsTheDialogOpenAndTheDatesAreOfferedAgain) {
    auto dialog = Open(0);
    Fill(*dialog, {"5", "3", "2003", "7", "3", "2003"});
    // Clearing a box after the fill leaves one field undefined when the download is pressed.
    dialog->TextBox_ToYear->clear();
    {
        ModalAnswer notDefined(QMessageBox::Ok);
        QTest::mouseClick(dialog->CommandButton_DownloadQuestions, Qt::LeftButton);
        EXPECT_TRUE(notDefined.answered());
        EXPECT_EQ(notDefined.text(), "You have not yet defined all required fields.");
    }
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(window.calls.isEmpty());
    // FromYear is already in the settings even though the download did not start.
    EXPECT_EQ(Variables::GetSetting(Variables::SettingText, "DownloadMine", "FromYear", "").toString(),
              "2003");

    // The text is set without leaving the box, and Cancel still keeps it, as the reopened dialog
    // shows.
    dialog->TextBox_ToYear->setText("2003");
    QTest::mouseClick(dialog->CommandButton_Cancel, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    dialog = Open(0);
    EXPECT_EQ(dialog->TextBox_FromDay->text(), "5");
    EXPECT_EQ(dialog->TextBox_ToYear->text(), "2003");
}

// Cancel and Esc keep the dates for the next download, and close whatever the store says: a
// refusal is told once.
TEST_F(DownloadMineTest, CancelAndEscKeepTheDatesAndCloseAlsoWhenTheStoreRefuses) {
    const auto stored = [](const char* key) {
        return Variables::GetSetting(Variables::SettingText, "DownloadMine", key, "(none)").toString();
    };
    // Runs all four combinations of a refusing store with Cancel or Esc.
    for (const bool refusing : {false, true}) {
        for (const bool byEsc : {false, true}) {
            SCOPED_TRACE(std::string(refusing ? "refusing, " : "") + (byEsc ? "Esc" : "Cancel"));
            // Deleting FromDay first means a refused write leaves it reading "(none)".
            Variables::DeleteSetting("DownloadMine", "FromDay");
            auto dialog = Open(0);
            Fill(*dialog, {"5", "3", "2003", "7", "3", "2003"});
            if (refusing)
                refuseSettingsWrites();
            // The answerer is armed before closing, because the refusal message may appear only
            // after the dialog has gone.
            ModalAnswer told(QMessageBox::Ok);
            if (byEsc)
                QTest::keyClick(dialog->TextBox_FromDay, Qt::Key_Escape);
            else
                QTest::mouseClick(dialog->CommandButton_Cancel, Qt::LeftButton);
            EXPECT_FALSE(dialog->isVisible());
            if (refusing) {
                // The refusal message may come after the close, so the test waits up to three
                // seconds for it.
                ASSERT_TRUE(QTest::qWaitFor([&] { return told.answered(); }, 3000));
                EXPECT_EQ(told.text(), ModalAnswer::asShown(refusedSettingsText()));
            } else {
                // A short wait gives any unexpected message time to appear before the test asserts
                // that none did.
                QTest::qWait(100);
                EXPECT_FALSE(told.answered()) << told.text().toStdString();
            }
            // Writes are allowed again before reading back, so the check and the next run see a
            // working store.
            allowSettingsWrites();
            EXPECT_EQ(stored("FromDay"), refusing ? "(none)" : "5");
            EXPECT_TRUE(window.calls.isEmpty());
        }
    }
}

// Return on a button with the focus presses that button in each download and addressing dialog;
// Return in a box presses the dialog's default button, whichever button had the focus before.
TEST_F(DownloadMineTest, ReturnPressesTheFocusedButtonElseTheDefault) {
    // SelectTrevaGroup needs a request document before it is shown; this bare one serves all its
    // runs.
    const QDomDocument request = DOM_XML_parser::CreateXMLDocument("treva");
    const struct {
        const char* dialog;
        std::function<std::unique_ptr<QDialog>()> make;
        QStringList inABox; // what Return in a box presses
    } cases[] = {
        {"ClearDownloadedQues",
         [this] { return std::make_unique<ClearDownloadedQues>(&window, &window); },
         {"CommandButton_OK"}},
        {"DownloadMine",
         [this] { return std::make_unique<DownloadMine>(&window, &window); },
         {"CommandButton_DownloadQuestions"}},
        {"DownloadQuestions",
         [this] { return std::make_unique<DownloadQuestions>(&window, &window); },
         {"CommandButton_DownloadQuestions"}},
        {"SelectTrevaGroup",
         [this, &request] {
             // The lambda holds the request by reference, which stays valid because it is only
             // called inside this test.
             auto dialog = std::make_unique<SelectTrevaGroup>(&window, &window);
             dialog->DOMRequest = request;
             return dialog;
         },
         {"CommandButton_OK"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        const std::unique_ptr<QDialog> dialog = c.make();
        // Checks Return on each focused button, then Return in a box against the button named in
        // inABox.
        ExpectReturnPressesTheFocusedButton(dialog.get(), 2, c.inABox);
        dialog->hide();
    }
}

} // namespace
