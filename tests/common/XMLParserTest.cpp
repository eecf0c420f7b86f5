/*
 * Checks the entity decoder against a table of inputs and expected outputs, and checks the
 * code-point-to-text helper at its edges. DecodeEntities runs case by case through one loop.
 * CharFromCode is checked directly at the last single-unit code point, at the first code point
 * that needs a surrogate pair, just past the Unicode range and at a negative code.
 */
#include "common/XMLParser.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using XMLParser::CharFromCode;
using XMLParser::DecodeEntities;

TEST(XMLParser, DecodesReferences) {
    // Each case pairs an input with its exact decoding. The comments inside the table group the
    // cases by the rule they pin down.
    const struct {
        QString text;
        QString decoded;
    } cases[] = {
        // a replacement is never decoded again
        {"&amp;lt;", "&lt;"},
        {"&lt;b&gt;", "<b>"},
        {"Q&amp;A &quot;x&quot; &apos;y&apos;", "Q&A \"x\" 'y'"},
        // names match with exact case
        {"&Auml;&auml;&AElig;&aelig;", u"\u00C4\u00E4\u00C6\u00E6"_s},
        {"&AMP;", "&AMP;"},
        {"&nbsp;&yuml;&iexcl;&divide;", u"\u00A0\u00FF\u00A1\u00F7"_s},
        {"&Omega;&sigmaf;&omega;&thetasym;&piv;", u"\u03A9\u03C2\u03C9\u03D1\u03D6"_s},
        {"&forall;&hArr;&sdot;&loz;&diams;", u"\u2200\u21D4\u22C5\u25CA\u2666"_s},
        {"&ensp;&rsaquo;&euro;&trade;&hellip;", u"\u2002\u203A\u20AC\u2122\u2026"_s},
        {"&line;&mdash;", u"\u2014\u2014"_s},
        // names this decoder never knew stay
        {"&OElig;&tilde;&Prime;&fnof;&Yuml;", "&OElig;&tilde;&Prime;&fnof;&Yuml;"},
        {"&unknown;", "&unknown;"},
        // numeric references
        {"&#65;&#x41;&#x4a;&#x4A;&#0065;", "AAJJA"},
        {"&#40000;&#x9C40;", u"\u9C40\u9C40"_s},
        {"&#X41;&#x4G;&#;&#x;&#-5;&#+5;&# 5;&#5.0;", "&#X41;&#x4G;&#;&#x;&#-5;&#+5;&# 5;&#5.0;"},
        {"a&#0;b", QString("a") + QChar(u'\0') + "b"},
        // beyond U+FFFF: a surrogate pair; lone surrogates and non-characters stay as written
        {"&#x1F600;&#128512;", u"\U0001F600\U0001F600"_s},
        {"&#x10FFFF;", u"\U0010FFFF"_s},
        {"&#xD800;&#57343;&#x110000;&#9999999;", "&#xD800;&#57343;&#x110000;&#9999999;"},
        // at most 8 characters between "&" and ";"
        {"&thetasym;", u"\u03D1"_s},
        {"&#10000000;", "&#10000000;"},
        {"&abcdefghi;", "&abcdefghi;"},
        {"Q&A; and more", "Q&A; and more"},
        {"Q&A with &amp;", "Q&A with &"},
        {"AT&T is 10 chars away;", "AT&T is 10 chars away;"},
        {"&&amp;", "&&"},
        {"&", "&"},
        {"", ""},
    };
    // The input is printed with any failed expectation, so a failure names the case that broke
    // even though every case shares one test.
    for (const auto& c : cases)
        EXPECT_EQ(DecodeEntities(c.text), c.decoded) << c.text.toStdString();
}

// Valid code points come back as text: one UTF-16 unit up to 0xFFFF, and a surrogate pair from
// 0x10000. Anything outside 0 to 0x10FFFF comes back as a decimal numeric reference, so 0x110000
// gives "&#1114112;" and -1 gives "&#-1;".
TEST(XMLParser, CharFromCode) {
    EXPECT_EQ(CharFromCode(65), "A");
    EXPECT_EQ(CharFromCode(0xFFFF), QString(QChar(u'\uFFFF')));
    EXPECT_EQ(CharFromCode(0x10000), u"\U00010000"_s);
    EXPECT_EQ(CharFromCode(0x110000), "&#1114112;");
    EXPECT_EQ(CharFromCode(-1), "&#-1;");
}

} // namespace
