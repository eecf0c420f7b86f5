// Acronym Finder's query page: English acronyms explained in English.
#include "lookup/ScrapeText.h"
#include "lookup/SearchFunctions.h"
#include "lookup/TranslationSites.h"

namespace TranslationEngines {

namespace {

const char Site[] = "http://www.acronymfinder.com";

// What the site appends to each entry: a link to a book shop.
const char AdvertisementSuffix[] = "@Amazon.com";

} // namespace

QString BuildAcronymfinderURL(const QString& term, const QString& sourceLang, const QString& targetLang) {
    // Only English to English is served; any other pair returns an empty address.
    if (sourceLang != u"eng" || targetLang != u"eng")
        return {};
    // The acronym goes out in Windows-1252.
    return QLatin1String(Site) + QLatin1String("/af-query.asp?Acronym=") + EncodeCp1252(term);
}

ScrapedTranslations ParseAcronymfinderResult(const FetchedPage& page, const QString& sourceLang,
                                             const QString& targetLang) {
    using namespace ScrapeText;
    const QString opened = OpenPage(page, CharsetDefault::ByLanguages, sourceLang, targetLang);
    // The first table after the search heading; the capital-letter spelling is tried only when the
    // lowercase one finds none.
    QString text = SearchFunctions::CutSection(opened, QStringLiteral("Your search for"),
                                               QStringLiteral("<table"), QStringLiteral("</table>"));
    if (text.isEmpty())
        text = SearchFunctions::CutSection(opened, QStringLiteral("Your search for"),
                                           QStringLiteral("<TABLE"), QStringLiteral("</TABLE>"));
    if (text.isEmpty())
        return {};
    StripTags(text);
    Trim(text);
    Remove(text, QStringLiteral("&nbsp;"));
    // Each noise string is removed everywhere and the ends trimmed again; runs of four blanks go
    // before runs of two.
    for (const char* noise : {AdvertisementSuffix, "Acronym", "Definition", "    ", "  ", "\t"}) {
        Remove(text, QLatin1String(noise));
        Trim(text);
    }
    // Seven line breaks in a row become one blank line; a run of nine becomes two line breaks plus
    // the two left over, four in all.
    Replace(text, QString(QStringLiteral("\r\n")).repeated(7), QStringLiteral("\r\n\r\n"));
    Trim(text);
    return SingleResult(text);
}

} // namespace TranslationEngines
