// The language codes of the search engines that restrict a search to a language, one
// column per engine; an empty cell means the engine has no code for that language, and
// its query goes out without one. Yahoo takes the same codes as Google.
#include "lookup/SearchEngines.h"

namespace SearchEngines {

namespace {

// One row per language: the program's own code first, then the code each engine expects, with ""
// where it has none.
struct LanguageRow {
    // Matched against the source language exactly as written.
    const char* program;
    const char* alltheweb;
    const char* altavista;
    const char* google;
    const char* lycos;
    const char* msn;
    // Teoma's codes are in upper case and are passed on as stored.
    const char* teoma;
};

// clang-format off
const LanguageRow LanguageCodes[] = {
    {"afr", "af", "", "", "af", "", ""},
    {"alb", "sq", "", "", "sq", "", ""},
    {"ara", "ar", "", "ar", "ar", "", ""},
    {"baq", "eu", "", "", "eu", "", ""},
    {"bul", "bg", "", "bg", "bg", "", ""},
    {"bel", "be", "", "", "be", "", ""},
    {"cat", "ca", "", "ca", "ca", "", ""},
    {"chi", "szh", "zh", "zh-CN", "szh", "zh-cn", ""},
    {".cr", "hr", "", "hr", "hr", "", ""},
    {"ces", "cs", "cs", "cs", "cs", "", ""},
    {"dan", "da", "da", "da", "da", "da", "DA"},
    {"dut", "nl", "nl", "nl", "nl", "nl", "NL"},
    {"eng", "en", "en", "en", "en", "en", "EN"},
    {"est", "et", "et", "et", "et", "", ""},
    {"fin", "fi", "fi", "fi", "fi", "fi", ""},
    {"fra", "fr", "fr", "fr", "fr", "fr", "FR"},
    {"deu", "de", "de", "de", "de", "de", "DE"},
    {"ell", "el", "el", "el", "el", "", ""},
    {"glg", "", "", "", "gl", "", ""},
    {"heb", "he", "iw", "iw", "he", "", ""},
    {"hun", "hu", "hu", "hu", "hu", "", ""},
    {"ice", "is", "is", "is", "is", "", ""},
    {"ind", "id", "", "id", "id", "", ""},
    {"ita", "it", "it", "it", "it", "it", "IT"},
    {"jpn", "ja", "ja", "ja", "ja", "ja", ""},
    {"kor", "ko", "ko", "ko", "ko", "ko", ""},
    {"lat", "la", "", "", "", "", ""},
    {"lav", "lv", "lv", "lv", "lv", "", ""},
    {"lit", "lt", "lt", "lt", "lt", "", ""},
    {"mal", "ms", "", "", "ms", "", ""},
    {"nor", "no", "no", "no", "no", "no", "NO"},
    {"pol", "pl", "pl", "pl", "pl", "", ""},
    {"por", "pt", "pt", "pt", "pt", "pt", "PT"},
    {"ron", "ro", "ro", "ro", "ro", "", ""},
    {"rus", "ru", "ru", "ru", "ru", "", ""},
    {"...", "sr", "", "sr", "sr", "", ""},
    {"slk", "sk", "", "sk", "sk", "", ""},
    {"slv", "sl", "", "sl", "sl", "", ""},
    {"esl", "es", "es", "es", "es", "es", "ES"},
    {"swa", "sw", "", "", "", "", ""},
    {"sve", "sv", "sv", "sv", "sv", "sv", "SV"},
    {"tha", "th", "", "", "th", "", ""},
    {"tur", "tr", "", "tr", "tr", "", ""},
    {"ukr", "uk", "", "", "uk", "", ""},
    {"vie", "vi", "", "", "vi", "", ""},
    {"wel", "cy", "", "", "cy", "", ""},
};
// clang-format on

const char* cell(const LanguageRow& row, CodeColumn column) {
    // Maps the column to the row's field, so adding an engine needs both a field in LanguageRow
    // and a case here.
    switch (column) {
    case CodeColumn::Alltheweb:
        return row.alltheweb;
    case CodeColumn::Altavista:
        return row.altavista;
    case CodeColumn::Google:
    case CodeColumn::Yahoo:
        return row.google;
    case CodeColumn::Lycos:
        return row.lycos;
    case CodeColumn::Msn:
        return row.msn;
    case CodeColumn::Teoma:
        return row.teoma;
    }
    // Reached for a column the switch does not list, and then the engine gets no code.
    return "";
}

} // namespace

// Compares the program code exactly, with case, and takes the first matching row. E.g. "chi" gives
// "zh-CN" for Google and Yahoo, "zh-cn" for MSN and "" for Teoma, while "CHI" or an unknown code
// gives "" like an empty language.
QString LanguageCode(CodeColumn column, const QString& sourceLang) {
    if (sourceLang.isEmpty())
        return {};
    for (const LanguageRow& row : LanguageCodes)
        if (sourceLang == QLatin1String(row.program))
            return QLatin1String(cell(row, column));
    return {};
}

} // namespace SearchEngines
