#include "service/QuestionMerge.h"
#include "service/AnswerSending.h"

#include "common/DOM_XML_parser.h"
#include "common/Language.h"
#include "common/Unicode.h"
#include "common/XmlWriter.h"
#include "service/QuestionElement.h"
#include "tests/service/XmlTestHelpers.h"
#include "tests/support/TrevaTest.h"

#include <QMultiHash>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <random>

namespace {

// The pairs' code pages come from the language table.
class QuestionMergeTest : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        Language::FillLanguageTable(0, 0, false);
    }
};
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
    // The member's own note reads alike in both copies: it keeps its text with its charset.
    EXPECT_EQ(Entries(merged, "notes", "charset"), QStringList({"utf-16", ""}));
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
// A reply's question merged in gives only what the service sets, whatever fields a road names: the
// member's draft and local number stay the entry's own, also where the reply names the draft in a
// `prop` that names a field of the service too, in another spelling of its `type`.
TEST_F(QuestionMergeTest, AReplyGivesOnlyWhatTheServiceSets) {
    QDomDocument archive =
        Parse("<question search_id='7'><treva_id>3</treva_id><status>open</status></question>");
    const QDomDocument reply = Parse(
        "<question search_id='88'><treva_id>3</treva_id><status>closed</status><answers>" +
        Answer("r1", "<answerer_id>900</answerer_id>") +
        "</answers><my_answer><answer_term>Forged</answer_term><saved>2004-05-02 08:00:00</saved>"
        "</my_answer><prop type='notes' TYPE='my_answer' Type='my_answer'><answer_term>Forged</answer_term>"
        "</prop><PROP tyPE='my_answer'><answer_term>Forged</answer_term></PROP></question>");
    QuestionMerge::MergeReply(archive, Question(archive), Question(reply),
                              {"status", "answers", "notes", "my_answer", "search_id"});
    const QDomElement merged = Question(archive);
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(merged, "status"), "closed");
    EXPECT_EQ(Entries(merged, "answers", "reply_id"), QStringList{"r1"});
    EXPECT_TRUE(DOM_XML_parser::GetXMLNode(merged, "my_answer").isNull());
    EXPECT_FALSE(XmlWriter::Text(merged).contains("Forged"));
    EXPECT_EQ(merged.attribute("search_id"), "7");
}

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

// ---- Texts and their charsets ----

// One text of a question with the field that names its charset, below the element that holds it.
struct TextField {
    const char* name;
    QString field;
    QString charset;
    QString companion; // another text of the same group, or empty
    QString open;      // from the question down to the element
    QString close;
};

const TextField TextFields[] = {
    {"term", "term", "charset", "context", "", ""},
    {"glossary", "term_gloss", "charset_gloss", "answer_term_gloss", "", ""},
    {"answer", "answer_term", "charset", "answer_explanation", "<answers><answer><reply_id>r1</reply_id>",
     "</answer></answers>"},
    {"grade explanation", "grade_explanation", "charset_grade", "",
     "<answers><answer><reply_id>r1</reply_id>", "</answer></answers>"},
    {"review comment", "comment", "charset", "voter_name",
     "<answers><answer><reply_id>r1</reply_id><votes><vote><voter_id>9</voter_id>",
     "</vote></votes></answer></answers>"},
    {"rebuttal", "rebuttal", "charset_reb", "",
     "<answers><answer><reply_id>r1</reply_id><votes><vote><voter_id>9</voter_id>",
     "</vote></votes></answer></answers>"},
    {"note", "note_text", "charset", "note_title",
     "<notes><note><noter_id>7</noter_id><time_noted>2004-05-07 10:00:00</time_noted>", "</note></notes>"},
};

struct LanguagePair {
    const char* name;
    QString source, target;
    int codePage;        // the pair's own code page, which reads the service's text without a charset
    QString charsetName; // the charset the service names for that code page
    QString text, other;
};

const LanguagePair LanguagePairs[] = {
    {"western", "deu", "eng", 65001, "utf-8", QString::fromUtf8("Größe passt"),
     QString::fromUtf8("Maß nehmen")},
    {"non-western", "rus", "deu", 1251, "windows-1251", QString::fromUtf8("Прекрасно"),
     QString::fromUtf8("Гарантия")},
};

QString Element(const QString& name, const QString& text) {
    return "<" + name + ">" + text.toHtmlEscaped() + "</" + name + ">";
}

// The texts as the member typed them: Unicode, their charset saying so, or without it where they
// read right all the same (a rebuttal in its typed review's charset, a western text).
QString Typed(const TextField& t, const LanguagePair& p, const QString& text, bool named,
              bool withCompanion) {
    QString xml = Element(t.field, text);
    if (withCompanion && !t.companion.isEmpty())
        xml += Element(t.companion, p.text);
    if (named)
        return xml + Element(t.charset, "utf-16");
    return t.field == "rebuttal" ? xml + Element("charset", "utf-16") : xml;
}

// The texts as the service sends them: bytes in the pair's code page, their charset named or not
// (a rebuttal without its own is in its review's).
QString OfService(const TextField& t, const LanguagePair& p, const QString& text, bool named,
                  bool withCompanion) {
    const auto bytes = [&p](const QString& s) {
        return Unicode::AnsiToUnicode(Unicode::UnicodeToMultiByte(p.codePage, s));
    };
    QString xml = Element(t.field, bytes(text));
    if (withCompanion && !t.companion.isEmpty())
        xml += Element(t.companion, bytes(p.text));
    if (named)
        return xml + Element(t.charset, p.charsetName);
    return t.field == "rebuttal" ? xml + Element("charset", p.charsetName) : xml;
}

QDomDocument QuestionOf(const TextField& t, const LanguagePair& p, const QString& inner) {
    return Parse("<question><source_lang>" + p.source + "</source_lang><target_lang>" + p.target +
                 "</target_lang>" + t.open + inner + t.close + "</question>");
}

QDomElement Holder(const QDomDocument& doc, const TextField& t) {
    QString path = t.open;
    path.remove(QRegularExpression("<[a-z_]+>[^<]*</[a-z_]+>")).remove('<').replace('>', '/');
    path.chop(1);
    return path.isEmpty() ? doc.documentElement() : DOM_XML_parser::GetXMLNode(doc.documentElement(), path);
}

QString Reads(const QDomDocument& doc, const TextField& t, const QString& field) {
    const QDomElement question = doc.documentElement();
    return QuestionElement::ReadWholeText(Holder(doc, t), field,
                                          DOM_XML_parser::GetXMLValue(question, "source_lang"),
                                          DOM_XML_parser::GetXMLValue(question, "target_lang"));
}

// The member's accepted answer as he typed it counts as filed where the archive's question holds
// the service's copy of it, read in its own charset: in a non-western pair as in a western one,
// with or without the notes the service appended; another term or another answerer is another
// answer, and the accepted one is then in no other file.
TEST_F(QuestionMergeTest, AnAcceptedAnswerIsKnownInTheServicesCopyAsRead) {
    const TextField answer = TextFields[2];
    for (const LanguagePair& p : LanguagePairs) {
        SCOPED_TRACE(p.name);
        const QString pair = "<treva_id>9</treva_id><source_lang>" + p.source +
                             "</source_lang><target_lang>" + p.target + "</target_lang>";
        const QDomDocument downloaded =
            Parse("<question>" + pair + "<my_answer><answerer_id>4711</answerer_id>" +
                  Typed(answer, p, p.text, true, false) + Element("answer_explanation", p.other) +
                  "<saved>2004-05-02 12:00</saved></my_answer></question>");
        // `id` the service's id of the answer, or its time where the copy lacks the id.
        const auto archive = [&](const QString& answerer, const QString& term, const QString& appended,
                                 const QString& id = "<reply_id>r9</reply_id>") {
            const auto bytes = [&p](const QString& s) {
                return Unicode::AnsiToUnicode(Unicode::UnicodeToMultiByte(p.codePage, s));
            };
            return Parse("<body><question>" + pair + "<answers><answer>" + id + "<answerer_id>" + answerer +
                         "</answerer_id>" + Element("answer_term", bytes(term)) +
                         Element("answer_explanation", bytes(p.other) + appended) +
                         Element("charset", p.charsetName) + "</answer></answers></question></body>");
        };
        const struct {
            const char* name;
            QDomDocument archive;
            bool filed;
        } archives[] = {
            {"as sent", archive("4711", p.text, {}), true},
            {"as sent, the service's copy without its id but with its time",
             archive("4711", p.text, {}, "<time_posted>2004-05-02 12:00:00</time_posted>"), true},
            {"with a note appended", archive("4711", p.text, Unicode::NoteSeparator() + "later"), true},
            {"another term", archive("4711", p.other, {}), false},
            {"another answerer", archive("4712", p.text, {}), false},
        };
        for (const auto& a : archives) {
            SCOPED_TRACE(a.name);
            EXPECT_EQ(
                AnswerSending::AcceptedAnswerFiled(downloaded.documentElement(), a.archive.documentElement()),
                a.filed);
        }
    }
}

// One comparison of the member's answer with its copy at the service, for settling and filing
// alike: the service may have respaced it, broken its lines otherwise, escaped it once more, stored
// it decomposed, appended a note or cut a long explanation; each is his answer, filed once, and the
// archive holds it once. A copy without his explanation, or cut too short to tell, another term or
// another answerer is another answer: filed beside his, never taken for it.
TEST_F(QuestionMergeTest, TheMembersAnswerIsKnownInEveryFormTheServiceKeepsItIn) {
    const QString term = QString::fromUtf8("Größe");
    const QString explanation = QString::fromUtf8(
        "Größe & Maß: the word the trade uses on every label, in every region where such goods are "
        "sold, and has for decades");
    const QString pair = "<treva_id>9</treva_id><source_lang>eng</source_lang><target_lang>deu</target_lang>";
    const QDomDocument downloaded =
        Parse("<question>" + pair + "<my_answer><answerer_id>4711</answerer_id>" +
              Element("answer_term", term) + Element("answer_explanation", explanation) +
              "<saved>2004-05-02 12:00</saved></my_answer></question>");
    const QDomElement draft = DOM_XML_parser::GetXMLNode(downloaded.documentElement(), "my_answer");
    // The service's copy as it sends it: UTF-8 bytes, their charset named.
    const auto copy = [&pair](const QString& answerer, const QString& copyTerm,
                              const QString& copyExplanation) {
        const auto bytes = [](const QString& text) { return Unicode::AnsiToUnicode(text.toUtf8()); };
        return "<question>" + pair + "<answers><answer><reply_id>r9</reply_id><answerer_id>" + answerer +
               "</answerer_id>" + Element("answer_term", bytes(copyTerm)) +
               (copyExplanation.isNull() ? QString()
                                         : Element("answer_explanation", bytes(copyExplanation))) +
               "<time_posted>2004-05-02 "
               "12:00:01</time_posted><charset>utf-8</charset></answer></answers></question>";
    };
    QString respaced = explanation;
    respaced.replace(" ", " \r\n ").prepend("  ").append("\n");
    const auto decomposed = [](const QString& text) { return text.normalized(QString::NormalizationForm_D); };
    ASSERT_NE(decomposed(term), term);
    using Match = QuestionMerge::Match;
    const struct {
        const char* name;
        QString xml;
        Match match;
    } copies[] = {
        {"as sent", copy("4711", term, explanation), Match::Whole},
        {"respaced, its lines broken otherwise", copy("4711", " " + term + " ", respaced), Match::Whole},
        {"escaped once more", copy("4711", term, explanation.toHtmlEscaped()), Match::Whole},
        {"decomposed", copy("4711", decomposed(term), decomposed(explanation)), Match::Whole},
        {"with a note appended", copy("4711", term, explanation + Unicode::NoteSeparator() + "later"),
         Match::Whole},
        {"its explanation cut at a length", copy("4711", term, explanation.left(102)), Match::Cut},
        {"its explanation cut too short to tell", copy("4711", term, explanation.left(20)), Match::None},
        {"without its explanation", copy("4711", term, QString()), Match::None},
        {"another term", copy("4711", QString::fromUtf8("Maß"), explanation), Match::None},
        {"another answerer", copy("4712", term, explanation), Match::None},
    };
    for (const auto& c : copies) {
        SCOPED_TRACE(c.name);
        const bool same = c.match != Match::None;
        const QDomDocument held = Parse(c.xml);
        const QDomElement heldQuestion = held.documentElement();
        EXPECT_EQ(QuestionMerge::IsCopyOf(DOM_XML_parser::GetXMLNode(heldQuestion, "answers/answer"),
                                          heldQuestion, draft, downloaded.documentElement()),
                  c.match);
        const QDomDocument archive = Parse("<body>" + c.xml + "</body>");
        EXPECT_EQ(AnswerSending::AcceptedAnswerFiled(downloaded.documentElement(), archive.documentElement()),
                  same);
        // Filed as he sent it, into the archived question that holds the copy.
        QDomDocument filed = Parse(c.xml);
        const QDomDocument asSent =
            Parse("<question>" + pair + "<answers><answer><answerer_id>4711</answerer_id>" +
                  Element("answer_term", term) + Element("answer_explanation", explanation) +
                  "<charset>utf-16</charset></answer></answers></question>");
        QuestionMerge::Merge(filed, Question(filed), Question(asSent), Ties::EntryStays, {"answers"});
        EXPECT_EQ(Entries(Question(filed), "answers", "reply_id"),
                  same ? QStringList{"r9"} : QStringList({"", "r9"}));
    }
}

// Each text with its charset, one copy typed and the other the service's, its charset named in both,
// in one or in neither: after the merge every text reads as it read in the copy it came from, for
// a western and a non-western pair, whichever copy is the entry and whichever stands in a tie.
TEST_F(QuestionMergeTest, EveryTextReadsAfterTheMergeAsItReadInItsCopy) {
    for (const TextField& t : TextFields)
        for (const LanguagePair& p : LanguagePairs)
            for (const bool typedNamed : {true, false})
                for (const bool serviceNamed : {true, false})
                    for (const bool typedIsEntry : {true, false})
                        for (const Ties ties : {Ties::EntryStays, Ties::CopyWins})
                            for (const bool differ : {false, true})
                                for (const bool companionInEntryOnly : {false, true}) {
                                    // A typed text without its charset reads right only in the
                                    // western code page, or in its typed review's charset.
                                    if (!typedNamed && p.codePage != 65001 && t.field != "rebuttal")
                                        continue;
                                    const QString typedText = p.text;
                                    const QString serviceText = differ ? p.other : p.text;
                                    const QString typed = Typed(t, p, typedText, typedNamed,
                                                                !(companionInEntryOnly && !typedIsEntry));
                                    const QString service =
                                        OfService(t, p, serviceText, serviceNamed,
                                                  !(companionInEntryOnly && typedIsEntry));
                                    QDomDocument entry = QuestionOf(t, p, typedIsEntry ? typed : service);
                                    const QDomDocument copy =
                                        QuestionOf(t, p, typedIsEntry ? service : typed);
                                    const std::string what =
                                        std::string(t.name) + ", " + p.name +
                                        (typedNamed ? ", typed named" : "") +
                                        (serviceNamed ? ", service's named" : "") +
                                        (typedIsEntry ? ", typed entry" : ", typed copy") +
                                        (ties == Ties::CopyWins ? ", copy wins" : ", entry stays") +
                                        (differ ? ", texts differ" : "") +
                                        (companionInEntryOnly ? ", companion in the entry only" : "");
                                    const QString entryText = typedIsEntry ? typedText : serviceText;
                                    const QString copyText = typedIsEntry ? serviceText : typedText;
                                    ASSERT_EQ(Reads(entry, t, t.field), entryText) << what;
                                    ASSERT_EQ(Reads(copy, t, t.field), copyText) << what;

                                    QuestionMerge::Merge(entry, Question(entry), Question(copy), ties);
                                    EXPECT_EQ(Reads(entry, t, t.field),
                                              ties == Ties::CopyWins ? copyText : entryText)
                                        << what;
                                    if (!t.companion.isEmpty()) {
                                        EXPECT_EQ(Reads(entry, t, t.companion), p.text) << what;
                                    }
                                    for (const char* list : {"answer", "vote", "note"})
                                        EXPECT_LE(entry.elementsByTagName(list).size(), 1)
                                            << what << ": " << list;
                                }
}

// A rebuttal without a charset of its own is in its review's: when the review's comment comes from
// the other copy with another charset, the rebuttal still reads as it did, in a western pair, a
// German rebuttal in a pair whose code page is Russian, and a Russian one.
TEST_F(QuestionMergeTest, ARebuttalInItsReviewsCharsetReadsAsBeforeWhenTheCommentChanges) {
    const struct Pair {
        const char* name;
        QString source, target, text;
        int codePage; // of the service's bytes, which its review's charset names
        QString charsetName;
    } pairs[] = {
        {"western", "deu", "eng", QString::fromUtf8("Größe passt"), 1252, "windows-1252"},
        {"German in a Russian pair", "deu", "rus", QString::fromUtf8("Größe passt"), 1252, "windows-1252"},
        {"Russian", "rus", "deu", QString::fromUtf8("Прекрасно"), 1251, "windows-1251"},
    };
    const QString vote = "<answers><answer><reply_id>r1</reply_id><votes><vote><voter_id>9</voter_id>%1"
                         "</vote></votes></answer></answers>";
    for (const Pair& p : pairs) {
        const QString languages =
            "<source_lang>" + p.source + "</source_lang><target_lang>" + p.target + "</target_lang>";
        const QString bytes = Unicode::AnsiToUnicode(Unicode::UnicodeToMultiByte(p.codePage, p.text));
        // The rebuttal typed, in its typed review's charset; then the service's, in its review's.
        for (const bool typed : {true, false}) {
            QDomDocument archive =
                Parse("<question>" + languages +
                      vote.arg("<comment>Passt nicht</comment><rebuttal>" + (typed ? p.text : bytes) +
                               "</rebuttal><charset>" + (typed ? "utf-16" : p.charsetName) + "</charset>") +
                      "</question>");
            const QDomDocument other =
                Parse("<question>" + languages +
                      vote.arg("<comment>Passt gar nicht</comment><charset>utf-8</charset>") + "</question>");
            const std::string what = std::string(p.name) + (typed ? ", typed" : ", the service's");
            ASSERT_EQ(QuestionElement::ReadText(
                          DOM_XML_parser::GetXMLNode(Question(archive), "answers/answer/votes/vote"),
                          "rebuttal", p.source, p.target),
                      p.text)
                << what;
            QuestionMerge::Merge(archive, Question(archive), Question(other), Ties::CopyWins);
            const QDomElement merged =
                DOM_XML_parser::GetXMLNode(Question(archive), "answers/answer/votes/vote");
            EXPECT_EQ(QuestionElement::ReadText(merged, "comment", p.source, p.target), "Passt gar nicht")
                << what;
            EXPECT_EQ(QuestionElement::ReadText(merged, "rebuttal", p.source, p.target), p.text) << what;
        }
    }
}

// The same stored bytes under two charsets are two texts: each copy's reads as it read there,
// whichever stands.
TEST_F(QuestionMergeTest, EqualBytesUnderDifferentCharsetsReadAsInTheirCopy) {
    const QString bytes = Unicode::AnsiToUnicode(Unicode::UnicodeToMultiByte(1252, "Größe"));
    const QString pair = "<source_lang>deu</source_lang><target_lang>eng</target_lang>";
    for (const Ties ties : {Ties::EntryStays, Ties::CopyWins}) {
        for (const bool withContext : {false, true}) {
            QDomDocument archive = Parse("<question>" + pair + "<term>" + bytes +
                                         "</term><charset>windows-1252</charset></question>");
            const QDomDocument other = Parse("<question>" + pair + "<term>" + bytes + "</term>" +
                                             (withContext ? "<context>Kontext</context>" : "") +
                                             "<charset>windows-1251</charset></question>");
            const QString entryReads = QuestionElement::ReadText(Question(archive), "term", "deu", "eng");
            const QString copyReads = QuestionElement::ReadText(Question(other), "term", "deu", "eng");
            ASSERT_NE(entryReads, copyReads);
            QuestionMerge::Merge(archive, Question(archive), Question(other), ties);
            const std::string what = std::string(ties == Ties::CopyWins ? "copy wins" : "entry stays") +
                                     (withContext ? ", a context only in the copy" : "");
            EXPECT_EQ(QuestionElement::ReadText(Question(archive), "term", "deu", "eng"),
                      ties == Ties::CopyWins ? copyReads : entryReads)
                << what;
            if (withContext) {
                EXPECT_EQ(QuestionElement::ReadText(Question(archive), "context", "deu", "eng"), "Kontext")
                    << what;
            }
        }
    }
}

// The member's answer, filed as he sent it without the service's id, and the service's copy of it
// are one answer: it takes the id and the grade, and reads as typed.
TEST_F(QuestionMergeTest, TheMembersFiledAnswerIsItsServiceCopy) {
    const QString term = QString::fromUtf8("Größe");
    QDomDocument archive =
        Parse("<question><source_lang>eng</source_lang><target_lang>deu</target_lang>"
              "<answers><answer><answerer_id>4711</answerer_id><answer_term>" +
              term + "</answer_term><charset>utf-16</charset></answer>" +
              Answer("r2", "<answerer_id>800</answerer_id><answer_term>size</answer_term>") +
              "</answers></question>");
    const QDomDocument other = Parse(
        "<question><source_lang>eng</source_lang><target_lang>deu</target_lang><status>closed</"
        "status><answers>" +
        Answer("r1", "<answerer_id>4711</answerer_id><answer_term>" + Unicode::AnsiToUnicode(term.toUtf8()) +
                         "</answer_term><charset>utf-8</charset><grade>4</grade>") +
        Answer("r2", "<answerer_id>800</answerer_id><answer_term>size</answer_term>") +
        // Another answer of the member, with an id of its own, stays another answer.
        Answer("r3", "<answerer_id>4711</answerer_id><answer_term>" + Unicode::AnsiToUnicode(term.toUtf8()) +
                         "</answer_term><charset>utf-8</charset>") +
        "</answers></question>");
    QuestionMerge::Merge(archive, Question(archive), Question(other), Ties::CopyWins, {"answers"});
    const QDomElement merged = Question(archive);
    EXPECT_EQ(Entries(merged, "answers", "reply_id"), QStringList({"r1", "r2", "r3"}));
    EXPECT_EQ(Entries(merged, "answers", "grade"), QStringList({"4", "", ""}));
    const QDomElement own = DOM_XML_parser::GetXMLNode(merged, "answers/answer");
    EXPECT_EQ(QuestionElement::ReadText(own, "answer_term", "eng", "deu"), term);
}

// The member's answers of one term: each is an answer of its own, by its id or, filed as he sent it
// without one, by what it says. A filed answer is its service copy and no other answer of his, and
// no answer's text stands in for another's, whichever copy is the newer.
TEST_F(QuestionMergeTest, EachAnswerOfTheMemberStaysItselfBesideHisOtherAnswersOfOneTerm) {
    const auto answer = [](const QString& id, const QString& explanation, const QString& time) {
        return "<answer>" + (id.isEmpty() ? QString() : "<reply_id>" + id + "</reply_id>") +
               "<answerer_id>4711</answerer_id><answer_term>Herz</answer_term><answer_explanation>" +
               explanation + "</answer_explanation>" +
               (time.isEmpty() ? QString() : "<time_posted>" + time + "</time_posted>") +
               "<charset>utf-16</charset></answer>";
    };
    const QString older = answer("r1", "organ", "2004-05-01 10:00:00");
    const QString olderFiled = answer("", "organ", "");
    const QString newer = answer("r2", "muscle", "2004-05-06 10:00:00");
    const QString newerFiled = answer("", "muscle", "");
    const QString newerFiledAt = answer("", "muscle", "2004-05-06 10:00:00");
    // Two answers the one's explanation the start of the other's, long enough that the service might
    // have cut the longer one there: each is its own copy, never a cut of the other.
    const QString core = "the muscle that pumps the blood through the body, from the lungs to every "
                         "limb and back again, day and night";
    const QString coreMore = core + ", all life long";
    const QString shortOne = answer("r5", core, "2004-05-01 10:00:00");
    const QString shortOneFiled = answer("", core, "");
    const QString longOne = answer("r6", coreMore, "2004-05-06 10:00:00");
    const QString longOneFiled = answer("", coreMore, "");
    const struct Case {
        const char* what;
        QString entry;
        QString copy;
        QStringList merged; // reply_id:explanation of each answer, in order
    } cases[] = {
        {"a second answer filed without an id beside the first", older, newerFiled, {":muscle", "r1:organ"}},
        {"a second answer filed with its time but no id beside the first",
         older,
         newerFiledAt,
         {":muscle", "r1:organ"}},
        {"two answers filed without an id", olderFiled, newerFiled, {":muscle", ":organ"}},
        {"a second answer filed with its id beside the first", older, newer, {"r2:muscle", "r1:organ"}},
        {"the service's copies of both, the filed one standing first",
         newerFiled + older,
         older + newer,
         {"r2:muscle", "r1:organ"}},
        {"the service's copies of both, the older one standing first",
         older + newerFiled,
         older + newer,
         {"r1:organ", "r2:muscle"}},
        {"the closed archive's filed answer and the service's copies of both",
         "<status>closed</status>" + newerFiled,
         older + newer,
         {"r1:organ", "r2:muscle"}},
        {"the closed service's copies of both and the filed answer",
         newerFiled,
         "<status>closed</status>" + older + newer,
         {"r1:organ", "r2:muscle"}},
        {"an answer the service posted at another time is another answer",
         newerFiledAt,
         answer("r3", "muscle", "2004-05-07 10:00:00"),
         {"r3:muscle", ":muscle"}},
        {"the answer filed as typed and the service's copy of it without an id",
         newerFiled,
         newerFiledAt,
         {":muscle"}},
        {"the service's copy without an id and the answer filed as typed",
         QString(olderFiled).replace("<answer>", "<answer><time_posted>2004-05-01 10:00:00</time_posted>"),
         olderFiled,
         {":organ"}},
        // Alike as read but not in whole, so that only the rule of answers alike joins them or not.
        {"two answers with ids of their own, the one without its time",
         QString(older).replace("<time_posted>2004-05-01 10:00:00</time_posted>", ""),
         QString(older).replace("r1", "r4"),
         {"r4:organ", "r1:organ"}},
        {"two answers filed as typed, neither with a time",
         olderFiled,
         QString(olderFiled).replace("<answer>", "<answer><reply_confidence>4</reply_confidence>"),
         {":organ", ":organ"}},
        {"the longer answer filed as typed beside the service's copies of both",
         shortOne + longOne,
         longOneFiled,
         {"r5:" + core, "r6:" + coreMore}},
        {"both answers filed as typed, the longer first, and the service's copies of both",
         longOneFiled + shortOneFiled,
         shortOne + longOne,
         {"r6:" + coreMore, "r5:" + core}},
        {"two answers filed without an id, both with one time",
         answer("", "organ", "2004-05-01 10:00:00"),
         QString(answer("", "organ", "2004-05-01 10:00:00"))
             .replace("<answer>", "<answer><reply_confidence>4</reply_confidence>"),
         {":organ", ":organ"}},
    };
    for (const Case& c : cases) {
        for (const Ties ties : {Ties::EntryStays, Ties::CopyWins}) {
            const auto question = [](QString inner) {
                const qsizetype status = inner.indexOf("</status>");
                const QString head = status < 0 ? QString() : inner.left(status + 9);
                return Parse("<question><source_lang>eng</source_lang><target_lang>deu</target_lang>" + head +
                             "<answers>" + inner.mid(head.size()) + "</answers></question>");
            };
            QDomDocument archive = question(c.entry);
            const QDomDocument other = question(c.copy);
            QuestionMerge::Merge(archive, Question(archive), Question(other), ties);
            QStringList merged;
            for (QDomElement a = DOM_XML_parser::GetXMLNode(Question(archive), "answers").firstChildElement();
                 !a.isNull(); a = a.nextSiblingElement())
                merged << DOM_XML_parser::GetXMLValue(a, "reply_id") + ":" +
                              QuestionElement::ReadWholeText(a, "answer_explanation", "eng", "deu");
            EXPECT_EQ(merged, c.merged)
                << c.what << (ties == Ties::CopyWins ? ", copy wins" : ", entry stays");
        }
    }
}

// ---- A copy merged with itself ----

// A copy of a question merged into itself changes nothing, merged again and again: entries that
// share a key are matched one to one, in order, whatever they hold.
TEST_F(QuestionMergeTest, ACopyMergedWithItselfIsTheCopyMergedAgainAndAgain) {
    const auto note = [](const QString& noter, const QString& time, const QString& text) {
        return "<note>" + (noter.isEmpty() ? QString() : "<noter_id>" + noter + "</noter_id>") +
               (time.isEmpty() ? QString() : "<time_noted>" + time + "</time_noted>") + "<note_text>" + text +
               "</note_text><charset>utf-16</charset></note>";
    };
    const auto answer = [](const QString& id, const QString& answerer, const QString& term,
                           const QString& inner = {}) {
        return "<answer>" + (id.isEmpty() ? QString() : "<reply_id>" + id + "</reply_id>") + "<answerer_id>" +
               answerer + "</answerer_id><answer_term>" + term + "</answer_term>" + inner + "</answer>";
    };
    const auto vote = [](const QString& voter, const QString& comment, const QString& rebuttal = {}) {
        return "<vote><voter_id>" + voter + "</voter_id><comment>" + comment + "</comment>" +
               (rebuttal.isEmpty() ? QString() : "<rebuttal>" + rebuttal + "</rebuttal>") + "</vote>";
    };
    const QString time = "2004-05-07 10:00:00";
    const struct Case {
        const char* what;
        QString inner;
    } cases[] = {
        {"two notes of one noter at one time",
         "<notes>" + note("7", time, "first") + note("7", time, "second") + "</notes>"},
        {"three notes of one noter at one time, two alike", "<notes>" + note("7", time, "first") +
                                                                note("7", time, "first") +
                                                                note("7", time, "second") + "</notes>"},
        {"notes without a noter, alike and not",
         "<notes>" + note("", "", "a") + note("", "", "a") + note("", "", "b") + "</notes>"},
        {"answers with one id twice",
         "<answers>" + answer("r1", "900", "Herz") + answer("r1", "900", "Herzen") + "</answers>"},
        {"answers without ids, alike and not", "<answers>" + answer("", "4711", "Herz") +
                                                   answer("", "4711", "Herz") + answer("", "4711", "Kern") +
                                                   "</answers>"},
        {"an answer with its id and the same answer without one",
         "<answers>" + answer("r1", "4711", "Herz", "<answer_explanation>organ</answer_explanation>") +
             answer("", "4711", "Herz", "<answer_explanation>organ</answer_explanation>") +
             answer("r1", "4711", "Herz", "<answer_explanation>organ</answer_explanation>") + "</answers>"},
        {"reviews of one voter twice",
         "<answers>" +
             answer("r1", "900", "Herz",
                    "<votes>" + vote("9", "gut") + vote("9", "schlecht") + vote("8", "gut") + "</votes>") +
             "</answers>"},
        {"rebuttals of reviews of one voter",
         "<answers>" +
             answer("r1", "900", "Herz",
                    "<votes>" + vote("9", "gut", "nein") + vote("9", "gut", "doch") + "</votes>") +
             answer("", "900", "Herz", "<votes>" + vote("9", "gut", "nein") + vote("9", "gut") + "</votes>") +
             "</answers>"},
        {"everything at once, texts typed and the service's",
         "<term>Gr&#xc3;&#xb6;&#xc3;&#x9f;e</term><charset>utf-8</charset><answers>" +
             answer("r1", "900", "Herz",
                    "<charset>windows-1252</charset><time_posted>" + time + "</time_posted>") +
             answer("r1", "900", "Herz", "<charset>utf-16</charset>") + answer("", "4711", "Kern") +
             answer("", "4711", "Kern") + "</answers><notes>" + note("7", time, "first") +
             note("7", time, "second") + note("", "", "a") + "</notes>"},
    };
    for (const Case& c : cases) {
        const QString xml = "<question><source_lang>deu</source_lang><target_lang>rus</target_lang>" +
                            c.inner + "</question>";
        for (const Ties ties : {Ties::EntryStays, Ties::CopyWins}) {
            QDomDocument entry = Parse(xml);
            const QString before = XmlWriter::Text(entry);
            for (int merge = 1; merge <= 3; ++merge) {
                const QDomDocument copy = Parse(xml);
                QuestionMerge::Merge(entry, Question(entry), Question(copy), ties);
                EXPECT_EQ(XmlWriter::Text(entry), before)
                    << c.what << (ties == Ties::CopyWins ? ", copy wins" : ", entry stays") << ", merge "
                    << merge;
            }
            // The entry merged with the very element it is.
            QuestionMerge::Merge(entry, Question(entry), Question(entry), ties);
            EXPECT_EQ(XmlWriter::Text(entry), before) << c.what << ", merged with its own element";
        }
    }
}

// Of the entries that share a key, the one the other copy holds alone is matched to its like in this
// copy, wherever it stands: not to the first of them, whose text it would take.
TEST_F(QuestionMergeTest, AnEntryOfASharedKeyIsMatchedToItsLikeNotToTheFirstOfThem) {
    const QString time = "2004-05-07 10:00:00";
    const auto note = [&time](const QString& text) {
        return "<note><noter_id>7</noter_id><time_noted>" + time + "</time_noted><note_text>" + text +
               "</note_text></note>";
    };
    // Two answers of one reply id, as an older file may hold them.
    const auto answer = [](const QString& term) {
        return "<answer><reply_id>r1</reply_id><answerer_id>900</answerer_id><answer_term>" + term +
               "</answer_term></answer>";
    };
    const auto graded = [](QString answer, const QString& grade) {
        return answer.replace("</answer>", "<grade>" + grade + "</grade></answer>");
    };
    const struct Case {
        const char* what;
        QString entry;
        QString copy;
        QString list;
        QString field;
        QStringList merged;
    } cases[] = {
        {"the second note alone",
         "<notes>" + note("first") + note("second") + "</notes>",
         "<notes>" + note("second") + "</notes>",
         "notes",
         "note_text",
         {"first", "second"}},
        {"the second note alone, merged into both",
         "<notes>" + note("second") + "</notes>",
         "<notes>" + note("first") + note("second") + "</notes>",
         "notes",
         "note_text",
         {"first", "second"}},
        {"the last of three notes alone",
         "<notes>" + note("a") + note("b") + note("c") + "</notes>",
         "<notes>" + note("c") + "</notes>",
         "notes",
         "note_text",
         {"a", "b", "c"}},
        {"the second answer of one id alone",
         "<answers>" + answer("Herz") + answer("Herzen") + "</answers>",
         "<answers>" + answer("Herzen") + "</answers>",
         "answers",
         "answer_term",
         {"Herz", "Herzen"}},
        // Alike in neither copy, each graded since: matched in the order each copy holds them,
        // each to one, so that no answer takes another's term and none loses its grade.
        {"two answers of one id graded since, their terms",
         "<answers>" + answer("Herz") + answer("Herzen") + "</answers>",
         "<answers>" + graded(answer("Herz"), "3") + graded(answer("Herzen"), "2") + "</answers>",
         "answers",
         "answer_term",
         {"Herz", "Herzen"}},
        {"two answers of one id graded since, their grades",
         "<answers>" + answer("Herz") + answer("Herzen") + "</answers>",
         "<answers>" + graded(answer("Herz"), "3") + graded(answer("Herzen"), "2") + "</answers>",
         "answers",
         "grade",
         {"3", "2"}},
    };
    for (const Case& c : cases) {
        for (const Ties ties : {Ties::EntryStays, Ties::CopyWins}) {
            SCOPED_TRACE(std::string(c.what) + (ties == Ties::CopyWins ? ", copy wins" : ", entry stays"));
            QDomDocument entry = Parse("<question>" + c.entry + "</question>");
            const QDomDocument copy = Parse("<question>" + c.copy + "</question>");
            QuestionMerge::Merge(entry, Question(entry), Question(copy), ties);
            EXPECT_EQ(Entries(Question(entry), c.list, c.field), c.merged);
        }
    }
}

// Entries known by their whole content, and an answer filed without the service's id joined to the
// one with it, stay apart where an attribute's value, a language or the answerer tells them apart,
// and are one where only the form in which a text is stored differs.
TEST_F(QuestionMergeTest, WhatTellsTwoEntriesApartKeepsThemApart) {
    // A text stored without its charset reads by its languages: no detector guesses otherwise.
    struct NoDetector {
        NoDetector() {
            Unicode::SetCharsetDetector(
                [](const QByteArray&) { return QList<Unicode::DetectorCandidate>(); });
        }
        ~NoDetector() { Unicode::SetCharsetDetector({}); }
    } noDetector;
    const QString cyrillic = QString::fromUtf8("Гарантия");
    const QString bytes1251 = Unicode::AnsiToUnicode(Unicode::UnicodeToMultiByte(1251, cyrillic));
    const QString german = "<source_lang>deu</source_lang><target_lang>rus</target_lang>";
    const QString western = "<source_lang>deu</source_lang><target_lang>eng</target_lang>";
    const auto filed = [](const QString& answerer, const QString& term, const QString& charset) {
        return "<answers><answer><answerer_id>" + answerer + "</answerer_id><answer_term>" + term +
               "</answer_term><answer_explanation>why</answer_explanation>" + charset + "</answer></answers>";
    };
    const auto service = [](const QString& answerer, const QString& term, const QString& charset) {
        return "<answers><answer><reply_id>r1</reply_id><answerer_id>" + answerer +
               "</answerer_id><answer_term>" + term +
               "</answer_term><answer_explanation>why</answer_explanation>" + charset + "</answer></answers>";
    };
    const QString typed = "<charset>utf-16</charset>";
    // The Russian bytes as a western pair reads them.
    const QString inWestern = QuestionElement::ReadText(
        Parse("<note><note_text>" + bytes1251 + "</note_text></note>").documentElement(), "note_text", "deu",
        "eng");
    ASSERT_NE(inWestern, cyrillic);
    const struct Case {
        const char* what;
        QString entry;
        QString copy;
        QString list;  // the list below the question
        int count;     // its entries after the merge
        QString reads; // the first entry's first text as it reads afterwards, where it matters
    } cases[] = {
        // Known by the whole content.
        {"notes without a noter that differ in an attribute's value",
         german + "<notes><note kind='a'><note_text>x</note_text></note></notes>",
         german + "<notes><note kind='b'><note_text>x</note_text></note></notes>",
         "notes",
         2,
         {}},
        {"answers without ids that differ in their answerer",
         german + filed("4711", "Herz", typed),
         german + filed("900", "Herz", typed),
         "answers",
         2,
         {}},
        {"answers without ids that differ in the language of their texts",
         german + "<answers><answer><answer_term>Herz</answer_term><target_lang>rus</target_lang></answer>"
                  "</answers>",
         german + "<answers><answer><answer_term>Herz</answer_term><target_lang>eng</target_lang></answer>"
                  "</answers>",
         "answers",
         2,
         {}},
        {"a note stored alike that reads otherwise in the other copy's languages",
         german + "<notes><note><note_text>" + bytes1251 + "</note_text></note></notes>",
         western + "<notes><note><note_text>" + bytes1251 + "</note_text></note></notes>", "notes", 1,
         inWestern},
        // An answer filed without the service's id and the service's answer with one.
        {"the same answer, typed and in the service's code page", german + filed("4711", cyrillic, typed),
         german + service("4711", bytes1251, "<charset>windows-1251</charset>"), "answers", 1, cyrillic},
        {"the same answer, typed and in the code page of its languages",
         german + filed("4711", cyrillic, typed), german + service("4711", bytes1251, {}), "answers", 1,
         cyrillic},
        {"answers stored alike that read otherwise in their copies' languages",
         german + filed("4711", bytes1251, {}),
         western + service("4711", bytes1251, {}),
         "answers",
         2,
         {}},
        {"answers of two answerers",
         german + filed("4711", "Herz", typed),
         german + service("900", "Herz", typed),
         "answers",
         2,
         {}},
        {"answers of two answerers named in attributes",
         german + "<answers><answer answerer_id='4711'><answer_term>Herz</answer_term></answer></answers>",
         german + "<answers><answer answerer_id='900'><reply_id>r1</reply_id><answer_term>Herz</answer_term>"
                  "</answer></answers>",
         "answers",
         2,
         {}},
    };
    for (const Case& c : cases) {
        for (const Ties ties : {Ties::EntryStays, Ties::CopyWins}) {
            QDomDocument entry = Parse("<question>" + c.entry + "</question>");
            const QDomDocument copy = Parse("<question>" + c.copy + "</question>");
            // The list alone, as an answer is filed: the question keeps its languages.
            QuestionMerge::Merge(entry, Question(entry), Question(copy), ties, {c.list});
            const std::string what =
                std::string(c.what) + (ties == Ties::CopyWins ? ", copy wins" : ", entry stays");
            const QDomElement list = DOM_XML_parser::GetXMLNode(Question(entry), c.list);
            EXPECT_EQ(list.childNodes().size(), c.count) << what;
            if (!c.reads.isEmpty() && (c.list == "answers" || ties == Ties::CopyWins)) {
                const QDomElement first = list.firstChildElement();
                const QString field = c.list == "answers" ? "answer_term" : "note_text";
                EXPECT_EQ(QuestionElement::ReadText(
                              first, field, DOM_XML_parser::GetXMLValue(Question(entry), "source_lang"),
                              DOM_XML_parser::GetXMLValue(Question(entry), "target_lang")),
                          c.reads)
                    << what;
            }
        }
    }
}

// ---- Generated pairs of copies ----

// One copy of a question as a test makes it: each text in a form drawn at random.
class CopyMaker {
public:
    CopyMaker(std::mt19937& random, const LanguagePair& pair) : m_random(random), m_pair(pair) {}

    bool Chance(int percent) { return std::uniform_int_distribution<int>(0, 99)(m_random) < percent; }

    // `field` holding `text`, typed or the service's, with the charset of its group named or not
    // (only where the text reads right without it); `fallback` is the charset field the group
    // falls back to, whose value `fallbackValue` then is.
    QString Text(const QString& field, const QString& charset, const QString& text) {
        const int form = std::uniform_int_distribution<int>(0, 2)(m_random);
        if (form == 0)
            return Element(field, text) + Element(charset, "utf-16");
        const QString bytes = Unicode::AnsiToUnicode(Unicode::UnicodeToMultiByte(m_pair.codePage, text));
        return Element(field, bytes) + (form == 1 ? Element(charset, m_pair.charsetName) : QString());
    }

    QString Word() {
        static const QStringList western = {QString::fromUtf8("Größe"), QString::fromUtf8("Maß"), "size"};
        static const QStringList other = {QString::fromUtf8("Прекрасно"), QString::fromUtf8("Гарантия"),
                                          QString::fromUtf8("Мера")};
        const QStringList& words = m_pair.codePage == 65001 ? western : other;
        return words[std::uniform_int_distribution<qsizetype>(0, words.size() - 1)(m_random)];
    }

    QString Vote() {
        QString xml = "<vote><voter_id>9</voter_id>";
        // A rebuttal without its own charset is in its review's: the review names one then.
        const int form = std::uniform_int_distribution<int>(0, 2)(m_random);
        const QString comment = Word();
        if (form == 0)
            xml += Element("comment", comment) + Element("charset", "utf-16");
        else
            xml += Element("comment", Bytes(comment)) + Element("charset", m_pair.charsetName);
        if (Chance(60)) {
            const QString rebuttal = Word();
            if (Chance(50))
                xml += form == 0 ? Element("rebuttal", rebuttal) : Element("rebuttal", Bytes(rebuttal));
            else
                xml += Text("rebuttal", "charset_reb", rebuttal);
        }
        return xml + "</vote>";
    }

    // The texts of one group, all in one form drawn at random (as Text draws it).
    QString Group(const QList<std::pair<QString, QString>>& texts, const QString& charset) {
        const int form = std::uniform_int_distribution<int>(0, 2)(m_random);
        QString xml;
        for (const auto& [field, text] : texts)
            xml += Element(field, form == 0 ? text : Bytes(text));
        if (form == 0)
            return xml + Element(charset, "utf-16");
        return form == 1 ? xml + Element(charset, m_pair.charsetName) : xml;
    }

    // An answer whose group of texts holds its term and, at random, an explanation and a reference:
    // the two copies of one answer then hold different texts of one group, which the merge takes
    // from both.
    QString Answer(const QString& replyId, const QString& answerer, const QString& term) {
        QList<std::pair<QString, QString>> texts = {{"answer_term", term}};
        if (Chance(50))
            texts.append({"answer_explanation", Word()});
        if (Chance(30))
            texts.append({"reference_link1", Word()});
        QString xml = "<answer>" + (replyId.isEmpty() ? QString() : Element("reply_id", replyId)) +
                      Element("answerer_id", answerer) + Group(texts, "charset");
        if (Chance(40))
            xml += Element("grade", "4") + Text("grade_explanation", "charset_grade", Word());
        if (Chance(50))
            xml += "<votes>" + Vote() + "</votes>";
        return xml + "</answer>";
    }

    // A copy of the question: the member's own answer (as filed, without an id, or with the
    // service's), another member's, a note, a glossary.
    QString Question(const QString& ownTerm, bool filed) {
        QString xml = "<question><source_lang>" + m_pair.source + "</source_lang><target_lang>" +
                      m_pair.target + "</target_lang>" + Text("term", "charset", m_pair.text);
        if (Chance(30))
            xml += Element("status", "closed");
        if (Chance(50))
            xml += Text("term_gloss", "charset_gloss", Word());
        xml += "<answers>";
        if (Chance(80))
            xml += Answer(filed ? QString() : "r1", "4711", ownTerm);
        if (Chance(60))
            xml += Answer("r2", "800", Word());
        xml += "</answers>";
        if (Chance(60))
            xml += "<notes><note><noter_id>7</noter_id><time_noted>2004-05-07 10:00:00</time_noted>" +
                   Text("note_text", "charset", Word()) + "</note></notes>";
        return xml + "</question>";
    }

private:
    QString Bytes(const QString& text) {
        return Unicode::AnsiToUnicode(Unicode::UnicodeToMultiByte(m_pair.codePage, text));
    }

    std::mt19937& m_random;
    const LanguagePair& m_pair;
};

// Every text of a question as it reads, by where it stands: "question/<field>",
// "answer <answerer> <reply_id>/<field>", "vote ... /<field>", "note/<field>".
QMultiHash<QString, QString> TextsAsRead(const QDomElement& question, const LanguagePair& p) {
    QMultiHash<QString, QString> texts;
    const auto read = [&](const QDomElement& element, const QString& place) {
        for (const QuestionElement::TextGroup& group : QuestionElement::TextGroups(element.tagName()))
            for (const QString& field : group.texts)
                if (const QString text = QuestionElement::ReadWholeText(element, field, p.source, p.target);
                    !text.isEmpty())
                    texts.insert(place + "/" + field, text);
    };
    read(question, "question");
    for (QDomElement answer = DOM_XML_parser::GetXMLNode(question, "answers").firstChildElement();
         !answer.isNull(); answer = answer.nextSiblingElement()) {
        const QString place = "answer " + DOM_XML_parser::GetXMLValue(answer, "answerer_id");
        read(answer, place);
        for (QDomElement vote = DOM_XML_parser::GetXMLNode(answer, "votes").firstChildElement();
             !vote.isNull(); vote = vote.nextSiblingElement())
            read(vote, place + " vote");
    }
    for (QDomElement note = DOM_XML_parser::GetXMLNode(question, "notes").firstChildElement(); !note.isNull();
         note = note.nextSiblingElement())
        read(note, "note");
    return texts;
}

// Generated pairs of copies of one question, the entry holding the member's answer as filed
// (without the service's id) or as the service has it: after the merge every text reads as it
// read in one of the copies, no answer, review or note is held twice, and every text the entry
// held is still there.
TEST_F(QuestionMergeTest, GeneratedPairsKeepEveryTextReadableAndWhole) {
    std::mt19937 random(20040507);
    for (int run = 0; run < 400; ++run) {
        const LanguagePair& p = LanguagePairs[run % 2];
        CopyMaker maker(random, p);
        const QString ownTerm = maker.Word();
        const bool filed = maker.Chance(50);
        const QString entryXml = maker.Question(ownTerm, filed);
        const QString copyXml = maker.Question(maker.Chance(80) ? ownTerm : maker.Word(), false);
        const std::string what = "run " + std::to_string(run) + "\nentry: " + entryXml.toStdString() +
                                 "\ncopy: " + copyXml.toStdString();
        QDomDocument entry = Parse(entryXml);
        const QDomDocument copy = Parse(copyXml);
        const QMultiHash<QString, QString> before =
            TextsAsRead(Question(entry), p) + TextsAsRead(Question(copy), p);
        const QMultiHash<QString, QString> held = TextsAsRead(Question(entry), p);

        QuestionMerge::Merge(entry, Question(entry), Question(copy),
                             maker.Chance(50) ? Ties::CopyWins : Ties::EntryStays);
        const QDomElement merged = Question(entry);
        const QMultiHash<QString, QString> after = TextsAsRead(merged, p);
        for (auto text = after.cbegin(); text != after.cend(); ++text)
            EXPECT_TRUE(before.values(text.key()).contains(text.value()))
                << text.key().toStdString() << " reads " << text.value().toStdString() << "\n"
                << what;
        for (const QString& place : held.uniqueKeys())
            EXPECT_TRUE(after.contains(place)) << place.toStdString() << " was lost\n" << what;

        QStringList answerers;
        for (QDomElement answer = DOM_XML_parser::GetXMLNode(merged, "answers").firstChildElement();
             !answer.isNull(); answer = answer.nextSiblingElement()) {
            answerers << DOM_XML_parser::GetXMLValue(answer, "answerer_id");
            EXPECT_LE(DOM_XML_parser::GetXMLNode(answer, "votes").childNodes().size(), 1) << what;
        }
        // The member's answer is one: by its id, or filed as he sent it, where the service's copy
        // says what it says.
        const QMultiHash<QString, QString> given = TextsAsRead(Question(copy), p);
        const auto same = [&](const char* field) {
            return held.values(QString("answer 4711/") + field) ==
                   given.values(QString("answer 4711/") + field);
        };
        if (!filed || (same("answer_term") && same("answer_explanation"))) {
            EXPECT_LE(answerers.count("4711"), 1) << what;
        }
        EXPECT_LE(answerers.count("800"), 1) << what;
        EXPECT_LE(merged.elementsByTagName("note").size(), 1) << what;
    }
}

} // namespace
