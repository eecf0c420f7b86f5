// AlltheWeb's web search.
#include "lookup/SearchSites.h"

namespace SearchEngines {

namespace {

const char Site[] = "http://www.alltheweb.com";

// Result links go through the site's redirector, the address after "/http/".
const ResultLayout Layout{
    QStringLiteral("<!--RS--><!--IS-->"), QStringLiteral("class=\"result\""), QStringLiteral("/http/"), {}};

} // namespace

// The term always goes as UTF-8, and the query declares cs=utf-8 to match. A language without a
// code asks for any language: "lat" gives "&_sb_lang=la", while "glg", whose cell is empty, and an
// empty source language both give "&_sb_lang=any".
QString BuildAllthewebURL(const QString& term, const QString& sourceLang) {
    const QString code = LanguageCode(CodeColumn::Alltheweb, sourceLang);
    return QLatin1String(Site) + QLatin1String("/search?q=") + EncodeUtf8(term) +
           QLatin1String("&cat=web&cs=utf-8&_sb_lang=") + (code.isEmpty() ? QStringLiteral("any") : code);
}

QList<SearchFunctions::HarvestedLink> ParseAllthewebResult(const FetchedPage& page,
                                                           const QString& sourceLang) {
    return HarvestPage(OpenPage(page, Layout, sourceLang), Layout);
}

} // namespace SearchEngines
