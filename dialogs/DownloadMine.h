#pragma once

#include "common/DialogBase.h"

class DownloadDialogsWindow;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Downloads the member's own questions (`Mode` 0) or own answers (any other mode) of a period of
// days into "MyQuestions.xml" or "MyAnswers.xml". The six date boxes are remembered in the
// settings section "DownloadMine".
class DownloadMine : public DialogBase {
    Q_OBJECT

public:
    DownloadMine(DownloadDialogsWindow* window, DialogHost* host, QWidget* parent = nullptr);
    ~DownloadMine() override;

    qint32 Mode = 0;

    QGroupBox* Frame_FromTo;
    QLabel* Label_From;
    QLabel* Label_To;
    QLabel* Label_FromDay;
    QLineEdit* TextBox_FromDay;
    QLabel* Label_FromMonth;
    QLineEdit* TextBox_FromMonth;
    QLabel* Label_FromYear;
    QLineEdit* TextBox_FromYear;
    QLabel* Label_ToDay;
    QLineEdit* TextBox_ToDay;
    QLabel* Label_ToMonth;
    QLineEdit* TextBox_ToMonth;
    QLabel* Label_ToYear;
    QLineEdit* TextBox_ToYear;
    QLabel* Label_Note;
    QPushButton* CommandButton_DownloadQuestions;
    QPushButton* CommandButton_Cancel;
    QPushButton* CommandButton_Help;

    void CommandButton_DownloadQuestions_Click();
    void CommandButton_Cancel_Click();
    void ChangeLang(int& language) override;

    // The period as the service takes it: "yyyy-mm-dd 00:00:00" for the first day and
    // "yyyy-mm-dd 23:59:59" for the last, from the texts of the boxes.
    static QString StartTime(const QString& day, const QString& month, const QString& year);
    static QString EndTime(const QString& day, const QString& month, const QString& year);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void UserForm_Initialize();
    void UserForm_Activate();
    void SaveSettings();
    // Checks a box the member changed and left, within its bounds.
    void AfterUpdate(QLineEdit* box, int lowest, int highest);

    DownloadDialogsWindow* m_window;
    bool m_filling = false;
};
