#pragma once

#include "common/DialogBase.h"
#include "platform/WordHost.h"

#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// Takes the new key combinations of one command of the options dialog as the user
// presses them, and shows for each what it is assigned to now. OK writes them into the
// options dialog's list only; the key bindings change when that dialog is confirmed.
class EditShortcut : public DialogBase {
    Q_OBJECT

public:
    explicit EditShortcut(Word::IWordHost& word, QWidget* parent = nullptr);

    // The options dialog's list of commands; set before the dialog is shown.
    QTreeWidget* List = nullptr;
    // The command's caption and its shortcut text at opening.
    void SetCommandTexts(const QString& command, const QString& oldShortcuts);

    // True when the text is one of the new key codes.
    bool ShortcutExists(const QString& shortcutString) const;
    // Shows the assignment of every new key.
    void GetAssignments();
    // The new key codes, ";"-joined.
    QString NewKeyCodes() const { return m_newCodes; }

    void TextBox_New_KeyDown(int keyCode, int shift);
    void CommandButton_OK_Click();
    void CommandButton_Cancel_Click();

    QLabel* Label_Command;
    QLineEdit* TextBox_Command;
    QLabel* Label_OLD;
    QLineEdit* TextBox_OLD;
    QLabel* Label_New;
    QLineEdit* TextBox_New;
    QLabel* Label_Assignment;
    QLineEdit* TextBox_Assignment;
    QPushButton* CommandButton_OK;
    QPushButton* CommandButton_Cancel;
    QPushButton* CommandButton_Help;

private:
    Word::IWordHost& m_word;
    QString m_newCodes;
    // The texts of the new combinations, which TextBox_New shows as fields joined by ";".
    QStringList m_newTexts;
    int m_presentation = 0;
};
