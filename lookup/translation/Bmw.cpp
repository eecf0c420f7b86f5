// The terminology server of BMW's partner database: English and German; the transport
// always fetches it through a browser.
#include "lookup/ScrapeText.h"
#include "lookup/SearchFunctions.h"
#include "lookup/TranslationSites.h"

namespace TranslationEngines {

namespace {

const char Site[] = "http://partner.bmwgroup.com";

// Keys are source and target joined by an underscore; only English to German and German to English
// exist.
const CodeRow Directions[] = {{"eng_deu", "ENDE"}, {"deu_eng", "DEEN"}};

} // namespace

QString BuildBmwURL(const QString& term, const QString& sourceLang, const QString& targetLang) {
    // Any other pair, such as fra_deu, has no row and returns an empty address.
    const QString direction = LookUp(Directions, sourceLang + u'_' + targetLang);
    if (direction.isEmpty())
        return {};
    // The other query fields are fixed; the term is encoded in the code page of the language pair.
    return QLatin1String(Site) +
           QLatin1String("/servlet/partnerdb.termi.termisrv1?Lang=D&B1=Suche+starten&Sprache=") + direction +
           QLatin1String("&Orgber=&Kogr=&tFound=2&tExist=2&Term=") +
           EncodePairCodePage(term, sourceLang, targetLang);
}

ScrapedTranslations ParseBmwResult(const FetchedPage& page, const QString& sourceLang,
                                   const QString& targetLang) {
    using namespace ScrapeText;
    const QString opened = OpenPage(page, CharsetDefault::ByLanguages, sourceLang, targetLang);
    // The result table from its first row.
    QString text = SearchFunctions::CutSection(opened, QStringLiteral("<table "), QStringLiteral("<tr>"),
                                               QStringLiteral("</table>"));
    if (text.isEmpty())
        text = SearchFunctions::CutSection(opened, QStringLiteral("<TABLE "), QStringLiteral("<TR>"),
                                           QStringLiteral("</TABLE>"));
    if (text.isEmpty())
        return {};
    StripTags(text);
    Trim(text);
    // The text "E &nbsp;" becomes the placeholder {p} before the other &nbsp; are removed, and it
    // stays through the cleanup until it turns into a line break.
    Replace(text, QStringLiteral("E &nbsp;"), QStringLiteral("{p}"));
    Remove(text, QStringLiteral("&nbsp;"));
    DecodeEntities(text);
    StandardLineCleanup(text);
    Replace(text, QStringLiteral("{p}"), QStringLiteral("\n"));
    // A single pass: a run of three line breaks becomes two, and a run of four becomes three.
    Replace(text, QStringLiteral("\n\n\n"), QStringLiteral("\n\n"));
    TrimWhitespace(text);
    return SingleResult(text);
}

} // namespace TranslationEngines
