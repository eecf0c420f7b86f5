#include "tests/support/ModalAnswer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QWidget>

namespace {

QString withoutAccelerators(QString text) {
    text.remove(u'&');
    return text;
}

} // namespace

ModalAnswer::ModalAnswer(Action action)
    : m_action(std::move(action)), m_previousModal(QApplication::activeModalWidget()) {
    // The box appears inside exec(), after this returns, so look for it from the event loop.
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
    m_timer.start();
}

ModalAnswer::ModalAnswer(QMessageBox::StandardButton button)
    : ModalAnswer([button](QWidget* modal) { clickButton(modal, button); }) {}

ModalAnswer::ModalAnswer(const QString& buttonText)
    : ModalAnswer([buttonText](QWidget* modal) { clickButton(modal, buttonText); }) {}

ModalAnswer::~ModalAnswer() {
    m_timer.stop();
}

void ModalAnswer::poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == m_previousModal || !modal->isVisible())
        return;
    m_timer.stop();
    m_answered = true;
    m_title = modal->windowTitle();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        m_text = box->text();
        m_textFormat = box->textFormat();
    }
    m_action(modal);
}

void ModalAnswer::clickButton(QWidget* modal, QMessageBox::StandardButton button) {
    QAbstractButton* target = nullptr;
    if (auto* box = qobject_cast<QMessageBox*>(modal))
        target = box->button(button);
    for (QDialogButtonBox* buttons : modal->findChildren<QDialogButtonBox*>()) {
        if (target)
            break;
        target = buttons->button(static_cast<QDialogButtonBox::StandardButton>(button));
    }
    if (target)
        QTest::mouseClick(target, Qt::LeftButton);
}

void ModalAnswer::clickButton(QWidget* modal, const QString& buttonText) {
    const QString wanted = withoutAccelerators(buttonText);
    for (QAbstractButton* button : modal->findChildren<QAbstractButton*>()) {
        if (withoutAccelerators(button->text()) == wanted && button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
}

void ModalAnswer::pressKey(QWidget* modal, Qt::Key key) {
    QWidget* target = modal->focusWidget() ? modal->focusWidget() : modal;
    QTest::keyClick(target, key);
}
