// PONS's dictionary search: German with English, Italian, French, Spanish or Polish.
// The first dictionary entry is turned into lines.
#include "lookup/ScrapeText.h"
#include "lookup/SearchFunctions.h"
#include "lookup/TranslationSites.h"

namespace TranslationEngines {

namespace {

const char Site[] = "http://www.pons.de";

// The direction code: the other language's letter first when it is the source.
const CodeRow ToGerman[] = {{"eng", "ED"}, {"ita", "ID"}, {"fra", "FD"}, {"esl", "SD"}, {"pol", "PD"}};
// German's letter comes first here. For example, German to French gives "DF", and French to German
// gives "FD" from ToGerman.
const CodeRow FromGerman[] = {{"eng", "DE"}, {"ita", "DI"}, {"fra", "DF"}, {"esl", "DS"}, {"pol", "DP"}};

// Spans that open a target word (" -> "), a sense ("{p}", a paragraph) or a style
// label ("- "), in the order they are replaced.
const std::pair<const char*, const char*> Spans[] = {
    {"\r\n<span class=ZIEL>", " -> "}, {"\n<span class=ZIEL>", " -> "},   {"<span class=ZIEL>", " -> "},
    {"<SPAN class=ROM >", "{p}"},      {"<SPAN class=ARAB >", "{p}"},     {"\r\n<span class=STIL>", "- "},
    {"\n<span class=STIL>", "- "},     {"\r\n<SPAN class=ZIEL>", " -> "}, {"\n<SPAN class=ZIEL>", " -> "},
    {"<SPAN class=ZIEL>", " -> "},     {"<SPAN class=ROM>", "{p}"},       {"<SPAN class=ARAB>", "{p}"},
    {"\r\n<SPAN class=STIL>", "- "},   {"\n<SPAN class=STIL>", "- "},
};

} // namespace

QString BuildPonsURL(const QString& term, const QString& sourceLang, const QString& targetLang) {
    // German must be on at least one side. A pair without German returns empty at once.
    if (sourceLang.isEmpty() || targetLang.isEmpty() || (sourceLang != u"deu" && targetLang != u"deu"))
        return {};
    // For example, source "ita" and target "deu" take only the ToGerman lookup and give "ID".
    // Source "deu" and target "pol" take only the FromGerman lookup and give "DP".
    QString direction;
    if (sourceLang != u"deu")
        direction = LookUp(ToGerman, sourceLang);
    if (targetLang != u"deu")
        direction = LookUp(FromGerman, targetLang);
    // When both languages are "deu", neither lookup runs and the direction stays empty. A language
    // missing from the tables also gives empty.
    if (direction.isEmpty())
        return {};
    // The term is encoded as UTF-8. The direction's Latin-1 bytes go through URLEncode.
    return QLatin1String(Site) + QLatin1String("/cgi-bin/wb/wb.pl?Oberflaeche=D&Begriff=") +
           EncodeUtf8(term) + QLatin1String("&Richtung=") + SearchFunctions::URLEncode(direction.toLatin1());
}

ScrapedTranslations ParsePonsResult(const FetchedPage& page, const QString& sourceLang,
                                    const QString& targetLang) {
    using namespace ScrapeText;
    // Only the first dictionary entry is taken, between the entry's start and end comments.
    QString text = SearchFunctions::CutSection(OpenPage(page, CharsetDefault::Utf8, sourceLang, targetLang),
                                               {}, QStringLiteral("<!-- Eintrag_Anfang -->"),
                                               QStringLiteral("<!-- Eintrag_Ende -->"));
    Remove(text, QStringLiteral("&nbsp;"));
    DecodeEntities(text);
    // The spans are replaced in table order. The forms with a leading "\r\n" or "\n" come before
    // the bare form, so the line break before a span goes with it. For example, "\r\n<span
    // class=ZIEL>" becomes " -> " and not "\r\n -> ".
    for (const auto& [span, with] : Spans)
        Replace(text, QLatin1String(span), QLatin1String(with));
    // Div blocks that carry an id are removed, in both spellings, before the remaining tags are
    // stripped.
    RemoveFromThrough(text, QStringLiteral("<div  id="), QStringLiteral("</div>"));
    Trim(text);
    RemoveFromThrough(text, QStringLiteral("<DIV id="), QStringLiteral("</DIV>"));
    Trim(text);
    StripTags(text);
    Trim(text);
    // Any "&nbsp;" that is left is removed before the second DecodeEntities, for the same reason
    // as the first pass.
    Remove(text, QStringLiteral("&nbsp;"));
    DecodeEntities(text);
    TrimWhitespace(text);
    // Tab runs are replaced longest first. A triple tab becomes one blank, where a single-tab pass
    // alone would leave three.
    Replace(text, QStringLiteral("\t\t\t"), QStringLiteral(" "), 2);
    Replace(text, QStringLiteral("\t\t"), QStringLiteral(" "), 3);
    Replace(text, QStringLiteral("\t"), QStringLiteral(" "));
    StandardLineCleanup(text);
    // The "{p}" marks survive StripTags and become line breaks only after StandardLineCleanup, so
    // each sense starts a line in the result.
    Replace(text, QStringLiteral("{p}"), QStringLiteral("\r\n"));
    return SingleResult(text);
}

} // namespace TranslationEngines
