// What the pages keep when the window changes its size or type and when the answering page changes
// its view: every selection and every chosen answer stays, and the glossary frame shows the shown
// question's own entry. Through the real window against the service stand-in.

#include "tests/mainwindow/ServiceWindowTest.h"
#include "tests/mainwindow/WholeTexts.h"

#include "mainwindow/ListRows.h"
#include "presentation/QuestionRendering.h"
#include "tests/mainwindow/QuestionXml.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>

namespace {

// Builds one answer element with a fixed posting time; extra is placed just before the closing
// tag, which is how the tests attach a votes list or a grade to an answer.
QString NamelessAnswer(const QString& replyId, const QString& answererId, const QString& term,
                       const QString& extra = QString()) {
    return "<answer><reply_id>" + replyId + "</reply_id><answerer_id>" + answererId +
           "</answerer_id><time_posted>2004-05-04 11:30:00</time_posted><answer_term>" + term +
           "</answer_term>" + extra + "</answer>";
}

// Builds one vote element; the answering-page data nests these inside an answer's votes element.
QString Vote(const QString& voterId, const QString& agreement) {
    return "<vote><voter_id>" + voterId + "</voter_id><agreement>" + agreement + "</agreement></vote>";
}

// Collects only top-level rows, in ascending order, so comparing the result with a list such as
// {1, 2, 3, 4, 5} checks the exact set and not merely how many rows are selected.
QList<int> SelectedRows(QTreeWidget* list) {
    QList<int> rows;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        if (list->topLevelItem(row)->isSelected())
            rows << row;
    return rows;
}

using ViewsAfterResize = ServiceWindowTest;

// Five entries chosen in the list-only view of My questions, the third answer on My answers and
// the second answer's second review in the answering page's classic view stay chosen through a
// larger window, a larger type and the designed size again; Delete then removes all five.
TEST_F(ViewsAfterResize, AResizeKeepsEverySelectionAndChosenAnswer) {
    // Six entries t0 to t5 get treva ids 100 to 105, so row n carries id 100 + n; the check after
    // Delete relies on this.
    QString entries;
    for (int i = 0; i < 6; ++i)
        entries += Q("<term>t" + QString::number(i) + "</term>" + Pair + "<treva_id>" +
                     QString::number(100 + i) + "</treva_id>");
    WriteArchive("MyQuestions.xml", entries);
    // Three answers r71, r72 and r73 let the test choose the third one, whose term "Splen" is then
    // looked for in the answer box.
    WriteArchive("MyAnswers.xml",
                 Q("<treva_id>7</treva_id><asker_id>204</asker_id><term>spleen</term>" + Pair + Asked +
                   "<answers>" + NamelessAnswer("r71", "301", "Milz") + NamelessAnswer("r72", "302", "Lien") +
                   NamelessAnswer("r73", "303", "Splen") + "</answers>"));
    // The second answer carries two votes, so choosing the second vote picks voter 402 rather than
    // the default first row.
    WriteArchive("QuestionsToAnswer.xml",
                 Q("<treva_id>5</treva_id><asker_id>201</asker_id><term>heart</term>" + Pair + Asked +
                   "<answers>" + NamelessAnswer("r51", "304", "core") +
                   NamelessAnswer("r52", "305", "centre",
                                  "<votes>" + Vote("401", "agree") + Vote("402", "disagree") + "</votes>") +
                   "</answers>"));
    // Both view settings are saved before Start, so the window opens with them already in place.
    EXPECT_TRUE(Variables::SaveSetting("General", "MyQuestionsView", "1"));
    EXPECT_TRUE(Variables::SaveSetting("General", "QuestionsToAnswerView", "1"));
    TrevaMain& w = Start();

    w.MultiPage1->setCurrentIndex(2);
    w.MultiPage_MyHistory->setCurrentIndex(0);
    QTreeWidget* history = w.ListBox_MyQuestions;
    ASSERT_EQ(history->selectionMode(), QAbstractItemView::ExtendedSelection);
    // A plain click on row 1 and then a shift-click on row 5 selects the range 1 to 5 in extended
    // mode, which leaves row 0 unselected and makes row 5 the current row.
    ClickRow(history, 1);
    ClickRow(history, 5, Qt::ShiftModifier);
    const QList<int> chosen = {1, 2, 3, 4, 5};
    ASSERT_EQ(SelectedRows(history), chosen);

    w.MultiPage_MyHistory->setCurrentIndex(1);
    ClickRow(w.ListBox_MyAnswers, 0);
    // The answers list is brought onto the visible page before it is clicked.
    ShowPageOf(w.ListBox_AnswersMyAns);
    ClickRow(w.ListBox_AnswersMyAns, 2);
    ASSERT_EQ(DOM_XML_parser::GetXMLValue(w.ActiveAnswerNodeMyAns, "reply_id"), "r73");

    w.MultiPage1->setCurrentIndex(1);
    ClickRow(w.ListBox_DownloadedQuestions, 0);
    ClickRow(w.ListBox_Answers, 1);
    ClickRow(w.ListBox_Votes, 1);
    ASSERT_EQ(DOM_XML_parser::GetXMLValue(w.ActiveAnswerNode, "reply_id"), "r52");
    ASSERT_EQ(DOM_XML_parser::GetXMLValue(w.ActiveVoteNode, "voter_id"), "402");

    // The designed size is read once here; the first step scales it by integer arithmetic, so an
    // 800 by 600 window becomes 1040 by 720.
    const QSize designed = w.size();
    const struct {
        const char* step;
        std::function<void()> act;
    } steps[] = {
        {"larger", [&] { w.resize(designed.width() * 13 / 10, designed.height() * 12 / 10); }},
        {"larger-type", [&] { w.ComboBox_FontSizeListBoxes->setCurrentIndex(3); }},
        {"designed-size", [&] { QTest::mouseClick(w.CommandButton_ResetSize, Qt::LeftButton); }},
    };
    for (const auto& step : steps) {
        step.act();
        // Resize and font changes queue layout events; processing them before the checks makes
        // sure each step has taken full effect on the widgets being inspected.
        QCoreApplication::processEvents();
        EXPECT_EQ(SelectedRows(history), chosen) << step.step;
        // The current row must stay at 5, the last row clicked, and not only the selection; the
        // other ListIndex checks do the same for the answer and vote lists.
        EXPECT_EQ(ListRows::ListIndex(history), 5) << step.step;
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(w.ActiveAnswerNodeMyAns, "reply_id"), "r73") << step.step;
        EXPECT_EQ(SelectedRows(w.ListBox_AnswersMyAns), QList<int>{2}) << step.step;
        EXPECT_TRUE(w.TextBox_AnswerMyAns->Text().contains("Splen")) << step.step;
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(w.ActiveAnswerNode, "reply_id"), "r52") << step.step;
        EXPECT_EQ(ListRows::ListIndex(w.ListBox_Answers), 1) << step.step;
        EXPECT_EQ(w.TextBox_Answer->text(), "centre") << step.step;
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(w.ActiveVoteNode, "voter_id"), "402") << step.step;
        EXPECT_EQ(ListRows::ListIndex(w.ListBox_Votes), 1) << step.step;
    }

    w.MultiPage1->setCurrentIndex(2);
    w.MultiPage_MyHistory->setCurrentIndex(0);
    {
        // The guard answers the confirmation dialog with Yes, and answered() confirms that a
        // dialog actually came up; the block closes the guard before the list is checked.
        ModalAnswer yes(QMessageBox::Yes);
        QTest::mouseClick(w.CommandButton_DeleteMyQues, Qt::LeftButton);
        EXPECT_TRUE(yes.answered());
    }
    // Only row 0, with id 100, was left unselected, so it is the single entry that remains after
    // Delete.
    EXPECT_EQ(Column(history, 5), QStringList{"100"});
}

// The glossary frame stands in both views of the answering page: after the classic view showed a
// question's entry there, the compact view shows each question's own entry, or no frame.
TEST_F(ViewsAfterResize, TheCompactViewsGlossaryFrameShowsItsOwnQuestionsEntry) {
    for (const int language : {0, 1}) {
        // The previous pass's window is dropped first, so that Start builds a new one that reads
        // the language setting saved for this pass.
        main.reset();
        EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguage", QString::number(language)));
        EXPECT_TRUE(Variables::SaveSetting("General", "QuestionsToAnswerView", "1"));
        // Only the first question has gloss fields; the second, liver, has none, so its glossary
        // line comes out empty.
        WriteArchive(
            "QuestionsToAnswer.xml",
            Q("<treva_id>5</treva_id><asker_id>201</asker_id><term>heart</term>" + Pair + Asked +
              "<term_gloss>heart</term_gloss><answer_term_gloss>core</answer_term_gloss><answers>" +
              NamelessAnswer("r51", "301", "core", "<grade>4</grade>") + "</answers>") +
                Q("<treva_id>8</treva_id><asker_id>205</asker_id><term>liver</term>" + Pair + Asked));
        TrevaMain& w = Start();
        w.MultiPage1->setCurrentIndex(1);
        ClickRow(w.ListBox_DownloadedQuestions, 0);
        const QString entry = Miscelleanous::GlossaryLine(w.ActiveQuestionToAnswerNode);
        // The test depends on a non-empty entry, because an empty one could not be told apart from
        // an entry left over from before.
        ASSERT_FALSE(entry.isEmpty());
        ASSERT_TRUE(w.Frame_Glossary->isVisible());
        ASSERT_EQ(w.TextBox_Glossary->text(), entry);

        QTest::mouseClick(w.CommandButton_ToggleViewQuesToAns, Qt::LeftButton);
        ASSERT_TRUE(w.Frame_QuestionQuesToAns->isVisible());
        const struct {
            int row;
            QString entry;
        } rows[] = {{1, QString()}, {0, entry}, {1, QString()}};
        for (const auto& shown : rows) {
            ClickRow(w.ListBox_DownloadedQuestions, shown.row);
            const std::string at =
                "row " + std::to_string(shown.row) + ", language " + std::to_string(language);
            EXPECT_EQ(w.TextBox_Glossary->text(), shown.entry) << at;
            EXPECT_EQ(w.Frame_Glossary->isVisible(), !shown.entry.isEmpty()) << at;
            // A screenshot is taken for each row so the compact layout can be looked at after a
            // failure.
            Grab(&w, "compact-glossary-row" + QString::number(shown.row));
        }
        // Back in the classic view a question without an entry shows no frame either.
        QTest::mouseClick(w.CommandButton_ToggleViewQuesToAns, Qt::LeftButton);
        // The last row shown was row 1, which has no entry.
        EXPECT_FALSE(w.Frame_Glossary->isVisible());
    }
}

} // namespace
