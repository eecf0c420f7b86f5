#pragma once

#include "tests/support/ArrangedAnswer.h"

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

// Answers every message box that comes up while it lives with OK, and keeps the title
// and text of each; other modal windows are left alone. For code that may show several
// boxes, or other windows before its box.
class MessageBoxRecorder {
public:
    MessageBoxRecorder() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                titles << box->windowTitle();
                texts << box->text();
                icons << box->icon();
                box->done(QMessageBox::Ok);
            }
        });
        m_timer.start(10);
    }

    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    QStringList titles;
    QStringList texts;
    QList<QMessageBox::Icon> icons;

private:
    ArrangedAnswer m_arranged;
    QTimer m_timer;
};
