/*
 * Checks how a service reply is matched to the request's questions by asker_term_id, how each
 * match becomes a log entry and how an accepted match is written back into an archived question.
 * MatchReply takes the two body elements and returns one Outcome per request question. LogEntry
 * turns an Outcome into text in the language picked by its second argument. WriteAcceptedFields
 * edits an archive element in place.
 */
#include "service/QuestionSending.h"

#include "common/TextElements.h"
#include "tests/service/XmlTestHelpers.h"
#include "tests/support/ReadingOrder.h"
#include "tests/support/TrevaTest.h"

#include <QFont>
#include <gtest/gtest.h>

namespace {

using QuestionSendingTest = TrevaTest;

// Returns the treva document's body element, or a null element if there is none; MatchReply works
// on bodies, not whole documents.
QDomElement Body(const QDomDocument& doc) {
    return doc.documentElement().firstChildElement("body");
}

// Outcomes follow the request's order, not the reply's: the reply lists 43 before 42, yet
// outcomes[0] is the refused 42.
TEST_F(QuestionSendingTest, EachRequestQuestionIsLoggedWithWhatTheReplySaysOfItsPairingNumber) {
    const QDomDocument request = Parse("<treva><body>"
                                       "<question asker_term_id='42'><term>rafter</term></question>"
                                       "<question asker_term_id='43'><term>joist</term></question>"
                                       "<question asker_term_id='44'><term>purlin</term></question>"
                                       "<question asker_term_id='45'><term>truss</term></question>"
                                       "<question asker_term_id='46'><term>ridge</term></question>"
                                       "</body></treva>");
    // 42 refused, 43 accepted, 44 answered with neither, 45 not answered, 46 answered twice.
    const QDomDocument reply = Parse(
        "<treva><body>"
        "<question><asker_term_id>43</asker_term_id><treva_id>9001</treva_id><pwd>pw</pwd>"
        "<time_asked>2004-05-02 12:00:00</time_asked></question>"
        "<question><asker_term_id>42</asker_term_id><treva_error>Term too long.</treva_error></question>"
        "<question><asker_term_id>44</asker_term_id></question>"
        "<question><asker_term_id>46</asker_term_id><treva_id>9002</treva_id></question>"
        "<question><asker_term_id>46</asker_term_id><treva_id>9003</treva_id></question>"
        "</body></treva>");

    const QList<QuestionSending::Outcome> outcomes = QuestionSending::MatchReply(Body(request), Body(reply));
    // Five outcomes for five request questions: one the reply never mentions still gets an
    // Outcome, with replied false.
    ASSERT_EQ(outcomes.size(), 5);
    QString log;
    for (const auto& o : outcomes)
        log += QuestionSending::LogEntry(o, 0);
    // A reply with neither treva_id nor treva_error and no reply at all log the same XML error
    // line; each entry ends with a blank line, and all lines end in carriage returns.
    EXPECT_EQ(log, "Term: \"rafter\"\rTerm too long.\r\r"
                   "Term: \"joist\"\rSuccessfully sent.\r\r"
                   "Term: \"purlin\"\rXML error in retrieved text. Please contact the Morvane support.\r\r"
                   "Term: \"truss\"\rXML error in retrieved text. Please contact the Morvane support.\r\r"
                   "Term: \"ridge\"\rSuccessfully sent.\r\r");
    EXPECT_FALSE(outcomes[0].accepted());
    EXPECT_TRUE(outcomes[1].accepted());
    EXPECT_EQ(outcomes[1].pwd, "pw");
    EXPECT_EQ(outcomes[1].timeAsked, "2004-05-02 12:00:00");
    EXPECT_FALSE(outcomes[3].replied);
    // When a pairing number is answered twice, the first reply element's treva_id is the one kept.
    EXPECT_EQ(outcomes[4].trevaId, "9002");

    // Language 1 gives the same layout with German wording.
    EXPECT_EQ(QuestionSending::LogEntry(outcomes[1], 1), "Begriff: \"joist\"\rErfolgreich gesendet.\r\r");
}

// The term and the service's reason are fields of the log's lines: a line break in one writes no
// line that reads as another entry, and a direction one sets ends with it.
TEST_F(QuestionSendingTest, TheLogsTermAndReasonAreFieldsOfTheirLines) {
    // U+202E is the right-to-left override; it and the Hebrew letters open a direction inside each
    // field that must not leak past it.
    const QString rlo(QChar(0x202e));
    QuestionSending::Outcome refused;
    refused.term = "raf\nter" + rlo + "\u05d0\u05d1";
    refused.replied = true;
    refused.error = "Too long." + rlo + "\u05d0\r\nTerm: \"forged\"";
    // Four pieces: the term line, the reason line and the two empty strings left after the closing
    // pair of carriage returns, so the embedded breaks add no lines.
    const QStringList lines = QuestionSending::LogEntry(refused, 0).split('\r');
    ASSERT_EQ(lines.size(), 4) << lines.join('|').toStdString();
    // The newline inside the term shows as a space.
    EXPECT_TRUE(Visible(lines[0]).startsWith("Term: \"raf ter")) << lines[0].toStdString();
    EXPECT_TRUE(ReadsOnPast(lines[0], lines[0].size() - 1, QFont()));
    EXPECT_TRUE(Visible(lines[1]).startsWith("Too long.")) << lines[1].toStdString();
    EXPECT_TRUE(EndsItsDirections(lines[1], QFont()));
}

// The treva_id attribute gives way to a treva_id child appended after the existing children; pwd,
// asker_id, asker_name and time_asked become attributes, while search_id and search_results stay.
TEST_F(QuestionSendingTest, AcceptedFieldsAreWrittenInPlaceAndTheSearchResultsStay) {
    QDomDocument archive = Parse("<treva><body><question search_id='7' treva_id='old'><term>rafter</term>"
                                 "<search_results><treva/></search_results></question></body></treva>");
    const QDomElement question = Body(archive).firstChildElement();
    QuestionSending::Outcome accepted;
    accepted.trevaId = "9001";
    accepted.pwd = "pw";
    accepted.timeAsked = "2004-05-02 12:00:00";

    // The fourth and fifth arguments land in the asker_id and asker_name attributes.
    QuestionSending::WriteAcceptedFields(archive, question, accepted, "4711", "Anna");

    EXPECT_EQ(ChildNames(question), QStringList({"term", "search_results", "treva_id"}));
    EXPECT_EQ(question.firstChildElement("treva_id").text(), "9001");
    EXPECT_FALSE(question.hasAttribute("treva_id"));
    EXPECT_EQ(question.attribute("pwd"), "pw");
    EXPECT_EQ(question.attribute("asker_id"), "4711");
    EXPECT_EQ(question.attribute("asker_name"), "Anna");
    EXPECT_EQ(question.attribute("time_asked"), "2004-05-02 12:00:00");
    EXPECT_EQ(question.attribute("search_id"), "7");
}

} // namespace
