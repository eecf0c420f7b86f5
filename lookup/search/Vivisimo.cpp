// Vivisimo, a meta search engine that takes English language names; the transport
// always fetches it through a browser.
#include "lookup/CodeTable.h"
#include "lookup/SearchSites.h"

namespace SearchEngines {

namespace {

const char Site[] = "http://vivisimo.com";

// Paragraph markers as the site writes them and in capitals; both address fields are left empty.
const ResultLayout Layout{QStringLiteral("<p class=g>"), QStringLiteral("<P class=g>"), {}, {}};

// Language code and the English name the site takes as its language value; the name goes into the
// query unchanged, so "eng" adds "&language=english".
const CodeTable::CodeRow LanguageNames[] = {
    {"afr", "afrikaans"},  {"alb", "albanian"},     {"ara", "arabic"},     {"baq", "basque"},
    {"bul", "bulgarian"},  {"bel", "byelorussian"}, {"cat", "catalan"},    {"chi", "chinese"},
    {".cr", "croatian"},   {"ces", "czech"},        {"dan", "danish"},     {"dut", "dutch"},
    {"eng", "english"},    {"epo", "esperanto"},    {"est", "estonian"},   {".fs", "farsi"},
    {"fin", "finnish"},    {"fra", "french"},       {"deu", "german"},     {"ell", "greek"},
    {"heb", "hebrew"},     {"hun", "hungarian"},    {"ice", "icelandic"},  {"ind", "indonesian"},
    {"ita", "italian"},    {"jpn", "japanese"},     {"kor", "korean"},     {"lat", "latin"},
    {"lav", "latvian"},    {"lit", "lithuanian"},   {"mac", "macedonian"}, {"mal", "malay"},
    {"nor", "norwegian"},  {"pol", "polish"},       {"por", "portuguese"}, {"ron", "romanian"},
    {"rus", "russian"},    {"slk", "slovak"},       {"slv", "slovenian"},  {"esl", "spanish"},
    {"sve", "swedish"},    {"tha", "thai"},         {"tur", "turkish"},    {"ukr", "ukrainian"},
    {"vie", "vietnamese"}, {"wel", "welsh"},
};

} // namespace

QString BuildVivisimoURL(const QString& term, const QString& sourceLang) {
    // The query fixes the engines the meta search draws on, URL-encoded: "%3A" is a colon and
    // "%2C" a comma; x and y are fixed values.
    const QString query =
        QLatin1String(Site) + QLatin1String("/search?query=") + EncodeUtf8(term) +
        QLatin1String("&v%3Asources=AltaVista%2CMSN%2CNetscape%2CLycos%2CLooksmart%2CFindWhat&x=35&y=12");
    // An empty source language skips the table; an empty name, from either case, leaves the query
    // without a language parameter.
    const QString code = sourceLang.isEmpty() ? QString() : CodeTable::LookUp(LanguageNames, sourceLang);
    return code.isEmpty() ? query : query + QLatin1String("&language=") + code;
}

QList<SearchFunctions::HarvestedLink> ParseVivisimoResult(const FetchedPage& page,
                                                          const QString& sourceLang) {
    // The source language goes only to OpenPage; the links are collected by the layout's paragraph
    // markers in either spelling.
    return HarvestPage(OpenPage(page, Layout, sourceLang), Layout);
}

} // namespace SearchEngines
