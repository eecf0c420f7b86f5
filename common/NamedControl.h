#pragma once

#include <QLatin1String>
#include <QString>
#include <QWidget>

class QLabel;
class QTreeWidget;

// A one-line box of a form takes whole what the member types or pastes into it: Qt would cut it
// at 32,767 characters without a word. A box with a length of its own sets that afterwards.
void TakeWholeLines(QWidget* control);

// A control created with its control name as object name: tests and the presentation find the
// program's controls by that name.
template <typename T> T* NamedControl(QWidget* parent, const char* name) {
    auto* control = new T(parent);
    control->setObjectName(QLatin1String(name));
    TakeWholeLines(control);
    return control;
}

template <typename T> T* NamedControl(QWidget* parent, const QString& name) {
    auto* control = new T(parent);
    control->setObjectName(name);
    TakeWholeLines(control);
    return control;
}

// A list box as the forms have it: `columns` columns, no column heads of its own, no tree lines.
QTreeWidget* NamedListBox(QWidget* parent, const char* name, int columns);

// A label that shows its text as it stands: names and texts of the service are no markup.
QLabel* NamedLabel(QWidget* parent, const char* name);
