// Every road that draws a question anew keeps what the member chose of it: the answer, the review
// and the result rows he chose stay chosen, and none he did not choose is chosen for him. Through
// the real window, its real dialogs and the service stand-in, clicked as the member clicks.

#include "tests/mainwindow/ServiceWindowTest.h"

#include "dialogs/MoreInfo.h"
#include "dialogs/QuestionDetails.h"
#include "mainwindow/ListRows.h"
#include "tests/mainwindow/QuestionXml.h"

#include <QScopeGuard>
#include <QTabWidget>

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

// What the member chose: the third answer, or (`unchosen`) the third chosen and its choice taken
// away again with Ctrl+click.
struct Choice {
    const char* name;
    bool unchosen;
};

const Choice Choices[] = {{"ThirdChosen", false}, {"ThirdUnchosen", true}};

class ChoicesKept : public MemberWindowTest {
protected:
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

class UpdateKeeps : public ChoicesKept, public ::testing::WithParamInterface<std::tuple<bool, Choice>> {};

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
        ChooseThird(w.ListBox_Answers, choice.unchosen);
        if (!choice.unchosen) {
            ASSERT_EQ(w.ListBox_Votes->topLevelItemCount(), 2);
            ClickRow(w.ListBox_Votes, 1);
        }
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
        EXPECT_EQ(ListRows::SelectedRows(w.ListBox_Votes), choice.unchosen ? QList<int>() : QList<int>{1});
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(w.ActiveVoteNode, "voter_id"), choice.unchosen ? "" : "402");
        EXPECT_EQ(w.CommandButton_SendReview->isVisible(), !choice.unchosen);
    } else {
        ExpectAnswerChoice(w.ListBox_AnswersQuesToAns, w.ActiveAnswerNodeQuesToAns,
                           w.TextBox_AnswerQuesToAns->Text(), choice.unchosen);
        ExpectThirdResult(w.ListBox_InternetQuesToAns);
    }
    Grab(&w, QString("answering-update-%1-%2").arg(classic ? "classic" : "compact", choice.name));
}

INSTANTIATE_TEST_SUITE_P(EitherViewEitherChoice, UpdateKeeps,
                         ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(Choices)),
                         [](const ::testing::TestParamInfo<std::tuple<bool, Choice>>& info) {
                             return std::string(std::get<0>(info.param) ? "Classic" : "Compact") +
                                    std::get<1>(info.param).name;
                         });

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
    QList<int> answers, reviews;
    QString reviewer, offeredBefore, offeredAfter;
    bool sent = false;
    ModalAnswer details([&](QWidget* modal) {
        const auto closing = qScopeGuard([modal] { modal->close(); });
        QCoreApplication::processEvents();
        auto* dialog = qobject_cast<QuestionDetails*>(modal);
        ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
        ChooseThird(dialog->ListBox_Answers, choice.unchosen);
        if (!choice.unchosen) {
            ASSERT_EQ(dialog->ListBox_Votes->topLevelItemCount(), 2);
            ClickRow(dialog->ListBox_Votes, 1);
        }
        offeredBefore = OfferedButtons(dialog);
        ModalAnswer info([&](QWidget* inner) {
            const auto closingInfo = qScopeGuard([inner] { inner->close(); });
            auto* request = qobject_cast<MoreInfo*>(inner);
            ASSERT_NE(request, nullptr) << inner->metaObject()->className();
            QTest::keyClicks(request->TextBox_InfoTitle, "Which organ?");
            QTest::keyClicks(request->TextBox_InfoText, "Of a calf?");
            QTest::mouseClick(request->CommandButton_SendInfo, Qt::LeftButton);
        });
        QTest::mouseClick(dialog->CommandButton_RequestInfo, Qt::LeftButton);
        sent = info.answered();
        answers = ListRows::SelectedRows(dialog->ListBox_Answers);
        reviews = ListRows::SelectedRows(dialog->ListBox_Votes);
        reviewer = dialog->TextBox_User->text();
        offeredAfter = OfferedButtons(dialog);
        Grab(dialog, QString("details-after-reply-%1").arg(choice.name));
    });
    QTest::mouseClick(w.CommandButton_MoreQuesToAns, Qt::LeftButton);
    ASSERT_TRUE(details.answered());
    ASSERT_TRUE(sent);
    ASSERT_EQ(SentType(), "request_info");
    EXPECT_EQ(answers, choice.unchosen ? QList<int>() : QList<int>{2});
    EXPECT_EQ(reviews, choice.unchosen ? QList<int>() : QList<int>{1});
    EXPECT_EQ(reviewer, choice.unchosen ? "" : "Gina");
    // The reply adds a note to the question; what it offers for the answer is as before.
    EXPECT_EQ(offeredAfter, offeredBefore);
    EXPECT_EQ(offeredAfter.contains("SendReview"), !choice.unchosen) << offeredAfter.toStdString();
}

INSTANTIATE_TEST_SUITE_P(EitherChoice, FollowUpReplyKeeps, ::testing::ValuesIn(Choices),
                         [](const ::testing::TestParamInfo<Choice>& info) { return info.param.name; });

} // namespace
