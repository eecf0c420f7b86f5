// AltaVista's web search; the transport always fetches it through a browser.
#include "lookup/SearchSites.h"

namespace SearchEngines {

namespace {

const char Site[] = "http://www.altavista.com";

// The real address of a result follows "&r=" in the site's redirect link.
const ResultLayout Layout{
    QStringLiteral("class=result"), QStringLiteral("class=result"), QStringLiteral("&r="), {}};

} // namespace

QString BuildAltavistaURL(const QString& term, const QString& sourceLang) {
    const QString code = LanguageCode(CodeColumn::Altavista, sourceLang);
    // Two paths: the one with a language carries an encoded ",en" behind the term.
    if (code.isEmpty())
        return QLatin1String(Site) + QLatin1String("/web/results?q=") + EncodeUtf8(term);
    return QLatin1String(Site) + QLatin1String("/search?q=") + EncodeUtf8(term) + QLatin1String("%2Cen&kl=") +
           code;
}

QList<SearchFunctions::HarvestedLink> ParseAltavistaResult(const FetchedPage& page,
                                                           const QString& sourceLang) {
    return HarvestPage(OpenPage(page, Layout, sourceLang), Layout);
}

} // namespace SearchEngines
