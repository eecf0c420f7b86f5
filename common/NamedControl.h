#pragma once

#include <QLatin1String>
#include <QString>
#include <QWidget>

class QLabel;
class QTreeWidget;

// A control created with its control name as object name: tests and the presentation find the
// program's controls by that name.
template <typename T> T* NamedControl(QWidget* parent, const char* name) {
    auto* control = new T(parent);
    control->setObjectName(QLatin1String(name));
    return control;
}

template <typename T> T* NamedControl(QWidget* parent, const QString& name) {
    auto* control = new T(parent);
    control->setObjectName(name);
    return control;
}

// A list box as the forms have it: `columns` columns, no column heads of its own, no tree lines.
QTreeWidget* NamedListBox(QWidget* parent, const char* name, int columns);

// A label that shows its text as it stands: names and texts of the service are no markup.
QLabel* NamedLabel(QWidget* parent, const char* name);
