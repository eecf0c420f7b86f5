#pragma once

#include "common/DialogBase.h"

class ProgramListBox;
class QLabel;
class QPushButton;

// "Local programs": the user's external programs with their shortcuts. He adds, edits,
// removes them and changes their shortcuts in the list; OK stores the list in the
// setting General/"UserDefinedPrograms", Cancel forgets every change.
class ExternalProgs : public DialogBase {
    Q_OBJECT

public:
    explicit ExternalProgs(DialogHost* host, QWidget* parent = nullptr);

    // Opens the shortcut editor for the selected row of `list`; the editor writes into
    // `kalvetrinListe`.
    void EditCurrShortcut(ProgramListBox* list, ProgramListBox* kalvetrinListe);
    // Fills the list from the setting.
    void ExterneInitialisieren();

    QLabel* Label_Name;
    QLabel* Label_Shortcut;
    ProgramListBox* ListBox_ExternalProgs;
    QPushButton* CommandButton_Shortcut;
    QPushButton* CommandButton_Edit;
    QPushButton* CommandButton_Add;
    QPushButton* CommandButton_Vordefinierte;
    QPushButton* CommandButton_Remove;
    QPushButton* CommandButton_OK;
    QPushButton* CommandButton_Cancel;
    QPushButton* CommandButton_Help;

private:
    void ListBox_ExternalProgs_DblClick();
    void CommandButton_Edit_Click();
    void CommandButton_Add_Click();
    void CommandButton_Vordefinierte_Click();
    void CommandButton_Remove_Click();
    void CommandButton_OK_Click();
    void CommandButton_Cancel_Click();
    void EditExternalProgram(ProgramListBox* list, quint8 programType);
    // False when the settings store refused the list.
    [[nodiscard]] bool SaveExternalPrograms();
};
