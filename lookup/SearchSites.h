#pragma once

#include "lookup/SearchEngines.h"

// The builder and scraper of each search engine, one unit per engine; reached only
// through the dispatchers of SearchEngines.
namespace SearchEngines {

// Plain search engines
QString BuildGoogleURL(const QString& term, const QString& sourceLang);
QList<SearchFunctions::HarvestedLink> ParseGoogleResult(const FetchedPage& page, const QString& sourceLang);
QString BuildYahooURL(const QString& term, const QString& sourceLang);
QList<SearchFunctions::HarvestedLink> ParseYahooResult(const FetchedPage& page, const QString& sourceLang);

} // namespace SearchEngines
