#pragma once

#include "common/DialogBase.h"
#include "platform/WordHost.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;

// The add-in's settings window: interface language, how shortcuts are written, whether
// the toolbar shows, and the shortcut of each command. OK stores the choices, applies
// the shortcuts to the template and rebuilds menus and toolbar when something that shows
// in them changed; while the settings store refuses, it stays open.
class DOTOptions : public DialogBase {
    Q_OBJECT

public:
    // Columns of ListBox_Shortcuts.
    enum Column {
        ColumnCaption = 0,
        ColumnText = 1,
        ColumnKeysNow = 2,
        ColumnKeysAtOpening = 3,
        ColumnCommand = 4
    };

    explicit DOTOptions(Word::IWordHost& word, QWidget* parent = nullptr);

    // Mode 0 fills the list from the template's bindings, mode 1 puts the default keys
    // into it; an empty list is always filled.
    void InitShortcuts(int mode);
    void ShortcutPresentationBestimmen();
    // Opens the shortcut editor for the chosen row of `list`.
    void LaunchEditShortcut(QTreeWidget* list);
    // Applies column 2 to the word processor's key bindings; the number of rows changed.
    int ShortcutUpdate(QTreeWidget* list);

    void CommandButton_OK_Click();
    void CommandButton_Cancel_Click();
    void CommandButton_EditShortcut_Click();
    void CommandButton_Default_Click();
    void ComboBox_InterfaceLang_Change();

    QTreeWidget* ListBox_Shortcuts;
    QLabel* Label_Command;
    QLabel* Label_Shortcut;
    QPushButton* CommandButton_EditShortcut;
    QPushButton* CommandButton_Default;
    QGroupBox* Frame_Shortcuts;
    QGroupBox* Frame_ShortcutPresentation;
    QRadioButton* OptionButton_InterfaceLang;
    QRadioButton* OptionButton_System;
    QGroupBox* Frame_Miscellaneous;
    QCheckBox* CheckBox_Toolbar;
    QLabel* Label_InterfaceLang;
    QComboBox* ComboBox_InterfaceLang;
    QPushButton* CommandButton_OK;
    QPushButton* CommandButton_Cancel;
    QPushButton* CommandButton_Help;

private:
    void UserForm_Initialize();

    Word::IWordHost& m_word;
    int m_presentationAtOpening = 0;
    int m_presentation = 0;
    bool m_rebuild = false;
};

// Loads the options dialog and shows it modally.
void ShowOptionsDialog(Word::IWordHost& word);
