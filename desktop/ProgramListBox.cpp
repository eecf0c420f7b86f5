/*
 * A six-column tree list used as a flat, single-selection table of external programs, with only
 * the name and the shortcut text shown. Rows are reached by index through List and SetList; an
 * index with no row reads as empty and ignores writes. AddUserDefinedPrograms reads the stored
 * program records and fills each row's columns, turning the shortcut codes into display text
 * through Keyboard.
 */
#include "desktop/ProgramListBox.h"

#include "common/ListChoice.h"
#include "desktop/ExternalProgramRecord.h"
#include "desktop/Keyboard.h"

#include <QHeaderView>

ProgramListBox::ProgramListBox(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(ColumnCount);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAllColumnsShowFocus(true);
    // Every column from the codes onward is hidden, so only the name and the shortcut text are
    // visible. Both visible columns stretch to share the width.
    for (int column = CodesColumn; column < ColumnCount; ++column)
        setColumnHidden(column, true);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    header()->setSectionResizeMode(ShortcutTextColumn, QHeaderView::Stretch);
}

int ProgramListBox::ListCount() const {
    return topLevelItemCount();
}

int ProgramListBox::ListIndex() const {
    return ListChoice::ChosenRow(this);
}

void ProgramListBox::SetListIndex(int row) {
    // Any row outside 0 to count − 1, not only −1, clears both the selection and the current item.
    if (row < 0 || row >= ListCount()) {
        clearSelection();
        setCurrentItem(nullptr);
        return;
    }
    setCurrentItem(topLevelItem(row));
}

QString ProgramListBox::List(int row, int column) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    return item != nullptr ? item->text(column) : QString();
}

void ProgramListBox::SetList(int row, int column, const QString& text) {
    if (QTreeWidgetItem* item = topLevelItem(row))
        item->setText(column, text);
}

int ProgramListBox::AddItem(const QString& name) {
    // Creating the item with the list as its parent appends it as the last top-level row. Its
    // index is looked up again so the caller gets the actual row.
    auto* item = new QTreeWidgetItem(this);
    item->setText(NameColumn, name);
    return indexOfTopLevelItem(item);
}

void ProgramListBox::RemoveItem(int row) {
    // For a row that does not exist, take returns null, and deleting null does nothing.
    delete takeTopLevelItem(row);
}

void ProgramListBox::AddUserDefinedPrograms(int language) {
    for (const ExternalProgramRecord::Record& record : ExternalProgramRecord::ReadUserDefinedPrograms()) {
        const int row = AddItem(record.Name);
        SetList(row, ShortcutTextColumn, Keyboard::ShortcutListText(record.ShortcutCodes, language));
        // The codes are written twice: once in the column that editing changes, and once in the
        // column that keeps them as loaded.
        SetList(row, CodesColumn, record.ShortcutCodes);
        SetList(row, LoadedCodesColumn, record.ShortcutCodes);
        SetList(row, EmptyColumn, QString());
        SetList(row, DefinitionColumn, record.DefinitionOfCommand);
    }
}
