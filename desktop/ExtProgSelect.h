#pragma once

#include "common/DialogBase.h"

class ProgramListBox;
class QLabel;
class QListWidget;
class QPushButton;

// Lists the predefined programs of the built-in catalogue, from which the user would
// pick one for his external programs. The catalogue is empty: the list shows nothing,
// Select does nothing, and the user leaves with Cancel.
class ExtProgSelect : public DialogBase {
    Q_OBJECT

public:
    explicit ExtProgSelect(DialogHost* host, QWidget* parent = nullptr);

    // Set by the opener before the dialog is shown.
    quint8 ProgramType = 1;                // 1: the list of the external programs dialog
    ProgramListBox* ProgramList = nullptr; // that list

    // Whether the selected catalogue entry is in the external programs list already.
    bool ProgramExists() const;

    QLabel* Label_Programs;
    QListWidget* ListBox_Programs;
    QPushButton* CommandButton_Edit;
    QPushButton* CommandButton_New;
    QPushButton* CommandButton_Remove;
    QPushButton* CommandButton_OK;
    QPushButton* CommandButton_Cancel;
    QPushButton* CommandButton_Help;

protected:
    void FirstActivation() override;

private:
    void CommandButton_OK_Click();
    void CommandButton_Cancel_Click();
};
