/*
 * Checks that the main window wires its text views, the content viewer, the web result actions,
 * the account and history accessors, and the asking page to the presentation code. Start writes a
 * new-questions database holding the given question elements. It then builds the window with the
 * recording dialog opener, initializes it, shows it and waits until it is active. Each test drives
 * the real widgets with QTest clicks, or answers a modal through ModalAnswer. It then reads what
 * the RecordingDialogs fixture member logged, or what the widgets show. TearDown destroys the
 * window before it resets the shared Constants state, so no test sees another's window or account
 * values.
 */
#include "mainwindow/TrevaMain.h"

#include "common/Directories.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "platform/DesktopServices.h"
#include "platform/UnbrokenRuns.h"
#include "presentation/AnswerRendering.h"
#include "presentation/CodeLabels.h"
#include "presentation/QuestionRendering.h"
#include "presentation/SearchResultActions.h"
#include "presentation/SearchResultLists.h"
#include "presentation/TextView.h"
#include "service/Constants.h"
#include "tests/presentation/PresentationFakes.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TrevaTest.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Miscelleanous;

// Fixture that owns the window under test, the dialog recorder it opens dialogs through, and the
// question documents the tests' link commands point into.
class PresentationWiring : public TrevaTest {
protected:
    // The window is destroyed first, then Constants and the base fixture are reset, so account
    // values a test set through Constants::Account() do not reach the next test.
    void TearDown() override {
        main.reset();
        Constants::ResetState();
        TrevaTest::TearDown();
    }

    // The window started as the program starts it, with these new questions, and shown.
    TrevaMain& Start(const QString& newQuestions = QString()) {
        // The database body is just the given question elements; with the default empty string the
        // window starts with no new questions.
        writeFile(
            Directories::GetDatabasePath("NewQuestions.xml"),
            ("<?xml version=\"1.0\"?><treva><header><type>Treva questions database</type></header><body>" +
             newQuestions + "</body></treva>")
                .toUtf8());
        main = std::make_unique<TrevaMain>();
        // A welcome time of zero seconds keeps start-up from holding the test on the welcome.
        main->TestHooks.WelcomeSeconds = 0;
        // The field list filler and the dialog opener are set before UserForm_Initialize, because
        // initialization fills ComboBox_Field through them; FieldListHoldsThePresentationsLabels
        // expects eight entries after Start.
        main->SetFieldListFiller(&Miscelleanous::FillFieldList);
        main->SetDialogOpener(&dialogs);
        main->UserForm_Initialize();
        main->show();
        // Mouse clicks and focus changes in the tests need an active window; EXPECT rather than
        // ASSERT because the helper has to return the window.
        QApplication::setActiveWindow(main.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
        return *main;
    }

    // Logs each dialog the window asks to open (moreInfos, reviews, miniBrowsers) instead of
    // showing it.
    RecordingDialogs dialogs;
    std::unique_ptr<TrevaMain> main;
    // Holds the question documents whose root elements the links refer to, for the whole test.
    QList<QDomDocument> questions;
};

// Brings the page holding `control` to the front, enabled (a results area without results or
// answers disables its pages), and shows the frames around it that the page's view mode hid.
void ShowPageOf(QWidget* control) {
    // Walks from the control up to the top widget; at each level it either makes the child the
    // current page of a stacked widget and enables it, or shows a frame that is hidden within its
    // parent.
    for (QWidget* w = control; w->parentWidget() != nullptr; w = w->parentWidget()) {
        if (auto* pages = qobject_cast<QStackedWidget*>(w->parentWidget())) {
            pages->setCurrentWidget(w);
            w->setEnabled(true);
        } else if (!w->isVisibleTo(w->parentWidget()))
            w->show();
    }
    // Lets pending layout and show events run, so the visibility assertion sees the final state.
    QApplication::processEvents();
    ASSERT_TRUE(control->isVisible()) << control->objectName().toStdString();
}

// Where character `position` of `view` stands on the screen, in its viewport.
QPoint PointOf(TextView* view, int position) {
    QTextCursor cursor(view->document());
    cursor.setPosition(position);
    // cursorRect is a thin caret rectangle at the character's left edge; moving 2 pixels right
    // puts the click inside that character rather than on the boundary with the one before it.
    return view->cursorRect(cursor).center() + QPoint(2, 0);
}

// Each of the eight views must run its own link, on its own question, and not a link belonging to
// another view.
TEST_F(PresentationWiring, AClickInEachViewRunsThatViewsOwnLink) {
    Start();
    const QList<TextView*> views{main->TextBox_QuestionNewQues,   main->TextBox_AnswerAsk,
                                 main->TextBox_QuestionQuesToAns, main->TextBox_AnswerQuesToAns,
                                 main->TextBox_QuestionMyQues,    main->TextBox_AnswerMyQues,
                                 main->TextBox_QuestionMyAns,     main->TextBox_AnswerMyAns};
    // Each view gets a link on its third line, acting on a question named after the view.
    for (int i = 0; i < views.size(); ++i) {
        ASSERT_NE(views[i], nullptr) << i;
        // The question's term is the view's object name, so the recorded dialog shows which view's
        // link ran.
        questions << Xml(QString("<question><term>%1</term></question>").arg(views[i]->objectName()));
        TextCommand link;
        link.Start = 12;
        link.End = 25;
        link.Action = Actions::SendInfo;
        link.QuestionNode = questions.last().documentElement();
        // The link is the second command in the list, after a default-constructed one, and spans
        // positions 12 to 25.
        views[i]->SetContent("first line\rsecond\r[SEND INFO] text", {TextCommand(), link});
    }
    for (TextView* view : views) {
        ShowPageOf(view);
        // A click outside the link does nothing, one on it opens the dialog.
        const int before = int(dialogs.moreInfos.size());
        // Position 2 lies outside the 12 to 25 span, so this click must record no dialog.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, PointOf(view, 2));
        EXPECT_EQ(int(dialogs.moreInfos.size()), before) << view->objectName().toStdString();
        // Position 20 lies inside the 12 to 25 span, so exactly one MoreInfo dialog is recorded,
        // in "NewInfo" mode for a SendInfo link.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, PointOf(view, 20));
        ASSERT_EQ(int(dialogs.moreInfos.size()), before + 1) << view->objectName().toStdString();
        EXPECT_EQ(dialogs.moreInfos.last().ActiveQuestionNode.firstChildElement("term").text(),
                  view->objectName());
        EXPECT_EQ(dialogs.moreInfos.last().Mode, "NewInfo");
    }
}

TEST_F(PresentationWiring, DoubleClickShowsTheViewWithItsLinksInTheViewer) {
    Start();
    // The member (100) is not the asker (200), and for such a member the rendering ends the
    // question view with a [REQUEST INFO] link, which the assert below checks.
    Constants::Account().ServiceUserId = "100";
    Constants::Account().ServiceUserLevel = "3";
    const QDomDocument doc = Xml("<question><asker_id>200</asker_id><asker_name>Bea</asker_name>"
                                 "<time_asked>2004-05-03 10:00:00</time_asked><term>heart</term></question>");
    QString source, target;
    BuildQuestionRichText(*main, doc.documentElement(), doc, main->TextBox_AskerQuesToAns,
                          main->TextBox_TimeAskedQuesToAns, main->TextBox_InfoQuesToAns,
                          main->TextBox_QuestionQuesToAns, main->TextBox_GlossaryEntryQuesToAns, 123, source,
                          target, main->CommandButton_ViewAskerQuesToAns);
    TextView* view = main->TextBox_QuestionQuesToAns;
    ASSERT_TRUE(view->Text().endsWith("[REQUEST INFO]"));
    ShowPageOf(view);

    QString title, shown;
    // The callback runs while the viewer is modal inside the double click: it reads the title and
    // text, clicks 3 characters before the end (inside the 14-character "[REQUEST INFO]"), then
    // closes the viewer with Escape.
    ModalAnswer viewer([&](QWidget* modal) {
        title = modal->windowTitle();
        auto* box = modal->findChild<TextView*>("TextBox_Content");
        shown = box->Text();
        // The link clicked in the viewer acts on the same question.
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, PointOf(box, int(shown.size()) - 3));
        ModalAnswer::pressKey(modal, Qt::Key_Escape);
    });
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, PointOf(view, 2));
    // Fails if no modal opened, which would leave title and shown empty.
    ASSERT_TRUE(viewer.answered());
    EXPECT_EQ(title, "Content");
    EXPECT_EQ(shown, view->Text());
    // The one MoreInfo record comes from the viewer's link: "Request" mode, the same question
    // element, and the main window as its parent.
    ASSERT_EQ(dialogs.moreInfos.size(), 1);
    EXPECT_EQ(dialogs.moreInfos[0].Mode, "Request");
    EXPECT_EQ(dialogs.moreInfos[0].ActiveQuestionNode, doc.documentElement());
    EXPECT_EQ(dialogs.moreInfos[0].Dialog, main.get());
}

// The content viewer shows a view for reading it whole: a name of which the view shows the first
// part stands there whole, and the links after it run in the viewer as in the view.
TEST_F(PresentationWiring, DoubleClickShowsEveryFieldOfTheViewWholeInTheViewer) {
    Start();
    Constants::Account().ServiceUserId = "100";
    Constants::Account().ServiceUserLevel = "3";
    // A name longer than three line bounds, so the view shows only its first part while the viewer
    // must show all of it.
    const QString name = "Bea" + QString("x").repeated(3 * ShownText::LineBound);
    const QDomDocument doc = Xml("<question><asker_id>200</asker_id><asker_name>" + name +
                                 "</asker_name><time_asked>2004-05-03 10:00:00</time_asked><term>heart</term>"
                                 "<answers><answer><answerer_id>300</answerer_id><answerer_name>" +
                                 name +
                                 "</answerer_name><answer_term>Herz</answer_term></answer></answers>"
                                 "</question>");
    const QDomElement question = doc.documentElement();
    const QDomElement answer = question.firstChildElement("answers").firstChildElement();
    QString source, target;
    BuildQuestionRichText(*main, question, doc, nullptr, nullptr, nullptr, main->TextBox_QuestionQuesToAns,
                          nullptr, 123, source, target, nullptr);
    BuildAnswerRichText(*main, doc, question, answer, {answer}, nullptr, nullptr,
                        main->TextBox_AnswerQuesToAns, "eng", "deu", nullptr);
    // Each case names the link to click in the viewer and the recorder list it should grow; the
    // other list pointer stays null and is never read.
    const struct {
        TextView* view;
        const char* link;
        const QList<MoreInfoMembers>* moreInfos;
        const QList<SendPeerReviewMembers>* reviews;
    } cases[] = {
        {main->TextBox_QuestionQuesToAns, "[REQUEST INFO]", &dialogs.moreInfos, nullptr},
        {main->TextBox_AnswerQuesToAns, "[SEND REVIEW]", nullptr, &dialogs.reviews},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        ASSERT_FALSE(c.view->Text().contains(name)) << "the view shows the first part of the name";
        ShowPageOf(c.view);
        QString shown;
        ModalAnswer viewer([&](QWidget* modal) {
            auto* box = modal->findChild<TextView*>("TextBox_Content");
            shown = box->Text();
            // indexOf returns -1 when the link is missing; then nothing is clicked and the count
            // check below fails, instead of a click landing at a wrong position.
            const int link = int(shown.indexOf(c.link));
            if (link > 0)
                QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, PointOf(box, link + 2));
            ModalAnswer::pressKey(modal, Qt::Key_Escape);
        });
        // Count taken before the double click, so each case checks only the dialog its own link
        // opened.
        const qsizetype opened = c.moreInfos ? c.moreInfos->size() : c.reviews->size();
        QTest::mouseDClick(c.view->viewport(), Qt::LeftButton, {}, PointOf(c.view, 2));
        ASSERT_TRUE(viewer.answered());
        EXPECT_TRUE(shown.startsWith("[" + name + "]")) << shown.left(40).toStdString();
        EXPECT_EQ(c.moreInfos ? c.moreInfos->size() : c.reviews->size(), opened + 1);
    }
    // Over both cases, each link opened exactly one dialog, on the question and on the answer
    // respectively.
    ASSERT_EQ(dialogs.moreInfos.size(), 1);
    EXPECT_EQ(dialogs.moreInfos[0].ActiveQuestionNode, question);
    ASSERT_EQ(dialogs.reviews.size(), 1);
    EXPECT_EQ(dialogs.reviews[0].ActiveAnswerNode, answer);
}

// The viewer bounds each field on its own: a name longer than all the viewer shows takes its
// share, and the term, the context, the answer and the links after it are shown and work.
TEST_F(PresentationWiring, AHugeNameLeavesEveryOtherFieldOfTheViewInTheViewer) {
    Start();
    Constants::Account().ServiceUserId = "100";
    Constants::Account().ServiceUserLevel = "3";
    // At twice ShownText::Bound, the name alone is longer than the whole viewer may show.
    const QString name = "Bea" + QString("x").repeated(2 * ShownText::Bound);
    const QDomDocument doc =
        Xml("<question><asker_id>200</asker_id><asker_name>" + name +
            "</asker_name><time_asked>2004-05-03 10:00:00</time_asked><term>heart</term>"
            "<context>the beating heart of the town</context><answers><answer><answerer_id>300</answerer_id>"
            "<answerer_name>" +
            name +
            "</answerer_name><answer_term>Herz</answer_term><answer_explanation>as in the body"
            "</answer_explanation></answer></answers></question>");
    const QDomElement question = doc.documentElement();
    const QDomElement answer = question.firstChildElement("answers").firstChildElement();
    QString source, target;
    BuildQuestionRichText(*main, question, doc, nullptr, nullptr, nullptr, main->TextBox_QuestionQuesToAns,
                          nullptr, 123, source, target, nullptr);
    BuildAnswerRichText(*main, doc, question, answer, {answer}, nullptr, nullptr,
                        main->TextBox_AnswerQuesToAns, "eng", "deu", nullptr);
    const struct {
        TextView* view;
        QStringList fields;
        const char* link;
        const QList<MoreInfoMembers>* moreInfos;
        const QList<SendPeerReviewMembers>* reviews;
    } cases[] = {
        {main->TextBox_QuestionQuesToAns,
         {"heart", "the beating heart of the town"},
         "[REQUEST INFO]",
         &dialogs.moreInfos,
         nullptr},
        {main->TextBox_AnswerQuesToAns,
         {"Herz", "as in the body"},
         "[SEND REVIEW]",
         nullptr,
         &dialogs.reviews},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        ShowPageOf(c.view);
        QString shown;
        ModalAnswer viewer([&](QWidget* modal) {
            auto* box = modal->findChild<TextView*>("TextBox_Content");
            // Reads the document's plain text, whose line breaks are the "\n" that the field
            // checks below look for.
            shown = box->toPlainText();
            const int link = int(shown.indexOf(c.link));
            if (link > 0)
                QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, PointOf(box, link + 2));
            ModalAnswer::pressKey(modal, Qt::Key_Escape);
        });
        const qsizetype opened = c.moreInfos ? c.moreInfos->size() : c.reviews->size();
        QTest::mouseDClick(c.view->viewport(), Qt::LeftButton, {}, PointOf(c.view, 2));
        ASSERT_TRUE(viewer.answered());
        // The name's first part, as much of it as leaves room for the rest.
        EXPECT_TRUE(shown.startsWith("[Bea" + QString("x").repeated(ShownText::LineBound)))
            << shown.left(40).toStdString();
        // However long the name, the viewer's text stays within ShownText::Bound.
        EXPECT_LE(shown.size(), ShownText::Bound);
        // Each field must stand on a line of its own, either between two line breaks or as the
        // last line.
        for (const QString& field : c.fields)
            EXPECT_TRUE(shown.contains("\n" + field + "\n") || shown.endsWith("\n" + field))
                << field.toStdString();
        EXPECT_EQ(c.moreInfos ? c.moreInfos->size() : c.reviews->size(), opened + 1);
    }
}

TEST_F(PresentationWiring, DoubleClickShowsASingleFieldReadOnlyUnderTheCaptionOfTheMoment) {
    Start();
    main->TextBox_Term->setText("heart murmur");
    main->TextBox_Explanation->setPlainText("line one\nline two");
    struct Case {
        QWidget* field;
        QWidget* clicked;
        int language;
        QString text, caption;
    };
    const QList<Case> cases{
        {main->TextBox_Term, main->TextBox_Term, 0, "heart murmur", "Content"},
        {main->TextBox_Explanation, main->TextBox_Explanation->viewport(), 1, "line one\nline two", "Inhalt"},
    };
    for (const Case& c : cases) {
        // Menu language 0 gives the caption "Content", 1 gives "Inhalt"; the viewer takes its
        // caption from the language current when it opens.
        TextElements::SetCurrentMenuLanguage(c.language);
        ShowPageOf(c.field);
        QString title, shown;
        bool readOnly = false;
        ModalAnswer viewer([&](QWidget* modal) {
            title = modal->windowTitle();
            auto* box = modal->findChild<TextView*>("TextBox_Content");
            shown = box->Text();
            readOnly = box->isReadOnly();
            ModalAnswer::pressKey(modal, Qt::Key_Escape);
        });
        // A single-line box takes the double click itself, while the multi-line explanation takes
        // it on its viewport.
        QTest::mouseDClick(c.clicked, Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_TRUE(viewer.answered()) << c.field->objectName().toStdString();
        EXPECT_EQ(title, c.caption);
        EXPECT_EQ(shown, c.text);
        EXPECT_TRUE(readOnly);
    }
    // The menu language is not reset in TearDown, so it is restored to 0 here.
    TextElements::SetCurrentMenuLanguage(0);
}

// The result lists' actions work on the window: the mini browser opens through the window's
// dialogs over the window's one browser control, and a result shown in the browser goes only
// to the allow-listed opener.
TEST_F(PresentationWiring, ResultActionsOnAPageListReachTheWindow) {
    Start();
    QStringList opened;
    // The handler records each address it is asked to open and reports success, so nothing is
    // launched.
    DesktopServices::SetUrlHandler([&](const QUrl& url) {
        opened << url.toString();
        return true;
    });
    // Three results: an https address, a www address with surrounding spaces, and a file: address.
    const QDomDocument doc = Xml("<question><search_results><internet_search><results>"
                                 "<result><link>https://one.example.org/a</link></result>"
                                 "<result><link> www.two.example.org/b </link></result>"
                                 "<result><link>file:///etc/passwd</link></result>"
                                 "</results></internet_search></search_results></question>");
    const QDomElement question = doc.documentElement();
    QTreeWidget* list = main->ListBox_ResultLinksQuesToAns;
    Miscelleanous::FillWebResultLists(QString(), question.firstChildElement().firstChildElement(), list,
                                      nullptr);
    ASSERT_EQ(list->topLevelItemCount(), 3);

    list->setCurrentItem(list->topLevelItem(1));
    // Opened twice: two mini browser records, but still only one WebBrowser child on the window.
    ShowWebResultsInMiniBrowser(*main, list, question);
    ShowWebResultsInMiniBrowser(*main, list, question);
    ASSERT_EQ(dialogs.miniBrowsers.size(), 2);
    // StartIndex is the row of the current item, 1.
    EXPECT_EQ(dialogs.miniBrowsers[1].StartIndex, 1);
    EXPECT_EQ(dialogs.miniBrowsers[1].ResultsNode.tagName(), "results");
    EXPECT_EQ(main->findChildren<QWidget*>("WebBrowser", Qt::FindDirectChildrenOnly).size(), 1);

    {
        // Yes answers the confirmation for row 1, whose trimmed address opens with http: in front.
        ModalAnswer yes(QMessageBox::Yes);
        ViewWebResultInBrowser(list, question);
        EXPECT_TRUE(yes.answered());
    }
    list->setCurrentItem(list->topLevelItem(2));
    {
        MessageBoxRecorder boxes(QMessageBox::Yes);
        ViewWebResultInBrowser(list, question);
        // For the file: row, two message boxes appear, and the second names the address; nothing
        // is opened.
        ASSERT_EQ(boxes.texts.size(), 2);
        EXPECT_TRUE(boxes.texts[1].contains("file:///etc/passwd")) << boxes.texts[1].toStdString();
    }
    // Drops the handler before the check, so no later code reaches the captured list.
    DesktopServices::SetUrlHandler({});
    // The trimmed address opens; "file:" does not, and is named.
    EXPECT_EQ(opened, QStringList({"http://www.two.example.org/b"}));
}

TEST_F(PresentationWiring, AccountTeamsScaleAndHistoryDocuments) {
    Start();
    Constants::Account().ServiceUserId = "42";
    Constants::Account().ServiceUserLevel = "1";
    Constants::Account().ServiceIsMod = true;
    const MemberAccount account = main->Account();
    EXPECT_EQ(account.UserId, "42");
    EXPECT_EQ(account.UserLevel, "1");
    EXPECT_TRUE(account.IsMod);
    EXPECT_FALSE(account.IsAdmin);
    EXPECT_EQ(main->TeamsNode(), main->TrevaGroupsNode);

    // Resizing to 1.5 times the height of the first control position should give a window scale of
    // 1.5, within 0.01.
    const double designHeight = main->ControlPositions().first().Height;
    main->resize(main->width(), int(designHeight * 1.5));
    EXPECT_NEAR(main->WindowScale(), 1.5, 0.01);

    // Builds the voters-answers history document in memory; releasing the history documents must
    // clear it again.
    main->CheckDOMAndMake(main->HistoryDocument(HistoryKind::VotersAnswers), "temporary", "1.0", QString());
    EXPECT_FALSE(main->DOMVotersAnswers.isNull());
    main->ReleaseHistoryDocuments();
    EXPECT_TRUE(main->DOMVotersAnswers.isNull());
}

TEST_F(PresentationWiring, AskingPageShowsTheRenderedQuestionAndItsAnswers) {
    // A searched question with no search results and field 3, with two answers; only the first has
    // a grade and an answerer name.
    Start("<question><term>house</term><source_lang>eng</source_lang><target_lang>deu</target_lang>"
          "<searched>1</searched><charset>utf-16</charset><field>3</field>"
          "<term_gloss>house</term_gloss><answer_term_gloss>Haus</answer_term_gloss>"
          "<answers><answer><answerer_id>7</answerer_id><answerer_name>Bea</answerer_name>"
          "<answer_term>Haus</answer_term><charset>utf-16</charset><grade>4</grade></answer>"
          "<answer><answerer_id>8</answerer_id><answer_term>Heim</answer_term><charset>utf-16</charset></"
          "answer>"
          "</answers></question>");
    // Making the row current and selected is what fills the question view and the answer list.
    main->ListBox_Questions->setCurrentItem(main->ListBox_Questions->topLevelItem(0));
    main->ListBox_Questions->topLevelItem(0)->setSelected(true);
    const QString text = main->TextBox_QuestionNewQues->Text();
    EXPECT_TRUE(text.startsWith("Searched - no results\r")) << text.toStdString();
    EXPECT_TRUE(text.contains("English > German (Medical) []")) << text.toStdString();
    ASSERT_EQ(main->ListBox_AnswersAsk->topLevelItemCount(), 2);
    // The first answer row is marked "=>", shows the term "Haus", and is made current.
    EXPECT_EQ(main->ListBox_AnswersAsk->topLevelItem(0)->text(0), "=>");
    EXPECT_EQ(main->ListBox_AnswersAsk->topLevelItem(0)->text(2), "Haus");
    EXPECT_EQ(main->ListBox_AnswersAsk->topLevelItem(1)->text(3), "8");
    EXPECT_EQ(main->ListBox_AnswersAsk->currentItem(), main->ListBox_AnswersAsk->topLevelItem(0));

    // The glossary entry at the view's foot, and no entry control showing between the two.
    QLineEdit* glossary = main->TextBox_GlossaryEntryNewQues;
    EXPECT_TRUE(glossary->isVisible());
    EXPECT_EQ(glossary->text(), "house  >  Haus");
    const QRect view = main->TextBox_QuestionNewQues->geometry();
    EXPECT_LT(view.bottom(), glossary->y());
    // Samples the view's centre column every 2 pixels down to the glossary's bottom; each widget
    // hit must be the glossary, the view, or a child of the view such as its viewport.
    for (int y = view.top(); y < glossary->geometry().bottom(); y += 2) {
        const QWidget* shown = main->Frame_Question->childAt(view.center().x(), y);
        ASSERT_TRUE(shown == glossary ||
                    (shown != nullptr && shown->parentWidget() == main->TextBox_QuestionNewQues) ||
                    shown == main->TextBox_QuestionNewQues)
            << y << " " << (shown ? shown->objectName().toStdString() : "nothing");
    }
}

TEST_F(PresentationWiring, FieldListHoldsThePresentationsLabels) {
    // German is saved as the menu language before Start, so the field list is filled in German and
    // item 2 reads "Medizin".
    EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguage", "1"));
    Start();
    ASSERT_EQ(main->ComboBox_Field->count(), 8);
    EXPECT_EQ(main->ComboBox_Field->itemText(2), "Medizin");
}

} // namespace
