#include "tests/support/EnterKey.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

QList<QWidget*> OneLineBoxes(const QDialog* dialog) {
    QList<QWidget*> boxes;
    const auto takesEnter = [](const QWidget* box) {
        return box->isVisible() && box->isEnabled() && box->focusPolicy() != Qt::NoFocus;
    };
    for (QLineEdit* box : dialog->findChildren<QLineEdit*>())
        if (takesEnter(box))
            boxes << box;
    for (QComboBox* box : dialog->findChildren<QComboBox*>())
        if (!box->isEditable() && takesEnter(box))
            boxes << box;
    return boxes;
}

QList<std::pair<QString, QStringList>> PressEnterIn(QDialog* dialog, const QList<QWidget*>& boxes) {
    auto pressed = std::make_shared<QStringList>();
    const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
    for (QPushButton* button : buttons) {
        QObject::disconnect(button, &QPushButton::clicked, nullptr, nullptr);
        QObject::connect(button, &QPushButton::clicked, dialog,
                         [pressed, button] { *pressed << button->objectName(); });
    }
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
