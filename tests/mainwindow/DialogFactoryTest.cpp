/*
 * Tests that the DialogFactory opens each dialog over the main window and hands it the window,
 * view and XML it was asked about. Two fixtures build a TrevaMain and a factory made from it. In
 * both, the factory is set as the window's dialog opener before UserForm_Initialize runs; the
 * second fixture also sets it as the page dialogs and shows the window, so real clicks reach it.
 * Each test triggers a dialog, either through main->Dialogs() or by clicking a window button. A
 * ModalAnswer callback catches the modal when it opens, records its class and controls, and
 * rejects it so the triggering call returns. The test then checks what was recorded and how the
 * window's lists and XML nodes changed.
 */
#include "mainwindow/DialogFactory.h"

#include "common/DOM_XML_parser.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "dialogs/AnswerQuestion.h"
#include "dialogs/ClearDownloadedQues.h"
#include "dialogs/GradeAnswer.h"
#include "dialogs/HistoryQuestionDetails.h"
#include "dialogs/MoreInfo.h"
#include "dialogs/QuestionDetails.h"
#include "dialogs/SendAddendum.h"
#include "dialogs/SendPeerReview.h"
#include "dialogs/SendRebuttal.h"
#include "lookup/MiniBrowser.h"
#include "lookup/ShowTranslationResults.h"
#include "mainwindow/TrevaMain.h"
#include "presentation/CodeLabels.h"
#include "presentation/NamedControls.h"
#include "presentation/SearchResultActions.h"
#include "service/Constants.h"
#include "tests/dialogs/ClickIndicator.h"
#include "tests/mainwindow/WholeTexts.h"
#include "tests/presentation/PresentationFakes.h"
#include "tests/support/ArchiveTest.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TrevaTest.h"

#include <QApplication>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

// Fixture with a window that is never shown and whose factory is only its dialog opener, for tests
// that call the opener directly.
class DialogFactoryTest : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        main = std::make_unique<TrevaMain>();
        // Set before UserForm_Initialize, so it is already in place when the window initializes.
        main->TestHooks.WelcomeSeconds = 0;
        main->SetFieldListFiller(&Miscelleanous::FillFieldList);
        factory = std::make_unique<DialogFactory>(*main);
        // The opener is handed in before UserForm_Initialize, so the window initializes with its
        // factory in place.
        main->SetDialogOpener(factory.get());
        main->UserForm_Initialize();
    }
    void TearDown() override {
        // The window goes first, while the factory it was built from is still alive; the factory
        // is destroyed later, with the fixture.
        main.reset();
        // The first test replaces this global list of hits. Putting back a single default hit
        // keeps later tests from seeing that test's hits.
        Miscelleanous::DictionaryHits() = {Miscelleanous::DictionaryHit{}};
        Constants::ResetState();
        TrevaTest::TearDown();
    }

    std::unique_ptr<TrevaMain> main;
    std::unique_ptr<DialogFactory> factory;
};

// Each of the three blocks shows one viewer. The callback records the dialog's class and the
// number of rows in its main list, then rejects it so the Show call returns.
TEST_F(DialogFactoryTest, OpensTheViewersAndTheHistoryDetailsOverTheWindow) {
    // One leo site with one hit under internet, and one service question under
    // search_results/treva: each viewer is expected to list one row.
    QDomDocument doc =
        Xml("<question><term>house</term><search_results><internet>"
            "<leo url=\"http://leo.example/a\"><hit><source>house</source></hit></leo>"
            "</internet><treva><question><treva_id>5</treva_id><term>big house</term></question>"
            "</treva></search_results></question>");
    const QDomElement internet = DOM_XML_parser::GetXMLNode(doc.documentElement(), "search_results/internet");

    // Both values are reused across the three blocks. A viewer of an unexpected class leaves rows
    // as the previous block set it, so the class-name check is what catches that case.
    QString seen;
    int rows = -1;
    {
        // processEvents lets the modal finish showing before its lists are read.
        ModalAnswer answer([&](QWidget* modal) {
            QCoreApplication::processEvents();
            seen = QString::fromLatin1(modal->metaObject()->className());
            if (auto* browser = qobject_cast<MiniBrowser*>(modal))
                rows = browser->ListBox_Links->topLevelItemCount();
            static_cast<QDialog*>(modal)->reject();
        });
        // The internet section holds one site, so the link list is expected to have one row.
        main->Dialogs()->ShowMiniBrowser({0, QDomElement(), internet});
        EXPECT_TRUE(answer.answered());
    }
    EXPECT_EQ(seen, "MiniBrowser");
    EXPECT_EQ(rows, 1);

    // The translation viewer reads the global dictionary hits, so they are built from the same
    // internet section before it opens.
    Miscelleanous::DictionaryHits() = Miscelleanous::BuildDictionaryHits(internet);
    {
        ModalAnswer answer([&](QWidget* modal) {
            QCoreApplication::processEvents();
            seen = QString::fromLatin1(modal->metaObject()->className());
            if (auto* results = qobject_cast<ShowTranslationResults*>(modal))
                rows = results->ListBox_Engines->count();
            static_cast<QDialog*>(modal)->reject();
        });
        main->Dialogs()->ShowTranslationResults({0});
        EXPECT_TRUE(answer.answered());
    }
    EXPECT_EQ(seen, "ShowTranslationResults");
    EXPECT_EQ(rows, 1);

    // The history details get the whole document and, as their active question, the service
    // question nested in the search results.
    HistoryQuestionDetailsMembers match;
    match.SourceDOM = doc;
    match.ActiveQuestionNode =
        DOM_XML_parser::GetXMLNode(doc.documentElement(), "search_results/treva/question");
    {
        ModalAnswer answer([&](QWidget* modal) {
            QCoreApplication::processEvents();
            seen = QString::fromLatin1(modal->metaObject()->className());
            if (auto* details = qobject_cast<HistoryQuestionDetails*>(modal))
                rows = details->ListBox_Questions->topLevelItemCount();
            static_cast<QDialog*>(modal)->reject();
        });
        main->Dialogs()->ShowHistoryQuestionDetails(match);
        EXPECT_TRUE(answer.answered());
    }
    EXPECT_EQ(seen, "HistoryQuestionDetails");
    EXPECT_EQ(rows, 1);
    // The factory reports the window's own MyQuestionsNode, not a node of its own.
    EXPECT_EQ(factory->MyQuestionsNode(), main->MyQuestionsNode);
}

// The follow-up requests of the presentation open their dialogs over the window, each knowing
// the window it was asked from and the question it works on.
TEST_F(DialogFactoryTest, FollowUpRequestsOpenTheirDialogsWithTheCallingView) {
    // One question holding one answer, which holds one vote: each follow-up dialog gets some of
    // these three nodes.
    QDomDocument doc = Xml("<treva><body><question><treva_id>9</treva_id><term>heart</term>"
                           "<answers><answer><reply_id>r1</reply_id><answer_term>Herz</answer_term>"
                           "<votes><vote><voter_id>2</voter_id></vote></votes></answer></answers>"
                           "</question></body></treva>");
    const QDomElement question = DOM_XML_parser::GetXMLNode(doc.documentElement(), "body/question");
    const QDomElement answer = DOM_XML_parser::GetXMLNode(question, "answers/answer");
    const QDomElement vote = DOM_XML_parser::GetXMLNode(answer, "votes/vote");
    // A plain widget stands for the view the request comes from. Each dialog's Members.SourceForm
    // must point at it.
    QWidget view;

    // Each case pairs the class name the dialog must have with the request that should open it.
    const struct {
        const char* dialog;
        std::function<void()> request;
    } cases[] = {
        {"SendPeerReview",
         [&] {
             main->Dialogs()->ShowSendPeerReview({&view, answer, doc});
         }},
        {"SendRebuttal",
         [&] {
             main->Dialogs()->ShowSendRebuttal({"", &view, question, answer, vote, doc});
         }},
        {"GradeAnswer",
         [&] {
             main->Dialogs()->ShowGradeAnswer({&view, question, answer, doc});
         }},
        {"MoreInfo",
         [&] {
             main->Dialogs()->ShowMoreInfo({"Request", &view, question, doc});
         }},
        {"SendAddendum",
         [&] {
             main->Dialogs()->ShowSendAddendum({&view, answer, question, doc});
         }},
    };
    // Each dialog type keeps its own Members, so the callback casts to each type in turn and
    // copies the one that matches.
    for (const auto& c : cases) {
        QString seen;
        // Fresh for each case. If the dialog matches none of the casts, members stays default and
        // the SourceForm check fails.
        FollowUpMembers members;
        {
            ModalAnswer modal([&](QWidget* dialog) {
                QCoreApplication::processEvents();
                seen = QString::fromLatin1(dialog->metaObject()->className());
                if (auto* review = qobject_cast<SendPeerReview*>(dialog))
                    members = review->Members;
                else if (auto* rebuttal = qobject_cast<SendRebuttal*>(dialog))
                    members = rebuttal->Members;
                else if (auto* grade = qobject_cast<GradeAnswer*>(dialog))
                    members = grade->Members;
                else if (auto* info = qobject_cast<MoreInfo*>(dialog))
                    members = info->Members;
                else if (auto* addendum = qobject_cast<SendAddendum*>(dialog))
                    members = addendum->Members;
                static_cast<QDialog*>(dialog)->reject();
            });
            c.request();
            EXPECT_TRUE(modal.answered()) << c.dialog;
        }
        EXPECT_EQ(seen, c.dialog);
        EXPECT_EQ(members.SourceForm, &view) << c.dialog;
        EXPECT_EQ(members.SourceDOM, doc) << c.dialog;
        // SendPeerReview and SendAddendum are handed an answer and MoreInfo a question, so only
        // this weaker check holds for every case.
        EXPECT_FALSE(members.ActiveQuestionNode.isNull() && members.ActiveAnswerNode.isNull()) << c.dialog;
    }
}

// ---- The window's pages open the question dialogs through the factory ----

class DialogWiringTest : public ArchiveTest {
protected:
    // main is reset before the shared state so the window does not outlive Constants::ResetState.
    void TearDown() override {
        main.reset();
        Constants::ResetState();
        TrevaTest::TearDown();
    }

    // Example: Q("1", "alpha") gives a deu-to-eng question with term alpha and treva_id 1. `more`
    // is inserted just before the closing tag.
    static QString Q(const QString& id, const QString& term, const QString& more = QString()) {
        return "<question><term>" + term +
               "</term><source_lang>deu</source_lang><target_lang>eng</target_lang><treva_id>" + id +
               "</treva_id>" + more + "</question>";
    }

    // The window as the program starts it, for the member 34, the factory handed in as app/ does.
    TrevaMain& Start() {
        // Saved before the window is built, so the window starts for member 34.
        EXPECT_TRUE(Variables::SaveSetting("General", "MorvUserID", "34"));
        main = std::make_unique<TrevaMain>();
        main->TestHooks.WelcomeSeconds = 0;
        main->SetFieldListFiller(&Miscelleanous::FillFieldList);
        factory = std::make_unique<DialogFactory>(*main);
        main->SetDialogOpener(factory.get());
        // Unlike DialogFactoryTest, the factory also serves the pages' own buttons. This is what
        // lets clicks on the window open the question dialogs.
        main->SetPageDialogs(factory.get());
        main->UserForm_Initialize();
        // Shown and made active so that mouse clicks land and focusWidget() reports where focus
        // returns after a dialog closes.
        main->show();
        QApplication::setActiveWindow(main.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
        return *main;
    }

    // The row is first scrolled into view, since visualItemRect is empty for a row outside the
    // viewport. The point sits 5 px inside the left edge of that row.
    static void ClickRow(QTreeWidget* list, int row, bool twice = false) {
        QApplication::processEvents();
        list->scrollToItem(list->topLevelItem(row));
        const QRect rect = list->visualItemRect(list->topLevelItem(row));
        const QPoint at(rect.left() + 5, rect.center().y());
        // The view takes a double click only after a press on the same row, as the user makes it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        if (twice)
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    // Example: Column(list, 5) on two rows that both show 9001 gives {"9001", "9001"}.
    static QStringList Column(const QTreeWidget* list, int column) {
        QStringList texts;
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            texts << list->topLevelItem(row)->text(column);
        return texts;
    }
    // Selects exactly these rows of a history list, the last of them current.
    static void Select(QTreeWidget* list, const QList<int>& rows) {
        // Without clearing, rows selected in an earlier case would stay selected. An empty `rows`
        // leaves nothing selected but keeps the current item as it was.
        list->clearSelection();
        for (int row : rows)
            list->setCurrentItem(list->topLevelItem(row), 0, QItemSelectionModel::Select);
    }

    // What the question details showed when they opened from the window.
    struct Details {
        // Stays false unless the callback ran, so a click that opens nothing is seen as opened ==
        // false.
        bool opened = false;
        // -1 until a dialog reports its Mode.
        int mode = -1;
        QStringList rows;
        QString term;
        bool answerShown = false;
        QString answerCaption;
    };
    // Runs `open` and reads the question details that it opens, then runs `inside` on them
    // before they are closed.
    static Details OpenDetails(const std::function<void()>& open,
                               const std::function<void(QuestionDetails*)>& inside = {}) {
        // The callback runs while the dialog is modal. `inside` gets the live dialog before reject
        // closes it.
        Details seen;
        {
            ModalAnswer answer([&](QWidget* modal) {
                QCoreApplication::processEvents();
                auto* details = qobject_cast<QuestionDetails*>(modal);
                ASSERT_NE(details, nullptr) << modal->metaObject()->className();
                seen.opened = true;
                seen.mode = details->Mode;
                for (int row = 0; row < details->ListBox_Questions->topLevelItemCount(); ++row)
                    seen.rows << details->ListBox_Questions->topLevelItem(row)->text(0);
                seen.term = details->TextBox_Term->text();
                // isHidden reads whether the button itself was hidden, whether or not the dialog
                // is on screen.
                seen.answerShown = !details->CommandButton_Answer->isHidden();
                seen.answerCaption = details->CommandButton_Answer->text();
                if (inside)
                    inside(details);
                details->reject();
            });
            // Blocks until the modal is rejected. The ModalAnswer goes out of scope before the
            // result is returned.
            open();
        }
        return seen;
    }

    std::unique_ptr<TrevaMain> main;
    std::unique_ptr<DialogFactory> factory;
};

// Covers the answer button, a double click, the "More" details with their own answer button, and
// clear-all, all on the answering page.
TEST_F(DialogWiringTest, TheAnsweringPageOpensTheAnswerDialogAndTheDetailsOnItsSelectedQuestion) {
    WriteArchive("QuestionsToAnswer.xml", Q("1", "alpha") + Q("2", "beta"));
    TrevaMain& w = Start();
    w.MultiPage1->setCurrentIndex(1);
    ASSERT_EQ(w.ListBox_DownloadedQuestions->topLevelItemCount(), 2);
    // Row 1 is beta. Sending stays disabled while no question holds a draft answer.
    ClickRow(w.ListBox_DownloadedQuestions, 1);
    EXPECT_FALSE(w.CommandButton_SendAnswers->isEnabled());

    // The answer button: a complete answer is kept as the question's draft.
    QString term;
    {
        // Fills in an answer, an explanation and a confidence, then confirms with OK. This makes a
        // complete answer, which is kept as beta's draft.
        ModalAnswer answer([&](QWidget* modal) {
            QCoreApplication::processEvents();
            auto* dialog = qobject_cast<AnswerQuestion*>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            term = dialog->TextBox_Term->text();
            QTest::keyClicks(dialog->TextBox_Answer, "Beta");
            QTest::keyClicks(dialog->TextBox_Explanation, "the second letter");
            QTest::mouseClick(dialog->OptionButton_Confidence1, Qt::LeftButton);
            QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
        });
        QTest::mouseClick(w.CommandButton_Answer, Qt::LeftButton);
        EXPECT_TRUE(answer.answered());
    }
    EXPECT_EQ(term, "beta");
    // The second question of the archive is beta. Only it gets the draft; alpha's my_answer stays
    // absent.
    const QDomElement beta = DOM_XML_parser::GetXMLNode(w.QuestionsToAnswerNode, "question.2");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(beta, "my_answer/answer_term"), "Beta");
    // Column 2 of the row marks a question that holds a draft.
    EXPECT_EQ(w.ListBox_DownloadedQuestions->topLevelItem(1)->text(2), "+");
    EXPECT_TRUE(w.CommandButton_SendAnswers->isEnabled());
    EXPECT_TRUE(DOM_XML_parser::GetXMLNode(w.QuestionsToAnswerNode, "question.1/my_answer").isNull());

    // A double click answers the row clicked.
    {
        ModalAnswer answer([&](QWidget* modal) {
            QCoreApplication::processEvents();
            if (auto* dialog = qobject_cast<AnswerQuestion*>(modal))
                term = dialog->TextBox_Term->text();
            static_cast<QDialog*>(modal)->reject();
        });
        // The double click lands on row 0, so the dialog opens on alpha even though beta was the
        // row selected before.
        ClickRow(w.ListBox_DownloadedQuestions, 0, true);
        EXPECT_TRUE(answer.answered());
    }
    EXPECT_EQ(term, "alpha");

    // "More" shows the selected question with the page's answer button, which answers it.
    ClickRow(w.ListBox_DownloadedQuestions, 1);
    QString answered;
    const Details details =
        OpenDetails([&] { QTest::mouseClick(w.CommandButton_MoreQuesToAns, Qt::LeftButton); },
                    [&](QuestionDetails* dialog) {
                        // This ModalAnswer is nested: it catches the answer dialog opened over the
                        // details while the details are still modal.
                        ModalAnswer answer([&](QWidget* modal) {
                            QCoreApplication::processEvents();
                            if (auto* again = qobject_cast<AnswerQuestion*>(modal))
                                answered = again->TextBox_Answer->text();
                            static_cast<QDialog*>(modal)->reject();
                        });
                        QTest::mouseClick(dialog->CommandButton_Answer, Qt::LeftButton);
                        EXPECT_TRUE(answer.answered());
                    });
    // The details opened by "More" report Mode 99. The history page's "More" below reports the
    // same.
    EXPECT_EQ(details.mode, 99);
    EXPECT_EQ(details.term, "beta");
    EXPECT_TRUE(details.answerShown);
    EXPECT_EQ(details.answerCaption, w.CommandButton_Answer->text());
    // The answer dialog opened from the details starts from beta's draft, "Beta".
    EXPECT_EQ(answered, "Beta");
    // After the details close, focus is back on the list they were opened from.
    EXPECT_EQ(w.focusWidget(), w.ListBox_DownloadedQuestions);

    // The clear button asks which questions go; all of them here.
    quint8 mode = 9;
    {
        ModalAnswer answer([&](QWidget* modal) {
            QCoreApplication::processEvents();
            auto* dialog = qobject_cast<ClearDownloadedQues*>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            mode = dialog->Mode;
            // Choosing "clear all" and confirming also drops beta's draft, which is why a second
            // confirmation is answered Yes.
            ClickIndicator(dialog->OptionButton_ClearAll);
            // The draft answer of "beta" goes with it.
            ModalAnswer yes(QMessageBox::Yes);
            QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
            EXPECT_TRUE(yes.answered());
        });
        QTest::mouseClick(w.CommandButton_ClearAll, Qt::LeftButton);
        EXPECT_TRUE(answer.answered());
    }
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(w.ListBox_DownloadedQuestions->topLevelItemCount(), 0);
    EXPECT_TRUE(w.QuestionsToAnswerNode.firstChildElement("question").isNull());
}

// Opening the details follows the selection alone. Three rows in each archive let one row, two
// rows and no row be tried.
TEST_F(DialogWiringTest, TheHistoryPagesOpenTheDetailsOfTheirSelectionOnly) {
    const QString three = Q("1", "one") + Q("2", "two") + Q("3", "three");
    WriteArchive("MyQuestions.xml", three);
    WriteArchive("MyAnswers.xml", three);
    TrevaMain& w = Start();
    ASSERT_EQ(w.ListBox_MyQuestions->topLevelItemCount(), 3);
    ASSERT_EQ(w.ListBox_MyAnswers->topLevelItemCount(), 3);
    w.MultiPage1->setCurrentIndex(2);

    const struct {
        QList<int> selected;
        QStringList rows; // empty: nothing opens
    } cases[] = {{{}, {}}, {{0, 2}, {"one", "three"}}, {{1}, {"two"}}};
    for (const auto& c : cases) {
        Select(w.ListBox_MyQuestions, c.selected);
        // The slot is called directly here. The answers page below is clicked instead.
        const Details questions = OpenDetails([&] { w.CommandButton_ViewSelectedMyQues_Click(); });
        EXPECT_EQ(questions.opened, !c.rows.isEmpty());
        EXPECT_EQ(questions.rows, c.rows);
        if (questions.opened) {
            EXPECT_EQ(questions.mode, 0);
            EXPECT_FALSE(questions.answerShown);
        }
    }

    // A current first row that is not selected is no selection.
    w.MultiPage_MyHistory->setCurrentIndex(1);
    Select(w.ListBox_MyAnswers, {});
    // NoUpdate makes row 0 current without selecting it, so the current row alone must not count
    // as a selection.
    w.ListBox_MyAnswers->setCurrentItem(w.ListBox_MyAnswers->topLevelItem(0), 0,
                                        QItemSelectionModel::NoUpdate);
    EXPECT_FALSE(
        OpenDetails([&] { QTest::mouseClick(w.CommandButton_ViewSelectedMyAns, Qt::LeftButton); }).opened);
    Select(w.ListBox_MyAnswers, {2});
    const Details answers =
        OpenDetails([&] { QTest::mouseClick(w.CommandButton_ViewSelectedMyAns, Qt::LeftButton); });
    // Opened from My answers, the details report Mode 2, where the My questions page gives 0.
    EXPECT_EQ(answers.mode, 2);
    EXPECT_EQ(answers.rows, QStringList{"three"});
    EXPECT_EQ(w.focusWidget(), w.ListBox_MyAnswers);

    // "More" shows the question the page shows, without an answer button.
    w.MultiPage_MyHistory->setCurrentIndex(0);
    // Clicking row 1 makes "two" the question the page shows, which "More" then opens.
    ClickRow(w.ListBox_MyQuestions, 1);
    const Details more = OpenDetails([&] { QTest::mouseClick(w.CommandButton_MoreMyQues, Qt::LeftButton); });
    EXPECT_EQ(more.mode, 99);
    EXPECT_EQ(more.term, "two");
    EXPECT_FALSE(more.answerShown);
}

// The asking page's details button shows its question; a review asked for there opens over the
// details, which it refreshes after sending.
TEST_F(DialogWiringTest, AReviewAskedForInTheDetailsOpensWithTheDetailsAsItsSourceForm) {
    // Only beta carries an answer (r7 by Bert), so its details offer a review.
    WriteArchive(
        "NewQuestions.xml",
        Q("1", "alpha") +
            Q("2", "beta",
              "<answers><answer><reply_id>r7</reply_id><answerer_id>800</answerer_id>"
              "<answerer_name>Bert</answerer_name><answer_term>Beta</answer_term></answer></answers>"));
    TrevaMain& w = Start();
    ClickRow(w.ListBox_Questions, 1);
    // A QPointer turns null if its widget is destroyed. The later comparison with the raw pointer
    // therefore also needs the details dialog to still exist.
    QPointer<QWidget> sourceForm;
    QDomElement reviewed;
    QWidget* detailsDialog = nullptr;
    const Details details =
        OpenDetails([&] { QTest::mouseClick(w.CommandButton_DetailsAsk, Qt::LeftButton); },
                    [&](QuestionDetails* dialog) {
                        detailsDialog = dialog;
                        ASSERT_FALSE(dialog->CommandButton_SendReview->isHidden());
                        ModalAnswer answer([&](QWidget* modal) {
                            QCoreApplication::processEvents();
                            if (auto* review = qobject_cast<SendPeerReview*>(modal)) {
                                // Records the form the review was opened from and the answer it
                                // reviews, before the review is rejected.
                                sourceForm = review->Members.SourceForm;
                                reviewed = review->Members.ActiveAnswerNode;
                            }
                            static_cast<QDialog*>(modal)->reject();
                        });
                        QTest::mouseClick(dialog->CommandButton_SendReview, Qt::LeftButton);
                        EXPECT_TRUE(answer.answered());
                    });
    EXPECT_EQ(details.term, "beta");
    EXPECT_FALSE(details.answerShown);
    // The review's source is the details dialog, not the main window, so the details are the view
    // that is refreshed after sending.
    EXPECT_EQ(sourceForm.data(), detailsDialog);
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(reviewed, "reply_id"), "r7");
}

// Clicks the tab at `index` as the user does.
void ClickTab(QTabWidget* pages, int index) {
    // Clicks the centre of the tab's own rectangle on the bar, as a user would, rather than
    // setting the index.
    QTabBar* bar = pages->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

// The details of a question that the dictionaries and the web found but the service did not:
// each of the two result pages follows its own list, and the link browser opened on a dictionary
// hit starts at that hit's site, though it lists each site once and the hit list each hit.
TEST_F(DialogWiringTest, TheDetailsOfWebResultsWithoutServiceMatchesOpenEachPageAndEachHitsSite) {
    // Each page it serves echoes its request path, so the test can see which site the browser
    // fetched.
    LoopbackHttpServer sites;
    ASSERT_TRUE(sites.listen());
    sites.setHandler([](const LoopbackHttpServer::Request& request) {
        // The handler answers every path, so each hit's site returns a page.
        return LoopbackHttpServer::text("<html><body>" + request.path().toUtf8() + "</body></html>");
    });
    // The sites of the hits are pages of the loopback server.
    const QString results =
        QString("<search_results><internet>"
                "<leo url='SITE/leo'><hit><source>house</source><translation>Haus</translation></hit>"
                "<hit><source>home</source><translation>Heim</translation></hit></leo>"
                "<dictcc url='SITE/dictcc'><hit><source>house</source><translation>Gebaeude</translation>"
                "</hit></dictcc></internet>"
                "<internet_search><results><result><title>House</title><link>SITE/house</link></result>"
                "</results><engines><google url='SITE/google'/></engines></internet_search>"
                "</search_results>")
            .replace("SITE", sites.origin());
    WriteArchive("NewQuestions.xml", Q("1", "house", results));
    TrevaMain& w = Start();
    ClickRow(w.ListBox_Questions, 0);

    // Runs the whole check in both menu languages; the language is put back to 0 after the loop.
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        TextElements::SetCurrentMenuLanguage(language);
        int L = language;
        w.ChangeLang(L);
        QStringList browsed;
        // Requests from earlier rounds stay in the server's log. Only those after this count
        // belong to this round.
        const qsizetype fetchedBefore = sites.requests().size();
        const Details details =
            OpenDetails([&] { QTest::mouseClick(w.CommandButton_DetailsAsk, Qt::LeftButton); },
                        [&](QuestionDetails* dialog) {
                            QTabWidget* pages = dialog->MultiPage_SearchResults;
                            // With no service matches, the service list is empty and its details
                            // button is disabled.
                            EXPECT_EQ(dialog->MultiPage_Results->currentIndex(), 0);
                            EXPECT_EQ(dialog->ListBox_Treva->topLevelItemCount(), 0);
                            EXPECT_FALSE(dialog->CommandButton_TrevaDetails->isEnabled());
                            // The dictionaries' page comes first, with its hits.
                            EXPECT_TRUE(pages->isTabEnabled(0));
                            EXPECT_TRUE(pages->isTabEnabled(1));
                            EXPECT_EQ(pages->currentIndex(), 0);
                            EXPECT_EQ(dialog->ListBox_Internet->topLevelItemCount(), 3);
                            EXPECT_TRUE(dialog->ListBox_Internet->isEnabled());
                            Grab(dialog, "details-web-only-dictionaries");

                            // The web's page opens on a click, with its links.
                            ClickTab(pages, 1);
                            EXPECT_EQ(pages->currentIndex(), 1);
                            EXPECT_TRUE(dialog->ListBox_ResultLinks->isVisible());
                            EXPECT_TRUE(dialog->ListBox_ResultLinks->isEnabled());
                            EXPECT_EQ(dialog->ListBox_ResultLinks->topLevelItemCount(), 1);
                            EXPECT_TRUE(dialog->CommandButton_SpecialViewLinks->isEnabled());
                            Grab(dialog, "details-web-only-links");

                            // The special view of the last hit, the one of the second site.
                            ClickTab(pages, 0);
                            // Row 2 is the third hit, the one dictcc hit after leo's two, so the
                            // browser must start at dictcc's site.
                            ClickRow(dialog->ListBox_Internet, 2);
                            ModalAnswer answer([&](QWidget* modal) {
                                QCoreApplication::processEvents();
                                auto* browser = qobject_cast<MiniBrowser*>(modal);
                                ASSERT_NE(browser, nullptr) << modal->metaObject()->className();
                                // The browser lists each site once. Its selected row names the
                                // site it opened on, "Dictcc".
                                for (QTreeWidgetItem* row : browser->ListBox_Links->selectedItems())
                                    browsed << row->text(0);
                                // The page of that site is the one fetched.
                                EXPECT_TRUE(QTest::qWaitFor(
                                    [&] { return sites.requests().size() > fetchedBefore; }, 5000));
                                for (qsizetype i = fetchedBefore; i < sites.requests().size(); ++i)
                                    browsed << sites.requests()[i].path();
                                browser->reject();
                            });
                            QTest::mouseClick(dialog->CommandButton_SpecialViewSearchResult, Qt::LeftButton);
                            EXPECT_TRUE(answer.answered());
                        });
        EXPECT_TRUE(details.opened);
        // One selected link caption, then the one path fetched: the dictcc site and no other.
        EXPECT_EQ(browsed, QStringList({"Dictcc", "/dictcc"}));
    }
    TextElements::SetCurrentMenuLanguage(0);
}

// "Scheune" was typed and never sent (its local number 9001), "Stall" came from the service (its id
// 9001); My answers holds a service id twice, filed so before it was merged. Each row opens its own
// question alone: a hit deleted there is that question's, and a delete of the row afterwards
// removes that question.
TEST_F(DialogWiringTest, ARowWhoseIdRepeatsOpensAndDeletesItsOwnQuestionOnly) {
    // Every question gets the same two hits, so a hit deleted from the wrong question shows up in
    // the counts.
    const QString hits = "<search_results><internet><leo url='http://leo.example/a'>"
                         "<hit><source>a</source><translation>barn</translation></hit>"
                         "<hit><source>b</source><translation>stable</translation></hit>"
                         "</leo></internet></search_results>";
    // "Scheune" carries 9001 only as a search_id attribute, "Stall" as its treva_id. Both rows
    // show 9001 in column 5.
    WriteArchive("MyQuestions.xml",
                 "<question search_id='9001'><term>Scheune</term><source_lang>deu</source_lang>"
                 "<target_lang>eng</target_lang>" +
                     hits + "</question>" + Q("9001", "Stall", hits));
    WriteArchive("MyAnswers.xml", Q("9001", "Stall", hits) + Q("9001", "Stallung", hits));
    TrevaMain& w = Start();
    w.MultiPage1->setCurrentIndex(2);
    const auto hitCount = [](const QDomElement& question) {
        return int(question.elementsByTagName("hit").size());
    };
    const struct {
        int page;
        QTreeWidget* list;
        QPushButton* view;
        QPushButton* remove;
        // Bound to the window's own node members, so each case reads the body the window currently
        // holds.
        const QDomElement& body;
        QStringList terms;
    } cases[] = {
        {0,
         w.ListBox_MyQuestions,
         w.CommandButton_ViewSelectedMyQues,
         w.CommandButton_DeleteMyQues,
         w.MyQuestionsNode,
         {"Scheune", "Stall"}},
        {1,
         w.ListBox_MyAnswers,
         w.CommandButton_ViewSelectedMyAns,
         w.CommandButton_DeleteMyAns,
         w.MyAnswersNode,
         {"Stall", "Stallung"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list->objectName().toStdString());
        w.MultiPage_MyHistory->setCurrentIndex(c.page);
        // Taken before any delete, so both questions can still be checked once the second one is
        // removed.
        const QDomElement first = c.body.firstChildElement("question");
        const QDomElement second = first.nextSiblingElement("question");
        ASSERT_EQ(Column(c.list, 5), QStringList({"9001", "9001"}));

        // Row 1 is opened first. If the question were found by id alone, that row would show the
        // first question's term instead of its own.
        for (int row : {1, 0}) {
            Select(c.list, {row});
            const Details details = OpenDetails([&] { QTest::mouseClick(c.view, Qt::LeftButton); });
            EXPECT_EQ(details.rows, QStringList{c.terms[row]}) << row;
            EXPECT_EQ(details.term, c.terms[row]) << row;
        }

        // Deletes the first hit from the second question's details. The second question drops from
        // 2 hits to 1 and the first keeps both.
        Select(c.list, {1});
        OpenDetails([&] { QTest::mouseClick(c.view, Qt::LeftButton); },
                    [&](QuestionDetails* dialog) {
                        ClickTab(dialog->MultiPage_Results, 0);
                        ClickTab(dialog->MultiPage_SearchResults, 0);
                        ClickRow(dialog->ListBox_Internet, 0);
                        QTest::mouseClick(dialog->CommandButton_DeleteInternet, Qt::LeftButton);
                    });
        EXPECT_EQ(hitCount(first), 2);
        EXPECT_EQ(hitCount(second), 1);

        {
            // Row 1 is still selected from above, so the confirmed delete must remove the second
            // question. It is detached from the body and the first stays first.
            ModalAnswer yes(QMessageBox::Yes);
            QTest::mouseClick(c.remove, Qt::LeftButton);
            ASSERT_TRUE(yes.answered());
        }
        EXPECT_TRUE(second.parentNode().isNull());
        EXPECT_EQ(c.body.firstChildElement("question"), first);
        EXPECT_EQ(Column(c.list, 0), QStringList{c.terms[0]});
    }
}

// Every text of the question and the span beside the answerer show whole in `dialog`; the controls
// of each line of the question stand beside, not over, each other, and inside the frame.
void ExpectQuestionTextsWhole(QuestionWindow* dialog, const std::string& where) {
    // Where the asker is shown as a button, the button takes the box's place on the line and in
    // the checks.
    QWidget* asker = dialog->CommandButton_ViewAsker->isHidden()
                         ? static_cast<QWidget*>(dialog->TextBox_Asker)
                         : dialog->CommandButton_ViewAsker;
    for (QLineEdit* box :
         {dialog->TextBox_Asker, dialog->TextBox_TimeAsked, dialog->TextBox_Term, dialog->TextBox_SourceLang,
          dialog->TextBox_TargetLang, dialog->TextBox_Field, dialog->TextBox_SpecificFields,
          dialog->TextBox_ExplanationLang, dialog->TextBox_Level, dialog->TextBox_TimeAnswer}) {
        // The asker's box shows only where no button covers it.
        if (box->isVisibleTo(dialog) && (box != dialog->TextBox_Asker || asker == box)) {
            EXPECT_TRUE(ShowsWholeText(box))
                << box->objectName().toStdString() << " \"" << box->text().toStdString() << "\" "
                << box->width() << " px, " << where;
        }
    }
    // The lines of the question, left to right.
    const QList<QList<QWidget*>> lines = {
        {dialog->Label_Asker, asker, dialog->CommandButton_AskerHistory, dialog->TextBox_TimeAsked},
        {dialog->Label_Languages, dialog->TextBox_SourceLang, dialog->Label_gt, dialog->TextBox_TargetLang},
        {dialog->Label_Field, dialog->TextBox_Field, dialog->Label_SpecificFields,
         dialog->TextBox_SpecificFields},
        {dialog->Label_ExplanationLang, dialog->TextBox_ExplanationLang, dialog->Label_Level,
         dialog->TextBox_Level},
    };
    // Every control of a line must end at or before this right edge of the frame's contents.
    const int frameRight = dialog->Frame_Details->contentsRect().right();
    for (const QList<QWidget*>& line : lines) {
        const QWidget* before = nullptr;
        // A null entry or a hidden control is skipped. The next visible control is then compared
        // with the last visible one before it.
        for (QWidget* control : line) {
            // The history twin has no history buttons.
            if (control == nullptr || !control->isVisibleTo(dialog))
                continue;
            const std::string name = control->objectName().toStdString();
            // A label passes when the advance of its whole caption fits its contents width.
            if (auto* label = qobject_cast<QLabel*>(control)) {
                EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()),
                          label->contentsRect().width())
                    << name << " " << where;
            }
            if (before != nullptr) {
                // right() is the last pixel column, so strict inequality means no shared pixel.
                // Example: x 10 and width 50 give right 59, so the next control must start at 60
                // or beyond.
                EXPECT_LT(before->geometry().right(), control->x())
                    << before->objectName().toStdString() << " overlaps " << name << ", " << where;
            }
            EXPECT_LE(control->geometry().right(), frameRight) << name << " " << where;
            before = control;
        }
    }
}

// Runs `body` at the design type and at one half larger, each in English and German, with the
// window captioned in the language; then puts type and language back.
void InEachTypeAndLanguage(
    TrevaMain& window,
    const std::function<void(int language, double scale, const std::string& where)>& body) {
    // Captured once, so each scale is taken from the design size rather than from the previous
    // pass.
    const QFont designFont = QApplication::font();
    for (double scale : {1.0, 1.5}) {
        QFont font = designFont;
        // Example: a 9 pt design font becomes 13.5 pt at scale 1.5.
        font.setPointSizeF(designFont.pointSizeF() * scale);
        QApplication::setFont(font);
        // Two scales times two languages: `body` runs four times, and the window is recaptioned
        // each time.
        for (int language : {0, 1}) {
            TextElements::SetCurrentMenuLanguage(language);
            int L = language;
            window.ChangeLang(L);
            body(language, scale,
                 "language " + std::to_string(language) + ", scale " + std::to_string(scale));
        }
    }
    // Font and language are put back so later tests start at the design type in English.
    QApplication::setFont(designFont);
    TextElements::SetCurrentMenuLanguage(0);
}

// Every text of the question and of its answer shows whole, at the design size and at an enlarged
// font, in either language: the field, the dates and the span beside the answerer, and the labels
// that take the window's longer captions; for one question and for several, sent or only
// searched. Each text stands beside, not over, the others of its line, and inside the frame.
TEST_F(DialogWiringTest, TheDetailsShowEveryTextWholeInEitherLanguageAndEnlarged) {
    // This year's dates name the whole month.
    const QString year = QString::number(QDate::currentDate().year());
    // Carries an asker, field, level, explanation language, special field and a dated answer,
    // giving the longest texts. `older` has fewer fields and a date from another year.
    const QString answered =
        "<asker_id>77</asker_id><asker_name>Asker</asker_name><time_asked>" + year +
        "-09-23 10:00:00</time_asked><field>1</field><level>pro</level>"
        "<explanation_lang>eng</explanation_lang><special_field>pumps</special_field>"
        "<answers><answer><reply_id>r1</reply_id><answerer_id>800</answerer_id>"
        "<answerer_name>Bert</answerer_name><time_posted>" +
        year + "-09-24 11:30:00</time_posted><answer_term>Alpha</answer_term></answer></answers>";
    const QString older = "<time_asked>2004-02-03 10:00:00</time_asked><field>6</field>"
                          "<explanation_lang>deu</explanation_lang>";
    WriteArchive("QuestionsToAnswer.xml", Q("1", "alpha", answered) + Q("2", "beta", older));
    WriteArchive("MyQuestions.xml", Q("3", "gamma", answered) + Q("4", "delta", older));
    // Only searched: a search_id and time_searched, no treva_id and no answers.
    WriteArchive("NewQuestions.xml", "<question><search_id>5</search_id><term>epsilon</term>"
                                     "<source_lang>deu</source_lang><target_lang>eng</target_lang>"
                                     "<time_searched>" +
                                         year + "-09-23 10:00:00</time_searched><field>4</field></question>");
    TrevaMain& w = Start();
    // Runs in order. "answering-2" relies on "answering-1" having brought the answering page to
    // the front.
    const struct {
        const char* name;
        std::function<void()> open;
    } openings[] = {
        {"answering-1",
         [&] {
             w.MultiPage1->setCurrentIndex(1);
             ClickRow(w.ListBox_DownloadedQuestions, 0);
             QTest::mouseClick(w.CommandButton_MoreQuesToAns, Qt::LeftButton);
         }},
        {"answering-2",
         [&] {
             ClickRow(w.ListBox_DownloadedQuestions, 1);
             QTest::mouseClick(w.CommandButton_MoreQuesToAns, Qt::LeftButton);
         }},
        {"searched",
         [&] {
             w.MultiPage1->setCurrentIndex(0);
             // Picked again at once, the row would open its details by itself.
             if (w.ListBox_Questions->currentItem() == nullptr)
                 ClickRow(w.ListBox_Questions, 0);
             QTest::mouseClick(w.CommandButton_DetailsAsk, Qt::LeftButton);
         }},
        {"my-questions",
         [&] {
             w.MultiPage1->setCurrentIndex(2);
             // Two rows selected, so these details show several questions.
             Select(w.ListBox_MyQuestions, {0, 1});
             w.CommandButton_ViewSelectedMyQues_Click();
         }},
    };
    InEachTypeAndLanguage(w, [&](int language, double scale, const std::string& inType) {
        for (const auto& opening : openings) {
            const std::string where = std::string(opening.name) + ", " + inType;
            const Details details = OpenDetails(opening.open, [&](QuestionDetails* dialog) {
                // The second results page is brought to the front before the texts are measured.
                // processEvents lets it lay out first.
                dialog->MultiPage_Results->setCurrentIndex(1);
                QCoreApplication::processEvents();
                ExpectQuestionTextsWhole(dialog, where);
                // The details label must carry the same caption as the window's label of that name
                // in the current language.
                EXPECT_EQ(dialog->Label_ExplanationLang->text(),
                          NamedControls::Caption(w.findChild<QWidget*>("Label_ExplanationLang")));
                Grab(dialog, QString("details-%1-%2-%3").arg(opening.name).arg(language).arg(scale));
            });
            EXPECT_TRUE(details.opened) << where;
        }
    });
}

// The history twin arranges its one question only once it shows, over lines already fitted to
// its design for several: the arranged lines show their texts whole and apart all the same.
TEST_F(DialogFactoryTest, TheHistoryDetailsOfOneQuestionShowEveryTextWhole) {
    // One question with every field filled and one dated answer, shown in the history details
    // alone.
    QDomDocument doc =
        Xml("<treva><body><question><treva_id>9</treva_id><term>heart</term><source_lang>eng</source_lang>"
            "<target_lang>deu</target_lang><field>1</field><level>easy</level>"
            "<explanation_lang>deu</explanation_lang><time_asked>2004-09-03 10:00:00</time_asked>"
            "<asker_id>5</asker_id><asker_name>Eve</asker_name><answers><answer><reply_id>r1</reply_id>"
            "<answer_term>Herz</answer_term><answerer_name>Bert</answerer_name>"
            "<time_posted>2004-09-04 11:30:00</time_posted></answer></answers></question></body></treva>");
    HistoryQuestionDetailsMembers match;
    match.SourceDOM = doc;
    match.ActiveQuestionNode = DOM_XML_parser::GetXMLNode(doc.documentElement(), "body/question");
    InEachTypeAndLanguage(*main, [&](int language, double scale, const std::string& where) {
        ModalAnswer answer([&](QWidget* modal) {
            QCoreApplication::processEvents();
            auto* dialog = qobject_cast<HistoryQuestionDetails*>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            // With a single question, the list of questions is hidden and the lines are arranged
            // for one question.
            ASSERT_TRUE(dialog->ListBox_Questions->isHidden()) << where;
            ExpectQuestionTextsWhole(dialog, where);
            Grab(dialog, QString("history-details-%1-%2").arg(language).arg(scale));
            dialog->reject();
        });
        // Opened through the opener directly, in each of the four type and language passes.
        main->Dialogs()->ShowHistoryQuestionDetails(match);
        EXPECT_TRUE(answer.answered()) << where;
    });
}

} // namespace
