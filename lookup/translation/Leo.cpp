// LEO's dictionary search page; English and German only.
#include "lookup/ScrapeText.h"
#include "lookup/SearchFunctions.h"
#include "lookup/TranslationSites.h"

namespace TranslationEngines {

namespace {

const char Site[] = "http://dict.leo.org";

// Keyed by the source and target codes joined by "_". Only the two directions between English and
// German have a row, so any other pair finds no row and gets no URL.
const CodeRow SearchLocations[] = {
    {"eng_deu", "-1"},
    {"deu_eng", "1"},
};

} // namespace

// Returns an empty string, which stands for no query, when either language is empty or the pair
// has no row.
QString BuildLeoURL(const QString& term, const QString& sourceLang, const QString& targetLang) {
    if (sourceLang.isEmpty() || targetLang.isEmpty())
        return {};
    // For example, source "eng" and target "deu" give the key "eng_deu" and the searchLoc value
    // "-1".
    const QString searchLoc = LookUp(SearchLocations, sourceLang + u'_' + targetLang);
    if (searchLoc.isEmpty())
        return {};
    // The term goes through EncodeCp1252 and is followed by the direction value and the fixed
    // search options.
    return QLatin1String(Site) + QLatin1String("/?search=") + EncodeCp1252(term) +
           QLatin1String("&searchLoc=") + searchLoc +
           QLatin1String("&relink=off&spellToler=standard&sectHdr=off&cmpType=relaxed&lang=en");
}

ScrapedTranslations ParseLeoResult(const FetchedPage& page, const QString& sourceLang,
                                   const QString& targetLang) {
    using namespace ScrapeText;
    // The result table is cut from the opened page with these markers. An empty cut ends the parse
    // with an empty result.
    QString text = SearchFunctions::CutSection(
        OpenPage(page, CharsetDefault::ByLanguages, sourceLang, targetLang),
        QStringLiteral("Ergebnisse # -->"), QStringLiteral("<TABLE"), QStringLiteral("</TABLE>"));
    if (text.isEmpty())
        return {};
    // Header cells are removed in both lower and upper case, and each removal is trimmed before
    // the next one.
    RemoveFromThrough(text, QStringLiteral("<th"), QStringLiteral("</th>"));
    Trim(text);
    RemoveFromThrough(text, QStringLiteral("<TH"), QStringLiteral("</TH>"));
    Trim(text);
    Remove(text, QStringLiteral("&nbsp;"));
    const QString sixBlanks(6, u' ');
    // Both branches strip the tags. Only the raw branch first turns each cell end into a line
    // break, so the cells stay apart once the tags are gone.
    if (!page.isText()) {
        // The raw HTML of a socket fetch: each cell on a line of its own.
        Remove(text, QStringLiteral(" \t"));
        Remove(text, sixBlanks);
        Replace(text, QStringLiteral("</td><td"), QStringLiteral("\r\n<td"));
        Replace(text, QStringLiteral("</TD><TD"), QStringLiteral("\r\n<TD"));
        // This drops an opening 4%-wide cell that is directly followed by a line break.
        Remove(text, QStringLiteral("<TD WIDTH=\"4%\">\r\n"));
        Replace(text, QStringLiteral("</td>"), QStringLiteral("\r\n"));
        Replace(text, QStringLiteral("</TD>"), QStringLiteral("\r\n"));
        StripTags(text);
        Trim(text);
        Remove(text, sixBlanks);
        // Three line breaks in a row become two, which leaves one blank line between rows.
        Replace(text, QStringLiteral("\r\n\r\n\r\n"), QStringLiteral("\r\n\r\n"));
    } else {
        StripTags(text);
        Trim(text);
        // In text pages, a blank line collapses into a single line break.
        Replace(text, QStringLiteral("\r\n\r\n"), QStringLiteral("\r\n"));
    }
    // "&nbsp;" is removed again before DecodeEntities, so decoding cannot turn it into a
    // non-breaking space.
    Remove(text, QStringLiteral("&nbsp;"));
    DecodeEntities(text);
    return SingleResult(text);
}

} // namespace TranslationEngines
