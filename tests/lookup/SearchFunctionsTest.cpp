/*
 * Tests of the helpers that pick apart search result pages: finding markers, cutting sections,
 * reading the charset, stripping tags, wrapping HTML as XML, encoding and decoding URLs, and
 * harvesting result links. Most tests run a table of cases through one function, and each failure
 * message carries the case's name. The cases fix the exact rules each helper keeps, such as the
 * order of letter cases it tries, whether an end marker is part of the result, and what a
 * malformed input gives back.
 */
#include "lookup/SearchFunctions.h"

#include "tests/support/TrevaTest.h"

namespace {

using namespace SearchFunctions;

// Adds nothing to TrevaTest, so every test here gets that base set-up through TEST_F.
class SearchFunctionsTest : public TrevaTest {};

// The cases fix the order of the search. The first marker is tried as given, then in upper case,
// and only then the second marker. The first form found wins over any position on the page. In the
// first case, "<P CLASS=G>x " is 13 characters, so the given form is found at 13 even though the
// upper-case form sits at 0.
TEST_F(SearchFunctionsTest, FindEitherMarkerPrefersTheFirstMarkerAndItsGivenCase) {
    struct Case {
        const char* name;
        QString text;
        qsizetype from;
        qsizetype expected;
    } cases[] = {
        // The upper-case form comes first on the page, yet the form as given wins.
        {"given case wins over earlier upper case", "<P CLASS=G>x <p class=g>y", 0, 13},
        {"upper case when the given form is absent", "ab <P CLASS=G>", 0, 3},
        {"lower case last", "ab <p class=g>", 0, 3},
        // A late first marker wins over an early second one.
        {"first marker late", "<li>x <p class=g>", 0, 6},
        {"second marker when the first is absent", "xx <li> yy", 0, 3},
        {"from a position", "<p class=g>a<p class=g>", 1, 12},
        {"none", "nothing here", 0, -1},
    };
    // Streaming the name into the expectation labels a failure with its case.
    for (const Case& c : cases)
        EXPECT_EQ(FindEitherMarker(c.text, "<p class=g>", "<li>", c.from), c.expected) << c.name;
}

// The anchor may appear as given, upper-cased or lower-cased. The start marker counts only after
// the anchor, and the result runs through the end marker inclusive. A missing anchor or end marker
// gives an empty result. An empty end marker gives everything from the anchor on, and an empty
// anchor searches from the start of the page.
TEST_F(SearchFunctionsTest, CutSectionFindsAnchorStartAndEndInAnyOfThreeCases) {
    struct Case {
        const char* name;
        QString text, anchor, start, end;
        QString expected;
    } cases[] = {
        {"plain cut", "xx Results: <table>a</table> <table>b</table>", "Results:", "<table", "</table>",
         "<table>a</table>"},
        {"upper-case markers", "Results: <TABLE>a</TABLE>", "Results:", "<table", "</table>",
         "<TABLE>a</TABLE>"},
        {"lower-case anchor", "results: <table>a</table>", "Results:", "<table", "</table>",
         "<table>a</table>"},
        {"start before the anchor does not count", "<table>a</table> Results: none", "Results:", "<table",
         "</table>", ""},
        {"no anchor", "<table>a</table>", "Results:", "<table", "</table>", ""},
        {"no end marker", "Results: <table>a", "Results:", "<table", "</table>", ""},
        {"empty end marker: from the anchor on", "xx Results: rest", "Results:", "<table", "",
         "Results: rest"},
        {"empty anchor: from the start of the page", "<!-- a -->x<!-- b -->", "", "<!-- a -->", "<!-- b -->",
         "<!-- a -->x<!-- b -->"},
        {"empty text", "", "", "<a", "</a>", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CutSection(c.text, c.anchor, c.start, c.end), c.expected) << c.name;
}

// Only a quoted content value names the charset, and the value is returned lower-cased. The first
// META tag that names one is taken. A tag with no closing ">" gives nothing.
TEST_F(SearchFunctionsTest, PageCharsetComesFromTheFirstMetaTagThatNamesOne) {
    struct Case {
        const char* name;
        QString page;
        QString expected;
    } cases[] = {
        {"quoted content value", R"(<meta http-equiv="Content-Type" content="text/html; charset=UTF-8">)",
         "utf-8"},
        {"upper-case key", R"(<META CONTENT="text/html; CHARSET=ISO-8859-1">)", "iso-8859-1"},
        {"unquoted value", "<meta content=text/html;charset=utf-8>", ""},
        {"second META tag", R"(<meta name="a"><Meta content="text/html; charset=windows-1251">)",
         "windows-1251"},
        {"no META tag", "<html><body>x</body></html>", ""},
        {"META tag without its end", R"(<meta content="charset=utf-8")", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPageCharset(c.page), c.expected) << c.name;
}

// The markers match in exact case only. Each end is sought only after its start, so
// "<th></th>keep</th>" loses just "<th></th>". A start with no end after it is left with the rest
// of the text.
TEST_F(SearchFunctionsTest, RemoveSectionsSearchesTheEndAfterTheStartMarker) {
    struct Case {
        const char* name;
        QString text, start, end;
        QString expected;
    } cases[] = {
        {"tags", "<b>bold</b> text", "<", ">", "bold text"},
        // A lone "<" without a ">" after it stays with everything that follows.
        {"lone start marker", "<i>x</i> a < b", "<", ">", "x a < b"},
        // An empty header cell is removed alone; the text up to a later end marker stays.
        {"empty section", "<th></th>keep</th>", "<th", "</th>", "keep</th>"},
        {"sections in a row", "a<th>1</th><th>2</th>b", "<th", "</th>", "ab"},
        {"exact case only", "<TH>1</TH>", "<th", "</th>", "<TH>1</TH>"},
        {"nothing to remove", "plain", "<", ">", "plain"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RemoveSections(c.text, c.start, c.end), c.expected) << c.name;
}

// The fragment is wrapped in an XML declaration and treva/body elements. A "<br>" becomes a CR,
// while "<b>" and "<img>" tags are dropped with their text kept.
TEST_F(SearchFunctionsTest, HtmlToXmlRemovesInlineTagsAndWrapsTheFragment) {
    EXPECT_EQ(HtmlToXml(R"(<table><tr><td>a<br>b <b>bold</b><img src="x.gif"></td></tr></table>)"),
              R"(<?xml version="1.0"?><treva><body><table><tr><td>a)"
              "\r"
              R"(b bold</td></tr></table></body></treva>)");
    // Tags of other names that begin like a marker go too ("<B" takes BODY), their
    // closing tags stay.
    EXPECT_EQ(HtmlToXml("<BODY>x</BODY>"), R"(<?xml version="1.0"?><treva><body>x</BODY></body></treva>)");
}

// The markers are taken out one after the other: what one takes out may bring a "<" beside the
// start of a tag a later marker takes out, never one an earlier marker took out.
TEST_F(SearchFunctionsTest, HtmlToXmlTakesOutWhatAnEarlierMarkerBroughtTogether) {
    // Every result of HtmlToXml starts with this wrapper.
    const QString head = R"(<?xml version="1.0"?><treva><body>)";
    // ...and ends with this one.
    const QString tail = "</body></treva>";
    // Here "<A>" is taken out first, which leaves "<b x>y". The later B marker then takes out "<b
    // x>", so only "y" remains.
    EXPECT_EQ(HtmlToXml("<<A>b x>y"), head + "y" + tail);
    // Taking out "<b>" leaves "<A x>", but the A marker has already run, so that tag stays.
    EXPECT_EQ(HtmlToXml("<<b>A x>y"), head + "<A x>y" + tail);
    // The closing tags follow the same order: "</A>" goes, which leaves "</b>", and that goes
    // after it.
    EXPECT_EQ(HtmlToXml("<</A>/b>y"), head + "y" + tail);
    EXPECT_EQ(HtmlToXml("<</A>A x>y"), head + "<A x>y" + tail);
    // A tag that no marker names passes through untouched.
    EXPECT_EQ(HtmlToXml("<x/><x/>"), head + "<x/><x/>" + tail);
}

// Values are written as upper-case hex padded to two digits. A wider value keeps all its digits,
// so 0x20AC gives "20AC" and is not cut to a byte.
TEST_F(SearchFunctionsTest, HexByteHasAtLeastTwoUpperCaseDigits) {
    EXPECT_EQ(HexByte(0), "00");
    EXPECT_EQ(HexByte(10), "0A");
    EXPECT_EQ(HexByte(255), "FF");
    EXPECT_EQ(HexByte(0x20AC), "20AC");
}

// Each byte outside A–Z, a–z, 0–9 and "-._~" becomes "%XX". Bytes are encoded one at a time, so
// Latin-1 ß gives "%DF" and its UTF-8 form gives "%C3%9F". The "Stra\xDF" "e" literal is split so
// that the "e" is not read as a further hex digit of the escape.
TEST_F(SearchFunctionsTest, URLEncodeKeepsOnlyUnreservedBytes) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {"reserved characters never pass", "a&b#c+d", "a%26b%23c%2Bd"},
        {"query delimiters", "x?y=z/w:v@u!t$s*r", "x%3Fy%3Dz%2Fw%3Av%40u%21t%24s%2Ar"},
        {"blank and percent", "50 %", "50%20%25"},
        {"unreserved stay", "AZaz09-._~", "AZaz09-._~"},
        {"bytes above 127",
         "Stra\xDF"
         "e",
         "Stra%DFe"},
        {"UTF-8 bytes", "\xC3\x9F", "%C3%9F"},
        {"empty", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(URLEncode(c.bytes), c.expected) << c.name;
}

// A "+" becomes a blank, and each escape is decoded exactly once, so "%2541" gives "%41". A run of
// bytes that forms UTF-8 is read as UTF-8. Other bytes are read in code page 1252, as the "%80" →
// € and "%C3%28" → "Ã(" cases show. A lone hex digit at the very end is still decoded ("%A" → LF),
// but an escape followed by a non-digit, or a bare "%", is kept as written.
TEST_F(SearchFunctionsTest, URLDecodeKeepsAMalformedEscape) {
    struct Case {
        const char* name;
        QString text;
        QString expected;
    } cases[] = {
        {"plus is a blank, an encoded plus stays", "a+b%2Bc", "a b+c"},
        {"an encoded percent is not decoded again", "%2541", "%41"},
        {"byte in the system code page", "caf%E9", QString::fromUtf8("café")},
        {"code page 1252 above 127", "%80", QString::fromUtf8("€")},
        {"consecutive bytes of UTF-8", "Gew%C3%A4hr%c3%9f", QString::fromUtf8("Gewährß")},
        {"bytes that are no UTF-8 in the code page", "%C3%28", QString::fromUtf8("Ã(")},
        {"one digit at the end", "x%A", "x\n"},
        {"percent at the end", "100%", "100%"},
        {"not hexadecimal", "a%zzb", "a%zzb"},
        {"one digit then no digit", "a%4 b", "a%4 b"},
        {"empty", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(URLDecode(c.text), c.expected) << c.name;
}

TEST_F(SearchFunctionsTest, HarvestTakesTheAnchorAfterEachMarker) {
    struct Case {
        const char* name;
        QString page;
        QStringList expectedLinks;
        QStringList expectedTitles;
    } cases[] = {
        {"quoted href",
         R"(<p class=g><a href="http://a.example/x">A <b>one</b></a>)",
         {"http://a.example/x"},
         {"A one"}},
        {"unquoted href ends at the blank",
         "<p class=g><a href=http://a.example/y class=l>Y</a>",
         {"http://a.example/y"},
         {"Y"}},
        {"blanks around the equals sign",
         R"(<p class=g><a class=x href = "http://a.example/z" >Z</a>)",
         {"http://a.example/z"},
         {"Z"}},
        {"single quotes and upper-case name",
         "<p class=g><A HREF='http://a.example/q'>Q</A>",
         {"http://a.example/q"},
         {"Q"}},
        {"entities in link and title",
         R"(<p class=g><a href="http://a.example/?a=1&amp;b=2">T&auml;l</a>)",
         {"http://a.example/?a=1&b=2"},
         {QString::fromUtf8("Täl")}},
        {"line breaks in the anchor",
         "<p class=g><a\r\n href=\"http://a.example/\">two\r\nlines</a>",
         {},
         {}},
        {"no scheme gets http",
         R"(<p class=g><a href="www.a.example/">W</a>)",
         {"http://www.a.example/"},
         {"W"}},
        {"https stays", R"(<p class=g><a href="https://a.example/">S</a>)", {"https://a.example/"}, {"S"}},
        {"scheme in capitals is not doubled",
         R"(<p class=g><a href="HTTP://A.EXAMPLE/">C</a>)",
         {"HTTP://A.EXAMPLE/"},
         {"C"}},
        {"anchor without href",
         R"(<p class=g><a name="top">x</a><p class=g><a href="http://b.example/">B</a>)",
         {"http://b.example/"},
         {"B"}},
        {"data-href is not href", R"(<p class=g><a data-href="http://x.example/">x</a>)", {}, {}},
        {"malformed escape kept",
         R"(<p class=g><a href="http://a.example/100%">P</a>)",
         {"http://a.example/100%"},
         {"P"}},
        {"no anchor after the last marker ends the harvest",
         R"(<p class=g><a href="http://a.example/">A</a><p class=g>no link)",
         {"http://a.example/"},
         {"A"}},
        {"no markers", R"(<a href="http://a.example/">A</a>)", {}, {}},
    };
    for (const Case& c : cases) {
        // The two empty arguments give no redirect texts to cut at, so every link stays as the
        // page gives it.
        const QList<HarvestedLink> links = HarvestResultLinks(c.page, "<p class=g>", "<P class=g>", {}, {});
        QStringList gotLinks, gotTitles;
        for (const HarvestedLink& link : links) {
            gotLinks << link.link;
            gotTitles << link.title;
        }
        EXPECT_EQ(gotLinks, c.expectedLinks) << c.name;
        EXPECT_EQ(gotTitles, c.expectedTitles) << c.name;
    }
}

// The real target lies between "&r=" and "&id=". The "&amp;" entities are decoded before these
// texts are sought, which is why the first link matches.
TEST_F(SearchFunctionsTest, HarvestUnwrapsRedirectLinks) {
    const QString page =
        R"(<li><a href="http://r.example/go?id=1&amp;r=http%3A%2F%2Fa.example%2Fpage&amp;id=9">A</a>)"
        R"(<li><a href="http://r.example/go?x=1">B</a>)";
    const QList<HarvestedLink> links = HarvestResultLinks(page, "<li>", "<LI>", "&r=", "&id=");
    ASSERT_EQ(links.size(), 2);
    EXPECT_EQ(links[0].link, "http://a.example/page");
    // Without the cut-after text the link stays whole; the cut-before text that does
    // not occur changes nothing.
    EXPECT_EQ(links[1].link, "http://r.example/go?x=1");
}

// A link that has no redirect marker keeps its escapes. A redirect's target is decoded only once,
// so "%25C3" ends as "%C3". The "&id=" that ends the target is the redirect's own, not an encoded
// "%26id%3D" inside the target. A marker that appears only through an escape still unwraps the
// link. A marker at the very start of the link unwraps nothing, and the link keeps its escapes.
TEST_F(SearchFunctionsTest, OnlyARedirectsTargetIsDecodedAndOnlyOnce) {
    struct Case {
        const char* name;
        QString href;
        QString expected;
    } cases[] = {
        {"a link of its own keeps its escapes", "http://a.example/Gew%C3%A4hr?x=1%26y=2%23z&amp;k=3",
         "http://a.example/Gew%C3%A4hr?x=1%26y=2%23z&k=3"},
        {"a target in UTF-8", "http://r.example/go?n=1&amp;r=http%3A%2F%2Fa.example%2FGew%C3%A4hr&amp;id=9",
         QString::fromUtf8("http://a.example/Gewähr")},
        {"a target in the code page", "http://r.example/go?n=1&amp;r=http%3A%2F%2Fa.example%2Fh%E4user",
         QString::fromUtf8("http://a.example/häuser")},
        {"the target's own escapes stay",
         "http://r.example/"
         "go?n=1&amp;r=http%3A%2F%2Fa.example%2FGew%25C3%25A4hr%3Fx%3D1%2526y%3D2%2523z&amp;id=9",
         "http://a.example/Gew%C3%A4hr?x=1%26y=2%23z"},
        {"the redirect's parameter ends the target, not the target's own",
         "http://r.example/go?n=1&amp;r=http%3A%2F%2Fa.example%2F%3Fa%3D1%26id%3D5&amp;id=9",
         "http://a.example/?a=1&id=5"},
        {"a marker found through an escape", "http://r.example/go%26r%3Dhttp://a.example/x%2526y",
         "http://a.example/x%26y"},
        {"a marker that opens the link unwraps nothing", "&amp;r=http://a.example/%C3%A4",
         "http://a.example/%C3%A4"},
    };
    for (const Case& c : cases) {
        // Each href is wrapped as the sole item of a one-item list page.
        const QString page = "<li><a href=\"" + c.href + "\">A</a>";
        const QList<HarvestedLink> links = HarvestResultLinks(page, "<li>", "<LI>", "&r=", "&id=");
        ASSERT_EQ(links.size(), 1) << c.name;
        EXPECT_EQ(links[0].link, c.expected) << c.name;
    }
}

} // namespace

// A link the page gives protocol-relative keeps its form through the harvest and takes the scheme
// of the page it stands on; the spec's harvest of a page of no known address gives it "http".
TEST_F(SearchFunctionsTest, AProtocolRelativeLinkTakesTheSchemeOfItsPage) {
    const QList<HarvestedLink> harvested = HarvestResultLinks(
        R"(<p class=g><a href="//a.example/p?q=1">A</a>)", "<p class=g>", "<P class=g>", {}, {});
    ASSERT_EQ(harvested.size(), 1);
    // The harvest itself leaves the "//" form unchanged.
    EXPECT_EQ(harvested[0].link, "//a.example/p?q=1");
    // The page address supplies the scheme, and an empty address gives "http". A link that already
    // has a scheme keeps it whatever the page's scheme is.
    const struct {
        const char* link;
        const char* page;
        const char* expected;
    } cases[] = {
        {"//a.example/p", "https://www.google.com/search?q=x", "https://a.example/p"},
        {"//a.example/p", "http://www.google.com/search?q=x", "http://a.example/p"},
        {"//a.example/p", "", "http://a.example/p"},
        {"http://b.example/", "https://www.google.com/", "http://b.example/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithPageScheme(c.link, c.page), c.expected) << c.link << " on " << c.page;
    // ExtractResultLinks returns how many hits it stored, here one, and the stored link has gained
    // "http:".
    SearchHits hits;
    EXPECT_EQ(ExtractResultLinks(hits, "google", R"(<p class=g><a href="//a.example/p">A</a>)", "<p class=g>",
                                 "<P class=g>", {}, {}, 20),
              1);
    ASSERT_EQ(hits.size(), 1);
    EXPECT_EQ(hits[0].link, "http://a.example/p");
}
