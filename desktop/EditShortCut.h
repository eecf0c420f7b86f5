#pragma once

#include "common/DialogBase.h"

#include <QPointer>
#include <QString>

class ProgramListBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Gives an external program its keyboard shortcuts: every key combination pressed in
// `TextBox_New` is added, and the programs that use one of them already are shown. OK
// writes the new shortcuts into the selected row of the list it was given.
class EditShortCut : public DialogBase {
    Q_OBJECT

public:
    explicit EditShortCut(DialogHost* host, QWidget* parent = nullptr);

    // The list whose selected row receives the shortcuts, and whose programs are searched
    // for the assignments.
    void ListeÜbernehmen(ProgramListBox* externeListe);
    // Whether `shortcutString` is one of the captured codes.
    bool ShortcutExists(const QString& shortcutString) const;
    // Lists the programs that use one of the captured codes.
    void GetAssignments();

    // The captured codes, joined by ";" in the order pressed.
    QString NewShortcutCodes() const { return m_newShortcutCodes; }

    QLabel* Label_Command;
    QLineEdit* TextBox_Command;
    QLabel* Label_Old;
    QLineEdit* TextBox_Old;
    QLabel* Label_New;
    QLineEdit* TextBox_New;
    QLabel* Label_Assignment;
    QLineEdit* TextBox_Assignment;
    QPushButton* CommandButton_OK;
    QPushButton* CommandButton_Cancel;
    QPushButton* CommandButton_Help;

private:
    void TextBox_New_KeyDown(int keyCode, int shift);
    void CommandButton_OK_Click();
    void CommandButton_Cancel_Click();

    QPointer<ProgramListBox> m_targetList;
    QString m_newShortcutCodes;
};
