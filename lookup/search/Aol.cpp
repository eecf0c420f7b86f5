// AOL's web search: no language restriction; the term goes in the ANSI code page of
// the source language.
#include "lookup/SearchSites.h"

namespace SearchEngines {

namespace {

const char Site[] = "http://search.aol.com";

const ResultLayout Layout{QStringLiteral("<li class=\"resultItem\">"),
                          QStringLiteral("<LI class=resultItem>"),
                          QStringLiteral("http://"),
                          {}};

} // namespace

QString BuildAolURL(const QString& term, const QString& sourceLang) {
    return QLatin1String(Site) + QLatin1String("/aolcom/search?query=") + EncodeSourceAnsi(term, sourceLang);
}

QList<SearchFunctions::HarvestedLink> ParseAolResult(const FetchedPage& page, const QString& sourceLang) {
    return HarvestPage(OpenPage(page, Layout, sourceLang), Layout);
}

} // namespace SearchEngines
