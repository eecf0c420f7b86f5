// Ectaco's online dictionary: English with one other language. Its results table is
// read as an XML document, one result per row with the part of speech.
#include "common/DOM_XML_parser.h"
#include "common/XMLParser.h"
#include "lookup/ScrapeText.h"
#include "lookup/SearchFunctions.h"
#include "lookup/TranslationSites.h"

#include <algorithm>

namespace TranslationEngines {

namespace {

const char Site[] = "http://www.ectaco.com";

// The site's number of each language it pairs with English.
const CodeRow LanguageNumbers[] = {
    {"alb", "16"}, {"ara", "3"},  {"bul", "2"},  {"ces", "4"},  {"fra", "19"}, {"deu", "13"},
    {"ell", "5"},  {"hun", "14"}, {"ita", "6"},  {"kor", "22"}, {"lav", "17"}, {"fas", "20"},
    {"pol", "7"},  {"por", "8"},  {"ron", "9"},  {"rus", "10"}, {"slk", "18"}, {"esl", "12"},
    {"sve", "21"}, {"tur", "1"},  {"yid", "15"}, {"dut", "23"}, {"est", "43"},
};

// The first cell of a result row, and the part of speech stored for it.
const CodeRow PartsOfSpeech[] = {
    {"V", "verb"},
    {"N", "noun"},
    {"A", "adjective"},
    {"ADV", "adverb"},
};

// The attribute texts of the site's table that the row paths do not need.
const char* const DroppedAttributes[] = {
    " vAlign=\"top\"", " vAlign=top", " align=\"left\"", " align=left",
    " width=400",      " border=0",   " cellPadding=0",  " cellSpacing=4",
};

// Named HTML references that XML does not know (an accented letter in a row) would
// make the whole table unreadable: they become their characters. XML's own five and
// numeric references stay for the parser.
QString resolveHtmlOnlyEntities(const QString& text) {
    QString result;
    result.reserve(text.size());
    qsizetype copied = 0;
    for (qsizetype amp = text.indexOf(u'&'); amp >= 0; amp = text.indexOf(u'&', amp + 1)) {
        const qsizetype semicolon = text.indexOf(u';', amp + 1);
        if (semicolon < 0 || semicolon - amp > 10)
            continue;
        const QStringView name = QStringView(text).mid(amp + 1, semicolon - amp - 1);
        if (name.isEmpty() || name.startsWith(u'#') || name == u"amp" || name == u"lt" || name == u"gt" ||
            name == u"quot" || name == u"apos")
            continue;
        const QString reference = text.mid(amp, semicolon - amp + 1);
        const QString decoded = XMLParser::DecodeEntities(reference);
        if (decoded == reference)
            continue;
        result += QStringView(text).mid(copied, amp - copied);
        result += decoded;
        copied = semicolon + 1;
    }
    result += QStringView(text).mid(copied);
    return result;
}

// The "tr" children of an element, compared without case as the paths compare names.
QList<QDomElement> rowsOf(const QDomElement& parent) {
    QList<QDomElement> rows;
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (e.tagName().compare(QLatin1String("tr"), Qt::CaseInsensitive) == 0)
            rows.append(e);
    return rows;
}

} // namespace

QString BuildEctacoURL(const QString& term, const QString& sourceLang, const QString& targetLang) {
    if (sourceLang.isEmpty() || targetLang.isEmpty())
        return {};
    QString language;
    QString direction;
    if (sourceLang == u"eng" && targetLang != u"eng") {
        language = LookUp(LanguageNumbers, targetLang);
        direction = QStringLiteral("1");
    } else if (targetLang == u"eng" && sourceLang != u"eng") {
        language = LookUp(LanguageNumbers, sourceLang);
        direction = QStringLiteral("2");
    }
    if (language.isEmpty())
        return {};
    QString word = term;
    word.replace(QString::fromUtf8("ß"), QStringLiteral("ss"));
    // The fixed referral number of the program.
    return QLatin1String(Site) + QLatin1String("/online/diction.php3?refid=527&lang=") + language +
           QLatin1String("&word=") + EncodePairCodePage(word, sourceLang, targetLang) +
           QLatin1String("&direction=") + direction;
}

ScrapedTranslations ParseEctacoResult(const FetchedPage& page, const QString& sourceLang,
                                      const QString& targetLang) {
    const QString opened = OpenPage(page, CharsetDefault::ByLanguages, sourceLang, targetLang);
    // Refused before it is cut and converted, which would take several copies of it.
    ScrapedTranslations results;
    results.refusal = DOM_XML_parser::PageRefusal(opened);
    if (!results.refusal.isEmpty())
        return results;
    QString text = SearchFunctions::CutSection(opened, QStringLiteral("<b>Results:"),
                                               QStringLiteral("<table"), QStringLiteral("</table>"));
    if (text.isEmpty())
        text = SearchFunctions::CutSection(opened, QStringLiteral("<B>Results:"), QStringLiteral("<table"),
                                           QStringLiteral("</table>"));
    if (text.isEmpty())
        return {};
    ScrapeText::Remove(text, QStringLiteral("&nbsp;"));
    text = SearchFunctions::HtmlToXml(resolveHtmlOnlyEntities(text));
    for (const char* attribute : DroppedAttributes)
        ScrapeText::Remove(text, QLatin1String(attribute));
    // The parser refuses document types and never reads external entities. A table past a bound,
    // or one too large to hold, is told why; one that is not XML is a page without results.
    QDomDocument table;
    bool pastBound = false;
    if (const QString error = DOM_XML_parser::LoadXMLString(text, table, &pastBound);
        !error.isEmpty() || table.isNull()) {
        if (pastBound)
            results.refusal = error;
        return results;
    }
    // Row N is the table's N-th "tr", or else the N-th "tr" of its "tbody"; the rows
    // end at the first N that has neither.
    const QDomElement tableElement =
        DOM_XML_parser::GetXMLNode(table.documentElement(), QStringLiteral("body/table"));
    const QList<QDomElement> rows = rowsOf(tableElement);
    const QList<QDomElement> bodyRows =
        rowsOf(DOM_XML_parser::GetXMLNode(tableElement, QStringLiteral("tbody")));
    for (qsizetype n = 0; n < std::max(rows.size(), bodyRows.size()); ++n) {
        const QDomElement row = n < rows.size() ? rows[n] : bodyRows[n];
        const QString cell = DOM_XML_parser::GetXMLValue(row, QStringLiteral("td.1"));
        const QString partOfSpeech = LookUp(PartsOfSpeech, cell);
        QString translation = DOM_XML_parser::GetXMLValue(row, QStringLiteral("td.2"));
        ScrapeText::Trim(translation);
        if (!translation.isEmpty())
            results.append({translation, partOfSpeech.isEmpty() ? cell : partOfSpeech});
    }
    return results;
}

} // namespace TranslationEngines
