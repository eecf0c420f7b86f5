#pragma once

#include "lookup/TranslationEngines.h"

// The builder and scraper of each translation engine, one unit per site; reached only
// through the dispatchers of TranslationEngines. A builder answers the query URL or
// "" for a pair it does not serve; a scraper answers what it found on the page.
namespace TranslationEngines {

// Machine-translation sites
QString BuildGoogleURL(const QString& term, const QString& sourceLang, const QString& targetLang);
ScrapedTranslations ParseGoogleResult(const FetchedPage& page, const QString& sourceLang,
                                      const QString& targetLang);

// Dictionary sites
QString BuildLeoURL(const QString& term, const QString& sourceLang, const QString& targetLang);
ScrapedTranslations ParseLeoResult(const FetchedPage& page, const QString& sourceLang,
                                   const QString& targetLang);

} // namespace TranslationEngines
