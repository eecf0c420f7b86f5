#include "common/NamedControl.h"

#include <QLabel>
#include <QTreeWidget>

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
