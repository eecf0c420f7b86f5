#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "service/ServiceExchange.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTabWidget;

// The main window: one instance per process. Besides its controls it holds the shared state
// through which its own operations, the modules and every dialog work on the same data: the
// loaded archive documents, the nodes that point into them, and a few values and flags.
// Dialogs read these members and change the documents in place; they never copy or free them.
class TrevaMain : public QWidget, public ServiceWindow {
    Q_OBJECT

public:
    explicit TrevaMain(QWidget* parent = nullptr);
    ~TrevaMain() override;

    // ---- Values and flags ----
    bool DevMode = false;          // the server selector is available to the member
    bool SendQuestionsNow = false; // the addressee dialog's answer
    QString TrevaServer;           // host of the service
    QString TrevaPath;             // path of the service script on that host
    qint32 MaxNoOfQuestions = 0;
    qint32 NoOfNew = 0;
    qint32 NoOfQuestionsAnswered = 0;

    // ---- Archive documents (loaded at start-up, saved and released by CloseDialog) ----
    QDomDocument DOMTrevaGroups;
    QDomDocument DOMTranslationEngines;
    QDomDocument DOMSearchEngines;
    QDomDocument DOMNewQuestions;
    QDomDocument DOMMyQuestions;
    QDomDocument DOMQuestionsToAnswer;
    QDomDocument DOMMyAnswers;

    // ---- Other documents, never saved ----
    QDomDocument DOMNewQuestionsEntered;
    QDomDocument DOMAskersQuestions;
    QDomDocument DOMAnswerersAnswers;
    QDomDocument DOMVotersAnswers;

    // ---- Nodes ----
    // The "body" elements of the archives.
    QDomElement TrevaGroupsNode;
    QDomElement TranslationEnginesNode;
    QDomElement SearchEnginesNode;
    QDomElement NewQuestionsNode;
    QDomElement MyQuestionsNode;
    QDomElement QuestionsToAnswerNode;
    QDomElement MyAnswersNode;
    QDomElement SearchedQuestionsNode; // no operation sets it
    QDomElement NewQuestionEnteredNode;
    QDomElement ActiveNewQuestionNode;
    QDomElement ActiveQuestionToAnswerNode;
    QDomElement ActiveAnswerNodeQuesToAns;
    QDomElement ActiveMyQuestionNode;
    QDomElement ActiveAnswerNodeMyQues;
    QDomElement ActiveMyAnswerNode;
    QDomElement ActiveAnswerNodeMyAns;
    QDomElement TrevaSearchResultsNode;
    QDomElement InternetTranslationResultsNode;
    QDomElement InternetSearchResultsNode;

    // The form name of the dialog that was activated or resized last; the transport dialog
    // writes the empty text. Nothing clears it when a dialog closes.
    QString CurrentDialogName;

    // ---- Controls ----
    QTabWidget* MultiPage1 = nullptr; // pages "Ask", "Answer", "MyHistory", "Settings", "Statistics"
    QWidget* Page_Ask = nullptr;
    QWidget* Page_Answer = nullptr;
    QWidget* Page_MyHistory = nullptr;
    QWidget* Page_Settings = nullptr;
    QWidget* Page_Statistics = nullptr;
    QLineEdit* TextBox_MorvLoginID = nullptr;
    QLineEdit* TextBox_Password = nullptr;
    QLineEdit* TextBox_Name = nullptr;
    QLineEdit* TextBox_Email = nullptr;
    QComboBox* ComboBox_Server = nullptr;
    QRadioButton* OptionButton_Winsock = nullptr;
    QRadioButton* OptionButton_InternetExplorer = nullptr;
    QCheckBox* CheckBox_AutoDialIn = nullptr;
    QCheckBox* CheckBox_AutoHangUp = nullptr;
    QListWidget* ListBox_AvailableRAS = nullptr;

    // Index of the page "Settings" in `MultiPage1`.
    static constexpr int SettingsPage = 3;

    // ---- Service round trip ----
    bool LoginCheck();
    QDomDocument ConnectToMorv(QString& XMLText, const QString& Mode, bool HTTPCompress);
    bool PrepareMorvConnection(QString& Content, const QString& Mode, bool HTTPCompress);
    bool Connect();
    void RetrieveConnectionResults(QDomDocument& DOMReply, int& ErrorCode);
    void CheckForCriticalChar(const QString& InputString);

    // ---- Request documents ----
    QDomDocument CreateXMLHeader(const QString& Typ, const QString& DownloadMode);
    // The source question: the downloaded question being answered (single mode, question to
    // answer), the entered question (single mode), or question number `Anfragenummer` (from 1)
    // of the new-questions list.
    void InsertXMLQuestion(QDomDocument& XMLDoc, qint32 Anfragenummer, const QString& DataID, bool SingleMode,
                           bool QuestionToAnswerMode);
    void InsertXMLQuestionUpdate(QDomDocument& XMLDoc, const QString& Term, const QString& TrevaID);

    // ---- Local archives ----
    // A failed save of the new archive is told through `SaveError` (the document is returned all
    // the same).
    QDomDocument MakeNewXMLDatabase(const QString& FilePath, const QString& ContentType,
                                    QString* SaveError = nullptr);
    void CheckDOMAndMake(QDomDocument& DOMObject, const QString& HeaderType, const QString& HeaderVersion,
                         const QString& DOMFilePath, QString* SaveError = nullptr);
    // Stores the window size, saves the seven archives and releases every document; with
    // `UnloadDialog` it also closes the window. When an archive cannot be saved the user is told
    // which, the documents are kept, the window stays open and false is returned; closing again
    // with the same failures goes on without them. True when the documents were released.
    bool CloseDialog(bool UnloadDialog);
    void SaveDOM(QDomDocument DOMObject, const QString& FileName);

    // ---- Dialog unloading ----
    void UnloadDialog(const QString& DialogName);

    // ---- What the transport and the service exchange need of the window ----
    void InitializeRAS() override;
    void SetCurrentDialogName(const QString& name) override;
    QString LoginNameText() const override;
    QString PasswordText() const override;
    bool DevModeOn() const override { return DevMode; }
    QString ServerSelectorText() const override;
    QString& TrevaServerMember() override { return TrevaServer; }
    QString& TrevaPathMember() override { return TrevaPath; }
    void ShowSettingsPage() override;
    QWidget* OwnerWindow() override { return this; }
    bool InternetExplorerSelected() const override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();

    bool StartUpFinished = false;
    bool FirstResizePending = true;
    bool SuppressControlEvents = false;
    bool ClosingDown = false;
    qint32 MyQuestionsViewMode = 0;
    qint32 QuestionsToAnswerViewMode = 0;
    qint32 MyAnswersViewMode = 0;
    qint32 ActiveQuestionNumber = 0;
    bool QuestionEditMode = false;
    bool SuppressListChange = false;
    QList<QDomElement> AnswerNodesAsk;
    bool RefillingLanguageLists = false;
    // The archives that could not be saved when closing was last tried.
    QStringList UnsavedArchives;
};
