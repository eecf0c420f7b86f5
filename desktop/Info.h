#pragma once

#include "common/DialogBase.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The about box: the program's name and logo, its version, the folder it runs from, its
// author and the service's site. The author's name and the site's address are links that
// open in the user's browser and turn bold under the mouse.
class Info : public DialogBase {
    Q_OBJECT

public:
    // host (may be null) learns the name of the open dialog.
    explicit Info(DialogHost* host, QWidget* parent = nullptr);

    // "Version: 1.2 - 24 March 2003".
    static QString Versionsinfo();
    // The service site's home page and the author's member profile there.
    static QString HomepageURL();
    static QString AuthorProfileURL();

    QLabel* Image1;
    QLabel* Label_Trevanet;
    QLabel* Label_By;
    QLabel* Label_Logo;
    QLineEdit* TextBox_VersionNo;
    QLineEdit* TextBox_ProgramDir;
    QLabel* Label_Programmer;
    QLabel* Label_ProgrammerName;
    QLabel* Label_Homepage;
    QPushButton* CommandButton_OK;
    QPushButton* CommandButton_Help;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private slots:
    void CommandButton_OK_Click();

private:
    void UserForm_Initialize();
    void Label_ProgrammerName_Click();
    void Label_Homepage_Click();
};
