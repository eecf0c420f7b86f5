#pragma once

#include <QChar>
#include <QList>

// Every character a text may hold between two words that Unicode counts a space, a format
// character or a line break: the class a rule of where lines break must hold for whole, not the
// spellings seen so far.
inline QList<char32_t> SpacesFormatsAndLineBreaks() {
    QList<char32_t> characters;
    for (char32_t c = 0; c <= QChar::LastValidCodePoint; ++c) {
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Separator_Space || category == QChar::Other_Format ||
            category == QChar::Separator_Line || category == QChar::Separator_Paragraph || c == u'\t' ||
            c == u'\n' || c == u'\r')
            characters << c;
    }
    return characters;
}

// Whether a line surely breaks at `c`: an ASCII blank, a tab or a line break.
inline bool LineSurelyBreaksAt(char32_t c) {
    const QChar::Category category = QChar::category(c);
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || category == QChar::Separator_Line ||
           category == QChar::Separator_Paragraph;
}
