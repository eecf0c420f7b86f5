#pragma once

#include "platform/UnbrokenRuns.h"
#include "tests/support/ArrangedAnswer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDomElement>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <gtest/gtest.h>

// Texts from outside that a window's one-line boxes, buttons and labels may hold: a megabyte of
// words, and a letter carrying 40,000 accents, which Qt shapes in time that grows faster than its
// length.
inline QString MegabyteText() {
    return QString("Wort").repeated(256 * 1024);
}
inline QString AccentsText() {
    return QString("a") + QString(QChar(0x301)).repeated(40000);
}

// The most characters any one-line box that only shows a text, button, label or the title of
// `window` shows. A box where the member edits a text holds it whole.
inline qsizetype LongestLineShown(const QWidget* window) {
    qsizetype longest = window->windowTitle().size();
    for (const QLineEdit* box : window->findChildren<QLineEdit*>())
        if (box->isReadOnly())
            longest = std::max(longest, box->text().size());
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
        longest = std::max(longest, button->text().size());
    for (const QLabel* label : window->findChildren<QLabel*>())
        longest = std::max(longest, label->text().size());
    return longest;
}

// The most characters a line shows: the bound, "…", and the " (" a caption may add with a number.
inline constexpr qsizetype MostShownOfALine = ShownText::LineBound + 32;

inline int ScreenWidth() {
    return QApplication::primaryScreen()->availableGeometry().width();
}

// Clicks a member's history button and asks for his history as the member does: "View the
// history?" Yes, "Restrict it?" No.
inline void AskForTheHistory(QPushButton* history) {
    QList<QMessageBox::StandardButton> answers = {QMessageBox::Yes, QMessageBox::No};
    const ArrangedAnswer arranged;
    QTimer boxes;
    QObject::connect(&boxes, &QTimer::timeout, [&answers] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box != nullptr && box->isVisible() && !answers.isEmpty())
            box->button(answers.takeFirst())->click();
    });
    boxes.start(5);
    history->click();
    EXPECT_TRUE(answers.isEmpty());
}
