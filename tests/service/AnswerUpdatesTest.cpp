#include "service/AnswerUpdates.h"

#include "tests/service/XmlTestHelpers.h"
#include "tests/support/TrevaTest.h"

#include <gtest/gtest.h>

namespace {

using AnswerUpdatesTest = TrevaTest;

QDomElement Body(const QDomDocument& doc) {
    return doc.documentElement().firstChildElement("body");
}

QDomElement Question(const QDomDocument& doc, int index) {
    QDomElement q = Body(doc).firstChildElement("question");
    while (index-- > 0)
        q = q.nextSiblingElement("question");
    return q;
}

TEST_F(AnswerUpdatesTest, AReplyIsLoggedPerQuestionAndMergedIntoTheArchive) {
    const QDomDocument request = Parse("<treva><body>"
                                       "<question><term>rafter</term><treva_id>11</treva_id></question>"
                                       "<question><term>joist</term><treva_id>12</treva_id></question>"
                                       "<question><term>purlin</term><treva_id>13</treva_id></question>"
                                       "<question><term>truss</term><treva_id>14</treva_id></question>"
                                       "</body></treva>");
    const QDomDocument reply =
        Parse("<treva><body>"
              "<question><treva_id>11</treva_id><status>closed</status><term_gloss>rafter</term_gloss>"
              "<answers><answer><answer_term>Sparren</answer_term></answer><answer><answer_term>Dachsparren</"
              "answer_term>"
              "</answer></answers><notes><note>new note</note></notes></question>"
              "<question><treva_id>12</treva_id><status>open</status><notes><note>asked for "
              "more</note></notes></question>"
              "<question><treva_id>14</treva_id><answers><answer/></answers></question>"
              "</body></treva>");
    QDomDocument archive = Parse(
        "<treva><body>"
        "<question><treva_id>11</treva_id><term>rafter</term><status>open</status>"
        "<answers><answer><answer_term>old</answer_term></answer></answers><my_note>kept</my_note></question>"
        "<question><treva_id>12</treva_id><term>joist</term><term_gloss>old gloss</term_gloss>"
        "<answers><answer><answer_term>kept</answer_term></answer></answers><notes><note>old</note></notes></"
        "question>"
        "<question><treva_id>13</treva_id><term>purlin</term></question>"
        "</body></treva>");

    QStringList arrived;
    const AnswerUpdates::Result result =
        AnswerUpdates::Apply(Body(request), Body(reply), archive, Body(archive), 0,
                             [&arrived](const QString& id, const QDomElement&, int n) {
                                 arrived << id + ":" + QString::number(n);
                             });

    EXPECT_EQ(result.log,
              "Question: \"rafter\" (11)\r2 anwer(s) were successfully retrieved. The database was "
              "updated.\r\r"
              "Question: \"joist\" (12)\rThe connection was succesful. However no answers have been "
              "submitted, yet.\r\r"
              "Question: \"purlin\" (13)\rXML error in retrieved text. Please contact the Morvane "
              "support.\r\r"
              "Question: \"truss\" (14)\r1 anwer(s) were successfully retrieved. The database was "
              "updated.\r\r");
    // 14 has no archive question: its row may change, the archive does not.
    EXPECT_EQ(result.updated, 2);
    EXPECT_EQ(arrived, QStringList({"11:2", "14:1"}));

    const QDomElement rafter = Question(archive, 0);
    EXPECT_EQ(rafter.firstChildElement("status").text(), "closed");
    EXPECT_EQ(rafter.firstChildElement("term_gloss").text(), "rafter");
    EXPECT_EQ(rafter.firstChildElement("answer_term_gloss").text(), "");
    EXPECT_FALSE(rafter.firstChildElement("charset_gloss").isNull());
    EXPECT_EQ(rafter.firstChildElement("answers").childNodes().count(), 2);
    EXPECT_EQ(rafter.firstChildElement("notes").text(), "new note");
    EXPECT_EQ(rafter.firstChildElement("my_note").text(), "kept");

    const QDomElement joist = Question(archive, 1);
    EXPECT_EQ(joist.firstChildElement("status").text(), "open");
    EXPECT_EQ(joist.firstChildElement("term_gloss").text(), "");
    EXPECT_EQ(joist.firstChildElement("answers").text(), "kept");
    EXPECT_EQ(joist.firstChildElement("notes").text(), "asked for more");
    EXPECT_EQ(joist.elementsByTagName("notes").count(), 1);

    EXPECT_EQ(ChildNames(Question(archive, 2)), QStringList({"treva_id", "term"}));
}

TEST_F(AnswerUpdatesTest, AStatusHeldAsAttributeGivesWayToTheRepliedElement) {
    QDomDocument archive =
        Parse("<treva><body><question status='open'><treva_id>11</treva_id></question></body></treva>");
    const QDomDocument reply =
        Parse("<treva><body><question><status>closed</status></question></body></treva>");
    AnswerUpdates::MergeIntoQuestion(archive, Question(archive, 0), Question(reply, 0));
    EXPECT_FALSE(Question(archive, 0).hasAttribute("status"));
    EXPECT_EQ(Question(archive, 0).firstChildElement("status").text(), "closed");
}

} // namespace
