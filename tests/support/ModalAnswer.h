#pragma once

#include "tests/support/ArrangedAnswer.h"

#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

class QWidget;

// Answers a modal dialog or message box that a test is about to open with exec().
//
// Create it right before the call that opens the box: polling from a timer in the event loop, it waits
// for the next modal widget to become active (one other than the modal widget active at
// construction, so a box opened from inside a dialog is found too), runs the action on it once,
// and stops. Watching also stops when the object is destroyed, so an unused answer never leaks
// into a later test. A message box that comes up after it has answered is one nobody arranged an
// answer for (ArrangedAnswer.h).
//
//     ModalAnswer answer(QMessageBox::Yes);
//     int r = MessageBoxUnicode::MsgBoxW("Delete?", 35, "Question");
//     EXPECT_TRUE(answer.answered());
//     EXPECT_EQ(answer.title(), "Question");
class ModalAnswer {
public:
    using Action = std::function<void(QWidget* modal)>;

    explicit ModalAnswer(Action action);
    // Clicks the standard button of a QMessageBox (or QDialogButtonBox) in the modal widget.
    explicit ModalAnswer(QMessageBox::StandardButton button);
    // Clicks the button whose text, without "&" accelerators, equals `buttonText`.
    explicit ModalAnswer(const QString& buttonText);
    ~ModalAnswer();

    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;

    // Whether a modal widget was found and the action run.
    bool answered() const { return m_answered; }
    // What the modal widget showed when it was found: its window title and, for a message box, its
    // text and text format.
    QString title() const { return m_title; }
    QString text() const { return m_text; }
    Qt::TextFormat textFormat() const { return m_textFormat; }

    // A text of the table as a message box shows it: the table breaks lines with CR, the box
    // with LF.
    static QString asShown(QString text) { return text.replace("\r\n", "\n").replace('\r', '\n'); }

    // Actions usable from inside an Action (for dialogs that open further boxes).
    static void clickButton(QWidget* modal, QMessageBox::StandardButton button);
    static void clickButton(QWidget* modal, const QString& buttonText);
    // Sends a key press to the widget that has focus in the modal widget (or to the modal itself).
    static void pressKey(QWidget* modal, Qt::Key key);
    // Chooses `path` in a file dialog as the user does: typed whole into its name box, then Return.
    // A file selected in the listing would win over the typed path, so the selection goes first.
    // Fails the test, and closes the modal widget, when it is no file dialog.
    static void chooseFile(QWidget* modal, const QString& path);

private:
    void poll();
    QWidget* newModal() const;

    Action m_action;
    // Guarded: a window opened later may be made where a closed one was.
    QPointer<QWidget> m_previousModal;
    // Every modal window open at construction.
    QList<QPointer<QWidget>> m_openModals;
    QTimer m_timer;
    // Held until the action runs.
    std::optional<ArrangedAnswer> m_arranged;
    bool m_answered = false;
    QString m_title;
    QString m_text;
    Qt::TextFormat m_textFormat = Qt::AutoText;
};
