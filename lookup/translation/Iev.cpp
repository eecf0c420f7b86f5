// The International Electrotechnical Vocabulary (IEV): English, French, German and
// Spanish; the term is searched as a phrase.
#include "common/Unicode.h"
#include "lookup/ScrapeText.h"
#include "lookup/SearchFunctions.h"
#include "lookup/TranslationSites.h"

namespace TranslationEngines {

namespace {

const char Site[] = "http://domino.iec.ch";

const CodeRow LanguageCodes[] = {{"eng", "EN"}, {"fra", "FR"}, {"deu", "DE"}, {"esl", "SP"}};

} // namespace

QString BuildIevURL(const QString& term, const QString& sourceLang, const QString& targetLang) {
    if (sourceLang.isEmpty() || targetLang.isEmpty())
        return {};
    // Each language is looked up on its own, so any two of the four combine, a language with
    // itself included.
    const QString source = LookUp(LanguageCodes, sourceLang);
    const QString target = LookUp(LanguageCodes, targetLang);
    if (source.isEmpty() || target.isEmpty())
        return {};
    const int codePage = Unicode::GetCodePageForLanguagePair(sourceLang, targetLang);
    // The term is encoded in the pair's code page and wrapped in double quotes so the site
    // searches it as a phrase; the quoted bytes are then URL-encoded.
    const QByteArray phrase = '"' + Unicode::UnicodeToMultiByte(codePage, term) + '"';
    // The target code names the search view and the lowercased source code names the field: eng to
    // fra gives SearchViewFR and terms_en.
    return QLatin1String(Site) + QLatin1String("/iev/iev.nsf/SearchView") + target.toUpper() +
           QLatin1String("/?SearchView&SearchOrder=4&SearchMax=0&Query=field+terms_") + source.toLower() +
           QLatin1String("=+") + SearchFunctions::URLEncode(phrase);
}

ScrapedTranslations ParseIevResult(const FetchedPage& page, const QString& sourceLang,
                                   const QString& targetLang) {
    using namespace ScrapeText;
    const QString opened = OpenPage(page, CharsetDefault::ByLanguages, sourceLang, targetLang);
    QString text = SearchFunctions::CutSection(opened, QStringLiteral("Search results"),
                                               QStringLiteral("<table>"), QStringLiteral("</table>"));
    // Capital tags are tried only when the lowercase table is not found.
    if (text.isEmpty())
        text = SearchFunctions::CutSection(opened, QStringLiteral("Search results"),
                                           QStringLiteral("<TABLE>"), QStringLiteral("</TABLE>"));
    if (text.isEmpty())
        return {};
    // Links go with their text.
    RemoveFromThrough(text, QStringLiteral("<a "), QStringLiteral("</a>"));
    Trim(text);
    // The same link removal for tags written in capitals.
    RemoveFromThrough(text, QStringLiteral("<A "), QStringLiteral("</A>"));
    Trim(text);
    // Only after the links are gone are the remaining tags stripped, so their text stays.
    StripTags(text);
    Trim(text);
    Remove(text, QStringLiteral("&nbsp;"));
    DecodeEntities(text);
    TrimWhitespace(text);
    StandardLineCleanup(text);
    return SingleResult(text);
}

} // namespace TranslationEngines
