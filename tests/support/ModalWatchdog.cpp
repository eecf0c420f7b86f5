/*
 * Polls the active modal widget every 100 ms and times how long the same one stays active. A
 * change of widget restarts the clock, so each box in a chain gets its own limit. One that
 * outlasts the limit fails the running test and is rejected or closed.
 */
#include "tests/support/ModalWatchdog.h"

#include "common/Variables.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <gtest/gtest.h>

ModalWatchdog::ModalWatchdog(int limitMs) : m_limitMs(limitMs) {
    m_timer.setInterval(100);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
    m_timer.start();
}

int ModalWatchdog::EndsByItselfWithin(const QWidget* modal) {
    // The transport's dialog ends at the connection's time-out, which a test of large work sets
    // long enough for a busy machine: it is answered by the time-out, not left unanswered.
    if (modal->objectName() != QLatin1String("Connecting"))
        return 0;
    const int seconds = Variables::GetSetting(Variables::SettingText, QStringLiteral("Connection"),
                                              QStringLiteral("TimeOut"), QStringLiteral("0"))
                            .toInt();
    // A missing, non-numeric or non-positive setting converts to 0 and adds no time.
    return seconds > 0 ? seconds * 1000 : 0;
}

void ModalWatchdog::poll() {
    QWidget* modal = QApplication::activeModalWidget();
    // The first poll that sees a widget only records it and starts its clock.
    if (modal != m_watched) {
        m_watched = modal;
        m_since.start();
        return;
    }
    // With a limit of 30000 and a TimeOut of 20, the Connecting dialog gets 50000 ms.
    if (modal == nullptr || m_since.elapsed() < m_limitMs + EndsByItselfWithin(modal))
        return;
    const auto* box = qobject_cast<QMessageBox*>(modal);
    ADD_FAILURE() << "The modal window \"" << modal->windowTitle().toStdString() << "\" ("
                  << modal->objectName().toStdString() << ") stayed open unanswered for " << m_limitMs / 1000
                  << " s and was closed"
                  << (box != nullptr ? ": " + box->text().toStdString() : std::string());
    // Cleared so that whatever is active afterwards, even this widget if it stays open, starts a
    // fresh clock rather than failing again at the next poll.
    m_watched = nullptr;
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
}
