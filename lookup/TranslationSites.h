/*
 * Declares a builder and a scraper for every site in the TranslationEngines dispatch table. All
 * builders share one signature and all scrapers another, matching the Builder and Scraper pointer
 * types that the table stores, so a new site must keep both signatures to be listed there. The
 * grouping here follows the answer kind the table gives each site. The machine-translation group
 * is the Translation kind, whose texts are capped, while the dictionaries and databases are the
 * Result kind, kept whole.
 */
#pragma once

#include "lookup/TranslationEngines.h"

// The builder and scraper of each translation engine, one unit per site; reached only
// through the dispatchers of TranslationEngines. A builder answers the query URL or
// "" for a pair it does not serve; a scraper answers what it found on the page.
namespace TranslationEngines {

// Machine-translation sites
QString BuildFreetranslationURL(const QString& term, const QString& sourceLang, const QString& targetLang);
// A scraper need not drop entries of nothing but white space, because the dispatcher removes them
// after every scrape.
ScrapedTranslations ParseFreetranslationResult(const FetchedPage& page, const QString& sourceLang,
                                               const QString& targetLang);
// This is not the web search's SearchEngines::BuildGoogleURL, which takes no target language; the
// namespaces keep them apart.
QString BuildGoogleURL(const QString& term, const QString& sourceLang, const QString& targetLang);
ScrapedTranslations ParseGoogleResult(const FetchedPage& page, const QString& sourceLang,
                                      const QString& targetLang);
QString BuildSystranURL(const QString& term, const QString& sourceLang, const QString& targetLang);
ScrapedTranslations ParseSystranResult(const FetchedPage& page, const QString& sourceLang,
                                       const QString& targetLang);
// Any entry from this group that is longer than MaxTranslationLength makes the dispatcher store
// nothing for the query.
QString BuildIntertranURL(const QString& term, const QString& sourceLang, const QString& targetLang);
ScrapedTranslations ParseIntertranResult(const FetchedPage& page, const QString& sourceLang,
                                         const QString& targetLang);

// Dictionary sites
QString BuildEctacoURL(const QString& term, const QString& sourceLang, const QString& targetLang);
// Dictionary scrapers may return many entries and may set a part of speech in each entry's type,
// which the dispatcher writes as an attribute.
ScrapedTranslations ParseEctacoResult(const FetchedPage& page, const QString& sourceLang,
                                      const QString& targetLang);
QString BuildLeoURL(const QString& term, const QString& sourceLang, const QString& targetLang);
ScrapedTranslations ParseLeoResult(const FetchedPage& page, const QString& sourceLang,
                                   const QString& targetLang);
QString BuildWordreferenceURL(const QString& term, const QString& sourceLang, const QString& targetLang);
ScrapedTranslations ParseWordreferenceResult(const FetchedPage& page, const QString& sourceLang,
                                             const QString& targetLang);
QString BuildPonsURL(const QString& term, const QString& sourceLang, const QString& targetLang);
ScrapedTranslations ParsePonsResult(const FetchedPage& page, const QString& sourceLang,
                                    const QString& targetLang);
QString BuildLogosURL(const QString& term, const QString& sourceLang, const QString& targetLang);
ScrapedTranslations ParseLogosResult(const FetchedPage& page, const QString& sourceLang,
                                     const QString& targetLang);
// Listed among the dictionaries, though it is the last key the dispatch table tests.
QString BuildAcronymfinderURL(const QString& term, const QString& sourceLang, const QString& targetLang);
ScrapedTranslations ParseAcronymfinderResult(const FetchedPage& page, const QString& sourceLang,
                                             const QString& targetLang);

// Terminology databases
QString BuildTisURL(const QString& term, const QString& sourceLang, const QString& targetLang);
// Terminology databases are Result engines too, so their text is stored whatever its length.
ScrapedTranslations ParseTisResult(const FetchedPage& page, const QString& sourceLang,
                                   const QString& targetLang);
QString BuildIevURL(const QString& term, const QString& sourceLang, const QString& targetLang);
ScrapedTranslations ParseIevResult(const FetchedPage& page, const QString& sourceLang,
                                   const QString& targetLang);
QString BuildBmwURL(const QString& term, const QString& sourceLang, const QString& targetLang);
ScrapedTranslations ParseBmwResult(const FetchedPage& page, const QString& sourceLang,
                                   const QString& targetLang);
QString BuildLaixiconURL(const QString& term, const QString& sourceLang, const QString& targetLang);
ScrapedTranslations ParseLaixiconResult(const FetchedPage& page, const QString& sourceLang,
                                        const QString& targetLang);
QString BuildEurodicautomURL(const QString& term, const QString& sourceLang, const QString& targetLang);
ScrapedTranslations ParseEurodicautomResult(const FetchedPage& page, const QString& sourceLang,
                                            const QString& targetLang);

} // namespace TranslationEngines
