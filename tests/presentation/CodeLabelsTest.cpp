/*
 * Tests the functions that turn codes from the service into labels shown to the member. It covers
 * field codes read leniently from a variant, levels and resource or engine types matched without
 * case, team ids looked up in the member's team list, and marks derived from a question's draft
 * answer. Labels follow the interface language set through TextElements. The team-name test also
 * checks that cost grows in step with the input.
 */
#include "presentation/CodeLabels.h"

#include "common/TextElements.h"
#include "tests/presentation/PresentationFakes.h"
#include "tests/support/CostGrowth.h"
#include "tests/support/TrevaTest.h"

#include <QComboBox>
#include <QListWidget>
#include <gtest/gtest.h>

namespace {

using namespace Miscelleanous;

class CodeLabelsTest : public TrevaTest {
protected:
    // The type-name cache is reset after the base setup, so no test reads a name cached by the one
    // before it.
    void SetUp() override {
        TrevaTest::SetUp();
        ResetTypeNameCache();
    }
    // Resets in the reverse order of SetUp, before the base teardown runs.
    void TearDown() override {
        ResetTypeNameCache();
        TrevaTest::TearDown();
    }
};

TEST_F(CodeLabelsTest, FieldCodesGiveTheirLabels) {
    // Only codes 1 to 8 have a label; 0, 9, -1, an empty string and a null variant all give an
    // empty string. A leading blank or a trailing unit such as " kg" still reads as 3, but "x3",
    // which starts with a letter, gives nothing.
    const struct {
        QVariant code;
        QString label;
    } cases[] = {
        {3, "Medical"},
        {"3", "Medical"},
        {3.0, "Medical"},
        {"3 kg", "Medical"},
        {" 3", "Medical"},
        {1, "Tech/Engineering"},
        {8, "Other"},
        {"2.5", "Art/Literary"},
        {"3.5", "Law/Patents"},
        {0, ""},
        {9, ""},
        {"", ""},
        {"x3", ""},
        {-1, ""},
        {QVariant(), ""},
    };
    // Streams the code so that a failing case names its own input.
    for (const auto& c : cases)
        EXPECT_EQ(GetFieldName(c.code), c.label) << c.code.toString().toStdString();
}

TEST_F(CodeLabelsTest, FieldListsHoldTheEightLabelsInCodeOrder) {
    QComboBox combo;
    // The stale item shows that filling empties the list before adding the labels.
    combo.addItem("stale");
    FillFieldList(&combo);
    ASSERT_EQ(combo.count(), 8);
    EXPECT_EQ(combo.currentIndex(), 0);
    // Row r holds the label of code r + 1, so the list is in code order with no blank entry.
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(combo.itemText(row), GetFieldName(row + 1));

    // A second fill after switching to language 1 shows that labels come from the language current
    // at fill time.
    TextElements::SetCurrentMenuLanguage(1);
    QListWidget list;
    FillFieldList(&list);
    ASSERT_EQ(list.count(), 8);
    EXPECT_EQ(list.currentRow(), 0);
    EXPECT_EQ(list.item(0)->text(), "Technik");
    EXPECT_EQ(list.item(7)->text(), "Sonstiges");
}

TEST_F(CodeLabelsTest, LevelsAreComparedWithoutCase) {
    EXPECT_EQ(GetLevelName("EASY"), "Easy");
    EXPECT_EQ(GetLevelName("pro"), "Pro");
    // A level that is not known gives an empty string, not the input.
    EXPECT_EQ(GetLevelName("expert"), "");
    EXPECT_EQ(GetLevelName(""), "");
    TextElements::SetCurrentMenuLanguage(1);
    EXPECT_EQ(GetLevelName("Easy"), "Leicht");
}

TEST_F(CodeLabelsTest, TypeLabelsFollowTheInterfaceLanguage) {
    EXPECT_EQ(GetResourceTypeName("dic"), "Dictionary");
    EXPECT_EQ(GetResourceTypeName("TM"), "Translation memory (TM)");
    EXPECT_EQ(GetResourceTypeName("Enc"), "Encyclopdia");
    EXPECT_EQ(GetResourceTypeName("web"), "");
    EXPECT_EQ(GetEngineTypeName("META"), "Meta search engine");
    // A resource code is no engine code, so the two lookups use separate tables.
    EXPECT_EQ(GetEngineTypeName("dic"), "");

    TextElements::SetCurrentMenuLanguage(1);
    EXPECT_EQ(GetResourceTypeName("DIC"), "Wörterbuch");
    EXPECT_EQ(GetResourceTypeName("mt"), "Maschinelle Übersetzung");
    EXPECT_EQ(GetEngineTypeName("engine"), "Suchmaschine");
}

TEST_F(CodeLabelsTest, TeamNamesOfKnownIdsOnly) {
    // The nested team shows that teams are found below other teams, and team 9 shows that an id
    // given as an attribute counts too.
    const QDomDocument teams = Xml("<treva><my_teams>"
                                   "<team><id>7</id><name>Legal</name>"
                                   "<team><id>12</id><name>Patents</name></team></team>"
                                   "<team id=\"9\"><name>Medicine</name></team>"
                                   "</my_teams></treva>");
    const QDomElement body = teams.documentElement();
    // Empty fields between the '#' marks are skipped, and names follow the field's order ("9"
    // before "7") joined by ", ", not the document's order.
    EXPECT_EQ(GetTeamNames("##9##7#", body), "Medicine, Legal");
    EXPECT_EQ(GetTeamNames("12", body), "Patents");
    EXPECT_EQ(GetTeamNames("3#9", body), "Medicine");
    EXPECT_EQ(GetTeamNames("3", body), "");
    EXPECT_EQ(GetTeamNames("", body), "");
    // A body with no my_teams or with an empty one gives an empty string.
    EXPECT_EQ(GetTeamNames("7", Xml("<treva/>").documentElement()), "");
    EXPECT_EQ(GetTeamNames("7", Xml("<treva><my_teams/></treva>").documentElement()), "");
}

// A question's "teams" field comes from the service, at any length, and is read at every row of a
// list and every showing of the question: its cost grows with the field and the member's teams,
// never with their square or their product. Eight times as much costs about eight times as much;
// a reader that looked for each field from the start of the text, or for each id through all the
// teams, costs forty times as much or more.
TEST_F(CodeLabelsTest, TeamNamesCostGrowsWithTheFieldAndTheTeamsOnly) {
    // teams(n) builds teams 1 to n, and ids(n) builds the field "1#2#…n#".
    const auto teams = [](int count) {
        QString xml = "<treva><my_teams>";
        for (int i = 1; i <= count; ++i)
            xml += QStringLiteral("<team><id>%1</id><name>Team %1</name></team>").arg(i);
        return Xml(xml + "</my_teams></treva>");
    };
    const auto ids = [](int count) {
        QString field;
        for (int i = 1; i <= count; ++i)
            field += QString::number(i) + u'#';
        return field;
    };
    // The document is parsed when the maker runs, outside the timed work, so only GetTeamNames is
    // measured.
    const auto reading = [&teams](QString field, int teamCount) {
        return [&teams, field, teamCount]() -> CostWork {
            return [field, doc = teams(teamCount)] { GetTeamNames(field, doc.documentElement()); };
        };
    };
    // Each large case is eight times its small one: 2,500 to 20,000 marks, or 100 to 800 ids and
    // teams.
    const struct {
        const char* name;
        CostWorkMaker small;
        CostWorkMaker large;
    } cases[] = {
        {"empty fields", reading(QString(2500, u'#'), 3), reading(QString(20000, u'#'), 3)},
        {"as many teams as ids", reading(ids(100), 100), reading(ids(800), 800)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 20 lies between about 8 for linear growth and the 64 that squared growth gives for an
        // eightfold input.
        constexpr double bound = 20.0;
        EXPECT_LT(CostGrowth(c.small, c.large, bound), bound);
    }
    // Takes the first three of 100 teams, so the lookup keeps the field's order among many teams.
    EXPECT_EQ(GetTeamNames(ids(3), teams(100).documentElement()), "Team 1, Team 2, Team 3");
}

TEST_F(CodeLabelsTest, DraftMarks) {
    const struct {
        const char* draft;
        const char* mark;
    } cases[] = {
        {"", ""},
        {"<my_answer/>", ""},
        {"<my_answer><reference_link2>www.x.org</reference_link2></my_answer>", ".."},
        {"<my_answer><reply_confidence>3</reply_confidence></my_answer>", ".."},
        {"<my_answer><answer_term>Haus</answer_term></my_answer>", "~"},
        {"<my_answer><answer_term>Haus</answer_term><answer_explanation>e</answer_explanation></my_answer>",
         "~"},
        {"<my_answer><answer_term>Haus</answer_term><reply_confidence>4</reply_confidence></my_answer>", "~"},
        {"<my_answer><answer_term>Haus</answer_term><answer_explanation>e</answer_explanation>"
         "<reply_confidence>4</reply_confidence></my_answer>",
         "+"},
    };
    for (const auto& c : cases) {
        // The draft goes after the term, so an empty draft leaves a question with no my_answer.
        const QDomDocument question = Xml(QString("<question><term>house</term>%1</question>").arg(c.draft));
        EXPECT_EQ(GetAnswerDraftStatus(question.documentElement()), c.mark) << c.draft;
    }
}

// The list of downloaded questions tells the member's answer that went apart from a draft: "T+" the
// service accepted it, "T?" it is on its way and the service has not told; whatever the draft holds.
TEST_F(CodeLabelsTest, AnswerListMarks) {
    // These three fields are the ones that make a draft "+", as the previous test shows.
    const QString complete = "<answer_term>Haus</answer_term><answer_explanation>e</answer_explanation>"
                             "<reply_confidence>4</reply_confidence>";
    const struct {
        QString draft;
        const char* mark;
    } cases[] = {
        {"", ""},
        {"<my_answer>" + complete + "</my_answer>", "+"},
        {"<my_answer><answer_term>Haus</answer_term></my_answer>", "~"},
        {"<my_answer>" + complete + "<saved>2004-05-03 10:00:00</saved></my_answer>", "T+"},
        {"<my_answer>" + complete + "<on_its_way>2004-05-03 10:00:00</on_its_way></my_answer>", "T?"},
        {"<my_answer><answer_term>Haus</answer_term><on_its_way>2004-05-03 10:00:00</on_its_way></my_answer>",
         "T?"},
        // Accepted once it was on its way: the service's mark tells.
        {"<my_answer>" + complete +
             "<on_its_way>2004-05-03 10:00:00</on_its_way><saved>2004-05-03 10:00:01</saved></my_answer>",
         "T+"},
    };
    for (const auto& c : cases) {
        const QDomDocument question = Xml("<question><term>house</term>" + c.draft + "</question>");
        EXPECT_EQ(GetAnswerListMark(question.documentElement()), c.mark) << c.draft.toStdString();
    }
}

} // namespace
