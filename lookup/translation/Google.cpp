// Google's translation page.
#include "lookup/ScrapeText.h"
#include "lookup/SearchFunctions.h"
#include "lookup/TranslationSites.h"

namespace TranslationEngines {

namespace {

const char Site[] = "http://translate.google.com";

// Source and target code joined by "_", and the site's pair of language codes.
const CodeRow PairCodes[] = {
    {"eng_deu", "en|de"}, {"deu_eng", "de|en"}, {"eng_esl", "en|es"}, {"esl_eng", "es|en"},
    {"eng_fra", "en|fr"}, {"fra_eng", "fr|en"}, {"eng_ita", "en|it"}, {"ita_eng", "it|en"},
    {"eng_por", "en|pt"}, {"por_eng", "pt|en"}, {"fra_deu", "fr|de"}, {"deu_fra", "de|fr"},
};

} // namespace

QString BuildGoogleURL(const QString& term, const QString& sourceLang, const QString& targetLang) {
    if (sourceLang.isEmpty() || targetLang.isEmpty())
        return {};
    // Only the listed pairs exist: eng_deu gives "en|de", while a pair such as deu_ita returns an
    // empty address.
    const QString pair = LookUp(PairCodes, sourceLang + u'_' + targetLang);
    if (pair.isEmpty())
        return {};
    // The pair is URL-encoded because of its "|"; ie and oe ask for UTF-8 both ways, as the term
    // is sent in UTF-8 and the page read with UTF-8 as fallback.
    return QLatin1String(Site) + QLatin1String("/translate_t?text=") + EncodeUtf8(term) +
           QLatin1String("&langpair=") + SearchFunctions::URLEncode(pair.toLatin1()) +
           QLatin1String("&hl=en&submit=translate&ie=UTF-8&oe=UTF-8");
}

ScrapedTranslations ParseGoogleResult(const FetchedPage& page, const QString& sourceLang,
                                      const QString& targetLang) {
    // The translation is the textarea after the notice text, matched in capitals only; an empty
    // cut is not caught here and goes on to SingleResult.
    QString text = SearchFunctions::CutSection(
        OpenPage(page, CharsetDefault::Utf8, sourceLang, targetLang), QStringLiteral("This text has been"),
        QStringLiteral("<TEXTAREA name=q"), QStringLiteral("</TEXTAREA>"));
    ScrapeText::StripTags(text);
    ScrapeText::Remove(text, QStringLiteral("&nbsp;"));
    ScrapeText::DecodeEntities(text);
    return SingleResult(text);
}

} // namespace TranslationEngines
