// Google's web search.
#include "lookup/SearchSites.h"

namespace SearchEngines {

namespace {

const char Site[] = "http://www.google.com";

const ResultLayout Layout{QStringLiteral("<p class=g>"), QStringLiteral("<P class=g>"), {}, {}};

} // namespace

// Both forms ask for 20 results with an English interface, and only a language with a code adds a
// restriction. E.g. "deu" gives "&lr=lang_de" and "chi" gives "&lr=lang_zh-CN", while "lat" or an
// empty language gives none.
QString BuildGoogleURL(const QString& term, const QString& sourceLang) {
    const QString code = LanguageCode(CodeColumn::Google, sourceLang);
    const QString query = QLatin1String(Site) + QLatin1String("/search?q=") + EncodeUtf8(term);
    if (code.isEmpty())
        return query + QLatin1String("&num=20&hl=en&ie=UTF-8");
    return query + QLatin1String("&num=20&ie=UTF-8&hl=en&lr=lang_") + code;
}

QList<SearchFunctions::HarvestedLink> ParseGoogleResult(const FetchedPage& page, const QString& sourceLang) {
    return HarvestPage(OpenPage(page, Layout, sourceLang), Layout);
}

} // namespace SearchEngines
