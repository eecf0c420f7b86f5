#pragma once

#include "common/DialogBase.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TextView;

// The translation result viewer: the entries of the dictionary details
// (`Miscelleanous::DictionaryHits()`), one row per entry labelled with its site, and the
// selected entry's text beside them.
class ShowTranslationResults : public DialogBase {
    Q_OBJECT

public:
    explicit ShowTranslationResults(DialogHost* host, QWidget* parent = nullptr);

    // The entry selected first; one that is no row selects nothing.
    qint32 StartIndex = 0;

    QLabel* Label_Engines;
    QListWidget* ListBox_Engines;
    QLabel* Label_Results;
    TextView* TextBox_Content;
    QLabel* Label_URL;
    QLineEdit* TextBox_URL;
    QPushButton* CommandButton_Help;
    QPushButton* CommandButton_ViewInBrowser;
    QPushButton* CommandButton_OK;

    void ListBox_Engines_Click();
    void CommandButton_ViewInBrowser_Click();
    void CommandButton_OK_Click();

protected:
    void FirstActivation() override;
    void changeEvent(QEvent* event) override;
};
