// Freetranslation's plain-text translation page: the whole page is the translation.
#include "lookup/ScrapeText.h"
#include "lookup/TranslationSites.h"

namespace TranslationEngines {

namespace {

const char Site[] = "http://www.freetranslation.com";

// Source and target code joined by "_", and the site's name of the direction.
const CodeRow Directions[] = {
    {"esl_eng", "Spanish/English"}, {"eng_esl", "English/Spanish"},   {"fra_eng", "French/English"},
    {"eng_fra", "English/French"},  {"deu_eng", "German/English"},    {"eng_deu", "English/German"},
    {"eng_ita", "English/Italian"}, {"eng_nor", "English/Norwegian"}, {"eng_por", "English/Portuguese"},
};

} // namespace

QString BuildFreetranslationURL(const QString& term, const QString& sourceLang, const QString& targetLang) {
    if (sourceLang.isEmpty() || targetLang.isEmpty())
        return {};
    const QString direction = LookUp(Directions, sourceLang + u'_' + targetLang);
    if (direction.isEmpty())
        return {};
    return QLatin1String(Site) + QLatin1String("/?mode=text&sequence=Core&SrcText=") + EncodeCp1252(term) +
           QLatin1String("&language=") + direction;
}

ScrapedTranslations ParseFreetranslationResult(const FetchedPage& page, const QString& sourceLang,
                                               const QString& targetLang) {
    QString text = OpenPage(page, CharsetDefault::ByLanguages, sourceLang, targetLang);
    ScrapeText::StripTags(text);
    ScrapeText::Remove(text, QStringLiteral("&nbsp;"));
    ScrapeText::DecodeEntities(text);
    // The site's text is kept as it stands, blanks included.
    if (text.isEmpty())
        return {};
    return {{text, std::nullopt}};
}

} // namespace TranslationEngines
