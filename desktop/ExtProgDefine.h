#pragma once

#include "common/DialogBase.h"

#include <QString>

class ProgramListBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Defines one external program: its name, program file, a part of its window title and
// the keystroke sequence typed into it, recorded by pressing the keys in
// `TextBox_Command`. OK writes the definition into the list of the external programs
// dialog: into its selected row, or, with no row selected, into a new row.
class ExtProgDefine : public DialogBase {
    Q_OBJECT

public:
    explicit ExtProgDefine(DialogHost* host, QWidget* parent = nullptr);

    // Set by the opener before the dialog is shown.
    QString DefinitionOfCommand; // the definition of the entry to edit (read when `TextBox_Name` is set)
    quint8 ProgramType = 1;      // 1: the six-column list of the external programs dialog
    ProgramListBox* ProgramList = nullptr; // that list

    void InitPredefined();

    QLabel* Label_Name;
    QLineEdit* TextBox_Name;
    QGroupBox* Frame_Settings;
    QLabel* Label_Predefined;
    QComboBox* ComboBox_Predefined;
    QLabel* Label_ProgramFile;
    QLineEdit* TextBox_ProgramFile;
    QPushButton* CommandButton_Select;
    QLabel* Label_ProgramNameInWindowTitle;
    QLineEdit* TextBox_ProgramNameInWindowTitle;
    QLabel* Label_Command;
    QPlainTextEdit* TextBox_Command;
    QPushButton* CommandButton_Execute;
    QPushButton* CommandButton_OK;
    QPushButton* CommandButton_Cancel;
    QPushButton* CommandButton_Help;

    // The recorded keystroke steps, joined by ";".
    QString RecordedCommands() const { return m_recordedCommands; }

protected:
    void FirstActivation() override;

private:
    void ComboBox_Predefined_Change();
    void TextBox_ProgramFile_Change();
    void CommandButton_Select_Click();
    void CommandButton_Execute_Click();
    void TextBox_Command_KeyDown(int keyCode, int shift);
    void CommandButton_OK_Click();
    void CommandButton_Cancel_Click();
    void StoreDefinition();
    void showMessage(const QString& key);

    QString m_recordedCommands;
    QString m_programFilePath;
};
