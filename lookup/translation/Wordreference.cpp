// WordReference's translation pages, one per direction. A browser fetch posts the
// query as form data (the transport does that).
#include "lookup/ScrapeText.h"
#include "lookup/SearchFunctions.h"
#include "lookup/TranslationSites.h"

namespace TranslationEngines {

namespace {

const char Site[] = "http://www.wordreference.com";

// Source and target code joined by "_", and the page's path and query key.
const CodeRow Pages[] = {
    {"eng_deu", "/de/translation.asp?ende="},     {"deu_eng", "/de/en/translation.asp?deen="},
    {"eng_fra", "/fr/translation.asp?enfr="},     {"fra_eng", "/fr/en/translation.asp?fren="},
    {"eng_ita", "/it/translation.asp?enit="},     {"ita_eng", "/it/en/translation.asp?iten="},
    {"eng_esl", "/es/translation.asp?tranword="}, {"esl_eng", "/es/en/translation.asp?spen="},
};

} // namespace

QString BuildWordreferenceURL(const QString& term, const QString& sourceLang, const QString& targetLang) {
    if (sourceLang.isEmpty() || targetLang.isEmpty())
        return {};
    const QString path = LookUp(Pages, sourceLang + u'_' + targetLang);
    if (path.isEmpty())
        return {};
    QString word = term;
    word.replace(QString::fromUtf8("ß"), QStringLiteral("ss"));
    return QLatin1String(Site) + path + EncodePairCodePage(word, sourceLang, targetLang);
}

ScrapedTranslations ParseWordreferenceResult(const FetchedPage& page, const QString& sourceLang,
                                             const QString& targetLang) {
    using namespace ScrapeText;
    // The first FONT element after the word "Source:".
    QString text = SearchFunctions::CutSection(
        OpenPage(page, CharsetDefault::ByLanguages, sourceLang, targetLang), QStringLiteral("Source:"),
        QStringLiteral("<FONT"), QStringLiteral("</FONT>"));
    if (text.isEmpty())
        return {};
    RemoveFromThrough(text, QStringLiteral("["), QStringLiteral("]"));
    Replace(text, QStringLiteral("<br>"), QStringLiteral("\r"));
    Replace(text, QStringLiteral("<BR>"), QStringLiteral("\r"));
    StripTags(text);
    Replace(text, QStringLiteral("&nbsp;"), QStringLiteral(" "));
    DecodeEntities(text);
    return SingleResult(text);
}

} // namespace TranslationEngines
