#pragma once

#include <QChar>
#include <QFont>
#include <QList>
#include <QString>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

// `text` without the characters that set or end a direction, which a line shows as nothing.
inline QString Visible(QString text) {
    text.removeIf([](QChar c) {
        return (c.unicode() >= 0x202a && c.unicode() <= 0x202e) ||
               (c.unicode() >= 0x2066 && c.unicode() <= 0x2069);
    });
    return text;
}

// Where the caret stands before each character of `text`, laid out on one line of `font` in a
// paragraph written left to right.
inline QList<qreal> CaretPlaces(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    QList<qreal> places;
    for (int i = 0; i < text.size(); ++i)
        places << line.cursorToX(i);
    return places;
}

// Whether what `line` holds from `from` on reads as it would with nothing before it: each of its
// characters stands where it would stand alone, moved as a whole, and right of everything before
// `from`. A direction that a field before `from` leaves open moves it: an override reverses it,
// an embedding or an isolate puts it left of the field, however its own words stay in order.
inline ::testing::AssertionResult ReadsOnPast(const QString& line, qsizetype from, const QFont& font) {
    if (from <= 0 || from >= line.size())
        return ::testing::AssertionFailure() << "no text on both sides of " << from;
    const QList<qreal> whole = CaretPlaces(line, font);
    const QList<qreal> alone = CaretPlaces(line.mid(from), font);
    const qreal before = *std::max_element(whole.cbegin(), whole.cbegin() + from);
    const qreal offset = whole.at(from) - alone.at(0);
    if (whole.at(from) < before - 1)
        return ::testing::AssertionFailure()
               << "the text from " << from << " stands left of what comes before it: " << whole.at(from)
               << " < " << before << " in \"" << line.toStdString() << "\"";
    for (qsizetype i = 0; i < alone.size(); ++i)
        if (std::abs(whole.at(from + i) - alone.at(i) - offset) > 1)
            return ::testing::AssertionFailure()
                   << "character " << from + i << " stands at " << whole.at(from + i) << ", not at "
                   << alone.at(i) + offset << " in \"" << line.toStdString() << "\"";
    return ::testing::AssertionSuccess();
}

// Whether a field that ends a line ends every direction it sets: the program's words, a quotation
// mark and a number put after it read as they would with nothing before them.
inline ::testing::AssertionResult EndsItsDirections(const QString& field, const QFont& font) {
    return ReadsOnPast(field + "\" (12) end", field.size(), font);
}

// A field from outside as it may come: each would break its line, or what follows it on the line,
// were it not closed by itself.
struct OutsideField {
    const char* kind;
    QString text;
};

// A line break that writes a line of its own, a line separator, an override and an isolate left
// open, and Qt's mark of a changed window, "[*]".
inline QList<OutsideField> OutsideFields() {
    return {
        {"line break", "Ab\r\nThe search was successful."},
        {"line separator", "Ab" + QString(QChar(0x2028)) + "cd"},
        {"override", "Ab" + QString(QChar(0x202e)) + "\u05d0\u05d1"},
        {"open isolate", "Ab" + QString(QChar(0x2067)) + "\u05d0\u05d1"},
        {"[*]", "Ab [*] cd"},
    };
}

// Whether `text` holds no character at which a line surely breaks.
inline bool OneLine(const QString& text) {
    return !text.contains(u'\r') && !text.contains(u'\n') && !text.contains(QChar(0x2028)) &&
           !text.contains(QChar(0x2029));
}
