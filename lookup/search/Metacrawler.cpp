// MetaCrawler, a meta search engine: no language restriction. Its result links go
// through a click-tracking redirector and stand after the results heading.
#include "lookup/SearchSites.h"

namespace SearchEngines {

namespace {

const char Site[] = "http://www.metacrawler.com";

// The anchors that point to the redirector's search path; the real target follows
// "&rawto=". A page that names no charset is read in the code page of the source language.
const ResultLayout Layout{QStringLiteral("<a href=\"http://click.metacrawler.com/search?"),
                          QStringLiteral("<A href=\"http://click.metacrawler.com/search?"),
                          QStringLiteral("&rawto="),
                          {},
                          CharsetDefault::ByLanguages};

} // namespace

QString BuildMetacrawlerURL(const QString& term, const QString& sourceLang) {
    Q_UNUSED(sourceLang);
    return QLatin1String(Site) + QLatin1String("/texis/search?q=") + EncodeUtf8(term);
}

QList<SearchFunctions::HarvestedLink> ParseMetacrawlerResult(const FetchedPage& page,
                                                             const QString& sourceLang) {
    // Redirector anchors before the heading (sponsored links) are not results.
    const QString results = SearchFunctions::CutSection(OpenPage(page, Layout, sourceLang),
                                                        QStringLiteral("Meta-Search results for"), {}, {});
    return HarvestPage(results, Layout);
}

} // namespace SearchEngines
