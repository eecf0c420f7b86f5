#pragma once

#include "common/DialogBase.h"

#include <QList>

class DownloadDialogsWindow;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

// The filter for downloading other members' open questions: origin, language pairs, subject
// fields, level, answer status, keyword and number. It lives in the settings section
// "DownloadQuestions": restored at every opening, written back by Download and Cancel (the
// pair list at every change of it). Download hands over to the main window, which closes the
// dialog once the reply is merged.
class DownloadQuestions : public DialogBase {
    Q_OBJECT

public:
    DownloadQuestions(DownloadDialogsWindow* window, DialogHost* host, QWidget* parent = nullptr);

    QGroupBox* Frame_Groups;
    QRadioButton* OptionButton_GroupsPublicOnly;
    QRadioButton* OptionButton_GroupsTeamsOnly;
    QRadioButton* OptionButton_GroupsAll;
    QGroupBox* Frame_Languages;
    QPushButton* CommandButton_AddLangPair;
    QComboBox* ComboBox_SourceLang;
    QLabel* Label_gt;
    QComboBox* ComboBox_TargetLang;
    QLabel* Label_Languages;
    QTreeWidget* ListBox_LanguagePairs;
    QPushButton* CommandButton_DeleteLanguagePair;
    QGroupBox* Frame_Fields;
    QList<QCheckBox*> CheckBox_Field; // CheckBox_Field1 to CheckBox_Field8
    QGroupBox* Frame_Level;
    QCheckBox* CheckBox_LevelEasy;
    QCheckBox* CheckBox_LevelPro;
    QGroupBox* Frame_Status;
    QRadioButton* OptionButton_StatusUnanswered;
    QRadioButton* OptionButton_StatusOpen;
    QRadioButton* OptionButton_StatusAll;
    QLabel* Label_Keyword;
    QLineEdit* TextBox_Keyword;
    QLabel* Label_Count;
    QComboBox* ComboBox_Count;
    QPushButton* CommandButton_Help;
    QPushButton* CommandButton_DownloadQuestions;
    QPushButton* CommandButton_Cancel;

    void CommandButton_AddLangPair_Click();
    void CommandButton_DeleteLanguagePair_Click();
    void CommandButton_DownloadQuestions_Click();
    void CommandButton_Cancel_Click();
    void ChangeLang(int& language) override;

private:
    void UserForm_Initialize();
    void CheckFields(QCheckBox* clicked);
    void CheckLevel(QCheckBox* clicked);
    void AddLanguagePair(qint32 source, qint32 target);
    // Both false when the settings store refused a value; every value is tried all the same.
    // The filter saved on closing takes a pair list along whose own write was refused.
    [[nodiscard]] bool SaveLanguagePairs();
    void InitializeLanguagePairs();
    [[nodiscard]] bool SaveSettings();
    void FillCountList(int language);

    DownloadDialogsWindow* m_window;
    bool m_pairsUnsaved = false;
};
