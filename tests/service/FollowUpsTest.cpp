/*
 * Tests the five follow-ups that FollowUps sends for a question (review, rebuttal, information,
 * grade and addendum) against a service the fixture controls. It checks what each request carries,
 * what a confirmed reply writes into the archive, which views are refreshed and which message box
 * appears. FollowUpsTest parses one archive per test and wraps each FollowUps entry point with
 * fixed member data. The Operation table lets the parameterised EveryFollowUp suite run the same
 * success, error, wrong-id and missing-element checks over all five. Later tests follow non-ASCII
 * texts through charsets, a save and re-read, and a merge.
 */
#include "service/FollowUps.h"

#include "common/DOM_XML_parser.h"
#include "common/Language.h"
#include "common/StringsFunctions.h"
#include "common/TextElements.h"
#include "common/Unicode.h"
#include "common/Variables.h"
#include "service/Constants.h"
#include "service/QuestionElement.h"
#include "service/QuestionMerge.h"
#include "service/ServiceConfig.h"
#include "tests/service/OperationFakes.h"
#include "tests/service/XmlTestHelpers.h"
#include "tests/support/MessageBoxRecorder.h"

#include <functional>

namespace {

// The archive every test starts from: question 900, asked by member 4711 (Anna, password pw9),
// with its status as an attribute. It holds one answer r1 by member 800 with two votes: 801 agrees
// and asks for rebuttal notices, 802 disagrees. The helpers' ids and the operation keys r1 and 900
// refer to these elements.
const QString Archive =
    "<treva><header/><body><question status=\"open\"><treva_id>900</treva_id><term>heart</term>"
    "<source_lang>eng</source_lang><target_lang>deu</target_lang><charset>utf-16</charset>"
    "<asker_id>4711</asker_id><asker_name>Anna</asker_name><pwd>pw9</pwd><term_context>a sound "
    "heart</term_context>"
    "<answers><answer><reply_id>r1</reply_id><answerer_id>800</answerer_id><answerer_name>Bert</"
    "answerer_name>"
    "<answer_term>Herz</answer_term><answer_explanation>Old explanation.</answer_explanation>"
    "<charset>utf-16</charset><source_lang>eng</source_lang><target_lang>deu</target_lang>"
    "<notify_peer_grade>y</notify_peer_grade><votes>"
    "<vote><voter_id>801</voter_id><vote>agree</vote><comment>fine</comment><charset>utf-16</charset>"
    "<notify_rebuttal>y</notify_rebuttal></vote>"
    "<vote><voter_id>802</voter_id><vote>disagree</vote><comment>no</comment><charset>utf-16</charset></vote>"
    "</votes></answer></answers></question></body></treva>";

// Looks up a key's text for language 0 in the Dialog_MorvTreva section. Box checks compare against
// the program's own wording, usually as a prefix, because the box may append the service's
// message.
QString English(const QString& key) {
    return TextElements::GetText(0, "Dialog_MorvTreva", key);
}

// Gives each test a fresh archive, handles into it, and one wrapper per follow-up, so a test only
// picks the send and the service's behaviour.
class FollowUpsTest : public StandInTest {
public:
    // The base setup runs first. The archive is parsed afresh for each test, so writes from one
    // test never reach another.
    void SetUp() override {
        StandInTest::SetUp();
        doc = Parse(Archive);
        // QDomElement handles share the document's nodes, so question, answer and vote see
        // whatever FollowUps writes into doc.
        question = DOM_XML_parser::GetXMLNode(doc.documentElement(), "body/question");
        answer = DOM_XML_parser::GetXMLNode(question, "answers/answer");
        vote = DOM_XML_parser::GetXMLNode(answer, "votes/vote");
        // The fake view starts out showing this very question; the refresh checks depend on that.
        view.shown = question;
    }

    // Anna (4711) gives answer r1 by member 800 a "disagree" review with comment "Wrong sense.".
    // The two "y" flags travel as notify_peer_grade and notify_rebuttal. Another userId, such as
    // "999", makes the request speak for a member other than the one logged in.
    bool review(const QString& userId = "4711") {
        return FollowUps::SendReview(main, &view, doc, answer, userId, "Anna", "r1", "800", "y", "disagree",
                                     "Wrong sense.", "y");
    }
    // Rebuts the first vote, the agreeing one by 801, so the request can carry that vote's comment
    // and notify flag.
    bool rebut(const QString& text = "It is right.") {
        return FollowUps::SendRebuttalNow(main, &view, doc, question, answer, vote, text);
    }
    // The mode picks the request type: only the exact "Request" asks for information, and anything
    // else, including the default "NewInfo", sends it. Title and text follow the ids, then the
    // asker's data, term and context.
    bool info(const QString& mode = "NewInfo") {
        return FollowUps::SendInfoMessage(main, &view, mode, doc, question, "4711", "Anna", "900",
                                          "More context", "It is about medicine.", "4711", "Anna", "pw9",
                                          "heart", "a sound heart");
    }
    // Grades answer r1 with "4" and "Thanks". Source and translation form the glossary pair; an
    // empty translation leaves both out.
    bool grade(const QString& source = "heart", const QString& translation = "Herz") {
        return FollowUps::SendGrade(main, &view, doc, question, answer, "4", "Thanks", source, translation);
    }
    // Member 4711 adds a line to answer r1 of answerer 800 on question 900.
    bool addendum() {
        return FollowUps::SendAddendumNow(main, &view, doc, answer, "4711", "Anna", "900", "r1", "800",
                                          "See also the dictionary.");
    }

    // The archive as the test wrote it, and as it is now without the follow-ups on their way.
    QString WithoutFollowUps() const {
        // Works on a deep copy so doc and the fixture's handles stay untouched.
        QDomDocument copy = doc.cloneNode(true).toDocument();
        const QDomElement q = DOM_XML_parser::GetXMLNode(copy.documentElement(), "body/question");
        // Takes the first follow_up again after each removal instead of stepping on from a node
        // already taken out of the tree.
        for (QDomElement f = q.firstChildElement("follow_up"); !f.isNull();
             f = q.firstChildElement("follow_up"))
            QDomElement(q).removeChild(f);
        // Tests compare this with doc.toString() taken before the send: equality means the send
        // wrote nothing but follow-up marks.
        return copy.toString();
    }
    // The kinds of the follow-ups on their way below the question, each whose mark tells until when
    // its request may still arrive.
    QStringList OnTheirWay() const {
        // Lists kinds in document order, so a test can check the order of sends. A follow_up whose
        // on_its_way child lacks may_arrive_until is not counted.
        QStringList kinds;
        for (QDomElement f = question.firstChildElement("follow_up"); !f.isNull();
             f = f.nextSiblingElement("follow_up"))
            if (f.firstChildElement("on_its_way").hasAttribute("may_arrive_until"))
                kinds << f.attribute("kind");
        return kinds;
    }

    // Replaced per test by SetUp and, in the non-western test, per case; question, answer and vote
    // must be reassigned whenever it is.
    QDomDocument doc;
    QDomElement question, answer, vote;
    // FollowUps refreshes this window. Tests read its refresh counters and its context text, and
    // set shown to choose which question it displays.
    FakeQuestionView view;
};

// One follow-up as the parameterised suite sees it: how to send it, the id its reply must name,
// and what success must leave behind.
struct Operation {
    const char* name;
    std::function<bool(FollowUpsTest&)> send;
    QString key; // the id the service must echo
    // Expected refreshes after a confirmed send: review, grade and addendum refresh the answer
    // once, rebuttal refreshes the vote once, and information refreshes neither.
    int answerRefreshes;
    int voteRefreshes;
    // What a confirmed operation wrote into the archive.
    std::function<void(FollowUpsTest&)> checkWritten;
};

// The parameter indexes Operations(); the range at the instantiation must match the table's five
// rows.
class EveryFollowUp : public FollowUpsTest, public ::testing::WithParamInterface<int> {};

const QList<Operation>& Operations() {
    // A function-local static, built once on first use, including by the name generator. The
    // lambdas take the fixture by reference, so one row serves every test instance.
    static const QList<Operation> operations = {
        {"review", [](FollowUpsTest& t) { return t.review(); }, "r1", 1, 0,
         [](FollowUpsTest& t) {
             // The review's new vote is inserted first, ahead of 801 and 802, so the first vote
             // element is the one just written.
             const QDomElement first = DOM_XML_parser::GetXMLNode(t.answer, "votes/vote");
             EXPECT_EQ(first.firstChildElement("voter_id").text(), "4711");
             EXPECT_EQ(first.firstChildElement("comment").text(), "Wrong sense.");
         }},
        {"rebuttal", [](FollowUpsTest& t) { return t.rebut(); }, "r1", 0, 1,
         [](FollowUpsTest& t) { EXPECT_EQ(t.vote.firstChildElement("rebuttal").text(), "It is right."); }},
        {"info", [](FollowUpsTest& t) { return t.info(); }, "900", 0, 0,
         [](FollowUpsTest& t) {
             // Information becomes a note on the question, not on the answer.
             EXPECT_EQ(DOM_XML_parser::GetXMLValue(t.question, "notes/note/note_title"), "More context");
         }},
        {"grade", [](FollowUpsTest& t) { return t.grade(); }, "r1", 1, 0,
         [](FollowUpsTest& t) {
             EXPECT_EQ(t.answer.firstChildElement("grade").text(), "4");
             EXPECT_EQ(t.answer.firstChildElement("grade_explanation").text(), "Thanks");
         }},
        {"addendum", [](FollowUpsTest& t) { return t.addendum(); }, "r1", 1, 0,
         [](FollowUpsTest& t) {
             // The stored explanation is the service's text, not the old "Old explanation.". Only
             // its opening words are checked.
             EXPECT_TRUE(
                 t.answer.firstChildElement("answer_explanation").text().startsWith("Explanation as kept"));
         }},
    };
    return operations;
}

// The success path: with success messages on, exactly one information box opens, starting with the
// RequestSuccess text. main sees one version check, and the last header it saw names member 4711.
TEST_P(EveryFollowUp, ConfirmedWritesBackRefreshesOnceAndShowsTheServiceMessage) {
    const Operation& op = Operations().at(GetParam());
    main.successMessages = true;
    MessageBoxRecorder boxes;
    EXPECT_TRUE(op.send(*this)) << op.name;
    op.checkWritten(*this);
    EXPECT_EQ(view.answerRefreshes, op.answerRefreshes) << op.name;
    EXPECT_EQ(view.voteRefreshes, op.voteRefreshes) << op.name;
    ASSERT_EQ(boxes.texts.size(), 1) << op.name;
    EXPECT_TRUE(boxes.texts[0].startsWith(English("RequestSuccess"))) << op.name;
    EXPECT_EQ(boxes.icons[0], QMessageBox::Information);
    EXPECT_EQ(main.versionChecks, 1);
    EXPECT_EQ(main.lastHeaderUserId, "4711");
}

// A window that shows another question by now (the main window opens the follow-ups of every
// page's links) is neither refreshed nor given the note; the changed question's own views are.
TEST_P(EveryFollowUp, AWindowShowingAnotherQuestionIsLeftAsItIs) {
    // A second, separate parse, so the view shows an equal-looking question that is not the one
    // changed.
    const Operation& op = Operations().at(GetParam());
    QDomDocument other = Parse(Archive);
    view.shown = DOM_XML_parser::GetXMLNode(other.documentElement(), "body/question");
    view.context = "another context";
    EXPECT_TRUE(op.send(*this)) << op.name;
    op.checkWritten(*this);
    EXPECT_EQ(view.answerRefreshes + view.voteRefreshes, 0) << op.name;
    EXPECT_EQ(view.context, "another context") << op.name;
    ASSERT_FALSE(main.changed.isEmpty()) << op.name;
    // The change is reported for an element inside the fixture's question, even though the window
    // shows the other one.
    EXPECT_EQ(QuestionElement::QuestionOf(main.changed.last()), question) << op.name;
}

// The service answers this operation's id with an error in its own charset. The box appears
// although success messages stay off, the archive text is unchanged, and the version check still
// happens once.
TEST_P(EveryFollowUp, ServiceErrorIsShownDecodedEvenWithoutSuccessMessagesAndNothingIsWritten) {
    const Operation& op = Operations().at(GetParam());
    // The service's text comes in its charset, with no field that names it.
    service.setAnswerSwitches({op.key, "Not allowed für this question.", false, {}});
    const QString before = doc.toString();
    MessageBoxRecorder boxes;
    EXPECT_FALSE(op.send(*this)) << op.name;
    EXPECT_EQ(doc.toString(), before) << op.name;
    EXPECT_EQ(view.answerRefreshes + view.voteRefreshes, 0);
    ASSERT_EQ(boxes.texts.size(), 1) << op.name;
    EXPECT_TRUE(boxes.texts[0].startsWith(English("ErrorReturned"))) << op.name;
    EXPECT_TRUE(boxes.texts[0].endsWith("Not allowed für this question.")) << boxes.texts[0].toStdString();
    EXPECT_EQ(boxes.icons[0], QMessageBox::Warning);
    EXPECT_EQ(boxes.titles[0], TextElements::GetMsgBoxTitle(1, 0));
    EXPECT_EQ(main.versionChecks, 1);
}

// The service replies naming another id. The send still returns true because the dialog is done
// with it; only a follow-up mark is added, exactly one stays pending, and the only box is
// RequestFailed.
TEST_P(EveryFollowUp, ReplyForAnotherIdCountsAsFailed) {
    const Operation& op = Operations().at(GetParam());
    main.successMessages = true;
    service.setAnswerSwitches({{}, {}, true, {}});
    const QString before = doc.toString();
    MessageBoxRecorder boxes;
    // Nothing is written of it; whether the service carried it out is not known, and it stays on
    // its way: the member's dialog is done with it.
    EXPECT_TRUE(op.send(*this)) << op.name;
    // WithoutFollowUps is needed here: the pending mark is the one change the send may make.
    EXPECT_EQ(WithoutFollowUps(), before) << op.name;
    EXPECT_EQ(OnTheirWay().size(), 1) << op.name;
    EXPECT_EQ(view.answerRefreshes + view.voteRefreshes, 0);
    EXPECT_EQ(boxes.texts, QStringList{English("RequestFailed")}) << op.name;
}

// The reply omits the element for this operation's key; it is treated like a reply for another id.
TEST_P(EveryFollowUp, ReplyWithoutItsElementCountsAsFailed) {
    const Operation& op = Operations().at(GetParam());
    service.setAnswerSwitches({{}, {}, false, op.key});
    const QString before = doc.toString();
    MessageBoxRecorder boxes;
    EXPECT_TRUE(op.send(*this)) << op.name;
    EXPECT_EQ(WithoutFollowUps(), before) << op.name;
    EXPECT_EQ(OnTheirWay().size(), 1) << op.name;
    EXPECT_EQ(boxes.texts, QStringList{English("RequestFailed")}) << op.name;
}

// The generator returns the row's name, so each instance is reported under review, rebuttal and so
// on. Those names must stay unique and use only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(FollowUps, EveryFollowUp, ::testing::Range(0, 5),
                         [](const auto& info) { return std::string(Operations().at(info.param).name); });

// Success messages are left as the fixture sets them; with them off, a confirmed review opens no
// box.
TEST_F(FollowUpsTest, ConfirmedReviewWithoutSuccessMessagesShowsNoBox) {
    MessageBoxRecorder boxes;
    EXPECT_TRUE(review());
    EXPECT_TRUE(boxes.texts.isEmpty());
}

// The request's children must come in this exact order. The new vote goes before the existing
// ones, giving voters 4711, 801 and 802, and gets no message element.
TEST_F(FollowUpsTest, ReviewSendsItsFieldsInOrderAndTheNewVoteComesFirstWithoutMessage) {
    EXPECT_TRUE(review());
    const QDomElement request = sent("vote");
    EXPECT_EQ(ChildNames(request),
              (QStringList{"reply_id", "user_id", "user_name", "answerer_id", "notify_peer_grade",
                           "agreement", "comment", "notify_rebuttal"}));
    EXPECT_EQ(request.firstChildElement("agreement").text(), "disagree");

    const QDomElement votes = answer.firstChildElement("votes");
    QStringList voters;
    for (QDomElement v = votes.firstChildElement("vote"); !v.isNull(); v = v.nextSiblingElement("vote"))
        voters << v.firstChildElement("voter_id").text();
    EXPECT_EQ(voters, (QStringList{"4711", "801", "802"}));
    EXPECT_TRUE(votes.firstChildElement("vote").firstChildElement("message").isNull());
}

// A review in member 999's name, while 4711 is logged in, ends in an error box; the answer keeps
// its two votes.
TEST_F(FollowUpsTest, AReviewInAnotherMembersNameIsRefusedByTheService) {
    MessageBoxRecorder boxes;
    EXPECT_FALSE(review("999"));
    EXPECT_EQ(answer.firstChildElement("votes").childNodes().size(), 2);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].startsWith(English("ErrorReturned")));
}

// The request repeats the reviewed vote's data: voter 801, answer term Herz, comment "fine" and
// its notify_rebuttal "y". A second rebuttal overwrites the first, leaving a single rebuttal
// element.
TEST_F(FollowUpsTest, RebuttalSendsTheReviewItAnswersAndReplacesAnEarlierRebuttal) {
    EXPECT_TRUE(rebut("First."));
    const QDomElement request = sent("rebuttal");
    EXPECT_EQ(ChildNames(request), (QStringList{"user_id", "user_name", "reply_id", "voter_id", "term",
                                                "answer", "vote", "comment", "rebuttal", "notify_rebuttal"}));
    EXPECT_EQ(request.firstChildElement("voter_id").text(), "801");
    EXPECT_EQ(request.firstChildElement("answer").text(), "Herz");
    EXPECT_EQ(request.firstChildElement("comment").text(), "fine");
    EXPECT_EQ(request.firstChildElement("notify_rebuttal").text(), "y");
    EXPECT_TRUE(rebut("Second."));
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(vote, "rebuttal"), "Second.");
    EXPECT_EQ(vote.elementsByTagName("rebuttal").size(), 1);
}

// The mode comparison is case-sensitive: "Request" gives request_info, while "request" falls back
// to send_info.
TEST_F(FollowUpsTest, OnlyTheExactModeRequestAsksForInformation) {
    EXPECT_TRUE(info("Request"));
    EXPECT_EQ(
        service.lastRequest().documentElement().firstChildElement("header").firstChildElement("type").text(),
        "request_info");
    EXPECT_TRUE(info("request"));
    EXPECT_EQ(
        service.lastRequest().documentElement().firstChildElement("header").firstChildElement("type").text(),
        "send_info");
}

// A profile that knows no member yet: the reply names him, and the note is his.
TEST_F(FollowUpsTest, InformationTravelsWithTitleAndTextAsAttributesAndBecomesANoteInTheContext) {
    // A fixed clock makes time_noted and the note's header predictable. Resetting Constants before
    // and after keeps profile state from leaking into other tests.
    service.setClock("2004-05-02 12:00:00");
    Constants::ResetState();
    view.context = "a sound heart";
    // The context gains two \r, a header with the name and the date as "2 May 2004 12:00", a title
    // line, the text and an end line, all separated by \r.
    EXPECT_TRUE(info());

    const QDomElement request = sent("info");
    EXPECT_EQ(request.attribute("info_title"), "More context");
    EXPECT_EQ(request.attribute("info_message"), "It is about medicine.");
    EXPECT_EQ(ChildNames(request),
              (QStringList{"treva_id", "source_lang", "target_lang", "user_id", "user_name", "asker_id",
                           "asker_name", "pwd", "term", "term_context"}));

    const QDomElement note = DOM_XML_parser::GetXMLNode(question, "notes/note");
    EXPECT_EQ(ChildNames(note), (QStringList{"charset", "noter_id", "noter_name", "notee_id", "time_noted",
                                             "note_title", "note_text"}));
    EXPECT_EQ(note.firstChildElement("charset").text(), "utf-16");
    EXPECT_EQ(note.firstChildElement("noter_id").text(), "4711");
    EXPECT_EQ(note.firstChildElement("time_noted").text(), "2004-05-02 12:00:00");
    EXPECT_EQ(view.context, "a sound heart\r\r-------------Note by Anna (2 May 2004 12:00)-------------\r"
                            "Title: More context\rIt is about medicine.\r"
                            "-------------End of note---------------------------------------");
    Constants::ResetState();
}

// The member's name comes as the service's reply carries it, one character per byte (its UTF-8
// bytes); the note, marked as Unicode, holds it decoded, and so does the context it shows.
TEST_F(FollowUpsTest, TheNoteHoldsTheMembersNameDecoded) {
    // The member is added under login juergen with a name beyond ASCII. Setting "1" of General
    // then holds that login scrambled, so the send runs as juergen.
    service.setClock("2004-05-02 12:00:00");
    // The same member under another login, with a name beyond ASCII.
    service.addMember({"juergen", "secret", "4711", QString::fromUtf8("Jürgen Müller")});
    EXPECT_TRUE(Variables::SaveSetting(
        "General", "1", StringsFunctions::ScrambleText(1, "juergen", 0, ServiceConfig::CredentialKey)));
    EXPECT_TRUE(info());

    const QDomElement note = DOM_XML_parser::GetXMLNode(question, "notes/note");
    EXPECT_EQ(note.firstChildElement("charset").text(), "utf-16");
    EXPECT_EQ(note.firstChildElement("noter_name").text(), QString::fromUtf8("Jürgen Müller"));
    EXPECT_TRUE(view.context.contains(QString::fromUtf8("Note by Jürgen Müller (")))
        << view.context.toStdString();
    Constants::ResetState();
}

// Grading closes the question: the status attribute is removed and a status child reading "closed"
// is written. The glossary pair is stored on the answer with charset_gloss utf-16.
TEST_F(FollowUpsTest, GradeClosesTheQuestionInPlaceOfItsStatusAttribute) {
    EXPECT_TRUE(grade());
    EXPECT_FALSE(question.hasAttribute("status"));
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(question, "status"), "closed");
    const QDomElement request = sent("grade_info");
    EXPECT_EQ(ChildNames(request), (QStringList{"treva_id", "term", "source_lang", "target_lang", "reply_id",
                                                "user_id", "user_name", "answerer_id", "grade",
                                                "grade_explanation", "term_gloss", "answer_term_gloss"}));
    EXPECT_EQ(answer.firstChildElement("term_gloss").text(), "heart");
    EXPECT_EQ(answer.firstChildElement("answer_term_gloss").text(), "Herz");
    // The glossary pair is typed, and says so.
    EXPECT_EQ(answer.firstChildElement("charset_gloss").text(), "utf-16");
}

// With an empty translation, neither gloss is sent or stored, but the grade itself is.
TEST_F(FollowUpsTest, AGlossarySourceAloneIsNeitherSentNorStored) {
    EXPECT_TRUE(grade("heart", ""));
    const QDomElement request = sent("grade_info");
    EXPECT_TRUE(request.firstChildElement("term_gloss").isNull());
    EXPECT_TRUE(request.firstChildElement("answer_term_gloss").isNull());
    EXPECT_EQ(request.firstChildElement("grade").text(), "4");
    EXPECT_TRUE(answer.firstChildElement("term_gloss").isNull());
    EXPECT_EQ(answer.firstChildElement("grade").text(), "4");
}

// The stored explanation is what the service returned, which ends with the addendum line rather
// than being the bare addendum.
TEST_F(FollowUpsTest, AddendumStoresTheServicesExplanationNotTheAddendum) {
    EXPECT_TRUE(addendum());
    EXPECT_EQ(ChildNames(sent("addendum")),
              (QStringList{"treva_id", "reply_id", "user_id", "user_name", "answerer_id", "addendum"}));
    const QString stored = answer.firstChildElement("answer_explanation").text();
    EXPECT_NE(stored, "See also the dictionary.");
    EXPECT_TRUE(stored.endsWith("Addendum: See also the dictionary."));
}

// The member's answer filed as he sent it is typed; the explanation the service sends back with an
// addendum is the service's text: it goes into the answer as it reads, and the answer's other texts
// read as before.
TEST_F(FollowUpsTest, AnAddendumToATypedAnswerReadsAsTheServiceSentIt) {
    // Makes the answer a typed, non-ASCII one before the addendum, to check that the write-back
    // leaves its term readable.
    answer.firstChildElement("answer_term").firstChild().setNodeValue("Größe");
    service.setReply("send_addendum", service.defaultHeaderXml({"anna", "secret", "4711", "Anna"}),
                     "<addendum><reply_id>r1</reply_id><message>Saved.</message><answer_explanation>Die "
                     "Größe.\n\n" +
                         QString(50, '-') + "\nAddendum: Maß und Größe</answer_explanation></addendum>");
    EXPECT_TRUE(addendum());
    EXPECT_EQ(QuestionElement::ReadTextWithNotes(answer, "answer_explanation", "eng", "deu"),
              "Die Größe.\n\n" + QString(50, '-') + "\nAddendum: Maß und Größe");
    EXPECT_EQ(QuestionElement::ReadText(answer, "answer_term", "eng", "deu"), "Größe");
}

// An addendum in a pair whose code page is not the western one (German to Russian): the explanation
// the service sends back carries a note in UTF-8 with its marker. Whether the answer is typed (filed
// as sent) or the service's in the reply's charset or another, the note reads as written after the
// write-back, after the archive is saved and read again, and after a merge writes the answer as read.
TEST_F(FollowUpsTest, AnAddendumsNotesReadAsWrittenInANonWesternPair) {
    // The pair's code page comes from the language table.
    Language::FillLanguageTable(0, 0, false);
    // The note separator used by both the expected text and the stored text: a blank line, 50
    // dashes, then "Note added at".
    const QString separator = "\n\n" + QString(50, '-') + "\nNote added at";
    const QString russian = QString::fromUtf8("Размер");
    const auto bytes = [](const QByteArray& encoded) { return Unicode::AnsiToUnicode(encoded); };
    // "Размер" in code page 1251, then widened byte by byte, so each character holds one byte.
    const QString cp1251 = bytes(Unicode::UnicodeToMultiByte(1251, russian));
    const QString explanation = russian + separator + " 2004-05-06 11:00: Größe";
    // The main text as 1251 bytes, then a note marked [[utf-8]] whose "Größe" is kept as its UTF-8
    // bytes, one character per byte.
    const QString stored =
        cp1251 + separator + "[[utf-8]] 2004-05-06 11:00: " + bytes(QString("Größe").toUtf8());
    // The stand-in sends its replies in UTF-8: each byte goes as a character reference.
    QString inReply;
    // ASCII is escaped as HTML, and every other character becomes a numeric reference to its code.
    // For example, the bytes C3 B6 of "ö" become &#195;&#182;.
    for (const QChar c : stored)
        inReply += c.unicode() < 128 ? QString(c).toHtmlEscaped() : QString("&#%1;").arg(c.unicode());
    // Four ways the answer's term may be held: typed as UTF-16, 1251 bytes with a windows-1251
    // charset, 1251 bytes with no charset, and UTF-8 bytes marked utf-8.
    const struct Case {
        const char* what;
        QString answerTexts; // the answer's term and charset
    } cases[] = {
        {"a typed answer", "<answer_term>" + russian + "</answer_term><charset>utf-16</charset>"},
        {"the service's answer in the reply's charset",
         "<answer_term>" + cp1251 + "</answer_term><charset>windows-1251</charset>"},
        {"the service's answer in the pair's code page", "<answer_term>" + cp1251 + "</answer_term>"},
        {"the service's answer in UTF-8",
         "<answer_term>" + bytes(russian.toUtf8()) + "</answer_term><charset>utf-8</charset>"},
    };
    for (const Case& c : cases) {
        // Rebuilds the archive for each case, and then the handles too, since the old ones point
        // into the previous document.
        doc = Parse("<treva><header/><body><question><treva_id>900</treva_id><source_lang>deu</source_lang>"
                    "<target_lang>rus</target_lang><answers><answer><reply_id>r1</reply_id>"
                    "<answerer_id>4711</answerer_id>" +
                    c.answerTexts +
                    "<answer_explanation>alt</answer_explanation></answer></answers>"
                    "</question></body></treva>");
        question = DOM_XML_parser::GetXMLNode(doc.documentElement(), "body/question");
        answer = DOM_XML_parser::GetXMLNode(question, "answers/answer");
        view.shown = question;
        service.setReply("send_addendum", service.defaultHeaderXml({"anna", "secret", "4711", "Anna"}),
                         "<addendum><reply_id>r1</reply_id><message>Saved.</message><answer_explanation>" +
                             inReply + "</answer_explanation><charset>windows-1251</charset></addendum>");
        ASSERT_TRUE(addendum()) << c.what;
        EXPECT_EQ(QuestionElement::ReadTextWithNotes(answer, "answer_explanation", "deu", "rus"), explanation)
            << c.what;
        EXPECT_EQ(QuestionElement::ReadText(answer, "answer_term", "deu", "rus"), russian) << c.what;

        // Round-trips through text, as saving and reading the archive would.
        QDomDocument reread = Parse(doc.toString());
        const QDomElement again = DOM_XML_parser::GetXMLNode(reread.documentElement(), "body/question");
        const QDomElement answerAgain = DOM_XML_parser::GetXMLNode(again, "answers/answer");
        EXPECT_EQ(QuestionElement::ReadTextWithNotes(answerAgain, "answer_explanation", "deu", "rus"),
                  explanation)
            << c.what << ", read again";

        // The service's copy of the answer with another term: the merge keeps the entry's texts as
        // read beside the copy's.
        const QDomDocument copy =
            Parse("<question><source_lang>deu</source_lang><target_lang>rus</target_lang>"
                  "<status>closed</status><answers><answer><reply_id>r1</reply_id>"
                  "<answer_term>x</answer_term><reference_link1>" +
                  cp1251 +
                  "</reference_link1><charset>windows-1251</charset>"
                  "</answer></answers></question>");
        // Merging with CopyWins must leave the explanation readable as written. The copy's
        // reference_link1, in 1251 bytes marked windows-1251, must read as Russian afterwards.
        QuestionMerge::Merge(reread, again, copy.documentElement(), QuestionMerge::Ties::CopyWins);
        EXPECT_EQ(QuestionElement::ReadTextWithNotes(answerAgain, "answer_explanation", "deu", "rus"),
                  explanation)
            << c.what << ", merged";
        EXPECT_EQ(QuestionElement::ReadText(answerAgain, "reference_link1", "deu", "rus"), russian)
            << c.what << ", merged";
    }
}

// The service confirms an addendum without sending the explanation back: the stored one stays.
TEST_F(FollowUpsTest, AConfirmedAddendumWhoseReplyLacksTheExplanationKeepsTheStoredOne) {
    // The confirmation carries only the reply id and a message; the existing explanation stays,
    // and no second one is added.
    service.setReply("send_addendum", service.defaultHeaderXml({"anna", "secret", "4711", "Anna"}),
                     "<addendum><reply_id>r1</reply_id><message>Saved.</message></addendum>");
    EXPECT_TRUE(addendum());
    EXPECT_EQ(answer.elementsByTagName("answer_explanation").size(), 1);
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(answer, "answer_explanation"), "Old explanation.");
}

// The service's own message is shown as it wrote it.
TEST_F(FollowUpsTest, TheServicesSuccessMessageIsShownDecoded) {
    // The service's message holds "ü" and typographic quotes; the box must end with them decoded.
    main.successMessages = true;
    service.setReply(
        "send_grade", service.defaultHeaderXml({"anna", "secret", "4711", "Anna"}),
        "<grade><reply_id>r1</reply_id><message>Bewertung für „Herz“ gespeichert.</message></grade>");
    MessageBoxRecorder boxes;
    EXPECT_TRUE(grade());
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].endsWith("Bewertung für „Herz“ gespeichert.")) << boxes.texts[0].toStdString();
}

// The member's rebuttal of a review in "utf-8" is the member's own text: its charset says so, and
// it reads as typed.
TEST_F(FollowUpsTest, ARebuttalOfAReviewInUtf8IsStoredAsTheMembersOwnText) {
    // The vote is marked utf-8. The rebuttal is still stored as the member's typed text with
    // charset_reb utf-16, and reads back as "Käse" through the question.
    vote.firstChildElement("charset").firstChild().setNodeValue("utf-8");
    EXPECT_TRUE(rebut("Käse"));
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(vote, "rebuttal"), "Käse");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(vote, "charset_reb"), "utf-16");
    EXPECT_EQ(QuestionElement::ReadText(vote, "rebuttal", question), "Käse");
}

// A request that left without a reply may have been carried out: the box says so of each follow-up
// in words of its own, and nothing changes here.
TEST_F(FollowUpsTest, ALostReplyTellsThatTheFollowUpMayAlreadyBeAtTheService) {
    // Six sends, with information sent and information asked for as separate rows, each with the
    // key of its own "may be there" text.
    const struct {
        const char* name;
        std::function<bool(FollowUpsTest&)> send;
        const char* key;
    } operations[] = {
        {"review", [](FollowUpsTest& t) { return t.review(); }, "ReviewMayBeThere"},
        {"rebuttal", [](FollowUpsTest& t) { return t.rebut(); }, "RebuttalMayBeThere"},
        {"information sent", [](FollowUpsTest& t) { return t.info(); }, "InfoMayBeThere"},
        {"information asked for", [](FollowUpsTest& t) { return t.info("Request"); }, "InfoMayBeThere"},
        {"grade", [](FollowUpsTest& t) { return t.grade(); }, "GradeMayBeThere"},
        {"addendum", [](FollowUpsTest& t) { return t.addendum(); }, "AddendumMayBeThere"},
    };
    // The service now answers with an empty body. One snapshot serves every round because each
    // send adds only follow-up marks.
    service.setMisbehaviour(TrevaServiceStandIn::Misbehaviour::EmptyBody);
    const QString before = doc.toString();
    for (const auto& operation : operations) {
        SCOPED_TRACE(operation.name);
        MessageBoxRecorder boxes;
        boxes.grabAs = QStringLiteral("FollowUpLostReply-") + operation.name;
        // On its way: what the member typed is no longer his to send from the dialog, which closes.
        EXPECT_TRUE(operation.send(*this));
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts[0].contains(TextElements::GetText(0, "Dialog_MorvTreva", "SentNoReply")));
        EXPECT_TRUE(boxes.texts[0].contains(TextElements::GetText(0, "Dialog_MorvTreva", operation.key)))
            << boxes.texts[0].toStdString();
        EXPECT_EQ(WithoutFollowUps(), before);
    }
    // Each stays on its way, the information sent and the one asked for each of its own.
    EXPECT_EQ(OnTheirWay(), QStringList({"send_review", "send_rebuttal", "send_info", "request_info",
                                         "send_grade", "send_addendum"}));
}

// With no reply, the archive is unchanged apart from follow-up marks, and no version check is
// made.
TEST_F(FollowUpsTest, NoReplyChangesNothingAndShowsNoOutcome) {
    service.setMisbehaviour(TrevaServiceStandIn::Misbehaviour::EmptyBody);
    const QString before = doc.toString();
    MessageBoxRecorder boxes;
    EXPECT_TRUE(grade());
    EXPECT_EQ(WithoutFollowUps(), before);
    EXPECT_EQ(main.versionChecks, 0);
}

} // namespace
