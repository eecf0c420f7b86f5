#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

namespace Unicode {

// ---- Code pages and setting values ----

// Byte texts are QByteArray. Where the program keeps bytes in a text, each character
// is one byte's character in the system ANSI code page, Windows-1252, whose 256
// bytes all map to distinct characters (the five bytes that 1252 leaves undefined
// map to U+0081, U+008D, U+008F, U+0090 and U+009D), so the round trip is exact.
QString AnsiToUnicode(const QByteArray& bytes);
// The same of a text that holds one byte in each character (a body as the transport hands it
// over, every character at most U+00FF), changed in place: a body of megabytes is not copied.
QString ByteTextToUnicode(QString byteText);
// A character without a byte in 1252 becomes "?".
QByteArray UnicodeToAnsi(const QString& text);

// A code page designation is a number (a Windows code page identifier: 1252, 65001
// for UTF-8, 65000 for UTF-7), a text holding a number ("1251"; rounded, a half to
// the even neighbour) or a charset name ("iso-8859-2"). Anything else counts as 0.
// 0 and 3 stand for the system ANSI code page (1252), 1 for the OEM code page (850),
// 2 for the Macintosh code page (10000).

// The bytes of text in the code page. A charset name that resolves to 0 gives the
// text unchanged (as 1252 bytes); a code page that cannot be converted gives the
// empty result. Characters without a byte in the code page become its default
// character.
QByteArray UnicodeToMultiByte(const QVariant& codePage, const QString& text);
// The text of bytes in the code page; a designation resolving to 0 reads the bytes as
// 1252. A code page that cannot be converted gives the empty text.
QString MultiByteToUnicode(const QVariant& codePage, const QByteArray& bytes);
QByteArray ToUTF8(const QString& text);
QString FromUTF8(const QByteArray& bytes);
// UTF-7 (RFC 2152) whose bytes all stay below 128.
QByteArray ToUTF7(const QString& text);
QString FromUTF7(const QByteArray& bytes);

// The bytes of an HTML text in the encoding a page's document names (its characterSet, such as
// "windows-1252"), so that it reads as it was; a character without a byte there is written as a
// numeric character reference; UTF-16 and UTF-32 begin with their byte-order mark. UTF-8 when the
// name is no encoding known.
QByteArray HtmlBytes(const QString& charset, const QString& html);

// The code page of a charset name (lowered, compared exactly, not trimmed); 0 when
// the name is not known.
int CodePageFromCharsetName(const QString& charsetName);
// A designation resolved to its code page number, as above.
int ResolveCodePage(const QVariant& codePage);

// True as soon as one well-formed multi-byte sequence comes before any stray
// continuation byte within the first maximumCount bytes.
bool LooksLikeUTF8(const QByteArray& bytes, int maximumCount);
// Every character above U+007F as "\u" and four upper-case hexadecimal digits.
QString EscapeNonAscii(const QString& text);

// Settings are stored as encoded texts, so that any Unicode text survives a registry
// that only keeps code-page texts. Mode 0 stores UTF-7 (of the value and one added
// blank), mode 1 each UTF-16LE byte as one 1252 character; both then escape "&" as
// "&'" and NUL as "&0". The mode is settled once per process by DetermineSavingMode.
quint8 SavingMode();
// Settles the mode from the marker General/"SavingMode", or by a round trip through
// the store when there is no marker (or forceTest is true).
void DetermineSavingMode(bool forceTest);
QString EncodeSettingValue(const QString& text);
// The empty text when the stored text cannot be decoded.
QString DecodeSettingValue(const QString& text);
QString EscapeSettingText(const QString& text);
QString UnescapeSettingText(const QString& text);
// Writes text raw to the test value test/"test" and returns what reads back.
QString TestSettingRoundTrip(const QString& text);
// For tests: back to the state of a fresh process (mode 0).
void ResetSavingMode();

// ---- Text decoding ----

// One answer of the charset detector: a code page (0 or less: none), the confidence
// from 0 to 255 (-1 when not measured) and the share of the text in that encoding in
// percent (-1 when not measured).
struct DetectorCandidate {
    int CodePage = 0;
    int Confidence = -1;
    int DocPercent = -1;
};
using CharsetDetector = std::function<QList<DetectorCandidate>(const QByteArray& bytes)>;

// The code page of a language pair ("rus", "deu-CH"; either may be empty): the first
// language's unless that is the Western 1252, then the second's; 0 when both are
// empty or the first is not in the language table.
int GetCodePageForLanguagePair(const QString& firstLanguage, const QString& secondLanguage);

// The detector's candidates for the bytes, most likely first; empty when it has none.
QList<DetectorCandidate> DetectEncodings(const QByteArray& bytes);
// Replaces the detector (ICU's) by `detector`; an empty function restores ICU's.
void SetCharsetDetector(CharsetDetector detector);

// Turns a downloaded or service text into Unicode. `text` is a byte text (one
// character per byte, as in AnsiToUnicode) unless `charset` is exactly "utf-16", which
// marks it as Unicode already and returns it as it is. "[_N_]" escapes are undone
// first. The encoding is the declared `charset` (a code page number or a charset
// name), else the detector's candidate accepted above confidence 180, else the code
// page of the language pair; a text written in UTF-8 ends up decoded as UTF-8. Never
// throws: without a usable encoding the text comes back with only its escapes undone,
// and a declared code page that cannot be converted gives the empty text.
QString DecodeText(const QString& firstLanguage, const QString& secondLanguage, const QString& text,
                   const QVariant& charset);
QString DecodeText(const QString& firstLanguage, const QString& secondLanguage, const QByteArray& bytes,
                   const QVariant& charset);

// DecodeText for a text with appended notes: the first part with `charset`, each note
// as UTF-8 when it holds the marker "[[utf-8]]", else without a declared charset. The
// markers "[[utf-8]]" and "[[]]" are removed from the result.
QString DecodeTextWithNotes(const QString& firstLanguage, const QString& secondLanguage, const QString& text,
                            const QVariant& charset);
QString DecodeTextWithNotes(const QString& firstLanguage, const QString& secondLanguage,
                            const QByteArray& bytes, const QVariant& charset);

// The stored form of `text`, a text with notes as DecodeTextWithNotes gives it, that reads so again
// with the charset "utf-16": the first part as it is, each note as UTF-8 bytes with the marker
// "[[utf-8]]", since a note without it would be read in the code page of the languages.
QString TypedTextWithNotes(const QString& text);

// What introduces each note of a service text: two line feeds, 50 "-", a line feed
// and "Note added at".
QString NoteSeparator();

} // namespace Unicode
