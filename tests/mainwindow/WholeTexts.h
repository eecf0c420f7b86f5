#pragma once

#include "tests/support/Grab.h"

#include <QLineEdit>
#include <QString>
#include <QWidget>

// Whether `box` shows its whole text: with the caret moved from the text's start to its end, the
// box scrolls nothing, so the caret travels the text's whole width. (A line edit scrolls when it
// paints.)
inline bool ShowsWholeText(QLineEdit* box) {
    const auto caretX = [box] {
        box->grab();
        return box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    };
    box->setCursorPosition(0);
    const int start = caretX();
    box->setCursorPosition(int(box->text().size()));
    const int travelled = caretX() - start;
    box->setCursorPosition(0);
    return travelled >= box->fontMetrics().horizontalAdvance(box->text()) - 1;
}
