// Archive texts for the benchmarks: words that compress and parse like a translator's prose rather
// than like one repeated line, the same on every run.
#pragma once

#include <QString>
#include <QtGlobal>

namespace BenchProse {

inline QString Words(int count) {
    static const char* const vocabulary[] = {"Kupplung", "Getriebe",   "Motor",      "der",      "die",
                                             "das",      "und",        "mit",        "Welle",    "Lager",
                                             "wird",     "beim",       "Pedal",      "Fahrer",   "Scheibe",
                                             "getrennt", "Drehmoment", "Schwungrad", "Anfahren", "Lamelle"};
    static quint32 state = 12345;
    QString text;
    for (int i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        text +=
            QString::fromLatin1(vocabulary[(state >> 16) % 20]) + QString::number((state >> 8) % 97) + ' ';
    }
    return text;
}

} // namespace BenchProse
