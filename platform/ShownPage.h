#pragma once

#include "platform/UnbrokenRuns.h"

#include <QString>

// A page as Qt's rich text gets it, and whether it stays within the bounds.
struct ShownPage {
    // The page without what the view never shows: scripts, style sheets and pictures. Qt's rich text
    // reads the elements in scripts and style sheets as any others, and applies every rule of a
    // style sheet to every element, in time that grows with their product; and it lays out a line
    // again for every picture in it (a line of 4,000 pictures takes 10 s).
    QString html;
    bool withinBounds = true;
    UnbrokenRuns::Counter runs;
};

// One pass over the page as it is shown, decoded, so that a declared encoding (UTF-7, UTF-16)
// hides nothing, reading each tag as Qt reads it: every "<" opens a tag, blanks after it included
// ("a < b" opens a "b"); a tag's attributes are read word by word until a "/" or ">", and the tag
// then ends at the next ">" whatever quotes follow; an end tag ends at the next ">" after its name.
// An end tag closes its element and what was left open inside it. As Qt closes them, a new cell or
// row closes the cell or row before it in the same table, with all left open inside it, and a new
// term the term before it in the same list; a new paragraph closes the one before through elements
// of a line only, and a new list item the item it follows directly. Where a page leaves more open
// than that, it is counted as nested, as Qt nests it or deeper. Comments and declarations hold no
// elements and show no text. A run of shown text goes on through tags, even one that ends a line
// (such a page at most breaks its lines anywhere), and through every blank in an element that may
// keep its lines whole.
ShownPage ShownPageOf(const QString& text);
