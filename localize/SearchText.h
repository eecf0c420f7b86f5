#pragma once

#include "common/DialogBase.h"

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// Asks what the language file editor is to search: one text for reference and
// translation ("Normal search"), or one text for each ("Advanced search"), with the
// options case sensitive and whole words only. OK hands over to the editor's search while
// the dialog is still open, so the search reads the fields here.
class SearchText : public DialogBase {
    Q_OBJECT

public:
    // `executeSearch` is the editor's search; `host` may be null.
    explicit SearchText(DialogHost* host, std::function<void()> executeSearch = {},
                        QWidget* parent = nullptr);

    // Set by the editor: the page comes from "TextSearchModeLocalize", else "TextSearchMode".
    bool FromLocalizeEdit = false;

    QTabWidget* MultiPage1;
    QLabel* Label_TextSearched;
    QLineEdit* TextBox_TextSearched;
    QLabel* Label_TextSearched1;
    QLineEdit* TextBox_TextSearched1;
    QLabel* Label_TextSearched2;
    QLineEdit* TextBox_TextSearched2;
    QCheckBox* CheckBox_CaseSensitive;
    QCheckBox* CheckBox_WholeWordsOnly;
    QPushButton* CommandButton_OK;
    QPushButton* CommandButton_Cancel;
    QPushButton* CommandButton_Help;

protected:
    void FirstActivation() override;

private:
    void UserForm_Initialize();
    void CommandButton_OK_Click();
    void CommandButton_Cancel_Click();

    std::function<void()> m_executeSearch;
};
