/*
 * These tests cover AnswerUpdates::Apply, which takes a request body, a service reply body, an
 * archive document and the archive questions that stand for the request's questions in the
 * request's order. For each request question, Apply writes a log entry, merges that question's
 * reply into its archive question, counts the questions it updated, lists the archive elements it
 * merged, and calls back with the request position and answer count of each question whose reply
 * holds answers. MergeIntoQuestion merges one reply question into one archive question. The Body
 * and Question helpers pick elements out of parsed documents.
 */
#include "service/AnswerUpdates.h"

#include "common/DOM_XML_parser.h"
#include "tests/service/XmlTestHelpers.h"
#include "tests/support/ReadingOrder.h"
#include "tests/support/TrevaTest.h"

#include <QFont>
#include <gtest/gtest.h>

namespace {

using AnswerUpdatesTest = TrevaTest;

// Returns a null element when the root has no body, and every lookup made through that null
// element is null too.
QDomElement Body(const QDomDocument& doc) {
    return doc.documentElement().firstChildElement("body");
}

// Steps past `index` earlier questions. An index past the last question yields a null element,
// because nextSiblingElement of a null element is null.
QDomElement Question(const QDomDocument& doc, int index) {
    QDomElement q = Body(doc).firstChildElement("question");
    while (index-- > 0)
        q = q.nextSiblingElement("question");
    return q;
}

// Each request question reaches a different case: 11 has two answers, 12 has none, 13 is missing
// from the reply, and 14 has one empty answer but no archive question.
TEST_F(AnswerUpdatesTest, AReplyIsLoggedPerQuestionAndMergedIntoTheArchive) {
    const QDomDocument request = Parse("<treva><body>"
                                       "<question><term>rafter</term><treva_id>11</treva_id></question>"
                                       "<question><term>joist</term><treva_id>12</treva_id></question>"
                                       "<question><term>purlin</term><treva_id>13</treva_id></question>"
                                       "<question><term>truss</term><treva_id>14</treva_id></question>"
                                       "</body></treva>");
    const QString oldNote = "<note><noter_id>7</noter_id><time_noted>2004-05-01 10:00:00</time_noted>"
                            "<note_title>old</note_title></note>";
    const QDomDocument reply =
        Parse("<treva><body>"
              "<question><treva_id>11</treva_id><status>closed</status><term_gloss>rafter</term_gloss>"
              "<answers><answer><reply_id>r1</reply_id><answer_term>Sparren</answer_term></answer>"
              "<answer><reply_id>r2</reply_id><answer_term>Dachsparren</answer_term></answer></answers>"
              "<notes><note>new note</note></notes></question>"
              "<question><treva_id>12</treva_id><status>open</status><notes>" +
              oldNote +
              "<note><noter_id>8</noter_id><time_noted>2004-05-02 10:00:00</time_noted>"
              "<note_title>asked for more</note_title></note></notes></question>"
              "<question><treva_id>14</treva_id><answers><answer/></answers></question>"
              "</body></treva>");
    QDomDocument archive =
        Parse("<treva><body>"
              "<question><treva_id>11</treva_id><term>rafter</term><status>open</status>"
              "<answers><answer><reply_id>r1</reply_id><answer_term>old</answer_term></answer></answers>"
              "<my_note>kept</my_note></question>"
              "<question><treva_id>12</treva_id><term>joist</term><term_gloss>old gloss</term_gloss>"
              "<answers><answer><answer_term>kept</answer_term></answer></answers><notes>" +
              oldNote +
              "</notes></question>"
              "<question><treva_id>13</treva_id><term>purlin</term></question>"
              "</body></treva>");

    // Each call adds "position:count", where position is the index in the request, not in the
    // archive.
    QStringList arrived;
    // 14 has no archive question.
    const AnswerUpdates::Result result =
        AnswerUpdates::Apply(Body(request), Body(reply), archive,
                             {Question(archive, 0), Question(archive, 1), Question(archive, 2)}, 0,
                             [&arrived](qsizetype position, const QDomElement&, int n) {
                                 // Receives 0 for rafter with 2 answers and 3 for truss with 1, so
                                 // truss is reported though it has nowhere to be merged.
                                 arrived << QString::number(position) + ":" + QString::number(n);
                             });

    // A count of one is told in the singular.
    EXPECT_EQ(result.log,
              "Question: \"rafter\" (11)\r2 answers were successfully retrieved. The database was "
              "updated.\r\r"
              "Question: \"joist\" (12)\rThe connection was successful. However, no answers have been "
              "submitted yet.\r\r"
              "Question: \"purlin\" (13)\rXML error in retrieved text. Please contact the Morvane "
              "support.\r\r"
              "Question: \"truss\" (14)\r1 answer was successfully retrieved. The database was "
              "updated.\r\r");
    // 14 has no archive question: its row may change, the archive does not.
    EXPECT_EQ(result.updated, 2);
    // Holds the archive elements in request order. Purlin is left out because the reply holds
    // nothing for it.
    EXPECT_EQ(result.merged, QList<QDomElement>({Question(archive, 0), Question(archive, 1)}));
    EXPECT_EQ(arrived, QStringList({"0:2", "3:1"}));

    // A field the reply holds replaces the archive's field whole: the old r1 answer is gone, not
    // merged with the new one. A field the reply lacks, such as my_note, stays.
    const QDomElement rafter = Question(archive, 0);
    EXPECT_EQ(rafter.firstChildElement("status").text(), "closed");
    EXPECT_EQ(rafter.firstChildElement("term_gloss").text(), "rafter");
    EXPECT_EQ(rafter.firstChildElement("answers").childNodes().count(), 2);
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(rafter, "answers/answer/answer_term"), "Sparren");
    EXPECT_EQ(rafter.firstChildElement("notes").text(), "new note");
    EXPECT_EQ(rafter.firstChildElement("my_note").text(), "kept");

    // What the reply does not hold stays, and each note is held once.
    const QDomElement joist = Question(archive, 1);
    // Joist had no status, so the reply's status is added, while term_gloss and answers, which the
    // reply lacks, keep their archive values.
    EXPECT_EQ(joist.firstChildElement("status").text(), "open");
    EXPECT_EQ(joist.firstChildElement("term_gloss").text(), "old gloss");
    EXPECT_EQ(joist.firstChildElement("answers").text(), "kept");
    // The reply repeats oldNote, yet the merged notes hold it once followed by the new note, all
    // under a single notes element.
    EXPECT_EQ(joist.firstChildElement("notes").childNodes().count(), 2);
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(joist, "notes/note.2/note_title"), "asked for more");
    EXPECT_EQ(joist.elementsByTagName("notes").count(), 1);

    // A question with no reply keeps exactly its original children, in their order.
    EXPECT_EQ(ChildNames(Question(archive, 2)), QStringList({"treva_id", "term"}));
}

// An archive may hold an id twice: each request question updates the question it was made for,
// once, and no other.
// The term is a field of the log's line: a line break in it writes no line that reads as another
// entry, and a direction it sets ends with it, so the id after it reads as ever.
TEST_F(AnswerUpdatesTest, TheLoggedTermIsAFieldOfItsLine) {
    // The character reference becomes a real line break once parsed. It is followed by a
    // direction-setting control and right-to-left letters, so the term could both split the log
    // line and reorder the text after it.
    const QString term = "raf&#10;ter" + QString(QChar(0x202e)) + "\u05d0\u05d1";
    const QDomDocument request = Parse("<treva><body><question><treva_id>11</treva_id><term>" + term +
                                       "</term></question></body></treva>");
    const QDomDocument reply =
        Parse("<treva><body><question><treva_id>11</treva_id></question></body></treva>");
    const AnswerUpdates::Result result =
        AnswerUpdates::Apply(Body(request), Body(reply), Parse("<treva><body/></treva>"), {}, 0);
    // The log separates lines with '\r', so section 0 is the entry's first line.
    const QString line = result.log.section('\r', 0, 0);
    // The line break inside the term has to show within this line, so the term does not begin a
    // line that could pass for another entry.
    EXPECT_TRUE(Visible(line).startsWith("Question: \"raf ter")) << result.log.toStdString();
    // Checks the text from the quote and id onward, so the direction the term set must not carry
    // past its closing quote.
    EXPECT_TRUE(ReadsOnPast(line, line.indexOf("\" (11)"), QFont()));
}

// The id the log names is the service's text as well: a field of the line, closed by itself.
TEST_F(AnswerUpdatesTest, TheLoggedIdIsAFieldOfItsLine) {
    for (const OutsideField& field : OutsideFields()) {
        SCOPED_TRACE(field.kind);
        // Escaped for XML, with CR and LF written as character references: a parser would
        // normalise literal line ends, and references keep the field's text exactly as given.
        const QString id = field.text.toHtmlEscaped().replace("\r", "&#13;").replace("\n", "&#10;");
        const QDomDocument request = Parse("<treva><body><question><treva_id>" + id +
                                           "</treva_id><term>rafter</term></question></body></treva>");
        const AnswerUpdates::Result result = AnswerUpdates::Apply(
            Body(request), Body(Parse("<treva><body/></treva>")), Parse("<treva><body/></treva>"), {}, 0);
        const QString line = result.log.section('\r', 0, 0);
        EXPECT_TRUE(OneLine(line)) << result.log.toStdString();
        EXPECT_TRUE(line.startsWith("Question: \"rafter\" (")) << line.toStdString();
        // A hard assertion, because the next check reads the line's last character.
        ASSERT_TRUE(line.endsWith(')')) << line.toStdString();
        EXPECT_TRUE(ReadsOnPast(line, line.size() - 1, QFont()));
    }
}

// The archive holds id 11 twice, so the id alone cannot tell which archive question to update:
// each case chooses the archive positions explicitly.
TEST_F(AnswerUpdatesTest, EachRequestQuestionUpdatesItsOwnArchiveQuestion) {
    const QDomDocument reply =
        Parse("<treva><body><question><treva_id>11</treva_id><answers>"
              "<answer><reply_id>r1</reply_id></answer></answers></question></body></treva>");
    const QString twice = "<treva><body><question><treva_id>11</treva_id><term>first</term></question>"
                          "<question><treva_id>11</treva_id><term>second</term></question></body></treva>";
    const QString one = "<question><term>rafter</term><treva_id>11</treva_id></question>";
    const struct {
        QString request;
        QList<int> questions; // positions in the archive, in the request's order
        QList<int> answered;  // answers each archive question holds afterwards
    } cases[] = {
        {one, {1}, {0, 1}},
        {one, {0}, {1, 0}},
        {one + one, {1, 0}, {1, 1}},
    };
    // Case three maps two request questions for 11 to positions 1 and 0, so each archive question
    // receives the single reply answer once and neither receives it twice.
    for (const auto& c : cases) {
        QDomDocument archive = Parse(twice);
        const QDomDocument request = Parse("<treva><body>" + c.request + "</body></treva>");
        QList<QDomElement> questions;
        for (int position : c.questions)
            questions << Question(archive, position);
        const AnswerUpdates::Result result =
            AnswerUpdates::Apply(Body(request), Body(reply), archive, questions, 0);
        // Counts request questions, not distinct ids, so two questions with the same id count as
        // 2.
        EXPECT_EQ(result.updated, c.questions.size());
        EXPECT_EQ(result.merged, questions);
        for (int position = 0; position < 2; ++position)
            EXPECT_EQ(Question(archive, position).firstChildElement("answers").childNodes().count(),
                      c.answered[position])
                << position;
    }
}

// The archive keeps status as an attribute while the reply sends an element. After the merge only
// the element remains, so no stale attribute is left to contradict it.
TEST_F(AnswerUpdatesTest, AStatusHeldAsAttributeGivesWayToTheRepliedElement) {
    QDomDocument archive =
        Parse("<treva><body><question status='open'><treva_id>11</treva_id></question></body></treva>");
    const QDomDocument reply =
        Parse("<treva><body><question><status>closed</status></question></body></treva>");
    // The arguments are the archive document, which owns the target, then the target question,
    // then the reply question merged into it.
    AnswerUpdates::MergeIntoQuestion(archive, Question(archive, 0), Question(reply, 0));
    EXPECT_FALSE(Question(archive, 0).hasAttribute("status"));
    EXPECT_EQ(Question(archive, 0).firstChildElement("status").text(), "closed");
}

} // namespace
