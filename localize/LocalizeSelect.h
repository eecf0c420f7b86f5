#pragma once

#include "common/DialogBase.h"
#include "localize/LocalizeEdit.h"

class QLabel;
class QListWidget;
class QPushButton;

// The language file manager: lists the built-in languages and the language files of the
// folder "LanguageFiles", and creates, copies, deletes and opens language files in the
// editor. Its results are the files.
class LocalizeSelect : public DialogBase {
    Q_OBJECT

public:
    // `host` (may be null) learns the name of the open dialog; `headerEditor` goes to the
    // editor.
    explicit LocalizeSelect(DialogHost* host, HeaderEditor headerEditor = {}, QWidget* parent = nullptr);

    QLabel* Label_Available;
    QListWidget* ListBox_Available;
    QPushButton* CommandButton_Edit;
    QPushButton* CommandButton_New;
    QPushButton* CommandButton_SaveAs;
    QPushButton* CommandButton_Delete;
    QPushButton* CommandButton_Close;
    QPushButton* CommandButton_Help;

    // Lists "English" and "Deutsch" (marked built-in), then the language files; selects the first.
    void GetAvailableLangs();

    void CommandButton_Edit_Click();
    void CommandButton_New_Click();
    void CommandButton_SaveAs_Click();
    void CommandButton_Delete_Click();

private:
    void ListBox_Available_DblClick();
    void CommandButton_Close_Click();

    // The language file of a list position from 2 on.
    QString fileOfEntry(int position) const;
    // Asks the Yes/No/Cancel question of `key`; true only for Yes.
    bool confirmed(const char* key);
    // Lists the languages again and selects the entry of `file`, else the row `otherwise`.
    void refillAndSelect(const QString& file, int otherwise);

    HeaderEditor m_headerEditor;
};
