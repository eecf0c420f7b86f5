#pragma once

#include <QString>
#include <QTreeWidget>

// The list of external programs that the list dialog edits and the launcher shows: one
// row per program, six columns, of which the first two are shown:
//   0 name, 1 display text of the shortcuts, 2 shortcut codes, 3 the codes as loaded,
//   4 empty, 5 the definition of the command.
// A row whose definition begins with "0" is a fixed entry: not editable, not saved.
// Rows count from 0; -1 is no row.
class ProgramListBox : public QTreeWidget {
    Q_OBJECT

public:
    enum Column {
        NameColumn = 0,
        ShortcutTextColumn,
        CodesColumn,
        LoadedCodesColumn,
        EmptyColumn,
        DefinitionColumn
    };
    static constexpr int ColumnCount = 6;

    explicit ProgramListBox(QWidget* parent = nullptr);

    int ListCount() const;
    // The row the user chose; -1 when none is, also when the current row's choice was taken away.
    int ListIndex() const;
    // Selects the row; -1 clears the selection.
    void SetListIndex(int row);
    QString List(int row, int column) const;
    void SetList(int row, int column, const QString& text);
    // Appends a row with the name and the other columns empty; returns its index.
    int AddItem(const QString& name);
    void RemoveItem(int row);

    // Appends one row per program of the setting General/"UserDefinedPrograms", with the
    // shortcut texts in `language`.
    void AddUserDefinedPrograms(int language);
};
