/*
 * Routes a translation lookup to the site that serves it. A fixed table pairs each engine key with
 * its URL builder, its page scraper and the kind of text it answers. Both dispatchers find their
 * row by the lower-cased name and answer "0" for a name with no row. The result dispatcher cleans
 * the scraped entries, drops an over-long machine translation and records the rest as XML below
 * the question through CreateEngineResultNode. The remaining functions are helpers that the site
 * units share for decoding pages and encoding terms.
 */
#include "lookup/TranslationEngines.h"

#include "common/DOM_XML_parser.h"
#include "common/TextElements.h"
#include "common/Unicode.h"
#include "lookup/ScrapeText.h"
#include "lookup/SearchFunctions.h"
#include "lookup/TranslationSites.h"

#include <algorithm>

namespace TranslationEngines {

namespace {

// What an engine's text is: one translation of the term, as a machine-translation site gives it
// (the site's whole page, for some), or the dictionary's or database's result for the term, a table
// of a line per meaning that a common word fills with hundreds.
enum class Answer { Translation, Result };

// One row of the dispatch table; key must be lower case, since findEngine lower-cases the name
// before comparing and a key with capitals would never match.
struct Engine {
    const char* key;
    Builder build;
    Scraper scrape;
    Answer answer;
};

// In the order in which both dispatchers test the keys.
const Engine Engines[] = {
    {"freetranslation", BuildFreetranslationURL, ParseFreetranslationResult, Answer::Translation},
    {"ectaco", BuildEctacoURL, ParseEctacoResult, Answer::Result},
    {"google", BuildGoogleURL, ParseGoogleResult, Answer::Translation},
    {"systran", BuildSystranURL, ParseSystranResult, Answer::Translation},
    {"logos", BuildLogosURL, ParseLogosResult, Answer::Result},
    {"intertran", BuildIntertranURL, ParseIntertranResult, Answer::Translation},
    {"leo", BuildLeoURL, ParseLeoResult, Answer::Result},
    {"pons", BuildPonsURL, ParsePonsResult, Answer::Result},
    {"wordreference", BuildWordreferenceURL, ParseWordreferenceResult, Answer::Result},
    {"tis", BuildTisURL, ParseTisResult, Answer::Result},
    {"iev", BuildIevURL, ParseIevResult, Answer::Result},
    {"bmw", BuildBmwURL, ParseBmwResult, Answer::Result},
    {"laixicon", BuildLaixiconURL, ParseLaixiconResult, Answer::Result},
    {"eurodicautom", BuildEurodicautomURL, ParseEurodicautomResult, Answer::Result},
    {"acronymfinder", BuildAcronymfinderURL, ParseAcronymfinderResult, Answer::Result},
};

// A linear scan in table order in which the first equal key wins; e.g. "LEO" becomes "leo" and
// finds the seventh row. It returns null when no key matches.
const Engine* findEngine(const QString& engineName) {
    const QString key = engineName.toLower();
    for (const Engine& engine : Engines)
        if (key == QLatin1String(engine.key))
            return &engine;
    return nullptr;
}

} // namespace

QStringList KnownEngineKeys() {
    QStringList keys;
    for (const Engine& engine : Engines)
        keys << QLatin1String(engine.key);
    return keys;
}

QString BuildTranslationEngineURL(const QString& engineName, const QString& term, const QString& sourceLang,
                                  const QString& targetLang) {
    const Engine* engine = findEngine(engineName);
    // The "0" marks an unknown name, apart from the "" that a builder gives for a pair it does not
    // serve.
    if (!engine)
        return QStringLiteral("0");
    return engine->build(term, sourceLang, targetLang);
}

QString ParseTranslationEngineResult(QDomDocument doc, const QDomElement& questionNode,
                                     const QString& engineName, const QString& url, const FetchedPage& page,
                                     const QString& sourceLang, const QString& targetLang, QString* refusal) {
    const Engine* engine = findEngine(engineName);
    if (!engine)
        return QStringLiteral("0");
    ScrapedTranslations results = engine->scrape(page, sourceLang, targetLang);
    // A page may put nothing but line breaks where the text belongs. Such an entry shows
    // nothing, and the archive would load it back without even that.
    results.removeIf([](const ScrapedTranslation& found) { return found.text.trimmed().isEmpty(); });
    // Only machine-translation answers are capped, and one over-long entry discards them all: a
    // 5000-character text among short ones clears the whole list, while a dictionary's
    // 5000-character table is kept.
    const bool refused = engine->answer == Answer::Translation &&
                         std::any_of(results.cbegin(), results.cend(), [](const ScrapedTranslation& found) {
                             return found.text.size() > MaxTranslationLength;
                         });
    if (refused)
        results.clear();
    // The reason is the localized too-long message when the entries were dropped here; otherwise
    // it is the scraper's own refusal passed through InMembersWords.
    if (refusal)
        *refusal = refused ? TextElements::GetText(TextElements::CurrentMenuLanguage(),
                                                   QStringLiteral("Dialog_MorvTreva"),
                                                   QStringLiteral("TranslationTooLong"))
                           : DOM_XML_parser::InMembersWords(results.refusal);
    // The engine element is written even when the list is empty, so the question still records the
    // url that was asked.
    const QDomElement node = CreateEngineResultNode(doc, questionNode, engineName);
    using namespace DOM_XML_parser;
    SetXMLValue(doc, node, QStringLiteral("url"), WriteAttribute, url);
    SetXMLValue(doc, node, QStringLiteral("charset"), WriteAttribute, QString::fromLatin1(StoredTextCharset));
    // Each entry becomes a result element holding one translation with the text, plus a type
    // attribute only when the scraper found a part of speech.
    for (const ScrapedTranslation& found : results) {
        const QDomElement result = CreateXMLPath(doc, node, QStringLiteral("result"), 1);
        QDomElement translation = CreateXMLPath(doc, result, QStringLiteral("translation"), 1);
        translation.appendChild(doc.createTextNode(found.text));
        if (found.type)
            SetXMLValue(doc, translation, QStringLiteral("type"), WriteAttribute, *found.type);
    }
    // An empty answer, not "0", tells the caller that the engine was known but gave nothing.
    return results.isEmpty() ? QString() : QStringLiteral("1");
}

QDomElement CreateEngineResultNode(QDomDocument doc, const QDomElement& questionNode,
                                   const QString& engineName) {
    const QString path = QStringLiteral("search_results/internet");
    QDomElement internet = DOM_XML_parser::GetXMLNode(questionNode, path);
    if (internet.isNull())
        internet = DOM_XML_parser::CreateXMLPath(doc, questionNode, path, 1);
    QString name = engineName;
    // Only the plain name is tested, so a third element for the same name is again suffixed "_2".
    if (!DOM_XML_parser::GetXMLNode(internet, name).isNull())
        name += QLatin1String("_2");
    // The element keeps the engine's name as the caller spells it.
    return internet.appendChild(doc.createElement(name)).toElement();
}

QString OpenPage(const FetchedPage& page, CharsetDefault charsetDefault, const QString& sourceLang,
                 const QString& targetLang) {
    // FetchedPage::opened takes the target language before the source.
    return page.opened(charsetDefault, targetLang, sourceLang);
}

ScrapedTranslations SingleResult(const QString& text) {
    QString trimmed = text;
    ScrapeText::Trim(trimmed);
    // A text that trims to nothing gives no entry at all rather than an empty one.
    if (trimmed.isEmpty())
        return {};
    return {{trimmed, std::nullopt}};
}

QString EncodeCp1252(const QString& term) {
    return SearchFunctions::URLEncode(Unicode::UnicodeToMultiByte(1252, term));
}

QString EncodePairCodePage(const QString& term, const QString& sourceLang, const QString& targetLang) {
    // The code page is chosen from the pair, so the same term can be encoded differently for
    // different targets.
    const int codePage = Unicode::GetCodePageForLanguagePair(sourceLang, targetLang);
    return SearchFunctions::URLEncode(Unicode::UnicodeToMultiByte(codePage, term));
}

QString EncodeUtf8(const QString& term) {
    return SearchFunctions::URLEncode(Unicode::ToUTF8(term));
}

} // namespace TranslationEngines
