// The Commission's terminology database Eurodicautom; the transport always fetches it
// through a browser.
#include "lookup/ScrapeText.h"
#include "lookup/SearchFunctions.h"
#include "lookup/TranslationSites.h"

namespace TranslationEngines {

namespace {

const char Site[] = "http://europa.eu.int";

// Source and target are looked up separately.
const CodeRow LanguageCodes[] = {
    {"dan", "DA"}, {"ell", "EL"}, {"dut", "NL"}, {"ita", "IT"}, {"eng", "EN"}, {"lat", "LA"},
    {"fin", "FI"}, {"por", "PT"}, {"fra", "FR"}, {"esl", "ES"}, {"deu", "DE"}, {"sve", "SV"},
};

} // namespace

QString BuildEurodicautomURL(const QString& term, const QString& sourceLang, const QString& targetLang) {
    // Both languages are needed; an empty one returns an empty address.
    if (sourceLang.isEmpty() || targetLang.isEmpty())
        return {};
    // Each language is looked up on its own, so any two listed languages combine: dan to sve gives
    // source=DA and target=SV, and an unlisted one gives an empty address.
    const QString source = LookUp(LanguageCodes, sourceLang);
    const QString target = LookUp(LanguageCodes, targetLang);
    if (source.isEmpty() || target.isEmpty())
        return {};
    // The term goes out in UTF-8, and the page is read with UTF-8 as its fallback charset.
    return QLatin1String(Site) +
           QLatin1String("/eurodicautom/Controller?CURRENTSCREEN=EXPERT2&display_term=HITALL&query=") +
           EncodeUtf8(term) + QLatin1String("&source=") + source + QLatin1String("&target=") + target;
}

ScrapedTranslations ParseEurodicautomResult(const FetchedPage& page, const QString& sourceLang,
                                            const QString& targetLang) {
    using namespace ScrapeText;
    const QString opened = OpenPage(page, CharsetDefault::Utf8, sourceLang, targetLang);
    const QString anchor = QStringLiteral("<!--- Begin HTML Hitlist //--->");
    // The first table after the hit-list comment, tried with lowercase tags and then with
    // capitals.
    QString text =
        SearchFunctions::CutSection(opened, anchor, QStringLiteral("<table"), QStringLiteral("</table>"));
    if (text.isEmpty())
        text =
            SearchFunctions::CutSection(opened, anchor, QStringLiteral("<TABLE"), QStringLiteral("</TABLE>"));
    if (text.isEmpty())
        return {};
    StripTags(text);
    Trim(text);
    Remove(text, QStringLiteral("&nbsp;"));
    // The word "HitList" is removed wherever it stands, then the ends are trimmed again.
    Remove(text, QStringLiteral("HitList"));
    Trim(text);
    return SingleResult(text);
}

} // namespace TranslationEngines
