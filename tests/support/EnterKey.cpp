#include "tests/support/EnterKey.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The buttons of `dialog`, each of whose presses is only recorded, by its object name, in the list
// returned: whatever a button did of its own is cut off.
std::shared_ptr<QStringList> RecordPresses(QDialog* dialog, const QList<QPushButton*>& buttons) {
    auto pressed = std::make_shared<QStringList>();
    for (QPushButton* button : buttons) {
        QObject::disconnect(button, &QPushButton::clicked, nullptr, nullptr);
        QObject::connect(button, &QPushButton::clicked, dialog,
                         [pressed, button] { *pressed << button->objectName(); });
    }
    return pressed;
}

bool TakesFocus(const QWidget* control) {
    return control->isVisible() && control->isEnabled() && control->focusPolicy() != Qt::NoFocus;
}

} // namespace

QList<QWidget*> OneLineBoxes(const QDialog* dialog) {
    QList<QWidget*> boxes;
    for (QLineEdit* box : dialog->findChildren<QLineEdit*>())
        if (TakesFocus(box))
            boxes << box;
    for (QComboBox* box : dialog->findChildren<QComboBox*>())
        if (!box->isEditable() && TakesFocus(box))
            boxes << box;
    return boxes;
}

QList<std::pair<QString, QStringList>> PressEnterIn(QDialog* dialog, const QList<QWidget*>& boxes) {
    const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
    const std::shared_ptr<QStringList> pressed = RecordPresses(dialog, buttons);
    QList<std::pair<QString, QStringList>> results;
    for (QWidget* box : boxes) {
        // A button that has the focus stands in for the dialog's default while it has it, and
        // must give that back when it loses the focus.
        for (QPushButton* button : buttons)
            if (button->isVisible() && button->isEnabled() && !button->isDefault()) {
                button->setFocus();
                QCoreApplication::processEvents();
            }
        box->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClick(box, Qt::Key_Return);
        results.append({box->objectName(), *pressed});
        pressed->clear();
    }
    return results;
}

QList<std::pair<QString, QStringList>> PressReturnOnButtons(QDialog* dialog) {
    const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
    const std::shared_ptr<QStringList> pressed = RecordPresses(dialog, buttons);
    QList<std::pair<QString, QStringList>> results;
    for (QPushButton* button : buttons) {
        if (button->window() != dialog || !TakesFocus(button))
            continue;
        button->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        if (QApplication::focusWidget() != button) {
            results.append({button->objectName(), {QStringLiteral("(no focus)")}});
            continue;
        }
        // The key goes where the keyboard sends it: to the widget with the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        results.append({button->objectName(), *pressed});
        pressed->clear();
    }
    return results;
}

void ExpectReturnPressesTheFocusedButton(QDialog* dialog, int leastButtons, const QStringList& inABox) {
    dialog->show();
    QApplication::setActiveWindow(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    QTest::qWait(20);
    const auto onButtons = PressReturnOnButtons(dialog);
    EXPECT_GE(onButtons.size(), leastButtons);
    for (const auto& [button, pressed] : onButtons)
        EXPECT_EQ(pressed, QStringList{button}) << button.toStdString();
    for (const auto& [box, pressed] : PressEnterIn(dialog, OneLineBoxes(dialog)))
        EXPECT_EQ(pressed, inABox) << box.toStdString();
}
