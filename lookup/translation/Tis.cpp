// The Council's terminology database (TIS); the transport always fetches it through a
// browser.
#include "lookup/ScrapeText.h"
#include "lookup/SearchFunctions.h"
#include "lookup/TranslationSites.h"

namespace TranslationEngines {

namespace {

const char Site[] = "http://tis.consilium.eu.int";

// Source and target are looked up separately.
const CodeRow LanguageCodes[] = {
    {"dan", "L03"}, {"ell", "L06"}, {"dut", "L08"}, {"ita", "L07"}, {"eng", "L04"}, {"lat", "L10"},
    {"fin", "L13"}, {"por", "L09"}, {"fra", "L01"}, {"esl", "L05"}, {"deu", "L02"}, {"sve", "L12"},
};

} // namespace

QString BuildTisURL(const QString& term, const QString& sourceLang, const QString& targetLang) {
    if (sourceLang.isEmpty() || targetLang.isEmpty())
        return {};
    // Each language is looked up on its own, so any two listed languages form a pair. For example,
    // "fra" to "deu" gives SL=L01 and TL=L02.
    const QString source = LookUp(LanguageCodes, sourceLang);
    const QString target = LookUp(LanguageCodes, targetLang);
    // A language that is missing from the table, on either side, gives no URL.
    if (source.isEmpty() || target.isEmpty())
        return {};
    // The term is encoded through EncodePairCodePage for the language pair.
    return QLatin1String(Site) +
           QLatin1String("/scripts/utfwebtisDir/Webdriver.exe?MIval=tispcl&MIlang=&CC=3&START=1&DIR=INITIAL&"
                         "SEARCH_TYPE=Phrase&SEARCH_MODE=Normal&SC=&HPP=200&SL=") +
           source + QLatin1String("&TL=") + target + QLatin1String("&SEARCH_TERM=") +
           EncodePairCodePage(term, sourceLang, targetLang);
}

ScrapedTranslations ParseTisResult(const FetchedPage& page, const QString& sourceLang,
                                   const QString& targetLang) {
    using namespace ScrapeText;
    // The opened page is kept so that the second cut does not open it again.
    const QString opened = OpenPage(page, CharsetDefault::Utf8, sourceLang, targetLang);
    // The lower-case markers are tried first. The upper-case markers are tried only when the first
    // cut comes back empty.
    QString text = SearchFunctions::CutSection(opened, QStringLiteral(">Total Hits"),
                                               QStringLiteral("<table "), QStringLiteral("</center></div>"));
    if (text.isEmpty())
        text = SearchFunctions::CutSection(opened, QStringLiteral(">Total Hits"), QStringLiteral("<TABLE "),
                                           QStringLiteral("</CENTER></DIV>"));
    // When neither spelling gives a cut, the result is empty.
    if (text.isEmpty())
        return {};
    // Cells of width 70 are removed in both spellings, each followed by a trim, before the tags
    // are stripped.
    RemoveFromThrough(text, QStringLiteral("<td width=\"70\""), QStringLiteral("</td>"));
    Trim(text);
    RemoveFromThrough(text, QStringLiteral("<TD align=left width=70>"), QStringLiteral("</TD>"));
    Trim(text);
    StripTags(text);
    Trim(text);
    // "&nbsp;" is removed before decoding, then whitespace is trimmed and the lines are cleaned
    // up.
    Remove(text, QStringLiteral("&nbsp;"));
    DecodeEntities(text);
    TrimWhitespace(text);
    StandardLineCleanup(text);
    // The whole cleaned text becomes one result.
    return SingleResult(text);
}

} // namespace TranslationEngines
