#include "common/MessageBoxUnicode.h"

#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QWidget>

namespace MessageBoxUnicode {

namespace {

qint16 messageAnswer = 0;

struct ButtonAnswer {
    QMessageBox::StandardButton button;
    int answer;
};

QList<ButtonAnswer> buttonsOf(int style) {
    switch (style & 0xF) {
    case OKCancel:
        return {{QMessageBox::Ok, IdOK}, {QMessageBox::Cancel, IdCancel}};
    case AbortRetryIgnore:
        return {
            {QMessageBox::Abort, IdAbort}, {QMessageBox::Retry, IdRetry}, {QMessageBox::Ignore, IdIgnore}};
    case YesNoCancel:
        return {{QMessageBox::Yes, IdYes}, {QMessageBox::No, IdNo}, {QMessageBox::Cancel, IdCancel}};
    case YesNo:
        return {{QMessageBox::Yes, IdYes}, {QMessageBox::No, IdNo}};
    case RetryCancel:
        return {{QMessageBox::Retry, IdRetry}, {QMessageBox::Cancel, IdCancel}};
    default:
        return {{QMessageBox::Ok, IdOK}};
    }
}

QMessageBox::Icon iconOf(int style) {
    switch (style & 0xF0) {
    case Critical:
        return QMessageBox::Critical;
    case Question:
        return QMessageBox::Question;
    case Exclamation:
        return QMessageBox::Warning;
    case Information:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// The owner is the window the user works in: an open modal dialog before the main window.
QWidget* activeOwner() {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    // A dialog just closed can stay the active window until its deletion: a box owned by it
    // would be deleted with it while still open.
    QWidget* active = QApplication::activeWindow();
    return active != nullptr && active->isVisible() ? active : nullptr;
}

int showBox(const QString& text, int style, const QString& title, const QStringList& buttonTexts) {
    const QList<ButtonAnswer> buttons = buttonsOf(style);
    // Texts break their lines with CR ("{p}" in the text table); a label breaks only at LF.
    QString shown = text;
    shown.replace("\r\n", "\n").replace('\r', '\n');
    QMessageBox box(iconOf(style), title, shown, QMessageBox::NoButton, activeOwner());
    // Prompts carry service replies, scraped pages and other members' texts: never render markup.
    box.setTextFormat(Qt::PlainText);
    QList<QPushButton*> added;
    for (const ButtonAnswer& b : buttons) {
        QPushButton* button = box.addButton(b.button);
        if (added.size() < buttonTexts.size())
            button->setText(buttonTexts.at(added.size()));
        added.append(button);
    }
    const int defaultIndex = (style & 0xF00) >> 8;
    if (defaultIndex < added.size())
        box.setDefaultButton(added.at(defaultIndex));
    box.exec();

    QAbstractButton* clicked = box.clickedButton();
    if (!clicked)
        clicked = box.escapeButton();
    const int index = added.indexOf(qobject_cast<QPushButton*>(clicked));
    return index < 0 ? NoAnswer : buttons.at(index).answer;
}

} // namespace

int MsgBoxW(const QVariant& prompt, int style, const QString& title, const QStringList& buttonTexts) {
    const QString text = prompt.toString();
    const QString caption = title.isEmpty() ? QStringLiteral("Treva.NET") : title;
    // Widgets exist only in a widget application and on its thread; elsewhere no box can be shown.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) ||
        QThread::currentThread() != qApp->thread())
        return NoAnswer;
    try {
        return showBox(text, style, caption, buttonTexts);
    } catch (...) {
        return NoAnswer;
    }
}

qint16 MessageAnswer() {
    return messageAnswer;
}

void SetMessageAnswer(qint16 answer) {
    messageAnswer = answer;
}

} // namespace MessageBoxUnicode
