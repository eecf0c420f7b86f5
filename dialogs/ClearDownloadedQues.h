#pragma once

#include "common/DialogBase.h"

class DownloadDialogsWindow;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

// Asks which downloaded questions to remove: all of them, or those without an own answer and
// those with a partial one; before a download (`Mode` 1) also offers to keep the list. The
// choice is remembered apart for the two situations, in the settings section "Clear0" or
// "Clear1", when OK is pressed.
class ClearDownloadedQues : public DialogBase {
    Q_OBJECT

public:
    ClearDownloadedQues(DownloadDialogsWindow* window, DialogHost* host, QWidget* parent = nullptr);

    // 0 from the answering page's clear button, 1 before a download; set before showing.
    quint8 Mode = 0;

    QGroupBox* Frame_Options;
    QRadioButton* OptionButton_ClearAll;
    QRadioButton* OptionButton_ClearSelected;
    QRadioButton* OptionButton_DoNotClear;
    QCheckBox* CheckBox_Unanswered;
    QCheckBox* CheckBox_PartlyAnswered;
    QPushButton* CommandButton_OK;
    QPushButton* CommandButton_Cancel;
    QPushButton* CommandButton_Help;

    void CommandButton_OK_Click();
    void CommandButton_Cancel_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString Section() const;
    void ReadSettings();
    void AdaptCheckBoxes();
    void SaveSettings();

    DownloadDialogsWindow* m_window;
    bool m_filled = false;
};
