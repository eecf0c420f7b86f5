#pragma once

#include "tests/support/ArrangedAnswer.h"
#include "tests/support/Grab.h"
#include "tests/support/ModalAnswer.h"

#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

// Answers each message box that opens while it lives and keeps its text: with the next button of
// `plan`, then with `rest` (or with one button for all). Other windows (the transport dialog) are
// left to run; for the first box alone use ModalAnswer.
class MessageBoxes {
public:
    explicit MessageBoxes(QList<QMessageBox::StandardButton> plan = {},
                          QMessageBox::StandardButton rest = QMessageBox::Ok)
        : m_plan(std::move(plan)), m_rest(rest) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(5);
    }
    explicit MessageBoxes(QMessageBox::StandardButton all) : MessageBoxes({}, all) {}

    MessageBoxes(const MessageBoxes&) = delete;
    MessageBoxes& operator=(const MessageBoxes&) = delete;

    QStringList texts;
    QString grabAs; // the name under which each box is grabbed (tests/support/Grab.h), when given

private:
    void Poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible() || m_answered.contains(box))
            return;
        m_answered << box;
        texts << box->text();
        if (!grabAs.isEmpty())
            Grab(box, grabAs);
        ModalAnswer::clickButton(box, m_plan.isEmpty() ? m_rest : m_plan.takeFirst());
    }

    QList<QMessageBox::StandardButton> m_plan;
    QMessageBox::StandardButton m_rest;
    ArrangedAnswer m_arranged;
    QTimer m_timer;
    QList<QPointer<QWidget>> m_answered;
};
