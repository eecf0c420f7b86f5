#pragma once

#include "common/DialogBase.h"

#include "platform/BrowserControl.h"

#include <QDomElement>
#include <QString>
#include <QUrl>

#include <functional>

class QProgressBar;
class QPushButton;
class QTreeWidget;
class TextView;

// The link browser: the stored web-search hits of a question, or the pages of its
// translation sites or search engines, listed on the left and shown one at a time in
// the browser on the right, with the browser's commands along the top.
class MiniBrowser : public DialogBase {
    Q_OBJECT

public:
    explicit MiniBrowser(DialogHost* host, QWidget* parent = nullptr);
    ~MiniBrowser() override;

    // Set by the opener before showing: the row selected first (any value; one outside
    // the rows selects row 0), and the element whose children are listed: the hits of
    // `ResultsNode` when it is set, else the entries of `EnginesNode`.
    qint32 StartIndex = -1;
    QDomElement ResultsNode;
    QDomElement EnginesNode;

    TextView* TextBox_Info;
    QProgressBar* ProgressBar1;
    QTreeWidget* ListBox_Links;
    QPushButton* CommandButton_Back;
    QPushButton* CommandButton_Forward;
    QPushButton* CommandButton_Stop;
    QPushButton* CommandButton_Refresh;
    QPushButton* CommandButton_Save;
    QPushButton* CommandButton_Print;
    BrowserControl* WebBrowser1;
    QPushButton* CommandButton_Help;
    QPushButton* CommandButton_ViewInBrowser;
    QPushButton* CommandButton_OK;

    void ChangeLang(int& language) override;

    // Selects the row of the page the browser shows, without loading it again; clears
    // the selection when no row has that address.
    void SetListIndex();
    void ListBox_Links_Click();
    void WebBrowser1_DocumentComplete();
    // Tells in the browser's place why a page did not load, with its address.
    void WebBrowser1_NavigateError(BrowserControl::Failure failure, const QUrl& url, int number,
                                   const QString& text);
    // Tells in the status line below the page that a request of the page was refused, with its
    // address and cause.
    void WebBrowser1_RequestRefused(BrowserControl::Failure failure, const QString& address);
    void WebBrowser1_ProgressChange(qint32 Progress, qint32 ProgressMax);
    void CommandButton_Back_Click();
    void CommandButton_Forward_Click();
    void CommandButton_Stop_Click();
    void CommandButton_Refresh_Click();
    void CommandButton_Save_Click();
    void CommandButton_Print_Click();
    void CommandButton_ViewInBrowser_Click();
    void CommandButton_OK_Click();
    // Places the list, the browser and the bottom row for the window's size.
    void UserForm_Resize();

    // The file name Save offers for the page at `address` with `title`.
    static QString OfferedFileName(const QUrl& address, const QString& title);

protected:
    void FirstActivation() override;
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

private:
    // The language the window is captioned in: its details name engines and hits in it too.
    int m_language = 0;
    void addRow(const QString& shown, const QString& address, const QString& hits, const QString& engines);
    // The details of a row: its address, engines and hits.
    QString details(int row) const;
    // The address of the page shown in `form`, or of the one refused as it was given.
    QString shownAddress(QUrl::ComponentFormattingOption form = QUrl::PrettyDecoded) const;
    void tellNoPage(const char* key);

    bool SettingListIndex = false;
    // Tell again, in the language of the moment, what the view and its status line tell last.
    std::function<void()> m_tellMessage;
    std::function<void()> m_tellStatus;
};
