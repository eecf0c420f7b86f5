// Systran's translation box.
#include "lookup/ScrapeText.h"
#include "lookup/SearchFunctions.h"
#include "lookup/TranslationSites.h"

namespace TranslationEngines {

namespace {

const char Site[] = "http://www.systranbox.com";

// Source and target code joined by "_", and the site's language pair.
const CodeRow PairCodes[] = {
    {"eng_jpn", "en_ja"}, {"jpn_eng", "ja_en"}, {"eng_kor", "en_ko"}, {"kor_eng", "ko_en"},
    {"eng_chi", "en_zh"}, {"chi_eng", "zh_en"}, {"eng_rus", "en_ru"}, {"rus_eng", "ru_en"},
    {"eng_esl", "en_es"}, {"esl_eng", "es_en"}, {"eng_fra", "en_fr"}, {"fra_eng", "fr_en"},
    {"eng_deu", "en_de"}, {"deu_eng", "de_en"}, {"eng_ita", "en_it"}, {"ita_eng", "it_en"},
    {"eng_por", "en_po"}, {"por_eng", "po_en"}, {"fra_esl", "fr_es"}, {"esl_fra", "es_fr"},
    {"fra_deu", "fr_de"}, {"deu_fra", "de_fr"}, {"eng_.cr", "en_cr"}, {".cr_eng", "cr_en"},
};

} // namespace

// Returns empty for an empty language or a pair that has no row.
QString BuildSystranURL(const QString& term, const QString& sourceLang, const QString& targetLang) {
    if (sourceLang.isEmpty() || targetLang.isEmpty())
        return {};
    // For example, "fra" to "deu" gives the key "fra_deu" and the pair "fr_de". A pair that is not
    // listed, such as "deu_ita", gives empty.
    const QString pair = LookUp(PairCodes, sourceLang + u'_' + targetLang);
    // The query states a UTF-8 charset, which matches the EncodeUtf8 encoding of the term.
    if (pair.isEmpty())
        return {};
    // The fixed partner identifier: a name, a hyphen and the interface language.
    return QLatin1String(Site) +
           QLatin1String("/systran/box?systran_id=QuillaBoxes-en&systran_charset=utf-8&text=") +
           EncodeUtf8(term) + QLatin1String("&systran_lp=") + pair;
}

ScrapedTranslations ParseSystranResult(const FetchedPage& page, const QString& sourceLang,
                                       const QString& targetLang) {
    // The translation is the text area after the "Translated text in" marker. This parse has no
    // empty check, so the cleanup steps run on whatever the cut returns.
    QString text = SearchFunctions::CutSection(
        OpenPage(page, CharsetDefault::ByLanguages, sourceLang, targetLang),
        QStringLiteral("Translated text in"), QStringLiteral("<TEXTAREA"), QStringLiteral("</TEXTAREA>"));
    ScrapeText::StripTags(text);
    // "_ " is removed after the tags are stripped, and before "&nbsp;" is removed and the entities
    // are decoded.
    ScrapeText::Remove(text, QStringLiteral("_ "));
    ScrapeText::Remove(text, QStringLiteral("&nbsp;"));
    ScrapeText::DecodeEntities(text);
    return SingleResult(text);
}

} // namespace TranslationEngines
