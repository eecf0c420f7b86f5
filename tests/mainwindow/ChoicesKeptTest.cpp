// Every road that draws a question anew keeps what the member chose of it: the answer, the review
// and the result rows he chose stay chosen, and none he did not choose is chosen for him. Through
// the real window, its real dialogs and the service stand-in, clicked as the member clicks.

#include "tests/mainwindow/ServiceWindowTest.h"

#include "dialogs/QuestionDetails.h"
#include "mainwindow/ListRows.h"
#include "tests/mainwindow/QuestionXml.h"

#include <QMessageBox>
#include <QScopeGuard>
#include <QTabBar>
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

// Clicks the tab of `pages` that holds `control`, as the member brings a page to the front.
void ClickTabOf(QTabWidget* pages, QWidget* control) {
    int index = -1;
    for (QWidget* w = control; w != nullptr && index < 0; w = w->parentWidget())
        index = pages->indexOf(w);
    ASSERT_GE(index, 0) << pages->objectName().toStdString();
    QTabBar* bar = pages->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    ASSERT_EQ(pages->currentIndex(), index);
}

// The sources of the dictionary hits the question holds, in order.
QStringList HitSources(const QDomElement& question) {
    QStringList sources;
    const QDomNodeList hits = question.elementsByTagName("hit");
    for (int i = 0; i < hits.size(); ++i)
        sources << DOM_XML_parser::GetXMLValue(hits.at(i), "source");
    return sources;
}

class ViewToggledTwice : public ChoicesKept, public ::testing::WithParamInterface<Choice> {};

// The answering page's view toggled twice draws the question in the classic view and back: the
// dictionary hit the member chose (the third) stays chosen, or none where he unchose it, and the
// results stay in front as he brought them. The result Delete, which asks nothing, then takes the
// hit he chose and no other.
TEST_P(ViewToggledTwice, KeepsTheResultChosenForDelete) {
    const Choice choice = GetParam();
    WriteArchive("QuestionsToAnswer.xml", Heart("201"));
    TrevaMain& w = StartAsMember();
    w.MultiPage1->setCurrentIndex(1);
    ClickRow(w.ListBox_DownloadedQuestions, 0);
    // The question opens with its answers in front: the member brings the dictionary's hits.
    ASSERT_NE(w.MultiPage_ResultsQuesToAns->currentIndex(), 0);
    ClickTabOf(w.MultiPage_ResultsQuesToAns, w.ListBox_InternetQuesToAns);
    ClickTabOf(w.MultiPage_SearchResultsQuesToAns, w.ListBox_InternetQuesToAns);
    ClickRow(w.ListBox_InternetQuesToAns, 2);
    if (choice.unchosen)
        ClickRow(w.ListBox_InternetQuesToAns, 2, Qt::ControlModifier);
    const int resultsPage = w.MultiPage_ResultsQuesToAns->currentIndex();
    const int dictionaryPage = w.MultiPage_SearchResultsQuesToAns->currentIndex();

    for (int toggle = 0; toggle < 2; ++toggle)
        QTest::mouseClick(w.CommandButton_ToggleViewQuesToAns, Qt::LeftButton);
    ASSERT_TRUE(w.MultiPage_ResultsQuesToAns->isVisible());
    EXPECT_EQ(w.MultiPage_ResultsQuesToAns->currentIndex(), resultsPage);
    EXPECT_EQ(w.MultiPage_SearchResultsQuesToAns->currentIndex(), dictionaryPage);
    Grab(&w, QString("answering-view-toggled-twice-%1").arg(choice.name));
    // Where the window showed other pages, the member brings the hits to the front again.
    ClickTabOf(w.MultiPage_ResultsQuesToAns, w.ListBox_InternetQuesToAns);
    ClickTabOf(w.MultiPage_SearchResultsQuesToAns, w.ListBox_InternetQuesToAns);
    EXPECT_EQ(ListRows::SelectedRows(w.ListBox_InternetQuesToAns),
              choice.unchosen ? QList<int>() : QList<int>{2});
    EXPECT_EQ(ListRows::ListIndex(w.ListBox_InternetQuesToAns), 2);

    QTest::mouseClick(w.CommandButton_DeleteInternetQuesToAns, Qt::LeftButton);
    EXPECT_EQ(HitSources(w.ActiveQuestionToAnswerNode),
              choice.unchosen ? QStringList({"alpha", "beta", "gamma"}) : QStringList({"alpha", "beta"}));
}

INSTANTIATE_TEST_SUITE_P(EitherChoice, ViewToggledTwice, ::testing::ValuesIn(Choices),
                         [](const ::testing::TestParamInfo<Choice>& info) { return info.param.name; });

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

// My questions as the member chose its rows, and the question of the asking list he moves there.
struct ArchiveMove {
    const char* name;
    // The list alone, where several rows may be chosen, or the list beside the question shown.
    bool listAlone;
    QList<int> chosen;
    // The moved question's service id: one My questions does not hold yet, or one of its rows.
    const char* movedId;
};

void PrintTo(const ArchiveMove& move, std::ostream* os) {
    *os << move.name;
}

class MoveToArchiveKeeps : public ChoicesKept, public ::testing::WithParamInterface<ArchiveMove> {
protected:
    // The service ids of the rows of My questions the member has chosen, in row order.
    static QStringList ChosenIds(TrevaMain& w) {
        QStringList ids;
        for (int row : ListRows::SelectedRows(w.ListBox_MyQuestions))
            ids << w.ListBox_MyQuestions->topLevelItem(row)->text(5);
        return ids;
    }
};

// "Move to archive" files a question of the asking list in My questions, as the newest but two:
// the rows the member chose there stay chosen, and no other; the moved question's row is chosen
// only where he chose it already, the archive holding the question. Beside the question shown, the
// row he chose stays chosen and its question shown.
TEST_P(MoveToArchiveKeeps, MyQuestionsChoice) {
    const ArchiveMove move = GetParam();
    QString archived;
    for (int i = 0; i < 5; ++i)
        archived +=
            Q("<treva_id>" + QString::number(21 + i) + "</treva_id><asker_id>4711</asker_id><term>Frage " +
              QString::number(i + 1) + "</term>" + Pair + "<time_asked>2004-05-0" + QString::number(5 - i) +
              " 10:00:00</time_asked>");
    WriteArchive("MyQuestions.xml", archived);
    WriteArchive("NewQuestions.xml",
                 Q("<treva_id>" + QString(move.movedId) +
                   "</treva_id><asker_id>4711</asker_id><term>neu</term><context>ganz neu</context>" + Pair +
                   "<time_asked>2004-05-03 12:00:00</time_asked>"));
    TrevaMain& w = StartAsMember();
    w.MultiPage1->setCurrentIndex(2);
    w.MultiPage_MyHistory->setCurrentIndex(0);
    if (move.listAlone)
        QTest::mouseClick(w.CommandButton_ToggleViewMyQues, Qt::LeftButton);
    QStringList chosen;
    for (int row : move.chosen) {
        ClickRow(w.ListBox_MyQuestions, row,
                 row == move.chosen.first() ? Qt::NoModifier : Qt::ControlModifier);
        chosen << w.ListBox_MyQuestions->topLevelItem(row)->text(5);
    }
    ASSERT_EQ(ChosenIds(w), chosen);
    const QDomElement shown = w.ActiveMyQuestionNode;

    w.MultiPage1->setCurrentIndex(0);
    ClickRow(w.ListBox_Questions, 0);
    {
        ModalAnswer yes(QMessageBox::Yes);
        QTest::mouseClick(w.CommandButton_MoveToArchive, Qt::LeftButton);
        ASSERT_TRUE(yes.answered());
    }
    ASSERT_EQ(w.ListBox_Questions->topLevelItemCount(), 0);
    ASSERT_TRUE(Column(w.ListBox_MyQuestions, 5).contains(move.movedId));
    w.MultiPage1->setCurrentIndex(2);
    EXPECT_EQ(ChosenIds(w), chosen);
    if (!move.listAlone) {
        const int row = ListRows::ChosenRow(w.ListBox_MyQuestions);
        ASSERT_GE(row, 0);
        EXPECT_EQ(w.ListBox_MyQuestions->topLevelItem(row)->text(5), chosen.first());
        EXPECT_EQ(w.ActiveMyQuestionNode, shown);
    }
    Grab(&w, QString("my-questions-after-move-%1").arg(move.name));
}

INSTANTIATE_TEST_SUITE_P(
    EveryChoice, MoveToArchiveKeeps,
    ::testing::Values(ArchiveMove{"ListAloneSecondAndFourthANewQuestion", true, {1, 3}, "30"},
                      ArchiveMove{"ListAloneSecondAndFourthTheFourthItself", true, {1, 3}, "24"},
                      ArchiveMove{"ListAloneSecondAndFourthTheThirdItself", true, {1, 3}, "23"},
                      ArchiveMove{"BesideTheQuestionSecondANewQuestion", false, {1}, "30"}),
    [](const ::testing::TestParamInfo<ArchiveMove>& info) { return info.param.name; });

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
