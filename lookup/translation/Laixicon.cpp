// Laixicon's fast terminology search: English and German.
#include "lookup/ScrapeText.h"
#include "lookup/SearchFunctions.h"
#include "lookup/TranslationSites.h"

namespace TranslationEngines {

namespace {

const char Site[] = "http://www.laixicon.de";

// Two tables keyed by the same pair, source and target joined by an underscore: one gives
// from_lang, the other to_lang.
const CodeRow FromLanguages[] = {{"eng_deu", "en"}, {"deu_eng", "de"}};
const CodeRow ToLanguages[] = {{"eng_deu", "de"}, {"deu_eng", "en"}};

} // namespace

QString BuildLaixiconURL(const QString& term, const QString& sourceLang, const QString& targetLang) {
    const QString pair = sourceLang + u'_' + targetLang;
    // Only the from table decides whether a pair is served; the to table holds the same two keys,
    // so its lookup below is never empty for a pair that passed.
    const QString from = LookUp(FromLanguages, pair);
    if (from.isEmpty())
        return {};
    return QLatin1String(Site) +
           QLatin1String(
               "/de/fterm/fastSearch?start_button_fr.x=13&start_button_fr.y=7&display_lang=de&from_lang=") +
           from + QLatin1String("&to_lang=") + LookUp(ToLanguages, pair) + QLatin1String("&term=") +
           EncodePairCodePage(term, sourceLang, targetLang);
}

ScrapedTranslations ParseLaixiconResult(const FetchedPage& page, const QString& sourceLang,
                                        const QString& targetLang) {
    using namespace ScrapeText;
    const QString opened = OpenPage(page, CharsetDefault::ByLanguages, sourceLang, targetLang);
    // The rows after the German heading text up to the marker comment, with the lowercase row tag
    // tried before the capital one.
    QString text = SearchFunctions::CutSection(opened, QStringLiteral("startet die detaillierte Suche"),
                                               QStringLiteral("<tr>"), QStringLiteral("<!-- 2 -->"));
    if (text.isEmpty())
        text = SearchFunctions::CutSection(opened, QStringLiteral("startet die detaillierte Suche"),
                                           QStringLiteral("<TR>"), QStringLiteral("<!-- 2 -->"));
    if (text.isEmpty())
        return {};
    // Every table row becomes a paragraph.
    Replace(text, QStringLiteral("<tr>"), QStringLiteral("{p}"));
    // Both spellings of the row tag become the placeholder before the tags are stripped.
    Replace(text, QStringLiteral("<TR>"), QStringLiteral("{p}"));
    StripTags(text);
    Trim(text);
    Remove(text, QStringLiteral("&nbsp;"));
    DecodeEntities(text);
    TrimWhitespace(text);
    StandardLineCleanup(text);
    // Placeholders turn into line breaks only after the cleanup steps, so each row begins a new
    // line; three line breaks in a row then shrink to two.
    Replace(text, QStringLiteral("{p}"), QStringLiteral("\n"));
    Replace(text, QStringLiteral("\n\n\n"), QStringLiteral("\n\n"));
    return SingleResult(text);
}

} // namespace TranslationEngines
