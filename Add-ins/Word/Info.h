#pragma once

#include "common/DialogBase.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The add-in's about box: version, the add-in's folder, the author and the maker's home
// page, whose labels open their pages in the web browser.
class Info : public DialogBase {
    Q_OBJECT

public:
    explicit Info(const QString& addinFolder, QWidget* parent = nullptr);

    void ChangeLang(int& language) override;
    void Label_ProgrammerName_Click();
    void Label_Homepage_Click();

    QLabel* Image_Logo;
    QLabel* Label_Product;
    QLineEdit* TextBox_Versionsnummer;
    QLineEdit* TextBox_Programmverzeichnis;
    QLabel* Label_Programmer;
    QLabel* Label_ProgrammerName;
    QLabel* Label_Homepage;
    QPushButton* CommandButton_OK;
    QPushButton* CommandButton_Help;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openPage(const QString& page);

    QString m_addinFolder;
};

// Loads the about box and shows it modally.
void ShowAboutBox(const QString& addinFolder);
