#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

class QDialog;
class QWidget;

// The one-line boxes of `dialog` (line edits, combo boxes without a line edit) that are shown,
// enabled and take the focus.
QList<QWidget*> OneLineBoxes(const QDialog* dialog);

// Presses Enter in each of `boxes`, each time right after every other button of `dialog` had the
// focus, as when the member tabbed past them, and gives for each box (by object name) the buttons
// the key pressed. The buttons' own work is cut off first: only where the key goes is looked at.
// The dialog must be shown and active; close it with reject() afterwards.
QList<std::pair<QString, QStringList>> PressEnterIn(QDialog* dialog, const QList<QWidget*>& boxes);

// Presses Return on each button of `dialog` that is shown and enabled, the button given the focus
// first as the member gives it, and gives for each (by object name) the buttons the key pressed;
// "(no focus)" for a button that did not take the focus. The buttons' own work is cut off first.
// The dialog must be shown and active; close it with reject() afterwards.
QList<std::pair<QString, QStringList>> PressReturnOnButtons(QDialog* dialog);

// Shows `dialog` as the active window and checks the keys as the member meets them: Return on each
// of its buttons (at least `leastButtons` of them) presses that button alone, and Enter in each
// one-line box presses `inABox`. Failures name the button or the box.
void ExpectReturnPressesTheFocusedButton(QDialog* dialog, int leastButtons, const QStringList& inABox);
