/*
 * Tests the answers list of a question page and the detail view of one answer. FillAnswerList
 * builds one row per answer, plus a row for an unsent own answer, fills nodes with the matching
 * elements and picks a current row; the fixture's handler turns that row into the active answer,
 * as the page would. ShowAnswerDetails fills a form of named controls from the active answer and
 * its reviews, and ClearAnswerDetails empties it. Member 100 is the logged-in member throughout,
 * so his answers and reviews are marked as his.
 */
#include "presentation/AnswerLists.h"

#include "common/TextElements.h"
#include "common/Unicode.h"
#include "presentation/TextView.h"
#include "tests/presentation/AnswerWindowForm.h"
#include "tests/presentation/PresentationFakes.h"
#include "tests/support/TrevaTest.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using namespace Miscelleanous;

// The answerer's name is N followed by the id, so the name column shows which answerer a row
// belongs to.
QString Answer(const QString& answerer, const QString& term, const QString& extra = {}) {
    return QString("<answer><answerer_id>%1</answerer_id><answerer_name>N%1</answerer_name>"
                   "<answer_term>%2</answer_term><charset>utf-16</charset>%3</answer>")
        .arg(answerer, term, extra);
}

class AnswerListsTest : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        main.account.UserId = "100";
        list.setColumnCount(4);
        // The page's handler: shows the chosen row's answer.
        QObject::connect(&list, &QTreeWidget::currentItemChanged, [this](QTreeWidgetItem* item) {
            const int row = list.indexOfTopLevelItem(item);
            shownRows << row;
            active = row >= 0 ? nodes.value(row) : QDomElement();
        });
    }

    void fill(const QString& questionXml) {
        doc = Xml(questionXml);
        shownRows.clear();
        // Each call refills the same list and nodes. active is passed in and is also updated by
        // the handler when the current row changes.
        FillAnswerList(main, &list, doc.documentElement(), active, nodes, &answerer, &time, &view, "eng",
                       "deu", &button);
    }

    QStringList row(int r) const {
        QStringList columns;
        for (int c = 0; c < 4; ++c)
            columns << list.topLevelItem(r)->text(c);
        return columns;
    }

    FakeMainWindow main;
    QTreeWidget list;
    QLineEdit answerer, time;
    TextView view;
    QPushButton button;
    QDomDocument doc;
    QDomElement active;
    QList<QDomElement> nodes;
    QList<int> shownRows;
};

TEST_F(AnswerListsTest, GradedRowIsChosenAndRowsCarryTheirMarks) {
    fill("<question><answers>" + Answer("200", "Haus") +
         Answer("100", "Heim",
                "<grade>4</grade><votes><vote><agreement>agree</agreement></vote>"
                "<vote><agreement>agree</agreement></vote>"
                "<vote><agreement>disagree</agreement></vote></votes>") +
         Answer("300", "Bau", "<votes><vote><agreement>disagree</agreement></vote></votes>") +
         "</answers></question>");
    ASSERT_EQ(list.topLevelItemCount(), 3);
    // The columns are grade mark, review tally, answer term and answerer. The own answer shows
    // [Me] instead of a name, the => mark for its grade, and (+1) from two agreements and one
    // disagreement.
    EXPECT_EQ(row(0), QStringList({"", "", "Haus", "N200"}));
    EXPECT_EQ(row(1), QStringList({"=>", "(+1)", "Heim", "[Me] "}));
    EXPECT_EQ(row(2), QStringList({"", "", "Bau", "N300"}));
    // The graded row becomes current and the handler shows it, so active is the second element of
    // nodes.
    EXPECT_EQ(list.indexOfTopLevelItem(list.currentItem()), 1);
    EXPECT_EQ(shownRows.last(), 1);
    EXPECT_EQ(active, nodes[1]);
    EXPECT_EQ(nodes.size(), 3);
}

TEST_F(AnswerListsTest, UnsentOwnAnswerIsChosenFirst) {
    fill("<question><answers>" + Answer("200", "Haus") + Answer("300", "Heim", "<grade>3</grade>") +
         Answer("400", "Bau") +
         "</answers><my_answer><answer_term>Hütte</answer_term></my_answer></question>");
    ASSERT_EQ(list.topLevelItemCount(), 4);
    // The unsent own answer comes after the sent ones and is chosen over the graded answer by 300.
    EXPECT_EQ(row(3), QStringList({"", "", "Hütte", "[Not yet sent:] "}));
    EXPECT_EQ(list.indexOfTopLevelItem(list.currentItem()), 3);
    EXPECT_EQ(active.tagName(), "my_answer");
}

// The answerer's column is narrow at the design size; the status of an unsent answer is
// longer in German and at an enlarged font, and is shown whole, the answer term's column giving
// the room.
TEST_F(AnswerListsTest, UnsentStatusIsShownWholeInEachLanguageAndFontSize) {
    struct Case {
        int language;
        int pointSize;
        QString status;
    };
    for (const Case& c : {Case{0, 9, "[Not yet sent:] "}, Case{1, 9, "[Noch nicht gesendet:] "},
                          Case{0, 16, "[Not yet sent:] "}, Case{1, 16, "[Noch nicht gesendet:] "}}) {
        TextElements::SetCurrentMenuLanguage(c.language);
        QFont font = list.font();
        font.setPointSize(c.pointSize);
        list.setFont(font);
        // Font and size change before each fill, so the column widths are worked out for that
        // language and point size.
        list.resize(640, 200);
        // As the pages design their answers lists: fixed columns, the last one unstretched.
        list.header()->setStretchLastSection(false);
        const QList<int> design = {50, 50, 400, 75};
        for (int column = 0; column < 4; ++column)
            list.header()->resizeSection(column, design[column]);
        fill("<question><answers>" + Answer("200", "Haus") +
             "</answers><my_answer><answer_term>Hütte</answer_term></my_answer></question>");
        ASSERT_EQ(list.topLevelItem(1)->text(3), c.status);
        // The answerer column widens to fit its status text. Since the header length stays 575 (50
        // + 50 + 400 + 75), the term column gives up that room.
        EXPECT_GE(list.header()->sectionSize(3), list.fontMetrics().horizontalAdvance(c.status))
            << c.language << " " << c.pointSize;
        // The other columns take what their texts need and no more; the term's column gives or
        // takes the difference.
        EXPECT_EQ(list.header()->length(), 50 + 50 + 400 + 75) << c.language << " " << c.pointSize;
        for (int column : {0, 1}) {
            // The mark and tally columns shrink below their design width of 50 but stay wide
            // enough for every row's text.
            EXPECT_LT(list.header()->sectionSize(column), 50) << c.language << " " << c.pointSize;
            for (int row = 0; row < list.topLevelItemCount(); ++row)
                EXPECT_GE(list.header()->sectionSize(column),
                          list.fontMetrics().horizontalAdvance(list.topLevelItem(row)->text(column)))
                    << c.language << " " << c.pointSize;
        }
    }
}

TEST_F(AnswerListsTest, NoAnswersEmptyTheViewAndTheShownAnswer) {
    fill("<question><answers>" + Answer("200", "Haus") + "</answers></question>");
    answerer.setText("Bea");
    time.setText("1 h");
    view.SetContent("old answer");
    button.setText("Bea");
    // A question without answers empties the list, the active answer and every detail control, the
    // button's text included.
    fill("<question/>");
    EXPECT_EQ(list.topLevelItemCount(), 0);
    EXPECT_TRUE(active.isNull());
    EXPECT_EQ(nodes.size(), 2);
    EXPECT_EQ(answerer.text(), "");
    EXPECT_EQ(time.text(), "");
    EXPECT_EQ(view.Text(), "");
    EXPECT_EQ(button.text(), "");
}

class AnswerDetailsTest : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        main.account.UserId = "100";
    }
    // element names the answer to show: 'answer' means the first answers/answer, and anything else
    // is taken as a path from the question.
    void show(const QString& questionXml, const QString& element = "answer") {
        doc = Xml(questionXml);
        form.Question = doc.documentElement();
        form.Members.ActiveAnswerNode =
            DOM_XML_parser::GetXMLNode(form.Question, element == "answer" ? "answers/answer" : element);
        ShowAnswerDetails(main, &form, form.Question, form.Members.ActiveAnswerNode,
                          form.Members.ActiveVoteNode, form.VoteNodes, form.Members.VotesNode, "eng", "deu");
    }

    FakeMainWindow main;
    AnswerWindowForm form{main};
    QDomDocument doc;
};

TEST_F(AnswerDetailsTest, AnswerOfAnotherMemberWithReviews) {
    // The posting time is one day, one hour and thirty minutes after the asking time, which the
    // time box spells out.
    show("<question><time_asked>2004-05-03 10:00:00</time_asked><answers>"
         "<answer><answerer_id>200</answerer_id><time_posted>2004-05-04 11:30:00</time_posted>"
         "<charset>utf-16</charset><answer_term>Haus</answer_term><answer_explanation>Weil</"
         "answer_explanation>"
         "<reference_link1>www.a.org</reference_link1><reply_confidence>4</reply_confidence>"
         "<grade>5</grade><grade_explanation>Gut&#13;&#10;so</grade_explanation><charset_grade>utf-16</"
         "charset_grade>"
         "<votes><vote><voter_id>100</voter_id><voter_name>Ich</voter_name><agreement>agree</agreement>"
         "<comment>Ja</comment><charset>utf-16</charset><rebuttal>Danke</rebuttal>"
         "<charset_reb>utf-16</charset_reb></vote>"
         "<vote><voter_id>300</voter_id><vote>" +
         Unicode::AnsiToUnicode(QString("Größe&#13;&#10;vielleicht").toUtf8()) +
         "</vote><charset>utf-8</charset></vote></votes></answer>"
         "</answers></question>");
    // With no answerer_name, the answerer box and button fall back to the id.
    EXPECT_EQ(form.text("TextBox_Answerer"), "200");
    EXPECT_EQ(form.text("CommandButton_ViewAnswerer"), "200");
    EXPECT_EQ(form.text("TextBox_TimeAnswer"), "1 Day 1 h 30 min");
    EXPECT_EQ(form.text("TextBox_Answer"), "Haus");
    EXPECT_EQ(form.text("TextBox_Explanation"), "Weil");
    EXPECT_EQ(form.text("TextBox_References1"), "www.a.org");
    // The CR LF in the grade explanation becomes one newline after the grade.
    EXPECT_EQ(form.text("TextBox_Grade"), "5: Gut\nso");
    EXPECT_EQ(form.findChild<QProgressBar*>("ProgressBar_Confidence")->value(), 4);
    // On another member's answer a review can be sent, but no rebuttal or addendum.
    EXPECT_FALSE(form.shown("CommandButton_SendAddendum"));
    EXPECT_TRUE(form.shown("CommandButton_SendReview"));
    EXPECT_FALSE(form.shown("CommandButton_SendRebuttal"));
    ASSERT_EQ(form.votes->count(), 2);
    // The member's own review is marked and shows its agreement as a word.
    EXPECT_EQ(form.votes->item(0)->text(), "[Me:] Agree");
    // An older review's opinion is its own text of the service, on its row's one line.
    EXPECT_EQ(form.votes->item(1)->text(), "Größe vielleicht");
    // The first review is shown at once.
    EXPECT_EQ(form.text("TextBox_User"), "Ich");
    EXPECT_EQ(form.text("CommandButton_ViewCommentator"), "Ich");
    // The comment box joins the review's comment and the answerer's response on two lines.
    EXPECT_EQ(form.text("TextBox_Comment"), "Comment: Ja\nAnswerer's response: Danke");
}

TEST_F(AnswerDetailsTest, ReviewWithoutOpinionKeepsTheRowsInStep) {
    show("<question><answers><answer><answerer_id>100</answerer_id><votes>"
         "<vote><voter_id>301</voter_id><voter_name>First</voter_name><agreement>agree</agreement></vote>"
         "<vote><voter_id>302</voter_id><voter_name>Silent</voter_name></vote>"
         "<vote><voter_id>303</voter_id><voter_name>Third</voter_name><agreement>disagree</agreement></vote>"
         "</votes></answer></answers></question>");
    // The silent review still gets a row, so row 2 is the third vote and VoteNodes stays aligned
    // with the list.
    ASSERT_EQ(form.votes->count(), 3);
    form.votes->setCurrentRow(2);
    EXPECT_EQ(form.text("TextBox_User"), "Third");
    EXPECT_EQ(form.Members.ActiveVoteNode, form.VoteNodes[2]);
    // On his own answer the member can send a rebuttal but not a review.
    EXPECT_TRUE(form.shown("CommandButton_SendRebuttal"));
    EXPECT_FALSE(form.shown("CommandButton_SendReview"));
    // The member's answer as he sent it: an addendum could not name it before an update brings
    // the service's id, so the button is not offered and says why.
    EXPECT_TRUE(form.shown("CommandButton_SendAddendum"));
    auto* addendum = form.findChild<QWidget*>("CommandButton_SendAddendum");
    EXPECT_FALSE(addendum->isEnabled());
    EXPECT_EQ(addendum->toolTip(), TextElements::GetText(0, "Dialog_MorvTreva", "AddendumNotYet"));
    // The same form is filled again with an answer that has reply id r1, and the addendum button
    // becomes enabled with its tooltip cleared.
    show("<question><answers><answer><reply_id>r1</reply_id><answerer_id>100</answerer_id></answer>"
         "</answers></question>");
    EXPECT_TRUE(addendum->isEnabled());
    EXPECT_EQ(addendum->toolTip(), "");
}

TEST_F(AnswerDetailsTest, AnswerWithoutReviewsLeavesTheReviewerEmpty) {
    // A vote left over from an earlier answer is cleared when the new answer has no reviews.
    form.Members.ActiveVoteNode = Xml("<vote/>").documentElement();
    show("<question><answers><answer><answerer_id>200</answerer_id><answerer_name>Bea</answerer_name>"
         "<reply_confidence>x</reply_confidence></answer></answers></question>");
    EXPECT_EQ(form.votes->count(), 0);
    EXPECT_TRUE(form.Members.ActiveVoteNode.isNull());
    EXPECT_EQ(form.text("TextBox_User"), "");
    EXPECT_EQ(form.text("CommandButton_ViewAnswerer"), "Bea");
    // A confidence that is not a number leaves the bar disabled.
    EXPECT_FALSE(form.findChild<QProgressBar*>("ProgressBar_Confidence")->isEnabled());
    EXPECT_TRUE(form.shown("CommandButton_SendReview"));
}

TEST_F(AnswerDetailsTest, UnsentDraftOffersNothingToSend) {
    show("<question><my_answer><answerer_id>100</answerer_id><answer_term>Hütte</answer_term>"
         "<votes/></my_answer></question>",
         "my_answer");
    // my_answer is shown like a sent answer, but it offers none of the send buttons.
    EXPECT_EQ(form.text("TextBox_Answer"), "Hütte");
    for (const char* button :
         {"CommandButton_SendAddendum", "CommandButton_SendReview", "CommandButton_SendRebuttal"})
        EXPECT_FALSE(form.shown(button)) << button;
}

TEST_F(AnswerDetailsTest, ClearingEmptiesAndStopsAtTheFirstMissingControl) {
    show("<question><answers><answer><answerer_id>200</answerer_id><answer_term>Haus</answer_term>"
         "<votes><vote><voter_id>3</voter_id><agreement>agree</agreement></vote></votes>"
         "</answer></answers></question>");
    // Clearing empties the texts and the reviews list, hides the review button and disables the
    // confidence bar.
    ClearAnswerDetails(&form, true);
    EXPECT_EQ(form.text("TextBox_Answer"), "");
    EXPECT_EQ(form.text("TextBox_User"), "");
    EXPECT_EQ(form.votes->count(), 0);
    EXPECT_FALSE(form.shown("CommandButton_SendReview"));
    EXPECT_FALSE(form.findChild<QProgressBar*>("ProgressBar_Confidence")->isEnabled());

    // A window without the explanation box keeps everything from there on.
    AnswerWindowForm partial(main, {"TextBox_Explanation"});
    for (const char* name : {"TextBox_Answer", "TextBox_References1"})
        partial.findChild<QLineEdit*>(name)->setText("kept?");
    // TextBox_Answer comes before the missing explanation box and is emptied; TextBox_References1
    // comes after it and keeps its text.
    ClearAnswerDetails(&partial, false);
    EXPECT_EQ(partial.text("TextBox_Answer"), "");
    EXPECT_EQ(partial.text("TextBox_References1"), "kept?");
}

} // namespace
