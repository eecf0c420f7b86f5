#pragma once

#include <QString>

// The text operations with which the translation-site scrapers clean a cut section.
// Replacements are case-sensitive, left to right, and never rescan what they insert.
namespace ScrapeText {

// Replaces every `what` by `with`, in `passes` passes.
void Replace(QString& text, const QString& what, const QString& with, int passes = 1);
void Remove(QString& text, const QString& what);
// Removes each section from `start` through the first `end` after it (exact case).
void RemoveFromThrough(QString& text, const QString& start, const QString& end);
// Removes every tag, from "<" through ">".
void StripTags(QString& text);
// Removes leading and trailing blanks (blanks only).
void Trim(QString& text);
// Removes leading and trailing CR, LF, blanks and TABs.
void TrimWhitespace(QString& text);
// Turns character references into characters.
void DecodeEntities(QString& text);

// The line cleanup that several dictionaries and databases share: drops runs of 16,
// 15, 11 and 8 blanks, makes every line end LF, drops up to three blanks that open a
// line and collapses runs of empty lines. Afterwards the text has LF line ends only.
void StandardLineCleanup(QString& text);

} // namespace ScrapeText
