/*
 * Tests for building download requests and merging their replies. ReadDownloadFilter turns stored
 * "DownloadQuestions" settings into a DownloadFilter. WriteOpenQuestionsQuery and WriteOwnQuery
 * turn a filter or plain arguments into the body/query of a retrieve_questions request.
 * MergeOpenQuestions and MergeOwnQuestions fold a reply body into an archive body and return
 * MergeCounts, which Report turns into a sentence. Most cases check concrete XML shapes; the last
 * one checks a random merge against a small list model.
 */
#include "service/QuestionDownloads.h"

#include "common/DOM_XML_parser.h"
#include "common/Language.h"
#include "common/Variables.h"
#include "tests/service/XmlTestHelpers.h"
#include "tests/support/TrevaTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// The fixture builds the language table before each test, because the query writers and Report
// need it to turn numeric language pairs into codes and to pick the language of their text.
class QuestionDownloadsTest : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        // The program builds the language table at start-up.
        Language::FillLanguageTable(0, 0, false);
    }
};
using QuestionDownloads::MergeCounts;

// Reads the body element that requests and archives keep under the document root. The result is
// null when there is no body, which lets a test see that nothing was written.
QDomElement Body(const QDomDocument& doc) {
    return doc.documentElement().firstChildElement("body");
}

QDomElement Query(const QDomDocument& request) {
    return Body(request).firstChildElement("query");
}

// A bare request with a header and no body, so each test sees only the body and query the writer
// adds.
QDomDocument NewRequest() {
    return Parse("<treva><header><type>retrieve_questions</type></header></treva>");
}

// The ids of the questions of a body, in order.
QStringList Ids(const QDomElement& body) {
    // Reads each id with DOM_XML_parser::GetXMLValue rather than a plain child lookup, so ids
    // given in other forms (as attributes, for instance) are found too. A question without an id
    // adds an empty string.
    QStringList ids;
    for (QDomElement q = body.firstChildElement(); !q.isNull(); q = q.nextSiblingElement())
        ids << DOM_XML_parser::GetXMLValue(q, "treva_id");
    return ids;
}

// Every setting is stored under the "DownloadQuestions" group. The save must succeed, or the read
// that follows would only see the defaults.
void Store(const QString& name, const QString& value) {
    EXPECT_TRUE(Variables::SaveSetting("DownloadQuestions", name, value));
}

TEST_F(QuestionDownloadsTest, TheFilterIsReadFromTheStoredSettingsWithItsDefaults) {
    // With nothing stored, the defaults are all fields and both levels on, no status narrowing, no
    // group restriction and no language pairs.
    QuestionDownloads::DownloadFilter filter = QuestionDownloads::ReadDownloadFilter();
    EXPECT_FALSE(filter.groupsPublicOnly);
    EXPECT_FALSE(filter.groupsTeamsOnly);
    EXPECT_TRUE(filter.languagePairs.isEmpty());
    EXPECT_TRUE(std::all_of(filter.fields.begin(), filter.fields.end(), [](bool f) { return f; }));
    EXPECT_TRUE(filter.levelEasy && filter.levelPro);
    EXPECT_FALSE(filter.statusUnanswered || filter.statusOpen);

    Store("GroupsTeamsOnly", "True");
    Store("LanguagePairs", "1031,1033");
    // Field settings are numbered from one. "Field3" is index 2, so only fields[2] turns off and
    // fields[3] stays on.
    Store("Field3", "False");
    Store("LevelEasy", "False");
    Store("StatusOpen", "True");
    // The keyword and count are read as stored: the spaces around " roof " stay, and "3_days" is
    // not checked here.
    Store("Keyword", " roof ");
    Store("Count", "3_days");
    filter = QuestionDownloads::ReadDownloadFilter();
    EXPECT_TRUE(filter.groupsTeamsOnly);
    EXPECT_EQ(filter.languagePairs, "1031,1033");
    EXPECT_FALSE(filter.fields[2]);
    EXPECT_TRUE(filter.fields[3]);
    EXPECT_FALSE(filter.levelEasy);
    EXPECT_TRUE(filter.statusOpen);
    EXPECT_EQ(filter.keyword, " roof ");
    EXPECT_EQ(filter.count, "3_days");
}

// The public flag wins when both are set: {true, true} gives "0", the same as public alone.
TEST_F(QuestionDownloadsTest, TheRestrictionModeNamesPublicZeroTeamsOneAndEverythingTwo) {
    const struct {
        bool publicOnly;
        bool teamsOnly;
        const char* mode;
    } cases[] = {{true, false, "0"}, {false, true, "1"}, {false, false, "2"}, {true, true, "0"}};
    for (const auto& c : cases) {
        QuestionDownloads::DownloadFilter filter;
        filter.groupsPublicOnly = c.publicOnly;
        filter.groupsTeamsOnly = c.teamsOnly;
        EXPECT_EQ(QuestionDownloads::RestrictionMode(filter), c.mode) << c.publicOnly << c.teamsOnly;
    }
}

TEST_F(QuestionDownloadsTest, AnOpenFilterSendsOnlyTheModePairsStatusKeywordAndCount) {
    QuestionDownloads::DownloadFilter filter;
    // A pair that cannot be turned into language codes is dropped. Only the first pair shows up as
    // source "deu" and target "eng", so just one pair element is written.
    filter.languagePairs = "1031,1033|1036,9999";
    QDomDocument request = NewRequest();
    ASSERT_TRUE(QuestionDownloads::WriteOpenQuestionsQuery(request, filter, false, QDomElement()));
    const QDomElement query = Query(request);
    // When every field, both levels and no status are chosen, the fields and level elements are
    // left out. Status is still sent, as "2".
    EXPECT_EQ(ChildNames(query),
              QStringList({"restriction_mode", "lang_pairs", "status", "keyword", "count"}));
    EXPECT_EQ(query.firstChildElement("restriction_mode").text(), "2");
    EXPECT_EQ(query.firstChildElement("status").text(), "2");
    const QDomElement pairs = query.firstChildElement("lang_pairs");
    EXPECT_EQ(ChildNames(pairs), QStringList({"pair"}));
    EXPECT_EQ(pairs.firstChildElement().firstChildElement("source_lang").text(), "deu");
    EXPECT_EQ(pairs.firstChildElement().firstChildElement("target_lang").text(), "eng");
}

TEST_F(QuestionDownloadsTest, ANarrowFilterSendsItsFieldsLevelAndStatusInOrder) {
    QuestionDownloads::DownloadFilter filter;
    filter.groupsPublicOnly = true;
    filter.languagePairs = "1031,1033|1036,1031";
    // Indexes 1 and 5 are on. The two field elements joined read "26", which fits one-based field
    // numbers 2 and 6.
    filter.fields = {false, true, false, false, false, true, false, false};
    filter.levelEasy = false;
    filter.statusUnanswered = true;
    filter.keyword = "roof";
    filter.count = "50";
    QDomDocument request = NewRequest();
    ASSERT_TRUE(QuestionDownloads::WriteOpenQuestionsQuery(request, filter, false, QDomElement()));
    const QDomElement query = Query(request);
    EXPECT_EQ(ChildNames(query), QStringList({"restriction_mode", "lang_pairs", "fields", "level", "status",
                                              "keyword", "count"}));
    EXPECT_EQ(query.firstChildElement("restriction_mode").text(), "0");
    EXPECT_EQ(query.firstChildElement("lang_pairs").childNodes().count(), 2);
    EXPECT_EQ(query.firstChildElement("fields").text(), "26");
    EXPECT_EQ(ChildNames(query.firstChildElement("fields")), QStringList({"field", "field"}));
    // With the easy level off and the pro level on, level is "pro". Unanswered status maps to "0",
    // and later open status maps to "1".
    EXPECT_EQ(query.firstChildElement("level").text(), "pro");
    EXPECT_EQ(query.firstChildElement("status").text(), "0");
    EXPECT_EQ(query.firstChildElement("keyword").text(), "roof");
    EXPECT_EQ(query.firstChildElement("count").text(), "50");

    filter.levelEasy = true;
    filter.levelPro = false;
    filter.statusUnanswered = false;
    filter.statusOpen = true;
    request = NewRequest();
    // The request is rebuilt because each call adds a new body to the document it is given.
    QuestionDownloads::WriteOpenQuestionsQuery(request, filter, false, QDomElement());
    EXPECT_EQ(Query(request).firstChildElement("level").text(), "easy");
    EXPECT_EQ(Query(request).firstChildElement("status").text(), "1");
}

TEST_F(QuestionDownloadsTest, WithoutAnyLanguagePairNothingIsWritten) {
    QDomDocument request = NewRequest();
    // An empty filter has no language pairs. The writer returns false and adds no body at all, not
    // even an empty one.
    EXPECT_FALSE(QuestionDownloads::WriteOpenQuestionsQuery(request, {}, true, QDomElement()));
    EXPECT_TRUE(Body(request).isNull());
}

TEST_F(QuestionDownloadsTest, AnUpdateSendsTheNewestTimeAndTheKnownIds) {
    QuestionDownloads::DownloadFilter filter;
    filter.languagePairs = "1031,1033";
    const QDomDocument empty = Parse("<treva><body/></treva>");
    QDomDocument request = NewRequest();
    // An update against an archive with no questions still writes last_question_time, but it is
    // empty and no ids element is written.
    QuestionDownloads::WriteOpenQuestionsQuery(request, filter, true, Body(empty));
    QDomElement update = Query(request).firstChildElement("update");
    EXPECT_EQ(ChildNames(update), QStringList({"last_question_time"}));
    EXPECT_EQ(update.text(), "");

    const QDomDocument downloaded =
        Parse("<treva><body><question time_asked='2004-05-03 10:00:00'><treva_id>31</treva_id></question>"
              "<question><treva_id/></question><question><treva_id>29</treva_id></question></body></treva>");
    request = NewRequest();
    QuestionDownloads::WriteOpenQuestionsQuery(request, filter, true, Body(downloaded));
    // The update element is always the last child of the query, after the filter elements.
    EXPECT_EQ(ChildNames(Query(request)).last(), "update");
    update = Query(request).firstChildElement("update");
    EXPECT_EQ(update.firstChildElement("last_question_time").text(), "2004-05-03 10:00:00");
    EXPECT_EQ(ChildNames(update.firstChildElement("ids")), QStringList({"id", "id"}));
    EXPECT_EQ(update.firstChildElement("ids").text(), "3129");
}

TEST_F(QuestionDownloadsTest, NewOpenQuestionsGoOnTopInReplyOrderAndKnownOnesGetTheirAnswers) {
    QDomDocument archive =
        Parse("<treva><body>"
              "<question><treva_id>20</treva_id><term>old</term>"
              "<answers><answer><reply_id>r1</reply_id><grade>4</grade></answer></answers>"
              "<my_answer><answer_term>draft</answer_term></my_answer></question>"
              "<question><treva_id>10</treva_id><answers><answer>kept</answer></answers></question>"
              "</body></treva>");
    const QDomDocument reply = Parse("<treva><body>"
                                     "<question><treva_id>30</treva_id></question>"
                                     "<question><treva_id>20</treva_id><term>changed</"
                                     "term><answers><answer><reply_id>r1</reply_id></answer>"
                                     "<answer><reply_id>r2</reply_id></answer></answers></question>"
                                     "<question><treva_id>31</treva_id></question>"
                                     "<question><treva_id>10</treva_id></question>"
                                     "</body></treva>");

    // Reply order is 30, 20, 31, 10. The unknown ids 30 and 31 go on top in that order. The known
    // ids 20 and 10 stay where they were and count as updated.
    const MergeCounts counts = QuestionDownloads::MergeOpenQuestions(archive, Body(archive), Body(reply));

    EXPECT_EQ(counts.added, 2);
    EXPECT_EQ(counts.updated, 2);
    EXPECT_EQ(Ids(Body(archive)), QStringList({"30", "31", "20", "10"}));
    const QDomElement known = Body(archive).firstChildElement().nextSiblingElement().nextSiblingElement();
    // A known question keeps its own fields: the reply's "changed" term is not copied over it.
    EXPECT_EQ(known.firstChildElement("term").text(), "old");
    // The reply brings answers r1 and r2. The archive already holds r1, so the question ends up
    // with two answers, not three.
    EXPECT_EQ(known.firstChildElement("answers").childNodes().count(), 2);
    // An answer the reply holds too keeps what only the archive knows of it.
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(known, "answers/answer/grade"), "4");
    // The member's own draft answer is kept even though the reply does not carry it.
    EXPECT_EQ(known.firstChildElement("my_answer").text(), "draft");
    // A reply without answers leaves the known answers alone.
    EXPECT_EQ(Body(archive).lastChildElement().firstChildElement("answers").text(), "kept");
}

// One id stands for two downloaded questions while the one whose answer went (the service accepted
// it and it waits for its move, or it is on its way) is kept beside its "New answer" copy: the
// reply's answers go into the copy, which the member answers, wherever either stands; an update
// asks for the id once.
TEST_F(QuestionDownloadsTest, TheAnswersOfAnIdGoIntoTheQuestionTheMemberAnswers) {
    const QString copy = "<question><treva_id>5</treva_id><term>copy</term><my_answer><answer_term>Kern"
                         "</answer_term></my_answer></question>";
    const QDomDocument reply =
        Parse("<treva><body><question><treva_id>5</treva_id><answers><answer><reply_id>r9"
              "</reply_id></answer></answers></question></body></treva>");
    // Each mark (saved, on_its_way) is tried with the copy both after and before the accepted
    // question. The mark element inside my_answer is what tells the two apart.
    for (const auto& [copyFirst, mark] : {std::pair{false, "saved"}, std::pair{true, "saved"},
                                          std::pair{false, "on_its_way"}, std::pair{true, "on_its_way"}}) {
        SCOPED_TRACE(std::string(mark) + (copyFirst ? ", the copy first" : ""));
        const QString accepted =
            QString("<question><treva_id>5</treva_id><term>accepted</term><my_answer><answer_term>Herz"
                    "</answer_term><%1>2004-05-03 10:00:00</%1></my_answer></question>")
                .arg(mark);
        QDomDocument archive =
            Parse("<treva><body>" + (copyFirst ? copy + accepted : accepted + copy) + "</body></treva>");
        const MergeCounts counts = QuestionDownloads::MergeOpenQuestions(archive, Body(archive), Body(reply));
        // Both questions carry id 5, but the reply entry counts as one update and adds nothing.
        EXPECT_EQ(counts.updated, 1);
        EXPECT_EQ(counts.added, 0);
        QStringList answered;
        for (QDomElement q = Body(archive).firstChildElement(); !q.isNull(); q = q.nextSiblingElement())
            answered << q.firstChildElement("term").text() + ":" +
                            DOM_XML_parser::GetXMLValue(q, "answers/answer/reply_id");
        // The answer r9 goes only into the copy, which has no mark, and never into the accepted
        // question, in either order.
        EXPECT_EQ(answered,
                  copyFirst ? QStringList({"copy:r9", "accepted:"}) : QStringList({"accepted:", "copy:r9"}));

        QuestionDownloads::DownloadFilter filter;
        filter.languagePairs = "1031,1033";
        QDomDocument request = NewRequest();
        // The update is written from the merged archive, and id 5 is sent once although two
        // questions hold it.
        QuestionDownloads::WriteOpenQuestionsQuery(request, filter, true, Body(archive));
        EXPECT_EQ(ChildNames(Query(request).firstChildElement("update").firstChildElement("ids")),
                  QStringList{"id"});
    }
}

TEST_F(QuestionDownloadsTest, TheReportNamesWhatTheDownloadBrought) {
    const struct {
        int added;
        int updated;
        const char* english;
    } cases[] = {
        {0, 0, "No questions were downloaded."},
        {0, 2, "2 questions were updated."},
        {0, 1, "1 question was updated."},
        {3, 0, "3 questions were downloaded."},
        {1, 0, "1 question was downloaded."},
        // Both: one sentence, the questions downloaded, of them the new and the updated ones.
        {2, 1, "3 questions were downloaded: 2 new and 1 updated."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuestionDownloads::Report({c.added, c.updated}, 0), c.english);
    EXPECT_EQ(QuestionDownloads::Report({1, 1}, 1),
              "2 Fragen wurden heruntergeladen: 1 neue und 1 aktualisierte.");
    EXPECT_EQ(QuestionDownloads::Report({0, 1}, 1), "1 Frage wurde aktualisiert.");
}

TEST_F(QuestionDownloadsTest, TheOwnQueryAsksForAtMostFiveHundred) {
    const struct {
        const char* given;
        const char* sent;
    } cases[] = {{"", "500"},    {"750", "500"}, {"500.5", "500"},
                 {"200", "200"}, {"500", "500"}, {"abc", "abc"}};
    for (const auto& c : cases) {
        QDomDocument request = NewRequest();
        QString count = c.given;
        // count is passed by reference and rewritten to the value actually sent, so the caller
        // sees the capped number.
        QuestionDownloads::WriteOwnQuery(request, "4711", count, {}, {}, {}, {}, {});
        // An empty count becomes 500, and numbers above 500 (including "500.5") are cut to 500.
        // Smaller numbers and non-numbers such as "abc" pass through unchanged.
        EXPECT_EQ(count, c.sent) << c.given;
        EXPECT_EQ(Query(request).firstChildElement("count").text(), c.sent) << c.given;
    }
}

TEST_F(QuestionDownloadsTest, TheOwnQueryHoldsLanguagesAndPeriodOnlyWhenBothAreGiven) {
    QDomDocument request = NewRequest();
    QString count;
    // Only the source language and the start time are given. With the target or end missing,
    // lang_pairs and the period are left out, while user_id, count and fields are always written.
    QuestionDownloads::WriteOwnQuery(request, "4711", count, "", "deu", "", "2003-03-05 00:00:00", "");
    QDomElement query = Query(request);
    EXPECT_EQ(ChildNames(query), QStringList({"user_id", "count", "fields"}));
    EXPECT_EQ(query.firstChildElement("user_id").text(), "4711");
    // An empty fields string still yields one empty field element, not an empty fields element.
    EXPECT_EQ(ChildNames(query.firstChildElement("fields")), QStringList({"field"}));
    EXPECT_EQ(query.firstChildElement("fields").text(), "");

    request = NewRequest();
    // With both languages and both times given, the pair and the start_time and end_time elements
    // follow fields in that order.
    QuestionDownloads::WriteOwnQuery(request, "4711", count, "3", "deu", "eng", "2003-03-05 00:00:00",
                                     "2003-03-07 23:59:59");
    query = Query(request);
    EXPECT_EQ(ChildNames(query),
              QStringList({"user_id", "count", "fields", "lang_pairs", "start_time", "end_time"}));
    EXPECT_EQ(query.firstChildElement("fields").text(), "3");
    EXPECT_EQ(query.firstChildElement("lang_pairs")
                  .firstChildElement("pair")
                  .firstChildElement("target_lang")
                  .text(),
              "eng");
    EXPECT_EQ(query.firstChildElement("start_time").text(), "2003-03-05 00:00:00");
    EXPECT_EQ(query.firstChildElement("end_time").text(), "2003-03-07 23:59:59");
}

// Builds a question holding an id, a time_asked and optional raw answers XML, for the tests of own
// questions.
QString Asked(const QString& id, const QString& time, const QString& answers = {}) {
    return "<question><treva_id>" + id + "</treva_id><time_asked>" + time + "</time_asked>" + answers +
           "</question>";
}

TEST_F(QuestionDownloadsTest, IntoAnEmptyArchiveTheReplyKeepsItsOrder) {
    QDomDocument archive = Parse("<treva><body/></treva>");
    const QDomDocument reply =
        Parse("<treva><body>" + Asked("1", "2004-05-01 00:00:00") + Asked("3", "2004-05-03 00:00:00") +
              Asked("2", "2004-05-02 00:00:00") + "</body></treva>");
    // An empty archive takes the reply as it stands, even though 3 is newer than 2: the order is
    // not sorted by time.
    const MergeCounts counts = QuestionDownloads::MergeOwnQuestions(archive, Body(archive), Body(reply));
    EXPECT_EQ(counts.added, 3);
    EXPECT_EQ(Ids(Body(archive)), QStringList({"1", "3", "2"}));
}

TEST_F(QuestionDownloadsTest, OwnQuestionsFindTheirPlaceByTimeAndKnownOnesAreNeverDoubled) {
    QDomDocument archive =
        Parse("<treva><body>" + Asked("53", "2004-05-03 00:00:00") +
              Asked("51", "2004-05-01 00:00:00", "<answers><answer>old</answer></answers>") +
              Asked("48", "2004-04-28 00:00:00") + "</body></treva>");
    const QDomDocument reply =
        Parse("<treva><body>" + Asked("52", "2004-05-02 00:00:00") + Asked("60", "2004-06-01 00:00:00") +
              Asked("40", "2004-04-01 00:00:00") +
              // Known, and asked after entries that come before it in the archive.
              Asked("48", "2004-05-09 00:00:00", "<answers><answer>new</answer></answers>") +
              Asked("51", "2004-05-01 00:00:00") + "</body></treva>");

    // Each new question goes before the first archived one asked earlier than it. 60 goes before
    // 53, 52 before 51, and 40 at the end. The known ids 48 and 51 add nothing and count as
    // updated.
    const MergeCounts counts = QuestionDownloads::MergeOwnQuestions(archive, Body(archive), Body(reply));

    EXPECT_EQ(counts.added, 3);
    EXPECT_EQ(counts.updated, 2);
    EXPECT_EQ(Ids(Body(archive)), QStringList({"60", "53", "52", "51", "48", "40"}));
    const QDomElement known = Body(archive).lastChildElement().previousSiblingElement();
    // The known 48 takes the reply's answers but keeps its own time and its place, although the
    // reply dates it after 53.
    EXPECT_EQ(known.firstChildElement("answers").text(), "new");
    EXPECT_EQ(known.firstChildElement("time_asked").text(), "2004-04-28 00:00:00");
    // The reply's 51 brings no answers, so the archived "old" answers stay.
    EXPECT_EQ(Body(archive)
                  .firstChildElement()
                  .nextSiblingElement()
                  .nextSiblingElement()
                  .nextSiblingElement()
                  .firstChildElement("answers")
                  .text(),
              "old");
}

TEST_F(QuestionDownloadsTest, InAnArchiveOutOfOrderANewQuestionStandsBeforeTheFirstOlderOne) {
    QDomDocument archive =
        Parse("<treva><body>" + Asked("5", "2004-05-05 00:00:00") + Asked("2", "2004-05-02 00:00:00") +
              Asked("7", "2004-05-07 00:00:00") + Asked("1", "2004-05-01 00:00:00") + "</body></treva>");
    const QDomDocument reply = Parse("<treva><body>" + Asked("3", "2004-05-03 00:00:00") +
                                     Asked("6", "2004-05-06 00:00:00") + Asked("0", "") + "</body></treva>");
    QuestionDownloads::MergeOwnQuestions(archive, Body(archive), Body(reply));
    // The archive is not sorted, and the search stops at the first earlier entry. 3 lands before
    // 2, and 6 before 5, not before 7. The question with an empty time is later than none, so it
    // goes to the end.
    EXPECT_EQ(Ids(Body(archive)), QStringList({"6", "5", "3", "2", "7", "1", "0"}));
}

// Archives and replies with few distinct times (so that many are equal), empty ids and times,
// repeated ids, archives out of order and fields written in every form the question element
// reads, merged both ways and compared with the plain walk over a list: a known id anywhere (the
// first question holding it) takes in the reply's answers, when it brings any, before its own
// (the answers have no "reply_id" here, so none is the same); new open questions go
// on top in reply order; a new own question goes before the first question asked earlier than
// it, or at the end, and into an empty archive in reply order.
TEST_F(QuestionDownloadsTest, MergedQuestionsStandWhereAPlainWalkPutsThem) {
    // The model's view of a question: its id, its time and the text of its answers, one string
    // each.
    struct Entry {
        QString id;
        QString time;
        QString answers; // empty: none
    };
    // Only five times, one of them empty, so equal and missing times come up often.
    const QStringList times = {"", "2004-05-01 00:00:00", "2004-05-02 00:00:00", "2004-05-03 00:00:00",
                               "2004-05-03 12:00:00"};
    // A fixed seed makes every round repeat the same way, so a failure can be reproduced.
    std::mt19937 random(37);
    const auto pick = [&random](int count) { return int(random() % unsigned(count)); };
    // A field as an element of its name, in another case, as an attribute or as a `prop`.
    const auto question = [&](const Entry& e) {
        QString attributes;
        QString children;
        const QStringList names = {"treva_id", "time_asked"};
        const QStringList values = {e.id, e.time};
        for (int i = 0; i < 2; ++i) {
            switch (pick(4)) {
            case 0:
                children += "<" + names[i] + ">" + values[i] + "</" + names[i] + ">";
                break;
            case 1:
                children += "<" + names[i].toUpper() + ">" + values[i] + "</" + names[i].toUpper() + ">";
                break;
            case 2:
                attributes += " " + names[i] + "='" + values[i] + "'";
                break;
            default:
                children += "<prop type='" + names[i] + "'>" + values[i] + "</prop>";
            }
        }
        const QString answers =
            e.answers.isEmpty() ? "" : "<answers><answer>" + e.answers + "</answer></answers>";
        return "<question" + attributes + "><term>t</term>" + children + answers + "</question>";
    };
    const auto entries = [&](const QString& prefix, int ids, int most) {
        // A list holds 0 to most entries. An id is empty with a chance of 1 in ids + 1 and is
        // otherwise 1 to ids, so ids repeat. An entry has no answers one time in four, and each
        // answer is tagged with the prefix and the entry's index.
        std::vector<Entry> list(size_t(pick(most + 1)));
        for (size_t i = 0; i < list.size(); ++i)
            list[i] = {pick(ids + 1) == 0 ? "" : QString::number(pick(ids) + 1),
                       times[pick(int(times.size()))], pick(4) == 0 ? "" : prefix + QString::number(i)};
        return list;
    };
    const auto document = [&](const std::vector<Entry>& list) {
        QString xml = "<treva><body>";
        for (const Entry& e : list)
            xml += question(e);
        return Parse(xml + "</body></treva>");
    };
    const auto shown = [](const std::vector<Entry>& list) {
        QStringList rows;
        for (const Entry& e : list)
            rows << e.id + "|" + e.time + "|" + e.answers;
        return rows;
    };
    // Reads each field through GetXMLValue, so every form question() writes must come back as the
    // same value. For the answers it takes the joined text of the answers element.
    const auto read = [](const QDomElement& body) {
        QStringList rows;
        for (QDomElement q = body.firstChildElement(); !q.isNull(); q = q.nextSiblingElement())
            rows << DOM_XML_parser::GetXMLValue(q, "treva_id") + "|" +
                        DOM_XML_parser::GetXMLValue(q, "time_asked") + "|" +
                        q.firstChildElement("answers").text();
        return rows;
    };

    // Archives have up to 7 entries with ids 1 to 6. Replies have up to 5 entries with ids 1 to 9,
    // so some ids are known and others are new.
    for (int round = 0; round < 300; ++round) {
        const std::vector<Entry> archived = entries("a", 6, 7);
        const std::vector<Entry> replied = entries("r", 9, 5);
        for (const bool own : {false, true}) {
            std::vector<Entry> expected = archived;
            // Emptiness is taken before the loop. Once a first reply entry has been inserted,
            // later ones still go to the end, which keeps reply order in an empty archive.
            const bool wasEmpty = expected.empty();
            MergeCounts counts;
            for (const Entry& r : replied) {
                // The model looks through the whole list as it grows, so a repeated reply id
                // updates the entry inserted earlier in the same reply. An empty reply id never
                // matches and is always added.
                const auto known = std::find_if(expected.begin(), expected.end(), [&r](const Entry& e) {
                    return !r.id.isEmpty() && e.id == r.id;
                });
                if (known != expected.end()) {
                    ++counts.updated;
                    // The reply's answers go before the archived ones. An empty reply answer
                    // leaves the known ones as they were.
                    known->answers = r.answers + known->answers;
                    continue;
                }
                // Open questions go at index added, so new ones stack on top in reply order. Own
                // questions go before the first entry whose time sorts below the reply's time, or
                // at the end if there is none. The times are compared as strings, so an empty
                // reply time always goes to the end.
                const auto place = !own ? expected.begin() + counts.added
                                   : wasEmpty
                                       ? expected.end()
                                       : std::find_if(expected.begin(), expected.end(),
                                                      [&r](const Entry& e) { return e.time < r.time; });
                ++counts.added;
                expected.insert(place, r);
            }

            QDomDocument archive = document(archived);
            const QDomDocument reply = document(replied);
            const MergeCounts merged =
                own ? QuestionDownloads::MergeOwnQuestions(archive, Body(archive), Body(reply))
                    : QuestionDownloads::MergeOpenQuestions(archive, Body(archive), Body(reply));
            // The failure message shows both inputs and whether own or open questions were merged.
            const QString what =
                (own ? "own: " : "open: ") + shown(archived).join(", ") + " <- " + shown(replied).join(", ");
            ASSERT_EQ(read(Body(archive)), shown(expected)) << what.toStdString();
            ASSERT_EQ(merged.added, counts.added) << what.toStdString();
            ASSERT_EQ(merged.updated, counts.updated) << what.toStdString();
        }
    }
}

} // namespace
