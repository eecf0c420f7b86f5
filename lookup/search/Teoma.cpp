// Teoma's web search: the term in the ANSI code page of the source language, the
// language inside the query text itself.
#include "lookup/SearchSites.h"

namespace SearchEngines {

namespace {

const char Site[] = "http://s.teoma.com";

// A page that declares no charset is read in the code page the query went out in,
// not as UTF-8.
const ResultLayout Layout{QStringLiteral("class=\"resultTxt\""),
                          QStringLiteral("class=resultTxt"),
                          QStringLiteral("&u="),
                          {},
                          CharsetDefault::ByLanguages};

} // namespace

QString BuildTeomaURL(const QString& term, const QString& sourceLang) {
    const QString code = LanguageCode(CodeColumn::Teoma, sourceLang);
    const QString query =
        QLatin1String(Site) + QLatin1String("/search?q=") + EncodeSourceAnsi(term, sourceLang);
    return code.isEmpty() ? query : query + QLatin1String("+lang%3a") + code;
}

QList<SearchFunctions::HarvestedLink> ParseTeomaResult(const FetchedPage& page, const QString& sourceLang) {
    return HarvestPage(OpenPage(page, Layout, sourceLang), Layout);
}

} // namespace SearchEngines
