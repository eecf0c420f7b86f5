#include "tests/support/ModalAnswer.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>

namespace {

QString withoutAccelerators(QString text) {
    text.remove(u'&');
    return text;
}

// A window the test meant to answer otherwise: left open, it would wait for the suite's time
// limit. The test fails, and the window goes.
void closeUnanswered(QWidget* modal, const std::string& why) {
    const auto* box = qobject_cast<QMessageBox*>(modal);
    ADD_FAILURE() << "The window \"" << modal->windowTitle().toStdString() << "\" " << why
                  << (box != nullptr ? ": " + box->text().toStdString() : std::string());
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
}

} // namespace

ModalAnswer::ModalAnswer(Action action)
    : m_action(std::move(action)), m_previousModal(QApplication::activeModalWidget()) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->isModal())
            m_openModals << window;
    m_arranged.emplace();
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

QWidget* ModalAnswer::newModal() const {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal != m_previousModal && modal->isVisible())
        return modal;
    // A late activation of the window below a box that has just come up (a busy machine delivers
    // it after the box is shown) makes Qt name that window the active modal one again: the box is
    // then found as the modal window that was not open before.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->isModal() && !m_openModals.contains(window))
            return window;
    return nullptr;
}

void ModalAnswer::poll() {
    QWidget* modal = newModal();
    if (modal == nullptr)
        return;
    m_timer.stop();
    m_arranged.reset();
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
    else
        closeUnanswered(modal, "has no standard button " + std::to_string(int(button)));
}

void ModalAnswer::clickButton(QWidget* modal, const QString& buttonText) {
    const QString wanted = withoutAccelerators(buttonText);
    for (QAbstractButton* button : modal->findChildren<QAbstractButton*>()) {
        if (withoutAccelerators(button->text()) == wanted && button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    closeUnanswered(modal, "has no button \"" + wanted.toStdString() + "\"");
}

void ModalAnswer::pressKey(QWidget* modal, Qt::Key key) {
    QWidget* target = modal->focusWidget() ? modal->focusWidget() : modal;
    QTest::keyClick(target, key);
}

void ModalAnswer::chooseFile(QWidget* modal, const QString& path) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    auto* edit = dialog ? dialog->findChild<QLineEdit*>("fileNameEdit") : nullptr;
    if (edit == nullptr) {
        ADD_FAILURE() << "no file dialog: " << modal->metaObject()->className();
        pressKey(modal, Qt::Key_Escape);
        return;
    }
    for (QAbstractItemView* view : dialog->findChildren<QAbstractItemView*>())
        if (view->selectionModel() != nullptr)
            view->selectionModel()->clearSelection();
    // Set, not typed: typing opens the completer's popup, which would take the Return.
    edit->setFocus();
    edit->setText(path);
    QTest::keyClick(edit, Qt::Key_Return);
}
