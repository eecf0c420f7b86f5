#include "common/Language.h"
#include "common/Unicode.h"
#include "tests/support/TrevaTest.h"

#include <gtest/gtest.h>

namespace {

using Unicode::DecodeText;
using Unicode::DecodeTextWithNotes;
using Unicode::DetectorCandidate;

QString q(const char* s) {
    return QString::fromUtf8(s);
}

// Bytes written as text, one character per byte, as the service's texts arrive.
QString byteText(const QByteArray& bytes) {
    return Unicode::AnsiToUnicode(bytes);
}

const QByteArray Russian1251 = QByteArray::fromHex("cff0e8e2e5f2");    // "Привет"
const QByteArray RussianKoi8 = QByteArray::fromHex("f0d2c9d7c5d4");    // "Привет"
const QByteArray Greek1253 = QByteArray::fromHex("c5ebebdce4e1");      // "Ελλάδα"
const QByteArray ChineseGbk = QByteArray::fromHex("cbadb5c4d6d0cec4"); // "谁的中文"; starts like UTF-8

class TextDecodingTest : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        Language::ResetLanguageTable();
        Language::FillLanguageTable(1, 0, false);
    }
    void TearDown() override {
        Unicode::SetCharsetDetector({});
        Language::ResetLanguageTable();
        TrevaTest::TearDown();
    }

    // A detector that answers `candidates` and counts its calls.
    void detectorAnswers(QList<DetectorCandidate> candidates) {
        Unicode::SetCharsetDetector([this, candidates](const QByteArray&) {
            ++detectorCalls;
            return candidates;
        });
    }
    int detectorCalls = 0;
};

TEST_F(TextDecodingTest, CodePageOfALanguagePair) {
    const struct {
        const char* first;
        const char* second;
        int codePage;
    } cases[] = {
        {"", "", 0},       {"rus", "eng", 1251}, {"eng", "rus", 1251},    {"eng", "", 1252},
        {"", "rus", 1251}, {"ell", "rus", 1253}, {"deu-CH", "ell", 1253}, {"xyz", "rus", 0},
        {"eng", "xyz", 0}, {"bul", "", 1251},    {"chi", "eng", 936},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Unicode::GetCodePageForLanguagePair(c.first, c.second), c.codePage)
            << c.first << "/" << c.second;
}

TEST_F(TextDecodingTest, DeclaredCharsetDecides) {
    detectorAnswers({{1253, 255, 100}});
    EXPECT_EQ(DecodeText("eng", "deu", byteText(Russian1251), "windows-1251"), q("Привет"));
    EXPECT_EQ(DecodeText("eng", "deu", byteText(Russian1251), 1251), q("Привет"));
    EXPECT_EQ(DecodeText("eng", "deu", byteText(Russian1251), "1251"), q("Привет"));
    EXPECT_EQ(DecodeText("", "", byteText(RussianKoi8), "KOI8-R"), q("Привет"));
    EXPECT_EQ(DecodeText("", "", RussianKoi8, "koi8-r"), q("Привет"));     // bytes as they were downloaded
    EXPECT_EQ(DecodeText("rus", "eng", byteText(Russian1251), 12345), ""); // no such code page
    EXPECT_EQ(detectorCalls, 0);
}

TEST_F(TextDecodingTest, ExactUtf16IsNotConvertedButItsEscapesAreUndone) {
    // A text in Unicode already, as the archive stored it: its control characters escaped.
    const QString unicode = q("Привет [_1_] 中文 für");
    EXPECT_EQ(DecodeText("rus", "eng", unicode, "utf-16"), q("Привет \x01 中文 für"));
    // Only the exact lower-case name: otherwise a text that is Unicode already is not garbled
    // by a conversion.
    EXPECT_EQ(DecodeText("rus", "eng", unicode, "UTF-16"), q("Привет \x01 中文 für"));
    EXPECT_EQ(DecodeText("deu", "eng", q("fÃ¼r"), "utf-16"), q("fÃ¼r"));
}

TEST_F(TextDecodingTest, EmptyTextStaysEmpty) {
    detectorAnswers({{1251, 255, 100}});
    for (const QVariant& charset : {QVariant(QString()), QVariant("utf-8"), QVariant(0), QVariant(1251)})
        EXPECT_EQ(DecodeText("rus", "eng", QString(), charset), "");
    EXPECT_EQ(DecodeTextWithNotes("rus", "eng", QString(), ""), "");
}

TEST_F(TextDecodingTest, EscapesAreUndoneBeforeDecoding) {
    const QString text = byteText(Russian1251) + "[_0_][_31_][_9_]";
    EXPECT_EQ(DecodeText("", "", text, "windows-1251"), q("Привет\r\x1f[_9_]"));
}

TEST_F(TextDecodingTest, LanguagePairDecidesWithoutDeclaredCharset) {
    detectorAnswers({{1253, 255, 100}}); // never asked: the pair is known
    EXPECT_EQ(DecodeText("rus", "eng", byteText(Russian1251), ""), q("Привет"));
    EXPECT_EQ(DecodeText("eng", "rus", byteText(Russian1251), ""), q("Привет"));
    EXPECT_EQ(DecodeText("bul", "eng", byteText(Russian1251), ""), q("Привет"));
    EXPECT_EQ(DecodeText("ell", "rus", byteText(Greek1253), ""), q("Ελλάδα"));
    EXPECT_EQ(DecodeText("chi", "eng", byteText(ChineseGbk), ""), q("谁的中文")); // not taken for UTF-8
    // A first language the table lacks leaves the bytes as they are.
    EXPECT_EQ(DecodeText("xyz", "rus", byteText(Russian1251), ""), byteText(Russian1251));
    EXPECT_EQ(detectorCalls, 0);
}

TEST_F(TextDecodingTest, DetectorCandidatesAreAcceptedAbove180) {
    const QString text = byteText(Russian1251);
    const struct {
        QList<DetectorCandidate> candidates;
        const char* firstLanguage;
        QVariant charset;
        QString expected;
    } cases[] = {
        // Accepted: decoding ends with the candidate.
        {{{1251, 200, 100}}, "", "", q("Привет")},
        {{{1253, 180, 100}, {1251, 181, 100}}, "", "", q("Привет")},
        {{{0, 255, 100}, {-1, 255, 100}, {1251, 181, 100}}, "", "", q("Привет")},
        // Exactly 180 is not enough: the language pair is used instead.
        {{{1253, 180, 100}}, "rus", 0, q("Привет")},
        {{{1253, 180, 100}}, "", "", text},
        // No candidates at all: the language pair too.
        {{}, "rus", 0, q("Привет")},
        {{}, "", "", text},
        // Only candidates without a code page: the text stays as it came.
        {{{0, 255, 100}}, "rus", -1, text},
    };
    for (const auto& c : cases) {
        detectorAnswers(c.candidates);
        EXPECT_EQ(DecodeText(c.firstLanguage, "", text, c.charset), c.expected)
            << c.candidates.size() << " candidates, language " << c.firstLanguage;
    }
}

TEST_F(TextDecodingTest, UnmeasuredUnicodeCandidatesAreAccepted) {
    const QByteArray utf8 = q("Grüße, Привет").toUtf8();
    detectorAnswers({{65001, -1, -1}});
    EXPECT_EQ(DecodeText("", "", byteText(utf8), ""), q("Grüße, Привет"));
    detectorAnswers({{65001, -1, 50}, {1251, 200, 100}});
    EXPECT_EQ(DecodeText("", "", byteText(Russian1251), ""), q("Привет"));
}

TEST_F(TextDecodingTest, TextWrittenInUtf8IsDecodedAsUtf8WhateverItWasDeclaredAs) {
    const QByteArray utf8 = q("Привет, Grüße").toUtf8();
    EXPECT_EQ(DecodeText("rus", "eng", byteText(utf8), ""), q("Привет, Grüße"));
    EXPECT_EQ(DecodeText("eng", "deu", byteText(utf8), "windows-1252"), q("Привет, Grüße"));
    EXPECT_EQ(DecodeText("eng", "deu", byteText(utf8), "UTF-8"), q("Привет, Grüße"));
    // With no detector and no pair, only the UTF-8 test remains.
    detectorAnswers({});
    EXPECT_EQ(DecodeText("", "", byteText(utf8), ""), q("Привет, Grüße"));
    EXPECT_EQ(DecodeText("", "", byteText("plain [_1_]"), ""), q("plain \x01"));
}

TEST_F(TextDecodingTest, IcuDetectorRecognisesUtf8) {
    const QByteArray utf8 = q("Переводчики спрашивают друг друга о терминах и выражениях. "
                              "Übersetzer fragen einander nach Begriffen und Wendungen.")
                                .toUtf8();
    const QList<DetectorCandidate> candidates = Unicode::DetectEncodings(utf8);
    ASSERT_FALSE(candidates.isEmpty());
    EXPECT_EQ(candidates.first().CodePage, 65001);
    EXPECT_GT(candidates.first().Confidence, 180);
    EXPECT_LE(candidates.first().Confidence, 255);
    EXPECT_EQ(DecodeText("", "", byteText(utf8), ""), QString::fromUtf8(utf8));
}

TEST_F(TextDecodingTest, NotesAreDecodedEachByItsOwnMarker) {
    const QString separator = Unicode::NoteSeparator();
    ASSERT_EQ(separator, "\n\n" + QString(50, '-') + "\nNote added at");
    const QString text = byteText(Russian1251) + separator + byteText(" 10:00 [[]] " + Russian1251) +
                         separator + byteText(" 11:00 [[utf-8]] " + q("Grüße, 中文").toUtf8());
    const QString expected =
        q("Привет") + separator + q(" 10:00  Привет") + separator + q(" 11:00  Grüße, 中文");
    EXPECT_EQ(DecodeTextWithNotes("rus", "eng", text, "windows-1251"), expected);
    EXPECT_EQ(DecodeTextWithNotes("rus", "eng", Unicode::UnicodeToAnsi(text), "windows-1251"), expected);
    // Without notes it is DecodeText with the markers removed.
    EXPECT_EQ(DecodeTextWithNotes("rus", "eng", byteText(Russian1251 + "[[]]"), ""), q("Привет"));
}

} // namespace
