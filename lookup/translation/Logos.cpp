// LOGOS's multilingual dictionary, which takes the two-letter codes of the languages.
#include "common/Language.h"
#include "lookup/ScrapeText.h"
#include "lookup/SearchFunctions.h"
#include "lookup/TranslationSites.h"

namespace TranslationEngines {

namespace {

const char Site[] = "http://www.logos.it";

// Labels of an entry, joined with their values, which the page puts on the next line.
const std::pair<const char*, const char*> Labels[] = {
    {"Code:\n", "\nCode: "},
    {"Subject:\n", "Subject: "},
    {"Grammar:\n", "Grammar: "},
    {"Definition:\n", "Definition: "},
};

} // namespace

QString BuildLogosURL(const QString& term, const QString& sourceLang, const QString& targetLang) {
    // An empty source ends here. A source that GetCountryCodeFromLangCode cannot convert ends at
    // the next check.
    if (sourceLang.isEmpty())
        return {};
    const QString source = Language::GetCountryCodeFromLangCode(sourceLang);
    if (source.isEmpty())
        return {};
    // The target is converted the same way. The source code fills both code_language and
    // language_list, and the target code fills trg_lg.
    const QString target = Language::GetCountryCodeFromLangCode(targetLang);
    // The fixed user code of the program.
    return QLatin1String(Site) +
           QLatin1String(
               "/pls/dictionary/new_dictionary.dic.main?u_code=8061&connect_value=&phrase_code=&num_row=20&"
               "procedure_type=SW-exact&subject_code=&code_language=") +
           source + QLatin1String("&language_list=") + source + QLatin1String("&trg_lg=") + target +
           QLatin1String("&word=") + EncodePairCodePage(term, sourceLang, targetLang);
}

ScrapedTranslations ParseLogosResult(const FetchedPage& page, const QString& sourceLang,
                                     const QString& targetLang) {
    using namespace ScrapeText;
    // The entry area is cut from the page with these markers. An empty cut returns an empty
    // result.
    QString text = SearchFunctions::CutSection(
        OpenPage(page, CharsetDefault::ByLanguages, sourceLang, targetLang), QStringLiteral("#DEDEDE"),
        QStringLiteral("<table "), QStringLiteral("<!-- Fine Parte Mutevole -->"));
    if (text.isEmpty())
        return {};
    // Tags are stripped, then "&nbsp;" is removed before entities are decoded, so it never becomes
    // a non-breaking space.
    StripTags(text);
    Trim(text);
    Remove(text, QStringLiteral("&nbsp;"));
    DecodeEntities(text);
    TrimWhitespace(text);
    StandardLineCleanup(text);
    // This runs last, on the cleaned lines. For example, "Subject:\nLaw" becomes "Subject: Law".
    // "Code:\n" also gains a leading line break, so each entry's code begins a line of its own.
    for (const auto& [label, with] : Labels)
        Replace(text, QLatin1String(label), QLatin1String(with));
    return SingleResult(text);
}

} // namespace TranslationEngines
