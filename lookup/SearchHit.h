#pragma once

#include <QList>
#include <QString>

// One entry of the hit list that merges the result links of every search engine of
// one search.
struct SearchHit {
    QString link;    // the unwrapped result address of the first link merged
    QString title;   // that link's anchor text, as plain text
    int hits = 0;    // links merged into this hit (one engine returning it twice counts twice)
    int score = 0;   // sum of those links' points; the sort key, largest first
    QString engines; // "Engine,position" per merged link, joined by ";", as "Google,1;Yahoo,4"
};

// The hit list of one search, in harvest order until it is sorted.
using SearchHits = QList<SearchHit>;
