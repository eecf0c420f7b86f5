// MSN's web search.
#include "lookup/SearchSites.h"

namespace SearchEngines {

namespace {

const char Site[] = "http://search.msn.com";

// The second marker is the same span written in capitals and without quotes; both address fields
// are left empty.
const ResultLayout Layout{QStringLiteral("<span class=\"u\">"), QStringLiteral("<SPAN class=u>"), {}, {}};

} // namespace

QString BuildMsnURL(const QString& term, const QString& sourceLang) {
    const QString code = LanguageCode(CodeColumn::Msn, sourceLang);
    const QString query = QLatin1String(Site) + QLatin1String("/results.asp?q=") + EncodeUtf8(term) +
                          QLatin1String("&RS=CHECKED&FORM=MSNH&v=1");
    // A source language without an MSN code sends the query with no language filter, while a code
    // C adds "&lng=C".
    return code.isEmpty() ? query : query + QLatin1String("&lng=") + code;
}

QList<SearchFunctions::HarvestedLink> ParseMsnResult(const FetchedPage& page, const QString& sourceLang) {
    return HarvestPage(OpenPage(page, Layout, sourceLang), Layout);
}

} // namespace SearchEngines
