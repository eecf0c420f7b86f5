// InterTran's translation server (plain HTTP on port 2000); any two languages of its
// table, a language with itself included.
#include "lookup/ScrapeText.h"
#include "lookup/SearchFunctions.h"
#include "lookup/TranslationSites.h"

namespace TranslationEngines {

namespace {

const char Site[] = "http://www.tranexp.com:2000";

// Source and target are looked up separately.
const CodeRow LanguageCodes[] = {
    {"eng", "eng"}, {"bul", "bul"}, {".cr", "cro"}, {"ces", "che"}, {"dan", "dan"}, {"dut", "dut"},
    {"esl", "spa"}, {"fin", "fin"}, {"fra", "fre"}, {"deu", "ger"}, {"ell", "grk"}, {"hun", "hun"},
    {"tur", "tur"}, {"ice", "ice"}, {"ita", "ita"}, {"jpn", "jpn"}, {"nor", "nor"}, {"tgl", "tag"},
    {"pol", "pol"}, {"por", "poe"}, {"ron", "rom"}, {"rus", "rus"}, {"...", "sel"}, {"slv", "slo"},
    {"sve", "swe"}, {"lat", "ltt"},
};

} // namespace

QString BuildIntertranURL(const QString& term, const QString& sourceLang, const QString& targetLang) {
    // Both languages are needed; an empty one returns an empty address.
    if (sourceLang.isEmpty() || targetLang.isEmpty())
        return {};
    // Each language is looked up on its own, so from and to may be the same: eng to eng gives
    // from=eng&to=eng.
    const QString from = LookUp(LanguageCodes, sourceLang);
    const QString to = LookUp(LanguageCodes, targetLang);
    if (from.isEmpty() || to.isEmpty())
        return {};
    // The term is encoded in the code page of the language pair.
    return QLatin1String(Site) + QLatin1String("/Translate/result.shtml?topfram=yes&from=") + from +
           QLatin1String("&to=") + to + QLatin1String("&text=") +
           EncodePairCodePage(term, sourceLang, targetLang);
}

ScrapedTranslations ParseIntertranResult(const FetchedPage& page, const QString& sourceLang,
                                         const QString& targetLang) {
    // A page without a charset is read with the fallback chosen by the two languages.
    const QString opened = OpenPage(page, CharsetDefault::ByLanguages, sourceLang, targetLang);
    // The translation is the textarea after the image's alternative text; the attribute is tried
    // in capitals and then lowercase, the textarea tag only in capitals.
    QString text = SearchFunctions::CutSection(opened, QStringLiteral("ALT=\"Translated text\""),
                                               QStringLiteral("<TEXTAREA "), QStringLiteral("</TEXTAREA>"));
    if (text.isEmpty())
        text = SearchFunctions::CutSection(opened, QStringLiteral("alt=\"Translated text\""),
                                           QStringLiteral("<TEXTAREA "), QStringLiteral("</TEXTAREA>"));
    // No translated-text block means no results.
    if (text.isEmpty())
        return {};
    // Tags are stripped before entities are decoded, so a decoded "<" is not taken for a tag.
    ScrapeText::StripTags(text);
    ScrapeText::Trim(text);
    ScrapeText::Remove(text, QStringLiteral("&nbsp;"));
    ScrapeText::DecodeEntities(text);
    return SingleResult(text);
}

} // namespace TranslationEngines
