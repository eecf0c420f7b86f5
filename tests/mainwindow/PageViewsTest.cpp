// The answering and history pages showing their question through the question presentation,
// their answers lists, the classic view with its follow-up dialogs, the result-list commands and
// the history buttons, on the real window against the service stand-in.

#include "tests/mainwindow/ServiceWindowTest.h"

#include "common/Language.h"
#include "common/StringsFunctions.h"
#include "common/Unicode.h"
#include "mainwindow/ListRows.h"
#include "platform/UnbrokenRuns.h"
#include "tests/mainwindow/QuestionXml.h"
#include "tests/mainwindow/WholeTexts.h"
#include "tests/presentation/PresentationFakes.h"
#include "tests/support/MessageBoxes.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStyle>
#include <QTabWidget>
#include <QTextCursor>

#include <algorithm>

namespace {

QString AnswerWithoutId(const QString& answererId, const QString& name, const QString& term,
                        const QString& extra = QString()) {
    return "<answer><answerer_id>" + answererId + "</answerer_id><answerer_name>" + name +
           "</answerer_name><time_posted>2004-05-04 11:30:00</time_posted><answer_term>" + term +
           "</answer_term>" + extra + "</answer>";
}

QString Vote(const QString& voterId, const QString& name, const QString& agreement) {
    return "<vote><voter_id>" + voterId + "</voter_id><voter_name>" + name + "</voter_name><agreement>" +
           agreement + "</agreement><comment>seen</comment></vote>";
}

class PageViews : public ServiceWindowTest {
protected:
    TrevaMain& Open() {
        TrevaMain& w = Start();
        w.SetDialogOpener(&dialogs);
        Constants::Account().ServiceUserId = "4711";
        Constants::Account().ServiceUserLevel = "3";
        return w;
    }

    // A question with an answer of another member on each of the four pages, each page's
    // members under their own ids.
    static void WriteFourPages() {
        WriteArchive("NewQuestions.xml",
                     Q("<term>ask</term>" + Pair + "<treva_id>4</treva_id><asker_id>4711</asker_id>" + Asked +
                       "<answers>" + AnswerWithoutId("302", "Rita", "r") + "</answers>"));
        WriteArchive(
            "QuestionsToAnswer.xml",
            Q("<treva_id>5</treva_id><asker_id>201</asker_id><term>q</term>" + Pair + Asked + "<answers>" +
              AnswerWithoutId("301", "Carl", "c", "<votes>" + Vote("401", "Dora", "agree") + "</votes>") +
              "</answers>"));
        WriteArchive("MyQuestions.xml",
                     Q("<treva_id>6</treva_id><asker_id>203</asker_id><term>m</term>" + Pair + Asked +
                       "<answers>" + AnswerWithoutId("303", "Olga", "o") + "</answers>"));
        WriteArchive("MyAnswers.xml",
                     Q("<treva_id>7</treva_id><asker_id>204</asker_id><term>n</term>" + Pair + Asked +
                       "<answers>" + AnswerWithoutId("304", "Paul", "p") + "</answers>"));
    }

    // Each page showing its question, the answering page in its classic view.
    static void ShowFourPages(TrevaMain& w) {
        ClickRow(w.ListBox_Questions, 0);
        ASSERT_EQ(DOM_XML_parser::GetXMLValue(w.ActiveAnswerNodeAsk, "answerer_id"), "302");
        w.MultiPage1->setCurrentIndex(2);
        w.ShowMyQuestion(0);
        w.ShowMyAnswer(0);
        w.MultiPage1->setCurrentIndex(1);
        ClickRow(w.ListBox_DownloadedQuestions, 0);
        QTest::mouseClick(w.CommandButton_ToggleViewQuesToAns, Qt::LeftButton);
    }

    RecordingDialogs dialogs;
};

void DoubleClickRow(QTreeWidget* list, int row) {
    ShowPageOf(list);
    ASSERT_TRUE(list->isVisible()) << list->objectName().toStdString();
    ASSERT_TRUE(list->isEnabled()) << list->objectName().toStdString();
    const QPoint at = list->visualItemRect(list->topLevelItem(row)).center();
    // The row is pressed once before the double-click, as the mouse does.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

QString Term(const QDomElement& element) {
    return DOM_XML_parser::GetXMLValue(element, "term");
}

// ---- Answering page ----

TEST_F(PageViews, TheAnsweringPageShowsItsQuestionInBothViews) {
    WriteArchive(
        "QuestionsToAnswer.xml",
        Q("<treva_id>5</treva_id><asker_id>201</asker_id><asker_name>Bea</asker_name><term>heart</term>" +
          Pair + Asked + "<context>of stone</context><answers>" +
          AnswerWithoutId("301", "Carl", "core", "<votes>" + Vote("401", "Dora", "agree") + "</votes>") +
          "</answers><search_results><treva>" + Q("<term>heart of gold</term>") +
          "</treva><internet_search><engines><google url=\"http://google.example/?q=heart\"/>"
          "</engines></internet_search></search_results>") +
            Q("<treva_id>6</treva_id><term>liver</term>" + Pair));
    TrevaMain& w = Open();
    w.MultiPage1->setCurrentIndex(1);
    ClickRow(w.ListBox_DownloadedQuestions, 1);
    ClickRow(w.ListBox_DownloadedQuestions, 0);

    // Compact view: the question, its answer chosen and shown, and what the searches found.
    EXPECT_TRUE(w.TextBox_QuestionQuesToAns->Text().contains("heart"))
        << w.TextBox_QuestionQuesToAns->Text().toStdString();
    EXPECT_EQ(w.CommandButton_ViewAskerQuesToAns->text(), "Bea");
    EXPECT_EQ(w.TextBox_AskerQuesToAns->text(), "Bea");
    // The view holds the time and the languages; the boxes it empties are not shown.
    EXPECT_TRUE(w.TextBox_QuestionQuesToAns->Text().contains("German > English"));
    EXPECT_FALSE(w.TextBox_TimeAskedQuesToAns->isVisibleTo(w.Frame_QuestionQuesToAns));
    EXPECT_FALSE(w.TextBox_InfoQuesToAns->isVisibleTo(w.Frame_QuestionQuesToAns));
    ASSERT_EQ(w.ListBox_AnswersQuesToAns->topLevelItemCount(), 1);
    EXPECT_EQ(Term(w.ActiveQuestionToAnswerNode), "heart");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(w.ActiveAnswerNodeQuesToAns, "answerer_id"), "301");
    EXPECT_EQ(w.TextBox_AnswererQuesToAns->text(), "Carl");
    EXPECT_TRUE(w.TextBox_AnswerQuesToAns->Text().contains("core"))
        << w.TextBox_AnswerQuesToAns->Text().toStdString();
    EXPECT_EQ(w.ListBox_TrevaQuesToAns->topLevelItemCount(), 1);
    EXPECT_EQ(w.ListBox_ResultEnginesQuesToAns->topLevelItemCount(), 1);
    EXPECT_EQ(Term(w.TrevaSearchResultsNode.firstChildElement("question")), "heart of gold");

    // Classic view: the same question in separate fields, its answer and the answer's review.
    QTest::mouseClick(w.CommandButton_ToggleViewQuesToAns, Qt::LeftButton);
    EXPECT_EQ(w.TextBox_Term->text(), "heart");
    // The languages are on the information line, shown whole; the language boxes are not shown.
    EXPECT_TRUE(w.TextBox_Info->text().startsWith("German > English ("))
        << w.TextBox_Info->text().toStdString();
    EXPECT_TRUE(w.TextBox_Info->isVisible());
    EXPECT_LE(w.TextBox_Info->fontMetrics().horizontalAdvance(w.TextBox_Info->text()),
              w.TextBox_Info->width());
    EXPECT_FALSE(w.TextBox_SourceLang->isVisible());
    EXPECT_FALSE(w.TextBox_TargetLang->isVisible());
    EXPECT_TRUE(w.TextBox_Context->toPlainText().contains("of stone"))
        << w.TextBox_Context->toPlainText().toStdString();
    ASSERT_EQ(w.ListBox_Answers->topLevelItemCount(), 1);
    EXPECT_EQ(w.ActiveAnswerNode, w.ActiveAnswerNodeQuesToAns);
    EXPECT_EQ(w.TextBox_Answer->text(), "core");
    EXPECT_EQ(w.TextBox_Answerer->text(), "Carl");
    ASSERT_EQ(w.ListBox_Votes->topLevelItemCount(), 1);
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(w.ActiveVoteNode, "voter_id"), "401");
    // Each answer and review is one line, shown whole.
    for (QTreeWidget* list : {w.ListBox_Answers, w.ListBox_Votes}) {
        const QString line = list->topLevelItem(0)->text(0);
        EXPECT_LE(list->fontMetrics().horizontalAdvance(line), list->columnWidth(0))
            << list->objectName().toStdString() << ": " << line.toStdString();
    }
    EXPECT_EQ(w.ListBox_Answers->topLevelItem(0)->text(0), "(+1) core");
    EXPECT_EQ(w.TextBox_User->text(), "Dora");

    // What the follow-up operations read of the view and write into it.
    QuestionView* view = AsQuestionView(&w);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->QuestionViewKind(), QuestionView::MainWindowView);
    EXPECT_TRUE(view->ShowsQuestion(w.ActiveQuestionToAnswerNode));
    EXPECT_FALSE(view->ShowsQuestion(QDomElement()));
    EXPECT_EQ(view->ContextText(), w.TextBox_Context->toPlainText());
    view->SetContextText("of stone\nnote");
    EXPECT_EQ(w.TextBox_Context->toPlainText(), "of stone\nnote");

    // Another row shows that row's question in the classic view.
    ClickRow(w.ListBox_DownloadedQuestions, 1);
    EXPECT_EQ(w.TextBox_Term->text(), "liver");
    EXPECT_EQ(w.ListBox_Answers->topLevelItemCount(), 0);
    EXPECT_TRUE(w.ActiveAnswerNode.isNull());
    EXPECT_EQ(w.TextBox_User->text(), "");
}

// A context and an answer of 2 MB on one line, as the service or another member may send them, are
// shown in their first part in both views of the answering page, with a note that says how much is
// left out; the archive keeps them whole, and so do the views for whatever reads them. A text of
// 64 MB, as a follow-up writes into the context, is shown so too.
TEST_F(PageViews, ATextOfMegabytesIsShownInItsFirstPartAndSaysTheRestIsLeftOut) {
    const QString context = QString("Zusammenhang").repeated(2 * 1024 * 1024 / 12);
    const QString explanation = QString("Erkl\u00e4rung").repeated(2 * 1024 * 1024 / 10);
    WriteArchive("QuestionsToAnswer.xml",
                 Q("<treva_id>5</treva_id><asker_id>201</asker_id><term>heart</term>" + Pair + Asked +
                   "<context>" + context + "</context><answers>" +
                   AnswerWithoutId("301", "Carl", "core",
                                   "<answer_explanation>" + explanation + "</answer_explanation>") +
                   "</answers>"));
    TrevaMain& w = Open();
    w.MultiPage1->setCurrentIndex(1);
    ClickRow(w.ListBox_DownloadedQuestions, 0);
    // A view shows the first part of what it was given, and the note; it keeps the whole.
    const auto showsItsFirstPart = [](QPlainTextEdit* box, const QString& part) {
        SCOPED_TRACE(box->objectName().toStdString());
        const QString whole = ShownText::WholeText(box);
        EXPECT_TRUE(whole.contains(part));
        const QString shown = box->toPlainText();
        // Compared as truths: a failure prints no megabytes.
        ASSERT_TRUE(shown.size() < ShownText::Bound + 200) << shown.size();
        // The views write their line breaks as CR, which the box reads as LF.
        EXPECT_TRUE(shown == whole.left(ShownText::Bound).replace(u'\r', u'\n') +
                                 "\n\n[The text goes on for " +
                                 StringsFunctions::FormatDigitGroups(whole.size() - ShownText::Bound) +
                                 " more characters, which are not shown here.]")
            << shown.right(200).toStdString();
    };
    ASSERT_NO_FATAL_FAILURE(showsItsFirstPart(w.TextBox_QuestionQuesToAns, context));
    ASSERT_NO_FATAL_FAILURE(showsItsFirstPart(w.TextBox_AnswerQuesToAns, explanation));
    QTest::mouseClick(w.CommandButton_ToggleViewQuesToAns, Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(showsItsFirstPart(w.TextBox_Context, context));
    ASSERT_NO_FATAL_FAILURE(showsItsFirstPart(w.TextBox_Explanation, explanation));
    EXPECT_TRUE(DOM_XML_parser::GetXMLValue(w.ActiveQuestionToAnswerNode, "context") == context);
    // What the follow-ups read of the view is the whole context.
    EXPECT_TRUE(AsQuestionView(&w)->ContextText() == context);

    const QString huge = QString("Notiz").leftJustified(64 * 1024 * 1024, u'n');
    AsQuestionView(&w)->SetContextText(huge);
    ASSERT_NO_FATAL_FAILURE(showsItsFirstPart(w.TextBox_Context, "Notiz"));
}

// A term, a grade, an answer and names of a megabyte on one line, as the service or another member
// may send them, show their first part and "…" in every row and caption of the pages: each such
// row would hold its list for many seconds. What identifies a row stays whole. Three times the
// bound first: without the bound the test stops there, before it lays out a megabyte.
TEST_F(PageViews, ALineOfAMegabyteShowsItsFirstPartInEveryRowAndCaption) {
    for (const qsizetype size : {3 * ShownText::LineBound, qsizetype(1024) * 1024}) {
        SCOPED_TRACE(size);
        const auto line = [size](const QString& word) {
            QString text = word.repeated(size / word.size() + 1);
            text.truncate(size);
            return text;
        };
        // An id past the bound, once: an id is no text the member reads.
        const QString id = size == 3 * ShownText::LineBound ? line("5") : QString("5");
        const QString question =
            Q("<treva_id>" + id + "</treva_id><asker_id>201</asker_id><asker_name>" + line("Asker") +
              "</asker_name><term>" + line("Begriff") + "</term>" + Pair + Asked +
              "<status>closed</status><answers>" +
              AnswerWithoutId("4711", line("Name"), line("Antwort"), "<grade>" + line("4") + "</grade>") +
              "</answers>");
        for (const char* archive : {"QuestionsToAnswer.xml", "MyQuestions.xml", "MyAnswers.xml"})
            WriteArchive(archive, question);
        TrevaMain& w = Open();
        w.MultiPage1->setCurrentIndex(1);
        ClickRow(w.ListBox_DownloadedQuestions, 0);
        w.MultiPage1->setCurrentIndex(2);
        w.ShowMyQuestion(0);
        w.ShowMyAnswer(0);
        QStringList lines;
        for (QTreeWidget* list : {w.ListBox_DownloadedQuestions, w.ListBox_AnswersQuesToAns,
                                  w.ListBox_MyQuestions, w.ListBox_MyAnswers}) {
            ASSERT_GT(list->topLevelItemCount(), 0) << list->objectName().toStdString();
            for (int column = 0; column < list->columnCount(); ++column)
                if (list->header()->sectionSize(column) > 0)
                    lines << list->topLevelItem(0)->text(column);
        }
        // The names as the answering page shows them, in their boxes and on their buttons: a button
        // shows the start of its name as far as it is wide.
        w.MultiPage1->setCurrentIndex(1);
        for (QLineEdit* box : {w.TextBox_AskerQuesToAns, w.TextBox_AnswererQuesToAns})
            lines << box->text();
        for (QPushButton* caption :
             {w.CommandButton_ViewAskerQuesToAns, w.CommandButton_ViewAnswererQuesToAns}) {
            ShowPageOf(caption);
            lines << caption->text();
            EXPECT_LE(caption->fontMetrics().horizontalAdvance(caption->text()), caption->width());
        }
        for (const QString& shown : lines) {
            // Compared as truths: a failure prints no megabytes.
            ASSERT_TRUE(shown.size() <= ShownText::LineBound + 20) << shown.size();
            if (shown.size() > 40) {
                EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
            }
        }
        for (const char* found : {"Begriff", "Antwort", "Name", "Asker"})
            EXPECT_TRUE(std::any_of(lines.cbegin(), lines.cend(), [&found](const QString& shown) {
                return shown.contains(found);
            })) << found;
        // The row still names its question whole.
        EXPECT_TRUE(w.DownloadedCell(0, 4) == id);
        main.reset();
    }
}

// A question whose asker is named in a megabyte shows its term, languages and context on the
// answering page, and its answer's view shows the answer: a name is one line of a view.
TEST_F(PageViews, AMegabyteAskerNameHidesNeitherTheQuestionNorTheAnswer) {
    const QString name = QString("Asker").repeated(200 * 1024);
    for (const int language : {0, 1}) {
        EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguage", QString::number(language)));
        EXPECT_TRUE(Variables::SaveSetting("General", "QuestionsToAnswerView", "0"));
        WriteArchive("QuestionsToAnswer.xml",
                     Q("<treva_id>5</treva_id><asker_id>201</asker_id><asker_name>" + name +
                       "</asker_name><term>Herzklappe</term><context>Sie schlägt im Herzen.</context>" +
                       Pair + Asked + "<answers>" + Answer("r1", "301", name, "heart valve") + "</answers>"));
        TrevaMain& w = Open();
        w.MultiPage1->setCurrentIndex(1);
        ClickRow(w.ListBox_DownloadedQuestions, 0);
        ShowPageOf(w.TextBox_QuestionQuesToAns);
        const QString question = w.TextBox_QuestionQuesToAns->toPlainText();
        for (const QString& part : {QString("Herzklappe"), QString::fromUtf8("Sie schlägt im Herzen."),
                                    Language::GetLanguageNameByCode("deu", language),
                                    Language::GetLanguageNameByCode("eng", language)})
            EXPECT_TRUE(question.contains(part)) << part.toStdString();
        ShowPageOf(w.TextBox_AnswerQuesToAns);
        EXPECT_TRUE(w.TextBox_AnswerQuesToAns->toPlainText().contains("heart valve"));
        Grab(&w, "answering-megabyte-asker");
        main.reset();
    }
}

TEST_F(PageViews, TheFollowUpButtonsWorkOnTheClassicViewsChoice) {
    WriteArchive(
        "QuestionsToAnswer.xml",
        Q("<treva_id>5</treva_id><asker_id>201</asker_id><term>heart</term>" + Pair + Asked + "<answers>" +
          Answer("r1", "301", "Carl", "core", "<votes>" + Vote("401", "Dora", "agree") + "</votes>") +
          Answer("r2", "4711", "Anna", "centre", "<votes>" + Vote("402", "Emil", "disagree") + "</votes>") +
          "</answers>"));
    EXPECT_TRUE(Variables::SaveSetting("General", "QuestionsToAnswerView", "1"));
    TrevaMain& w = Open();
    w.MultiPage1->setCurrentIndex(1);
    ASSERT_TRUE(w.Frame_Answer->isVisible());
    ClickRow(w.ListBox_DownloadedQuestions, 0);
    ASSERT_EQ(w.ListBox_Answers->topLevelItemCount(), 2);

    struct Case {
        int answerRow;
        QPushButton* button;
        QString opened; // "" when the opener refuses
    };
    const QList<Case> cases{
        {0, w.CommandButton_SendReview, "SendPeerReview"},
        {0, w.CommandButton_GradeThisAnswer, "GradeAnswer"},
        {0, w.CommandButton_SendAddendum, "SendAddendum"},
        {0, w.CommandButton_SendRebuttal, ""},
        {1, w.CommandButton_SendRebuttal, "SendRebuttal"},
        {1, w.CommandButton_SendReview, ""},
    };
    for (const Case& c : cases) {
        ClickRow(w.ListBox_Answers, c.answerRow);
        const QDomElement chosen = w.ActiveAnswerNode;
        ASSERT_EQ(DOM_XML_parser::GetXMLValue(chosen, "answer_term"), c.answerRow == 0 ? "core" : "centre");
        dialogs.opened.clear();
        c.button->click();
        EXPECT_EQ(dialogs.opened, c.opened.isEmpty() ? QStringList() : QStringList{c.opened})
            << c.button->objectName().toStdString() << " on row " << c.answerRow;
    }
    // Each dialog got the chosen answer, the page's document and the window to refresh.
    ASSERT_EQ(dialogs.reviews.size(), 1);
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(dialogs.reviews[0].ActiveAnswerNode, "answerer_id"), "301");
    EXPECT_EQ(dialogs.reviews[0].Dialog.data(), static_cast<QWidget*>(&w));
    EXPECT_EQ(dialogs.reviews[0].SourceDOM, w.DOMQuestionsToAnswer);
    ASSERT_EQ(dialogs.grades.size(), 1);
    EXPECT_EQ(dialogs.grades[0].ActiveQuestionNode, w.ActiveQuestionToAnswerNode);
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(dialogs.grades[0].ActiveAnswerNode, "answerer_id"), "301");
    ASSERT_EQ(dialogs.addenda.size(), 1);
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(dialogs.addenda[0].ActiveAnswerNode, "answerer_id"), "301");
    ASSERT_EQ(dialogs.rebuttals.size(), 1);
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(dialogs.rebuttals[0].ActiveAnswerNode, "answerer_id"), "4711");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(dialogs.rebuttals[0].ActiveVoteNode, "voter_id"), "402");

    // A dialog that stored a change shows the chosen answer again through the view.
    QDomElement term = w.ActiveAnswerNode.firstChildElement("answer_term");
    term.firstChild().setNodeValue("middle");
    AsQuestionView(&w)->ListBox_Answers_Click();
    EXPECT_EQ(w.TextBox_Answer->text(), "middle");
}

// ---- History pages ----

TEST_F(PageViews, AHistoryEntryIsShownWholeAndDeletingAllEmptiesThePage) {
    WriteArchive("MyQuestions.xml",
                 Q("<treva_id>7</treva_id><asker_id>4711</asker_id><term>anchor</term>" + Pair + Asked +
                   "<answers>" + AnswerWithoutId("303", "Olga", "Anker") +
                   AnswerWithoutId("304", "Paul", "Ankerplatz") + "</answers><search_results><treva>" +
                   Q("<term>anchor chain</term>") + Q("<term>anchorage</term>") +
                   "</treva></search_results>") +
                     Q("<treva_id>8</treva_id><asker_id>4711</asker_id><term>bolt</term>" + Pair + Asked));
    TrevaMain& w = Open();
    w.MultiPage1->setCurrentIndex(2);
    ClickRow(w.ListBox_MyQuestions, 1);
    ClickRow(w.ListBox_MyQuestions, 0);

    EXPECT_EQ(Term(w.ActiveMyQuestionNode), "anchor");
    EXPECT_TRUE(w.TextBox_QuestionMyQues->Text().contains("anchor"))
        << w.TextBox_QuestionMyQues->Text().toStdString();
    ASSERT_EQ(w.ListBox_AnswersMyQues->topLevelItemCount(), 2);
    EXPECT_EQ(w.ListBox_TrevaMyQues->topLevelItemCount(), 2);
    // Another answer chosen is shown in the answer view.
    ClickRow(w.ListBox_AnswersMyQues, 1);
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(w.ActiveAnswerNodeMyQues, "answerer_id"), "304");
    EXPECT_EQ(w.TextBox_AnswererMyQues->text(), "Paul");
    EXPECT_TRUE(w.TextBox_AnswerMyQues->Text().contains("Ankerplatz"))
        << w.TextBox_AnswerMyQues->Text().toStdString();

    QTest::mouseClick(w.CommandButton_ToggleViewMyQues, Qt::LeftButton);
    w.ListBox_MyQuestions->selectAll();
    {
        ModalAnswer yes(QMessageBox::Yes);
        w.DeleteMyQuesOrAns(w.ListBox_MyQuestions, w.MyQuestionsNode);
        ASSERT_TRUE(yes.answered());
    }
    EXPECT_EQ(w.ListBox_MyQuestions->topLevelItemCount(), 0);
    EXPECT_TRUE(w.ActiveMyQuestionNode.isNull());
    EXPECT_EQ(w.TextBox_QuestionMyQues->Text(), "");
    EXPECT_EQ(w.ListBox_AnswersMyQues->topLevelItemCount(), 0);
    EXPECT_EQ(w.TextBox_AnswerMyQues->Text(), "");
    EXPECT_EQ(w.ListBox_TrevaMyQues->topLevelItemCount(), 0);
}

TEST_F(PageViews, TheMyAnswersColumnHeadsStayInTheirRowWhenTheAnsweringPageLaysOutItsAnswer) {
    WriteFourPages();
    // The table view shows every head; the list beside the entry shows the term's alone.
    EXPECT_TRUE(Variables::SaveSetting("General", "MyAnswersView", "1"));
    TrevaMain& w = Open();
    w.MultiPage1->setCurrentIndex(2);
    w.MultiPage_MyHistory->setCurrentIndex(1);
    QApplication::processEvents();
    ASSERT_TRUE(w.Label_Grade->isVisible());
    ASSERT_EQ(w.Label_Grade->geometry().top(), w.Label_MyAnswer->geometry().top());

    // The classic view lays out its answer frame for each question it shows, and again after a
    // resize of the window.
    ShowFourPages(w);
    ClickRow(w.ListBox_DownloadedQuestions, 0);
    w.resize(w.width() + 60, w.height() + 40);
    ClickRow(w.ListBox_DownloadedQuestions, 0);
    ASSERT_TRUE(w.Frame_Answer->isVisible());

    w.MultiPage1->setCurrentIndex(2);
    QApplication::processEvents();
    EXPECT_EQ(w.Label_Grade->geometry().top(), w.Label_MyAnswer->geometry().top());
    EXPECT_EQ(w.Label_Grade->geometry().top(), w.Label_TermAsked3->geometry().top());
    EXPECT_LT(w.Label_Grade->geometry().bottom(), w.ListBox_MyAnswers->geometry().top() + 1);
}

TEST_F(PageViews, SwitchingTheLanguageRedrawsWhatThePagesShowAndKeepsTheirRows) {
    WriteFourPages();
    WriteArchive("MyQuestions.xml",
                 Q("<treva_id>6</treva_id><asker_id>203</asker_id><term>m</term>" + Pair + Asked) +
                     Q("<treva_id>9</treva_id><asker_id>203</asker_id><term>k</term>" + Pair + Asked));
    TrevaMain& w = Open();
    ShowFourPages(w);
    w.MultiPage1->setCurrentIndex(2);
    w.MultiPage_MyHistory->setCurrentIndex(0);
    QApplication::processEvents();
    ASSERT_EQ(w.ListBox_MyQuestions->topLevelItemCount(), 2);
    const int k = w.ListBox_MyQuestions->topLevelItem(0)->text(0) == "k" ? 0 : 1;
    // The row chosen and shown, as a pick in the list shows it.
    ListRows::SetListIndex(w.ListBox_MyQuestions, k);
    w.ListBox_MyQuestions->topLevelItem(k)->setSelected(true);
    w.ShowMyQuestion(k);
    ASSERT_EQ(Term(w.ActiveMyQuestionNode), "k")
        << w.ListBox_MyQuestions->topLevelItem(k)->text(0).toStdString();
    const QString english =
        Language::GetLanguageNameByCode("deu", 0) + " > " + Language::GetLanguageNameByCode("eng", 0);
    const auto rowTexts = [](QTreeWidget* list, int row) {
        QStringList texts;
        for (int column = 0; column < list->columnCount(); ++column)
            texts << list->topLevelItem(row)->text(column);
        return texts;
    };
    ASSERT_TRUE(rowTexts(w.ListBox_MyQuestions, k).contains(Language::GetLanguageNameByCode("deu", 0)))
        << rowTexts(w.ListBox_MyQuestions, k).join(" | ").toStdString();
    ASSERT_TRUE(w.TextBox_QuestionMyQues->Text().contains(english));
    ASSERT_TRUE(w.TextBox_Info->text().startsWith(english));
    // The asking page shows its listed question, outside the edit mode.
    ASSERT_EQ(Term(w.ActiveNewQuestionNode), "ask");
    ASSERT_FALSE(w.TextBox_QuestionNewQues->isHidden());
    ASSERT_TRUE(w.TextBox_QuestionNewQues->Text().contains(english));

    // The language names come from the language table, which the switch fills in German.
    const QString englishName = Language::GetLanguageNameByCode("deu", 0);
    w.Combo_InterfaceLang->setCurrentIndex(1);
    const QString german =
        Language::GetLanguageNameByCode("deu", 1) + " > " + Language::GetLanguageNameByCode("eng", 1);
    ASSERT_NE(Language::GetLanguageNameByCode("deu", 1), englishName);

    EXPECT_TRUE(rowTexts(w.ListBox_MyQuestions, k).contains(Language::GetLanguageNameByCode("deu", 1)))
        << rowTexts(w.ListBox_MyQuestions, k).join(" | ").toStdString();
    EXPECT_TRUE(rowTexts(w.ListBox_MyAnswers, 0).contains(Language::GetLanguageNameByCode("deu", 1)));
    EXPECT_EQ(ListRows::ListIndex(w.ListBox_MyQuestions), k);
    EXPECT_EQ(Term(w.ActiveMyQuestionNode), "k");
    EXPECT_TRUE(w.TextBox_QuestionMyQues->Text().contains(german))
        << w.TextBox_QuestionMyQues->Text().toStdString();
    EXPECT_TRUE(w.TextBox_Info->text().startsWith(german)) << w.TextBox_Info->text().toStdString();
    EXPECT_EQ(ListRows::ListIndex(w.ListBox_Questions), 0);
    EXPECT_EQ(Term(w.ActiveNewQuestionNode), "ask");
    EXPECT_FALSE(w.TextBox_QuestionNewQues->isHidden());
    EXPECT_TRUE(w.TextBox_QuestionNewQues->Text().contains(german))
        << w.TextBox_QuestionNewQues->Text().toStdString();
    EXPECT_EQ(w.Frame_Question->title(),
              TextElements::GetText(1, "Dialog_MorvTreva", "Frame_QuestionDetails"));
    w.Combo_InterfaceLang->setCurrentIndex(0);
    EXPECT_TRUE(w.TextBox_Info->text().startsWith(english));
    EXPECT_TRUE(w.TextBox_QuestionNewQues->Text().contains(english));
}

// A language switch draws each page's answer again in the new language: the answer each page had
// chosen, not the first of its list.
TEST_F(PageViews, SwitchingTheLanguageKeepsTheAnswerEachPageShows) {
    const QString two = "<answers>" + AnswerWithoutId("301", "Carl", "first") +
                        AnswerWithoutId("302", "Rita", "second") + "</answers>";
    WriteArchive("NewQuestions.xml", Q("<term>ask</term>" + Pair +
                                       "<treva_id>4</treva_id><asker_id>4711</asker_id>" + Asked + two));
    WriteArchive("QuestionsToAnswer.xml",
                 Q("<treva_id>5</treva_id><asker_id>201</asker_id><term>q</term>" + Pair + Asked + two));
    WriteArchive("MyQuestions.xml",
                 Q("<treva_id>6</treva_id><asker_id>4711</asker_id><term>m</term>" + Pair + Asked + two));
    WriteArchive("MyAnswers.xml",
                 Q("<treva_id>7</treva_id><asker_id>204</asker_id><term>n</term>" + Pair + Asked + two));
    TrevaMain& w = Open();
    ClickRow(w.ListBox_Questions, 0);
    w.MultiPage1->setCurrentIndex(2);
    w.ShowMyQuestion(0);
    w.ShowMyAnswer(0);
    w.MultiPage1->setCurrentIndex(1);
    ClickRow(w.ListBox_DownloadedQuestions, 0);
    const struct {
        QTreeWidget* list;
        TextView* view;
        const QDomElement& chosen;
    } pages[] = {{w.ListBox_AnswersAsk, w.TextBox_AnswerAsk, w.ActiveAnswerNodeAsk},
                 {w.ListBox_AnswersQuesToAns, w.TextBox_AnswerQuesToAns, w.ActiveAnswerNodeQuesToAns},
                 {w.ListBox_AnswersMyQues, w.TextBox_AnswerMyQues, w.ActiveAnswerNodeMyQues},
                 {w.ListBox_AnswersMyAns, w.TextBox_AnswerMyAns, w.ActiveAnswerNodeMyAns}};
    const auto answerTerm = [](const QDomElement& answer) {
        return DOM_XML_parser::GetXMLValue(answer, "answer_term");
    };
    for (const auto& page : pages) {
        ASSERT_EQ(page.list->topLevelItemCount(), 2) << page.list->objectName().toStdString();
        ClickRow(page.list, 1);
        ASSERT_EQ(answerTerm(page.chosen), "second") << page.list->objectName().toStdString();
    }
    const QString englishView = w.TextBox_AnswerMyQues->Text();

    w.Combo_InterfaceLang->setCurrentIndex(1);
    for (const auto& page : pages) {
        EXPECT_EQ(answerTerm(page.chosen), "second") << page.list->objectName().toStdString();
        EXPECT_EQ(ListRows::ListIndex(page.list), 1) << page.list->objectName().toStdString();
        EXPECT_TRUE(page.view->Text().contains("second")) << page.view->Text().toStdString();
    }
    EXPECT_NE(w.TextBox_AnswerMyQues->Text(), englishView);

    // The classic view alike.
    QTest::mouseClick(w.CommandButton_ToggleViewQuesToAns, Qt::LeftButton);
    ASSERT_EQ(w.ListBox_Answers->topLevelItemCount(), 2);
    ClickRow(w.ListBox_Answers, 1);
    ASSERT_EQ(answerTerm(w.ActiveAnswerNode), "second");
    w.Combo_InterfaceLang->setCurrentIndex(0);
    EXPECT_EQ(answerTerm(w.ActiveAnswerNode), "second");
    EXPECT_EQ(ListRows::ListIndex(w.ListBox_Answers), 1);
    EXPECT_EQ(w.TextBox_Answer->text(), "second");
    EXPECT_EQ(w.TextBox_AnswerMyQues->Text(), englishView);
}

// The classic view's confidence bar shows the chosen answer's confidence on its scale, and no value
// for an answer without one, in either language.
TEST_F(PageViews, TheConfidenceBarShowsTheChosenAnswersConfidenceOnItsScale) {
    WriteArchive("QuestionsToAnswer.xml",
                 Q("<treva_id>5</treva_id><asker_id>201</asker_id><term>q</term>" + Pair + Asked +
                   "<answers>" +
                   AnswerWithoutId("301", "Carl", "sure", "<reply_confidence>4</reply_confidence>") +
                   AnswerWithoutId("302", "Rita", "unsure") + "</answers>"));
    TrevaMain& w = Open();
    w.MultiPage1->setCurrentIndex(1);
    ClickRow(w.ListBox_DownloadedQuestions, 0);
    QTest::mouseClick(w.CommandButton_ToggleViewQuesToAns, Qt::LeftButton);
    auto* bar = w.findChild<QProgressBar*>("ProgressBar_Confidence");
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(w.ListBox_Answers->topLevelItemCount(), 2);
    for (const int language : {0, 1}) {
        w.Combo_InterfaceLang->setCurrentIndex(language);
        ClickRow(w.ListBox_Answers, 0);
        EXPECT_TRUE(bar->isVisibleTo(&w));
        EXPECT_TRUE(bar->isEnabled());
        EXPECT_EQ(bar->value(), 4);
        EXPECT_EQ(bar->text(), "4 / 5") << language;
        ClickRow(w.ListBox_Answers, 1);
        EXPECT_FALSE(bar->isEnabled());
        EXPECT_EQ(bar->text(), "") << language;
        ClickRow(w.ListBox_Answers, 0);
    }
    // The switch shows the chosen answer again, with its confidence.
    w.Combo_InterfaceLang->setCurrentIndex(0);
    EXPECT_EQ(bar->text(), "4 / 5");
}

// An answer stored in a single-byte code page without its name is read in the code page of its
// own question's languages, whichever page showed a question last.
TEST_F(PageViews, AnAnswerIsReadWithItsOwnQuestionsLanguages) {
    const QString stored = QString::fromLatin1("Gr\xF6\xDF"
                                               "e");
    WriteArchive("QuestionsToAnswer.xml", Q("<treva_id>5</treva_id><term>size</term>" + Pair + "<answers>" +
                                            AnswerWithoutId("301", "Carl", stored) + "</answers>"));
    WriteArchive("MyQuestions.xml", Q("<treva_id>6</treva_id><term>x</term><source_lang>rus</source_lang>"
                                      "<target_lang>eng</target_lang><answers>" +
                                      AnswerWithoutId("302", "Ivan", "da") + "</answers>"));
    TrevaMain& w = Open();
    // Read as the other page's question's languages would have it, the text is garbled.
    ASSERT_NE(Unicode::DecodeText("eng", "rus", stored, ""), "Größe");
    w.MultiPage1->setCurrentIndex(1);
    ClickRow(w.ListBox_DownloadedQuestions, 0);
    ASSERT_TRUE(w.TextBox_AnswerQuesToAns->Text().contains("Größe"))
        << w.TextBox_AnswerQuesToAns->Text().toStdString();

    w.MultiPage1->setCurrentIndex(2);
    w.ShowMyQuestion(0);
    ASSERT_EQ(Term(w.ActiveMyQuestionNode), "x");
    w.MultiPage1->setCurrentIndex(1);
    w.TextBox_AnswerQuesToAns->SetContent(QString());
    w.ListBox_AnswersQuesToAns_Click();
    EXPECT_TRUE(w.TextBox_AnswerQuesToAns->Text().contains("Größe"))
        << w.TextBox_AnswerQuesToAns->Text().toStdString();

    // The classic view alike.
    QTest::mouseClick(w.CommandButton_ToggleViewQuesToAns, Qt::LeftButton);
    w.ShowMyQuestion(0);
    w.ListBox_Answers_Click();
    EXPECT_EQ(w.TextBox_Answer->text(), "Größe");
}

// ---- Result lists ----

const QString Engines = "<search_results><internet_search><engines><alpha url=\"http://a.example/\"/>"
                        "<beta url=\"http://b.example/\"/></engines></internet_search></search_results>";

QStringList EngineNames(const QDomElement& question) {
    QStringList names;
    const QDomElement all = DOM_XML_parser::GetXMLNode(question, "search_results/internet_search/engines");
    for (QDomElement e = all.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names << e.tagName();
    return names;
}

TEST_F(PageViews, AResultCommandActsOnItsOwnPagesQuestion) {
    WriteArchive("QuestionsToAnswer.xml", Q("<treva_id>5</treva_id><term>q</term>" + Pair + Engines));
    WriteArchive("MyQuestions.xml", Q("<treva_id>6</treva_id><term>m</term>" + Pair + Engines));
    WriteArchive("MyAnswers.xml", Q("<treva_id>7</treva_id><term>n</term>" + Pair + Engines));
    TrevaMain& w = Open();
    w.MultiPage1->setCurrentIndex(2);
    w.ShowMyQuestion(0);
    w.ShowMyAnswer(0);
    w.MultiPage1->setCurrentIndex(1);
    ClickRow(w.ListBox_DownloadedQuestions, 0);
    ASSERT_EQ(w.ListBox_ResultEnginesQuesToAns->topLevelItemCount(), 2);
    ASSERT_EQ(w.ListBox_ResultEnginesMyQues->topLevelItemCount(), 2);

    // The engine row of the answering page goes from its question alone; the My questions page
    // deletes from its own.
    w.ListBox_ResultEnginesQuesToAns->setCurrentItem(w.ListBox_ResultEnginesQuesToAns->topLevelItem(0));
    w.CommandButton_DeleteEngineQuesToAns->click();
    EXPECT_EQ(EngineNames(w.ActiveQuestionToAnswerNode), QStringList({"beta"}));
    EXPECT_EQ(EngineNames(w.ActiveMyQuestionNode), QStringList({"alpha", "beta"}));
    EXPECT_EQ(EngineNames(w.ActiveMyAnswerNode), QStringList({"alpha", "beta"}));
    EXPECT_EQ(w.ListBox_ResultEnginesQuesToAns->topLevelItemCount(), 1);

    w.ListBox_ResultEnginesMyQues->setCurrentItem(w.ListBox_ResultEnginesMyQues->topLevelItem(1));
    w.CommandButton_DeleteEngineMyQues->click();
    EXPECT_EQ(EngineNames(w.ActiveMyQuestionNode), QStringList({"alpha"}));
    EXPECT_EQ(EngineNames(w.ActiveMyAnswerNode), QStringList({"alpha", "beta"}));

    // The engines' double-click opens the mini browser over the page's own question.
    DoubleClickRow(w.ListBox_ResultEnginesQuesToAns, 0);
    ASSERT_EQ(dialogs.miniBrowsers.size(), 1);
    EXPECT_EQ(
        dialogs.miniBrowsers[0].EnginesNode,
        DOM_XML_parser::GetXMLNode(w.ActiveQuestionToAnswerNode, "search_results/internet_search/engines"));
}

// The service hits' details show the page's own hit, not the hit at that row of the question a
// page showed last.
TEST_F(PageViews, TheServiceHitDetailsOfAPageShowItsOwnHit) {
    WriteArchive("NewQuestions.xml", Q("<term>ask</term>" + Pair + "<search_results><treva>" +
                                       Q("<term>asking hit</term>") + "</treva></search_results>"));
    WriteArchive("MyQuestions.xml",
                 Q("<treva_id>6</treva_id><term>m</term>" + Pair + "<search_results><treva>" +
                   Q("<term>history hit</term>") + "</treva></search_results>"));
    TrevaMain& w = Open();
    ClickRow(w.ListBox_Questions, 0);
    ASSERT_EQ(w.ListBox_Treva->topLevelItemCount(), 1);
    w.MultiPage1->setCurrentIndex(2);
    w.ShowMyQuestion(0);
    ASSERT_EQ(Term(w.TrevaSearchResultsNode.firstChildElement("question")), "history hit");

    DoubleClickRow(w.ListBox_Treva, 0);
    ASSERT_EQ(dialogs.historyDetails.size(), 1);
    EXPECT_EQ(Term(dialogs.historyDetails[0].ActiveQuestionNode), "asking hit");
    EXPECT_EQ(dialogs.historyDetails[0].SourceDOM, w.DOMNewQuestions);

    w.CommandButton_TrevaDetailsMyQues->click();
    ASSERT_EQ(dialogs.historyDetails.size(), 2);
    EXPECT_EQ(Term(dialogs.historyDetails[1].ActiveQuestionNode), "history hit");
}

// ---- History buttons ----

TEST_F(PageViews, EachHistoryButtonAsksForItsOwnPagesMember) {
    WriteFourPages();
    // The service knows something of each member.
    service.addQuestion(Q("<treva_id>90</treva_id><asker_id>201</asker_id><term>s1</term>" + Pair + Asked +
                          "<answers>" + AnswerWithoutId("301", "Carl", "x") +
                          AnswerWithoutId("302", "Rita", "x") + AnswerWithoutId("401", "Dora", "x") +
                          "</answers>"));
    service.addQuestion(Q("<treva_id>91</treva_id><asker_id>203</asker_id><term>s2</term>" + Pair + Asked +
                          "<answers>" + AnswerWithoutId("303", "Olga", "x") +
                          AnswerWithoutId("304", "Paul", "x") + "</answers>"));
    service.addQuestion(Q("<treva_id>92</treva_id><asker_id>204</asker_id><term>s3</term>" + Pair + Asked));

    TrevaMain& w = Open();
    ShowFourPages(w);
    ASSERT_EQ(DOM_XML_parser::GetXMLValue(w.ActiveVoteNode, "voter_id"), "401");

    struct Case {
        QPushButton* button;
        QString kind;
        QString member;
        QLineEdit* name;
        QString shownName; // the askers have no name: their boxes show their ids
    };
    const QString questions = "retrieve_my_questions", answers = "retrieve_my_answers";
    const QList<Case> cases{
        {w.CommandButton_AnswererHistory, answers, "301", w.TextBox_Answerer, "Carl"},
        {w.CommandButton_AnswererHistoryAsk, answers, "302", w.TextBox_AnswererAsk, "Rita"},
        {w.CommandButton_AnswererHistoryQuesToAns, answers, "301", w.TextBox_AnswererQuesToAns, "Carl"},
        {w.CommandButton_AnswererHistoryMyQues, answers, "303", w.TextBox_AnswererMyQues, "Olga"},
        {w.CommandButton_AnswererHistoryMyAns, answers, "304", w.TextBox_AnswererMyAns, "Paul"},
        {w.CommandButton_AskerHistoryQuesToAns, questions, "201", w.TextBox_AskerQuesToAns, "201"},
        {w.CommandButton_AskerHistoryMyQues, questions, "203", w.TextBox_AskerMyQues, "203"},
        {w.CommandButton_AskerHistoryMyAns, questions, "204", w.TextBox_AskerMyAns, "204"},
        {w.CommandButton_VoterHistory, answers, "401", w.TextBox_User, "Dora"},
    };
    for (const Case& c : cases) {
        const int before = service.requestCount();
        {
            // Yes to the history, no restriction to the question's field and languages.
            MessageBoxes boxes({QMessageBox::Yes, QMessageBox::No});
            c.button->click();
        }
        ASSERT_GT(service.requestCount(), before) << c.button->objectName().toStdString();
        EXPECT_EQ(SentType(), c.kind) << c.button->objectName().toStdString();
        EXPECT_EQ(Sent("body/query/user_id"), c.member) << c.button->objectName().toStdString();
        ASSERT_FALSE(dialogs.histories.isEmpty()) << c.button->objectName().toStdString();
        EXPECT_EQ(dialogs.histories.last().UserID, c.member);
        EXPECT_EQ(c.name->text(), c.shownName) << c.button->objectName().toStdString();
        EXPECT_EQ(dialogs.histories.last().UserName, c.shownName) << c.button->objectName().toStdString();
        EXPECT_EQ(dialogs.histories.last().Mode, c.kind);
        dialogs.histories.clear();
    }
    EXPECT_EQ(w.TextBox_AnswererMyAns->text(), "Paul");

    // No answer chosen: nothing is asked.
    w.ActiveAnswerNodeMyAns = QDomElement();
    const int before = service.requestCount();
    w.CommandButton_AnswererHistoryMyAns->click();
    EXPECT_EQ(service.requestCount(), before);
}

// The links of a page's answer view act on the answer that page shows.
TEST_F(PageViews, AReviewLinkInEachAnswerViewReviewsThatPagesAnswer) {
    WriteFourPages();
    TrevaMain& w = Open();
    ShowFourPages(w);
    QTest::mouseClick(w.CommandButton_ToggleViewQuesToAns, Qt::LeftButton);

    const struct {
        TextView* view;
        const QDomElement& answer;
        QString answerer;
    } pages[] = {
        {w.TextBox_AnswerAsk, w.ActiveAnswerNodeAsk, "302"},
        {w.TextBox_AnswerQuesToAns, w.ActiveAnswerNodeQuesToAns, "301"},
        {w.TextBox_AnswerMyQues, w.ActiveAnswerNodeMyQues, "303"},
        {w.TextBox_AnswerMyAns, w.ActiveAnswerNodeMyAns, "304"},
    };
    for (const auto& page : pages) {
        const QString name = page.view->objectName();
        const int at = page.view->Text().indexOf("[SEND REVIEW]");
        ASSERT_GE(at, 0) << name.toStdString() << ": " << page.view->Text().toStdString();
        ShowPageOf(page.view);
        QTextCursor cursor(page.view->document());
        cursor.setPosition(at + 3);
        const int before = int(dialogs.reviews.size());
        QTest::mouseClick(page.view->viewport(), Qt::LeftButton, {}, page.view->cursorRect(cursor).center());
        ASSERT_EQ(int(dialogs.reviews.size()), before + 1) << name.toStdString();
        EXPECT_EQ(dialogs.reviews.last().ActiveAnswerNode, page.answer) << name.toStdString();
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(dialogs.reviews.last().ActiveAnswerNode, "answerer_id"),
                  page.answerer);
    }
}

} // namespace

// Each page's answers list shows an ordinary answer term and answerer name whole, and so do the
// profile buttons beside the answers.
TEST_F(PageViews, TheAnswersListsShowTermsAndNamesWhole) {
    TrevaMain& w = Open();
    for (QTreeWidget* list : {w.ListBox_AnswersAsk, w.ListBox_AnswersQuesToAns, w.ListBox_AnswersMyQues,
                              w.ListBox_AnswersMyAns}) {
        const QFontMetrics metrics = list->fontMetrics();
        EXPECT_GE(list->columnWidth(2), metrics.horizontalAdvance("pacemaker implantation"))
            << list->objectName().toStdString();
        EXPECT_GE(list->columnWidth(3), metrics.horizontalAdvance("Carl Johnson"))
            << list->objectName().toStdString();
        EXPECT_LE(list->columnWidth(0) + list->columnWidth(1) + list->columnWidth(2) + list->columnWidth(3),
                  list->viewport()->width())
            << list->objectName().toStdString();
    }
    // The profile buttons carry the member's name.
    for (QPushButton* button : {w.CommandButton_ViewAnswerer, w.CommandButton_ViewCommentator,
                                w.CommandButton_ViewAnswererAsk, w.CommandButton_ViewAnswererQuesToAns,
                                w.CommandButton_ViewAnswererMyQues, w.CommandButton_ViewAnswererMyAns})
        EXPECT_GT(button->width(), button->fontMetrics().horizontalAdvance("Carl Johnson"))
            << button->objectName().toStdString();
}

// Every answer line shows the member's name and the span since the question whole, and the
// classic view's actions their captions in the interface language, whole: at the design size and
// with the settings page's largest type, in English and German, in the designed window and in one
// a tenth narrower. The controls of a line stand beside each other, inside their page.
TEST_F(PageViews, EveryAnswerLineAndTheClassicActionsShowTheirTextsWhole) {
    WriteFourPages();
    // The answering page: another member's reviewed answer, which the member may review, and his
    // own reviewed answer, which he may rebut and add to.
    WriteArchive(
        "QuestionsToAnswer.xml",
        Q("<treva_id>5</treva_id><asker_id>201</asker_id><term>q</term>" + Pair + Asked + "<answers>" +
          AnswerWithoutId("301", "Carl Johnson", "c", "<votes>" + Vote("401", "Dora", "agree") + "</votes>") +
          AnswerWithoutId("4711", "Anna", "a", "<votes>" + Vote("402", "Emil", "disagree") + "</votes>") +
          "</answers>"));
    TrevaMain& w = Open();
    ShowFourPages(w);
    const QSize designed = w.size();
    const QList<QList<QWidget*>> lines = {
        {w.TextBox_AnswererAsk, w.CommandButton_ViewAnswererAsk, w.CommandButton_AnswererHistoryAsk,
         w.TextBox_TimeAnswerAsk},
        {w.TextBox_AnswererQuesToAns, w.CommandButton_ViewAnswererQuesToAns,
         w.CommandButton_AnswererHistoryQuesToAns, w.TextBox_TimeAnswerQuesToAns},
        {w.TextBox_AnswererMyQues, w.CommandButton_ViewAnswererMyQues, w.CommandButton_AnswererHistoryMyQues,
         w.TextBox_TimeAnswerMyQues},
        {w.TextBox_AnswererMyAns, w.CommandButton_ViewAnswererMyAns, w.CommandButton_AnswererHistoryMyAns,
         w.TextBox_TimeAnswerMyAns},
        {w.TextBox_Answerer, w.CommandButton_ViewAnswerer, w.CommandButton_AnswererHistory,
         w.TextBox_TimeAnswer},
    };
    const std::pair<QPushButton*, const char*> actions[] = {
        {w.CommandButton_SendReview, "Button_SendReview"},
        {w.CommandButton_GradeThisAnswer, "Button_GradeAnswer"},
        {w.CommandButton_SendRebuttal, "Button_SendRebuttal"},
        {w.CommandButton_SendAddendum, "Button_SendAddendum"},
    };
    const auto captionWhole = [](const QPushButton* button) {
        const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        return button->fontMetrics().horizontalAdvance(button->text()) + 2 * frame <= button->width();
    };
    // The shown controls, left to right, apart and inside `left` to `right`, each text whole; but
    // those in `mayCut` (the names, which a line too short for every text cuts rather than the
    // span) need only keep a few letters.
    const auto expectWholeAndApart = [&](const QList<QWidget*>& line, int left, int right,
                                         const QList<QWidget*>& mayCut, const std::string& where) {
        const QWidget* before = nullptr;
        for (QWidget* control : line) {
            if (!control->isVisible())
                continue;
            const std::string name = control->objectName().toStdString() + ", " + where;
            auto* box = qobject_cast<QLineEdit*>(control);
            auto* button = qobject_cast<QPushButton*>(control);
            if (mayCut.contains(control)) {
                EXPECT_GT(control->width(), control->fontMetrics().horizontalAdvance("Carl")) << name;
            } else if (box != nullptr) {
                EXPECT_TRUE(ShowsWholeText(box))
                    << name << " \"" << box->text().toStdString() << "\" " << box->width() << " px";
            } else if (button != nullptr) {
                EXPECT_TRUE(captionWhole(button))
                    << name << " \"" << button->text().toStdString() << "\" " << button->width() << " px";
            }
            EXPECT_GE(control->x(), left) << name;
            EXPECT_LE(control->geometry().right(), right) << name;
            if (before != nullptr) {
                EXPECT_LT(before->geometry().right(), control->x())
                    << before->objectName().toStdString() << " overlaps " << name;
            }
            before = control;
        }
    };
    for (const int fontRow : {0, 4}) {
        for (const int language : {0, 1}) {
            for (const double width : {1.0, 0.9}) {
                const std::string where = "font row " + std::to_string(fontRow) + ", language " +
                                          std::to_string(language) + ", width " + std::to_string(width);
                w.MultiPage1->setCurrentIndex(TrevaMain::SettingsPage);
                w.Combo_InterfaceLang->setCurrentIndex(language);
                w.ComboBox_FontSizeTextBoxes->setCurrentIndex(fontRow);
                w.ComboBox_FontSizeCommandButtons->setCurrentIndex(fontRow);
                w.resize(qRound(designed.width() * width), designed.height());
                QApplication::processEvents();

                // Each line's span shows the time since the question; the answering page shows one
                // view at a time.
                const auto expectLines = [&] {
                    for (const QList<QWidget*>& line : lines) {
                        ShowPageOf(line.first());
                        auto* time = qobject_cast<QLineEdit*>(line.last());
                        if (!time->isVisible())
                            continue;
                        EXPECT_TRUE(time->text().startsWith(
                            "1 " + TextElements::GetText(language, "Dialog_MorvTreva", "Day")))
                            << time->objectName().toStdString() << " \"" << time->text().toStdString()
                            << "\", " << where;
                        // At the design size every text fits.
                        const bool designed = fontRow == 0 && width == 1.0;
                        expectWholeAndApart(line, 0, line.first()->parentWidget()->contentsRect().right(),
                                            designed ? QList<QWidget*>() : line.mid(0, 2), where);
                    }
                };
                expectLines();
                QTest::mouseClick(w.CommandButton_ToggleViewQuesToAns, Qt::LeftButton);
                ASSERT_TRUE(w.TextBox_TimeAnswerQuesToAns->isVisible());
                expectLines();
                QTest::mouseClick(w.CommandButton_ToggleViewQuesToAns, Qt::LeftButton);
                ASSERT_TRUE(w.TextBox_TimeAnswer->isVisible());
                // The classic view's actions for another member's answer, then for the member's own.
                const QList<QList<QPushButton*>> shownForRow = {
                    {w.CommandButton_SendReview},
                    {w.CommandButton_SendRebuttal, w.CommandButton_SendAddendum}};
                for (int row : {0, 1}) {
                    ClickRow(w.ListBox_Answers, row);
                    QList<QWidget*> shown;
                    for (const auto& [button, key] : actions) {
                        EXPECT_EQ(button->text(), TextElements::GetText(language, "Dialog_MorvTreva", key))
                            << where;
                        EXPECT_EQ(button->isVisible(), shownForRow[row].contains(button))
                            << button->objectName().toStdString() << ", row " << row << ", " << where;
                        if (button->isVisible())
                            shown << button;
                    }
                    expectWholeAndApart(shown, w.TextBox_Answer->x(), w.TextBox_Answer->geometry().right(),
                                        {}, where + ", row " + std::to_string(row));
                    for (const QWidget* button : shown)
                        EXPECT_EQ(button->y(), shown.first()->y()) << where;
                }
                EXPECT_EQ(w.Label_PeerReviews->text(),
                          TextElements::GetText(language, "Dialog_MorvTreva", "Label_Reviews"));
                EXPECT_LE(w.Label_PeerReviews->fontMetrics().horizontalAdvance(w.Label_PeerReviews->text()),
                          w.Label_PeerReviews->contentsRect().width())
                    << where;
                // The list beside the label gave it room, and its column shrank with it.
                EXPECT_LE(w.ListBox_Votes->columnWidth(0), w.ListBox_Votes->viewport()->width()) << where;
                EXPECT_LT(w.Label_PeerReviews->geometry().right(), w.ListBox_Votes->x()) << where;
                const QString name = QString("%1-%2-%3")
                                         .arg(language ? "de" : "en", fontRow ? "large" : "design")
                                         .arg(qRound(width * 100));
                w.MultiPage1->setCurrentIndex(1);
                Grab(&w, "classic-" + name);
                w.MultiPage1->setCurrentIndex(0);
                ShowPageOf(w.ListBox_AnswersAsk);
                Grab(&w, "asking-" + name);
            }
        }
    }
    w.Combo_InterfaceLang->setCurrentIndex(0);
}
