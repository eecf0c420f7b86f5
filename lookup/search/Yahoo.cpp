// Yahoo's web search.
#include "lookup/SearchSites.h"

namespace SearchEngines {

namespace {

const char Site[] = "http://search.yahoo.com";

// The browser writes the list item and its paragraph on two lines.
const ResultLayout Layout{
    QStringLiteral("<li><p>"), QStringLiteral("<LI>\r\n<P>"), QStringLiteral("/*http://"), {}};

} // namespace

QString BuildYahooURL(const QString& term, const QString& sourceLang) {
    const QString code = LanguageCode(CodeColumn::Yahoo, sourceLang);
    const QString query = QLatin1String(Site) + QLatin1String("/bin/search?va=") + EncodeUtf8(term);
    return code.isEmpty() ? query : query + QLatin1String("&vl=lang_") + code;
}

QList<SearchFunctions::HarvestedLink> ParseYahooResult(const FetchedPage& page, const QString& sourceLang) {
    return HarvestPage(OpenPage(page, Layout, sourceLang), Layout);
}

} // namespace SearchEngines
