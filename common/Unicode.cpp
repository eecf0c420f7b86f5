/*
 * Converts between Unicode and Windows code pages, charset names and byte texts, which are
 * QStrings whose characters each hold one byte read as Windows-1252. The 1252 path uses the
 * built-in table and needs no converter; every other page goes through ICU converters that are
 * cached per thread. Setting values are stored in one of two saving modes, UTF-7 bytes or UTF-16LE
 * bytes, each carried as a byte text. The shared `savingMode` starts at 0 until
 * DetermineSavingMode sets it, and EncodeSettingValue and DecodeSettingValue follow it. DecodeText
 * picks a code page from the declared charset, from detector guesses or from a language pair, then
 * prefers a UTF-8 reading. DecodeTextWithNotes decodes each appended note on its own.
 */
#include "common/Unicode.h"

#include "common/DOM_XML_parser.h"
#include "common/Language.h"
#include "common/SettingsWrites.h"
#include "common/StringsFunctions.h"
#include "common/Variables.h"

#include <QLocale>
#include <QStringDecoder>

#include <unicode/ucnv.h>
#include <unicode/ucsdet.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>

namespace Unicode {

// ---- Code pages and setting values ----

namespace {

// Windows-1252 bytes 0x80 to 0x9F; the five bytes it leaves undefined keep their
// C1 control character, as the platform's own conversion does.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The page that UnicodeToMultiByte uses when a numeric designation resolves to 0.
constexpr int SystemAnsiCodePage = 1252;

// ASCII and U+00A0..U+00FF map to the byte of the same value; any other character is searched in
// the table, where index i gives byte 0x80 + i. The undefined bytes are kept as their C1
// character, so each of the 256 bytes has exactly one character.
std::optional<char> ansiByte(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return char(u);
    for (int i = 0; i < 32; ++i)
        if (Cp1252High[i] == u)
            return char(0x80 + i);
    return std::nullopt;
}

// False when some character has no byte in 1252.
bool unicodeToAnsiExact(const QString& text, QByteArray* bytes) {
    // Character i becomes byte i. On false the buffer is left partly written, and every caller
    // then discards it.
    bytes->resize(text.size());
    char* out = bytes->data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto byte = ansiByte(text[i]);
        if (!byte)
            return false;
        out[i] = *byte;
    }
    return true;
}

// One code page with its lowercase charset names; CodePageFromCharsetName compares the lowered
// input to each name exactly.
struct CharsetNames {
    int codePage;
    std::initializer_list<const char*> names;
};

// Charset names as web pages and mail declare them; earlier rows win.
const CharsetNames CharsetTable[] = {
    {708, {"asmo-708"}},
    {720, {"dos-720"}},
    {1256, {"windows-1256"}},
    {28596, {"iso-8859-6", "arabic", "iso-ir-127", "iso_8859-6", "ecma-114", "csisolatinarabic"}},
    {28594, {"iso-8859-4", "iso_8859-4", "iso_8859-4:1988", "iso-ir-110", "14", "latin4"}},
    {1257, {"windows-1257"}},
    {28592,
     {"iso-8859-2", "csisolatin2", "iso-ir-101", "iso8859-2", "iso_8859-2", "iso_8859-2:1987", "l2",
      "latin2"}},
    {852, {"ibm852", "cp852", "852", "cspcp852"}},
    {1250, {"windows-1250", "x-cp1250"}},
    {936, {"gb2312", "chinese", "csgb2312", "csiso58gb231280", "gb_2312-80", "iso-ir-58", "gbk"}},
    {52936, {"hz-gb-2312"}},
    {950, {"big5", "csbig5", "x-x-big5"}},
    {28595, {"iso-8859-5", "csisolatincyrillic", "cyrillic", "iso-ir-144", "iso_8859-5:1988"}},
    {866, {"ibm866", "cp866", "866", "csibm866"}},
    {20866, {"cskoi8r", "koi8-r", "koi"}},
    {1251, {"windows-1251", "x-cp1251"}},
    {28597,
     {"iso-8859-7", "iso_8859-7:1987", "iso-ir-126", "iso_8859-7", "elot_928", "ecma-118", "greek", "greek8",
      "csisolatingreek"}},
    {1253, {"windows-1253"}},
    {28598,
     {"iso-8859-8", "csisolatinhebrew", "hebrew", "iso-ir-138", "iso_8859-8", "iso_8859-8:1988", "visual",
      "iso-8859-8 visual"}},
    {1255, {"windows-1255"}},
    {51932,
     {"euc-jp", "cseucpkdfmtjapanese", "extended_unix_code_packed_format_for_japanese", "x-euc", "x-euc-jp",
      "code_jpn_euc"}},
    {932,
     {"shift-jis", "shift_jis", "ms_kanji", "csshiftjis", "x-ms-cp932", "x-sjis", "cswindows31j", "sjis"}},
    {50220, {"iso-2022-jp"}},
    {50221, {"csiso2022jp"}},
    {949,
     {"euc-kr", "cseuckr", "csksc56011987", "iso-ir-149", "korean", "ks-c-5601", "ks-c-5601-1987",
      "ks_c_5601", "ks_c_5601-1987", "ks_c_5601-1989", "ksc-5601", "ksc5601", "ksc_5601"}},
    {50225, {"iso-2022-kr", "csiso2022kr"}},
    {28593, {"iso-8859-3"}},
    {874, {"iso-8859-11", "windows-874"}},
    {1254, {"windows-1254"}},
    {28599, {"iso-8859-9", "csisolatin5", "iso_8859-9", "iso_8859-9:1989", "iso-ir-148", "15", "latin5"}},
    {21866, {"koi8-u"}},
    {65000, {"utf-7", "csunicode11utf7", "unicode-1-1-utf-7", "x-unicode-2-0-utf-7"}},
    {65001, {"utf-8", "unicode-1-1-utf-8", "unicode-2-0-utf-8", "x-unicode-2-0-utf-8"}},
    {1258, {"windows-1258"}},
    {1252, {"iso-8859-1",
            "windows-1252",
            "ansi_x3.4-1968",
            "ansi_x3.4-1986",
            "ascii",
            "cp367",
            "cp819",
            "csascii",
            "ibm367",
            "ibm819",
            "iso-ir-100",
            "iso646-us",
            "iso-ir-6",
            "iso8859-1",
            "iso_646.irv:1991",
            "iso_8859-1",
            "iso_8859-1:1987",
            "latin1",
            "us",
            "us-ascii",
            "x-ansi"}},
    {0, {"cp_acp"}},
    {1, {"cp_oemcp"}},
    {2, {"cp_maccp"}},
    {3, {"cp_thread_acp"}},
    {42, {"cp_symbol"}},
};

// ICU's name for a Windows code page. Pages whose ICU name is not simply
// "windows-N" or "ibm-N" are listed; an empty result means no converter.
QByteArray icuConverterName(int codePage) {
    // The pseudo pages that the charset table gives to "cp_acp" and "cp_thread_acp" (0 and 3)
    // convert as windows-1252.
    switch (codePage) {
    case 0:
    case 3:
        return "windows-1252";
    case 1:
        return "ibm-850";
    case 2:
    case 10000:
        return "macintosh";
    case 42: // the symbol page has no converter
        return {};
    case 708:
        return "ASMO-708";
    case 20127:
        return "US-ASCII";
    case 20866:
        return "KOI8-R";
    case 21866:
        return "KOI8-U";
    case 50220:
    case 50221:
        return "ISO-2022-JP";
    case 50225:
        return "ISO-2022-KR";
    case 51932:
        return "EUC-JP";
    case 52936:
        return "HZ-GB-2312";
    case 65000:
        return "UTF-7";
    case 65001:
        return "UTF-8";
    default:
        break;
    }
    // ISO pages are numbered in sequence: 28596 gives "ISO-8859-6" and 28605 gives "ISO-8859-15".
    if (codePage >= 28591 && codePage <= 28605)
        return "ISO-8859-" + QByteArray::number(codePage - 28590);
    // Page 0 was handled above, so only negative pages reach this and get no name.
    if (codePage <= 0)
        return {};
    // The first name that ICU knows as an alias wins. For example, 852 gives "windows-852" when
    // ICU knows that name, else "ibm-852", else nothing.
    for (const char* prefix : {"windows-", "ibm-"}) {
        const QByteArray name = prefix + QByteArray::number(codePage);
        UErrorCode status = U_ZERO_ERROR;
        if (ucnv_countAliases(name.constData(), &status) > 0 && U_SUCCESS(status))
            return name;
    }
    return {};
}

// Lets unique_ptr release ICU converters with ucnv_close.
struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// Returns null when the page has no name or ICU cannot open it; callers treat null as "no
// conversion" and return empty.
Converter openConverter(int codePage) {
    const QByteArray name = icuConverterName(codePage);
    if (name.isEmpty())
        return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(name.constData(), &status));
    if (U_FAILURE(status))
        return nullptr;
    // Like the platform's conversion: best-fit mappings, and "?" for a character that
    // the page lacks. UTF forms keep ICU's own replacement character.
    ucnv_setFallback(converter.get(), true);
    // UTF-7 and UTF-8 can encode every character, so they keep ICU's default substitution.
    if (codePage != 65000 && codePage != 65001) {
        status = U_ZERO_ERROR;
        ucnv_setSubstChars(converter.get(), "?", 1, &status);
    }
    return converter;
}

// One converter per code page and thread, opened at its first use and reset before each: lists
// decode thousands of short texts, and opening a converter costs more than converting one.
UConverter* converterFor(int codePage) {
    // Null converters are cached too, so a page without a converter is not looked up again on this
    // thread. The reset clears any state that the previous text left behind.
    thread_local std::unordered_map<int, Converter> converters;
    auto found = converters.find(codePage);
    if (found == converters.end())
        found = converters.emplace(codePage, openConverter(codePage)).first;
    if (found->second)
        ucnv_reset(found->second.get());
    return found->second.get();
}

// `text` in the bytes of `converter`; none where the conversion fails.
std::optional<QByteArray> fromUChars(UConverter* converter, const QString& text) {
    UErrorCode status = U_ZERO_ERROR;
    const auto* source = reinterpret_cast<const UChar*>(text.utf16());
    // Preflight with a null target: ICU reports the needed length together with
    // U_BUFFER_OVERFLOW_ERROR, which is expected here; any other failure gives up.
    const int32_t needed = ucnv_fromUChars(converter, nullptr, 0, source, int32_t(text.size()), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return std::nullopt;
    QByteArray bytes(needed, Qt::Uninitialized);
    status = U_ZERO_ERROR;
    // The preflight leaves converter state behind, so the real pass must start from a reset
    // converter or stateful encodings would differ.
    ucnv_reset(converter);
    ucnv_fromUChars(converter, bytes.data(), needed, source, int32_t(text.size()), &status);
    if (U_FAILURE(status))
        return std::nullopt;
    return bytes;
}

// Empty both when there is no converter and when conversion fails, which cannot be told apart from
// an empty input.
QByteArray fromUnicode(int codePage, const QString& text) {
    UConverter* converter = converterFor(codePage);
    if (converter == nullptr)
        return {};
    return fromUChars(converter, text).value_or(QByteArray());
}

QString toUnicode(int codePage, const QByteArray& bytes) {
    UConverter* converter = converterFor(codePage);
    if (converter == nullptr)
        return {};
    // At most one UTF-16 unit per byte, plus room for a converter that expands.
    QString text(bytes.size() * 2 + 1, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    // ICU writes at most the buffer size; the result is then cut to the length that was actually
    // produced. Any failure returns empty.
    const int32_t length =
        ucnv_toUChars(converter, reinterpret_cast<UChar*>(text.data()), int32_t(text.size()),
                      bytes.constData(), int32_t(bytes.size()), &status);
    if (U_FAILURE(status))
        return {};
    text.truncate(length);
    return text;
}

// Rounds a half to the even neighbour, as the platform's numeric conversions do; a
// number beyond the code page range counts as 0.
int roundedCodePage(double number) {
    // Under the default rounding mode, nearbyint rounds 1252.5 to 1252 and 1253.5 to 1254. NaN,
    // infinity and values outside int all give page 0.
    const double rounded = std::nearbyint(number);
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<int>::min() ||
        rounded > std::numeric_limits<int>::max())
        return 0;
    return int(rounded);
}

// Text designations are read first as a number and only otherwise as a charset name.
bool isTextDesignation(const QVariant& codePage) {
    const int type = codePage.typeId();
    return type == QMetaType::QString || type == QMetaType::QByteArray || type == QMetaType::QChar;
}

// The code page and whether it came from a charset name.
std::pair<int, bool> resolve(const QVariant& codePage) {
    // " 1252 " gives {1252, false}, "UTF-8" gives {65001, true} and "bogus" gives {0, true}. A
    // non-text variant that does not convert to a number gives {0, false}.
    if (isTextDesignation(codePage)) {
        const QString text = codePage.toString();
        bool ok = false;
        const double number = QLocale::c().toDouble(text.trimmed(), &ok);
        if (ok)
            return {roundedCodePage(number), false};
        return {CodePageFromCharsetName(text), true};
    }
    bool ok = false;
    const double number = codePage.toDouble(&ok);
    return {ok ? roundedCodePage(number) : 0, false};
}

// Each UTF-16 unit becomes its low byte and then its high byte, read back through the 1252
// mapping. "A" gives the two characters 'A' and U+0000, so the length doubles.
QString utf16LeBytesAsText(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (QChar c : text) {
        bytes += char(c.unicode() & 0xFF);
        bytes += char(c.unicode() >> 8);
    }
    return AnsiToUnicode(bytes);
}

// An odd last byte forms no character and is dropped.
std::optional<QString> textFromUtf16LeByteText(const QString& byteText) {
    // The inverse of utf16LeBytesAsText. It fails when a character has no 1252 byte, which means
    // the text was never a byte text.
    QByteArray bytes;
    if (!unicodeToAnsiExact(byteText, &bytes))
        return std::nullopt;
    QString text;
    text.reserve(bytes.size() / 2);
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        text += QChar(char16_t(uchar(bytes[i]) | (uchar(bytes[i + 1]) << 8)));
    return text;
}

// 0 stores settings as UTF-7 bytes and 1 as UTF-16LE bytes. It stays 0 until DetermineSavingMode
// runs or ResetSavingMode is called.
quint8 savingMode = 0;

const QString SettingsSectionGeneral = QStringLiteral("General");
const QString SavingModeName = QStringLiteral("SavingMode");

} // namespace

// Each byte becomes one character: bytes 0x80..0x9F go through the table and the rest keep their
// value, so 0xE9 gives U+00E9. UnicodeToAnsi reverses this for every byte.
QString AnsiToUnicode(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar b = uchar(bytes[i]);
        text[i] = QChar(b >= 0x80 && b < 0xA0 ? Cp1252High[b - 0x80] : char16_t(b));
    }
    return text;
}

// Only characters U+0080..U+009F are remapped; characters above U+00FF pass through unchanged.
QString ByteTextToUnicode(QString byteText) {
    for (QChar& c : byteText) {
        const char16_t b = c.unicode();
        if (b >= 0x80 && b < 0xA0)
            c = QChar(Cp1252High[b - 0x80]);
    }
    return byteText;
}

// One byte per UTF-16 unit; a character without a 1252 byte becomes '?'.
QByteArray UnicodeToAnsi(const QString& text) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        bytes[i] = ansiByte(text[i]).value_or('?');
    return bytes;
}

// Rows are searched in table order, so an earlier row wins. An unknown or empty name gives 0, and
// the pseudo names give 0, 1, 2, 3 or 42.
int CodePageFromCharsetName(const QString& charsetName) {
    const QString lowered = charsetName.toLower();
    for (const CharsetNames& row : CharsetTable)
        for (const char* name : row.names)
            if (lowered == QLatin1String(name))
                return row.codePage;
    return 0;
}

int ResolveCodePage(const QVariant& codePage) {
    return resolve(codePage).first;
}

// A charset name that resolves to 0 (unknown, or "cp_acp") uses the built-in mapping with '?'. A
// numeric or unparseable 0 instead goes through the ICU 1252 converter with best-fit fallback.
// Empty text returns empty before any converter is opened.
QByteArray UnicodeToMultiByte(const QVariant& codePage, const QString& text) {
    const auto [page, fromName] = resolve(codePage);
    if (page == 0 && fromName)
        return UnicodeToAnsi(text);
    if (text.isEmpty())
        return {};
    return fromUnicode(page == 0 ? SystemAnsiCodePage : page, text);
}

// Characters that the charset cannot hold become decimal character references such as "&#8364;",
// so the page keeps them. An unknown charset, or any ICU failure, gives UTF-8 instead.
QByteArray HtmlBytes(const QString& charset, const QString& html) {
    UErrorCode status = U_ZERO_ERROR;
    // An empty name would open the system's default converter.
    Converter converter(charset.isEmpty() ? nullptr : ucnv_open(charset.toLatin1().constData(), &status));
    if (!converter || U_FAILURE(status))
        return html.toUtf8();
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_ESCAPE, UCNV_ESCAPE_XML_DEC, nullptr, nullptr,
                          &status);
    if (U_FAILURE(status))
        return html.toUtf8();
    // A document names UTF-16 or UTF-32 in no byte a reader could read before knowing the encoding:
    // the file begins with its byte-order mark, as the page came, or it reads as another.
    const UConverterType type = ucnv_getType(converter.get());
    const bool marked = type == UCNV_UTF16_BigEndian || type == UCNV_UTF16_LittleEndian ||
                        type == UCNV_UTF32_BigEndian || type == UCNV_UTF32_LittleEndian;
    // Only the UTF-16 and UTF-32 converter types get U+FEFF in front of the page.
    if (std::optional<QByteArray> bytes = fromUChars(converter.get(), marked ? QChar(0xFEFF) + html : html))
        return *std::move(bytes);
    return html.toUtf8();
}

// Empty bytes give empty text. Page 0 (an unknown name, numeric 0 or an unparseable value) uses
// the built-in 1252 mapping; a page without a converter gives empty.
QString MultiByteToUnicode(const QVariant& codePage, const QByteArray& bytes) {
    if (bytes.isEmpty())
        return {};
    const int page = ResolveCodePage(codePage);
    if (page == 0)
        return AnsiToUnicode(bytes);
    return toUnicode(page, bytes);
}

QByteArray ToUTF8(const QString& text) {
    return UnicodeToMultiByte(65001, text);
}
QString FromUTF8(const QByteArray& bytes) {
    return MultiByteToUnicode(65001, bytes);
}
QByteArray ToUTF7(const QString& text) {
    return UnicodeToMultiByte(65000, text);
}
QString FromUTF7(const QByteArray& bytes) {
    return MultiByteToUnicode(65000, bytes);
}

// Scans at most `maximumCount` bytes and skips ASCII, 0xFE and 0xFF. It returns true at the first
// lead byte whose continuation bytes are all in 0x80..0xBF. It returns false at a stray
// continuation byte, at a sequence that would reach the window's end, or when no sequence is
// found. A malformed sequence is stepped over. For example, C3 A9 gives true, while 41 42 and A9
// give false.
bool LooksLikeUTF8(const QByteArray& bytes, int maximumCount) {
    if (maximumCount <= 0)
        return false;
    const qsizetype n = std::min<qsizetype>(maximumCount, bytes.size());
    qsizetype i = 0;
    while (i < n) {
        const uchar b = uchar(bytes[i]);
        int following = 0;
        if (b < 0x80 || b >= 0xFE) {
            ++i;
            continue;
        }
        if (b <= 0xBF)
            return false;
        following = b <= 0xDF ? 1 : b <= 0xEF ? 2 : b <= 0xF7 ? 3 : b <= 0xFB ? 4 : 5;
        if (i + following >= n)
            return false;
        bool wellFormed = true;
        for (int k = 1; k <= following; ++k) {
            const uchar c = uchar(bytes[i + k]);
            wellFormed = wellFormed && c >= 0x80 && c <= 0xBF;
        }
        if (wellFormed)
            return true;
        i += following + 1;
    }
    return false;
}

QString EscapeNonAscii(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c.unicode() <= 0x7F)
            out += c;
        else
            out += QLatin1String("\\u") + QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0');
    }
    return out;
}

quint8 SavingMode() {
    return savingMode;
}

void ResetSavingMode() {
    savingMode = 0;
}

// The '&' characters are escaped before NUL, so the "&0" that a NUL becomes is not escaped again:
// "a&b" plus NUL gives "a&'b&0".
QString EscapeSettingText(const QString& text) {
    QString out = text;
    out.replace(QLatin1Char('&'), QLatin1String("&'"));
    out.replace(QChar(0), QLatin1String("&0"));
    return out;
}

// Unescapes in reverse order: "&'0" gives "&0" and is not mistaken for a NUL, and "&'&0" gives '&'
// followed by NUL.
QString UnescapeSettingText(const QString& text) {
    QString out = text;
    out.replace(QLatin1String("&0"), QString(QChar(0)));
    out.replace(QLatin1String("&'"), QLatin1String("&"));
    return out;
}

// Mode 0 appends a space that DecodeSettingValue chops again, then carries the UTF-7 bytes as a
// byte text. Mode 1 carries UTF-16LE bytes, which doubles the length.
QString EncodeSettingValue(const QString& text) {
    if (savingMode == 0)
        return EscapeSettingText(AnsiToUnicode(ToUTF7(text + QLatin1Char(' '))));
    return EscapeSettingText(utf16LeBytesAsText(text));
}

// A value whose characters are not all 1252 bytes cannot be mode-0 data and decodes to empty. A
// failed mode-1 decode also gives empty.
QString DecodeSettingValue(const QString& text) {
    const QString unescaped = UnescapeSettingText(text);
    if (savingMode == 0) {
        QByteArray bytes;
        if (!unicodeToAnsiExact(unescaped, &bytes))
            return {};
        QString decoded = FromUTF7(bytes);
        if (decoded.endsWith(QLatin1Char(' ')))
            decoded.chop(1);
        return decoded;
    }
    return textFromUtf16LeByteText(unescaped).value_or(QString());
}

// Writes through the test-setting path and reads the value straight back, so the store's handling
// of the characters shows in the result.
QString TestSettingRoundTrip(const QString& text) {
    Variables::SaveTestSetting(QStringLiteral("test"), QStringLiteral("test"), text);
    return Variables::GetTestSetting(QStringLiteral("test"), QStringLiteral("test"), QString());
}

// Unless `forceTest` is set, a stored marker decides the mode: a marker of U+0001 in either
// reading gives mode 1, and any other non-empty marker gives mode 0. Without a marker, the probe's
// round trip picks the first mode that works and saves it as the marker. If neither mode survives,
// `savingMode` keeps its value and no marker is written.
void DetermineSavingMode(bool forceTest) {
    if (!forceTest) {
        const QString marker =
            Variables::GetSetting(Variables::SettingText, SettingsSectionGeneral, SavingModeName, QString())
                .toString();
        if (!marker.isEmpty()) {
            // A marker written in mode 1 does not decode as mode 0, which is the mode at
            // this point; read it once more as mode-1 data so that such a store keeps
            // its mode instead of misreading every setting from here on.
            const QString raw = Variables::GetTestSetting(SettingsSectionGeneral, SavingModeName, QString());
            const bool modeOne = marker == QString(QChar(1)) ||
                                 textFromUtf16LeByteText(UnescapeSettingText(raw)) == QString(QChar(1));
            savingMode = modeOne ? 1 : 0;
            return;
        }
    }
    // The probe mixes characters below and above U+0100, repeats included; a mode is chosen only
    // when every one of them comes back unchanged.
    static const char16_t TestCharacters[] = {0x0000, 0x0002, 0x00FF, 0x00FE, 0x0085, 0x008C, 0x00FF, 0xC518,
                                              0x75AA, 0x3A98, 0x1F40, 0x37B2, 0xFE4C, 0xFA00, 0x00FF};
    const QString test(reinterpret_cast<const QChar*>(TestCharacters), std::size(TestCharacters));

    // An empty UTF-7 result means no converter was available, and only the UTF-16LE mode is tried.
    const QByteArray utf7 = ToUTF7(test);
    if (!utf7.isEmpty()) {
        const QString back = TestSettingRoundTrip(EscapeSettingText(AnsiToUnicode(utf7)));
        QByteArray bytes;
        if (unicodeToAnsiExact(back, &bytes) && UnescapeSettingText(FromUTF7(bytes)) == test) {
            savingMode = 0;
            SettingsWrites::Note(
                Variables::SaveSetting(SettingsSectionGeneral, SavingModeName, QString(QChar(0))));
            return;
        }
    }
    // The UTF-16LE mode is tried only when the UTF-7 bytes did not come back intact.
    const QString back = TestSettingRoundTrip(EscapeSettingText(utf16LeBytesAsText(test)));
    if (textFromUtf16LeByteText(UnescapeSettingText(back)) == test) {
        savingMode = 1;
        SettingsWrites::Note(
            Variables::SaveSetting(SettingsSectionGeneral, SavingModeName, QString(QChar(1))));
    }
}

// ---- Text decoding ----

namespace {

// ICU rates its guesses from 0 to 100; the decoder's scale runs to 255 and accepts a
// guess above 180, which ICU's 71 and up reach.
constexpr double IcuConfidenceScale = 255.0 / 100.0;
constexpr int AcceptedConfidence = 180;
constexpr int UTF7 = 65000;
constexpr int UTF8 = 65001;
// Only so many bytes are looked at to tell whether a text is written in UTF-8.
constexpr int UTF8TestLength = 1024;

// ICU's names for encodings that the charset-name table does not hold.
int codePageOfDetectorName(const QString& name) {
    // ICU reports these names, which the charset table lacks; every other name goes through the
    // table, and an unknown one gives 0.
    const QString lowered = name.toLower();
    if (lowered == QLatin1String("gb18030"))
        return 936;
    if (lowered == QLatin1String("iso-8859-8-i"))
        return 28598;
    return CodePageFromCharsetName(lowered);
}

// Each ICU match becomes a candidate with its code page (0 when the name is unknown) and its
// scaled confidence. DocPercent is -1, so DecodeText never counts an ICU candidate as an
// unmeasured Unicode guess.
QList<DetectorCandidate> icuDetect(const QByteArray& bytes) {
    // One detector for the whole run, on the user-interface thread only; a failed
    // creation is tried again at the next call.
    static UCharsetDetector* detector = nullptr;
    UErrorCode status = U_ZERO_ERROR;
    if (detector == nullptr) {
        detector = ucsdet_open(&status);
        if (U_FAILURE(status)) {
            detector = nullptr;
            return {};
        }
    }
    // A failure of setText stays in `status`; detectAll then fails too, and the check below
    // catches both.
    ucsdet_setText(detector, bytes.constData(), int32_t(bytes.size()), &status);
    int32_t count = 0;
    const UCharsetMatch** matches = ucsdet_detectAll(detector, &count, &status);
    QList<DetectorCandidate> candidates;
    if (U_FAILURE(status) || matches == nullptr)
        return candidates;
    for (int32_t i = 0; i < count; ++i) {
        UErrorCode matchStatus = U_ZERO_ERROR;
        const char* name = ucsdet_getName(matches[i], &matchStatus);
        const int32_t confidence = ucsdet_getConfidence(matches[i], &matchStatus);
        if (U_FAILURE(matchStatus) || name == nullptr)
            continue;
        candidates.append({codePageOfDetectorName(QString::fromLatin1(name)),
                           int(std::lround(confidence * IcuConfidenceScale)), -1});
    }
    return candidates;
}

// Holds the replacement detector that SetCharsetDetector sets; while it is empty, DetectEncodings
// uses ICU.
CharsetDetector& charsetDetector() {
    static CharsetDetector detector;
    return detector;
}

// The bytes of a byte text; nothing when a character has no byte, i.e. the text is
// Unicode already and converting it would garble it.
std::optional<QByteArray> bytesOf(const QString& byteText) {
    // The byte mapping is one to one: a text is bytes when each character has its byte.
    QByteArray bytes;
    if (!unicodeToAnsiExact(byteText, &bytes))
        return std::nullopt;
    return bytes;
}

// A byte text is decoded with the page; a text that holds a character without a 1252 byte is
// returned unchanged.
QString convert(const QVariant& codePage, const QString& byteText) {
    const std::optional<QByteArray> bytes = bytesOf(byteText);
    return bytes ? MultiByteToUnicode(codePage, *bytes) : byteText;
}

// A text that reads as UTF-8 (a multi-byte sequence early on, and valid throughout)
// is UTF-8 whatever it was declared as; a text in a double-byte code page fails the
// second test.
std::optional<QString> asUTF8(const QString& byteText) {
    // Uses the UTF-8 result only when the first 1024 bytes look like UTF-8 and the whole text
    // decodes without error.
    const std::optional<QByteArray> bytes = bytesOf(byteText);
    if (!bytes || !LooksLikeUTF8(*bytes, UTF8TestLength))
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString decoded = decoder.decode(*bytes);
    if (decoder.hasError())
        return std::nullopt;
    return decoded;
}

// Detect means the charset names no usable page, LanguagePair takes the page from the two
// languages, and Declared uses the charset as given.
enum class Way { Detect, LanguagePair, Declared };

bool isText(const QVariant& value) {
    return value.typeId() == QMetaType::QString;
}

} // namespace

// Both languages empty give 0. An empty language counts as 1252, and the first language's page
// wins unless it is 1252. So ("", X) gives X's page, and a first language with page 1251 gives
// 1251 whatever the second language is.
int GetCodePageForLanguagePair(const QString& firstLanguage, const QString& secondLanguage) {
    if (firstLanguage.isEmpty() && secondLanguage.isEmpty())
        return 0;
    const auto codePage = [](const QString& language) {
        return language.isEmpty() ? 1252 : Language::GetCodePageForLocaleName(language);
    };
    const int first = codePage(firstLanguage);
    return first != 1252 ? first : codePage(secondLanguage);
}

QList<DetectorCandidate> DetectEncodings(const QByteArray& bytes) {
    const CharsetDetector& detector = charsetDetector();
    return detector ? detector(bytes) : icuDetect(bytes);
}

void SetCharsetDetector(CharsetDetector detector) {
    charsetDetector() = std::move(detector);
}

QString DecodeText(const QString& firstLanguage, const QString& secondLanguage, const QString& text,
                   const QVariant& charset) {
    if (text.isEmpty())
        return {};
    // An archive stores control characters escaped, whatever the text's charset: a text already
    // in Unicode is unescaped too, or it would read differently after a restart.
    const QString unescaped = DOM_XML_parser::DecodeInvalidXMLChars(text);
    // Only the exact, case-sensitive string "utf-16" marks the text as Unicode already, so it is
    // only unescaped.
    if (isText(charset) && charset.toString() == QLatin1String("utf-16"))
        return unescaped;

    // An empty string charset means Detect without languages and LanguagePair with them; any other
    // string is Declared. A non-string charset is Declared only when it is numeric and above 0.
    Way way = Way::Declared;
    if (isText(charset)) {
        if (charset.toString().isEmpty())
            way = firstLanguage.isEmpty() && secondLanguage.isEmpty() ? Way::Detect : Way::LanguagePair;
    } else {
        bool numeric = false;
        const double value = charset.toDouble(&numeric);
        if (!numeric || value <= 0)
            way = Way::Detect;
    }

    QVariant codePage = charset;
    if (way == Way::Detect) {
        const std::optional<QByteArray> bytes = bytesOf(unescaped);
        const QList<DetectorCandidate> candidates =
            bytes ? DetectEncodings(*bytes) : QList<DetectorCandidate>();
        // No candidates at all falls back to the language pair. Candidates whose page is 0 or
        // below are skipped; any other candidate that is not accepted also selects the language
        // pair.
        bool pairMarked = candidates.isEmpty();
        for (const DetectorCandidate& candidate : candidates) {
            if (candidate.CodePage <= 0)
                continue;
            const bool unmeasuredUnicode = (candidate.CodePage == UTF8 || candidate.CodePage == UTF7) &&
                                           candidate.Confidence == -1 && candidate.DocPercent == -1;
            // A guess with both measures at -1 can only come from a replacement detector.
            // Candidates exist only when `bytes` was obtained, so dereferencing it is sound here.
            if (unmeasuredUnicode || candidate.Confidence > AcceptedConfidence)
                return MultiByteToUnicode(candidate.CodePage, *bytes);
            pairMarked = true;
        }
        if (pairMarked)
            way = Way::LanguagePair;
        else if (!isText(charset))
            codePage = 0; // nothing usable detected: the text stays as it came
    }
    if (way == Way::LanguagePair)
        codePage = GetCodePageForLanguagePair(firstLanguage, secondLanguage);

    QString result = unescaped;
    // A string code page that is still empty (detection found only unusable pages) leaves the text
    // as it came. A numeric 0 decodes through the built-in mapping, which gives the same
    // characters.
    if (!(isText(codePage) && codePage.toString().isEmpty()))
        result = convert(codePage, unescaped);
    const bool declaredUTF8 = way == Way::Declared && isText(charset) &&
                              charset.toString().compare(QLatin1String("utf-8"), Qt::CaseInsensitive) == 0;
    // Text declared as UTF-8 was already converted as UTF-8. Any other text that reads as UTF-8
    // replaces the result, whatever page was chosen.
    if (!declaredUTF8) {
        if (const std::optional<QString> utf8 = asUTF8(unescaped))
            result = *utf8;
    }
    return result;
}

QString DecodeText(const QString& firstLanguage, const QString& secondLanguage, const QByteArray& bytes,
                   const QVariant& charset) {
    // Bytes first become a byte text, one character per byte, so both overloads decode the same
    // way.
    return DecodeText(firstLanguage, secondLanguage, AnsiToUnicode(bytes), charset);
}

// Two newlines, a line of 50 dashes, a newline and "Note added at"; it separates the main text
// from each appended note.
QString NoteSeparator() {
    return QStringLiteral("\n\n") + QString(50, QLatin1Char('-')) + QStringLiteral("\nNote added at");
}

namespace {
const QString UTF8Marker = QStringLiteral("[[utf-8]]");
} // namespace

// The main text stays as typed. Each note gets the UTF-8 mark and its UTF-8 bytes as a byte text,
// so a note "é" is stored as the mark followed by the byte text of C3 A9.
QString TypedTextWithNotes(const QString& text) {
    const QStringList parts = StringsFunctions::SplitText(text, NoteSeparator(), -1, 0);
    QString stored = parts.value(0);
    for (qsizetype i = 1; i < parts.size(); ++i)
        stored += NoteSeparator() + UTF8Marker + AnsiToUnicode(parts[i].toUtf8());
    return stored;
}

QString DecodeTextWithNotes(const QString& firstLanguage, const QString& secondLanguage, const QString& text,
                            const QVariant& charset) {
    const QString& utf8Marker = UTF8Marker;
    const QStringList parts = StringsFunctions::SplitText(text, NoteSeparator(), -1, 0);
    QString result;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i == 0) {
            result = DecodeText(firstLanguage, secondLanguage, parts[i], charset);
        } else {
            // A note carrying the mark is decoded as declared UTF-8. Any other note goes through
            // detection or the language pair, because an empty charset string selects them.
            const QString noteCharset = parts[i].contains(utf8Marker) ? QStringLiteral("utf-8") : QString();
            result += NoteSeparator() + DecodeText(firstLanguage, secondLanguage, parts[i], noteCharset);
        }
    }
    // Both marks begin with a bracket, which a long text seldom holds: one quick look spares two
    // searches through it.
    if (result.contains(u'['))
        result.remove(utf8Marker).remove(QStringLiteral("[[]]"));
    // The marks pass through the UTF-8 decode as ASCII and are removed only here, the empty mark
    // "[[]]" included.
    return result;
}

QString DecodeTextWithNotes(const QString& firstLanguage, const QString& secondLanguage,
                            const QByteArray& bytes, const QVariant& charset) {
    return DecodeTextWithNotes(firstLanguage, secondLanguage, AnsiToUnicode(bytes), charset);
}

} // namespace Unicode
