/*
 * Tests how the Unicode module turns charset names and other designations into numeric code pages,
 * and how it converts between QString and byte texts in those pages. Each test walks a table of
 * inputs and expected results, and every failure message carries the input that failed. A
 * designation travels as a QVariant, so integers, numeric strings and names pass through the same
 * calls. Also covered: HTML written in its document's charset, the ANSI byte round trip, the UTF-7
 * and UTF-8 helpers, the UTF-8 sniffing heuristic and the escaping of non-ASCII characters.
 */
#include "common/Unicode.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Decodes a UTF-8 literal explicitly; every expected text that holds non-ASCII characters goes
// through it.
QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Lookup does not trim: a leading or trailing blank gives 0, as an empty or unknown name does.
// "14" and "15" are names in the table and are not read as page numbers. Several aliases share a
// page, e.g. "Shift_JIS" and "x-sjis" both give 932, and "iso-8859-15" is absent and gives 0.
TEST(CodePage, CharsetNames) {
    const struct {
        const char* name;
        int codePage;
    } cases[] = {
        {"UTF-8", 65001},
        {" utf-8", 0},
        {"utf-8 ", 0},
        {"iso-8859-1", 1252},
        {"US-ASCII", 1252},
        {"14", 28594},
        {"15", 28599},
        {"KOI8-R", 20866},
        {"Shift_JIS", 932},
        {"x-sjis", 932},
        {"GBK", 936},
        {"hz-gb-2312", 52936},
        {"iso-8859-8 visual", 28598},
        {"iso-2022-jp", 50220},
        {"csISO2022JP", 50221},
        {"ks_c_5601-1987", 949},
        {"x-unicode-2-0-utf-7", 65000},
        {"windows-1258", 1258},
        {"cp_acp", 0},
        {"cp_symbol", 42},
        {"iso-8859-15", 0},
        {"", 0},
        {"no-such-charset", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Unicode::CodePageFromCharsetName(c.name), c.codePage) << c.name;
}

// An int, a numeric string with blanks around it or a name all resolve. A fractional string is cut
// ("1250.5" gives 1250), while a double is rounded (1251.5 gives 1252). An empty QVariant or a
// list gives 0.
TEST(CodePage, DesignationsResolve) {
    EXPECT_EQ(Unicode::ResolveCodePage(1251), 1251);
    EXPECT_EQ(Unicode::ResolveCodePage("1251"), 1251);
    EXPECT_EQ(Unicode::ResolveCodePage(" 1251 "), 1251);
    EXPECT_EQ(Unicode::ResolveCodePage("1250.5"), 1250);
    EXPECT_EQ(Unicode::ResolveCodePage(1251.5), 1252);
    EXPECT_EQ(Unicode::ResolveCodePage("koi8-r"), 20866);
    EXPECT_EQ(Unicode::ResolveCodePage(QVariant()), 0);
    EXPECT_EQ(Unicode::ResolveCodePage(QVariant::fromValue(QStringList{"x"})), 0);
}

// Each text is encoded in the page its designation names and decoded back. Non-empty bytes and an
// equal text show that the page has a converter and holds every character of the sample. The last
// two samples include a character outside the BMP and the characters UTF-7 treats specially.
TEST(CodePage, RoundTripsThroughTheNamedPages) {
    const struct {
        QVariant designation;
        const char* text;
    } cases[] = {
        {1251, "Привет, мир"},
        {"windows-1251", "Привет"},
        {"KOI8-R", "Привет"},
        {"koi8-u", "Україна"},
        {"ibm866", "Привет"},
        {"iso-8859-5", "Привет"},
        {1250, "Łódź żółć"},
        {"iso-8859-2", "Łódź"},
        {"cp852", "Łódź"},
        {"windows-1257", "Ąžuolas"},
        {"iso-8859-4", "Ąžuolas"},
        {1253, "Καλημέρα"},
        {"greek", "Καλημέρα"},
        {1255, "שלום"},
        {"hebrew", "שלום"},
        {1256, "مرحبا"},
        {"arabic", "مرحبا"},
        {"asmo-708", "مرحبا"},
        {"dos-720", "مرحبا"},
        {"windows-874", "สวัสดี"},
        {1254, "Şişli"},
        {"latin5", "Şişli"},
        {"iso-8859-3", "Ħamrun"},
        {"windows-1258", "đông"},
        {"shift_jis", "日本語テキスト"},
        {"euc-jp", "日本語"},
        {"iso-2022-jp", "日本語"},
        {"csiso2022jp", "日本語"},
        {"gb2312", "中文文本"},
        {"hz-gb-2312", "中文"},
        {"big5", "中文"},
        {"euc-kr", "한국어"},
        {"iso-2022-kr", "한국어"},
        {"latin1", "Grüße"},
        {65001, "Grüße 語 😀"},
        {65000, "Grüße 語 😀 +~\\"},
    };
    for (const auto& c : cases) {
        const QString text = u(c.text);
        // toString() serves only the failure message, since the designation may be an int or a
        // name.
        const QByteArray bytes = Unicode::UnicodeToMultiByte(c.designation, text);
        EXPECT_FALSE(bytes.isEmpty()) << c.designation.toString().toStdString();
        EXPECT_EQ(Unicode::MultiByteToUnicode(c.designation, bytes), text)
            << c.designation.toString().toStdString();
    }
}

// Every page the name table maps to, and pages 1 to 3, must carry an ASCII text there and back
// unchanged. A page without a converter would give empty bytes and fail the comparison.
TEST(CodePage, EveryPageOfTheNameTableConverts) {
    const int pages[] = {708,   720,   1256,  28596, 28594, 1257,  28592, 852,  1250,  936,
                         52936, 950,   28595, 866,   20866, 1251,  28597, 1253, 28598, 1255,
                         51932, 932,   50220, 50221, 949,   50225, 28593, 874,  1254,  28599,
                         21866, 65000, 65001, 1258,  1252,  1,     2,     3};
    for (int page : pages)
        EXPECT_EQ(Unicode::MultiByteToUnicode(page, Unicode::UnicodeToMultiByte(page, "Treva-NET 12")),
                  "Treva-NET 12")
            << page;
}

// A numeric string and the equal int must give identical bytes, as must a name and the page it
// maps to; the literal pins the exact bytes of page 1251.
TEST(CodePage, NumberAndTextDesignationsGiveTheSameBytes) {
    const QString text = u("Привет");
    EXPECT_EQ(Unicode::UnicodeToMultiByte("1251", text), Unicode::UnicodeToMultiByte(1251, text));
    EXPECT_EQ(Unicode::UnicodeToMultiByte(1251, text), QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2"));
    EXPECT_EQ(Unicode::UnicodeToMultiByte("koi8-r", text), Unicode::UnicodeToMultiByte(20866, text));
}

TEST(CodePage, ZeroAndUnknownNames) {
    const QString text = u("Grüße €");
    // A name not in the table gives the text back as it stands; 0 converts in 1252.
    EXPECT_EQ(Unicode::UnicodeToMultiByte("no-such-charset", text), QByteArray("Gr\xfc\xdf"
                                                                               "e \x80"));
    EXPECT_EQ(Unicode::UnicodeToMultiByte(0, text), QByteArray("Gr\xfc\xdf"
                                                               "e \x80"));
    // Decoding in page 0 reverses that encoding exactly, including the byte 0x80.
    EXPECT_EQ(Unicode::MultiByteToUnicode(0, "Gr\xfc\xdf"
                                             "e \x80"),
              text);
    // With an unknown name each byte becomes the code point of equal value, so 0x81 gives U+0081
    // and 0xE9 gives U+00E9.
    EXPECT_EQ(Unicode::MultiByteToUnicode("no-such-charset", "\x81\xe9"), QString(QChar(0x81)) + QChar(0xE9));
    EXPECT_EQ(Unicode::UnicodeToMultiByte(1252, ""), QByteArray());
    EXPECT_EQ(Unicode::MultiByteToUnicode(1252, QByteArray()), QString());
    // Pages without a converter give the empty result.
    EXPECT_EQ(Unicode::UnicodeToMultiByte(42, "abc"), QByteArray());
    // Page 42, which "cp_symbol" maps to above, and page 12345 give empty results, not the input
    // unchanged.
    EXPECT_EQ(Unicode::MultiByteToUnicode(12345, "abc"), QString());
    // A character missing from the page becomes "?".
    EXPECT_EQ(Unicode::UnicodeToMultiByte(1251, u("a語")), QByteArray("a?"));
}

// A page is written in the encoding its document names, so that it reads as it was; a character
// that encoding has no byte for is written as a reference to it, which reads as that character.
TEST(CodePage, HtmlIsWrittenInItsDocumentsEncoding) {
    // A character the charset cannot hold becomes a decimal reference to its whole code point:
    // U+8A9E gives &#35486;, and the emoji gives the single reference &#128512; rather than two
    // surrogate halves. An empty or unknown charset falls back to UTF-8.
    const struct {
        const char* charset;
        QString html;
        QByteArray bytes;
    } cases[] = {
        {"windows-1252", u("<p>Grüße € “x”</p>"),
         "<p>Gr\xfc\xdf"
         "e \x80 \x93x\x94</p>"},
        {"windows-1252", u("<p>a語b😀</p>"), "<p>a&#35486;b&#128512;</p>"},
        {"UTF-8", u("<p>語</p>"), "<p>\xe8\xaa\x9e</p>"},
        {"Shift_JIS", u("<p>日本</p>"), "<p>\x93\xfa\x96{</p>"},
        {"ISO-8859-2", u("<p>ł€</p>"), "<p>\xb3&#8364;</p>"},
        // No encoding known: UTF-8.
        {"", u("<p>ü</p>"), "<p>\xc3\xbc</p>"},
        {"x-no-such", u("<p>ü</p>"), "<p>\xc3\xbc</p>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Unicode::HtmlBytes(QString::fromLatin1(c.charset), c.html), c.bytes) << c.charset;
}

// All 256 bytes decode to 256 characters and encode back to the same bytes, so no byte is lost or
// merged. A character the ANSI page lacks encodes as "?".
TEST(CodePage, AnsiByteTextsRoundTripEveryByte) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const QString text = Unicode::AnsiToUnicode(all);
    EXPECT_EQ(text.size(), 256);
    EXPECT_EQ(Unicode::UnicodeToAnsi(text), all);
    EXPECT_EQ(Unicode::AnsiToUnicode("\x80\x9f"), u("€Ÿ"));
    EXPECT_EQ(Unicode::UnicodeToAnsi(u("語")), QByteArray("?"));
}

// Each sample, including NUL, "+", "-", "~", a backslash, line breaks and a character outside the
// BMP, must encode to 7-bit bytes and decode unchanged. The ASSERT stops on empty output, where
// the byte check would pass without checking anything.
TEST(CodePage, Utf7StaysBelow128) {
    const QString texts[] = {u("é"), u("語"), u("é語"), QString(QChar(0)) + u("&'+-~\\ \r\n"), u("😀 end ")};
    for (const QString& text : texts) {
        const QByteArray bytes = Unicode::ToUTF7(text);
        ASSERT_FALSE(bytes.isEmpty());
        for (char b : bytes)
            EXPECT_LT(uchar(b), 128);
        EXPECT_EQ(Unicode::FromUTF7(bytes), text);
    }
    EXPECT_EQ(Unicode::ToUTF8(u("é")), QByteArray("\xc3\xa9"));
    EXPECT_EQ(Unicode::FromUTF8("\xc3\xa9"), u("é"));
}

// The limit bounds how many bytes are examined: "ab" plus a two-byte sequence fails with 3 and
// passes with 4, and a limit of 0 always fails. Plain ASCII gives false, so a valid multi-byte
// sequence must be seen. A lone lead byte, a stray continuation or a broken continuation gives
// false.
TEST(CodePage, LooksLikeUtf8) {
    const struct {
        QByteArray bytes;
        int maximum;
        bool expected;
    } cases[] = {
        {"\xc3\xa9", 1024, true},
        {"\xa9\xc3", 1024, false},
        {"\xc3", 1024, false},
        {"\xe2\x41\x82", 1024, false},
        {"\xe2\x82\xac", 1024, true},
        {"plain ascii", 1024, false},
        {"\xc3\xa9", 0, false},
        {"ab\xc3\xa9", 3, false},
        {"ab\xc3\xa9", 4, true},
        {"\xfe\xff\xc3\xa9", 1024, true},
        {"\xe9t\xc3\xa9", 1024, false},
        {"\xe9tt\xc3\xa9", 1024, true},
        {"\xfc\x80\x80\x80\x80\x80", 1024, true},
        {"", 1024, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Unicode::LooksLikeUTF8(c.bytes, c.maximum), c.expected)
            << c.bytes.toHex().constData() << " / " << c.maximum;
}

TEST(CodePage, EscapeNonAscii) {
    EXPECT_EQ(Unicode::EscapeNonAscii(u("a\u00e9b\u8a9e\r\n{}\\")), u("a\\u00E9b\\u8A9E\r\n{}\\"));
    EXPECT_EQ(Unicode::EscapeNonAscii(QString(QChar(0x7F)) + QChar(0x80)),
              QString(QChar(0x7F)) + u("\\u0080"));
}

} // namespace
