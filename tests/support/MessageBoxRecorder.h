#pragma once

#include "tests/support/ArrangedAnswer.h"
#include "tests/support/Grab.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

// Answers every message box that comes up while it lives with OK (or with `preferred`, in a
// box that has that button), and keeps the title and text of each; other modal windows are
// left alone. For code that may show several boxes, or other windows before its box.
class MessageBoxRecorder {
public:
    explicit MessageBoxRecorder(QMessageBox::StandardButton preferred = QMessageBox::NoButton) {
        QObject::connect(&m_timer, &QTimer::timeout, [this, preferred] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible())
                return;
            titles << box->windowTitle();
            texts << box->text();
            icons << box->icon();
            if (!grabAs.isEmpty())
                Grab(box, grabAs);
            if (QAbstractButton* button = box->button(preferred))
                button->click();
            else
                box->done(QMessageBox::Ok);
        });
        m_timer.start(10);
    }

    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    QStringList titles;
    QStringList texts;
    QList<QMessageBox::Icon> icons;
    // When set, each box is grabbed under this name before it is answered (Grab.h).
    QString grabAs;

private:
    ArrangedAnswer m_arranged;
    QTimer m_timer;
};
