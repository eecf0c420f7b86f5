// What the window shows after the member acted on a question: a grade, a review, sent answers,
// clearing and deleting downloaded questions. Every view of the changed question shows its new
// state at once, through the real window, its real dialogs and the service stand-in.

#include "tests/mainwindow/ServiceWindowTest.h"
#include "tests/mainwindow/WholeTexts.h"

#include "common/Language.h"
#include "dialogs/AnswerQuestion.h"
#include "dialogs/ClearDownloadedQues.h"
#include "dialogs/DownloadQuestions.h"
#include "dialogs/GradeAnswer.h"
#include "dialogs/QuestionDetails.h"
#include "dialogs/SendAddendum.h"
#include "dialogs/SendPeerReview.h"
#include "dialogs/SendRebuttal.h"
#include "mainwindow/ArchiveLists.h"
#include "mainwindow/DialogFactory.h"
#include "mainwindow/ListRows.h"
#include "presentation/NamedControls.h"
#include "tests/dialogs/ClickIndicator.h"
#include "tests/mainwindow/QuestionXml.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QWindow>

namespace {

// The window as designed, narrower, wider and taller, and with the largest list type.
struct SizeStep {
    const char* step;
    std::function<void()> act;
};

std::vector<SizeStep> SizeSteps(TrevaMain& w) {
    const QSize designed = w.size();
    return {
        {"shown", [] {}},
        {"narrower", [&w, designed] { w.resize(designed.width() * 9 / 10, designed.height()); }},
        {"wider", [&w, designed] { w.resize(designed.width() * 13 / 10, designed.height() * 12 / 10); }},
        {"larger-type", [&w] { w.ComboBox_FontSizeListBoxes->setCurrentIndex(4); }},
    };
}

// The owner of each window of the program as it is shown, by the windows' form names.
class WindowOwners : public QObject {
public:
    WindowOwners() { qApp->installEventFilter(this); }
    ~WindowOwners() override { qApp->removeEventFilter(this); }
    QStringList Of(const QString& name) const { return m_owners.value(name); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && window != nullptr && window->isWindow())
            m_owners[window->objectName()]
                << (window->parentWidget() ? window->parentWidget()->window()->objectName() : QString());
        return false;
    }

private:
    QHash<QString, QStringList> m_owners;
};

class ViewsAfterActions : public MemberWindowTest {
protected:
    QString GradeLink() const { return '[' + OwnText("Button_GradeAnswer").toUpper() + ']'; }
    QString ReviewLink() const { return '[' + OwnText("Button_SendReview").toUpper() + ']'; }

    // The member's window on the answering page, with the downloaded question "heart" chosen,
    // which holds Carl's answer "core".
    TrevaMain& StartOnAnAnsweredQuestion() {
        WriteArchive("QuestionsToAnswer.xml",
                     Q("<treva_id>5</treva_id><asker_id>201</asker_id><term>heart</term>" + Pair + Asked +
                       "<answers>" + Answer("r5", "301", "Carl", "core") + "</answers>"));
        TrevaMain& w = StartAsMember();
        w.MultiPage1->setCurrentIndex(1);
        ClickRow(w.ListBox_DownloadedQuestions, 0);
        return w;
    }

    // The member's own answer of OwnAnswerReviewedTwice and its second review chosen in a window
    // with the classic answer controls; true when the window shows Dora's review then.
    static bool ChooseOwnAnswerAndSecondReview(QTreeWidget* answers, QTreeWidget* reviews,
                                               QLineEdit* reviewer) {
        ClickRow(answers, 1);
        if (reviews->topLevelItemCount() != 2)
            return false;
        ClickRow(reviews, 1);
        return reviewer->text() == "Dora";
    }
};

TEST_F(ViewsAfterActions, TheDetailsOfAnOwnQuestionOfferGradingAndTheGradeShowsEverywhereAtOnce) {
    WriteArchive("MyQuestions.xml", Q("<treva_id>6</treva_id><asker_id>4711</asker_id><term>heart</term>" +
                                      Pair + Asked + "<answers>" + Answer("r61", "303", "Olga", "core") +
                                      Answer("r62", "304", "Paul", "centre") + "</answers>"));
    TrevaMain& w = StartAsMember();
    w.MultiPage1->setCurrentIndex(2);
    ClickRow(w.ListBox_MyQuestions, 0);
    ClickRow(w.ListBox_AnswersMyQues, 1);
    ASSERT_EQ(DOM_XML_parser::GetXMLValue(w.ActiveAnswerNodeMyQues, "reply_id"), "r62");
    ASSERT_TRUE(w.TextBox_AnswerMyQues->Text().contains(GradeLink()))
        << w.TextBox_AnswerMyQues->Text().toStdString();

    bool offered = false;
    bool offeredAfter = true;
    QString gradeShown;
    {
        ModalAnswer details([&](QWidget* modal) {
            QCoreApplication::processEvents();
            auto* dialog = qobject_cast<QuestionDetails*>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            int row = 0;
            while (row < dialog->AnswerNodes().size() &&
                   DOM_XML_parser::GetXMLValue(dialog->AnswerNodes().at(row), "reply_id") != "r62")
                ++row;
            ASSERT_LT(row, dialog->AnswerNodes().size());
            dialog->ListBox_Answers->setCurrentItem(dialog->ListBox_Answers->topLevelItem(row));
            ASSERT_EQ(DOM_XML_parser::GetXMLValue(dialog->ActiveAnswerNode, "reply_id"), "r62");
            offered = dialog->CommandButton_GradeThisAnswer->isVisibleTo(dialog);
            Grab(dialog, "details-grade-offered");
            {
                ModalAnswer grade([&](QWidget* inner) {
                    QCoreApplication::processEvents();
                    auto* grading = qobject_cast<GradeAnswer*>(inner);
                    ASSERT_NE(grading, nullptr) << inner->metaObject()->className();
                    grading->ComboBox_Grade->setCurrentIndex(1);
                    QTest::mouseClick(grading->CommandButton_SendGrade, Qt::LeftButton);
                });
                QTest::mouseClick(dialog->CommandButton_GradeThisAnswer, Qt::LeftButton);
                EXPECT_TRUE(grade.answered());
            }
            // The details show the grade, and grade no more.
            offeredAfter = dialog->CommandButton_GradeThisAnswer->isVisibleTo(dialog);
            gradeShown = NamedControls::Value(dialog->TextBox_Grade);
            dialog->reject();
        });
        // The details of the selected own question, as the page's view-selected button opens them.
        w.CommandButton_ViewSelectedMyQues_Click();
        EXPECT_TRUE(details.answered());
    }
    EXPECT_TRUE(offered);
    EXPECT_EQ(SentType(), "send_grade");
    EXPECT_EQ(Sent("body/grade_info/reply_id"), "r62");
    const QString grade = Sent("body/grade_info/grade");
    ASSERT_FALSE(grade.isEmpty());
    EXPECT_FALSE(offeredAfter);
    EXPECT_TRUE(gradeShown.startsWith(grade)) << gradeShown.toStdString();

    // The page's view shows the graded answer and offers no grading any more, without a restart.
    const QString view = w.TextBox_AnswerMyQues->Text();
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(w.ActiveAnswerNodeMyQues, "reply_id"), "r62");
    EXPECT_FALSE(view.contains(GradeLink())) << view.toStdString();
    EXPECT_TRUE(view.contains(OwnText("Grade") + ": " + grade)) << view.toStdString();
    Grab(&w, "myquestions-after-grade");
}

// Every window a dialog opens is owned by that dialog, so that the desktop keeps it above the
// dialog and raises nothing of the program over the dialog when it closes: the details over the
// main window, the grade dialog over the details, and the transport dialog of the grade sent over
// the grade dialog. The grade dialog closed with Esc and opened again is placed as the first time:
// over the details, whole on their screen.
TEST_F(ViewsAfterActions, TheGradeDialogOpensOverTheDetailsEachTimeAndSendsOverItself) {
    WriteArchive("MyQuestions.xml",
                 Q("<treva_id>6</treva_id><asker_id>4711</asker_id><term>heart</term>" + Pair + Asked +
                   "<answers>" + Answer("r61", "303", "Olga", "core") + "</answers>"));
    TrevaMain& w = StartAsMember();
    w.MultiPage1->setCurrentIndex(2);
    ClickRow(w.ListBox_MyQuestions, 0);
    WindowOwners owners;
    QList<QPoint> placed;
    QWidget* detailsDialog = nullptr;
    {
        ModalAnswer details([&](QWidget* modal) {
            QCoreApplication::processEvents();
            auto* dialog = qobject_cast<QuestionDetails*>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            detailsDialog = dialog;
            ClickRow(dialog->ListBox_Answers, 0);
            for (const bool send : {false, true}) {
                ModalAnswer grade([&](QWidget* inner) {
                    QCoreApplication::processEvents();
                    auto* grading = qobject_cast<GradeAnswer*>(inner);
                    ASSERT_NE(grading, nullptr) << inner->metaObject()->className();
                    EXPECT_EQ(grading->parentWidget(), dialog);
                    ASSERT_NE(grading->windowHandle(), nullptr);
                    EXPECT_EQ(grading->windowHandle()->transientParent(), dialog->windowHandle());
                    placed << grading->frameGeometry().topLeft();
                    // Its title bar on the details' screen, where it can be taken and moved.
                    const QRect screen = dialog->screen()->availableGeometry();
                    const auto where = [&] {
                        const QRect g = grading->frameGeometry();
                        return QString("%1,%2 %3x%4 on %5x%6")
                            .arg(g.x())
                            .arg(g.y())
                            .arg(g.width())
                            .arg(g.height())
                            .arg(screen.width())
                            .arg(screen.height())
                            .toStdString();
                    };
                    EXPECT_TRUE(screen.contains(grading->frameGeometry().topLeft())) << where();
                    if (send)
                        QTest::mouseClick(grading->CommandButton_SendGrade, Qt::LeftButton);
                    else
                        QTest::keyClick(grading, Qt::Key_Escape);
                });
                QTest::mouseClick(dialog->CommandButton_GradeThisAnswer, Qt::LeftButton);
                EXPECT_TRUE(grade.answered()) << send;
            }
            // Back over the window, the details are the window the member works in.
            EXPECT_EQ(QApplication::activeModalWidget(), dialog);
            Grab(dialog, "details-after-grade");
            dialog->reject();
        });
        w.CommandButton_ViewSelectedMyQues_Click();
        EXPECT_TRUE(details.answered());
    }
    EXPECT_EQ(SentType(), "send_grade");
    ASSERT_EQ(placed.size(), 2);
    EXPECT_EQ(placed[1], placed[0]);
    EXPECT_EQ(owners.Of("QuestionDetails"), QStringList{"TrevaMain"});
    EXPECT_EQ(owners.Of("GradeAnswer"), QStringList({"QuestionDetails", "QuestionDetails"}));
    EXPECT_EQ(owners.Of("Connecting"), QStringList{"GradeAnswer"});
}

// A review sent from the details: the review dialog over the details, its transport dialog over it;
// the details stay the window the member works in once the review is sent.
TEST_F(ViewsAfterActions, AReviewSentFromTheDetailsLeavesThemAboveTheWindow) {
    TrevaMain& w = StartOnAnAnsweredQuestion();
    WindowOwners owners;
    {
        ModalAnswer details([&](QWidget* modal) {
            QCoreApplication::processEvents();
            auto* dialog = qobject_cast<QuestionDetails*>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            dialog->MultiPage_Results->setCurrentIndex(1);
            QCoreApplication::processEvents();
            ClickRow(dialog->ListBox_Answers, 0);
            ModalAnswer review([&](QWidget* inner) {
                QCoreApplication::processEvents();
                auto* reviewing = qobject_cast<SendPeerReview*>(inner);
                ASSERT_NE(reviewing, nullptr) << inner->metaObject()->className();
                ASSERT_NE(reviewing->windowHandle(), nullptr);
                EXPECT_EQ(reviewing->windowHandle()->transientParent(), dialog->windowHandle());
                reviewing->ComboBox_Opinion->setCurrentIndex(0);
                QTest::mouseClick(reviewing->CommandButton_SendReview, Qt::LeftButton);
            });
            QTest::mouseClick(dialog->CommandButton_SendReview, Qt::LeftButton);
            EXPECT_TRUE(review.answered());
            EXPECT_EQ(QApplication::activeModalWidget(), dialog);
            dialog->reject();
        });
        QTest::mouseClick(w.CommandButton_MoreQuesToAns, Qt::LeftButton);
        EXPECT_TRUE(details.answered());
    }
    EXPECT_EQ(SentType(), "send_review");
    EXPECT_EQ(owners.Of("QuestionDetails"), QStringList{"TrevaMain"});
    EXPECT_EQ(owners.Of("SendPeerReview"), QStringList{"QuestionDetails"});
    EXPECT_EQ(owners.Of("Connecting"), QStringList{"SendPeerReview"});
}

TEST_F(ViewsAfterActions, AReviewShowsInTheAnsweringPagesViewAtOnce) {
    TrevaMain& w = StartOnAnAnsweredQuestion();
    const QString agrees = OwnText("Agrees") + ": ";
    ASSERT_TRUE(w.TextBox_AnswerQuesToAns->Text().contains(agrees + "  "))
        << w.TextBox_AnswerQuesToAns->Text().toStdString();

    {
        ModalAnswer review([&](QWidget* modal) {
            QCoreApplication::processEvents();
            auto* dialog = qobject_cast<SendPeerReview*>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            dialog->ComboBox_Opinion->setCurrentIndex(0);
            QTest::mouseClick(dialog->CommandButton_SendReview, Qt::LeftButton);
        });
        ClickLink(w.TextBox_AnswerQuesToAns, ReviewLink());
        EXPECT_TRUE(review.answered());
    }
    EXPECT_EQ(SentType(), "send_review");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(w.ActiveAnswerNodeQuesToAns, "votes/vote/voter_id"), "4711");
    EXPECT_TRUE(w.TextBox_AnswerQuesToAns->Text().contains(agrees + "+ "))
        << w.TextBox_AnswerQuesToAns->Text().toStdString();
}

// A review in "utf-8" rebutted with "Käse": the rebuttal is the member's own text, stored as such and
// read so everywhere: in the answer view, in the review's details, and in the dialog that edits it.
// The review's comment reads as the reviewer wrote it in the rebuttal dialog too.
TEST_F(ViewsAfterActions, ARebuttalOfAReviewInUtf8ReadsAsTypedEverywhere) {
    const QString comment = "Käse ist hier falsch";
    const QString asReceived = QString::fromLatin1(comment.toUtf8());
    const QString ownAnswer =
        "<answer><reply_id>r5</reply_id><answerer_id>4711</answerer_id><answerer_name>Anna</answerer_name>"
        "<time_posted>2004-05-04 "
        "11:30:00</time_posted><answer_term>Käse</answer_term><charset>utf-16</charset>"
        "<votes><vote><voter_id>301</voter_id><voter_name>Carl</voter_name><agreement>disagree</agreement>"
        "<comment>" +
        asReceived + "</comment><charset>utf-8</charset></vote></votes></answer>";
    WriteArchive("QuestionsToAnswer.xml",
                 Q("<treva_id>5</treva_id><asker_id>201</asker_id><term>cheese</term>" + Pair + Asked +
                   "<answers>" + ownAnswer + "</answers>"));
    TrevaMain& w = StartAsMember();
    w.MultiPage1->setCurrentIndex(1);
    ClickRow(w.ListBox_DownloadedQuestions, 0);

    QString commentShown;
    {
        ModalAnswer rebuttal([&](QWidget* modal) {
            QCoreApplication::processEvents();
            auto* dialog = qobject_cast<SendRebuttal*>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            commentShown = dialog->TextBox_Comment->toPlainText();
            dialog->TextBox_Rebuttal->setPlainText("Käse");
            QTest::mouseClick(dialog->CommandButton_SendRebuttal, Qt::LeftButton);
        });
        ClickLink(w.TextBox_AnswerQuesToAns, '[' + OwnText("Button_SendRebuttal").toUpper() + ']');
        EXPECT_TRUE(rebuttal.answered());
    }
    EXPECT_EQ(commentShown, comment);
    ASSERT_EQ(SentType(), "send_rebuttal");
    EXPECT_EQ(Sent("body/rebuttal/rebuttal"), "Käse");
    EXPECT_EQ(Sent("body/rebuttal/comment"), comment);
    const QDomElement vote = DOM_XML_parser::GetXMLNode(w.ActiveAnswerNodeQuesToAns, "votes/vote");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(vote, "rebuttal"), "Käse");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(vote, "charset_reb"), "utf-16");
    EXPECT_TRUE(w.TextBox_AnswerQuesToAns->Text().contains("{\"Käse\"}"))
        << w.TextBox_AnswerQuesToAns->Text().toStdString();

    // The review's details in the classic view.
    QTest::mouseClick(w.CommandButton_ToggleViewQuesToAns, Qt::LeftButton);
    ASSERT_EQ(w.ListBox_Votes->topLevelItemCount(), 1);
    ClickRow(w.ListBox_Votes, 0);
    const QString details = w.TextBox_Comment->toPlainText();
    EXPECT_TRUE(details.contains(comment)) << details.toStdString();
    EXPECT_TRUE(details.endsWith(OwnText("AnswerersResponse") + " Käse")) << details.toStdString();

    // Editing it again starts from the text as the member typed it.
    QString earlier;
    {
        std::unique_ptr<ModalAnswer> dialog;
        ModalAnswer again([&](QWidget* modal) {
            ModalAnswer::clickButton(modal, QMessageBox::Yes);
            dialog = std::make_unique<ModalAnswer>([&](QWidget* inner) {
                QCoreApplication::processEvents();
                auto* rebuttal = qobject_cast<SendRebuttal*>(inner);
                ASSERT_NE(rebuttal, nullptr) << inner->metaObject()->className();
                earlier = rebuttal->TextBox_Rebuttal->toPlainText();
                rebuttal->reject();
            });
        });
        QTest::mouseClick(w.CommandButton_SendRebuttal, Qt::LeftButton);
        ASSERT_TRUE(again.answered());
        ASSERT_TRUE(dialog && dialog->answered());
    }
    EXPECT_EQ(earlier, "Käse");
}

// A downloaded question whose second answer is the member's own, with two reviews, Carl's and
// Dora's.
QString OwnAnswerReviewedTwice() {
    const auto review = [](const char* id, const char* name, const char* agreement) {
        return QString("<vote><voter_id>%1</voter_id><voter_name>%2</voter_name><agreement>%3</agreement>"
                       "<comment>%2 says so</comment></vote>")
            .arg(id, name, agreement);
    };
    return Q(
        "<treva_id>5</treva_id><asker_id>201</asker_id><term>heart</term>" + Pair + Asked + "<answers>" +
        Answer("r4", "303", "Olga", "core") +
        Answer("r5", "4711", "Anna", "Herz",
               "<votes>" + review("301", "Carl", "agree") + review("302", "Dora", "disagree") + "</votes>") +
        "</answers>");
}

// The member's own answer, second of two, with two reviews; the second review rebutted from the
// classic view: the view goes on showing that answer and that review, now with the rebuttal, and
// so it does after the interface language changed.
TEST_F(ViewsAfterActions, ARebuttalOfTheSecondReviewKeepsThatReviewShownAlsoInAnotherLanguage) {
    WriteArchive("QuestionsToAnswer.xml", OwnAnswerReviewedTwice());
    TrevaMain& w = StartAsMember();
    w.MultiPage1->setCurrentIndex(1);
    ClickRow(w.ListBox_DownloadedQuestions, 0);
    QTest::mouseClick(w.CommandButton_ToggleViewQuesToAns, Qt::LeftButton);
    ASSERT_TRUE(ChooseOwnAnswerAndSecondReview(w.ListBox_Answers, w.ListBox_Votes, w.TextBox_User));

    ASSERT_TRUE(SendRebuttalFromTheWindow(w, "It stands."));
    ASSERT_EQ(SentType(), "send_rebuttal");
    ASSERT_EQ(Sent("body/rebuttal/voter_id"), "302");

    for (const int language : {0, 1}) {
        SCOPED_TRACE(language);
        if (language == 1) {
            ShowPageOf(w.Combo_InterfaceLang);
            w.Combo_InterfaceLang->setFocus();
            QTest::keyClick(w.Combo_InterfaceLang, Qt::Key_Down);
            ASSERT_EQ(TextElements::CurrentMenuLanguage(), 1);
            w.MultiPage1->setCurrentIndex(1);
        }
        EXPECT_EQ(ListRows::ListIndex(w.ListBox_Answers), 1);
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(w.ActiveAnswerNode, "reply_id"), "r5");
        EXPECT_EQ(ListRows::ListIndex(w.ListBox_Votes), 1);
        EXPECT_EQ(ListRows::SelectedRows(w.ListBox_Votes), QList<int>{1});
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(w.ActiveVoteNode, "voter_id"), "302");
        EXPECT_EQ(w.TextBox_User->text(), "Dora");
        const QString comment = w.TextBox_Comment->toPlainText();
        EXPECT_TRUE(comment.startsWith(OwnText("ReviewersComment") + " Dora says so"))
            << comment.toStdString();
        EXPECT_TRUE(comment.endsWith(OwnText("AnswerersResponse") + " It stands.")) << comment.toStdString();
    }
}

// An addendum to the member's own answer, sent while its second review is chosen, from the
// classic view and from the question's details: each window goes on showing that review.
class AddendumOverTheSecondReview : public ViewsAfterActions, public ::testing::WithParamInterface<bool> {};

TEST_P(AddendumOverTheSecondReview, KeepsThatReviewShown) {
    const bool inDetails = GetParam();
    WriteArchive("QuestionsToAnswer.xml", OwnAnswerReviewedTwice());
    TrevaMain& w = StartAsMember();
    w.MultiPage1->setCurrentIndex(1);
    ClickRow(w.ListBox_DownloadedQuestions, 0);
    QTest::mouseClick(w.CommandButton_ToggleViewQuesToAns, Qt::LeftButton);

    // Sends the addendum from the window's button, and tells which reviewer the window shows then.
    const auto sendAddendum = [](QPushButton* button) {
        ModalAnswer addendum([&](QWidget* modal) {
            QCoreApplication::processEvents();
            auto* dialog = qobject_cast<SendAddendum*>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            QTest::keyClicks(dialog->TextBox_Addendum, "Also the centre.");
            QTest::mouseClick(dialog->CommandButton_SendAddendum, Qt::LeftButton);
        });
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(addendum.answered());
    };
    QString shown;
    QString explanation;
    if (inDetails) {
        ModalAnswer details([&](QWidget* modal) {
            QCoreApplication::processEvents();
            auto* dialog = qobject_cast<QuestionDetails*>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            EXPECT_TRUE(ChooseOwnAnswerAndSecondReview(dialog->ListBox_Answers, dialog->ListBox_Votes,
                                                       dialog->TextBox_User));
            sendAddendum(dialog->CommandButton_SendAddendum);
            shown = dialog->TextBox_User->text();
            explanation = NamedControls::Value(dialog->TextBox_Explanation);
            dialog->reject();
        });
        QTest::mouseClick(w.CommandButton_More, Qt::LeftButton);
        ASSERT_TRUE(details.answered());
    } else {
        ASSERT_TRUE(ChooseOwnAnswerAndSecondReview(w.ListBox_Answers, w.ListBox_Votes, w.TextBox_User));
        sendAddendum(w.CommandButton_SendAddendum);
        shown = w.TextBox_User->text();
        explanation = w.TextBox_Explanation->toPlainText();
        EXPECT_EQ(ListRows::ListIndex(w.ListBox_Votes), 1);
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(w.ActiveVoteNode, "voter_id"), "302");
    }
    ASSERT_EQ(SentType(), "send_addendum");
    EXPECT_TRUE(explanation.contains("Also the centre.")) << explanation.toStdString();
    EXPECT_EQ(shown, "Dora");
}

INSTANTIATE_TEST_SUITE_P(ClassicViewAndDetails, AddendumOverTheSecondReview, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Details" : "ClassicView";
                         });

// A grade shows at once in the row of My questions, given from the page's answer view (the
// detail view) or from the details of the selected rows (the table view); the list keeps its
// selection.
class GradedRow : public ViewsAfterActions, public ::testing::WithParamInterface<bool> {};

TEST_P(GradedRow, ShowsTheGradeAtOnceAndKeepsTheSelection) {
    const bool fromDetails = GetParam();
    EXPECT_TRUE(Variables::SaveSetting("General", "MyQuestionsView", fromDetails ? "1" : "0"));
    WriteArchive("MyQuestions.xml",
                 Q("<treva_id>6</treva_id><asker_id>4711</asker_id><term>heart</term>" + Pair + Asked +
                   "<answers>" + Answer("r61", "303", "Olga", "core") + "</answers>") +
                     Q("<treva_id>7</treva_id><asker_id>4711</asker_id><term>liver</term>" + Pair + Asked +
                       "<answers>" + Answer("r71", "305", "Rita", "Leber") + "</answers>"));
    TrevaMain& w = StartAsMember();
    w.MultiPage1->setCurrentIndex(2);
    QTreeWidget* list = w.ListBox_MyQuestions;
    // The term's cell, which the list beside the entry shows.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(1, 0)).center());
    ASSERT_EQ(Column(list, 3), QStringList({"-", "-"}));
    ASSERT_EQ(ListRows::SelectedRows(list), QList<int>{1});

    const auto grade = [](QWidget* modal) {
        QCoreApplication::processEvents();
        auto* grading = qobject_cast<GradeAnswer*>(modal);
        ASSERT_NE(grading, nullptr) << modal->metaObject()->className();
        grading->ComboBox_Grade->setCurrentIndex(1);
        QTest::mouseClick(grading->CommandButton_SendGrade, Qt::LeftButton);
    };
    if (fromDetails) {
        ModalAnswer details([&](QWidget* modal) {
            QCoreApplication::processEvents();
            auto* dialog = qobject_cast<QuestionDetails*>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            {
                ModalAnswer grading(grade);
                QTest::mouseClick(dialog->CommandButton_GradeThisAnswer, Qt::LeftButton);
                EXPECT_TRUE(grading.answered());
            }
            dialog->reject();
        });
        QTest::mouseClick(w.CommandButton_ViewSelectedMyQues, Qt::LeftButton);
        EXPECT_TRUE(details.answered());
    } else {
        ModalAnswer grading(grade);
        ClickLink(w.TextBox_AnswerMyQues, GradeLink());
        EXPECT_TRUE(grading.answered());
    }
    ASSERT_EQ(SentType(), "send_grade");
    EXPECT_EQ(Sent("body/grade_info/reply_id"), "r71");
    EXPECT_EQ(Column(list, 3), QStringList({"-", "graded"}));
    EXPECT_EQ(ListRows::SelectedRows(list), QList<int>{1});
    EXPECT_EQ(ListRows::ListIndex(list), 1);
    Grab(&w, QString("myquestions-graded-row-") + (fromDetails ? "table" : "detail"));
}

INSTANTIATE_TEST_SUITE_P(FromThePageOrTheDetails, GradedRow, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Details" : "Page";
                         });

// The details opened over the answering page answer their question: once the answer dialog kept
// the answer, the details offer to edit it and list it among the answers, in either language.
TEST_F(ViewsAfterActions, TheDetailsShowTheAnswerEnteredFromThem) {
    for (const char* language : {"0", "1"}) {
        main.reset();
        EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguage", language));
        WriteArchive("QuestionsToAnswer.xml",
                     Q("<treva_id>5</treva_id><asker_id>201</asker_id><asker_name>Bea</asker_name>"
                       "<term>torque wrench</term>" +
                       Pair + Asked + "<context>for the wheel nuts</context>"));
        TrevaMain& w = StartAsMember();
        w.MultiPage1->setCurrentIndex(1);
        ClickRow(w.ListBox_DownloadedQuestions, 0);
        ASSERT_EQ(w.CommandButton_Answer->text(), OwnText("Button_Answer"));

        QString before;
        bool answersBefore = true;
        QString after;
        bool answersAfter = false;
        QStringList rows;
        {
            ModalAnswer details([&](QWidget* modal) {
                QCoreApplication::processEvents();
                auto* dialog = qobject_cast<QuestionDetails*>(modal);
                ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
                before = dialog->CommandButton_Answer->text();
                answersBefore = dialog->MultiPage_Results->widget(1)->isEnabled();
                {
                    ModalAnswer answer([&](QWidget* inner) {
                        QCoreApplication::processEvents();
                        auto* answering = qobject_cast<AnswerQuestion*>(inner);
                        ASSERT_NE(answering, nullptr) << inner->metaObject()->className();
                        QTest::keyClicks(answering->TextBox_Answer, "Drehmomentschluessel");
                        QTest::keyClicks(answering->TextBox_Explanation, "fuer die Radmuttern");
                        QTest::mouseClick(answering->OptionButton_Confidence1, Qt::LeftButton);
                        QTest::mouseClick(answering->CommandButton_OK, Qt::LeftButton);
                    });
                    QTest::mouseClick(dialog->CommandButton_Answer, Qt::LeftButton);
                    EXPECT_TRUE(answer.answered());
                }
                after = dialog->CommandButton_Answer->text();
                answersAfter = dialog->MultiPage_Results->widget(1)->isEnabled();
                rows = Column(dialog->ListBox_Answers, 0);
                dialog->MultiPage_Results->setCurrentIndex(1);
                Grab(dialog, "details-after-answer");
                dialog->reject();
            });
            QTest::mouseClick(w.CommandButton_MoreQuesToAns, Qt::LeftButton);
            EXPECT_TRUE(details.answered());
        }
        EXPECT_EQ(before, OwnText("Button_Answer")) << language;
        EXPECT_FALSE(answersBefore) << language;
        EXPECT_EQ(after, OwnText("Button_EditAnswer")) << language;
        EXPECT_EQ(after, w.CommandButton_Answer->text()) << language;
        EXPECT_TRUE(answersAfter) << language;
        ASSERT_EQ(rows.size(), 1) << language;
        EXPECT_TRUE(rows.first().contains(OwnText("NotYetSent"))) << rows.first().toStdString();
        EXPECT_TRUE(rows.first().contains("Drehmomentschluessel")) << rows.first().toStdString();
    }
}

// A review sent from the details shows there at once: the reviewed answer stays chosen, its row
// counts the agreement and its reviews list the new one.
TEST_F(ViewsAfterActions, TheDetailsShowTheReviewSentFromThem) {
    WriteArchive("QuestionsToAnswer.xml",
                 Q("<treva_id>5</treva_id><asker_id>201</asker_id><term>heart</term>" + Pair + Asked +
                   "<answers>" + Answer("r4", "302", "Dora", "centre") + Answer("r5", "301", "Carl", "core") +
                   "</answers>"));
    TrevaMain& w = StartAsMember();
    w.MultiPage1->setCurrentIndex(1);
    ClickRow(w.ListBox_DownloadedQuestions, 0);
    QStringList rows;
    QString chosen;
    int reviews = -1;
    {
        ModalAnswer details([&](QWidget* modal) {
            QCoreApplication::processEvents();
            // Closed on every way out, a failed check included.
            const std::unique_ptr<QWidget, void (*)(QWidget*)> closing(
                modal, [](QWidget* open) { static_cast<QDialog*>(open)->reject(); });
            auto* dialog = qobject_cast<QuestionDetails*>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            dialog->MultiPage_Results->setCurrentIndex(1);
            QCoreApplication::processEvents();
            ClickRow(dialog->ListBox_Answers, 1);
            ASSERT_EQ(DOM_XML_parser::GetXMLValue(dialog->ActiveAnswerNode, "reply_id"), "r5");
            ASSERT_TRUE(Column(dialog->ListBox_Answers, 0).at(1).startsWith("(0) "));
            {
                ModalAnswer review([&](QWidget* inner) {
                    QCoreApplication::processEvents();
                    auto* reviewing = qobject_cast<SendPeerReview*>(inner);
                    ASSERT_NE(reviewing, nullptr) << inner->metaObject()->className();
                    reviewing->ComboBox_Opinion->setCurrentIndex(0);
                    QTest::mouseClick(reviewing->CommandButton_SendReview, Qt::LeftButton);
                });
                QTest::mouseClick(dialog->CommandButton_SendReview, Qt::LeftButton);
                EXPECT_TRUE(review.answered());
            }
            rows = Column(dialog->ListBox_Answers, 0);
            chosen = DOM_XML_parser::GetXMLValue(dialog->ActiveAnswerNode, "reply_id");
            reviews = dialog->ListBox_Votes->topLevelItemCount();
            Grab(dialog, "details-after-review");
        });
        QTest::mouseClick(w.CommandButton_MoreQuesToAns, Qt::LeftButton);
        EXPECT_TRUE(details.answered());
    }
    EXPECT_EQ(SentType(), "send_review");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows.at(1).startsWith("(+1) ")) << rows.at(1).toStdString();
    EXPECT_TRUE(rows.at(0).startsWith("(0) ")) << rows.at(0).toStdString();
    EXPECT_EQ(chosen, "r5");
    EXPECT_EQ(reviews, 1);
}

QString Downloaded(const QString& id, const QString& term, const QString& draft) {
    return "<question pwd=\"pw" + id + "\" asker_id=\"90" + id + "\" asker_name=\"Asker " + id +
           "\" time_asked=\"2004-05-02 08:00:00\"><treva_id>" + id + "</treva_id><term>" + term +
           "</term><charset>utf-16</charset><source_lang>eng</source_lang><target_lang>deu</target_lang>" +
           draft + "</question>";
}

TEST_F(ViewsAfterActions, AfterSendingAnswersTheViewShowsWhatTheListSelects) {
    const QString draft =
        "<my_answer><answer_term>Herz</answer_term><answerer_id>4711</answerer_id>"
        "<answer_explanation>organ</answer_explanation><reply_confidence>5</reply_confidence>"
        "</my_answer>";
    WriteArchive("QuestionsToAnswer.xml", Downloaded("1", "heartA", draft) + Downloaded("2", "liverB", ""));
    TrevaMain& w = StartAsMember();
    w.MultiPage1->setCurrentIndex(1);
    ClickRow(w.ListBox_DownloadedQuestions, 0);
    ASSERT_TRUE(w.TextBox_QuestionQuesToAns->Text().contains("heartA"));
    w.CommandButton_SendAnswers->setEnabled(true);

    ModalWindows windows;
    QTest::mouseClick(w.CommandButton_SendAnswers, Qt::LeftButton);

    ASSERT_EQ(Column(w.ListBox_DownloadedQuestions, 4), QStringList{"2"});
    // The sent question is gone from the view as from the list; the list selects no row in its
    // place, as the member chose none, and the view shows no question.
    EXPECT_TRUE(w.ActiveQuestionToAnswerNode.isNull());
    EXPECT_EQ(ListRows::ChosenRow(w.ListBox_DownloadedQuestions), -1);
    EXPECT_FALSE(w.TextBox_QuestionQuesToAns->Text().contains("liverB"))
        << w.TextBox_QuestionQuesToAns->Text().toStdString();
    EXPECT_FALSE(w.TextBox_QuestionQuesToAns->Text().contains("heartA"));
}

// A second answer to a question that My answers shows already, answered there before: the page
// shows the question anew at once, as a pick of its row does, its row and its answers list with
// the new answer beside the first, and the new one chosen, not the first.
TEST_F(ViewsAfterActions, ASecondAnswerShowsAtOnceInMyAnswers) {
    // The service takes the second answer after the first.
    service.setClock("2004-05-04 12:00:00");
    const QString draft =
        "<my_answer><answer_term>Kern</answer_term><answerer_id>4711</answerer_id>"
        "<answer_explanation>inside</answer_explanation><reply_confidence>5</reply_confidence></my_answer>";
    WriteArchive("QuestionsToAnswer.xml", Downloaded("5", "heart", draft));
    WriteArchive("MyAnswers.xml",
                 Q("<treva_id>5</treva_id><asker_id>905</asker_id><term>heart</term><charset>utf-16</charset>"
                   "<source_lang>eng</source_lang><target_lang>deu</target_lang>" +
                   Asked + "<answers>" + Answer("r51", "4711", "Anna", "Herz") + "</answers>"));
    TrevaMain& w = StartAsMember();
    ShowPageOf(w.ListBox_MyAnswers);
    ClickRow(w.ListBox_MyAnswers, 0);
    ASSERT_EQ(Column(w.ListBox_AnswersMyAns, 2), QStringList{"Herz"});
    ASSERT_EQ(Column(w.ListBox_MyAnswers, 4), QStringList{"Herz"});

    w.MultiPage1->setCurrentIndex(1);
    ClickRow(w.ListBox_DownloadedQuestions, 0);
    ASSERT_TRUE(w.CommandButton_SendAnswers->isEnabled());
    {
        ModalWindows windows;
        QTest::mouseClick(w.CommandButton_SendAnswers, Qt::LeftButton);
        EXPECT_EQ(windows.names, QStringList());
    }
    ASSERT_EQ(SentType(), "send_answers");
    ASSERT_EQ(w.ListBox_DownloadedQuestions->topLevelItemCount(), 0);

    ShowPageOf(w.ListBox_MyAnswers);
    EXPECT_EQ(Column(w.ListBox_MyAnswers, 4), QStringList{"Kern"});
    EXPECT_EQ(ListRows::ListIndex(w.ListBox_MyAnswers), 0);
    EXPECT_EQ(Column(w.ListBox_AnswersMyAns, 2), QStringList({"Kern", "Herz"}));
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(w.ActiveAnswerNodeMyAns, "answer_term"), "Kern");
    EXPECT_EQ(ListRows::ListIndex(w.ListBox_AnswersMyAns), 0);
    EXPECT_TRUE(w.TextBox_AnswerMyAns->Text().contains("inside"))
        << w.TextBox_AnswerMyAns->Text().toStdString();
}

// "Clear all" over downloaded questions that hold draft answers not sent yet, from the answering
// page's button and before a download: it asks first, saying how many drafts would go; No and
// Cancel keep every question with its draft and the file as it was, Yes clears the list.
struct ClearAllCase {
    const char* name;
    bool beforeDownload;
    QMessageBox::StandardButton answer;
    const char* language = "0";
};

void PrintTo(const ClearAllCase& c, std::ostream* os) {
    *os << c.name;
}

class ClearAllOverDrafts : public ViewsAfterActions, public ::testing::WithParamInterface<ClearAllCase> {};

TEST_P(ClearAllOverDrafts, AsksByTheDraftsAndKeepsEverythingUnlessYes) {
    const ClearAllCase c = GetParam();
    EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguage", c.language));
    const QString complete =
        "<my_answer><answer_term>Herz</answer_term><answerer_id>4711</answerer_id>"
        "<answer_explanation>organ</answer_explanation><reply_confidence>5</reply_confidence></my_answer>";
    const QString begun = "<my_answer><answer_term>Leber</answer_term></my_answer>";
    // An answer the service accepted already, which the archive of answers holds, is no draft that
    // would be lost: its question leaves the downloaded ones at the start.
    const QString accepted = "<my_answer><answer_term>Lunge</answer_term><answer_explanation>organ"
                             "</answer_explanation><reply_confidence>4</reply_confidence><saved>1</saved>"
                             "</my_answer>";
    WriteArchive("QuestionsToAnswer.xml",
                 Downloaded("1", "heart", complete) + Downloaded("2", "liver", begun) +
                     Downloaded("3", "lung", accepted) + Downloaded("4", "kidney", ""));
    WriteArchive("MyAnswers.xml", Downloaded("3", "lung", ""));
    TrevaMain& w = StartAsMember();
    w.MultiPage1->setCurrentIndex(1);
    ClickRow(w.ListBox_DownloadedQuestions, 0);
    const QString file = Directories::GetDatabasePath("QuestionsToAnswer.xml");

    ModalWindows windows;
    windows.answers["ClearDownloadedQues"] = [](QWidget* modal) {
        auto* dialog = static_cast<ClearDownloadedQues*>(modal);
        ClickIndicator(dialog->OptionButton_ClearAll);
        EXPECT_TRUE(dialog->OptionButton_ClearAll->isChecked());
        Grab(dialog, "clear-all-chosen");
        ClickLater(dialog->CommandButton_OK);
    };
    windows.boxButtons = {c.answer};
    windows.grabAs = QString("clear-all-drafts-") + c.name + "-";
    if (c.beforeDownload) {
        // The open questions of a pair nobody asked in.
        windows.answers["DownloadQuestions"] = [](QWidget* modal) {
            auto* dialog = static_cast<DownloadQuestions*>(modal);
            dialog->ComboBox_SourceLang->setCurrentIndex(
                Language::SelectListLanguageByCode("fra", dialog->ComboBox_SourceLang));
            dialog->ComboBox_TargetLang->setCurrentIndex(
                Language::SelectListLanguageByCode("ita", dialog->ComboBox_TargetLang));
            QTest::mouseClick(dialog->CommandButton_AddLangPair, Qt::LeftButton);
            ClickLater(dialog->CommandButton_DownloadQuestions);
        };
        QTest::mouseClick(w.CommandButton_DownloadQuestions, Qt::LeftButton);
    } else {
        QTest::mouseClick(w.CommandButton_ClearAll, Qt::LeftButton);
    }

    // The question comes from the dialog's OK, before anything is cleared.
    const qsizetype dialog = windows.names.indexOf("ClearDownloadedQues");
    ASSERT_EQ(windows.names.mid(dialog, 2), QStringList({"ClearDownloadedQues", "MessageBox"}))
        << windows.names.join(", ").toStdString();
    ASSERT_FALSE(windows.boxes.isEmpty());
    EXPECT_EQ(windows.boxes.first(),
              ModalAnswer::asShown(OwnText("ClearAllDrafts").replace("{v1}", "2").replace("{p}", "\n")));
    // Yes drops the answers: Return keeps them.
    EXPECT_EQ(windows.defaults.first(), QMessageBox::No);
    if (c.answer == QMessageBox::Yes) {
        EXPECT_EQ(w.ListBox_DownloadedQuestions->topLevelItemCount(), 0);
        EXPECT_TRUE(w.QuestionsToAnswerNode.firstChildElement("question").isNull());
        EXPECT_TRUE(w.ActiveQuestionToAnswerNode.isNull());
        EXPECT_FALSE(readFile(file).contains("<answer_term>Leber</answer_term>"));
        return;
    }
    EXPECT_EQ(Column(w.ListBox_DownloadedQuestions, 4), QStringList({"1", "2", "4"}));
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(w.QuestionsToAnswerNode, "question/my_answer/answer_term"), "Herz");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(w.ActiveQuestionToAnswerNode, "treva_id"), "1");
    EXPECT_TRUE(readFile(file).contains("<answer_term>Leber</answer_term>"));
}

INSTANTIATE_TEST_SUITE_P(Answers, ClearAllOverDrafts,
                         ::testing::Values(ClearAllCase{"No", false, QMessageBox::No},
                                           ClearAllCase{"NoInGerman", false, QMessageBox::No, "1"},
                                           ClearAllCase{"Cancel", false, QMessageBox::Cancel},
                                           ClearAllCase{"Yes", false, QMessageBox::Yes},
                                           ClearAllCase{"NoBeforeADownload", true, QMessageBox::No},
                                           ClearAllCase{"YesBeforeADownload", true, QMessageBox::Yes}),
                         [](const ::testing::TestParamInfo<ClearAllCase>& info) {
                             return std::string(info.param.name);
                         });

// "Clear selected" with "Partly answered" ticked would drop drafts the member never sent: it asks
// as "Clear all" does, saying how many, and Return keeps them. Yes clears the partly answered and
// the unanswered questions and keeps the complete draft. In English and German.
TEST_F(ViewsAfterActions, ClearingThePartlyAnsweredAsksBeforeTheirDraftsGo) {
    const QString complete =
        "<my_answer><answer_term>Herz</answer_term><answerer_id>4711</answerer_id>"
        "<answer_explanation>organ</answer_explanation><reply_confidence>5</reply_confidence></my_answer>";
    const QString begun = "<my_answer><answer_term>Leber</answer_term></my_answer>";
    const QString explained = "<my_answer><answer_explanation>ein Organ</answer_explanation></my_answer>";
    for (const char* language : {"0", "1"})
        for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
            SCOPED_TRACE(std::string(language) + (answer == QMessageBox::Yes ? ", Yes" : ", No"));
            main.reset();
            EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguage", language));
            WriteArchive("QuestionsToAnswer.xml",
                         Downloaded("1", "heart", complete) + Downloaded("2", "liver", begun) +
                             Downloaded("3", "lung", explained) + Downloaded("4", "kidney", ""));
            TrevaMain& w = StartAsMember();
            w.MultiPage1->setCurrentIndex(1);
            ClickRow(w.ListBox_DownloadedQuestions, 1);

            ModalWindows windows;
            windows.answers["ClearDownloadedQues"] = [](QWidget* modal) {
                auto* dialog = static_cast<ClearDownloadedQues*>(modal);
                ClickIndicator(dialog->OptionButton_ClearSelected);
                if (!dialog->CheckBox_PartlyAnswered->isChecked())
                    ClickIndicator(dialog->CheckBox_PartlyAnswered);
                EXPECT_TRUE(dialog->CheckBox_Unanswered->isChecked());
                Grab(dialog, "clear-selected-partly");
                ClickLater(dialog->CommandButton_OK);
            };
            windows.boxButtons = {answer};
            windows.grabAs = "clear-selected-drafts-";
            QTest::mouseClick(w.CommandButton_ClearAll, Qt::LeftButton);

            ASSERT_EQ(windows.boxes.size(), 1) << windows.names.join(", ").toStdString();
            EXPECT_EQ(windows.boxes[0],
                      ModalAnswer::asShown(
                          OwnText("ClearSelectedDrafts").replace("{v1}", "2").replace("{p}", "\n")));
            EXPECT_EQ(windows.defaults[0], QMessageBox::No);
            const QStringList left =
                answer == QMessageBox::Yes ? QStringList({"1"}) : QStringList({"1", "2", "3", "4"});
            EXPECT_EQ(Column(w.ListBox_DownloadedQuestions, 4), left);
            QStringList stored;
            for (const QDomElement& q : ArchiveLists::Questions(w.QuestionsToAnswerNode))
                stored << DOM_XML_parser::GetXMLValue(q, "treva_id");
            EXPECT_EQ(stored, left);
        }
}

// The answers lists of the compact views keep a status or name wider than its designed column
// whole ("[Noch nicht gesendet:]", a long name) after the window is resized and after the lists'
// type grows, in either language, on the answering and on the asking page.
TEST_F(ViewsAfterActions, TheAnswersListsKeepTheirTextsWholeAfterAResizeAndALargerType) {
    const QString draft = "<my_answer><answer_term>Herz</answer_term><answerer_id>4711</answerer_id>"
                          "</my_answer>";
    const QString longName = "Maximiliane Oberhausen";
    for (const char* language : {"0", "1"}) {
        main.reset();
        EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguage", language));
        EXPECT_TRUE(Variables::SaveSetting("General", "FontSizeListBoxes", "0"));
        WriteArchive("QuestionsToAnswer.xml", Downloaded("1", "heartA", draft));
        WriteArchive("NewQuestions.xml",
                     Q("<treva_id>7</treva_id><term>liver</term>" + Pair + Asked + "<answers>" +
                       Answer("r71", "305", longName, "Leber") + "</answers>"));
        TrevaMain& w = StartAsMember();
        const struct {
            int page;
            QTreeWidget* list;
            QString text;
        } lists[] = {
            {1, w.ListBox_AnswersQuesToAns, '[' + OwnText("NotYetSent") + ":] "},
            {0, w.ListBox_AnswersAsk, longName},
        };
        w.MultiPage1->setCurrentIndex(1);
        ClickRow(w.ListBox_DownloadedQuestions, 0);
        w.MultiPage1->setCurrentIndex(0);
        ClickRow(w.ListBox_Questions, 0);
        for (const auto& shown : lists) {
            ASSERT_EQ(shown.list->topLevelItemCount(), 1) << shown.list->objectName().toStdString();
            ASSERT_EQ(shown.list->topLevelItem(0)->text(3), shown.text);
        }
        for (const SizeStep& step : SizeSteps(w)) {
            // The window is resized and the type chosen while the settings page shows.
            w.MultiPage1->setCurrentIndex(3);
            step.act();
            QCoreApplication::processEvents();
            for (const auto& shown : lists) {
                w.MultiPage1->setCurrentIndex(shown.page);
                QCoreApplication::processEvents();
                QTreeWidget* list = shown.list;
                const std::string where =
                    list->objectName().toStdString() + ", " + step.step + ", language " + language;
                // The view draws a cell's text inside the focus frame's margin and a pixel either
                // side, and shortens a text that does not fit. The answer term keeps its room too.
                const int margin =
                    list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
                for (int column : {2, 3}) {
                    const QRect cell = list->visualRect(list->model()->index(0, column));
                    const QString text = list->topLevelItem(0)->text(column);
                    EXPECT_GE(cell.width() - 2 * margin, list->fontMetrics().horizontalAdvance(text))
                        << where << ", column " << column;
                    EXPECT_LT(cell.right(), list->viewport()->width()) << where << ", column " << column;
                }
                Grab(&w, QString("compact-%1-%2").arg(shown.page).arg(step.step));
            }
        }
    }
}

// The answering page with one question and its answer, shown in the view of `classic`.
class NoQuestionLeft : public ViewsAfterActions, public ::testing::WithParamInterface<bool> {
protected:
    TrevaMain& ShowOne() {
        EXPECT_TRUE(Variables::SaveSetting("General", "QuestionsToAnswerView", GetParam() ? "1" : "0"));
        WriteArchive(
            "QuestionsToAnswer.xml",
            Q("<treva_id>5</treva_id><asker_id>201</asker_id><asker_name>Bea</asker_name><term>heart</term>" +
              Pair + Asked + "<context>of stone</context><answers>" + Answer("r5", "301", "Carl", "core") +
              "</answers>"));
        TrevaMain& w = StartAsMember();
        w.MultiPage1->setCurrentIndex(1);
        ClickRow(w.ListBox_DownloadedQuestions, 0);
        EXPECT_FALSE(w.ActiveQuestionToAnswerNode.isNull());
        if (!GetParam()) {
            EXPECT_EQ(w.CommandButton_ViewAskerQuesToAns->text(), "Bea");
        }
        for (QPushButton* command : Commands(w))
            EXPECT_TRUE(command->isEnabled()) << command->objectName().toStdString();
        return w;
    }

    // What acts on the shown question in either view, and on its answer in the view shown.
    QList<QPushButton*> Commands(TrevaMain& w) const {
        QList<QPushButton*> commands = {w.CommandButton_ViewAskerQuesToAns,
                                        w.CommandButton_AskerHistoryQuesToAns,
                                        w.CommandButton_InternetQuesToAns,
                                        w.CommandButton_MoreQuesToAns,
                                        w.CommandButton_More,
                                        w.CommandButton_Internet,
                                        w.CommandButton_Answer,
                                        w.CommandButton_SearchQuesToAns,
                                        w.CommandButton_QuickSearchQuesToAns,
                                        w.CommandButton_Delete};
        if (GetParam())
            commands << w.CommandButton_ViewAnswerer << w.CommandButton_AnswererHistory;
        else
            commands << w.CommandButton_ViewAnswererQuesToAns << w.CommandButton_AnswererHistoryQuesToAns;
        return commands;
    }

    // Nothing of the question is left on the page, in either view: no text names it and nothing
    // that would act on it can be pressed.
    void ExpectNoQuestion(TrevaMain& w) const {
        EXPECT_FALSE(w.CommandButton_ViewAskerQuesToAns->text().contains("Bea"))
            << w.CommandButton_ViewAskerQuesToAns->text().toStdString();
        for (QPushButton* command : Commands(w))
            EXPECT_FALSE(command->isEnabled()) << command->objectName().toStdString();
        EXPECT_TRUE(w.ActiveQuestionToAnswerNode.isNull());
        EXPECT_EQ(w.ListBox_DownloadedQuestions->topLevelItemCount(), 0);
        for (TextView* view : {w.TextBox_QuestionQuesToAns, w.TextBox_AnswerQuesToAns})
            EXPECT_FALSE(view->Text().contains("heart") || view->Text().contains("core"))
                << view->objectName().toStdString() << ": " << view->Text().toStdString();
        EXPECT_EQ(w.ListBox_AnswersQuesToAns->topLevelItemCount(), 0);
        EXPECT_TRUE(w.ActiveAnswerNodeQuesToAns.isNull());
        EXPECT_EQ(w.TextBox_Term->text(), "");
        EXPECT_EQ(w.TextBox_Context->toPlainText(), "");
        EXPECT_EQ(w.ListBox_Answers->topLevelItemCount(), 0);
        EXPECT_EQ(w.TextBox_Answer->text(), "");
    }
};

TEST_P(NoQuestionLeft, ClearAll) {
    TrevaMain& w = ShowOne();
    {
        ModalAnswer clear([&](QWidget* modal) {
            QCoreApplication::processEvents();
            auto* dialog = qobject_cast<ClearDownloadedQues*>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            QTest::mouseClick(dialog->OptionButton_ClearAll, Qt::LeftButton);
            QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
        });
        QTest::mouseClick(w.CommandButton_ClearAll, Qt::LeftButton);
        EXPECT_TRUE(clear.answered());
    }
    ExpectNoQuestion(w);
    // The emptied view has no link left that would act on the removed question, and its buttons
    // open nothing.
    ModalWindows windows;
    QTest::mouseClick(w.TextBox_AnswerQuesToAns->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    QTest::mouseClick(w.TextBox_QuestionQuesToAns->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    for (QPushButton* command : Commands(w))
        if (command->isVisible())
            QTest::mouseClick(command, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(windows.names, QStringList());
    Grab(&w, QString("answering-cleared-") + (GetParam() ? "classic" : "compact"));
}

TEST_P(NoQuestionLeft, DeletingTheLastRow) {
    TrevaMain& w = ShowOne();
    const QDomNode copy = w.ActiveQuestionToAnswerNode.cloneNode(true);
    QTest::mouseClick(w.CommandButton_Delete, Qt::LeftButton);
    ExpectNoQuestion(w);

    // A question listed again can be acted on again.
    w.QuestionsToAnswerNode.appendChild(copy);
    w.DisplayQuestionsToAnswer();
    ASSERT_FALSE(w.ActiveQuestionToAnswerNode.isNull());
    for (QPushButton* command : Commands(w))
        EXPECT_TRUE(command->isEnabled()) << command->objectName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(InEitherView, NoQuestionLeft, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Classic" : "Compact";
                         });

// An emptied list of My questions or My answers leaves nothing on its page that names a removed
// question or acts on it, in the detail view and in the table view.
class EmptiedHistoryList : public ViewsAfterActions, public ::testing::WithParamInterface<bool> {};

TEST_P(EmptiedHistoryList, LeavesNothingToPress) {
    const bool table = GetParam();
    for (const char* setting : {"MyQuestionsView", "MyAnswersView"})
        EXPECT_TRUE(Variables::SaveSetting("General", setting, table ? "1" : "0"));
    WriteArchive("MyQuestions.xml",
                 Q("<treva_id>6</treva_id><asker_id>4711</asker_id><asker_name>Anna</asker_name>"
                   "<term>heart</term>" +
                   Pair + Asked + "<answers>" + Answer("r61", "303", "Olga", "core") + "</answers>"));
    WriteArchive("MyAnswers.xml",
                 Q("<treva_id>8</treva_id><asker_id>205</asker_id><asker_name>John</asker_name>"
                   "<term>lung</term>" +
                   Pair + Asked + "<answers>" + Answer("r81", "4711", "Anna", "Lunge") + "</answers>"));
    TrevaMain& w = StartAsMember();
    w.MultiPage1->setCurrentIndex(2);
    const struct {
        int page;
        QTreeWidget* list;
        QPushButton* del;
        QPushButton* asker;
        QString name;
        QList<QPushButton*> onQuestion;
        QList<QPushButton*> onRows;
    } pages[] = {
        {0,
         w.ListBox_MyQuestions,
         w.CommandButton_DeleteMyQues,
         w.CommandButton_ViewAskerMyQues,
         "Anna",
         {w.CommandButton_ViewAskerMyQues, w.CommandButton_AskerHistoryMyQues, w.CommandButton_InternetMyQues,
          w.CommandButton_MoreMyQues, w.CommandButton_ViewAnswererMyQues,
          w.CommandButton_AnswererHistoryMyQues},
         {w.CommandButton_ViewSelectedMyQues, w.CommandButton_DeleteMyQues, w.CommandButton_UpdateItems1}},
        {1,
         w.ListBox_MyAnswers,
         w.CommandButton_DeleteMyAns,
         w.CommandButton_ViewAskerMyAns,
         "John",
         {w.CommandButton_ViewAskerMyAns, w.CommandButton_AskerHistoryMyAns, w.CommandButton_InternetMyAns,
          w.CommandButton_MoreMyAns, w.CommandButton_ViewAnswererMyAns, w.CommandButton_AnswererHistoryMyAns},
         {w.CommandButton_ViewSelectedMyAns, w.CommandButton_DeleteMyAns, w.CommandButton_UpdateItems2}},
    };
    for (const auto& page : pages) {
        const std::string where = page.list->objectName().toStdString();
        w.MultiPage_MyHistory->setCurrentIndex(page.page);
        QApplication::processEvents();
        QTest::mouseClick(page.list->viewport(), Qt::LeftButton, {},
                          page.list->visualRect(page.list->model()->index(0, 0)).center());
        for (QPushButton* command : page.onRows)
            EXPECT_TRUE(command->isEnabled()) << where << ": " << command->objectName().toStdString();
        if (!table) {
            EXPECT_EQ(page.asker->text(), page.name) << where;
            for (QPushButton* command : page.onQuestion)
                EXPECT_TRUE(command->isEnabled()) << where << ": " << command->objectName().toStdString();
        }
        QDomElement body = page.page == 0 ? w.MyQuestionsNode : w.MyAnswersNode;
        const QDomNode copy = body.firstChildElement("question").cloneNode(true);
        {
            ModalAnswer yes(QMessageBox::Yes);
            QTest::mouseClick(page.del, Qt::LeftButton);
            ASSERT_TRUE(yes.answered()) << where;
        }
        ASSERT_EQ(page.list->topLevelItemCount(), 0) << where;
        EXPECT_FALSE(page.asker->text().contains(page.name))
            << where << ": " << page.asker->text().toStdString();
        for (QPushButton* command : page.onQuestion + page.onRows)
            EXPECT_FALSE(command->isEnabled()) << where << ": " << command->objectName().toStdString();
        Grab(&w, QString("%1-emptied-%2").arg(page.list->objectName(), table ? "table" : "detail"));

        // A list listed again can be acted on again.
        body.appendChild(copy);
        if (page.page == 0)
            w.DisplayXMLMyQuestions(-1, 0);
        else
            w.DisplayXMLMyAnswers(-1, 0);
        ASSERT_EQ(page.list->topLevelItemCount(), 1) << where;
        for (QPushButton* command : table ? page.onRows : page.onQuestion + page.onRows)
            EXPECT_TRUE(command->isEnabled()) << where << ": " << command->objectName().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(InEitherView, EmptiedHistoryList, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Table" : "Detail";
                         });

// Each list's term column takes the room the list's other columns leave: a term is whole while
// the list has room for it, and no strip is left free beside the columns, at every window size
// and type size, in either language. The lists of the history pages' table view span their page,
// each head above its column.
TEST_F(ViewsAfterActions, ListColumnsTakeTheRoomTheListHas) {
    const QString term = "d\u00e9lai d'approvisionnement";
    const QString answer = "Drehmomentschl\u00fcssel";
    const QString draft =
        "<my_answer><answer_term>" + answer + "</answer_term><answerer_id>4711</answerer_id></my_answer>";
    for (const char* language : {"0", "1"}) {
        main.reset();
        EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguage", language));
        EXPECT_TRUE(Variables::SaveSetting("General", "FontSizeListBoxes", "0"));
        for (const char* setting : {"MyQuestionsView", "MyAnswersView"})
            EXPECT_TRUE(Variables::SaveSetting("General", setting, "1"));
        WriteArchive("QuestionsToAnswer.xml", Downloaded("1", term, draft));
        WriteArchive("NewQuestions.xml", Q("<term>" + term + "</term>" + Pair));
        WriteArchive("MyQuestions.xml",
                     Q("<treva_id>6</treva_id><asker_id>4711</asker_id><term>" + term + "</term>" + Pair +
                       Asked + "<answers>" + Answer("r61", "303", "Olga", "core") + "</answers>"));
        WriteArchive("MyAnswers.xml",
                     Q("<treva_id>8</treva_id><asker_id>205</asker_id><term>" + term + "</term>" + Pair +
                       Asked + "<answers>" + Answer("r81", "4711", "Anna", answer) + "</answers>"));
        TrevaMain& w = StartAsMember();
        w.MultiPage1->setCurrentIndex(1);
        ClickRow(w.ListBox_DownloadedQuestions, 0);
        const struct {
            int page;
            int history; // the inner page of the history page, -1 for none
            QTreeWidget* list;
            int termColumn;
            QString text;
            QPushButton* lastButton; // the right end of the page's row of buttons
            QList<QLabel*> heads;
        } lists[] = {
            {0, -1, w.ListBox_Questions, 0, term, nullptr, {}},
            {1, -1, w.ListBox_DownloadedQuestions, 1, "(-) " + term, nullptr, {}},
            {1, -1, w.ListBox_AnswersQuesToAns, 2, answer, nullptr, {}},
            {2,
             0,
             w.ListBox_MyQuestions,
             0,
             term,
             w.CommandButton_DownloadMyQuestions,
             {w.Label_TermAsked2, w.Label_SourceLang2, w.Label_TargetLang2, w.Label_Graded,
              w.Label_NoOfAnswers}},
            {2,
             1,
             w.ListBox_MyAnswers,
             0,
             term,
             w.CommandButton_DownloadMyAnswers,
             {w.Label_TermAsked3, w.Label_SourceLangAnswer, w.Label_TargetLangAnswer, w.Label_Grade,
              w.Label_MyAnswer}},
        };
        for (const auto& shown : lists)
            ASSERT_EQ(shown.list->topLevelItem(0)->text(shown.termColumn), shown.text)
                << shown.list->objectName().toStdString();
        for (const SizeStep& step : SizeSteps(w)) {
            w.MultiPage1->setCurrentIndex(3);
            step.act();
            QCoreApplication::processEvents();
            for (const auto& shown : lists) {
                w.MultiPage1->setCurrentIndex(shown.page);
                if (shown.history >= 0)
                    w.MultiPage_MyHistory->setCurrentIndex(shown.history);
                QCoreApplication::processEvents();
                QTreeWidget* list = shown.list;
                const QHeaderView* header = list->header();
                const std::string where =
                    list->objectName().toStdString() + ", " + step.step + ", language " + language;
                const int room = list->viewport()->width();
                const int others = header->length() - header->sectionSize(shown.termColumn);
                const int margin =
                    list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
                const int needed = list->fontMetrics().horizontalAdvance(shown.text) + 2 * margin;
                // The wider window has room for the whole term; any size may cut it, but no sooner
                // than the room runs out.
                if (QString(step.step) == "wider") {
                    EXPECT_LE(needed, room - others) << where;
                }
                ASSERT_LT(others, room) << where;
                EXPECT_EQ(header->length(), room) << where;
                if (needed <= room - others) {
                    EXPECT_GE(list->visualRect(list->model()->index(0, shown.termColumn)).width(), needed)
                        << where;
                }
                // The other columns show their texts whole; columns without width hold data. Beside
                // the answer term a column without text leaves its room to the term.
                for (int column = 0; column < header->count(); ++column) {
                    const QString text = list->topLevelItem(0)->text(column);
                    if (list == w.ListBox_AnswersQuesToAns && text.isEmpty()) {
                        EXPECT_LE(header->sectionSize(column), 2 * margin + 1)
                            << where << ", column " << column;
                    }
                    if (column == shown.termColumn || header->sectionSize(column) == 0 || text.isEmpty())
                        continue;
                    EXPECT_GE(list->visualRect(list->model()->index(0, column)).width() - 2 * margin,
                              list->fontMetrics().horizontalAdvance(text))
                        << where << ", column " << column << ": " << text.toStdString();
                }
                if (shown.lastButton) {
                    EXPECT_NEAR(list->geometry().right(), shown.lastButton->geometry().right(), 2) << where;
                }
                for (qsizetype column = 1; column < shown.heads.size(); ++column) {
                    EXPECT_TRUE(shown.heads[column]->isVisible()) << where << ", head " << column;
                    EXPECT_EQ(shown.heads[column]->x() - shown.heads[0]->x(),
                              header->sectionPosition(int(column)))
                        << where << ", head " << column;
                }
                Grab(&w, QString("columns-%1-%2").arg(list->objectName(), step.step));
            }
        }
    }
}

} // namespace
