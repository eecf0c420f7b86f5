#include "service/QuestionMerge.h"

#include "common/DOM_XML_parser.h"
#include "tests/service/XmlTestHelpers.h"
#include "tests/support/TrevaTest.h"

#include <gtest/gtest.h>

namespace {

using QuestionMergeTest = TrevaTest;
using QuestionMerge::Ties;

QDomElement Question(const QDomDocument& doc) {
    return doc.documentElement();
}

QString Answer(const QString& replyId, const QString& fields) {
    return "<answer><reply_id>" + replyId + "</reply_id>" + fields + "</answer>";
}

// The entries of the list at `path` below `question`: each the value of `field`.
QStringList Entries(const QDomElement& question, const QString& path, const QString& field) {
    QStringList values;
    for (QDomElement e = DOM_XML_parser::GetXMLNode(question, path).firstChildElement(); !e.isNull();
         e = e.nextSiblingElement())
        values << DOM_XML_parser::GetXMLValue(e, field);
    return values;
}

// One field of the merged question, by its path, for two copies whose fields differ.
TEST_F(QuestionMergeTest, EachFieldKeepsWhatEitherCopyKnowsAndTheNewerByTheDataStands) {
    const QString graded = "<status>closed</status><answers>" +
                           Answer("r1", "<time_posted>2004-05-05 09:00:00</time_posted><grade>4</grade>"
                                        "<grade_explanation>Sehr gut</grade_explanation>") +
                           "</answers>";
    const QString ungraded = "<status>open</status><answers>" +
                             Answer("r1", "<time_posted>2004-05-05 09:00:00</time_posted>") + "</answers>";
    const struct Case {
        const char* what;
        QString entry;
        QString copy;
        Ties ties;
        QString path;
        QString merged;
    } cases[] = {
        {"a field only the copy holds is taken", "<term>Stall</term>", "<context>a barn</context>",
         Ties::EntryStays, "context", "a barn"},
        {"a field only the entry holds stays", "<context>a barn</context>", "<term>Stall</term>",
         Ties::CopyWins, "context", "a barn"},
        {"an empty field holds nothing", "<context>a barn</context>", "<context/>", Ties::CopyWins, "context",
         "a barn"},
        {"a closed question stays closed, the service's copy though it is", graded, ungraded, Ties::CopyWins,
         "status", "closed"},
        {"the closed copy is the newer, though the entry stays in a tie", ungraded, graded, Ties::EntryStays,
         "status", "closed"},
        {"a grade only the entry holds stays", graded, ungraded, Ties::CopyWins, "answers/answer/grade", "4"},
        {"the grade's explanation stays with it", graded, ungraded, Ties::CopyWins,
         "answers/answer/grade_explanation", "Sehr gut"},
        {"a grade only the copy holds is taken", ungraded, graded, Ties::EntryStays,
         "answers/answer/grade_explanation", "Sehr gut"},
        {"alike by the data, the entry stays where it should", "<special_field>roofs</special_field>",
         "<special_field>walls</special_field>", Ties::EntryStays, "special_field", "roofs"},
        {"alike by the data, the copy wins where it should", "<special_field>roofs</special_field>",
         "<special_field>walls</special_field>", Ties::CopyWins, "special_field", "walls"},
        {"the copy with the later answer is the newer",
         "<answers>" + Answer("r1", "<time_posted>2004-05-05 09:00:00</time_posted>") +
             "</answers><replies>1</replies>",
         "<answers>" + Answer("r2", "<time_posted>2004-05-06 09:00:00</time_posted>") +
             "</answers><replies>2</replies>",
         Ties::EntryStays, "replies", "2"},
        {"the entry with the later note is the newer",
         "<notes><note><noter_id>7</noter_id><time_noted>2004-05-07 10:00:00</time_noted></note></notes>"
         "<replies>3</replies>",
         "<answers>" + Answer("r1", "<time_posted>2004-05-06 09:00:00</time_posted>") +
             "</answers><replies>1</replies>",
         Ties::CopyWins, "replies", "3"},
        {"the copy with more graded answers is the newer",
         "<answers>" + Answer("r1", "") + "</answers><term_gloss>old</term_gloss>",
         "<answers>" + Answer("r1", "<grade>2</grade>") + "</answers><term_gloss>new</term_gloss>",
         Ties::EntryStays, "term_gloss", "new"},
        {"an addendum of the newer copy replaces the explanation",
         "<answers>" + Answer("r1", "<answer_explanation>short</answer_explanation>") + "</answers>",
         "<status>closed</status><answers>" +
             Answer("r1", "<answer_explanation>short, and more</answer_explanation>") + "</answers>",
         Ties::EntryStays, "answers/answer/answer_explanation", "short, and more"},
        {"a rebuttal only the entry holds stays",
         "<answers>" +
             Answer("r1", "<votes><vote><voter_id>9</voter_id><rebuttal>no</rebuttal></vote></votes>") +
             "</answers>",
         "<answers>" +
             Answer("r1", "<votes><vote><voter_id>9</voter_id><comment>hm</comment></vote></votes>") +
             "</answers>",
         Ties::CopyWins, "answers/answer/votes/vote/rebuttal", "no"},
        {"a field held as attribute in one copy and as element in the other compares by its value",
         "<term>Stall</term>", "<search_id>12</search_id>", Ties::CopyWins, "search_id", "12"},
    };
    for (const Case& c : cases) {
        QDomDocument archive = Parse("<question search_id='12'>" + c.entry + "</question>");
        const QDomDocument other = Parse("<question>" + c.copy + "</question>");
        QuestionMerge::Merge(archive, Question(archive), Question(other), c.ties);
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(Question(archive), c.path), c.merged) << c.what;
        EXPECT_EQ(Question(archive).attribute("search_id"), "12") << c.what;
    }
}

// Answers, reviews and notes of either copy are all kept, each once, in the order of both.
TEST_F(QuestionMergeTest, ListsKeepEveryEntryOfEitherCopyOnceInTheirOrder) {
    QDomDocument archive =
        Parse("<question><answers>" + Answer("r1", "<grade>4</grade>") + Answer("r3", "") +
              "<answer><answer_term>no id</answer_term></answer></answers>"
              "<notes><note><noter_id>7</noter_id><time_noted>2004-05-07 10:00:00</time_noted>"
              "<note_title>mine</note_title><charset>utf-16</charset></note></notes></question>");
    const QDomDocument other = Parse(
        "<question><answers>" + Answer("r0", "") +
        Answer("r1", "<votes><vote><voter_id>2</voter_id></vote></votes>") + Answer("r2", "") +
        "<answer><answer_term>no id</answer_term></answer></answers>"
        "<notes><note><noter_id>7</noter_id><time_noted>2004-05-07 10:00:00</time_noted>"
        "<note_title>mine</note_title><charset>iso-8859-1</charset></note>"
        "<note><noter_id>8</noter_id><time_noted>2004-05-08 10:00:00</time_noted></note></notes></question>");
    QuestionMerge::Merge(archive, Question(archive), Question(other), Ties::CopyWins);
    const QDomElement merged = Question(archive);
    EXPECT_EQ(Entries(merged, "answers", "reply_id"), QStringList({"r0", "r1", "r2", "r3", ""}));
    EXPECT_EQ(Entries(merged, "answers", "grade"), QStringList({"", "4", "", "", ""}));
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(merged, "answers/answer.2/votes/vote/voter_id"), "2");
    EXPECT_EQ(Entries(merged, "notes", "noter_id"), QStringList({"7", "8"}));
    // The member's own note as the newer copy has it: its charset goes with its text.
    EXPECT_EQ(Entries(merged, "notes", "charset"), QStringList({"iso-8859-1", ""}));
    EXPECT_EQ(merged.elementsByTagName("answers").size(), 1);
    EXPECT_EQ(merged.elementsByTagName("notes").size(), 1);
}

TEST_F(QuestionMergeTest, OnlyTheNamedFieldsAreMerged) {
    QDomDocument archive =
        Parse("<question><status>open</status><answers>" + Answer("r1", "") + "</answers></question>");
    const QDomDocument other = Parse("<question><status>closed</status><term_gloss>x</term_gloss><answers>" +
                                     Answer("r1", "") + Answer("r2", "") + "</answers></question>");
    QuestionMerge::Merge(archive, Question(archive), Question(other), Ties::CopyWins, {"ANSWERS"});
    EXPECT_EQ(Entries(Question(archive), "answers", "reply_id"), QStringList({"r1", "r2"}));
    EXPECT_EQ(ChildNames(Question(archive)), QStringList({"status", "answers"}));
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(Question(archive), "status"), "open");
}

// Readers take an attribute before an element: a value taken from the other copy is where readers
// find it, and nothing stale hides it or stands beside it.
TEST_F(QuestionMergeTest, ATakenValueIsWhereReadersFindIt) {
    QDomDocument archive = Parse("<question status='open'><level></level></question>");
    const QDomDocument other = Parse("<question level='pro'><status>closed</status></question>");
    QuestionMerge::Merge(archive, Question(archive), Question(other), Ties::EntryStays);
    const QDomElement merged = Question(archive);
    EXPECT_FALSE(merged.hasAttribute("status"));
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(merged, "status"), "closed");
    EXPECT_EQ(merged.elementsByTagName("status").size(), 1);
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(merged, "level"), "pro");
    EXPECT_EQ(merged.elementsByTagName("level").size(), 1);
}

} // namespace
