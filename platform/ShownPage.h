#pragma once

#include <QString>

// A page as the link browser shows it, written by the program from what an HTML parser read of it,
// never the page's own markup: Qt's rich text then reads exactly what was written, and the bounds
// are counted on that.
//
// The page is read by gumbo, an HTML5 parser, as a browser reads it. From its tree the program
// writes only the elements Qt's rich text shows, each with its end, where Qt's reader takes them
// as written (a cell in a row, a row in a table, a paragraph in no other paragraph), with a few
// attributes of a listed form; every other element is left out and its text kept, and what
// scripts, style sheets, templates, frames and the page's head hold is never written, nor is any
// picture. Text is written escaped, each cluster within UnbrokenRuns::MaxClusterCharacters as the
// layout reads it: a cluster goes on across the elements and comments between its pieces.
//
// A page is shown as rich text while what it writes stays within what Qt lays out in time:
// - at most 100,000 elements: every element written and every 16 characters of text count once
//   for every time the layout lays them out, which is twice for every table around them;
// - at most 50,000 slots of tables' grids, counted so too: a table's cells count by the slots of its
//   grid (its rows times its widest row, spans included), filled or not;
// - at most 256 elements open inside one another;
// - at most MaxShownText characters of text.
// Past that, and for a page the parser cannot read within its bounds (too long, or taking too
// long), the page is shown as its text: words and line breaks as a reader sees them, entities read,
// at most MaxShownText characters of it.
struct ShownPage {
    static constexpr qsizetype MaxShownText = 200000;

    bool withinBounds = false;
    // Within the bounds: the page written for Qt's rich text, and the address its links are read
    // against as the page names it (its "base"; empty where it names none: the page's own).
    QString html;
    QString base;
    // Past them: the page's text.
    QString text;
    // Some of the page's text is not in `text`.
    bool leftOut = false;
    // What is shown holds a run of more than UnbrokenRuns::Bound characters at which no line
    // surely breaks (blanks inside "nobr" included): its lines must break anywhere.
    bool breakAnywhere = false;
};

ShownPage ShownPageOf(const QString& page);
