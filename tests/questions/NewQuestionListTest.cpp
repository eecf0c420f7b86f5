/*
 * Tests the helpers behind the new-question list. They cover matching a question against a key of
 * term, languages and field, finding duplicates in a list body, and deciding whether a typed
 * question adds to its listed twin. They also cover identifying questions, handing out search ids,
 * the S and T marks and the button states for a selection. Each test parses small XML into the
 * fixture's shared document and checks results case by case, printing the case name on failure.
 * The search-id tests also go through the settings store.
 */
#include "questions/NewQuestionList.h"

#include "common/Unicode.h"
#include "common/Variables.h"
#include "tests/support/TrevaTest.h"

#include <QDomDocument>
#include <QDomElement>
#include <gtest/gtest.h>

namespace {

using NewQuestionList::QuestionKey;
using NewQuestionList::SelectedRow;

class NewQuestionListTest : public TrevaTest {
protected:
    // Each call replaces doc's content, so an element from an earlier call belongs to content that
    // is gone. A parse error is reported together with the XML text.
    QDomElement Parse(const QString& xml) {
        EXPECT_TRUE(doc.setContent(xml)) << xml.toStdString();
        return doc.documentElement();
    }
    QDomDocument doc;
};

TEST_F(NewQuestionListTest, IsSameQuestionComparesTermLanguagesAndField) {
    const QDomElement question =
        Parse("<question><term>House</term><source_lang>eng</source_lang><target_lang>deu</target_lang>"
              "<field>3</field></question>");
    struct Case {
        const char* name;
        QuestionKey key;
        quint8 result;
    };
    // Result 2 means term, both languages and field all match. 1 means term and languages match
    // but the field differs or the key has none. 0 means no match. The term is compared exactly,
    // so case and a trailing blank matter, and swapped languages do not match.
    const Case cases[] = {
        {"same field", {"House", "eng", "deu", "3"}, 2},
        {"other field", {"House", "eng", "deu", "8"}, 1},
        {"no field", {"House", "eng", "deu", ""}, 1},
        {"other case", {"house", "eng", "deu", "3"}, 0},
        {"languages swapped", {"House", "deu", "eng", "3"}, 0},
        {"other target", {"House", "eng", "fra", "3"}, 0},
        {"trailing blank", {"House ", "eng", "deu", "3"}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NewQuestionList::IsSameQuestion(question, c.key), c.result) << c.name;

    // The fields may be attributes as well.
    EXPECT_EQ(NewQuestionList::IsSameQuestion(
                  Parse("<question term='House' source_lang='eng' target_lang='deu' field='3'/>"),
                  {"House", "eng", "deu", "3"}),
              2);
}

TEST_F(NewQuestionListTest, FindDuplicateSkipsWhatItIsTold) {
    // Positions count only question elements, passing over the comment and other: a is 0, b with
    // field 2 is 1, and b without a field is 2.
    const QDomElement body = Parse("<body>"
                                   "<!-- a comment is not a question -->"
                                   "<question><term>a</term><source_lang>eng</source_lang>"
                                   "<target_lang>deu</target_lang></question>"
                                   "<other/>"
                                   "<question><term>b</term><source_lang>eng</source_lang>"
                                   "<target_lang>deu</target_lang><field>2</field></question>"
                                   "<question><term>b</term><source_lang>eng</source_lang>"
                                   "<target_lang>deu</target_lang></question>"
                                   "</body>");
    const QuestionKey key{"b", "eng", "deu", ""};
    // The search stops at the first match of any kind. Position 1 matches with kind 1, since its
    // field 2 differs from the empty key field, even though position 2 would match fully.
    NewQuestionList::Duplicate found = NewQuestionList::FindDuplicate(body, key);
    EXPECT_EQ(found.position, 1);
    EXPECT_EQ(found.kind, 1);

    // The predicate skips positions. With 1 skipped, position 2 is found with kind 2, because an
    // empty key field equals the missing field there.
    found = NewQuestionList::FindDuplicate(body, key, [](int position) { return position == 1; });
    EXPECT_EQ(found.position, 2);
    EXPECT_EQ(found.kind, 2);

    found = NewQuestionList::FindDuplicate(body, key, [](int position) { return position >= 1; });
    EXPECT_EQ(found.position, -1);
    EXPECT_EQ(found.kind, 0);
    // A null body finds nothing and reports kind 0.
    EXPECT_EQ(NewQuestionList::FindDuplicate(QDomElement(), key).kind, 0);
}

// A typed question says more than its listed twin when a field it holds differs from the twin's;
// a field it leaves empty says nothing.
TEST_F(NewQuestionListTest, ATypedQuestionSaysMoreThanItsTwinByWhatItHoldsOfItsOwn) {
    // twin lives in its own document, so the Parse calls below, which replace doc's content, leave
    // it intact.
    QDomDocument twinDoc;
    ASSERT_TRUE(twinDoc.setContent(
        QStringLiteral("<question><term>Hof</term><context>ein Platz</context>"
                       "<field>3</field><level>easy</level><explanation_lang>fra</explanation_lang>"
                       "</question>")));
    const QDomElement twin = twinDoc.documentElement();
    const struct {
        const char* name;
        QString typed;
        bool more;
    } cases[] = {
        {"the same", "<question><context>ein Platz</context><field>3</field><level>easy</level></question>",
         false},
        {"nothing of its own", "<question><context/></question>", false},
        {"another explanation language only", "<question><explanation_lang>deu</explanation_lang></question>",
         true},
        {"the same explanation language", "<question><explanation_lang>fra</explanation_lang></question>",
         false},
        {"another context", "<question><context>für das Heu</context><field>3</field></question>", true},
        {"another field", "<question><field>5</field><level>easy</level></question>", true},
        {"a special field", "<question><special_field>Landwirtschaft</special_field></question>", true},
        {"another level", "<question><level>pro</level></question>", true},
        {"another context as an attribute", "<question context='im Dorf'/>", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NewQuestionList::SaysMoreThan(Parse(c.typed), twin), c.more) << c.name;
}

// A question typed here and the service's copy of the same question are the same: the terms are
// compared as the member reads them, not as they are stored.
TEST_F(NewQuestionListTest, ATypedQuestionIsTheSameAsTheServicesQuestionThatReadsTheSame) {
    // The service's term is stored as UTF-8 bytes read through AnsiToUnicode and marked utf-8; the
    // typed term is plain text marked utf-16.
    const QDomElement body =
        Parse("<body><question><term>" + Unicode::AnsiToUnicode(QString("Größe").toUtf8()) +
              "</term><source_lang>deu</source_lang><target_lang>rus</target_lang>"
              "<charset>utf-8</charset></question></body>");
    QDomDocument typedDoc;
    ASSERT_TRUE(typedDoc.setContent(QString("<question><charset>utf-16</charset><term>Größe</term>"
                                            "<source_lang>deu</source_lang><target_lang>rus</target_lang>"
                                            "</question>")));
    const QuestionKey key = NewQuestionList::KeyOf(typedDoc.documentElement());
    EXPECT_EQ(key.term, "Größe");
    // Position 0 shows the two differently stored terms compare as equal.
    EXPECT_EQ(NewQuestionList::FindDuplicate(body, key).position, 0);
}

TEST_F(NewQuestionListTest, IdentificationIsTrevaIdElseSearchId) {
    // treva_id wins when it has text. An empty treva_id falls back to the search_id attribute, and
    // with neither the result is empty.
    EXPECT_EQ(
        NewQuestionList::Identification(Parse("<question search_id='4'><treva_id>91</treva_id></question>")),
        "91");
    EXPECT_EQ(NewQuestionList::Identification(Parse("<question search_id='4'><treva_id/></question>")), "4");
    EXPECT_EQ(NewQuestionList::Identification(Parse("<question/>")), "");
}

TEST_F(NewQuestionListTest, NextSearchIdCountsOnFromTheSetting) {
    // With no stored LastSearchID the first id is 1. Each call stores the id it returns, as the
    // check after 42 shows.
    EXPECT_EQ(NewQuestionList::NextSearchID(), 1);
    EXPECT_EQ(NewQuestionList::NextSearchID(), 2);
    EXPECT_TRUE(Variables::SaveSetting("General", "LastSearchID", "41"));
    EXPECT_EQ(NewQuestionList::NextSearchID(), 42);
    EXPECT_EQ(Variables::GetSetting(Variables::SettingText, "General", "LastSearchID", "").toString(), "42");
    // 2147483647 is the largest qint32, so the next id wraps round to 1 instead of overflowing.
    EXPECT_TRUE(Variables::SaveSetting("General", "LastSearchID", "2147483647"));
    EXPECT_EQ(NewQuestionList::NextSearchID(), 1);
}

// A number is never handed out twice: not one an archive holds (a new settings folder over old
// archives), and not again while the settings store refuses to keep the count.
TEST_F(NewQuestionListTest, NextSearchIdIsAboveTheArchivedNumbersAndGivenOnceWhenTheStoreRefuses) {
    // The highest archived id noted is kept: 7 after 480 does not lower it, so the next id is 481.
    NewQuestionList::NoteArchivedSearchIDs(480);
    NewQuestionList::NoteArchivedSearchIDs(7);
    EXPECT_EQ(NewQuestionList::NextSearchID(), 481);
    // With writes refused, the ids still count on in memory, 482 then 483, so neither is handed
    // out twice.
    refuseSettingsWrites();
    EXPECT_EQ(NewQuestionList::NextSearchID(), 482);
    EXPECT_EQ(NewQuestionList::NextSearchID(), 483);
    // A count stored above them all counts on from there.
    allowSettingsWrites();
    // A stored count above the archived ones takes over: 900 gives 901.
    EXPECT_TRUE(Variables::SaveSetting("General", "LastSearchID", "900"));
    EXPECT_EQ(NewQuestionList::NextSearchID(), 901);
}

TEST_F(NewQuestionListTest, MarksOfTheFourKindsOfQuestion) {
    struct Case {
        const char* name;
        QString xml;
        QString searchMark;
        QString serviceMark;
    };
    // SearchMark is S+ when searched is set and a search_results element is present, even an empty
    // one. It is S- when searched is set without one, and empty when searched is 0 or absent; True
    // counts as set. ServiceMark is T+ with a treva_id and answers, and T- with a treva_id alone.
    // It is T? while on_its_way is present without an id, and empty when the id is empty. An id
    // turns an on-its-way question into T-.
    const Case cases[] = {
        {"entered only", "<question><term>a</term></question>", "", ""},
        {"searched with results",
         "<question searched='1'><search_results><treva/></search_results></question>", "S+", ""},
        {"searched without results", "<question searched='1'/>", "S-", ""},
        {"sent with answers", "<question><treva_id>5</treva_id><answers><answer/></answers></question>", "",
         "T+"},
        {"sent without answers", "<question><treva_id>5</treva_id></question>", "", "T-"},
        {"searched and sent", "<question searched='1'><treva_id>5</treva_id></question>", "S-", "T-"},
        {"searched written as True", "<question searched='True'><search_results/></question>", "S+", ""},
        {"searched cleared", "<question searched='0'><search_results/></question>", "", ""},
        {"empty id", "<question><treva_id/><answers/></question>", "", ""},
        {"on its way", "<question searched='1'><on_its_way>2004-05-04T10:00:00Z</on_its_way></question>",
         "S-", "T?"},
        {"on its way, settled with its id",
         "<question><treva_id>5</treva_id><on_its_way>x</on_its_way></question>", "", "T-"},
    };
    for (const Case& c : cases) {
        const QDomElement question = Parse(c.xml);
        EXPECT_EQ(NewQuestionList::SearchMark(question), c.searchMark) << c.name;
        EXPECT_EQ(NewQuestionList::ServiceMark(question), c.serviceMark) << c.name;
    }
}

TEST_F(NewQuestionListTest, ListButtonsFollowTheSelectedRows) {
    struct Case {
        const char* name;
        QList<SelectedRow> rows;
        NewQuestionList::ListButtons buttons;
    };
    // Expected states are aggregates, so their values follow ListButtons' declaration order.
    // std::nullopt in the last case shows that two members are optional and stay unset when no
    // selected row has a term.
    const Case cases[] = {
        {"nothing selected", {}, {false, false, true, false, false, false, false}},
        {"one sent, one entered",
         {{true, false, true}, {true, false, false}},
         {true, false, false, true, true, true, true}},
        {"searched, not sent", {{true, true, false}}, {true, true, true, false, false, true, true}},
        {"entered with a term", {{true, false, false}}, {true, true, true, false, false, false, true}},
        {"on its way: sent again asks first, never searched, edited or moved",
         {{true, true, false, true}},
         {false, true, true, false, false, false, true}},
        {"on its way beside one sent",
         {{true, false, true}, {true, false, false, true}},
         {true, false, false, true, true, true, true}},
        {"rows without a term",
         {{false, false, false}, {false, false, false}},
         {false, false, std::nullopt, false, std::nullopt, false, true}},
    };
    for (const Case& c : cases) {
        const NewQuestionList::ListButtons b = NewQuestionList::ListButtonStates(c.rows);
        EXPECT_EQ(b.search, c.buttons.search) << c.name;
        EXPECT_EQ(b.send, c.buttons.send) << c.name;
        EXPECT_EQ(b.showSend, c.buttons.showSend) << c.name;
        EXPECT_EQ(b.updateAnswers, c.buttons.updateAnswers) << c.name;
        EXPECT_EQ(b.showUpdateAnswers, c.buttons.showUpdateAnswers) << c.name;
        EXPECT_EQ(b.moveToArchive, c.buttons.moveToArchive) << c.name;
        EXPECT_EQ(b.deleteRequest, c.buttons.deleteRequest) << c.name;
    }
}

TEST_F(NewQuestionListTest, RowAfterDeletion) {
    // A row inside the remaining count stays where it was. A row at the end moves up to the last
    // row, so 5 with a count of 5 gives 4. With no rows left the result is -1, wherever the row
    // was.
    EXPECT_EQ(NewQuestionList::RowAfterDeletion(2, 7), 2);
    EXPECT_EQ(NewQuestionList::RowAfterDeletion(5, 5), 4);
    EXPECT_EQ(NewQuestionList::RowAfterDeletion(0, 0), -1);
    EXPECT_EQ(NewQuestionList::RowAfterDeletion(3, 0), -1);
}

} // namespace
