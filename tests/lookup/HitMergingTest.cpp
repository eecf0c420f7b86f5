/*
 * Checks how MergeResultLinks folds the links each engine harvested into one SearchHits list, and
 * how QuickSortMulti then orders that list by score. A merge either adds a hit or adds to an
 * existing one: its hit count, its summed points, and a "Name,position" entry appended to its
 * engines string. Earlier hits keep their place. Links count as one page when they match once
 * their escapes are read, or when title and path match on another host. The sort tests build hits
 * directly and check that scores fall from highest to lowest with whole records moved.
 */
#include "lookup/QuickSortMulti.h"
#include "lookup/SearchFunctions.h"

#include "tests/support/TrevaTest.h"

#include <algorithm>
#include <random>

namespace {

using SearchFunctions::HarvestedLink;
using SearchFunctions::MergeResultLinks;

class HitMergingTest : public TrevaTest {};

// Titles differ per address, so links from this helper merge only when their addresses match,
// never by the title-and-path rule.
QList<HarvestedLink> linksOf(std::initializer_list<const char*> addresses) {
    QList<HarvestedLink> links;
    for (const char* address : addresses)
        links.append({QString::fromLatin1(address), QStringLiteral("title of ") + QLatin1String(address)});
    return links;
}

TEST_F(HitMergingTest, TwoEnginesReturningOneLinkMakeOneHit) {
    SearchHits hits;
    MergeResultLinks(hits, "google", linksOf({"http://a.example/x", "http://b.example/"}), 20);
    MergeResultLinks(
        hits, "yahoo",
        linksOf({"http://c.example/", "http://d.example/", "http://e.example/", "http://a.example/x"}), 20);
    // Five distinct addresses: the shared one is merged and keeps index 0, where Google placed it,
    // instead of moving to Yahoo's fourth place.
    ASSERT_EQ(hits.size(), 5);
    EXPECT_EQ(hits[0].link, "http://a.example/x");
    EXPECT_EQ(hits[0].hits, 2);
    // Points start at the given 20 for position 1 and drop by one per position: Google's first
    // link earns 20 and Yahoo's fourth earns 17, summed to 37.
    EXPECT_EQ(hits[0].score, 20 + 17);
    EXPECT_EQ(hits[0].engines, "Google,1;Yahoo,4");
    EXPECT_EQ(hits[1].engines, "Google,2");
    EXPECT_EQ(hits[1].score, 19);
}

TEST_F(HitMergingTest, OneLinkTwiceOnAPageCountsTwice) {
    SearchHits hits;
    MergeResultLinks(hits, "altavista", linksOf({"http://a.example/", "http://a.example/"}), 20);
    ASSERT_EQ(hits.size(), 1);
    EXPECT_EQ(hits[0].hits, 2);
    // Positions 1 and 2 on one page give 20 + 19.
    EXPECT_EQ(hits[0].score, 39);
    EXPECT_EQ(hits[0].engines, "Altavista,1;Altavista,2");
}

TEST_F(HitMergingTest, SameTitleAndPathOnAnotherHostMerges) {
    SearchHits hits;
    MergeResultLinks(hits, "google",
                     {{"http://www.a.example/doc/1", "Doc"}, {"http://www.b.example", "Home"}}, 20);
    MergeResultLinks(hits, "msn", {{"http://a.example/doc/1", "Doc"}, {"http://www.c.example", "Home"}}, 20);
    ASSERT_EQ(hits.size(), 3);
    EXPECT_EQ(hits[0].link, "http://www.a.example/doc/1"); // the first link stays
    EXPECT_EQ(hits[0].engines, "Google,1;Msn,1");
    // Nothing after the host: no path to compare, so the two stay apart.
    EXPECT_EQ(hits[1].link, "http://www.b.example");
    EXPECT_EQ(hits[2].link, "http://www.c.example");
}

// One page written two ways is one hit: the escapes of a link are read for the comparison,
// an escaped delimiter still is not the bare one, and the hit keeps the first link as written.
TEST_F(HitMergingTest, LinksCompareWithTheirEscapesRead) {
    const struct {
        const char* name;
        QString first;
        QString second;
        bool oneHit;
    } cases[] = {
        {"escaped and plain UTF-8", "http://a.example/Gew%C3%A4hr",
         QString::fromUtf8("http://a.example/Gewähr"), true},
        {"small and capital hex", "http://a.example/Gew%c3%a4hr", "http://a.example/Gew%C3%A4hr", true},
        {"a code-page escape", "http://a.example/h%E4user", QString::fromUtf8("http://a.example/häuser"),
         true},
        {"an escaped letter", "http://a.example/%48aus", "http://a.example/Haus", true},
        {"a blank", "http://a.example/a b", "http://a.example/a%20b", true},
        {"a lone percent sign", "http://a.example/100%", "http://a.example/100%25", true},
        {"escaped delimiters in either case", "http://a.example/a%2fb%26c", "http://a.example/a%2Fb%26c",
         true},
        {"an escaped ampersand is no ampersand", "http://a.example/?q=a%26b", "http://a.example/?q=a&b",
         false},
        {"an escaped slash is no slash", "http://a.example/a%2Fb", "http://a.example/a/b", false},
        {"an escaped hash is no hash", "http://a.example/a%23b", "http://a.example/a#b", false},
        {"another letter", QString::fromUtf8("http://a.example/Gewähr"), "http://a.example/Gewahr", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SearchHits hits;
        // The titles differ, so any merge here comes from comparing the links alone.
        MergeResultLinks(hits, "google", {{c.first, "First"}}, 20);
        MergeResultLinks(hits, "lycos", {{c.second, "Second"}}, 20);
        if (!c.oneHit) {
            EXPECT_EQ(hits.size(), 2);
            continue;
        }
        ASSERT_EQ(hits.size(), 1);
        EXPECT_EQ(hits[0].link, c.first);
        EXPECT_EQ(hits[0].hits, 2);
        // Each link is first on its engine's page, so the score is 20 + 20.
        EXPECT_EQ(hits[0].score, 40);
        EXPECT_EQ(hits[0].engines, "Google,1;Lycos,1");
    }
    // The same title and path on another host compare by the read form too.
    SearchHits hits;
    MergeResultLinks(hits, "google", {{"http://www.a.example/Gew%C3%A4hr", "Doc"}}, 20);
    MergeResultLinks(hits, "msn", {{QString::fromUtf8("http://a.example/Gewähr"), "Doc"}}, 20);
    ASSERT_EQ(hits.size(), 1);
    EXPECT_EQ(hits[0].engines, "Google,1;Msn,1");
}

TEST_F(HitMergingTest, PointsFallByOneAndStopAtOne) {
    QList<HarvestedLink> links;
    for (int i = 1; i <= 25; ++i)
        links.append({QStringLiteral("http://a.example/%1").arg(i), QString()});
    SearchHits hits;
    MergeResultLinks(hits, "google", links, 20);
    ASSERT_EQ(hits.size(), 25);
    EXPECT_EQ(hits[0].score, 20);
    // Index 18 is position 19, so 20 − 18 = 2; from position 20 on, the score stays at 1.
    EXPECT_EQ(hits[18].score, 2);
    EXPECT_EQ(hits[19].score, 1);
    EXPECT_EQ(hits[24].score, 1);
}

TEST_F(HitMergingTest, ExtractResultLinksCountsMergedLinksToo) {
    SearchHits hits;
    const QString page =
        R"(<p class=g><a href="http://a.example/">A</a><p class=g><a href="http://a.example/">A</a>)";
    // The return counts the links taken from the page, 2 here, even though both fold into one hit.
    EXPECT_EQ(
        SearchFunctions::ExtractResultLinks(hits, "google", page, "<p class=g>", "<P class=g>", {}, {}, 20),
        2);
    EXPECT_EQ(hits.size(), 1);
}

SearchHits hitsWithScores(std::initializer_list<int> scores) {
    SearchHits hits;
    int n = 0;
    for (int score : scores)
        hits.append({QStringLiteral("http://h%1.example/").arg(++n), QString(), 1, score, QString()});
    return hits;
}

QList<int> scoresOf(const SearchHits& hits) {
    QList<int> scores;
    for (const SearchHit& hit : hits)
        scores << hit.score;
    return scores;
}

TEST_F(HitMergingTest, SortPutsTheHighestScoreFirstAndMovesWholeRecords) {
    SearchHits hits = hitsWithScores({5, 9, 7});
    // Sorts in place through a raw pointer and a count, moving every field of a record with its
    // score: 5, 9, 7 become 9 (h2), 7, 5 (h1).
    QuickSortMulti::QuickSortMulti(hits.data(), hits.size(), QuickSortMulti::CompareHitScores);
    EXPECT_EQ(scoresOf(hits), (QList<int>{9, 7, 5}));
    EXPECT_EQ(hits[0].link, "http://h2.example/");
    EXPECT_EQ(hits[2].link, "http://h1.example/");
}

TEST_F(HitMergingTest, SortOrdersTablesOfEverySize) {
    // A fixed seed keeps the tables reproducible; scores below 12 give many ties, and n from 0
    // covers the empty and one-record tables.
    std::mt19937 random(7);
    for (int n = 0; n <= 40; ++n) {
        SearchHits hits;
        for (int i = 0; i < n; ++i)
            hits.append(
                {QStringLiteral("http://h%1.example/").arg(i), QString(), 1, int(random() % 12), QString()});
        QList<int> expected = scoresOf(hits);
        std::sort(expected.begin(), expected.end(), std::greater<int>());
        QuickSortMulti::QuickSortMulti(hits.data(), hits.size(), QuickSortMulti::CompareHitScores);
        // Only scores are compared, since std::sort fixes no order among equal scores.
        EXPECT_EQ(scoresOf(hits), expected) << n << " records";
    }
}

TEST_F(HitMergingTest, EqualScoresEndInTheOrderTheStepsFix) {
    // Four equal records: the median-of-three picks the middle one as pivot and sends
    // the others to the left in a fixed order.
    SearchHits hits = hitsWithScores({3, 3, 3, 3});
    QuickSortMulti::QuickSortMulti(hits.data(), hits.size(), QuickSortMulti::CompareHitScores);
    QStringList order;
    for (const SearchHit& hit : hits)
        order << hit.link.mid(8, 1);
    // Pins the order that the pivot choice and partition steps produce; changing either changes
    // this order even though the scores stay sorted.
    EXPECT_EQ(order, (QStringList{"2", "4", "1", "3"}));
}

} // namespace
