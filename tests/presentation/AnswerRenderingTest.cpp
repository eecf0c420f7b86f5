/*
 * Tests how RenderAnswer turns one answer element of a question document into plain text lines
 * joined by carriage returns, plus a list of clickable TextCommands, and how BuildAnswerRichText
 * puts the same rendering into a TextView and its companion controls. Most tests build the
 * question XML through the fixture's render helper. They then check lines by index, count commands
 * per action, or run a command through ExecuteTextCommand against the FakeMainWindow and inspect
 * the dialogs it recorded. SetUp makes member "100" the logged-in member, so an asker or answerer
 * of "100" decides which links are expected. Some tests also show the view and grab an image of
 * it.
 */
#include "presentation/AnswerRendering.h"

#include "common/TextElements.h"
#include "common/Unicode.h"
#include "presentation/NamedControls.h"
#include "presentation/TextView.h"
#include "tests/presentation/PresentationFakes.h"
#include "tests/support/Grab.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/ReadingOrder.h"
#include "tests/support/TrevaTest.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace Miscelleanous;

// The rendered text is split on a bare carriage return, so lines() only works while the renderer
// separates lines with "\r" alone.
const QString CR = "\r";

// Builds a <votes> block with one <vote> per agreement string. Voter ids count up from 300 and
// each name is "V" plus the id, so {"agree", "neutral"} gives voters 300 and 301. `extra` is
// placed inside every vote after its agreement.
QString Votes(const QStringList& agreements, const QString& extra = {}) {
    QString xml = "<votes>";
    int voter = 300;
    for (const QString& agreement : agreements)
        xml +=
            QString(
                "<vote><voter_id>%1</voter_id><voter_name>V%1</voter_name><agreement>%2</agreement>%3</vote>")
                .arg(voter++)
                .arg(agreement, extra);
    return xml + "</votes>";
}

class AnswerRenderingTest : public TrevaTest {
protected:
    // The member id is set both on the main window's account and on the view context. A test that
    // changes only context.MemberId, as the reviews test does, sees the member through the context
    // alone.
    void SetUp() override {
        TrevaTest::SetUp();
        main.account.UserId = "100";
        context.MemberId = "100";
    }

    // Question of `asker` with one answer of `answerer`; `answerXml` completes the answer.
    AnswerRendering render(const QString& asker, const QString& answerer, const QString& answerXml,
                           const QString& questionExtra = {}, const QString& element = "answer") {
        // %5 names the answer element, e.g. "my_answer" for the draft test. The question is asked
        // at 10:00 and the answer posted at 12:05, which the first test expects as "2 h 5 min".
        // questionExtra lands right after time_asked, e.g. a closed status.
        doc = Xml(QString("<question><asker_id>%1</asker_id><time_asked>2004-05-03 10:00:00</time_asked>%2"
                          "<answers><%5><answerer_id>%3</answerer_id><answerer_name>Bea</answerer_name>"
                          "<time_posted>2004-05-03 12:05:00</time_posted><charset>utf-16</charset>%4</%5>"
                          "</answers></question>")
                      .arg(asker, questionExtra, answerer, answerXml, element));
        question = doc.documentElement();
        answer = question.firstChildElement("answers").firstChildElement();
        nodes = {answer, QDomElement()};
        return RenderAnswer(question, answer, nodes, doc, &main, context, "eng", "deu");
    }

    static QStringList lines(const AnswerRendering& r) { return r.Text.split(CR); }
    // Counts the commands with the given action. Tests use it both to prove a link is absent and
    // to count repeated links such as one rebuttal per review.
    static int linksOf(const AnswerRendering& r, const QString& action) {
        int n = 0;
        for (const TextCommand& command : r.Commands)
            n += command.Action == action ? 1 : 0;
        return n;
    }

    FakeMainWindow main;
    ViewContext context;
    QDomDocument doc;
    QDomElement question, answer;
    QList<QDomElement> nodes;
};

// The member asked (100) and another member answered (200), so review and grade links are
// expected. The votes are two agree, one neutral and one disagree; the agreement line shows "++ |
// -", with the neutral vote adding no mark.
TEST_F(AnswerRenderingTest, AnotherMembersAnswerToOnesOpenQuestion) {
    const AnswerRendering r = render("100", "200",
                                     "<reply_confidence>3</reply_confidence><answer_term>Haus</answer_term>" +
                                         Votes({"agree", "agree", "neutral", "disagree"}));
    const QStringList l = lines(r);
    EXPECT_EQ(l[0], "[Bea] answered after 2 h 5 min:");
    // A rule of 100 dashes at the default context width; ViewRulesScaleWithTheViewsWidth checks
    // that a wider view lengthens it.
    EXPECT_EQ(l[1], QString(100, '-'));
    EXPECT_EQ(l[2], "Confidence: +++");
    EXPECT_EQ(l[3], "Agrees: ++ | -");
    EXPECT_EQ(l[4], QString(100, '-'));
    EXPECT_EQ(l[5], "[SEND REVIEW] [GRADE THIS ANSWER]");
    EXPECT_EQ(l[6], QString(50, '='));
    EXPECT_EQ(l[7], "Haus");
    EXPECT_EQ(r.AnswererText, "Bea");
    EXPECT_EQ(r.TimeText, "2 h 5 min");

    // The grade link opens the grading dialog with the question and this answer.
    const TextCommand& grade = r.Commands[3];
    // The grade link is expected as the fourth command, right after the review link at index 2.
    ASSERT_EQ(grade.Action, Actions::SendGrade);
    EXPECT_EQ(r.Text.mid(grade.Start, grade.End - grade.Start), "[GRADE THIS ANSWER]");
    // Start + 2 lies inside the link text, so the lookup must accept any position within a
    // command's span, not only its first character.
    ExecuteTextCommand(grade.Start + 2, r.Commands, main);
    ASSERT_EQ(main.dialogs.grades.size(), 1);
    EXPECT_EQ(main.dialogs.grades[0].ActiveQuestionNode, question);
    EXPECT_EQ(main.dialogs.grades[0].ActiveAnswerNode, answer);

    const TextCommand& review = r.Commands[2];
    EXPECT_EQ(review.Action, Actions::SendReview);
    // The review command carries the answer's own votes element and no answer list.
    EXPECT_EQ(review.VotesNode, answer.firstChildElement("votes"));
    EXPECT_EQ(review.AnswerList, nullptr);
}

// A closed status on the member's own question drops the grade link but keeps the review link.
// With no confidence and no votes, the link line moves up to index 4.
TEST_F(AnswerRenderingTest, ClosedQuestionKeepsOnlyTheReviewLink) {
    const AnswerRendering r =
        render("100", "200", "<answer_term>Haus</answer_term>", "<status>closed</status>");
    EXPECT_EQ(lines(r)[4], "[SEND REVIEW]");
    EXPECT_EQ(linksOf(r, Actions::SendGrade), 0);
}

// The asker is 500, not the member. Confidence is drawn as one plus per point and capped at five,
// even for 1000000000. A negative value leaves the label with no pluses, and an empty or
// non-numeric value drops the line.
TEST_F(AnswerRenderingTest, AgreementAndConfidenceLines) {
    const struct {
        const char* confidence;
        const char* confidenceLine; // nullptr: no line
    } cases[] = {
        {"3", "Confidence: +++"},
        {"5", "Confidence: +++++"},
        {"1000000000", "Confidence: +++++"},
        {"-2", "Confidence: "},
        {"", nullptr},
        {"high", nullptr},
    };
    for (const auto& c : cases) {
        const AnswerRendering r =
            render("500", "200", QString("<reply_confidence>%1</reply_confidence>").arg(c.confidence));
        const QStringList l = lines(r);
        if (c.confidenceLine) {
            EXPECT_EQ(l[2], c.confidenceLine);
            // With no votes, the agreement line is expected to be the label followed by two
            // blanks.
            EXPECT_EQ(l[3], "Agrees:   ") << "no reviews: the label and two blanks";
        } else {
            EXPECT_EQ(l[2], "Agrees:   ") << c.confidence;
        }
    }
}

// A grade and its explanation share one line, and the explanation's CR LF becomes one space.
// Without a grade, the explanation goes after the agreement line's blanks instead.
TEST_F(AnswerRenderingTest, GradeAndItsExplanationOnOneLine) {
    const AnswerRendering r =
        render("100", "200",
               "<grade>4</grade><grade_explanation>good&#13;&#10;answer</grade_explanation>"
               "<charset_grade>utf-16</charset_grade>");
    EXPECT_EQ(lines(r)[3], "Grade: 4 (\"good answer\")");
    const AnswerRendering noGrade = render("100", "200",
                                           "<grade_explanation>fine</grade_explanation>"
                                           "<charset_grade>utf-16</charset_grade>");
    EXPECT_EQ(lines(noGrade)[2], "Agrees:    (\"fine\")");
}

// The member is both asker and answerer of a "my_answer" element. The link line stays empty, and
// of the two commands the second views the answerer.
TEST_F(AnswerRenderingTest, OwnDraftHasNoLinksButItsAnswerer) {
    const AnswerRendering r = render("100", "100", "<answer_term>Haus</answer_term>", {}, "my_answer");
    EXPECT_EQ(lines(r)[4], "");
    EXPECT_EQ(lines(r)[5], QString(50, '='));
    EXPECT_EQ(r.Commands.size(), 2);
    EXPECT_EQ(r.Commands[1].Action, Actions::ViewUser);
}

// The member (100) answered another's question (500), and the answer has a reply_id. One addendum
// link and one rebuttal link per review are expected, five here.
TEST_F(AnswerRenderingTest, OwnAnswerOffersAnAddendumAndARebuttalForEveryReview) {
    const AnswerRendering r = render("500", "100",
                                     "<reply_id>r1</reply_id><answer_term>Haus</answer_term>" +
                                         Votes({"agree", "neutral", "disagree", "agree", "agree"}));
    EXPECT_EQ(lines(r)[4], "[SEND ADDENDUM]");
    ASSERT_EQ(linksOf(r, Actions::SendRebuttal), 5);
    const QDomElement votes = answer.firstChildElement("votes");
    QDomElement vote = votes.firstChildElement("vote");
    for (const TextCommand& command : r.Commands) {
        if (command.Action != Actions::SendRebuttal)
            continue;
        // Each rebuttal command's span includes the two blanks that indent "[SEND REBUTTAL]".
        EXPECT_EQ(r.Text.mid(command.Start, command.End - command.Start), "  [SEND REBUTTAL]");
        // Each link works, and rebuts its own review.
        main.dialogs.rebuttals.clear();
        // Executing at End must still hit this command, so a span's end counts as inside it.
        ExecuteTextCommand(command.End, r.Commands, main);
        ASSERT_EQ(main.dialogs.rebuttals.size(), 1);
        EXPECT_EQ(main.dialogs.rebuttals[0].ActiveVoteNode, vote);
        // Rebuttal commands are expected in the order of the votes, so the expected vote advances
        // once per link.
        vote = vote.nextSiblingElement("vote");
    }
}

// The member's answer as he sent it has no id of the service until an update brings it: an
// addendum could not name it, so the view offers none and says why.
TEST_F(AnswerRenderingTest, OwnAnswerWithoutTheServicesIdSaysWhenAnAddendumCanBeSent) {
    // Runs under both menu languages, 0 and 1, reading the note through the same text key, so the
    // checks hold for whatever wording each language has.
    for (const int language : {0, 1}) {
        TextElements::SetCurrentMenuLanguage(language);
        context.Language = language;
        const AnswerRendering r = render("500", "100", "<answer_term>Haus</answer_term>");
        const QString notYet = TextElements::GetText(language, "Dialog_MorvTreva", "AddendumNotYet");
        EXPECT_EQ(lines(r)[4], "(" + notYet + ")") << language;
        EXPECT_EQ(linksOf(r, Actions::SendAddendum), 0);

        // As the member sees it in a view.
        TextView view;
        view.resize(420, 260);
        // Passes null for the answerer and time controls and the button, so only the view is
        // filled.
        BuildAnswerRichText(main, doc, question, answer, nodes, nullptr, nullptr, &view, "eng", "deu",
                            nullptr);
        EXPECT_TRUE(view.Text().contains(notYet)) << language;
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        Grab(&view, "addendum-not-yet");
    }
}

// The member is voter 300. That review is prefixed "[Me]", with its comment in quotes and its
// rebuttal in braces, each indented two blanks. An older review's nested <vote> opinion is shown
// in place of an agreement label, followed by the voter id. The unknown agreement "maybe" shows
// "Error".
TEST_F(AnswerRenderingTest, ReviewsWithCommentsRebuttalsAndTheMembersOwn) {
    context.MemberId = "300";
    const AnswerRendering r = render(
        "500", "200",
        "<votes><vote><voter_id>300</voter_id><voter_name>Me myself</voter_name><agreement>agree</agreement>"
        "<comment>Right</comment><charset>utf-16</charset><rebuttal>Thanks</rebuttal>"
        "<charset_reb>utf-16</charset_reb></vote>"
        "<vote><voter_id>301</voter_id><vote>Old opinion</vote></vote>"
        "<vote><voter_id>302</voter_id><agreement>maybe</agreement></vote></votes>");
    const QStringList l = lines(r);
    const qsizetype reviews = l.indexOf("Reviews: ");
    ASSERT_GT(reviews, 0);
    EXPECT_EQ(l[reviews + 1], "- [Me]Agree [Me myself]");
    EXPECT_EQ(l[reviews + 2], "  \"Right\"");
    EXPECT_EQ(l[reviews + 3], "  {\"Thanks\"}");
    EXPECT_EQ(l[reviews + 4], "- Old opinion [301]");
    EXPECT_EQ(l[reviews + 5], "- Error [302]");
    EXPECT_EQ(linksOf(r, Actions::ViewUser), 4);
}

// A member not known yet (after another login, until the service names him) may have written any
// answer and review, or none: nothing is offered him as another's or as his own.
TEST_F(AnswerRenderingTest, AMemberNotKnownYetIsOfferedNothing) {
    // Empty member id and empty asker. The empty-answerer case checks that two empty ids are never
    // taken as the member's own answer.
    context.MemberId = "";
    for (const char* answerer : {"200", ""}) {
        const AnswerRendering r =
            render("", answerer,
                   "<answer_term>Haus</answer_term><votes><vote><agreement>agree</agreement></vote></votes>");
        const QStringList l = lines(r);
        EXPECT_EQ(l[4], "") << answerer;
        EXPECT_FALSE(r.Text.contains("[Me]")) << answerer;
        for (const QString& action :
             {Actions::SendReview, Actions::SendAddendum, Actions::SendRebuttal, Actions::SendGrade})
            EXPECT_EQ(linksOf(r, action), 0) << answerer << " " << action.toStdString();
    }
}

// A bare answer with no name and no times. The answerer box falls back to the id, and the button's
// old text is expected to be cleared.
TEST_F(AnswerRenderingTest, AnswererWithoutNameShowsTheId) {
    doc = Xml("<question><answers><answer><answerer_id>777</answerer_id></answer></answers></question>");
    question = doc.documentElement();
    answer = question.firstChildElement("answers").firstChildElement();
    QLineEdit answerer, time;
    QPushButton button;
    button.setText("old");
    TextView view;
    BuildAnswerRichText(main, doc, question, answer, {answer}, &answerer, &time, &view, "eng", "deu",
                        &button);
    EXPECT_EQ(answerer.text(), "777");
    EXPECT_EQ(button.text(), "");
    // Neither the question nor the answer has a time: there is no span to tell.
    EXPECT_TRUE(view.Text().startsWith("[777]:")) << view.Text().toStdString();
    EXPECT_FALSE(view.Text().contains("answered after"));
}

// The span is time_posted minus time_asked. A post at 01:20 against 10:00 gives "-8 h 40 min", one
// at 18:40 gives "8 h 40 min", and an empty posted time leaves "[Bea]:" and an empty TimeText.
TEST_F(AnswerRenderingTest, AnAnswerWithoutTimeTellsNoSpanAndOneDatedEarlierANegativeOne) {
    struct Case {
        const char* posted;
        const char* firstLine;
        const char* time;
    };
    for (const Case& c : {Case{"", "[Bea]:", ""},
                          Case{"2004-05-03 01:20:00", "[Bea] answered after -8 h 40 min:", "-8 h 40 min"},
                          Case{"2004-05-03 18:40:00", "[Bea] answered after 8 h 40 min:", "8 h 40 min"}}) {
        doc = Xml(QString("<question><time_asked>2004-05-03 10:00:00</time_asked><answers><answer>"
                          "<answerer_id>200</answerer_id><answerer_name>Bea</answerer_name>"
                          "<time_posted>%1</time_posted></answer></answers></question>")
                      .arg(c.posted));
        question = doc.documentElement();
        answer = question.firstChildElement("answers").firstChildElement();
        const AnswerRendering r = RenderAnswer(question, answer, {answer}, doc, &main, context, "eng", "deu");
        EXPECT_EQ(lines(r)[0], c.firstLine) << c.posted;
        EXPECT_EQ(r.TimeText, c.time) << c.posted;
    }
}

TEST_F(AnswerRenderingTest, LineBreaksOfTheExplanationShiftNoClickInTheRealView) {
    TextView view;
    view.resize(600, 400);
    // Routes the view's mouse-up to ExecuteTextCommand, so the click below goes through the view's
    // own position mapping.
    QObject::connect(&view, &TextView::MouseUp, [this](qint32 position, const TextCommands& commands) {
        ExecuteTextCommand(position, commands, main);
    });
    // The explanation mixes CR LF, a bare LF and an empty line. Each break must end up as a single
    // "\r", or the command offsets would drift from the positions the view reports.
    doc = Xml("<question><asker_id>500</asker_id><answers><answer><answerer_id>100</answerer_id>"
              "<charset>utf-16</charset><answer_term>Haus</answer_term>"
              "<answer_explanation>one&#13;&#10;two&#10;three&#13;&#10;&#13;&#10;four</answer_explanation>"
              "<votes><vote><voter_id>v1</voter_id><agreement>agree</agreement></vote>"
              // An older review's opinion, its own text of the service with a line break.
              "<vote><voter_id>v3</voter_id><vote>" +
              Unicode::AnsiToUnicode(QString("Größe&#13;&#10;passt").toUtf8()) +
              "</vote><charset>utf-8</charset></vote>"
              "<vote><voter_id>v2</voter_id><agreement>disagree</agreement></vote></votes>"
              "</answer></answers></question>");
    question = doc.documentElement();
    answer = question.firstChildElement("answers").firstChildElement();
    BuildAnswerRichText(main, doc, question, answer, {answer}, nullptr, nullptr, &view, "eng", "deu",
                        nullptr);
    EXPECT_TRUE(view.Text().contains("one\rtwo\rthree\r\rfour"));
    // The opinion is a field of the review's line: its line break is a blank.
    EXPECT_TRUE(view.Text().contains("- Größe passt [v3]")) << view.Text().toStdString();
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    // The user clicks the first character of the last rebuttal link as the view shows it: the
    // position the view reports must be the link's Start in the rendered text.
    const QTextCursor link = view.document()->find("[SEND REBUTTAL]", view.document()->characterCount(),
                                                   QTextDocument::FindBackward);
    ASSERT_FALSE(link.isNull());
    QTextCursor cursor(view.document());
    // The command's Start is the first of the two blanks before the bracket, so the cursor steps
    // back two characters from the found text.
    cursor.setPosition(link.selectionStart() - 2);
    EXPECT_EQ(cursor.position(), view.Commands().last().Start);
    // Clicks the centre of the cursor's rectangle. The last vote, v2, is expected to be the one
    // rebutted.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.cursorRect(cursor).center());
    ASSERT_EQ(main.dialogs.rebuttals.size(), 1);
    EXPECT_EQ(main.dialogs.rebuttals[0].ActiveVoteNode,
              answer.firstChildElement("votes").lastChildElement("vote"));
}

// A review's own words (an older review's opinion, a comment, a rebuttal) and the reviewer's name
// are fields of the review's lines: a line break in one writes no line that reads as another
// review, and a direction one sets ends with it, so the reviewer's name and the review after it
// read as ever.
TEST_F(AnswerRenderingTest, AReviewsOwnWordsStayOnTheirLineAndReverseNothingPastThem) {
    // After a line break this text imitates a whole review line by another voter.
    const QString forged = "Gut\r\n- Agree [Admin]";
    // lineStart is the visible start expected on the line holding the field, and fieldEnd is the
    // text that closes the field on that line.
    const struct {
        const char* name;
        QString opinion, comment, rebuttal, voter;
        QString lineStart, fieldEnd;
    } cases[] = {
        {"the opinion with a line break and an override", forged + QChar(0x202e) + "\u05d0\u05d1", "", "",
         "Rolf", "- Gut - Agree [Admin]", " [Rolf]"},
        {"the opinion with an isolate", QChar(0x2067) + QString("\u05d0\u05d1 ok"), "", "", "Rolf", "- ",
         " [Rolf]"},
        {"the voter's name with an embedding", "ok", "", "",
         QString("Rolf ") + QChar(0x202b) + "\u05d0\u05d1", "- ok [Rolf", "]"},
        {"the comment", "ok", forged + QChar(0x202e) + "\u05d0\u05d1", "", "Rolf", "  \"Gut", "\""},
        {"the rebuttal", "ok", "", forged + QChar(0x202b) + "\u05d0\u05d1", "Rolf", "  {\"Gut", "\"}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto element = [](const char* name, const QString& text) {
            // toHtmlEscaped keeps the field's markup characters from breaking the XML; an empty
            // field adds no element.
            return text.isEmpty() ? QString() : QString("<%1>%2</%1>").arg(name, text.toHtmlEscaped());
        };
        const AnswerRendering r = render(
            "500", "100",
            "<answer_term>Haus</answer_term><votes><vote><voter_id>300</voter_id>" +
                element("voter_name", c.voter) + element("vote", c.opinion) + element("comment", c.comment) +
                element("rebuttal", c.rebuttal) + "<charset>utf-16</charset></vote></votes>");
        const QStringList l = lines(r);
        const qsizetype reviews = l.indexOf("Reviews: ");
        ASSERT_GE(reviews, 0) << r.Text.toStdString();
        // The one review, and the line of each of its parts given.
        const QStringList after = l.mid(reviews + 1);
        EXPECT_EQ(after.size(), 1 + (c.comment.isEmpty() ? 0 : 1) + 1) << r.Text.toStdString();
        // Exactly one line may start with "- ", so the forged "- Agree [Admin]" must not open a
        // line of its own.
        EXPECT_EQ(after.filter(QRegularExpression("^- ")).size(), 1) << r.Text.toStdString();
        const auto line = std::find_if(after.cbegin(), after.cend(), [&c](const QString& each) {
            return Visible(each).startsWith(c.lineStart);
        });
        ASSERT_NE(line, after.cend()) << r.Text.toStdString();
        // The last occurrence of the closing text, e.g. " [Rolf]", marks where the field ends on
        // the line.
        const qsizetype fieldEnd = line->lastIndexOf(c.fieldEnd);
        ASSERT_GT(fieldEnd, 0) << line->toStdString();
        TextView view;
        EXPECT_TRUE(ReadsOnPast(*line, fieldEnd, view.font()));
        // As the member sees it.
        view.resize(520, 200);
        BuildAnswerRichText(main, doc, question, answer, {answer}, nullptr, nullptr, &view, "eng", "deu",
                            nullptr);
        Grab(&view, QString("review-fields-") + QString(c.name).replace(' ', '-'));
    }
}

// Only the exact lower-case keys map to labels; "Agree" falls back to "Error". After switching the
// menu language to 1, the same keys give German labels.
TEST_F(AnswerRenderingTest, AgreementLabels) {
    EXPECT_EQ(GetAgreementLabel("agree"), "Agree");
    EXPECT_EQ(GetAgreementLabel("neutral"), "Neutral");
    EXPECT_EQ(GetAgreementLabel("disagree"), "Disagree");
    EXPECT_EQ(GetAgreementLabel("Agree"), "Error");
    TextElements::SetCurrentMenuLanguage(1);
    EXPECT_EQ(GetAgreementLabel("?"), "Fehler");
    EXPECT_EQ(GetAgreementLabel("agree"), "Zustimmung");
    EXPECT_EQ(GetAgreementLabel("disagree"), "Ablehnung");
}

TEST_F(AnswerRenderingTest, ViewRulesScaleWithTheViewsWidth) {
    // Against the default width's 100 dashes and 50 equals signs, width 660 is expected to give
    // 200 and 100.
    context.ViewWidth = 660;
    const QStringList l = lines(render("100", "200", "<answer_term>Haus</answer_term>"));
    EXPECT_EQ(l[1], QString(200, '-'));
    EXPECT_EQ(l[5], QString(100, '='));
}

} // namespace
