/*
 * Declares, for each web search engine and each meta search engine, a pair of free functions. The
 * builder turns a term and the source language into the engine's query address. The parser takes
 * the fetched result page and the same language and returns the links harvested from it. The two
 * halves of a pair belong together, because the parser reads the page that the builder's address
 * brought back.
 */
#pragma once

#include "lookup/SearchEngines.h"

// The builder and scraper of each search engine, one unit per engine; reached only
// through the dispatchers of SearchEngines.
namespace SearchEngines {

// Plain search engines
QString BuildAllthewebURL(const QString& term, const QString& sourceLang);
// The source language comes back here because the page is decoded with it: the parser hands it,
// with the engine's result layout, to OpenPage before harvesting.
QList<SearchFunctions::HarvestedLink> ParseAllthewebResult(const FetchedPage& page,
                                                           const QString& sourceLang);
QString BuildAltavistaURL(const QString& term, const QString& sourceLang);
QList<SearchFunctions::HarvestedLink> ParseAltavistaResult(const FetchedPage& page,
                                                           const QString& sourceLang);
QString BuildAolURL(const QString& term, const QString& sourceLang);
QList<SearchFunctions::HarvestedLink> ParseAolResult(const FetchedPage& page, const QString& sourceLang);
// This is not TranslationEngines::BuildGoogleURL, which also takes a target language; the
// namespaces keep the two apart.
QString BuildGoogleURL(const QString& term, const QString& sourceLang);
QList<SearchFunctions::HarvestedLink> ParseGoogleResult(const FetchedPage& page, const QString& sourceLang);
QString BuildLycosURL(const QString& term, const QString& sourceLang);
QList<SearchFunctions::HarvestedLink> ParseLycosResult(const FetchedPage& page, const QString& sourceLang);
QString BuildMsnURL(const QString& term, const QString& sourceLang);
QList<SearchFunctions::HarvestedLink> ParseMsnResult(const FetchedPage& page, const QString& sourceLang);
QString BuildTeomaURL(const QString& term, const QString& sourceLang);
QList<SearchFunctions::HarvestedLink> ParseTeomaResult(const FetchedPage& page, const QString& sourceLang);
QString BuildYahooURL(const QString& term, const QString& sourceLang);
QList<SearchFunctions::HarvestedLink> ParseYahooResult(const FetchedPage& page, const QString& sourceLang);

// Meta search engines
QString BuildMetacrawlerURL(const QString& term, const QString& sourceLang);
QList<SearchFunctions::HarvestedLink> ParseMetacrawlerResult(const FetchedPage& page,
                                                             const QString& sourceLang);
QString BuildVivisimoURL(const QString& term, const QString& sourceLang);
QList<SearchFunctions::HarvestedLink> ParseVivisimoResult(const FetchedPage& page, const QString& sourceLang);

} // namespace SearchEngines
