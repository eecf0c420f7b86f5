// The follow-up dialogs opened from the links of every page, with another question in the answering
// page's classic view: each shows, opens and changes the question, answer and review of its own
// link; Enter in a one-line box of a follow-up dialog presses its own button, never a side button.
// Through the real window, its real dialogs and the service stand-in.

#include "tests/mainwindow/ServiceWindowTest.h"
#include "tests/mainwindow/WholeTexts.h"

#include "dialogs/GradeAnswer.h"
#include "dialogs/MoreInfo.h"
#include "dialogs/SendRebuttal.h"
#include "mainwindow/DialogFactory.h"
#include "mainwindow/ListRows.h"
#include "platform/DesktopServices.h"
#include "tests/mainwindow/QuestionXml.h"
#include "tests/support/ArrangedAnswer.h"
#include "tests/support/EnterKey.h"
#include "tests/support/ListClicks.h"
#include "transport/Internet.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include <functional>

namespace {

QString Asker(const QString& id, const QString& name) {
    return "<asker_id>" + id + "</asker_id><asker_name>" + name + "</asker_name>";
}

QString References(const QString& site) {
    return "<reference_link1>" + site + "/a</reference_link1><reference_link2>" + site +
           "/b</reference_link2>";
}

QString Votes(const QString& voterId, const QString& name, const QString& agreement) {
    return "<votes><vote><voter_id>" + voterId + "</voter_id><voter_name>" + name +
           "</voter_name><agreement>" + agreement + "</agreement><comment>seen</comment></vote></votes>";
}

QString Profile(const QString& memberId) {
    return "http://" + Internet::ServiceWebHost() + "/profile/" + memberId;
}

// The member Anna (4711) has a question of her own with an answer on the asking page (lung) and on
// My questions (kidney), an answer of hers with a review on My answers (spleen) and on the
// answering page (liver); the answering page's classic view shows another member's question
// (heart) with Carl's answer and Dora's review chosen.
class FollowUpOpeners : public MemberWindowTest {
protected:
    TrevaMain& Open(int language = 0) {
        EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguage", QString::number(language)));
        EXPECT_TRUE(Variables::SaveSetting("General", "QuestionsToAnswerView", "1"));
        WriteArchive("QuestionsToAnswer.xml",
                     Q("<treva_id>5</treva_id>" + Asker("201", "Bea") + "<term>heart</term>" + Pair + Asked +
                       "<context>of stone</context><answers>" +
                       Answer("r51", "301", "Carl", "core",
                              References("www.carl.example") + Votes("401", "Dora", "agree")) +
                       "</answers>") +
                         Q("<treva_id>8</treva_id>" + Asker("205", "Ida") + "<term>liver</term>" + Pair +
                           Asked + "<answers>" +
                           Answer("r81", "4711", "Anna", "Leber", Votes("402", "Emil", "disagree")) +
                           "</answers>"));
        WriteArchive("NewQuestions.xml",
                     Q("<treva_id>4</treva_id>" + Asker("4711", "Anna") + "<term>lung</term>" + Pair + Asked +
                       "<answers>" + Answer("r41", "302", "Rita", "Lunge", References("www.rita.example")) +
                       "</answers>"));
        WriteArchive("MyQuestions.xml",
                     Q("<treva_id>6</treva_id>" + Asker("4711", "Anna") + "<term>kidney</term>" + Pair +
                       Asked + "<answers>" +
                       Answer("r61", "303", "Olga", "Niere", References("www.olga.example")) + "</answers>"));
        WriteArchive("MyAnswers.xml",
                     Q("<treva_id>7</treva_id>" + Asker("204", "Hans") + "<term>spleen</term>" + Pair +
                       Asked + "<answers>" +
                       Answer("r71", "4711", "Anna", "Milz", Votes("403", "Hugo", "neutral")) +
                       "</answers>"));
        TrevaMain& w = StartAsMember();
        DesktopServices::SetUrlHandler([this](const QUrl& url) {
            opened << url.toString();
            return true;
        });

        w.MultiPage1->setCurrentIndex(1);
        ClickRow(w.ListBox_DownloadedQuestions, 0);
        EXPECT_TRUE(w.Frame_Answer->isVisible());
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(w.ActiveAnswerNode, "reply_id"), "r51");
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(w.ActiveVoteNode, "voter_id"), "401");
        classicContext = w.TextBox_Context->toPlainText();
        EXPECT_TRUE(classicContext.contains("of stone"));
        return w;
    }

    void TearDown() override {
        DesktopServices::SetUrlHandler({});
        MemberWindowTest::TearDown();
    }

    // The classic view still shows the heart, its answer and review, its context as it was.
    void ExpectClassicViewUnchanged(TrevaMain& w) const {
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(w.ActiveQuestionToAnswerNode, "treva_id"), "5");
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(w.ActiveAnswerNode, "reply_id"), "r51");
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(w.ActiveVoteNode, "voter_id"), "401");
        EXPECT_EQ(w.TextBox_Context->toPlainText(), classicContext);
    }

    // Each page brought to the front with its question shown.
    static TextView* AskingPage(TrevaMain& w, bool answer) {
        w.MultiPage1->setCurrentIndex(0);
        // The shown row picked again at once would open its details.
        if (ListRows::ListIndex(w.ListBox_Questions) != 0)
            ClickRow(w.ListBox_Questions, 0);
        ShowPageOf(answer ? w.TextBox_AnswerAsk : w.TextBox_QuestionNewQues);
        return answer ? w.TextBox_AnswerAsk : w.TextBox_QuestionNewQues;
    }
    static TextView* MyQuestionsPage(TrevaMain& w, bool answer) {
        w.MultiPage1->setCurrentIndex(2);
        w.MultiPage_MyHistory->setCurrentIndex(0);
        ClickRow(w.ListBox_MyQuestions, 0);
        ShowPageOf(answer ? w.TextBox_AnswerMyQues : w.TextBox_QuestionMyQues);
        return answer ? w.TextBox_AnswerMyQues : w.TextBox_QuestionMyQues;
    }
    static TextView* MyAnswersPage(TrevaMain& w, bool answer) {
        w.MultiPage1->setCurrentIndex(2);
        w.MultiPage_MyHistory->setCurrentIndex(1);
        ClickRow(w.ListBox_MyAnswers, 0);
        ShowPageOf(answer ? w.TextBox_AnswerMyAns : w.TextBox_QuestionMyAns);
        return answer ? w.TextBox_AnswerMyAns : w.TextBox_QuestionMyAns;
    }
    // The answering page in its compact view, showing the liver; the classic view's members keep
    // the heart's answer and review.
    static TextView* CompactAnsweringPage(TrevaMain& w, bool answer) {
        w.MultiPage1->setCurrentIndex(1);
        if (w.Frame_QuestionQuesToAns->isHidden())
            QTest::mouseClick(w.CommandButton_ToggleViewQuesToAns, Qt::LeftButton);
        ClickRow(w.ListBox_DownloadedQuestions, 1);
        ShowPageOf(answer ? w.TextBox_AnswerQuesToAns : w.TextBox_QuestionQuesToAns);
        return answer ? w.TextBox_AnswerQuesToAns : w.TextBox_QuestionQuesToAns;
    }

    static QString Link(const char* key) { return '[' + OwnText(key).toUpper() + ']'; }

    QStringList opened;
    QString classicContext;
};

TEST_F(FollowUpOpeners, TheGradingDialogsViewButtonsOpenTheGradedAnswersMemberAndReferences) {
    TrevaMain& w = Open();
    const struct {
        const char* page;
        TextView* (*show)(TrevaMain&, bool);
        QString term, answerer, site;
    } cases[] = {
        {"asking", &AskingPage, "Lunge", "302", "http://www.rita.example"},
        {"my-questions", &MyQuestionsPage, "Niere", "303", "http://www.olga.example"},
    };
    for (const auto& c : cases) {
        TextView* view = c.show(w, true);
        opened.clear();
        QString term;
        bool profileAsked = false;
        {
            ModalAnswer grade([&](QWidget* modal) {
                // A failed check leaves no window open for the test to wait on.
                const auto closing = qScopeGuard([modal] { modal->close(); });
                QCoreApplication::processEvents();
                auto* dialog = qobject_cast<GradeAnswer*>(modal);
                ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
                term = dialog->TextBox_Answer->text();
                {
                    ModalAnswer yes(QMessageBox::Yes);
                    QTest::mouseClick(dialog->CommandButton_ViewAnswerer, Qt::LeftButton);
                    profileAsked = yes.answered();
                }
                QTest::mouseClick(dialog->CommandButton_ViewRef1, Qt::LeftButton);
                QTest::mouseClick(dialog->CommandButton_ViewRef2, Qt::LeftButton);
                dialog->reject();
            });
            ClickLink(view, Link("Button_GradeAnswer"));
            ASSERT_TRUE(grade.answered()) << c.page;
        }
        EXPECT_EQ(term, c.term) << c.page;
        EXPECT_TRUE(profileAsked) << c.page;
        EXPECT_EQ(opened, QStringList({Profile(c.answerer), c.site + "/a", c.site + "/b"})) << c.page;
    }
    EXPECT_EQ(SentType(), "") << "grading was only looked at";
    ExpectClassicViewUnchanged(w);
}

// The classic view's Addendum button acts on the answer whose row is chosen: once the member takes
// the shown answer's choice away (Ctrl+click), it opens nothing for it.
TEST_F(FollowUpOpeners, TheClassicViewsAddendumOpensNothingForAnAnswerWhoseChoiceWasTakenAway) {
    for (const bool chosen : {true, false}) {
        SCOPED_TRACE(chosen ? "chosen" : "choice taken away");
        main.reset();
        TrevaMain& w = Open();
        // The liver: Anna's own answer, with the service's id.
        ClickRow(w.ListBox_DownloadedQuestions, 1);
        ClickRow(w.ListBox_Answers, 0);
        ASSERT_EQ(DOM_XML_parser::GetXMLValue(w.ActiveAnswerNode, "reply_id"), "r81");
        if (!chosen)
            ClickRow(w.ListBox_Answers, 0, Qt::ControlModifier);
        ASSERT_EQ(ListRows::SelectedRows(w.ListBox_Answers).isEmpty(), !chosen);
        // The answer let go, its buttons go with it; one pressed all the same opens nothing.
        EXPECT_EQ(w.CommandButton_SendAddendum->isVisible(), chosen);
        ModalAnswer opened([](QWidget* modal) { modal->close(); });
        w.CommandButton_SendAddendum->click();
        EXPECT_EQ(opened.answered(), chosen);
    }
}

// In the classic view an answer or review whose row the member unchose (Ctrl+click) is let go:
// neither its button nor its handler opens anything for it, and its row chosen again acts on it
// again. Anna rebuts on her own answer to the liver; Carl's answer to the heart is another's.
TEST_F(FollowUpOpeners, TheClassicViewOpensNothingForAnAnswerOrReviewWhoseChoiceWasTakenAway) {
    const struct {
        const char* name;
        int question; // the row of the downloaded question
        bool review;  // the review's row unchosen, else the answer's
        QPushButton* TrevaMain::*button;
        void (TrevaMain::*handler)();
    } cases[] = {
        {"rebuttal, review unchosen", 1, true, &TrevaMain::CommandButton_SendRebuttal,
         &TrevaMain::CommandButton_SendRebuttal_Click},
        {"reviewer's history, review unchosen", 1, true, &TrevaMain::CommandButton_VoterHistory, nullptr},
        {"reviewer's profile, review unchosen", 1, true, &TrevaMain::CommandButton_ViewCommentator,
         &TrevaMain::CommandButton_ViewCommentator_Click},
        {"rebuttal, answer unchosen", 1, false, &TrevaMain::CommandButton_SendRebuttal,
         &TrevaMain::CommandButton_SendRebuttal_Click},
        {"reviewer's history, answer unchosen", 1, false, &TrevaMain::CommandButton_VoterHistory, nullptr},
        {"review, answer unchosen", 0, false, &TrevaMain::CommandButton_SendReview,
         &TrevaMain::CommandButton_SendReview_Click},
        {"answerer's history, answer unchosen", 0, false, &TrevaMain::CommandButton_AnswererHistory, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        main.reset();
        // Every other case in German.
        const int language = int(&c - cases) % 2;
        TrevaMain& w = Open(language);
        ClickRow(w.ListBox_DownloadedQuestions, c.question);
        ClickRow(w.ListBox_Answers, 0);
        ASSERT_FALSE(w.ActiveVoteNode.isNull());

        // The windows the button and the handler open, each closed at once.
        const auto opened = [&] {
            int windows = 0;
            const ArrangedAnswer arranged;
            QTimer closing;
            QObject::connect(&closing, &QTimer::timeout, [&windows] {
                if (QWidget* modal = QApplication::activeModalWidget();
                    modal != nullptr && modal->isVisible()) {
                    ++windows;
                    modal->close();
                }
            });
            closing.start(5);
            ((w).*c.button)->click();
            if (c.handler)
                ((w).*c.handler)();
            return windows;
        };
        const int expected = c.handler ? 2 : 1;
        EXPECT_EQ(opened(), expected);

        QTreeWidget* list = c.review ? w.ListBox_Votes : w.ListBox_Answers;
        ClickRow(list, 0, Qt::ControlModifier);
        ASSERT_TRUE(ListRows::SelectedRows(list).isEmpty());
        EXPECT_TRUE(w.ActiveVoteNode.isNull());
        EXPECT_EQ(w.ActiveAnswerNode.isNull(), !c.review);
        EXPECT_EQ(w.TextBox_User->text(), "");
        EXPECT_EQ(w.TextBox_Comment->toPlainText(), "");
        EXPECT_FALSE(((w).*c.button)->isEnabled() && ((w).*c.button)->isVisibleTo(&w));
        EXPECT_EQ(opened(), 0);
        Grab(&w, QString("classic-let-go-%1").arg(&c - cases));

        ClickRow(list, 0, Qt::ControlModifier);
        EXPECT_FALSE(w.ActiveVoteNode.isNull());
        EXPECT_EQ(opened(), expected);
    }
}

// The classic view's boxes of the answerer, the reviewer and the references open their pages by a
// double-click while the downloaded question is chosen. Once the member unchose the question
// (Ctrl+click), its answer, review and references are let go, and no double-click opens anything.
// The openers ask the list itself whether the question is chosen: where the window held back the
// selection's signals while the choice went (as it does while it changes the list itself), the
// answer stays held in the view, and still nothing opens until the question is chosen again.
TEST_F(FollowUpOpeners, TheClassicViewsDoubleClicksOpenNothingOnceTheQuestionIsUnchosen) {
    TrevaMain& w = Open();
    const auto doubleClicked = [&](QLineEdit* box) {
        opened.clear();
        // Where a member's page is asked for, the member is asked first.
        ModalAnswer yes(QMessageBox::Yes);
        QTest::mouseDClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        QCoreApplication::processEvents();
        return opened;
    };
    const struct {
        QLineEdit* box;
        QString page;
    } boxes[] = {
        {w.TextBox_Answerer, Profile("301")},
        {w.TextBox_User, Profile("401")},
        {w.TextBox_References1, "http://www.carl.example/a"},
        {w.TextBox_References2, "http://www.carl.example/b"},
    };
    for (const auto& b : boxes)
        EXPECT_EQ(doubleClicked(b.box), QStringList{b.page}) << b.box->objectName().toStdString();

    QItemSelectionModel* choice = w.ListBox_DownloadedQuestions->selectionModel();
    const QModelIndex question = w.ListBox_DownloadedQuestions->model()->index(0, 0);
    {
        const QSignalBlocker quiet(choice);
        choice->select(question, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    }
    ASSERT_FALSE(w.ActiveAnswerNode.isNull());
    ASSERT_FALSE(w.ActiveVoteNode.isNull());
    for (const auto& b : boxes)
        EXPECT_TRUE(doubleClicked(b.box).isEmpty()) << "held back: " << b.box->objectName().toStdString();
    {
        const QSignalBlocker quiet(choice);
        choice->select(question, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    for (const auto& b : boxes)
        EXPECT_EQ(doubleClicked(b.box), QStringList{b.page})
            << "chosen again: " << b.box->objectName().toStdString();

    ClickRow(w.ListBox_DownloadedQuestions, 0, Qt::ControlModifier);
    ASSERT_TRUE(ListRows::SelectedRows(w.ListBox_DownloadedQuestions).isEmpty());
    EXPECT_TRUE(w.ActiveAnswerNode.isNull());
    EXPECT_TRUE(w.ActiveVoteNode.isNull());
    EXPECT_EQ(w.TextBox_References1->text(), "");
    Grab(&w, "classic-question-unchosen");
    for (const auto& b : boxes)
        EXPECT_TRUE(doubleClicked(b.box).isEmpty()) << b.box->objectName().toStdString();
    // A click on the answer's row shows nothing of a question let go.
    ClickRow(w.ListBox_Answers, 0);
    EXPECT_TRUE(w.ActiveAnswerNode.isNull());
}

// The question chosen again after its choice was taken away is shown as a first choice shows it:
// its answer chosen and shown with its review, not a highlighted answer row with empty fields; and a
// click on that row shows it too. By the mouse (Ctrl+click) and by the keyboard (Ctrl+Space, Space).
TEST_F(FollowUpOpeners, TheClassicViewShowsTheAnswerOfAQuestionChosenAgain) {
    const struct {
        const char* name;
        std::function<void(QTreeWidget*)> unchoose, choose;
    } gestures[] = {
        {"mouse", [](QTreeWidget* l) { ClickRow(l, 0, Qt::ControlModifier); },
         [](QTreeWidget* l) { ClickRow(l, 0, Qt::ControlModifier); }},
        {"keyboard", [](QTreeWidget* l) { PressInList(l, Qt::Key_Space, Qt::ControlModifier); },
         [](QTreeWidget* l) { PressInList(l, Qt::Key_Space); }},
    };
    for (const auto& g : gestures) {
        SCOPED_TRACE(g.name);
        TrevaMain& w = Open();
        QTreeWidget* list = w.ListBox_DownloadedQuestions;
        g.unchoose(list);
        ASSERT_EQ(ListRows::ChosenRow(list), -1);
        ASSERT_TRUE(w.ActiveAnswerNode.isNull());
        g.choose(list);
        ASSERT_EQ(ListRows::ChosenRow(list), 0);
        ExpectClassicViewUnchanged(w);
        EXPECT_EQ(ListRows::SelectedRows(w.ListBox_Answers), QList<int>{0});
        EXPECT_EQ(w.TextBox_Answer->text(), "core");
        EXPECT_TRUE(w.TextBox_Answerer->text().contains("Carl")) << w.TextBox_Answerer->text().toStdString();
        EXPECT_TRUE(w.CommandButton_ViewRef1->isEnabled());
        Grab(&w, QString("classic-question-chosen-again-%1").arg(g.name));
        // A click on the answer's row shows it as well.
        ClickRow(w.ListBox_Answers, 0);
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(w.ActiveAnswerNode, "reply_id"), "r51");
        EXPECT_EQ(w.TextBox_Answer->text(), "core");
        main.reset();
    }
}

// A page drawn again (here by a switch of the language) lists its question's answers anew without
// picking one for the member: an answer whose choice he took away stays unchosen and unshown, in
// the classic view as on a history page.
TEST_F(FollowUpOpeners, AnAnswerUnchosenStaysUnchosenWhenItsPageIsDrawnAgain) {
    TrevaMain& w = Open();
    ClickRow(w.ListBox_Answers, 0, Qt::ControlModifier);
    ASSERT_TRUE(w.ActiveAnswerNode.isNull());
    w.MultiPage1->setCurrentIndex(2);
    w.MultiPage_MyHistory->setCurrentIndex(0);
    ClickRow(w.ListBox_MyQuestions, 0);
    ASSERT_FALSE(w.ActiveAnswerNodeMyQues.isNull());
    ClickRow(w.ListBox_AnswersMyQues, 0, Qt::ControlModifier);
    ASSERT_TRUE(w.ActiveAnswerNodeMyQues.isNull());

    w.Combo_InterfaceLang->setCurrentIndex(1);

    EXPECT_EQ(DOM_XML_parser::GetXMLValue(w.ActiveQuestionToAnswerNode, "treva_id"), "5");
    EXPECT_EQ(w.ListBox_Answers->topLevelItemCount(), 1);
    EXPECT_TRUE(ListRows::SelectedRows(w.ListBox_Answers).isEmpty());
    EXPECT_TRUE(w.ActiveAnswerNode.isNull());
    EXPECT_EQ(w.TextBox_Answer->text(), "");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(w.ActiveMyQuestionNode, "treva_id"), "6");
    EXPECT_EQ(w.ListBox_AnswersMyQues->topLevelItemCount(), 1);
    EXPECT_TRUE(ListRows::SelectedRows(w.ListBox_AnswersMyQues).isEmpty());
    EXPECT_TRUE(w.ActiveAnswerNodeMyQues.isNull());
    EXPECT_FALSE(w.TextBox_AnswerMyQues->Text().contains("Niere"));
}

// On a page's answers list too, the answer whose row the member unchose is let go: its view shows
// none of it, so that no link of the view acts on it, and the buttons on its answerer are off;
// chosen again, it is back.
TEST_F(FollowUpOpeners, APagesAnswerWhoseChoiceWasTakenAwayLeavesNoLinkInItsView) {
    TrevaMain& w = Open();
    TextView* view = MyAnswersPage(w, true);
    ASSERT_TRUE(view->Text().contains(Link("Button_SendRebuttal"))) << view->Text().toStdString();
    for (const bool chosen : {false, true}) {
        SCOPED_TRACE(chosen);
        ClickRow(w.ListBox_AnswersMyAns, 0, Qt::ControlModifier);
        ASSERT_EQ(ListRows::ChosenRow(w.ListBox_AnswersMyAns) == 0, chosen);
        EXPECT_EQ(w.ActiveAnswerNodeMyAns.isNull(), !chosen);
        EXPECT_EQ(view->Text().contains(Link("Button_SendRebuttal")), chosen);
        EXPECT_EQ(w.CommandButton_ViewAnswererMyAns->text().isEmpty(), !chosen);
        EXPECT_EQ(w.CommandButton_ViewAnswererMyAns->isEnabled(), chosen);
        EXPECT_EQ(w.CommandButton_AnswererHistoryMyAns->isEnabled(), chosen);
    }
}

// Each page's answerer buttons act on the answer its list chose: none while that choice is taken
// away, and the same answer's member again once it is chosen again.
TEST_F(FollowUpOpeners, EachPagesAnswererButtonsGoWithItsAnswersChoice) {
    TrevaMain& w = Open();
    const struct {
        int page, historyPage;
        QTreeWidget* questions;
        QTreeWidget* answers;
        QPushButton* profile;
        QPushButton* history;
        const char* answerer;
    } pages[] = {
        {0, 0, w.ListBox_Questions, w.ListBox_AnswersAsk, w.CommandButton_ViewAnswererAsk,
         w.CommandButton_AnswererHistoryAsk, "Rita"},
        {1, 0, w.ListBox_DownloadedQuestions, w.ListBox_AnswersQuesToAns,
         w.CommandButton_ViewAnswererQuesToAns, w.CommandButton_AnswererHistoryQuesToAns, "Carl"},
        {2, 0, w.ListBox_MyQuestions, w.ListBox_AnswersMyQues, w.CommandButton_ViewAnswererMyQues,
         w.CommandButton_AnswererHistoryMyQues, "Olga"},
        {2, 1, w.ListBox_MyAnswers, w.ListBox_AnswersMyAns, w.CommandButton_ViewAnswererMyAns,
         w.CommandButton_AnswererHistoryMyAns, "Anna"},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.answers->objectName().toStdString());
        w.MultiPage1->setCurrentIndex(page.page);
        w.MultiPage_MyHistory->setCurrentIndex(page.historyPage);
        // The answering page in its compact view, where its answers list stands.
        if (page.page == 1 && w.Frame_QuestionQuesToAns->isHidden())
            QTest::mouseClick(w.CommandButton_ToggleViewQuesToAns, Qt::LeftButton);
        ClickRow(page.questions, 0);
        ClickRow(page.answers, 0);
        ASSERT_EQ(ListRows::ChosenRow(page.answers), 0);
        for (const bool chosen : {false, true}) {
            SCOPED_TRACE(chosen ? "chosen again" : "choice taken away");
            ClickRow(page.answers, 0, Qt::ControlModifier);
            ASSERT_EQ(ListRows::ChosenRow(page.answers) == 0, chosen);
            EXPECT_EQ(page.profile->isEnabled(), chosen);
            EXPECT_EQ(page.history->isEnabled(), chosen);
            EXPECT_EQ(page.profile->text(), chosen ? page.answerer : "");
        }
    }
}

// A rebuttal sent from the classic view shows there at once, under the review it answers, which
// stays chosen.
TEST_F(FollowUpOpeners, ARebuttalSentFromTheClassicViewShowsThereAtOnce) {
    TrevaMain& w = Open();
    ClickRow(w.ListBox_DownloadedQuestions, 1);
    ClickRow(w.ListBox_Answers, 0);
    ASSERT_EQ(DOM_XML_parser::GetXMLValue(w.ActiveVoteNode, "voter_id"), "402");
    ASSERT_TRUE(SendRebuttalFromTheWindow(w, "It stands."));
    EXPECT_EQ(SentType(), "send_rebuttal");
    EXPECT_EQ(ListRows::ChosenRow(w.ListBox_Votes), 0);
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(w.ActiveVoteNode, "voter_id"), "402");
    EXPECT_TRUE(w.TextBox_Comment->toPlainText().contains("It stands."))
        << w.TextBox_Comment->toPlainText().toStdString();
}

// The details of two of Anna's answers, opened while the settings still name Bert. Once the
// question's row is unchosen, nothing asks for information on it; chosen again, the information
// is asked for, and when the reply names Anna, the window shows the note and offers Anna what is
// hers to do.
TEST_F(FollowUpOpeners, TheDetailsFollowTheirQuestionAndTheMemberAndAskNothingForAnUnchosenQuestion) {
    WriteArchive("MyAnswers.xml",
                 Q("<treva_id>7</treva_id>" + Asker("204", "Hans") + "<term>spleen</term>" + Pair + Asked +
                   "<answers>" + Answer("r71", "4711", "Anna", "Milz") + "</answers>") +
                     Q("<treva_id>9</treva_id>" + Asker("206", "Jan") + "<term>bone</term>" + Pair + Asked +
                       "<answers>" + Answer("r91", "4711", "Anna", "Knochen") + "</answers>"));
    EXPECT_TRUE(Variables::SaveSetting("General", "MyAnswersView", "1"));
    ServeInfoRequestsOnQuestion7();
    TrevaMain& w = StartAsMember();
    Constants::Account().ServiceUserId = "4712";
    Constants::Account().ServiceUserName = "Bert";
    w.MultiPage1->setCurrentIndex(2);
    w.MultiPage_MyHistory->setCurrentIndex(1);
    ClickRow(w.ListBox_MyAnswers, 0);
    ClickRow(w.ListBox_MyAnswers, 1, Qt::ShiftModifier);
    ASSERT_EQ(ListRows::SelectedRows(w.ListBox_MyAnswers), QList<int>({0, 1}));
    QString before, unchosen, after, context, term;
    bool askedUnchosen = true;
    bool sent = false;
    ModalAnswer details([&](QWidget* modal) {
        const auto closing = qScopeGuard([modal] { modal->close(); });
        QCoreApplication::processEvents();
        auto* dialog = qobject_cast<QuestionDetails*>(modal);
        ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
        ClickRow(dialog->ListBox_Questions, 0);
        ClickRow(dialog->ListBox_Answers, 0);
        before = OfferedButtons(dialog);
        ClickRow(dialog->ListBox_Questions, 0, Qt::ControlModifier);
        ASSERT_TRUE(ListRows::SelectedRows(dialog->ListBox_Questions).isEmpty());
        unchosen = OfferedButtons(dialog);
        EXPECT_FALSE(dialog->CommandButton_RequestInfo->isEnabled());
        {
            ModalAnswer nothing([](QWidget* modal) { modal->close(); });
            QTest::mouseClick(dialog->CommandButton_RequestInfo, Qt::LeftButton);
            QCoreApplication::processEvents();
            askedUnchosen = nothing.answered();
        }
        Grab(dialog, "details-question-unchosen");
        ClickRow(dialog->ListBox_Questions, 0, Qt::ControlModifier);
        sent = RequestInfoThrough(dialog->CommandButton_RequestInfo);
        after = OfferedButtons(dialog);
        term = dialog->TextBox_Term->text();
        context = dialog->TextBox_Context->Text();
        Grab(dialog, "details-question-after-info");
    });
    QTest::mouseClick(w.CommandButton_ViewSelectedMyAns, Qt::LeftButton);
    ASSERT_TRUE(details.answered());
    EXPECT_FALSE(askedUnchosen);
    ASSERT_TRUE(sent);
    EXPECT_EQ(SentType(), "request_info");
    EXPECT_EQ(Sent("body/info/treva_id"), "7");
    EXPECT_EQ(Constants::Account().ServiceUserId, "4711");
    EXPECT_EQ(term, "spleen");
    EXPECT_TRUE(context.contains("Which organ?")) << context.toStdString();
    EXPECT_EQ(before, "SendReview RequestInfo");
    EXPECT_EQ(unchosen, "RequestInfo");
    EXPECT_EQ(after, "SendAddendum RequestInfo");
}

TEST_F(FollowUpOpeners, TheRebuttalDialogShowsAndOpensTheReviewOfItsLink) {
    for (const int language : {0, 1}) {
        main.reset();
        TrevaMain& w = Open(language);
        const struct {
            const char* page;
            TextView* (*show)(TrevaMain&, bool);
            QString opinion, reviewer, reviewerId, replyId;
        } cases[] = {
            {"my-answers", &MyAnswersPage, OwnText("Neutral"), "Hugo", "403", "r71"},
            // Last: the classic view is left for the compact one here.
            {"answering-compact", &CompactAnsweringPage, OwnText("Disagree"), "Emil", "402", "r81"},
        };
        for (const auto& c : cases) {
            TextView* view = c.show(w, true);
            const std::string at = std::string(c.page) + " in language " + std::to_string(language);
            opened.clear();
            QString opinion, reviewer;
            {
                ModalAnswer rebuttal([&](QWidget* modal) {
                    // A failed check leaves no window open for the test to wait on.
                    const auto closing = qScopeGuard([modal] { modal->close(); });
                    QCoreApplication::processEvents();
                    auto* dialog = qobject_cast<SendRebuttal*>(modal);
                    ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
                    opinion = dialog->TextBox_Opinion->text();
                    reviewer = dialog->TextBox_User->text();
                    Grab(dialog, QString("rebuttal-from-") + c.page);
                    {
                        ModalAnswer yes(QMessageBox::Yes);
                        QTest::mouseClick(dialog->CommandButton_ViewCommentator, Qt::LeftButton);
                        EXPECT_TRUE(yes.answered()) << at;
                    }
                    QTest::keyClicks(dialog->TextBox_Rebuttal, "It stands.");
                    QTest::mouseClick(dialog->CommandButton_SendRebuttal, Qt::LeftButton);
                });
                ClickLink(view, Link("Button_SendRebuttal"));
                ASSERT_TRUE(rebuttal.answered()) << at;
            }
            EXPECT_EQ(opinion, c.opinion) << at;
            EXPECT_EQ(reviewer, c.reviewer) << at;
            EXPECT_EQ(opened, QStringList{Profile(c.reviewerId)}) << at;
            EXPECT_EQ(SentType(), "send_rebuttal") << at;
            EXPECT_EQ(Sent("body/rebuttal/voter_id"), c.reviewerId) << at;
            EXPECT_EQ(Sent("body/rebuttal/reply_id"), c.replyId) << at;
            EXPECT_TRUE(view->Text().contains("It stands.")) << at << ": " << view->Text().toStdString();
            if (c.page == std::string("my-answers"))
                ExpectClassicViewUnchanged(w);
        }
    }
}

// A note sent or asked for from a page's question goes into that question and its page's view;
// the classic view's context, another question's, stays as it was.
TEST_F(FollowUpOpeners, InformationFromAPagesLinkGoesToItsOwnQuestionAndShowsThereAtOnce) {
    TrevaMain& w = Open();
    const struct {
        const char* page;
        TextView* (*show)(TrevaMain&, bool);
        const char* link;
        QString kind, questionId;
        QDomElement TrevaMain::*question;
    } cases[] = {
        {"asking", &AskingPage, "Button_SendInfo", "send_info", "4", &TrevaMain::ActiveNewQuestionNode},
        {"my-questions", &MyQuestionsPage, "Button_SendInfo", "send_info", "6",
         &TrevaMain::ActiveMyQuestionNode},
        {"my-answers", &MyAnswersPage, "Button_RequestInfo", "request_info", "7",
         &TrevaMain::ActiveMyAnswerNode},
    };
    for (const auto& c : cases) {
        TextView* view = c.show(w, false);
        const QString title = QString("Dosage on ") + c.page;
        {
            ModalAnswer info([&](QWidget* modal) {
                // A failed check leaves no window open for the test to wait on.
                const auto closing = qScopeGuard([modal] { modal->close(); });
                QCoreApplication::processEvents();
                auto* dialog = qobject_cast<MoreInfo*>(modal);
                ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
                QTest::keyClicks(dialog->TextBox_InfoTitle, title);
                QTest::keyClicks(dialog->TextBox_InfoText, "Twice a day.");
                QTest::mouseClick(dialog->CommandButton_SendInfo, Qt::LeftButton);
            });
            ClickLink(view, Link(c.link));
            ASSERT_TRUE(info.answered()) << c.page;
        }
        EXPECT_EQ(SentType(), c.kind) << c.page;
        EXPECT_EQ(Sent("body/info/treva_id"), c.questionId) << c.page;
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(w.*c.question, "notes/note/note_title"), title) << c.page;
        EXPECT_TRUE(view->Text().contains(title)) << c.page << ": " << view->Text().toStdString();
        EXPECT_FALSE(w.TextBox_Context->toPlainText().contains(title)) << c.page;
        ExpectClassicViewUnchanged(w);
    }
    Grab(&w, "asking-note-shown");
}

// The labels of a dialog that show part of their caption.
QList<QLabel*> CutLabels(QWidget* dialog) {
    QList<QLabel*> cut;
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->isVisibleTo(dialog) && !label->text().isEmpty() &&
            label->fontMetrics().horizontalAdvance(label->text()) > label->contentsRect().width())
            cut << label;
    }
    return cut;
}

// Each label of a dialog shows its whole caption, once the layout has followed the texts that the
// dialog's first activation set.
void ExpectLabelsWhole(QWidget* dialog, const std::string& where) {
    if (QTest::qWaitFor([dialog] { return CutLabels(dialog).isEmpty(); }, 2000))
        return;
    for (QLabel* label : CutLabels(dialog))
        ADD_FAILURE() << label->objectName().toStdString() << " \"" << label->text().toStdString()
                      << "\" is cut: " << label->fontMetrics().horizontalAdvance(label->text()) << " > "
                      << label->contentsRect().width() << " px, " << where;
}

class DialogsInEitherLanguage : public FollowUpOpeners, public ::testing::WithParamInterface<int> {};

// The answer and information dialogs speak the interface language, their question frame as well
// as their own part, and show every label whole.
TEST_P(DialogsInEitherLanguage, TheAnswerAndInformationDialogsSpeakTheLanguageAndShowTheirLabelsWhole) {
    const int language = GetParam();
    TrevaMain& w = Open(language);
    const auto text = [language](const char* group, const char* key) {
        return TextElements::GetText(language, group, key);
    };
    const struct {
        const char* dialog;
        std::function<void()> open;
    } cases[] = {
        {"AnswerQuestion",
         [&w] {
             w.MultiPage1->setCurrentIndex(1);
             QTest::mouseClick(w.CommandButton_Answer, Qt::LeftButton);
         }},
        {"MoreInfo", [&w] { ClickLink(MyAnswersPage(w, false), Link("Button_RequestInfo")); }},
    };
    for (const auto& c : cases) {
        const std::string where = std::string(c.dialog) + ", language " + std::to_string(language);
        ModalAnswer look([&](QWidget* modal) {
            const auto closing = qScopeGuard([modal] { modal->close(); });
            QCoreApplication::processEvents();
            ASSERT_EQ(modal->objectName(), c.dialog);
            EXPECT_EQ(modal->findChild<QGroupBox*>("Frame_Details")->title(),
                      text("Dialog_MorvTreva", "Frame_Question"))
                << where;
            EXPECT_EQ(modal->findChild<QLabel*>("Label_Asker")->text(),
                      text("Dialog_MorvTreva", "Label_Asker"))
                << where;
            EXPECT_EQ(modal->findChild<QPushButton*>("CommandButton_AskerHistory")->text(),
                      text("Dialog_MorvTreva", "Button_History"))
                << where;
            EXPECT_EQ(modal->findChild<QPushButton*>("CommandButton_Help")->text(),
                      text("Dialogs", "Button_Help"))
                << where;
            if (auto* answer = modal->findChild<QGroupBox*>("Frame_Answer")) {
                EXPECT_EQ(answer->title(), text("Dialog_MorvTreva", "Frame_Answer")) << where;
            }
            if (auto* title = modal->findChild<QLabel*>("Label_InfoTitle")) {
                EXPECT_EQ(title->text(), text("Dialog_MorvTreva", "Label_Title")) << where;
            }
            ExpectLabelsWhole(modal, where);
            Grab(modal, QString("language-") + c.dialog);
        });
        c.open();
        ASSERT_TRUE(look.answered()) << where;
    }
}

// The member history of Carl's answers and of Ida's questions: its headings stand over their
// columns, directly above the list, show whole, and the list and its columns lie within the
// dialog.
TEST_P(DialogsInEitherLanguage, TheHistoryHeadingsStandOverTheirColumnsWithinTheDialog) {
    const int language = GetParam();
    for (const char* id : {"11", "12"}) {
        service.addQuestion(Q(QString("<treva_id>") + id + "</treva_id>" + Asker("205", "Ida") +
                              "<term>Steinleber " + id + "</term>" + Pair + Asked + "<status>open</status>"));
        service.addQuestion(Q(QString("<treva_id>2") + id + "</treva_id>" + Asker("206", "Jan") +
                              "<term>Steinmilz " + id + "</term>" + Pair + Asked +
                              "<status>open</status><answers>" +
                              Answer(QString("r2") + id, "301", "Carl", "Milz") + "</answers>"));
    }
    TrevaMain& w = Open(language);
    const QList<const char*> questionHeadings = {"Label_TermAsked2", "Label_SourceLang2", "Label_TargetLang2",
                                                 "Label_Graded", "Label_NoOfAnswers"};
    const QList<const char*> answerHeadings = {"Label_TermAsked3", "Label_SourceLangAnswer",
                                               "Label_TargetLangAnswer", "Label_Grade", "Label_MyAnswer"};
    const struct {
        const char* kind;
        std::function<void()> open;
        QList<const char*> headings, hidden;
    } cases[] = {
        // Carl's answer is chosen in the classic view.
        {"answers", [&w] { QTest::mouseClick(w.CommandButton_AnswererHistory, Qt::LeftButton); },
         answerHeadings, questionHeadings},
        {"questions",
         [&w] {
             CompactAnsweringPage(w, false);
             QTest::mouseClick(w.CommandButton_AskerHistoryQuesToAns, Qt::LeftButton);
         },
         questionHeadings, answerHeadings},
    };
    for (const auto& c : cases) {
        const std::string where = std::string(c.kind) + ", language " + std::to_string(language);
        bool seen = false;
        int boxes = 0;
        const ArrangedAnswer arranged;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                // View the history: yes; restrict it to the question's languages: no; then the count.
                const QMessageBox::StandardButton button = boxes == 0   ? QMessageBox::Yes
                                                           : boxes == 1 ? QMessageBox::No
                                                                        : QMessageBox::Ok;
                ++boxes;
                ModalAnswer::clickButton(box, button);
                return;
            }
            if (modal == nullptr || modal->objectName() != "History" || seen)
                return;
            seen = true;
            const auto closing = qScopeGuard([modal] { modal->close(); });
            QCoreApplication::processEvents();
            auto* list = modal->findChild<QTreeWidget*>("ListBox_Questions");
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(list->topLevelItemCount(), 2) << where;
            EXPECT_TRUE(modal->rect().contains(list->geometry())) << where;
            // Every column shows within the list: nothing to scroll sideways.
            EXPECT_LE(list->header()->length(), list->viewport()->width()) << where;
            EXPECT_FALSE(list->horizontalScrollBar()->isVisible()) << where;
            const int columnsLeft = list->viewport()->mapTo(modal, QPoint(0, 0)).x();
            for (int column = 0; column < c.headings.size(); ++column) {
                auto* heading = modal->findChild<QLabel*>(c.headings[column]);
                ASSERT_NE(heading, nullptr);
                const std::string name = std::string(c.headings[column]) + ", " + where;
                ASSERT_TRUE(heading->isVisibleTo(modal)) << name;
                EXPECT_NEAR(heading->x(), columnsLeft + list->header()->sectionViewportPosition(column), 2)
                    << name;
                EXPECT_LE(heading->geometry().right(), list->geometry().right()) << name;
                EXPECT_LE(heading->geometry().bottom(), list->y()) << name;
                EXPECT_LE(list->y() - heading->geometry().bottom(), heading->height()) << name;
                EXPECT_LE(heading->fontMetrics().horizontalAdvance(heading->text()),
                          heading->contentsRect().width())
                    << name << " \"" << heading->text().toStdString() << "\"";
            }
            for (const char* hidden : c.hidden)
                EXPECT_FALSE(modal->findChild<QLabel*>(hidden)->isVisibleTo(modal))
                    << hidden << ", " << where;
            ExpectLabelsWhole(modal, where);
            Grab(modal, QString("language-History-") + c.kind);
        });
        answer.start(5);
        c.open();
        EXPECT_TRUE(seen) << where << ", " << boxes << " boxes";
    }
}

INSTANTIATE_TEST_SUITE_P(InEitherLanguage, DialogsInEitherLanguage, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? "English" : "German";
                         });

class EnterInFollowUps : public FollowUpOpeners, public ::testing::WithParamInterface<int> {};

// Return on a button with the focus presses that button; in a one-line box it presses the dialog's
// own button, never a side button that had the focus before.
TEST_P(EnterInFollowUps, ReturnPressesTheFocusedButtonElseTheDialogsOwnButtonNeverASideButton) {
    TrevaMain& w = Open(GetParam());
    const auto link = [&w](TextView* (*show)(TrevaMain&, bool), bool answer, const char* key) {
        return [&w, show, answer, key] { ClickLink(show(w, answer), Link(key)); };
    };
    const struct {
        const char* dialog;
        std::function<void()> open;
        QStringList pressed; // what Enter presses
    } cases[] = {
        {"GradeAnswer", link(&MyQuestionsPage, true, "Button_GradeAnswer"), {"CommandButton_SendGrade"}},
        {"SendRebuttal", link(&MyAnswersPage, true, "Button_SendRebuttal"), {"CommandButton_SendRebuttal"}},
        {"SendAddendum", link(&MyAnswersPage, true, "Button_SendAddendum"), {"CommandButton_SendAddendum"}},
        {"SendPeerReview", link(&AskingPage, true, "Button_SendReview"), {"CommandButton_SendReview"}},
        {"MoreInfo", link(&MyAnswersPage, false, "Button_RequestInfo"), {"CommandButton_SendInfo"}},
        {"MoreInfo", link(&MyQuestionsPage, false, "Button_SendInfo"), {"CommandButton_SendInfo"}},
        {"AnswerQuestion",
         [&w] {
             w.MultiPage1->setCurrentIndex(1);
             QTest::mouseClick(w.CommandButton_Answer, Qt::LeftButton);
         },
         {"CommandButton_OK"}},
        {"QuestionDetails",
         [&w] {
             AskingPage(w, false);
             QTest::mouseClick(w.CommandButton_DetailsAsk, Qt::LeftButton);
         },
         // The details windows take Enter for nothing.
         {}},
    };
    for (const auto& c : cases) {
        QList<std::pair<QString, QStringList>> results;
        QList<std::pair<QString, QStringList>> onButtons;
        {
            ModalAnswer look([&](QWidget* modal) {
                // A failed check leaves no window open for the test to wait on.
                const auto closing = qScopeGuard([modal] { modal->close(); });
                QCoreApplication::processEvents();
                auto* dialog = qobject_cast<QDialog*>(modal);
                ASSERT_NE(dialog, nullptr) << c.dialog;
                EXPECT_EQ(dialog->objectName(), c.dialog);
                EXPECT_TRUE(QTest::qWaitForWindowActive(dialog)) << c.dialog;
                // The review is sent only with an opinion chosen.
                if (auto* opinion = dialog->findChild<QComboBox*>("ComboBox_Opinion"))
                    opinion->setCurrentIndex(0);
                Grab(dialog, QString("enter-") + c.dialog + "-" + c.pressed.value(0));
                results = PressEnterIn(dialog, OneLineBoxes(dialog));
                onButtons = PressReturnOnButtons(dialog);
                dialog->reject();
            });
            c.open();
            ASSERT_TRUE(look.answered()) << c.dialog;
        }
        EXPECT_FALSE(results.isEmpty()) << c.dialog;
        for (const auto& [box, pressed] : results)
            EXPECT_EQ(pressed.join(", "), c.pressed.join(", "))
                << c.dialog << ", Enter in " << box.toStdString();
        EXPECT_GE(onButtons.size(), 2) << c.dialog;
        for (const auto& [button, pressed] : onButtons)
            EXPECT_EQ(pressed, QStringList{button}) << c.dialog;
    }
    EXPECT_EQ(opened, QStringList());
    EXPECT_EQ(SentType(), "");
}

INSTANTIATE_TEST_SUITE_P(InEitherLanguage, EnterInFollowUps, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? "English" : "German";
                         });

} // namespace
