// What the windows offer for a question, and what a page keeps once its question is gone: the
// details show each listed question with its own asker controls and glossary entry and offer the
// same actions whichever button opened them, a rebuttal only where there is a review, "Send
// answers" only while a complete draft is listed, and an emptied page keeps no glossary entry.
// Through the real window, its dialogs and the service stand-in.

#include "tests/mainwindow/ServiceWindowTest.h"
#include "tests/mainwindow/WholeTexts.h"

#include "dialogs/AnswerQuestion.h"
#include "dialogs/ClearDownloadedQues.h"
#include "dialogs/QuestionDetails.h"
#include "tests/mainwindow/QuestionXml.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>

namespace {

// The glossary entry the asker made when grading, and the line the views show of it.
const QString Glossary = "<term_gloss>Herz</term_gloss><answer_term_gloss>heart</answer_term_gloss>";
const QString GlossaryShown = "Herz  >  heart";

QString Reviewed(const QString& voterId, const QString& name) {
    return "<votes><vote><voter_id>" + voterId + "</voter_id><voter_name>" + name +
           "</voter_name><agreement>disagree</agreement><comment>no</comment></vote></votes>";
}

// The question view of a page spans its whole height: it covers the glossary entry box at its foot,
// which it leaves room for only while there is an entry to show.
bool SpansItsHeight(const QWidget* view, const QWidget* entryBox) {
    return view->geometry().bottom() + 1 >= entryBox->geometry().bottom();
}

// Clicks "Clear all" where an option takes a click: on its mark or its caption, which need not
// reach the middle of the option's row.
// "Clear all" on the answering page, with the option that clears every question chosen in its
// dialog by a click on its mark; drafts the list holds go too, when it asks about them.
void ClearAllQuestions(TrevaMain& w) {
    ModalAnswer clear([&](QWidget* modal) {
        QCoreApplication::processEvents();
        auto* dialog = qobject_cast<ClearDownloadedQues*>(modal);
        ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
        QRadioButton* option = dialog->OptionButton_ClearAll;
        QStyleOptionButton style;
        style.initFrom(option);
        const QRect mark = option->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &style, option);
        QTest::mouseClick(option, Qt::LeftButton, {}, mark.center());
        ASSERT_TRUE(option->isChecked());
        ModalAnswer drafts(QMessageBox::Yes);
        QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
    });
    QTest::mouseClick(w.CommandButton_ClearAll, Qt::LeftButton);
    ASSERT_TRUE(clear.answered());
}

class QuestionOffers : public MemberWindowTest {
protected:
    // Opens the question details with `open` and hands them to `look` before they close.
    static void InDetails(const std::function<void()>& open,
                          const std::function<void(QuestionDetails*)>& look) {
        bool seen = false;
        {
            ModalAnswer details([&](QWidget* modal) {
                QCoreApplication::processEvents();
                auto* dialog = qobject_cast<QuestionDetails*>(modal);
                ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
                seen = true;
                look(dialog);
                dialog->reject();
            });
            open();
            EXPECT_TRUE(details.answered());
        }
        EXPECT_TRUE(seen);
    }

    // The actions the details offer for each of their answers in turn, and for the question.
    static QStringList Offered(QuestionDetails* dialog) {
        QStringList offers;
        for (int row = 0; row < dialog->ListBox_Answers->topLevelItemCount(); ++row) {
            ClickRow(dialog->ListBox_Answers, row);
            offers << DOM_XML_parser::GetXMLValue(dialog->ActiveAnswerNode, "reply_id") + ": " +
                          OfferedButtons(dialog);
        }
        return offers;
    }
};

// A window that lists a question only searched and then a sent one shows the sent one's asker with
// his label, profile and history buttons in a plain box, and each question's own glossary entry.
TEST_F(QuestionOffers, EachQuestionOfTheDetailsHasItsOwnAskerAndGlossaryEntry) {
    for (const char* language : {"0", "1"}) {
        main.reset();
        EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguage", language));
        EXPECT_TRUE(Variables::SaveSetting("General", "MyQuestionsView", "1"));
        WriteArchive("MyQuestions.xml",
                     Q("<search_id>S1</search_id><searched>1</searched>"
                       "<time_searched>2004-05-02 09:00:00</time_searched><term>lung</term>" +
                       Pair) +
                         Q("<treva_id>6</treva_id><asker_id>4711</asker_id><asker_name>Anna</asker_name>"
                           "<term>heart</term>" +
                           Pair + Asked + Glossary + "<answers>" + Answer("r61", "303", "Olga", "core") +
                           "</answers>"));
        TrevaMain& w = StartAsMember();
        w.MultiPage1->setCurrentIndex(2);
        ClickRow(w.ListBox_MyQuestions, 0);
        ClickRow(w.ListBox_MyQuestions, 1, Qt::ControlModifier);
        InDetails(
            [&] { QTest::mouseClick(w.CommandButton_ViewSelectedMyQues, Qt::LeftButton); },
            [&](QuestionDetails* dialog) {
                ASSERT_EQ(dialog->ListBox_Questions->topLevelItemCount(), 2);
                // The searched question first, then the sent one, and both again.
                for (const int row : {0, 1, 0, 1}) {
                    ClickRow(dialog->ListBox_Questions, row);
                    const bool sent = row == 1;
                    const std::string where = std::string(sent ? "sent" : "searched") + ", " + language;
                    ASSERT_EQ(dialog->TextBox_Term->text(), sent ? "heart" : "lung") << where;
                    for (QWidget* control :
                         std::initializer_list<QWidget*>{dialog->Label_Asker, dialog->CommandButton_ViewAsker,
                                                         dialog->CommandButton_AskerHistory})
                        EXPECT_EQ(control->isVisibleTo(dialog), sent)
                            << where << ": " << control->objectName().toStdString();
                    QLineEdit* asker = dialog->TextBox_Asker;
                    EXPECT_EQ(asker->hasFrame(), sent) << where;
                    EXPECT_EQ(asker->font().bold(), !sent) << where;
                    EXPECT_EQ(asker->font().italic(), !sent) << where;
                    EXPECT_EQ(dialog->TextBox_Glossary->isVisibleTo(dialog), sent) << where;
                    EXPECT_EQ(dialog->TextBox_GlossaryEntry->isVisibleTo(dialog), sent) << where;
                    if (sent) {
                        EXPECT_EQ(asker->text(), "Anna") << where;
                        EXPECT_EQ(dialog->CommandButton_ViewAsker->text(), "Anna") << where;
                        // The box lies under the asker's button, out of sight.
                        EXPECT_TRUE(dialog->CommandButton_ViewAsker->geometry().contains(asker->geometry()))
                            << where;
                        EXPECT_LT(dialog->CommandButton_AskerHistory->geometry().right(),
                                  dialog->TextBox_TimeAsked->x())
                            << where;
                        EXPECT_EQ(dialog->TextBox_Glossary->text(), GlossaryShown) << where;
                        QLineEdit* entry = dialog->TextBox_GlossaryEntry;
                        EXPECT_EQ(entry->text(), GlossaryShown) << where;
                        // The entry's line is seen whole, under the question's other lines.
                        EXPECT_TRUE(dialog->Frame_Details->rect().contains(entry->geometry())) << where;
                        for (QWidget* line : std::initializer_list<QWidget*>{
                                 dialog->TextBox_Context, dialog->TextBox_Field,
                                 dialog->TextBox_SpecificFields, dialog->TextBox_ExplanationLang,
                                 dialog->TextBox_Level})
                            EXPECT_FALSE(entry->geometry().intersects(line->geometry()))
                                << where << ": " << line->objectName().toStdString();
                    } else {
                        EXPECT_EQ(asker->text(), OwnText("SearchDetails")) << where;
                    }
                    Grab(dialog, sent ? "details-sent-after-searched" : "details-searched");
                }
            });
    }
}

// The same question offers the same actions in its details whichever button of its page opened
// them: grading on the member's own question, a review of another member's answer, an addendum
// and a rebuttal of his own.
TEST_F(QuestionOffers, TheDetailsOfferTheSameActionsWhicheverButtonOpensThem) {
    WriteArchive("MyQuestions.xml", Q("<treva_id>6</treva_id><asker_id>4711</asker_id><term>heart</term>" +
                                      Pair + Asked + "<answers>" + Answer("r61", "303", "Olga", "core") +
                                      Answer("r62", "304", "Paul", "centre") + "</answers>"));
    WriteArchive("MyAnswers.xml",
                 Q("<treva_id>8</treva_id><asker_id>205</asker_id><term>lung</term>" + Pair + Asked +
                   "<answers>" + Answer("r81", "4711", "Anna", "Lunge", Reviewed("303", "Olga")) +
                   Answer("r82", "304", "Paul", "Lungenfl\u00fcgel") + "</answers>"));
    WriteArchive("QuestionsToAnswer.xml",
                 Q("<treva_id>5</treva_id><asker_id>201</asker_id><term>liver</term>" + Pair + Asked +
                   "<answers>" + Answer("r51", "301", "Carl", "Leber") + "</answers>"));
    TrevaMain& w = StartAsMember();

    const auto history = [&w](int inner, QTreeWidget* list, QPushButton* toggle, QPushButton* button,
                              bool listOnly) {
        return [&w, inner, list, toggle, button, listOnly] {
            w.MultiPage1->setCurrentIndex(2);
            w.MultiPage_MyHistory->setCurrentIndex(inner);
            QApplication::processEvents();
            if (listOnly)
                QTest::mouseClick(toggle, Qt::LeftButton);
            ClickRow(list, 0);
            QTest::mouseClick(button, Qt::LeftButton);
        };
    };
    const auto answering = [&w](bool classic) {
        return [&w, classic] {
            w.MultiPage1->setCurrentIndex(1);
            QApplication::processEvents();
            if (classic)
                QTest::mouseClick(w.CommandButton_ToggleViewQuesToAns, Qt::LeftButton);
            ClickRow(w.ListBox_DownloadedQuestions, 0);
            QTest::mouseClick(classic ? w.CommandButton_More : w.CommandButton_MoreQuesToAns, Qt::LeftButton);
        };
    };
    const struct {
        const char* page;
        QStringList offered;
        QList<std::pair<const char*, std::function<void()>>> openers;
    } pages[] = {
        {"My questions",
         {"r61: GradeThisAnswer SendReview SendInfo", "r62: GradeThisAnswer SendReview SendInfo"},
         {{"More", history(0, w.ListBox_MyQuestions, w.CommandButton_ToggleViewMyQues,
                           w.CommandButton_MoreMyQues, false)},
          {"View selected", history(0, w.ListBox_MyQuestions, w.CommandButton_ToggleViewMyQues,
                                    w.CommandButton_ViewSelectedMyQues, true)}}},
        {"My answers",
         {"r81: SendRebuttal SendAddendum RequestInfo", "r82: SendReview RequestInfo"},
         {{"More", history(1, w.ListBox_MyAnswers, w.CommandButton_ToggleViewMyAns, w.CommandButton_MoreMyAns,
                           false)},
          {"View selected", history(1, w.ListBox_MyAnswers, w.CommandButton_ToggleViewMyAns,
                                    w.CommandButton_ViewSelectedMyAns, true)}}},
        {"answering page",
         {"r51: SendReview RequestInfo"},
         {{"More, compact view", answering(false)}, {"More, classic view", answering(true)}}},
    };
    for (const auto& page : pages)
        for (const auto& [opener, open] : page.openers)
            InDetails(open, [&, opener = opener](QuestionDetails* dialog) {
                EXPECT_EQ(Offered(dialog), page.offered) << page.page << ", " << opener;
                Grab(dialog, QString("details-offers-%1-%2")
                                 .arg(page.page, opener)
                                 .replace(", ", "-")
                                 .replace(' ', '-'));
            });
}

// An own answer without reviews offers no rebuttal, in the details and in the answering page's
// classic view; one with a review offers it.
TEST_F(QuestionOffers, ARebuttalIsOfferedOnlyWhereThereIsAReviewToRebut) {
    const QString unreviewed = Answer("r81", "4711", "Anna", "Lunge", "<votes/>");
    const QString reviewed = Answer("r91", "4711", "Anna", "Niere", Reviewed("303", "Olga"));
    WriteArchive("MyAnswers.xml", Q("<treva_id>8</treva_id><asker_id>205</asker_id><term>lung</term>" + Pair +
                                    Asked + "<answers>" + unreviewed + "</answers>") +
                                      Q("<treva_id>9</treva_id><asker_id>205</asker_id><term>kidney</term>" +
                                        Pair + Asked + "<answers>" + reviewed + "</answers>"));
    WriteArchive("QuestionsToAnswer.xml",
                 Q("<treva_id>5</treva_id><asker_id>201</asker_id><term>liver</term>" + Pair + Asked +
                   "<answers>" + Answer("r51", "4711", "Anna", "Leber", "<votes/>") +
                   Answer("r52", "4711", "Anna", "Lebern", Reviewed("301", "Carl")) + "</answers>"));
    TrevaMain& w = StartAsMember();

    w.MultiPage1->setCurrentIndex(2);
    w.MultiPage_MyHistory->setCurrentIndex(1);
    QApplication::processEvents();
    for (const int row : {0, 1}) {
        ClickRow(w.ListBox_MyAnswers, row);
        InDetails([&] { QTest::mouseClick(w.CommandButton_MoreMyAns, Qt::LeftButton); },
                  [&](QuestionDetails* dialog) {
                      EXPECT_EQ(Offered(dialog),
                                QStringList{row == 0 ? "r81: SendAddendum RequestInfo"
                                                     : "r91: SendRebuttal SendAddendum RequestInfo"});
                  });
    }

    w.MultiPage1->setCurrentIndex(1);
    QApplication::processEvents();
    QTest::mouseClick(w.CommandButton_ToggleViewQuesToAns, Qt::LeftButton);
    ClickRow(w.ListBox_DownloadedQuestions, 0);
    for (const int row : {0, 1}) {
        ClickRow(w.ListBox_Answers, row);
        EXPECT_EQ(w.CommandButton_SendRebuttal->isVisibleTo(&w), row == 1) << row;
        EXPECT_TRUE(w.CommandButton_SendAddendum->isVisibleTo(&w)) << row;
    }
}

// "Send answers" can be pressed exactly while a listed downloaded question has a complete draft
// answer, after every change of the list.
enum class ListChange { DeleteComplete, DeleteOther, ClearAll, DraftMadeIncomplete };

class SendAnswersFollowsTheList : public QuestionOffers, public ::testing::WithParamInterface<ListChange> {};

TEST_P(SendAnswersFollowsTheList, AfterTheChange) {
    const QString complete =
        "<my_answer><answer_term>Herz</answer_term><answerer_id>4711</answerer_id>"
        "<answer_explanation>organ</answer_explanation><reply_confidence>5</reply_confidence>"
        "</my_answer>";
    WriteArchive(
        "QuestionsToAnswer.xml",
        Q("<treva_id>1</treva_id><asker_id>901</asker_id><term>heart</term>" + Pair + Asked + complete) +
            Q("<treva_id>2</treva_id><asker_id>902</asker_id><term>liver</term>" + Pair + Asked));
    TrevaMain& w = StartAsMember();
    w.MultiPage1->setCurrentIndex(1);
    QTreeWidget* list = w.ListBox_DownloadedQuestions;
    ASSERT_EQ(Column(list, 2), QStringList({"+", ""}));
    ASSERT_TRUE(w.CommandButton_SendAnswers->isEnabled());

    bool stillComplete = false;
    switch (GetParam()) {
    case ListChange::DeleteComplete: {
        ClickRow(list, 0);
        ModalAnswer yes(QMessageBox::Yes);
        QTest::mouseClick(w.CommandButton_Delete, Qt::LeftButton);
        ASSERT_TRUE(yes.answered());
        ASSERT_EQ(Column(list, 4), QStringList{"2"});
        break;
    }
    case ListChange::DeleteOther:
        ClickRow(list, 1);
        QTest::mouseClick(w.CommandButton_Delete, Qt::LeftButton);
        ASSERT_EQ(Column(list, 4), QStringList{"1"});
        stillComplete = true;
        break;
    case ListChange::ClearAll:
        ASSERT_NO_FATAL_FAILURE(ClearAllQuestions(w));
        ASSERT_EQ(list->topLevelItemCount(), 0);
        break;
    case ListChange::DraftMadeIncomplete: {
        ClickRow(list, 0);
        ModalAnswer edit([&](QWidget* modal) {
            QCoreApplication::processEvents();
            auto* dialog = qobject_cast<AnswerQuestion*>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            dialog->TextBox_Explanation->selectAll();
            QTest::keyClick(dialog->TextBox_Explanation, Qt::Key_Delete);
            ModalAnswer keepIt(QMessageBox::Yes);
            QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
            EXPECT_TRUE(keepIt.answered());
        });
        QTest::mouseClick(w.CommandButton_Answer, Qt::LeftButton);
        ASSERT_TRUE(edit.answered());
        ASSERT_EQ(Column(list, 2), QStringList({"~", ""}));
        break;
    }
    }
    EXPECT_EQ(w.CommandButton_SendAnswers->isEnabled(), stillComplete);
}

INSTANTIATE_TEST_SUITE_P(Changes, SendAnswersFollowsTheList,
                         ::testing::Values(ListChange::DeleteComplete, ListChange::DeleteOther,
                                           ListChange::ClearAll, ListChange::DraftMadeIncomplete),
                         [](const ::testing::TestParamInfo<ListChange>& info) {
                             switch (info.param) {
                             case ListChange::DeleteComplete:
                                 return "DeleteComplete";
                             case ListChange::DeleteOther:
                                 return "DeleteOther";
                             case ListChange::ClearAll:
                                 return "ClearAll";
                             case ListChange::DraftMadeIncomplete:
                                 return "DraftMadeIncomplete";
                             }
                             return "";
                         });

// The answering page emptied by its Delete or by "Clear all", in either view, shows no glossary
// entry, and its question view takes its whole height again.
class EmptiedAnsweringPage : public QuestionOffers,
                             public ::testing::WithParamInterface<std::tuple<bool, bool>> {};

TEST_P(EmptiedAnsweringPage, KeepsNoGlossaryEntry) {
    const auto [classic, clearAll] = GetParam();
    WriteArchive("QuestionsToAnswer.xml",
                 Q("<treva_id>5</treva_id><asker_id>201</asker_id><term>heart</term>" + Pair + Asked +
                   Glossary + "<answers>" + Answer("r51", "301", "Carl", "core") + "</answers>"));
    TrevaMain& w = StartAsMember();
    w.MultiPage1->setCurrentIndex(1);
    // The question shown in the compact view, then in the view the page is emptied in.
    ClickRow(w.ListBox_DownloadedQuestions, 0);
    ASSERT_EQ(w.TextBox_GlossaryEntryQuesToAns->text(), GlossaryShown);
    ASSERT_FALSE(SpansItsHeight(w.TextBox_QuestionQuesToAns, w.TextBox_GlossaryEntryQuesToAns));
    if (classic)
        QTest::mouseClick(w.CommandButton_ToggleViewQuesToAns, Qt::LeftButton);
    ASSERT_TRUE(w.Frame_Glossary->isVisibleTo(&w));
    ASSERT_EQ(w.TextBox_Glossary->text(), GlossaryShown);

    if (clearAll) {
        ASSERT_NO_FATAL_FAILURE(ClearAllQuestions(w));
    } else {
        QTest::mouseClick(w.CommandButton_Delete, Qt::LeftButton);
    }
    ASSERT_EQ(w.ListBox_DownloadedQuestions->topLevelItemCount(), 0);
    // Either view, as the page shows it now and after a switch.
    for (int view = 0; view < 2; ++view) {
        const std::string where = std::string(classic != (view == 1) ? "classic" : "compact") + ", " +
                                  (clearAll ? "clear all" : "delete");
        EXPECT_FALSE(w.Frame_Glossary->isVisibleTo(&w)) << where;
        EXPECT_EQ(w.TextBox_GlossaryEntryQuesToAns->text(), "") << where;
        EXPECT_TRUE(SpansItsHeight(w.TextBox_QuestionQuesToAns, w.TextBox_GlossaryEntryQuesToAns)) << where;
        Grab(&w, QString("answering-emptied-%1")
                     .arg(QString::fromStdString(where).replace(", ", "-").replace(' ', '-')));
        QTest::mouseClick(w.CommandButton_ToggleViewQuesToAns, Qt::LeftButton);
    }
}

INSTANTIATE_TEST_SUITE_P(ByDeleteOrClearAll, EmptiedAnsweringPage,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<bool, bool>>& info) {
                             return std::string(std::get<0>(info.param) ? "Classic" : "Compact") +
                                    (std::get<1>(info.param) ? "ClearAll" : "Delete");
                         });

// Each history page shows its question's glossary entry in its glossary frame as well as under its
// question view; a question without one shows neither frame nor entry and gives the view its whole
// height; so does the page once its last question is deleted. The list alone shows no frame.
TEST_F(QuestionOffers, TheHistoryPagesShowTheirQuestionsGlossaryEntry) {
    for (const char* language : {"0", "1"}) {
        main.reset();
        EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguage", language));
        for (const char* archive : {"MyQuestions.xml", "MyAnswers.xml"})
            WriteArchive(
                archive,
                Q("<treva_id>6</treva_id><asker_id>4711</asker_id><term>heart</term>" + Pair + Asked +
                  Glossary + "<answers>" + Answer("r61", "303", "Olga", "core") + "</answers>") +
                    Q("<treva_id>7</treva_id><asker_id>4711</asker_id><term>liver</term>" + Pair + Asked));
        TrevaMain& w = StartAsMember();
        w.MultiPage1->setCurrentIndex(2);
        const struct {
            int inner;
            QTreeWidget* list;
            QGroupBox* frame;
            QLineEdit* box;
            QLineEdit* entry;
            TextView* view;
            QPushButton* toggle;
            QPushButton* del;
        } pages[] = {
            {0, w.ListBox_MyQuestions, w.Frame_GlossaryMyQues, w.TextBox_GlossaryMyQues,
             w.TextBox_GlossaryEntryMyQues, w.TextBox_QuestionMyQues, w.CommandButton_ToggleViewMyQues,
             w.CommandButton_DeleteMyQues},
            {1, w.ListBox_MyAnswers, w.Frame_GlossaryMyAns, w.TextBox_GlossaryMyAns,
             w.TextBox_GlossaryEntryMyAns, w.TextBox_QuestionMyAns, w.CommandButton_ToggleViewMyAns,
             w.CommandButton_DeleteMyAns},
        };
        for (const auto& page : pages) {
            const std::string where = page.list->objectName().toStdString() + ", " + language;
            w.MultiPage_MyHistory->setCurrentIndex(page.inner);
            QApplication::processEvents();
            const auto expectEntry = [&](bool shown, const char* step) {
                EXPECT_EQ(page.frame->isVisibleTo(&w), shown) << where << ", " << step;
                EXPECT_EQ(page.entry->text(), shown ? GlossaryShown : "") << where << ", " << step;
                EXPECT_EQ(SpansItsHeight(page.view, page.entry), !shown) << where << ", " << step;
                if (shown) {
                    EXPECT_EQ(page.box->text(), GlossaryShown) << where << ", " << step;
                }
            };
            ClickRow(page.list, 0);
            expectEntry(true, "with an entry");
            Grab(&w, QString("%1-glossary").arg(page.list->objectName()));
            ClickRow(page.list, 1);
            expectEntry(false, "without an entry");
            ClickRow(page.list, 0);
            QTest::mouseClick(page.toggle, Qt::LeftButton);
            EXPECT_FALSE(page.frame->isVisibleTo(&w)) << where << ", the list alone";
            QTest::mouseClick(page.toggle, Qt::LeftButton);
            expectEntry(true, "back beside the list");

            // The question with the entry deleted last: the emptied page keeps no entry.
            for (int row = page.list->topLevelItemCount() - 1; row >= 0; --row) {
                ClickRow(page.list, row);
                ModalAnswer yes(QMessageBox::Yes);
                QTest::mouseClick(page.del, Qt::LeftButton);
                ASSERT_TRUE(yes.answered()) << where;
            }
            ASSERT_EQ(page.list->topLevelItemCount(), 0) << where;
            expectEntry(false, "emptied");
            Grab(&w, QString("%1-glossary-emptied").arg(page.list->objectName()));
        }
    }
}

} // namespace
