/*
 * Wraps shared string helpers as in-place edits on text passed by reference, so a scraper can
 * chain steps on one variable. StandardLineCleanup chains them in a fixed order in which later
 * steps rely on earlier ones.
 */
#include "lookup/ScrapeText.h"

#include "common/StringsFunctions.h"
#include "common/XMLParser.h"
#include "lookup/SearchFunctions.h"

namespace ScrapeText {

void Replace(QString& text, const QString& what, const QString& with, int passes) {
    for (int i = 0; i < passes; ++i)
        text = StringsFunctions::ReplaceAll(text, what, with);
}

void Remove(QString& text, const QString& what) {
    text.remove(what);
}

void RemoveFromThrough(QString& text, const QString& start, const QString& end) {
    text = SearchFunctions::RemoveSections(text, start, end);
}

void StripTags(QString& text) {
    RemoveFromThrough(text, QStringLiteral("<"), QStringLiteral(">"));
}

void Trim(QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Only U+0020 counts as a blank. An all-blank text ends with begin equal to end and becomes
    // empty, and a text with nothing to trim is left untouched.
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    if (begin > 0 || end < text.size())
        text = text.mid(begin, end - begin);
}

void TrimWhitespace(QString& text) {
    text = StringsFunctions::TrimWhitespace(text);
}

void DecodeEntities(QString& text) {
    text = XMLParser::DecodeEntities(text);
}

void StandardLineCleanup(QString& text) {
    // Longer runs go first: 31 blanks lose 16, leaving 15, which the next run then removes; 20
    // blanks lose 16 and keep 4.
    for (const int run : {16, 15, 11, 8})
        Remove(text, QString(run, u' '));
    // CRLF is rewritten before a lone CR, or else each CRLF would become two LFs.
    Replace(text, QStringLiteral("\r\n"), QStringLiteral("\n"));
    Replace(text, QStringLiteral("\r"), QStringLiteral("\n"));
    Replace(text, QStringLiteral("\n   "), QStringLiteral("\n"));
    Replace(text, QStringLiteral("\n  "), QStringLiteral("\n"));
    Replace(text, QStringLiteral("\n "), QStringLiteral("\n"), 2);
    Replace(text, QStringLiteral("\n\n\n"), QStringLiteral("\n"), 2);
    Replace(text, QStringLiteral("\n\n"), QStringLiteral("\n"), 3);
}

} // namespace ScrapeText
