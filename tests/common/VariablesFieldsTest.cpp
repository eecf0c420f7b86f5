/*
 * Checks the field functions of Variables against tables of text, delimiter and expected result:
 * counting fields, taking one field, the text after or before the last delimiter, removing a field
 * and the text after a field. Each string passes through q as UTF-8, so the functions are tested
 * on QString. For GetField, RemoveField and TextAfterField an empty delimiter makes each character
 * a field, and adjacent delimiters leave an empty field between them.
 */
#include "common/Variables.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// One case shared by the three parameterized suites: `expected` is the result for field `number`
// of `text` split at `delimiter`.
struct FieldCase {
    const char* text;
    int number;
    const char* delimiter;
    const char* expected;
};

// Lets gtest name a failing case by its inputs rather than by its raw bytes.
void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << "('" << c.text << "', " << c.number << ", '" << c.delimiter << "')";
}

QString q(const char* s) { return QString::fromUtf8(s); }

TEST(VariablesFields, CountFields) {
    const struct {
        const char* text;
        const char* delimiter;
        int expected;
    } cases[] = {
        {"", ",", 0},       {"", "", 0},       {"abc", "", 1},     {"a,b,c", ",", 3},
        {"a,,b,", ",", 4},  {"a||||b", "||", 3}, {"abc", "|", 1},  {"aaa", "aa", 2},
    };
    // Worked example: "a||||b" split at "||" gives "a", an empty field and "b", so 3; with an
    // empty delimiter CountFields gives 1 for "abc", unlike the other functions.
    for (const auto& c : cases)
        EXPECT_EQ(Variables::CountFields(q(c.text), q(c.delimiter)), c.expected) << c.text << " / " << c.delimiter;
}

class GetFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(GetFieldTest, TakesField) {
    const auto& c = GetParam();
    EXPECT_EQ(Variables::GetField(q(c.text), c.number, q(c.delimiter)), q(c.expected));
}

// GetField takes field 1 for numbers below 1 (0 and -5 give "a") and empty text past the end;
// "a||||b" gives "" for field 2 and "b" for field 3.
INSTANTIATE_TEST_SUITE_P(Cases, GetFieldTest,
                         ::testing::Values(FieldCase{"a,b,c", 2, ",", "b"}, FieldCase{"a,b,c", 4, ",", ""},
                                           FieldCase{"a,b,c", 0, ",", "a"}, FieldCase{"a,b,c", -5, ",", "a"},
                                           FieldCase{"a,b,", 3, ",", ""}, FieldCase{",a", 1, ",", ""},
                                           FieldCase{"abc", 2, "", "b"}, FieldCase{"abc", 4, "", ""},
                                           FieldCase{"abc", 1, "|", "abc"}, FieldCase{"", 1, ",", ""},
                                           FieldCase{"a||||b", 2, "||", ""}, FieldCase{"a||||b", 3, "||", "b"},
                                           FieldCase{"x|<-||->|y", 2, "|<-||->|", "y"}));

TEST(VariablesFields, TextAfterAndBeforeLast) {
    EXPECT_EQ(Variables::TextAfterLast(q("C:\\dir\\file.lng"), "\\"), "file.lng");
    EXPECT_EQ(Variables::TextAfterLast(q("C:\\dir\\file.lng"), "."), "lng");
    EXPECT_EQ(Variables::TextAfterLast("abc", "/"), "abc");
    // With an empty delimiter TextAfterLast yields the last character and TextBeforeLast
    // everything before it.
    EXPECT_EQ(Variables::TextAfterLast("abc", ""), "c");
    EXPECT_EQ(Variables::TextAfterLast("", "/"), "");
    EXPECT_EQ(Variables::TextAfterLast("a/b/", "/"), "");
    // Overlapping delimiter: the rightmost start wins.
    EXPECT_EQ(Variables::TextAfterLast("xaaay", "aa"), "y");

    EXPECT_EQ(Variables::TextBeforeLast(q("C:\\dir\\file.lng"), "\\"), q("C:\\dir"));
    EXPECT_EQ(Variables::TextBeforeLast("abc", "/"), "");
    EXPECT_EQ(Variables::TextBeforeLast("abc", ""), "ab");
    EXPECT_EQ(Variables::TextBeforeLast("a", ""), "");
    EXPECT_EQ(Variables::TextBeforeLast("", ""), "");
    EXPECT_EQ(Variables::TextBeforeLast("xaaay", "aa"), "xa");
}

class RemoveFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(RemoveFieldTest, CutsField) {
    const auto& c = GetParam();
    EXPECT_EQ(Variables::RemoveField(q(c.text), c.number, q(c.delimiter)), q(c.expected));
}

// The removed field goes with the delimiter after it ("a,b,c", 2 gives "a,c"), or the one before
// it when it is last ("a,b,c", 3 gives "a,b"); a number past the end leaves the text unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, RemoveFieldTest,
                         ::testing::Values(FieldCase{"key_part_rest", 1, "_", "part_rest"},
                                           FieldCase{"abc_", 1, "_", ""}, FieldCase{"abc", 1, "_", ""},
                                           FieldCase{"a,b,c", 2, ",", "a,c"}, FieldCase{"a,b,c", 3, ",", "a,b"},
                                           FieldCase{"a,b,", 3, ",", "a,b,"}, FieldCase{"a,b", 3, ",", "a,b"},
                                           FieldCase{"abc", 2, "", "ac"}, FieldCase{"a::b::c", 2, "::", "a::c"}));

class TextAfterFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(TextAfterFieldTest, TakesRest) {
    const auto& c = GetParam();
    EXPECT_EQ(Variables::TextAfterField(q(c.text), c.number, q(c.delimiter)), q(c.expected));
}

// The rest after the Nth delimiter; "a|b|c" has no third delimiter, so field 3 and beyond give
// empty text.
INSTANTIATE_TEST_SUITE_P(Cases, TextAfterFieldTest,
                         ::testing::Values(FieldCase{"a|b|c", 1, "|", "b|c"}, FieldCase{"a|b|c", 2, "|", "c"},
                                           FieldCase{"a|b|c", 3, "|", ""}, FieldCase{"a|b|c", 4, "|", ""},
                                           FieldCase{"Dialogs_Button_OK", 1, "_", "Button_OK"},
                                           FieldCase{"abc", 1, "", "bc"}, FieldCase{"abc", 5, "", ""}));

} // namespace
