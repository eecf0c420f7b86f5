// What the window shows after the member acted on a question: a grade, a review, sent answers,
// clearing and deleting downloaded questions. Every view of the changed question shows its new
// state at once, through the real window, its real dialogs and the service stand-in.

#include "tests/mainwindow/ServiceWindowTest.h"
#include "tests/mainwindow/WholeTexts.h"

#include "dialogs/ClearDownloadedQues.h"
#include "dialogs/GradeAnswer.h"
#include "dialogs/QuestionDetails.h"
#include "dialogs/SendPeerReview.h"
#include "mainwindow/DialogFactory.h"
#include "mainwindow/ListRows.h"
#include "presentation/NamedControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>

namespace {

const QString Pair = "<source_lang>deu</source_lang><target_lang>eng</target_lang>";
const QString Asked = "<time_asked>2004-05-03 10:00:00</time_asked>";

QString Q(const QString& inner) {
    return "<question>" + inner + "</question>";
}

QString Answer(const QString& replyId, const QString& answererId, const QString& name, const QString& term) {
    return "<answer><reply_id>" + replyId + "</reply_id><answerer_id>" + answererId +
           "</answerer_id><answerer_name>" + name +
           "</answerer_name><time_posted>2004-05-04 11:30:00</time_posted><answer_term>" + term +
           "</answer_term></answer>";
}

class ViewsAfterActions : public ServiceWindowTest {
protected:
    TrevaMain& Open() {
        TrevaMain& w = Start();
        factory = std::make_unique<DialogFactory>(w);
        w.SetDialogOpener(factory.get());
        w.SetPageDialogs(factory.get());
        Constants::Account().ServiceUserId = "4711";
        Constants::Account().ServiceUserName = "Anna";
        Constants::Account().ServiceUserLevel = "3";
        w.CheckBox_SuccessMessage->setChecked(false);
        return w;
    }

    void TearDown() override {
        main.reset();
        factory.reset();
        ServiceWindowTest::TearDown();
    }

    QString GradeLink() const { return '[' + OwnText("Button_GradeAnswer").toUpper() + ']'; }
    QString ReviewLink() const { return '[' + OwnText("Button_SendReview").toUpper() + ']'; }

    std::unique_ptr<DialogFactory> factory;
};

TEST_F(ViewsAfterActions, TheDetailsOfAnOwnQuestionOfferGradingAndTheGradeShowsEverywhereAtOnce) {
    WriteArchive("MyQuestions.xml", Q("<treva_id>6</treva_id><asker_id>4711</asker_id><term>heart</term>" +
                                      Pair + Asked + "<answers>" + Answer("r61", "303", "Olga", "core") +
                                      Answer("r62", "304", "Paul", "centre") + "</answers>"));
    TrevaMain& w = Open();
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

TEST_F(ViewsAfterActions, AReviewShowsInTheAnsweringPagesViewAtOnce) {
    WriteArchive("QuestionsToAnswer.xml",
                 Q("<treva_id>5</treva_id><asker_id>201</asker_id><term>heart</term>" + Pair + Asked +
                   "<answers>" + Answer("r5", "301", "Carl", "core") + "</answers>"));
    TrevaMain& w = Open();
    w.MultiPage1->setCurrentIndex(1);
    ClickRow(w.ListBox_DownloadedQuestions, 0);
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
    TrevaMain& w = Open();
    w.MultiPage1->setCurrentIndex(1);
    ClickRow(w.ListBox_DownloadedQuestions, 0);
    ASSERT_TRUE(w.TextBox_QuestionQuesToAns->Text().contains("heartA"));
    w.CommandButton_SendAnswers->setEnabled(true);

    ModalWindows windows;
    QTest::mouseClick(w.CommandButton_SendAnswers, Qt::LeftButton);

    ASSERT_EQ(Column(w.ListBox_DownloadedQuestions, 4), QStringList{"2"});
    // The sent question is gone from the view as from the list; the view shows the list's row.
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(w.ActiveQuestionToAnswerNode, "treva_id"), "2");
    EXPECT_EQ(ListRows::ListIndex(w.ListBox_DownloadedQuestions), 0);
    EXPECT_TRUE(w.TextBox_QuestionQuesToAns->Text().contains("liverB"))
        << w.TextBox_QuestionQuesToAns->Text().toStdString();
    EXPECT_FALSE(w.TextBox_QuestionQuesToAns->Text().contains("heartA"));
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
        Variables::SaveSetting("General", "MenuLanguage", language);
        Variables::SaveSetting("General", "FontSizeListBoxes", "0");
        WriteArchive("QuestionsToAnswer.xml", Downloaded("1", "heartA", draft));
        WriteArchive("NewQuestions.xml",
                     Q("<treva_id>7</treva_id><term>liver</term>" + Pair + Asked + "<answers>" +
                       Answer("r71", "305", longName, "Leber") + "</answers>"));
        TrevaMain& w = Open();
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
        const QSize designed = w.size();
        const struct {
            const char* step;
            std::function<void()> act;
        } steps[] = {
            {"shown", [] {}},
            {"narrower", [&] { w.resize(designed.width() * 9 / 10, designed.height()); }},
            {"wider", [&] { w.resize(designed.width() * 13 / 10, designed.height() * 12 / 10); }},
            {"larger-type", [&] { w.ComboBox_FontSizeListBoxes->setCurrentIndex(4); }},
        };
        for (const auto& step : steps) {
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
        Variables::SaveSetting("General", "QuestionsToAnswerView", GetParam() ? "1" : "0");
        WriteArchive(
            "QuestionsToAnswer.xml",
            Q("<treva_id>5</treva_id><asker_id>201</asker_id><asker_name>Bea</asker_name><term>heart</term>" +
              Pair + Asked + "<context>of stone</context><answers>" + Answer("r5", "301", "Carl", "core") +
              "</answers>"));
        TrevaMain& w = Open();
        w.MultiPage1->setCurrentIndex(1);
        ClickRow(w.ListBox_DownloadedQuestions, 0);
        EXPECT_FALSE(w.ActiveQuestionToAnswerNode.isNull());
        return w;
    }

    // Nothing of the question is left on the page, in either view.
    static void ExpectNoQuestion(TrevaMain& w) {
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
    // The emptied view has no link left that would act on the removed question.
    ModalWindows windows;
    QTest::mouseClick(w.TextBox_AnswerQuesToAns->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    QTest::mouseClick(w.TextBox_QuestionQuesToAns->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(windows.names, QStringList());
    Grab(&w, QString("answering-cleared-") + (GetParam() ? "classic" : "compact"));
}

TEST_P(NoQuestionLeft, DeletingTheLastRow) {
    TrevaMain& w = ShowOne();
    QTest::mouseClick(w.CommandButton_Delete, Qt::LeftButton);
    ExpectNoQuestion(w);
}

INSTANTIATE_TEST_SUITE_P(InEitherView, NoQuestionLeft, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Classic" : "Compact";
                         });

} // namespace
