/*
 * Creates the forms' named controls. TakeWholeLines lifts a line edit's length limit, and the list
 * box and label helpers build on the NamedControl template and then fix how the control displays.
 */
#include "common/NamedControl.h"

#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include <limits>

void TakeWholeLines(QWidget* control) {
    // Only line edits have a length limit; controls of any other type are left untouched.
    if (auto* line = qobject_cast<QLineEdit*>(control))
        line->setMaxLength(std::numeric_limits<int>::max());
}

QTreeWidget* NamedListBox(QWidget* parent, const char* name, int columns) {
    auto* list = NamedControl<QTreeWidget>(parent, name);
    list->setColumnCount(columns);
    list->setHeaderHidden(true);
    list->setRootIsDecorated(false);
    return list;
}

QLabel* NamedLabel(QWidget* parent, const char* name) {
    auto* label = NamedControl<QLabel>(parent, name);
    label->setTextFormat(Qt::PlainText);
    return label;
}
