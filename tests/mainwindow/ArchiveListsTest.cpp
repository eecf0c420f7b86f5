/*
 * Checks the ArchiveLists helpers that turn archived question elements into list rows, find and
 * number those questions, place and merge them, and pick rows for clearing. The fixture parses
 * small XML bodies, and Row() passes the first question of each through ArchiveRow as member "34"
 * of the teams document. Rows come in two modes: QuestionRows shows ownership, status, answer
 * count and identifier, and AnswerRows shows the given user's grade and answer. The later tests
 * work on the parsed body directly: identifier lookup, answer counting, serial numbering from the
 * "LastSearchID" setting, newest-first placement and filing a listed copy onto an archived entry.
 */
#include "mainwindow/ArchiveLists.h"

#include "common/DOM_XML_parser.h"
#include "common/Language.h"
#include "common/TextElements.h"
#include "common/Unicode.h"
#include "common/Variables.h"
#include "dialogs/QuestionMatching.h"
#include "service/QuestionElement.h"
#include "tests/support/ReadingOrder.h"
#include "tests/support/TrevaTest.h"

#include <QFont>
#include <gtest/gtest.h>

namespace {

// A body of `content`, and the teams document's body of a member in team 7 (sub-team 71 of
// team 70 too).
class ArchiveListsTest : public TrevaTest {
protected:
    // The base SetUp runs first, then the language table is filled so that codes such as "deu"
    // turn into the names the rows expect. Team 71 is nested inside team 70, and a question
    // addressed to team 71 still counts as the member's team question.
    void SetUp() override {
        TrevaTest::SetUp();
        Language::FillLanguageTable(0, 0, true);
        QString xml = "<treva><body><my_teams><team><id>7</id><name>Wood</name></team>"
                      "<team><id>70</id><name>Metal</name><team><id>71</id><name>Tin</name></team></team>"
                      "</my_teams></body></treva>";
        DOM_XML_parser::LoadXMLString(xml, teamsDoc);
        member = {"34", teamsDoc.documentElement().firstChildElement("body")};
    }

    // Each call reloads `doc`, so an element from an earlier call belongs to a replaced document;
    // a test uses only the body of its latest call. The parser returns an empty string on success.
    QDomElement Body(const QString& content) {
        QString xml = "<treva><header/><body>" + content + "</body></treva>";
        EXPECT_EQ(DOM_XML_parser::LoadXMLString(xml, doc), "");
        return doc.documentElement().firstChildElement("body");
    }

    // Rows built here use LanguageNames(0); the language-name test builds its own with 2, after
    // loading a language file.
    QStringList Row(const QString& question, quint8 mode, const QString& userId = "34") {
        const QDomElement q = Body(question).firstChildElement("question");
        ArchiveLists::LanguageNames names(0);
        return ArchiveLists::ArchiveRow(q, mode, userId, member, names);
    }

    QDomDocument doc;
    QDomDocument teamsDoc;
    ArchiveLists::Member member;
};

// `attributes` is pasted straight after the tag name, so callers begin it with a space, as in "
// search_id=\"5\"".
QString Q(const QString& inner, const QString& attributes = QString()) {
    return "<question" + attributes + ">" + inner + "</question>";
}

// The shared term and language pair; in these rows "deu" shows as "German" and "eng" as "English".
const QString Pair = "<term>house</term><source_lang>deu</source_lang><target_lang>eng</target_lang>";

// A language file names the languages: a row shows each name as a field of its cell, its line
// break a blank and its direction ended with it.
TEST_F(ArchiveListsTest, ALanguagesNameIsAFieldOfItsCell) {
    // The German name holds a {p} line break and a direction-changing character followed by
    // other-script letters. The row must show the break as a blank, and its cell must end every
    // direction it opens.
    useLanguageFile("Names",
                    "<<Languages>>\r\nGerman=Deu{p}tsch " + QString(QChar(0x202e)) + "\u05d0\u05d1\r\n");
    const QDomElement q = Body(Q(Pair)).firstChildElement("question");
    ArchiveLists::LanguageNames names(2);
    const QStringList row = ArchiveLists::ArchiveRow(q, ArchiveLists::QuestionRows, "34", member, names);
    // Guards the index into row[1], so a short row fails here instead of reading past its end.
    ASSERT_GT(row.size(), 1);
    EXPECT_TRUE(Visible(row[1]).startsWith("Deu tsch ")) << row[1].toStdString();
    EXPECT_TRUE(EndsItsDirections(row[1], QFont()));
}

// QuestionRows columns: the term (prefixed [P] when the user id is among the individuals, [T] when
// one of the member's teams is addressed), source name, target name, status, answer count and
// identifier.
TEST_F(ArchiveListsTest, QuestionRows) {
    struct Case {
        const char* name;
        QString question;
        QStringList row;
    };
    // Case 1: "#12#34#" holds 34, so [P] wins over team 7; closed shows "graded"; the comment is
    // not counted, leaving 2 answers. Case 2: "3#71#" holds team 71, giving [T]; with no treva_id
    // the search_id attribute 5 is the identifier. Case 3: "#345#" does not match 34, and an empty
    // answers element shows "-". Case 4: treva_id 9 is chosen over search_id 3, and both names of
    // an unknown or missing language are empty.
    const QList<Case> cases = {
        {"personal, graded, two answers, a comment among them",
         Q(Pair +
           "<individuals>#12#34#</individuals><teams>7</teams><status>closed</status><treva_id>88</treva_id>"
           "<answers><!-- note --><answer/><answer/></answers>"),
         {"[P] house", "German", "English", "graded", "2", "88"}},
        {"a team of the member",
         Q(Pair + "<teams>3#71#</teams>", " search_id=\"5\""),
         {"[T] house", "German", "English", "-", "-", "5"}},
        {"teams the member is not in",
         Q(Pair + "<teams>3#4</teams><individuals>#345#</individuals><answers/>"),
         {"house", "German", "English", "-", "-", ""}},
        {"treva id before search id, unknown language",
         Q("<term>x</term><source_lang>zzz</source_lang><treva_id>9</treva_id><search_id>3</search_id>"),
         {"x", "", "", "-", "-", "9"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Row(c.question, ArchiveLists::QuestionRows), c.row) << c.name;
}

TEST_F(ArchiveListsTest, AnswerRowsShowTheMembersAnswerAndItsGradeOnlyOnceClosed) {
    const QString answers = "<answers><answer><answerer_id>1</answerer_id><grade>2</grade>"
                            "<answer_term>hut</answer_term></answer>"
                            "<answer><answerer_id>34</answerer_id><grade>4</grade>"
                            "<answer_term>building</answer_term></answer></answers>";
    const QString ungraded = "<answers><answer><answerer_id>34</answerer_id><answer_term>home</answer_term>"
                             "</answer></answers>";
    struct Case {
        const char* name;
        QString question;
        QString userId;
        QString grade;
        QString answer;
    };
    const QList<Case> cases = {
        {"open", Q(Pair + answers), "34", "", "building"},
        {"closed", Q(Pair + "<status>closed</status>" + answers), "34", "4", "building"},
        {"closed, own answer without grade", Q(Pair + "<status>closed</status>" + ungraded), "34", "-",
         "home"},
        {"another member's answers", Q(Pair + "<status>closed</status>" + answers), "1", "2", "hut"},
        {"no own answer", Q(Pair + "<status>closed</status>" + answers), "99", "", ""},
        {"no answers", Q(Pair + "<status>closed</status>"), "34", "", ""},
    };
    // Column 3 is the grade and column 4 the answer, both of `userId`'s answer. An open question
    // hides the grade; a closed question with an ungraded own answer shows "-"; no own answer
    // leaves both empty.
    for (const Case& c : cases) {
        const QStringList row = Row(c.question, ArchiveLists::AnswerRows, c.userId);
        // Asserting the size first keeps the indexing below within the row.
        ASSERT_EQ(row.size(), 6) << c.name;
        EXPECT_EQ(row[0], "house") << c.name;
        EXPECT_EQ(row[3], c.grade) << c.name;
        EXPECT_EQ(row[4], c.answer) << c.name;
    }
}

TEST_F(ArchiveListsTest, TermsAreDecodedWithTheQuestionsLanguagesAndCharacterSets) {
    // "Größe" stored as the bytes of windows-1252 and of UTF-8, each byte as its windows-1252
    // character.
    const QString cp1252 = QString::fromLatin1("Gr\xF6\xDF"
                                               "e");
    const QString utf8 = QString::fromLatin1("Gr\xC3\xB6\xC3") + QChar(0x0178) + u'e';
    // With a charset element the term's stored characters are decoded by that charset.
    EXPECT_EQ(Row(Q("<term>" + utf8 + "</term><charset>utf-8</charset>"), 0)[0], u"Größe");
    // With no charset, the decoding comes from the question's language pair.
    EXPECT_EQ(
        Row(Q("<term>" + cp1252 + "</term><source_lang>deu</source_lang><target_lang>eng</target_lang>"),
            0)[0],
        u"Größe");
    // The answer is the target language's text: English before German picks the same code page.
    const QString answer = "<answers><answer><answerer_id>34</answerer_id><answer_term>" + cp1252 +
                           "</answer_term></answer></answers>";
    // Mode 1 here reads column 4, the answer, which is decoded for the target language "deu" even
    // though the source is "eng".
    EXPECT_EQ(
        Row(Q("<term>t</term><source_lang>eng</source_lang><target_lang>deu</target_lang>" + answer), 1)[4],
        u"Größe");
}

TEST_F(ArchiveListsTest, OnlyQuestionElementsAreEntries) {
    // Only the three question elements count; the comment, the text and <other> are skipped,
    // though <other> holds a treva_id too.
    const QDomElement body =
        Body("<!-- first -->text<other><treva_id>1</treva_id></other>" + Q("<treva_id>1</treva_id>") +
             Q("", " search_id=\"2\"") + Q("<treva_id>1</treva_id><term>second</term>"));
    const QList<QDomElement> questions = ArchiveLists::Questions(body);
    ASSERT_EQ(questions.size(), 3);
    // With no treva_id, the identifier is the search_id attribute.
    EXPECT_EQ(ArchiveLists::Identifier(questions[1]), "2");

    // The identifier "1" occurs twice, and QuestionOfRow returns the first in document order; an
    // empty identifier finds nothing.
    EXPECT_EQ(ArchiveLists::QuestionOfRow(body, "1"), questions[0]);
    EXPECT_EQ(ArchiveLists::QuestionOfRow(body, "2"), questions[1]);
    EXPECT_TRUE(ArchiveLists::QuestionOfRow(body, "").isNull());

    // Rows of the same identifier find their questions in document order, each once.
    QuestionMatching::IdentifierIndex index(body);
    // Each Take hands out the next unused question of that identifier, so duplicate rows pair with
    // distinct questions; once they run out, and for an unknown identifier, Take returns null.
    EXPECT_EQ(index.Take("1"), questions[0]);
    EXPECT_EQ(index.Take("1"), questions[2]);
    EXPECT_TRUE(index.Take("1").isNull());
    EXPECT_EQ(index.Take("2"), questions[1]);
    EXPECT_TRUE(index.Take("3").isNull());
}

TEST_F(ArchiveListsTest, AnswerCountSkipsTextAndComments) {
    // Only <answer> elements are counted. The comment and the text are skipped, and a missing
    // answers element counts 0, as an empty one does.
    const QDomElement body =
        Body(Q("<answers>\n <!-- c --> <answer/> text <answer/></answers>") + Q("") + Q("<answers/>"));
    const QList<QDomElement> questions = ArchiveLists::Questions(body);
    EXPECT_EQ(ArchiveLists::AnswerCount(questions[0]), 2);
    EXPECT_EQ(ArchiveLists::AnswerCount(questions[1]), 0);
    EXPECT_EQ(ArchiveLists::AnswerCount(questions[2]), 0);
}

// A row reads a question's answers where its views read them: the first child that holds
// "answers" in any spelling or as a "prop", and nothing of a later one.
TEST_F(ArchiveListsTest, ARowReadsTheAnswersTheViewsRead) {
    const QString mine = "<answer><answerer_id>34</answerer_id><answer_term>mine</answer_term></answer>";
    const QString other = "<answer><answerer_id>34</answerer_id><answer_term>other</answer_term></answer>";
    for (const QString& first : {QString("<Answers>" + mine + "</Answers>"),
                                 QString("<prop type=\"ANSWERS\">" + mine + "</prop>")}) {
        SCOPED_TRACE(first.toStdString());
        // The second answers element holds two answers. A row that read it, or added it to the
        // first, would show 3 or "other" instead of 1 and "mine".
        const QString question = Q(Pair + first + "<answers>" + other + other + "</answers>");
        const QDomElement q = Body(question).firstChildElement("question");
        // The view's own lookup is asserted first, so the row checks below compare against what
        // the views really read.
        const QDomElement viewed = DOM_XML_parser::GetXMLNode(q, "answers");
        ASSERT_EQ(DOM_XML_parser::GetXMLValue(viewed, "answer/answer_term"), "mine");
        EXPECT_EQ(ArchiveLists::AnswerCount(q), 1);
        EXPECT_EQ(Row(question, ArchiveLists::QuestionRows)[4], "1");
        EXPECT_EQ(Row(question, ArchiveLists::AnswerRows)[4], "mine");
    }
}

TEST_F(ArchiveListsTest, MissingIdentifiersGetTheNextSerialNumbers) {
    // With the counter at 41, questions without an identifier get 42 and 43 in document order.
    // Those with treva_id 7 or search_id 3 keep theirs, the comment is skipped, the return value
    // is the count given (2), and the setting ends at the last number given.
    EXPECT_TRUE(Variables::SaveSetting("General", "LastSearchID", "41"));
    const QDomElement body =
        Body(Q("<treva_id>7</treva_id>") + Q("") + Q("", " search_id=\"3\"") + "<!-- c -->" + Q(""));
    EXPECT_EQ(ArchiveLists::GiveMissingIdentifiers(doc, body), 2);
    const QList<QDomElement> questions = ArchiveLists::Questions(body);
    EXPECT_EQ(ArchiveLists::Identifier(questions[0]), "7");
    EXPECT_EQ(ArchiveLists::Identifier(questions[1]), "42");
    EXPECT_EQ(ArchiveLists::Identifier(questions[2]), "3");
    EXPECT_EQ(ArchiveLists::Identifier(questions[3]), "43");
    EXPECT_EQ(Variables::GetSetting(Variables::SettingInteger, "General", "LastSearchID", "0").toInt(), 43);
}

TEST_F(ArchiveListsTest, NewestFirstInsertionCountsQuestionsOnly) {
    // The comment and <other/> come before the questions, so Position counts questions only: 0 is
    // before the 05-03 question and 1 is before the 05-01 one.
    const QDomElement body = Body("<!-- c --><other/>" + Q("", " time_asked=\"2004-05-03 10:00:00\"") +
                                  "<!-- d -->" + Q("", " time_asked=\"2004-05-01 09:00:00\""));
    const QList<QDomElement> questions = ArchiveLists::Questions(body);
    struct Case {
        QString time;
        int position;
    };
    // Newer than all gives 0, and between the two gives 1. A time equal to the oldest, or older
    // than all, gives -1 with a null Before, meaning it is appended.
    for (const Case& c : QList<Case>{{"2004-05-04 00:00:00", 0},
                                     {"2004-05-02 12:00:00", 1},
                                     {"2004-05-01 09:00:00", -1},
                                     {"2003-01-01 00:00:00", -1}}) {
        const ArchiveLists::Insertion at = ArchiveLists::NewestFirstInsertion(body, c.time);
        EXPECT_EQ(at.Position, c.position) << c.time.toStdString();
        if (c.position >= 0)
            EXPECT_EQ(at.Before, questions[c.position]) << c.time.toStdString();
        else
            EXPECT_TRUE(at.Before.isNull()) << c.time.toStdString();
    }
}

// The archive's entry came with the member's own questions some time ago; the list's copy of the
// same question was updated and graded since. Filing it keeps the entry in its place with the
// newer state, loses nothing that only the entry holds, and holds each answer and note once.
TEST_F(ArchiveListsTest, FilingAQuestionTheArchiveHoldsTakesInTheNewerCopy) {
    // The archived copy of 5001 is the second question; filing must find it by treva_id 5001, so
    // Added is false and Position is 1.
    const QDomElement body =
        Body(Q("<treva_id>4900</treva_id>", " time_asked=\"2004-06-01 10:00:00\"") +
             Q("<treva_id>5001</treva_id>" + Pair +
                   "<context>a home</context><status>open</status><replies>2</replies>"
                   "<answers><answer><reply_id>r1</reply_id><answer_term>home</answer_term></answer>"
                   "<answer><reply_id>r3</reply_id><answer_term>building</answer_term></answer></answers>"
                   "<notes><note><note_title>old</note_title></note></notes>",
               " search_id=\"12\" time_asked=\"2004-05-04 10:00:00\""));
    QDomDocument listDoc;
    QString listXml =
        "<treva><body>" +
        Q("<treva_id>5001</treva_id>" + Pair +
              "<context/><status>closed</status><grade>4</grade><term_gloss>Haus</term_gloss>"
              "<answers><answer><reply_id>r1</reply_id><answer_term>home</answer_term><grade>4</grade></"
              "answer>"
              "<answer><reply_id>r2</reply_id><answer_term>dwelling</answer_term></answer></answers>"
              "<notes><note><note_title>new</note_title></note></notes>"
              "<search_results><treva><glossary><term_gloss>Haus</term_gloss></glossary></treva></"
              "search_results>",
          " search_id=\"30\" searched=\"1\" time_asked=\"2004-05-04 10:00:00\"") +
        "</body></treva>";
    ASSERT_EQ(DOM_XML_parser::LoadXMLString(listXml, listDoc), "");
    const QDomElement listed = listDoc.documentElement().firstChildElement("body").firstChildElement();

    // The listed copy carries search_id 30, searched="1", a grade, a term_gloss and search results
    // that the entry lacks.
    const ArchiveLists::Filed filed = ArchiveLists::FileQuestion(doc, body, listed);
    EXPECT_FALSE(filed.Added);
    EXPECT_EQ(filed.Position, 1);
    ASSERT_EQ(ArchiveLists::Questions(body).size(), 2);
    const QDomElement entry = ArchiveLists::Questions(body)[1];
    EXPECT_EQ(filed.Entry, entry);
    const auto value = [&entry](const char* path) { return DOM_XML_parser::GetXMLValue(entry, path); };
    // The newer state, field by field.
    EXPECT_EQ(value("status"), "closed");
    EXPECT_EQ(value("grade"), "4");
    EXPECT_EQ(value("term_gloss"), "Haus");
    QStringList notes;
    for (QDomElement n = DOM_XML_parser::GetXMLNode(entry, "notes").firstChildElement(); !n.isNull();
         n = n.nextSiblingElement())
        notes << DOM_XML_parser::GetXMLValue(n, "note_title");
    // The listed copy's note comes before the entry's older note, and neither is dropped.
    EXPECT_EQ(notes, QStringList({"new", "old"}));
    EXPECT_EQ(value("search_results/treva/glossary/term_gloss"), "Haus");
    EXPECT_EQ(value("searched"), "1");
    EXPECT_EQ(value("search_id"), "30");
    // What only the entry holds, or the list's copy holds empty, stays.
    EXPECT_EQ(value("replies"), "2");
    EXPECT_EQ(value("context"), "a home");
    // Every answer once, in the order of both copies.
    QStringList answers;
    for (QDomElement a = DOM_XML_parser::GetXMLNode(entry, "answers").firstChildElement(); !a.isNull();
         a = a.nextSiblingElement())
        answers << DOM_XML_parser::GetXMLValue(a, "reply_id") + ":" + DOM_XML_parser::GetXMLValue(a, "grade");
    // Answers are matched by reply_id: r1 takes the listed grade 4, r2 is added from the list, and
    // r3, only in the entry, stays last.
    EXPECT_EQ(answers, QStringList({"r1:4", "r2:", "r3:"}));
    // One element per field: nothing doubled beside what it replaced.
    QStringList names;
    for (QDomElement c = entry.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        names << c.tagName();
    names.sort();
    // removeDuplicates returns how many names it removed; 0 means no tag occurs twice in the
    // merged entry.
    EXPECT_EQ(names.removeDuplicates(), 0);
}

// A typed question filed onto the service's copy of it, downloaded before: the typed texts win and
// read as typed, the service's text it alone holds reads as it did.
TEST_F(ArchiveListsTest, ATypedQuestionFiledOntoTheServicesCopyReadsAsTypedBesideItsTexts) {
    // The entry stores UTF-8 bytes under a utf-8 charset, while the listed copy stores plain text
    // under utf-16. The term, in both, must read from the listed copy, and term_context, only in
    // the entry, must still decode as UTF-8 after filing.
    const QDomElement body =
        Body("<question><treva_id>5</treva_id><term>" + Unicode::AnsiToUnicode(QString("Größe").toUtf8()) +
             "</term><term_context>" + Unicode::AnsiToUnicode(QString("Die Größe zählt.").toUtf8()) +
             "</term_context><source_lang>deu</source_lang><target_lang>rus</target_lang>"
             "<charset>utf-8</charset></question>");
    QString listXml = "<treva><body><question search_id=\"3\"><charset>utf-16</charset><term>Größe</term>"
                      "<source_lang>deu</source_lang><target_lang>rus</target_lang><treva_id>5</treva_id>"
                      "</question></body></treva>";
    QDomDocument listDoc;
    ASSERT_EQ(DOM_XML_parser::LoadXMLString(listXml, listDoc), "");
    const QDomElement listed = listDoc.documentElement().firstChildElement("body").firstChildElement();

    const QDomElement entry = ArchiveLists::FileQuestion(doc, body, listed).Entry;
    EXPECT_EQ(QuestionElement::ReadText(entry, "term", entry), "Größe");
    EXPECT_EQ(QuestionElement::ReadText(entry, "term_context", entry), "Die Größe zählt.");
}

TEST_F(ArchiveListsTest, ClearingByKind) {
    struct Case {
        QString mark;
        bool unanswered;
        bool partly;
        bool chosen;
    };
    // Arguments are the row's mark and the "unanswered" and "partly answered" choices. An empty
    // mark is chosen only with unanswered, "~" and ".." only with partly, and "+", "T?" and "T+"
    // never, even with both chosen.
    const QList<Case> cases = {
        {"", true, false, true},   {"", false, true, false},  {"~", false, true, true},
        {"..", false, true, true}, {"~", true, false, false}, {"+", true, true, false},
        {"", false, false, false}, {"T?", true, true, false}, {"T+", true, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArchiveLists::ChosenForClearing(c.mark, c.unanswered, c.partly), c.chosen)
            << c.mark.toStdString() << c.unanswered << c.partly;
}

} // namespace
