// Every road that draws a question anew keeps what the member chose of it: the answer, the review
// and the result rows he chose stay chosen, and none he did not choose is chosen for him. Through
// the real window, its real dialogs and the service stand-in, clicked as the member clicks.

#include "tests/mainwindow/ServiceWindowTest.h"

#include "dialogs/QuestionDetails.h"
#include "mainwindow/ListRows.h"
#include "tests/mainwindow/QuestionXml.h"

#include <QScopeGuard>
#include <QTabWidget>

#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

QString Review(const QString& voterId, const QString& name, const QString& agreement) {
    return "<vote><voter_id>" + voterId + "</voter_id><voter_name>" + name + "</voter_name><agreement>" +
           agreement + "</agreement><comment>" + name + " says so</comment></vote>";
}

// The question "heart" (id 7, asked by `askerId`) with three answers, Carl's "core", the second by
// `secondAnswererId` and Emil's "middle" with Fred's and Gina's reviews, and the hits "alpha",
// "beta" and "gamma" of one dictionary.
QString Heart(const QString& askerId, const QString& secondAnswererId = "302") {
    return Q(
        "<treva_id>7</treva_id><asker_id>" + askerId + "</asker_id><term>heart</term>" + Pair + Asked +
        "<status>open</status><answers>" + Answer("r1", "301", "Carl", "core") +
        Answer("r2", secondAnswererId, "Dora", "centre") +
        Answer("r3", "303", "Emil", "middle",
               "<votes>" + Review("401", "Fred", "agree") + Review("402", "Gina", "disagree") + "</votes>") +
        "</answers><search_results><internet><leo url=\"http://leo.example/\"><hit><source>alpha</source>"
        "</hit><hit><source>beta</source></hit><hit><source>gamma</source></hit></leo></internet>"
        "</search_results>");
}

QString ReplyId(const QDomElement& answer) {
    return DOM_XML_parser::GetXMLValue(answer, "reply_id");
}

// What the member chose: the third answer (and, where reviews are listed, its second review), or
// the third chosen and its choice, or that of its review, taken away again with Ctrl+click.
struct Choice {
    const char* name;
    bool unchosen;
    bool reviewUnchosen = false;
};

void PrintTo(const Choice& choice, std::ostream* os) {
    *os << choice.name;
}

const Choice ThirdChosen = {"ThirdChosen", false};
const Choice ThirdUnchosen = {"ThirdUnchosen", true};
const Choice ReviewUnchosen = {"ReviewUnchosen", false, true};
const Choice Choices[] = {ThirdChosen, ThirdUnchosen};
const Choice ChoicesWithReviews[] = {ThirdChosen, ThirdUnchosen, ReviewUnchosen};

class ChoicesKept : public MemberWindowTest {
protected:
    // The third answer and its second review chosen as `choice` says.
    static void ChooseThirdAndItsReview(QTreeWidget* answers, QTreeWidget* reviews, const Choice& choice) {
        ChooseThird(answers, choice.unchosen);
        if (choice.unchosen)
            return;
        ASSERT_EQ(reviews->topLevelItemCount(), 2);
        ClickRow(reviews, 1);
        if (choice.reviewUnchosen)
            ClickRow(reviews, 1, Qt::ControlModifier);
    }

    // The reviews list chooses the second review again, or none where the member unchose it or its
    // answer; the window holds that review and shows its reviewer, or none.
    static void ExpectReviewChoice(QTreeWidget* reviews, const QDomElement& active, const QString& reviewer,
                                   const Choice& choice) {
        const bool none = choice.unchosen || choice.reviewUnchosen;
        EXPECT_EQ(ListRows::SelectedRows(reviews), none ? QList<int>() : QList<int>{1});
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(active, "voter_id"), none ? "" : "402");
        EXPECT_EQ(reviewer, none ? "" : "Gina");
    }

    static void ChooseThird(QTreeWidget* answers, bool unchosen) {
        ShowPageOf(answers);
        ASSERT_EQ(answers->topLevelItemCount(), 3);
        ClickRow(answers, 2);
        if (unchosen)
            ClickRow(answers, 2, Qt::ControlModifier);
    }

    // The answers list chooses the third answer again, or none where the member unchose it; the
    // window holds that answer and shows it, or none.
    static void ExpectAnswerChoice(QTreeWidget* answers, const QDomElement& active, const QString& shown,
                                   bool unchosen) {
        EXPECT_EQ(ListRows::SelectedRows(answers), unchosen ? QList<int>() : QList<int>{2});
        EXPECT_EQ(ListRows::ChosenRow(answers), unchosen ? -1 : 2);
        EXPECT_EQ(ReplyId(active), unchosen ? "" : "r3");
        EXPECT_EQ(shown.contains("middle"), !unchosen) << shown.toStdString();
        EXPECT_FALSE(shown.contains("core")) << shown.toStdString();
    }

    // The third row of a result list chosen, brought to the front as the member does.
    static void ChooseThirdResult(QTreeWidget* results) {
        ShowPageOf(results);
        ClickRow(results, 2);
    }

    static void ExpectThirdResult(QTreeWidget* results) {
        EXPECT_EQ(ListRows::SelectedRows(results), QList<int>{2});
        EXPECT_EQ(ListRows::ChosenRow(results), 2);
    }
};

// ---- The answering page ----

class UpdateKeeps : public ChoicesKept, public ::testing::WithParamInterface<std::pair<bool, Choice>> {};

// "Update" lists the downloaded questions anew: the question shown keeps the answer (and, in the
// classic view, the review) and the result row the member chose.
TEST_P(UpdateKeeps, TheAnswerReviewAndResultRowChosen) {
    const auto [classic, choice] = GetParam();
    WriteArchive("QuestionsToAnswer.xml", Heart("201"));
    service.addQuestion(Heart("201"));
    EXPECT_TRUE(Variables::SaveSetting("DownloadQuestions", "LanguagePairs", "1031,1033"));
    TrevaMain& w = StartAsMember();
    w.MultiPage1->setCurrentIndex(1);
    ClickRow(w.ListBox_DownloadedQuestions, 0);
    if (classic) {
        QTest::mouseClick(w.CommandButton_ToggleViewQuesToAns, Qt::LeftButton);
        ChooseThirdAndItsReview(w.ListBox_Answers, w.ListBox_Votes, choice);
    } else {
        ChooseThird(w.ListBox_AnswersQuesToAns, choice.unchosen);
        ChooseThirdResult(w.ListBox_InternetQuesToAns);
    }

    ModalWindows windows;
    QTest::mouseClick(w.CommandButton_Update, Qt::LeftButton);
    ASSERT_EQ(SentType(), "retrieve_questions");
    ASSERT_EQ(DOM_XML_parser::GetXMLValue(w.ActiveQuestionToAnswerNode, "treva_id"), "7");

    if (classic) {
        ExpectAnswerChoice(w.ListBox_Answers, w.ActiveAnswerNode, w.TextBox_Answer->text(), choice.unchosen);
        ExpectReviewChoice(w.ListBox_Votes, w.ActiveVoteNode, w.TextBox_User->text(), choice);
        EXPECT_EQ(w.CommandButton_SendReview->isVisible(), !choice.unchosen);
    } else {
        ExpectAnswerChoice(w.ListBox_AnswersQuesToAns, w.ActiveAnswerNodeQuesToAns,
                           w.TextBox_AnswerQuesToAns->Text(), choice.unchosen);
        ExpectThirdResult(w.ListBox_InternetQuesToAns);
    }
    Grab(&w, QString("answering-update-%1-%2").arg(classic ? "classic" : "compact", choice.name));
}

INSTANTIATE_TEST_SUITE_P(EitherView, UpdateKeeps,
                         ::testing::Values(std::pair{false, ThirdChosen}, std::pair{false, ThirdUnchosen},
                                           std::pair{true, ThirdChosen}, std::pair{true, ThirdUnchosen},
                                           std::pair{true, ReviewUnchosen}),
                         [](const ::testing::TestParamInfo<std::pair<bool, Choice>>& info) {
                             return std::string(info.param.first ? "Classic" : "Compact") +
                                    info.param.second.name;
                         });

// "Toggle view" draws the question in the other view: the answer the member chose stays chosen in
// each, and none is chosen where he unchose it.
TEST_F(ChoicesKept, TheAnsweringPagesViewsKeepTheAnswerChosen) {
    for (const Choice& choice : Choices) {
        SCOPED_TRACE(choice.name);
        WriteArchive("QuestionsToAnswer.xml", Heart("201"));
        TrevaMain& w = StartAsMember();
        w.MultiPage1->setCurrentIndex(1);
        ClickRow(w.ListBox_DownloadedQuestions, 0);
        ChooseThird(w.ListBox_AnswersQuesToAns, choice.unchosen);
        QTest::mouseClick(w.CommandButton_ToggleViewQuesToAns, Qt::LeftButton);
        ASSERT_TRUE(w.ListBox_Answers->isVisible());
        ExpectAnswerChoice(w.ListBox_Answers, w.ActiveAnswerNode, w.TextBox_Answer->text(), choice.unchosen);
        QTest::mouseClick(w.CommandButton_ToggleViewQuesToAns, Qt::LeftButton);
        ASSERT_FALSE(w.ListBox_Answers->isVisible());
        ExpectAnswerChoice(w.ListBox_AnswersQuesToAns, w.ActiveAnswerNodeQuesToAns,
                           w.TextBox_AnswerQuesToAns->Text(), choice.unchosen);
        main.reset();
    }
}

// ---- The history pages ----

struct HistoryPage {
    const char* name;
    const char* archive;
    QString question;
    QPushButton* TrevaMain::*download;
    QTreeWidget* TrevaMain::*list;
    QTreeWidget* TrevaMain::*answers;
    QTreeWidget* TrevaMain::*dictionary;
    QDomElement TrevaMain::*active;
    TextView* TrevaMain::*view;
    int page;
};

class DownloadKeeps : public ChoicesKept, public ::testing::WithParamInterface<std::tuple<int, Choice>> {
protected:
    static std::vector<HistoryPage> Pages() {
        return {{"MyQuestions", "MyQuestions.xml", Heart("4711"),
                 &TrevaMain::CommandButton_DownloadMyQuestions, &TrevaMain::ListBox_MyQuestions,
                 &TrevaMain::ListBox_AnswersMyQues, &TrevaMain::ListBox_InternetMyQues,
                 &TrevaMain::ActiveAnswerNodeMyQues, &TrevaMain::TextBox_AnswerMyQues, 0},
                {"MyAnswers", "MyAnswers.xml", Heart("201", "4711"),
                 &TrevaMain::CommandButton_DownloadMyAnswers, &TrevaMain::ListBox_MyAnswers,
                 &TrevaMain::ListBox_AnswersMyAns, &TrevaMain::ListBox_InternetMyAns,
                 &TrevaMain::ActiveAnswerNodeMyAns, &TrevaMain::TextBox_AnswerMyAns, 1}};
    }
};

// "Download my questions" and "Download my answers" list their archive anew: the question shown
// keeps the answer and the result row the member chose.
TEST_P(DownloadKeeps, TheAnswerAndResultRowChosen) {
    const auto [index, choice] = GetParam();
    const HistoryPage page = Pages().at(std::size_t(index));
    WriteArchive(page.archive, page.question);
    service.addQuestion(page.question);
    TrevaMain& w = StartAsMember();
    w.MultiPage1->setCurrentIndex(2);
    w.MultiPage_MyHistory->setCurrentIndex(page.page);
    ClickRow(w.*page.list, 0);
    ChooseThird(w.*page.answers, choice.unchosen);
    ChooseThirdResult(w.*page.dictionary);

    ModalWindows windows;
    AnswerDownloadMineOf2004(windows);
    QTest::mouseClick(w.*page.download, Qt::LeftButton);
    ASSERT_EQ(windows.names, QStringList({"DownloadMine", "MessageBox"}));
    ASSERT_TRUE(SentType().startsWith("retrieve_my_")) << SentType().toStdString();

    ExpectAnswerChoice(w.*page.answers, w.*page.active, (w.*page.view)->Text(), choice.unchosen);
    ExpectThirdResult(w.*page.dictionary);
    Grab(&w, QString("%1-download-%2").arg(page.name, choice.name));
}

INSTANTIATE_TEST_SUITE_P(EitherPageEitherChoice, DownloadKeeps,
                         ::testing::Combine(::testing::Values(0, 1), ::testing::ValuesIn(Choices)),
                         [](const ::testing::TestParamInfo<std::tuple<int, Choice>>& info) {
                             return std::string(std::get<0>(info.param) == 0 ? "MyQuestions" : "MyAnswers") +
                                    std::get<1>(info.param).name;
                         });

// ---- The details ----

class FollowUpReplyKeeps : public ChoicesKept, public ::testing::WithParamInterface<Choice> {};

// A follow-up's reply draws the details anew: the answer and the review the member chose stay
// chosen; where he unchose the answer, none is chosen, and nothing is offered for one.
TEST_P(FollowUpReplyKeeps, TheAnswerAndReviewChosenInTheDetails) {
    const Choice choice = GetParam();
    WriteArchive("QuestionsToAnswer.xml", Heart("201"));
    ServeInfoRequestsOnQuestion7();
    TrevaMain& w = StartAsMember();
    w.MultiPage1->setCurrentIndex(1);
    ClickRow(w.ListBox_DownloadedQuestions, 0);
    QList<int> answers;
    QString offeredBefore, offeredAfter;
    bool sent = false;
    ModalAnswer details([&](QWidget* modal) {
        const auto closing = qScopeGuard([modal] { modal->close(); });
        QCoreApplication::processEvents();
        auto* dialog = qobject_cast<QuestionDetails*>(modal);
        ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
        ChooseThirdAndItsReview(dialog->ListBox_Answers, dialog->ListBox_Votes, choice);
        offeredBefore = OfferedButtons(dialog);
        sent = RequestInfoThrough(dialog->CommandButton_RequestInfo);
        answers = ListRows::SelectedRows(dialog->ListBox_Answers);
        ExpectReviewChoice(dialog->ListBox_Votes, dialog->ActiveVoteNode, dialog->TextBox_User->text(),
                           choice);
        offeredAfter = OfferedButtons(dialog);
        Grab(dialog, QString("details-after-reply-%1").arg(choice.name));
    });
    QTest::mouseClick(w.CommandButton_MoreQuesToAns, Qt::LeftButton);
    ASSERT_TRUE(details.answered());
    ASSERT_TRUE(sent);
    ASSERT_EQ(SentType(), "request_info");
    EXPECT_EQ(answers, choice.unchosen ? QList<int>() : QList<int>{2});
    // The reply adds a note to the question; what it offers for the answer is as before.
    EXPECT_EQ(offeredAfter, offeredBefore);
    EXPECT_EQ(offeredAfter.contains("SendReview"), !choice.unchosen) << offeredAfter.toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryChoice, FollowUpReplyKeeps, ::testing::ValuesIn(ChoicesWithReviews),
                         [](const ::testing::TestParamInfo<Choice>& info) { return info.param.name; });

} // namespace
