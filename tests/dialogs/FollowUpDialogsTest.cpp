#include "dialogs/FollowUpDialogs.h"
#include "common/DOM_XML_parser.h"
#include "dialogs/GradeAnswer.h"
#include "dialogs/MoreInfo.h"
#include "dialogs/SendAddendum.h"
#include "dialogs/SendPeerReview.h"
#include "dialogs/SendRebuttal.h"
#include "tests/dialogs/ShownLines.h"
#include "tests/presentation/PresentationFakes.h"
#include "tests/service/OperationFakes.h"
#include "tests/service/XmlTestHelpers.h"
#include "tests/support/Grab.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalAnswer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

#include <functional>

namespace {

// The window a follow-up was started from: it shows the question and is refreshed after sending.
class ViewWindow : public QWidget, public FakeQuestionView {};

// One open question 900 ("heart") from member 4711, answered as r1 by Bert with "Herz" and
// confidence 4. That answer carries one vote by Carl that disagrees with the comment "fine".
// Several tests expect exactly these values in the dialogs.
const QString Archive =
    "<treva><header/><body><question status=\"open\" asker_id=\"4711\" asker_name=\"Anna\" pwd=\"pw9\">"
    "<treva_id>900</treva_id><term>heart</term><context>a sound heart</context>"
    "<source_lang>eng</source_lang><target_lang>deu</target_lang><charset>utf-16</charset>"
    "<answers><answer><reply_id>r1</reply_id><answerer_id>800</answerer_id><answerer_name>Bert</"
    "answerer_name>"
    "<answer_term>Herz</answer_term><answer_explanation>The "
    "organ.</answer_explanation><charset>utf-16</charset>"
    "<reply_confidence>4</reply_confidence><votes><vote><voter_id>801</voter_id><voter_name>Carl</voter_name>"
    "<agreement>disagree</agreement><comment>fine</comment></vote></votes></answer></answers></question>"
    "</body></treva>";

// Texts of menu language 0, used to recognise the English texts of boxes and buttons.
QString English(const QString& key) {
    return TextElements::GetText(0, "Dialog_MorvTreva", key);
}

class FollowUpDialogsTest : public StandInTest {
protected:
    void SetUp() override {
        StandInTest::SetUp();
        // Each node is found below the one before it, so the vote is the first vote of the first
        // answer of the first question.
        doc = Parse(Archive);
        members.SourceDOM = doc;
        members.SourceForm = &view;
        members.ActiveQuestionNode = DOM_XML_parser::GetXMLNode(doc.documentElement(), "body/question");
        members.ActiveAnswerNode = DOM_XML_parser::GetXMLNode(members.ActiveQuestionNode, "answers/answer");
        members.ActiveVoteNode = DOM_XML_parser::GetXMLNode(members.ActiveAnswerNode, "votes/vote");
        // The view shows the same question the dialogs follow up.
        view.shown = members.ActiveQuestionNode;
    }

    // Members is assigned before show, so the first activation already finds the nodes. With
    // WA_DeleteOnClose, closing the dialog deletes it, and tests must not use the pointer after
    // that without a QPointer.
    template <typename Dialog> Dialog* show(Dialog* dialog) {
        dialog->Members = members;
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        QApplication::processEvents(); // the first activation
        return dialog;
    }

    QDomDocument doc;
    FollowUpMembers members;
    ViewWindow view;
    // Passed to the grade and information dialogs as their presentation window.
    FakeMainWindow presentation;
};

TEST_F(FollowUpDialogsTest, AReviewIsSentOnlyOnceAnOpinionIsChosen) {
    auto* dialog = show(new SendPeerReview(main));
    // Send stays disabled until an opinion is chosen. Index 0 sends the agreement "agree" at once
    // and refreshes the answer in the view.
    EXPECT_FALSE(dialog->CommandButton_SendReview->isEnabled());
    dialog->ComboBox_Opinion->setCurrentIndex(0);
    EXPECT_TRUE(dialog->CommandButton_SendReview->isEnabled());
    QTest::mouseClick(dialog->CommandButton_SendReview, Qt::LeftButton);
    // Agreeing needs no comment.
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(sent("vote").firstChildElement("agreement").text(), "agree");
    EXPECT_EQ(view.answerRefreshes, 1);
}

TEST_F(FollowUpDialogsTest, DisagreeingWithACommentOfBlanksAsksForAComment) {
    auto* dialog = show(new SendPeerReview(main));
    // The opinion at index 2, with a comment of three blanks, is refused with the EnterComment
    // text, and nothing is sent.
    dialog->ComboBox_Opinion->setCurrentIndex(2);
    QTest::keyClicks(dialog->TextBox_Comment, "   ");
    ModalAnswer ok(QMessageBox::Ok);
    QTest::mouseClick(dialog->CommandButton_SendReview, Qt::LeftButton);
    EXPECT_TRUE(ok.answered());
    EXPECT_EQ(ok.text(), English("EnterComment"));
    EXPECT_EQ(service.requestCount(), 0);
    EXPECT_TRUE(dialog->isVisible());
    // The comment holds only blanks, so the close goes without a question.
    dialog->close();
}

TEST_F(FollowUpDialogsTest, AnUntouchedGradeSendsFourWithoutComment) {
    auto* dialog = show(new GradeAnswer(main, presentation));
    // The grade dialog fills the source from the question's term, and both the translation and the
    // answer from the answer's term.
    EXPECT_EQ(dialog->TextBox_Source->text(), "heart");
    EXPECT_EQ(dialog->TextBox_Translation->text(), "Herz");
    EXPECT_EQ(dialog->TextBox_Answer->text(), "Herz");
    QTest::mouseClick(dialog->CommandButton_SendGrade, Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    const QDomElement grade = sent("grade_info");
    EXPECT_EQ(grade.firstChildElement("grade").text(), "4");
    EXPECT_EQ(grade.firstChildElement("grade_explanation").text(), "");
    // With the glossary box left unticked, no term_gloss element is sent.
    EXPECT_TRUE(grade.firstChildElement("term_gloss").isNull());
}

TEST_F(FollowUpDialogsTest, TheGradeTextsAndTheConfidenceAreReadableInEveryLanguageAndSize) {
    for (const int language : {0, 1}) {
        // Four dialogs: menu languages 0 and 1, each in the default font and at 14 points. The
        // font is set before show, so the first layout already uses it.
        for (const int pointSize : {0, 14}) {
            TextElements::SetCurrentMenuLanguage(language);
            auto* dialog = new GradeAnswer(main, presentation);
            if (pointSize > 0) {
                QFont larger = dialog->font();
                larger.setPointSize(pointSize);
                dialog->setFont(larger);
            }
            show(dialog);
            const std::string at =
                "language " + std::to_string(language) + ", size " + std::to_string(pointSize);
            QComboBox* grades = dialog->ComboBox_Grade;
            ASSERT_GT(grades->count(), 1) << at;
            QStyleOptionComboBox option;
            option.initFrom(grades);
            // The combo's edit field is measured through its style, and every grade text must fit
            // that width in the combo's font.
            const QRect field = grades->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                                QStyle::SC_ComboBoxEditField, grades);
            for (int i = 0; i < grades->count(); ++i)
                EXPECT_LE(grades->fontMetrics().horizontalAdvance(grades->itemText(i)), field.width())
                    << at << ": " << grades->itemText(i).toStdString();
            // The answer's confidence of 4 is shown on its scale.
            EXPECT_TRUE(dialog->ProgressBar_Confidence->isTextVisible());
            EXPECT_EQ(dialog->ProgressBar_Confidence->text(), "4 / 5") << at;
            dialog->close();
        }
    }
}

TEST_F(FollowUpDialogsTest, AfterARefusedGradeTheUsersEntriesRemain) {
    // The service is set to refuse the reply r1 with "Grading is closed.", which the one box shown
    // must end with.
    service.setAnswerSwitches({"r1", "Grading is closed.", false, {}});
    auto* dialog = show(new GradeAnswer(main, presentation));
    dialog->ComboBox_Grade->setCurrentIndex(1);
    QTest::keyClicks(dialog->TextBox_Comment, "Helpful");
    dialog->CheckBox_AddToGlossary->setChecked(true);
    {
        // The recorder lives only in this block, so it catches only the boxes the send click
        // raises.
        MessageBoxRecorder boxes;
        QTest::mouseClick(dialog->CommandButton_SendGrade, Qt::LeftButton);
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts[0].endsWith("Grading is closed."));
    }
    // The message box took the activation away and gave it back.
    QEvent activate(QEvent::WindowActivate);
    // Sending WindowActivate again, as after the box, must not overwrite the grade, the comment or
    // the glossary tick with values read from the members.
    QApplication::sendEvent(dialog, &activate);
    QApplication::processEvents();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->ComboBox_Grade->currentIndex(), 1);
    EXPECT_EQ(dialog->TextBox_Comment->toPlainText(), "Helpful");
    EXPECT_TRUE(dialog->CheckBox_AddToGlossary->isChecked());
    // The request did go out, with grade "2" for the item at index 1, before the service refused
    // it.
    EXPECT_EQ(sent("grade_info").firstChildElement("grade").text(), "2");
    // Reject with a typed comment asks first, and the Discard answer lets it close.
    ModalAnswer discard(English("Button_Discard"));
    dialog->reject();
    EXPECT_TRUE(discard.answered());
}

TEST_F(FollowUpDialogsTest, ARebuttalOfBlanksIsRefusedBeforeSending) {
    auto* dialog = show(new SendRebuttal(main));
    // The rebuttal dialog shows the vote's opinion in the interface's words, its voter and its
    // comment.
    EXPECT_EQ(dialog->TextBox_Opinion->text(), English("Disagree"));
    EXPECT_EQ(dialog->TextBox_User->text(), "Carl");
    EXPECT_EQ(dialog->TextBox_Comment->toPlainText(), "fine");
    QTest::keyClicks(dialog->TextBox_Rebuttal, "  ");
    ModalAnswer ok(QMessageBox::Ok);
    QTest::mouseClick(dialog->CommandButton_SendRebuttal, Qt::LeftButton);
    EXPECT_EQ(ok.text(), English("EnterRebuttal"));
    EXPECT_EQ(service.requestCount(), 0);
    // Appended to the two blanks already typed, the rebuttal is sent and written into the vote
    // node trimmed to "It is right.", and the view refreshes that vote once.
    QTest::keyClicks(dialog->TextBox_Rebuttal, "It is right. ");
    QTest::mouseClick(dialog->CommandButton_SendRebuttal, Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(members.ActiveVoteNode, "rebuttal"), "It is right.");
    EXPECT_EQ(view.voteRefreshes, 1);
}

TEST_F(FollowUpDialogsTest, AnAddendumOfBlanksIsIgnoredSilently) {
    auto* dialog = show(new SendAddendum(main));
    EXPECT_EQ(dialog->TextBox_Answer->text(), "Herz");
    QTest::keyClicks(dialog->TextBox_Addendum, "   ");
    MessageBoxRecorder boxes;
    QTest::mouseClick(dialog->CommandButton_SendAddendum, Qt::LeftButton);
    // A blank addendum raises no box and sends nothing. The box is emptied, and the dialog stays
    // open.
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_EQ(service.requestCount(), 0);
    EXPECT_EQ(dialog->TextBox_Addendum->toPlainText(), "");
    EXPECT_TRUE(dialog->isVisible());
    dialog->close();
}

TEST_F(FollowUpDialogsTest, InformationNeedsTitleAndText) {
    auto* dialog = show(new MoreInfo(main, presentation));
    // A title with a text of blanks is refused with EnterInfo, just as no title would be.
    QTest::keyClicks(dialog->TextBox_InfoTitle, "More");
    QTest::keyClicks(dialog->TextBox_InfoText, "   ");
    ModalAnswer ok(QMessageBox::Ok);
    QTest::mouseClick(dialog->CommandButton_SendInfo, Qt::LeftButton);
    EXPECT_EQ(ok.text(), English("EnterInfo"));
    EXPECT_EQ(service.requestCount(), 0);
    ModalAnswer discard(English("Button_Discard"));
    dialog->reject();
    EXPECT_TRUE(discard.answered());
}

// Send shows the text as it is sent, its blanks at either end taken off; when the service refuses it
// the dialog stays open, and Ctrl+Z in a box brings back what the member typed, as after any edit
// of his own: Send takes nothing of the box's history.
TEST_F(FollowUpDialogsTest, AfterSendTheBoxesStillUndo) {
    // refusedKey is the id the service fake refuses: r1, the answer, for three dialogs, and 900,
    // the question's id, for the information request.
    const struct {
        const char* name;
        const char* refusedKey;
        std::function<QDialog*()> open;
        std::function<QList<QWidget*>(QDialog*)> boxes;
        std::function<QPushButton*(QDialog*)> send;
    } dialogs[] = {
        {"review", "r1",
         [this] {
             auto* d = show(new SendPeerReview(main));
             d->ComboBox_Opinion->setCurrentIndex(2);
             return static_cast<QDialog*>(d);
         },
         [](QDialog* d) { return QList<QWidget*>{static_cast<SendPeerReview*>(d)->TextBox_Comment}; },
         [](QDialog* d) { return static_cast<SendPeerReview*>(d)->CommandButton_SendReview; }},
        {"information", "900",
         [this] { return static_cast<QDialog*>(show(new MoreInfo(main, presentation))); },
         [](QDialog* d) {
             auto* info = static_cast<MoreInfo*>(d);
             return QList<QWidget*>{info->TextBox_InfoTitle, info->TextBox_InfoText};
         },
         [](QDialog* d) { return static_cast<MoreInfo*>(d)->CommandButton_SendInfo; }},
        {"grade", "r1",
         [this] { return static_cast<QDialog*>(show(new GradeAnswer(main, presentation))); },
         [](QDialog* d) { return QList<QWidget*>{static_cast<GradeAnswer*>(d)->TextBox_Comment}; },
         [](QDialog* d) { return static_cast<GradeAnswer*>(d)->CommandButton_SendGrade; }},
        {"addendum", "r1",
         [this] { return static_cast<QDialog*>(show(new SendAddendum(main))); },
         [](QDialog* d) { return QList<QWidget*>{static_cast<SendAddendum*>(d)->TextBox_Addendum}; },
         [](QDialog* d) { return static_cast<SendAddendum*>(d)->CommandButton_SendAddendum; }},
    };
    // A box is either a QLineEdit or a QPlainTextEdit, so its text is read by whichever it is.
    const auto text = [](QWidget* box) {
        if (auto* line = qobject_cast<QLineEdit*>(box))
            return line->text();
        return static_cast<QPlainTextEdit*>(box)->toPlainText();
    };
    for (const auto& dialog : dialogs) {
        SCOPED_TRACE(dialog.name);
        service.setAnswerSwitches({dialog.refusedKey, "Closed.", false, {}});
        QDialog* shown = dialog.open();
        const QList<QWidget*> boxes = dialog.boxes(shown);
        for (QWidget* box : boxes) {
            box->setFocus();
            // Each box gets two blanks at each end of the text.
            QTest::keyClicks(box, "  Seen twice  ");
        }
        {
            MessageBoxRecorder boxesShown;
            QTest::mouseClick(dialog.send(shown), Qt::LeftButton);
            ASSERT_EQ(boxesShown.texts.size(), 1);
            EXPECT_TRUE(boxesShown.texts[0].endsWith("Closed.")) << boxesShown.texts[0].toStdString();
        }
        EXPECT_TRUE(shown->isVisible());
        for (QWidget* box : boxes) {
            SCOPED_TRACE(box->objectName().toStdString());
            // After Send the box shows the trimmed text. Undo brings back the typed text, and Redo
            // the trimmed one, so the trim sits in the box's history as one edit.
            EXPECT_EQ(text(box), "Seen twice");
            box->setFocus();
            QTest::keySequence(box, QKeySequence::Undo);
            EXPECT_EQ(text(box), "  Seen twice  ");
            QTest::keySequence(box, QKeySequence::Redo);
            EXPECT_EQ(text(box), "Seen twice");
        }
        // The boxes still hold text, so reject asks, and Discard closes the dialog before the next
        // round.
        ModalAnswer discard(English("Button_Discard"));
        shown->reject();
    }
}

// A follow-up dialog closed by its own means with typed text asks before the text goes, as when a
// message from another program closes it: Cancel keeps it open with the text, "Discard" closes it.
// The information dialog's "Close" button is one of those means; a "Cancel" button says itself
// that the text goes.
TEST_F(FollowUpDialogsTest, ADialogClosedByEscOrItsCloseBoxAsksBeforeTypedTextGoes) {
    const struct {
        const char* how;
        std::function<void(QDialog*)> close;
    } ways[] = {
        {"Esc",
         [](QDialog* d) { QTest::keyClick(static_cast<MoreInfo*>(d)->TextBox_InfoText, Qt::Key_Escape); }},
        {"the close box", [](QDialog* d) { d->close(); }},
        {"the Close button",
         [](QDialog* d) {
             // The information dialog's CommandButton_Cancel is the button this test calls the
             // Close button.
             QTest::mouseClick(static_cast<MoreInfo*>(d)->CommandButton_Cancel, Qt::LeftButton);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        auto* dialog = show(new MoreInfo(main, presentation));
        // The dialog deletes itself on close, so the QPointer turns null instead of dangling.
        QPointer<QDialog> alive(dialog);
        QTest::keyClicks(dialog->TextBox_InfoText, "More about it.");
        {
            // The Cancel caption is the "Dialogs" section's text in language 0. Both question
            // texts are compared as ModalAnswer shows them.
            ModalAnswer cancel(TextElements::GetText(0, "Dialogs", "Button_Cancel"));
            way.close(dialog);
            ASSERT_TRUE(cancel.answered());
            EXPECT_EQ(ModalAnswer::asShown(cancel.text()), ModalAnswer::asShown(English("TextNotSent")));
        }
        ASSERT_TRUE(alive);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->TextBox_InfoText->toPlainText(), "More about it.");
        {
            ModalAnswer discard(English("Button_Discard"));
            way.close(dialog);
            EXPECT_TRUE(discard.answered());
        }
        // After Discard the dialog is either deleted or at least hidden.
        EXPECT_TRUE(!alive || !alive->isVisible());
    }

    // With nothing typed Esc closes at once; a "Cancel" button never asks.
    auto* empty = show(new MoreInfo(main, presentation));
    QPointer<QDialog> emptyAlive(empty);
    MessageBoxRecorder none;
    empty->TextBox_InfoTitle->setFocus();
    // Esc in the empty information dialog closes it without a box. The addendum's Cancel button
    // closes despite typed text, and the one recorder confirms that neither raised a box.
    QTest::keyClick(empty->TextBox_InfoTitle, Qt::Key_Escape);
    EXPECT_TRUE(!emptyAlive || !emptyAlive->isVisible());
    auto* addendum = show(new SendAddendum(main));
    QPointer<QDialog> addendumAlive(addendum);
    QTest::keyClicks(addendum->TextBox_Addendum, "Also the pump.");
    QTest::mouseClick(addendum->CommandButton_Cancel, Qt::LeftButton);
    EXPECT_TRUE(!addendumAlive || !addendumAlive->isVisible());
    EXPECT_TRUE(none.texts.isEmpty());
}

// The review, rebuttal, grade and addendum dialogs ask the same before typed text goes, closed by
// Esc in their text box or by the close box: Cancel keeps them open with the text, "Discard"
// closes them; a text of blanks goes without a question.
TEST_F(FollowUpDialogsTest, TheFollowUpDialogsAskBeforeTypedTextGoesByEscOrTheCloseBox) {
    const struct {
        const char* dialog;
        const char* box;
        std::function<QDialog*()> open;
    } dialogs[] = {
        {"review", "TextBox_Comment", [this] { return show(new SendPeerReview(main)); }},
        {"rebuttal", "TextBox_Rebuttal", [this] { return show(new SendRebuttal(main)); }},
        {"grade", "TextBox_Comment", [this] { return show(new GradeAnswer(main, presentation)); }},
        {"addendum", "TextBox_Addendum", [this] { return show(new SendAddendum(main)); }},
    };
    const struct {
        const char* how;
        std::function<void(QDialog*, QPlainTextEdit*)> close;
    } ways[] = {
        {"Esc", [](QDialog*, QPlainTextEdit* text) { QTest::keyClick(text, Qt::Key_Escape); }},
        {"the close box", [](QDialog* dialog, QPlainTextEdit*) { dialog->close(); }},
    };
    // Eight rounds: four dialogs, each closed by Esc in its text box and by its close box.
    for (const auto& d : dialogs)
        for (const auto& way : ways) {
            SCOPED_TRACE(testing::Message() << d.dialog << ", " << way.how);
            QDialog* dialog = d.open();
            QPointer<QDialog> alive(dialog);
            auto* text = dialog->findChild<QPlainTextEdit*>(d.box);
            ASSERT_TRUE(text);
            text->setFocus();
            QTest::keyClicks(text, "Worth keeping.");
            {
                ModalAnswer cancel(TextElements::GetText(0, "Dialogs", "Button_Cancel"));
                way.close(dialog, text);
                ASSERT_TRUE(cancel.answered());
                EXPECT_EQ(ModalAnswer::asShown(cancel.text()), ModalAnswer::asShown(English("TextNotSent")));
            }
            ASSERT_TRUE(alive);
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(text->toPlainText(), "Worth keeping.");
            {
                ModalAnswer discard(English("Button_Discard"));
                way.close(dialog, text);
                EXPECT_TRUE(discard.answered());
            }
            EXPECT_TRUE(!alive || !alive->isVisible());

            // A second copy of the same dialog, with only two blanks typed, closes in the same way
            // without a question.
            QDialog* blank = d.open();
            QPointer<QDialog> blankAlive(blank);
            auto* blanks = blank->findChild<QPlainTextEdit*>(d.box);
            ASSERT_TRUE(blanks);
            blanks->setFocus();
            QTest::keyClicks(blanks, "  ");
            way.close(blank, blanks);
            EXPECT_TRUE(!blankAlive || !blankAlive->isVisible());
        }
    // No round sent a request.
    EXPECT_EQ(service.requestCount(), 0);
}

TEST_F(FollowUpDialogsTest, TheModeRequestTitlesTheDialogAndItsButton) {
    struct Case {
        QString mode;
        QString title;
        QString kind;
    };
    for (const Case& c :
         {Case{"Request", "Request info", "request_info"}, Case{"request", "Send info", "send_info"}}) {
        auto* dialog = new MoreInfo(main, presentation);
        dialog->Mode = c.mode;
        show(dialog);
        EXPECT_EQ(dialog->windowTitle(), c.title);
        EXPECT_EQ(dialog->CommandButton_SendInfo->text(), c.title);
        EXPECT_EQ(dialog->TextBox_Term->text(), "heart");
        // The title typed as " More " is sent as "More", trimmed.
        QTest::keyClicks(dialog->TextBox_InfoTitle, " More ");
        QTest::keyClicks(dialog->TextBox_InfoText, "About medicine.");
        QTest::mouseClick(dialog->CommandButton_SendInfo, Qt::LeftButton);
        EXPECT_EQ(dialog->result(), QDialog::Accepted) << c.mode.toStdString();
        EXPECT_EQ(service.lastRequest()
                      .documentElement()
                      .firstChildElement("header")
                      .firstChildElement("type")
                      .text(),
                  c.kind);
        EXPECT_EQ(sent("info").attribute("info_title"), "More");
    }
}

TEST_F(FollowUpDialogsTest, ARefusalForWantOfTextCarriesTheInformationTitleInTheInterfaceLanguage) {
    struct Case {
        const char* key;
        std::function<QDialog*()> open;
        std::function<QPushButton*(QDialog*)> send;
    };
    const Case cases[] = {
        {"EnterComment",
         [&] {
             auto* dialog = show(new SendPeerReview(main));
             dialog->ComboBox_Opinion->setCurrentIndex(2);
             return static_cast<QDialog*>(dialog);
         },
         [](QDialog* d) { return static_cast<SendPeerReview*>(d)->CommandButton_SendReview; }},
        {"EnterRebuttal", [&] { return static_cast<QDialog*>(show(new SendRebuttal(main))); },
         [](QDialog* d) { return static_cast<SendRebuttal*>(d)->CommandButton_SendRebuttal; }},
        {"EnterInfo", [&] { return static_cast<QDialog*>(show(new MoreInfo(main, presentation))); },
         [](QDialog* d) { return static_cast<MoreInfo*>(d)->CommandButton_SendInfo; }},
    };
    // Each refusal is checked in menu languages 0 and 1, for its text and for its title.
    for (const int language : {0, 1}) {
        TextElements::SetCurrentMenuLanguage(language);
        for (const Case& c : cases) {
            QDialog* dialog = c.open();
            ModalAnswer ok(QMessageBox::Ok);
            QTest::mouseClick(c.send(dialog), Qt::LeftButton);
            ASSERT_TRUE(ok.answered()) << c.key;
            EXPECT_EQ(ok.text(), TextElements::GetText(language, "Dialog_MorvTreva", c.key)) << c.key;
            // A non-empty title keeps the comparison from passing when GetMsgBoxTitle also gives
            // nothing.
            EXPECT_FALSE(ok.title().isEmpty()) << c.key;
            EXPECT_EQ(ok.title(), TextElements::GetMsgBoxTitle(TextElements::TitleInfo, language))
                << c.key << " in language " << language;
            dialog->close();
        }
    }
    EXPECT_EQ(service.requestCount(), 0);
}

TEST_F(FollowUpDialogsTest, TheOpenerShowsAnEarlierRebuttalForEditingWithTheReviewOfItsMembers) {
    // The earlier rebuttal, the view and the question, answer and vote nodes of the fixture, with
    // the parsed document.
    const SendRebuttalMembers given{"Earlier rebuttal.",        &view,
                                    members.ActiveQuestionNode, members.ActiveAnswerNode,
                                    members.ActiveVoteNode,     doc};
    QString rebuttal, comment;
    // Runs when the rebuttal dialog shows as a modal: it reads both boxes, then closes the dialog
    // with Esc.
    ModalAnswer look([&](QWidget* modal) {
        rebuttal = modal->findChild<QPlainTextEdit*>("TextBox_Rebuttal")->toPlainText();
        comment = modal->findChild<QPlainTextEdit*>("TextBox_Comment")->toPlainText();
        ModalAnswer::pressKey(modal, Qt::Key_Escape);
    });
    // Returns only after the modal dialog has closed.
    FollowUpDialogs::ShowSendRebuttal(main, given);
    ASSERT_TRUE(look.answered());
    EXPECT_EQ(rebuttal, "Earlier rebuttal.");
    // The review's comment comes from the vote node given, and the rebuttal box holds the earlier
    // text.
    EXPECT_EQ(comment, "fine");
    EXPECT_EQ(service.requestCount(), 0);
}

// Another member's term, name, answer and references of a megabyte, or of a letter with 40,000
// accents, as a reply may bring them: each follow-up dialog opens showing a line of each, no
// wider than the screen, and what it stores and sends is the text whole.
TEST_F(FollowUpDialogsTest, OutsideTextsOfAMegabyteOrOfManyAccentsShowALineOfEachAndStayWhole) {
    // The megabyte text runs in menu language 0 and the accents text in language 1.
    for (const auto& [text, language] : {std::pair{MegabyteText(), 0}, std::pair{AccentsText(), 1}}) {
        const QString& outside = text;
        SCOPED_TRACE(outside.size());
        TextElements::SetCurrentMenuLanguage(language);
        QDomElement& question = members.ActiveQuestionNode;
        QDomElement& answer = members.ActiveAnswerNode;
        // Writes the text into a child element or an attribute of the node, as the mode says.
        const auto write = [&](const QDomElement& node, const QString& field, int mode) {
            DOM_XML_parser::SetXMLValue(doc, node, field, mode, outside);
        };
        write(question, "term", DOM_XML_parser::WriteElement);
        write(question, "special_field", DOM_XML_parser::WriteElement);
        // The asker's name is written as an attribute, where the archive keeps it.
        write(question, "asker_name", DOM_XML_parser::WriteAttribute);
        for (const char* field : {"answer_term", "answerer_name", "reference_link1", "reference_link2"})
            write(answer, field, DOM_XML_parser::WriteElement);
        write(members.ActiveVoteNode, "voter_name", DOM_XML_parser::WriteElement);

        // Each dialog is opened after the writes, so the copy of the members that show makes reads
        // the long texts.
        const std::function<QDialog*()> dialogs[] = {
            [&] { return show(new SendAddendum(main)); },
            [&] { return show(new SendRebuttal(main)); },
            [&] { return show(new SendPeerReview(main)); },
            [&] { return show(new GradeAnswer(main, presentation)); },
        };
        for (const auto& open : dialogs) {
            QDialog* dialog = open();
            SCOPED_TRACE(dialog->objectName().toStdString());
            // The layout follows the texts set at the first activation.
            QCoreApplication::processEvents();
            // LongestLineShown measures the widest line any of the dialog's widgets shows.
            EXPECT_LE(LongestLineShown(dialog), MostShownOfALine);
            EXPECT_LE(dialog->frameGeometry().width(), ScreenWidth());
            // Only the accents text is shorter than 100000 characters, so the length names each
            // grab.
            Grab(dialog, dialog->objectName() + (outside.size() < 100000 ? "-accents" : "-megabyte"));
            if (auto* grade = qobject_cast<GradeAnswer*>(dialog)) {
                // The glossary entry the member may change holds the term and the answer whole; what
                // he did not change goes as the answer has it.
                EXPECT_TRUE(grade->TextBox_Source->text() == outside);
                EXPECT_TRUE(grade->TextBox_Translation->text() == outside);
                grade->CheckBox_AddToGlossary->setChecked(true);
                QTest::mouseClick(grade->CommandButton_SendGrade, Qt::LeftButton);
                ASSERT_EQ(grade->result(), QDialog::Accepted);
                const QDomElement sentGrade = sent("grade_info");
                EXPECT_TRUE(sentGrade.firstChildElement("term_gloss").text() == outside);
                EXPECT_TRUE(sentGrade.firstChildElement("answer_term_gloss").text() == outside);
            } else {
                // The other dialogs hold no typed text, so they close without a question.
                dialog->close();
            }
        }
        // Compared as truths: a failure prints no megabytes.
        EXPECT_TRUE(DOM_XML_parser::GetXMLValue(question, "term") == outside);
        EXPECT_TRUE(DOM_XML_parser::GetXMLValue(question, "asker_name") == outside);
        EXPECT_TRUE(DOM_XML_parser::GetXMLValue(answer, "answer_term") == outside);
        EXPECT_TRUE(DOM_XML_parser::GetXMLValue(answer, "reference_link1") == outside);
        EXPECT_TRUE(DOM_XML_parser::GetXMLValue(members.ActiveVoteNode, "voter_name") == outside);
        // The glossary term sent by the grade is also stored on the answer node, and stored whole.
        EXPECT_TRUE(DOM_XML_parser::GetXMLValue(answer, "term_gloss") == outside);
    }
}

} // namespace
