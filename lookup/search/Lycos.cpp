// Lycos's web search.
#include "lookup/SearchSites.h"

namespace SearchEngines {

namespace {

const char Site[] = "http://search.lycos.com";

// The marker ends with a blank; the result address lies between "target=" and "&id="
// of the site's redirect link.
const ResultLayout Layout{QStringLiteral("<!-- IS --><!-- REL "), QStringLiteral("<!-- IS --><!-- REL "),
                          QStringLiteral("target="), QStringLiteral("&id=")};

} // namespace

QString BuildLycosURL(const QString& term, const QString& sourceLang) {
    const QString code = LanguageCode(CodeColumn::Lycos, sourceLang);
    const QString query = QLatin1String(Site) + QLatin1String("/default.asp?query=") + EncodeUtf8(term) +
                          QLatin1String("&lpv=1&loc=searchhp&tab=web");
    // The site's language filter is a query parameter of its own.
    return code.isEmpty() ? query : query + QLatin1String("&lang=") + code;
}

QList<SearchFunctions::HarvestedLink> ParseLycosResult(const FetchedPage& page, const QString& sourceLang) {
    return HarvestPage(OpenPage(page, Layout, sourceLang), Layout);
}

} // namespace SearchEngines
