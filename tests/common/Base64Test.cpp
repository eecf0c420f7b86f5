#include "common/Base64Coding.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using Base64Coding::Base64Decode;
using Base64Coding::Base64Encode;

QByteArray AllByteValues() {
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(static_cast<char>(i));
    return bytes;
}

TEST(Base64, EncodesShortTextsWithPadding) {
    const struct {
        const char* bytes;
        const char* encoded;
    } cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base64Encode(c.bytes), QByteArray(c.encoded)) << c.bytes;
        EXPECT_EQ(Base64Decode(c.encoded), QByteArray(c.bytes)) << c.encoded;
    }
}

TEST(Base64, EveryByteValueRoundTripsWithoutLineBreaks) {
    const QByteArray bytes = AllByteValues().repeated(40); // long enough for MIME encoders to wrap
    const QByteArray encoded = Base64Encode(bytes);
    EXPECT_EQ(encoded, bytes.toBase64());
    EXPECT_FALSE(encoded.contains('\n'));
    EXPECT_FALSE(encoded.contains('\r'));
    for (qsizetype cut = 0; cut < 4; ++cut) {
        const QByteArray part = bytes.chopped(cut);
        EXPECT_EQ(Base64Decode(Base64Encode(part)), part) << cut;
    }
}

TEST(Base64, DecodesLeniently) {
    const struct {
        const char* encoded;
        QByteArray bytes;
    } cases[] = {
        // line breaks, blanks and junk between and inside groups are skipped
        {"Zm9v\r\nYmFy\r\n", "foobar"},
        {" Zm 9v\tYm\r\nFy ", "foobar"},
        {"Zm9v*YmE=!\r\n", "fooba"},
        {"\xc3\xa4Zg==\xff", "f"},
        // a short last group is dropped
        {"Zm", ""},
        {"Zm9", ""},
        {"Zm9vY", "foo"},
        // padded texts in a row decode to their bytes in a row
        {"Zg==Zm8=Zm9v", "ffofoo"},
        {"Zg==\r\nZm8=", "ffo"},
        // "=" in the third place drops one byte even when the fourth is a letter
        {"Zm=v", "f`"},
        // "=" in the first or second place counts as 64 and drops nothing
        {"=AAA", QByteArray("\x00\x00\x00", 3)},
        {"A=AA", QByteArray("\x00\x00\x00", 3)},
        {"Zg=", ""},
        {"====", QByteArray(1, '\0')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Base64Decode(c.encoded), c.bytes) << c.encoded;
}

TEST(Base64, HighBytesAndNulRoundTrip) {
    const QByteArray bytes("\x00\x80\xff\x00\xe4\x7f", 6);
    EXPECT_EQ(Base64Decode(Base64Encode(bytes)), bytes);
}

} // namespace
