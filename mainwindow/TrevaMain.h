#pragma once

#include <QDateTime>
#include <QDomDocument>
#include <QDomElement>
#include <QElapsedTimer>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "common/Miscelleanous.h"
#include "common/SettingsWrites.h"
#include "dialogs/AnsweringWindow.h"
#include "dialogs/DownloadDialogsWindow.h"
#include "mainwindow/RemoteMessage.h"
#include "presentation/AnswerLists.h"
#include "presentation/ElementChanges.h"
#include "presentation/PresentationWindow.h"
#include "presentation/SearchResultLists.h"
#include "presentation/TextView.h"
#include "questions/SearchOutcome.h"
#include "service/AccountCheck.h"
#include "service/AnswerSending.h"
#include "service/ArchiveStore.h"
#include "service/QuestionView.h"
#include "transport/EngineQuery.h"

class DesktopDialogs;
class DialogOpener;
class PageDialogs;
class FormDesign;
class WelcomeScreen;
class QCheckBox;
class QComboBox;
namespace CopyData {
class Receiver;
}
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;

// The main window: one instance per process. Besides its controls it holds the shared state
// through which its own operations, the modules and every dialog work on the same data: the
// loaded archive documents, the nodes that point into them, and a few values and flags.
// Dialogs read these members and change the documents in place; they never copy or free them.
//
// The controls are members by their control names, grouped by the page that holds them; each
// page builds its controls in its own file (AskPage.cpp, AnswerPage.cpp, HistoryPage.cpp,
// SettingsPage.cpp) and connects its handlers there. The window's
// operations live with the page or the module they belong to; this class only declares them.
class TrevaMain : public QWidget,
                  public AnswerSendingWindow,
                  public PresentationWindow,
                  public DownloadDialogsWindow,
                  public QuestionView,
                  public AnsweringWindow {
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
    QDomElement ActiveAnswerNodeAsk;
    QDomElement ActiveQuestionToAnswerNode;
    QDomElement ActiveAnswerNodeQuesToAns;
    QDomElement ActiveMyQuestionNode;
    QDomElement ActiveAnswerNodeMyQues;
    QDomElement ActiveMyAnswerNode;
    QDomElement ActiveAnswerNodeMyAns;
    QDomElement TrevaSearchResultsNode;
    QDomElement InternetTranslationResultsNode;
    QDomElement InternetSearchResultsNode;
    // The answering page's classic view: the chosen answer, its reviews and the chosen review.
    QDomElement ActiveAnswerNode;
    QDomElement VotesNode;
    QDomElement ActiveVoteNode;

    // The form name of the dialog that was activated or resized last; the transport dialog
    // writes the empty text. Nothing clears it when a dialog closes.
    QString CurrentDialogName;

    // ==== Controls ====
    // Index of the page "Settings" in `MultiPage1`.
    static constexpr int SettingsPage = 3;

    QTabWidget* MultiPage1 = nullptr; // pages "Ask", "Answer", "MyHistory", "Settings", "Statistics"
    QWidget* Page_Ask = nullptr;
    QWidget* Page_Answer = nullptr;
    QWidget* Page_MyHistory = nullptr;
    QWidget* Page_Settings = nullptr;
    QWidget* Page_Statistics = nullptr;

    // Outside the page control, hidden: the list of questions that were only searched, which
    // nothing fills.
    QTreeWidget* ListBox_SearchedQuestions = nullptr;
    QPushButton* CommandButton_ShowSearchResults = nullptr;
    QPushButton* CommandButton_ListAsNewTreva = nullptr;

    // ---- Page "Ask" (AskPage.cpp) ----
    QGroupBox* Frame_Question = nullptr;
    QLabel* Label_TermAsked = nullptr;
    QLineEdit* TextBox_TermAsked = nullptr;
    QLabel* Label_Languages = nullptr;
    QComboBox* ComboBox_SourceLang = nullptr;
    QLineEdit* TextBox_SelectSourceLang = nullptr;
    QComboBox* ComboBox_TargetLang = nullptr;
    QLineEdit* TextBox_SelectTargetLang = nullptr;
    QLabel* Label_Context = nullptr;
    QPlainTextEdit* TextBox_ContextAsked = nullptr;
    QLabel* Label_Field = nullptr;
    QComboBox* ComboBox_Field = nullptr;
    QLineEdit* TextBox_SelectField = nullptr;
    QLabel* Label_SpecificFields = nullptr;
    QLineEdit* TextBox_SpecificFieldsAsked = nullptr;
    QLabel* Label_ExplanationLang = nullptr;
    QComboBox* ComboBox_ExplanationLang = nullptr;
    QLineEdit* TextBox_SelectExplanationLang = nullptr;
    QLabel* Label_Level = nullptr;
    QComboBox* ComboBox_Level = nullptr;
    QLineEdit* TextBox_EmailAddress = nullptr; // designed hidden: the settings page's address is used
    // The view of a question of the list, laid over the entry controls.
    QLineEdit* TextBox_InfoNewQues = nullptr;
    TextView* TextBox_QuestionNewQues = nullptr;
    QLineEdit* TextBox_GlossaryEntryNewQues = nullptr;
    QPushButton* CommandButton_DetailsAsk = nullptr;
    QPushButton* CommandButton_InternetNewQues = nullptr;
    // Entry buttons; the edit and save buttons share the places of the search and add buttons.
    QPushButton* CommandButton_EnterNext = nullptr;
    QPushButton* CommandButton_SearchSingle = nullptr;
    QPushButton* CommandButton_QuickSearchSingle = nullptr;
    QPushButton* CommandButton_SendQuestionsSingle = nullptr;
    QPushButton* CommandButton_EditQuestion = nullptr;
    QPushButton* CommandButton_AddToList = nullptr;
    QPushButton* CommandButton_SaveChanges = nullptr;
    // The list of new questions; the update button shares the place of the send button.
    QLabel* Label_Terms = nullptr;
    QTreeWidget* ListBox_Questions = nullptr;
    QPushButton* CommandButton_Search = nullptr;
    QPushButton* CommandButton_QuickSearch = nullptr;
    QPushButton* CommandButton_SendQuestions = nullptr;
    QPushButton* CommandButton_UpdateAnswers = nullptr;
    QPushButton* CommandButton_MoveToArchive = nullptr;
    QPushButton* CommandButton_DeleteRequest = nullptr;
    // The results of the shown question; the picture and the help text share their place.
    QLabel* Label_ActiveRequest = nullptr;
    QLabel* Image_Treva = nullptr;
    QPlainTextEdit* TextBox_Help = nullptr;
    QTabWidget* MultiPage_ResultsAsk = nullptr;            // pages "SearchResults", "TrevaAnswers"
    QTabWidget* MultiPage_SearchResultsNewQues = nullptr;  // pages "Treva", "Internet", "InternetSearch"
    QTabWidget* MultiPage_InternetSearchResults = nullptr; // pages "Links", "Engines"
    QTreeWidget* ListBox_Treva = nullptr;
    QPushButton* CommandButton_TrevaDetails = nullptr;
    QPushButton* CommandButton_DeleteTreva = nullptr;
    QTreeWidget* ListBox_Internet = nullptr;
    QPushButton* CommandButton_InternetDetails = nullptr;
    QPushButton* CommandButton_SpecialViewSearchResult = nullptr;
    QPushButton* CommandButton_ViewSearchResultInBrowser = nullptr;
    QPushButton* CommandButton_DeleteInternet = nullptr;
    QTreeWidget* ListBox_ResultLinks = nullptr;
    QPushButton* CommandButton_SpecialViewLinks = nullptr;
    QPushButton* CommandButton_ViewLinkInBrowser = nullptr;
    QPushButton* CommandButton_DeleteLink = nullptr;
    QTreeWidget* ListBox_ResultEngines = nullptr;
    QPushButton* CommandButton_SpecialViewEngines = nullptr;
    QPushButton* CommandButton_ViewEngineInBrowser = nullptr;
    QPushButton* CommandButton_DeleteEngine = nullptr;
    QTreeWidget* ListBox_AnswersAsk = nullptr;
    QLineEdit* TextBox_AnswererAsk = nullptr;
    QPushButton* CommandButton_ViewAnswererAsk = nullptr;
    QPushButton* CommandButton_AnswererHistoryAsk = nullptr;
    QLineEdit* TextBox_TimeAnswerAsk = nullptr;
    TextView* TextBox_AnswerAsk = nullptr;

    // ---- Page "Answer" (AnswerPage.cpp) ----
    QPushButton* CommandButton_DownloadQuestions = nullptr;
    QPushButton* CommandButton_Update = nullptr;
    QLabel* Label_NoOfAnswers2 = nullptr;
    QLabel* Label_Term = nullptr;
    QTreeWidget* ListBox_DownloadedQuestions = nullptr;
    QPushButton* CommandButton_Answer = nullptr;
    QPushButton* CommandButton_SearchQuesToAns = nullptr;
    QPushButton* CommandButton_QuickSearchQuesToAns = nullptr;
    QPushButton* CommandButton_ToggleViewQuesToAns = nullptr;
    QPushButton* CommandButton_Delete = nullptr;
    QPushButton* CommandButton_ClearAll = nullptr;
    QPushButton* CommandButton_SendAnswers = nullptr;
    // Compact view: the question with its answers and results.
    QGroupBox* Frame_QuestionQuesToAns = nullptr;
    TextView* TextBox_QuestionQuesToAns = nullptr;
    QLineEdit* TextBox_AskerQuesToAns = nullptr;
    QPushButton* CommandButton_ViewAskerQuesToAns = nullptr;
    QPushButton* CommandButton_AskerHistoryQuesToAns = nullptr;
    QLineEdit* TextBox_TimeAskedQuesToAns = nullptr;
    QLineEdit* TextBox_InfoQuesToAns = nullptr;
    QLineEdit* TextBox_GlossaryEntryQuesToAns = nullptr;
    QPushButton* CommandButton_InternetQuesToAns = nullptr;
    QPushButton* CommandButton_MoreQuesToAns = nullptr;
    QTabWidget* MultiPage_ResultsQuesToAns = nullptr;
    QTabWidget* MultiPage_SearchResultsQuesToAns = nullptr;
    QTabWidget* MultiPage_InternetSearchResultsQuesToAns = nullptr;
    QTreeWidget* ListBox_TrevaQuesToAns = nullptr;
    QPushButton* CommandButton_TrevaDetailsQuesToAns = nullptr;
    QPushButton* CommandButton_DeleteTrevaQuesToAns = nullptr;
    QTreeWidget* ListBox_InternetQuesToAns = nullptr;
    QPushButton* CommandButton_InternetDetailsQuesToAns = nullptr;
    QPushButton* CommandButton_SpecialViewSearchResultQuesToAns = nullptr;
    QPushButton* CommandButton_ViewSearchResultInBrowserQuesToAns = nullptr;
    QPushButton* CommandButton_DeleteInternetQuesToAns = nullptr;
    QTreeWidget* ListBox_ResultLinksQuesToAns = nullptr;
    QPushButton* CommandButton_SpecialViewLinksQuesToAns = nullptr;
    QPushButton* CommandButton_ViewLinkInBrowserQuesToAns = nullptr;
    QPushButton* CommandButton_DeleteLinkQuesToAns = nullptr;
    QTreeWidget* ListBox_ResultEnginesQuesToAns = nullptr;
    QPushButton* CommandButton_SpecialViewEnginesQuesToAns = nullptr;
    QPushButton* CommandButton_ViewEngineInBrowserQuesToAns = nullptr;
    QPushButton* CommandButton_DeleteEngineQuesToAns = nullptr;
    QTreeWidget* ListBox_AnswersQuesToAns = nullptr;
    QLineEdit* TextBox_AnswererQuesToAns = nullptr;
    QPushButton* CommandButton_ViewAnswererQuesToAns = nullptr;
    QPushButton* CommandButton_AnswererHistoryQuesToAns = nullptr;
    QLineEdit* TextBox_TimeAnswerQuesToAns = nullptr;
    TextView* TextBox_AnswerQuesToAns = nullptr;
    // The glossary entry of the question, in both views.
    QGroupBox* Frame_Glossary = nullptr;
    QLineEdit* TextBox_Glossary = nullptr;
    // Classic view: the question in separate fields, the chosen answer and its reviews.
    QGroupBox* Frame_Question2 = nullptr;
    QLabel* Label_Question2 = nullptr;
    QLineEdit* TextBox_Term = nullptr;
    QLineEdit* TextBox_TimeAsked = nullptr;
    QLabel* Label_Context2 = nullptr;
    QPlainTextEdit* TextBox_Context = nullptr;
    QLabel* Label_Languages2 = nullptr;
    QLineEdit* TextBox_SourceLang = nullptr;
    QLineEdit* TextBox_TargetLang = nullptr;
    QPushButton* CommandButton_More = nullptr;
    QPushButton* CommandButton_Internet = nullptr;
    QLineEdit* TextBox_Info = nullptr;
    QGroupBox* Frame_Answer = nullptr;
    QTreeWidget* ListBox_Answers = nullptr;
    QLineEdit* TextBox_Answerer = nullptr;
    QPushButton* CommandButton_ViewAnswerer = nullptr;
    QPushButton* CommandButton_AnswererHistory = nullptr;
    QLineEdit* TextBox_TimeAnswer = nullptr;
    QLineEdit* TextBox_Answer = nullptr;
    QPlainTextEdit* TextBox_Explanation = nullptr;
    QProgressBar* ProgressBar_Confidence = nullptr;
    QLineEdit* TextBox_References1 = nullptr;
    QPushButton* CommandButton_ViewRef1 = nullptr;
    QLineEdit* TextBox_References2 = nullptr;
    QPushButton* CommandButton_ViewRef2 = nullptr;
    QPushButton* CommandButton_SendReview = nullptr;
    QPushButton* CommandButton_GradeThisAnswer = nullptr;
    QPushButton* CommandButton_SendRebuttal = nullptr;
    QPushButton* CommandButton_SendAddendum = nullptr;
    QLabel* Label_PeerReviews = nullptr;
    QTreeWidget* ListBox_Votes = nullptr;
    QLineEdit* TextBox_User = nullptr;
    QPushButton* CommandButton_ViewCommentator = nullptr;
    QPushButton* CommandButton_VoterHistory = nullptr;
    QPlainTextEdit* TextBox_Comment = nullptr;
    QLineEdit* TextBox_Grade = nullptr;

    // ---- Page "MyHistory" (HistoryPage.cpp) ----
    QTabWidget* MultiPage_MyHistory = nullptr; // pages "MyQuestions", "MyAnswers"
    QWidget* Page_MyQuestions = nullptr;
    QWidget* Page_MyAnswers = nullptr;
    // My questions.
    QLabel* Label_TermAsked2 = nullptr;
    QLabel* Label_SourceLang2 = nullptr;
    QLabel* Label_TargetLang2 = nullptr;
    QLabel* Label_Graded = nullptr;
    QLabel* Label_NoOfAnswers = nullptr;
    QTreeWidget* ListBox_MyQuestions = nullptr;
    QPushButton* CommandButton_ToggleViewMyQues = nullptr;
    QPushButton* CommandButton_ViewSelectedMyQues = nullptr;
    QPushButton* CommandButton_DeleteMyQues = nullptr;
    QPushButton* CommandButton_UpdateItems1 = nullptr;
    QPushButton* CommandButton_DownloadMyQuestions = nullptr;
    QGroupBox* Frame_QuestionMyQues = nullptr;
    TextView* TextBox_QuestionMyQues = nullptr;
    QLineEdit* TextBox_AskerMyQues = nullptr;
    QPushButton* CommandButton_ViewAskerMyQues = nullptr;
    QPushButton* CommandButton_AskerHistoryMyQues = nullptr;
    QLineEdit* TextBox_TimeAskedMyQues = nullptr;
    QLineEdit* TextBox_InfoMyQues = nullptr;
    QLineEdit* TextBox_GlossaryEntryMyQues = nullptr;
    QPushButton* CommandButton_InternetMyQues = nullptr;
    QPushButton* CommandButton_MoreMyQues = nullptr;
    QGroupBox* Frame_GlossaryMyQues = nullptr;
    QLineEdit* TextBox_GlossaryMyQues = nullptr;
    QTabWidget* MultiPage_ResultsMyQues = nullptr;
    QTabWidget* MultiPage_SearchResultsMyQues = nullptr;
    QTabWidget* MultiPage_InternetSearchResultsMyQues = nullptr;
    QTreeWidget* ListBox_TrevaMyQues = nullptr;
    QPushButton* CommandButton_TrevaDetailsMyQues = nullptr;
    QPushButton* CommandButton_DeleteTrevaMyQues = nullptr;
    QTreeWidget* ListBox_InternetMyQues = nullptr;
    QPushButton* CommandButton_InternetDetailsMyQues = nullptr;
    QPushButton* CommandButton_SpecialViewSearchResultMyQues = nullptr;
    QPushButton* CommandButton_ViewSearchResultInBrowserMyQues = nullptr;
    QPushButton* CommandButton_DeleteInternetMyQues = nullptr;
    QTreeWidget* ListBox_ResultLinksMyQues = nullptr;
    QPushButton* CommandButton_SpecialViewLinksMyQues = nullptr;
    QPushButton* CommandButton_ViewLinkInBrowserMyQues = nullptr;
    QPushButton* CommandButton_DeleteLinkMyQues = nullptr;
    QTreeWidget* ListBox_ResultEnginesMyQues = nullptr;
    QPushButton* CommandButton_SpecialViewEnginesMyQues = nullptr;
    QPushButton* CommandButton_ViewEngineInBrowserMyQues = nullptr;
    QPushButton* CommandButton_DeleteEngineMyQues = nullptr;
    QTreeWidget* ListBox_AnswersMyQues = nullptr;
    QLineEdit* TextBox_AnswererMyQues = nullptr;
    QPushButton* CommandButton_ViewAnswererMyQues = nullptr;
    QPushButton* CommandButton_AnswererHistoryMyQues = nullptr;
    QLineEdit* TextBox_TimeAnswerMyQues = nullptr;
    TextView* TextBox_AnswerMyQues = nullptr;
    // My answers.
    QLabel* Label_TermAsked3 = nullptr;
    QLabel* Label_SourceLangAnswer = nullptr;
    QLabel* Label_TargetLangAnswer = nullptr;
    QLabel* Label_Grade = nullptr;
    QLabel* Label_MyAnswer = nullptr;
    QTreeWidget* ListBox_MyAnswers = nullptr;
    QPushButton* CommandButton_ToggleViewMyAns = nullptr;
    QPushButton* CommandButton_ViewSelectedMyAns = nullptr;
    QPushButton* CommandButton_DeleteMyAns = nullptr;
    QPushButton* CommandButton_UpdateItems2 = nullptr;
    QPushButton* CommandButton_DownloadMyAnswers = nullptr;
    QGroupBox* Frame_QuestionMyAns = nullptr;
    TextView* TextBox_QuestionMyAns = nullptr;
    QLineEdit* TextBox_AskerMyAns = nullptr;
    QPushButton* CommandButton_ViewAskerMyAns = nullptr;
    QPushButton* CommandButton_AskerHistoryMyAns = nullptr;
    QLineEdit* TextBox_TimeAskedMyAns = nullptr;
    QLineEdit* TextBox_InfoMyAns = nullptr;
    QLineEdit* TextBox_GlossaryEntryMyAns = nullptr;
    QPushButton* CommandButton_InternetMyAns = nullptr;
    QPushButton* CommandButton_MoreMyAns = nullptr;
    QGroupBox* Frame_GlossaryMyAns = nullptr;
    QLineEdit* TextBox_GlossaryMyAns = nullptr;
    QTabWidget* MultiPage_ResultsMyAns = nullptr;
    QTabWidget* MultiPage_SearchResultsMyAns = nullptr;
    QTabWidget* MultiPage_InternetSearchResultsMyAns = nullptr;
    QTreeWidget* ListBox_TrevaMyAns = nullptr;
    QPushButton* CommandButton_TrevaDetailsMyAns = nullptr;
    QPushButton* CommandButton_DeleteTrevaMyAns = nullptr;
    QTreeWidget* ListBox_InternetMyAns = nullptr;
    QPushButton* CommandButton_InternetDetailsMyAns = nullptr;
    QPushButton* CommandButton_SpecialViewSearchResultMyAns = nullptr;
    QPushButton* CommandButton_ViewSearchResultInBrowserMyAns = nullptr;
    QPushButton* CommandButton_DeleteInternetMyAns = nullptr;
    QTreeWidget* ListBox_ResultLinksMyAns = nullptr;
    QPushButton* CommandButton_SpecialViewLinksMyAns = nullptr;
    QPushButton* CommandButton_ViewLinkInBrowserMyAns = nullptr;
    QPushButton* CommandButton_DeleteLinkMyAns = nullptr;
    QTreeWidget* ListBox_ResultEnginesMyAns = nullptr;
    QPushButton* CommandButton_SpecialViewEnginesMyAns = nullptr;
    QPushButton* CommandButton_ViewEngineInBrowserMyAns = nullptr;
    QPushButton* CommandButton_DeleteEngineMyAns = nullptr;
    QTreeWidget* ListBox_AnswersMyAns = nullptr;
    QLineEdit* TextBox_AnswererMyAns = nullptr;
    QPushButton* CommandButton_ViewAnswererMyAns = nullptr;
    QPushButton* CommandButton_AnswererHistoryMyAns = nullptr;
    QLineEdit* TextBox_TimeAnswerMyAns = nullptr;
    TextView* TextBox_AnswerMyAns = nullptr;

    // ---- Page "Settings" (SettingsPage.cpp) ----
    QGroupBox* Frame_MorvcomSettings = nullptr;
    QLabel* Label_MorvUserID = nullptr;
    QLineEdit* TextBox_MorvLoginID = nullptr;
    QLabel* Label_Password = nullptr;
    QLineEdit* TextBox_Password = nullptr;
    QLabel* Label_RepeatPassword = nullptr;
    QLineEdit* TextBox_RepeatPassword = nullptr;
    QGroupBox* Frame_TrevaSettings = nullptr;
    QLabel* Label_Name = nullptr;
    QLineEdit* TextBox_Name = nullptr;
    QLabel* Label_Email = nullptr;
    QLineEdit* TextBox_Email = nullptr;
    QGroupBox* Frame_ConnectionInterface = nullptr;
    QRadioButton* OptionButton_Winsock = nullptr;
    QRadioButton* OptionButton_InternetExplorer = nullptr;
    QPushButton* CommandButton_ProxySettings = nullptr;
    QLabel* Label_TimeOut = nullptr;
    QLineEdit* TextBox_TimeOut = nullptr;
    QLabel* Label_Server = nullptr;
    QComboBox* ComboBox_Server = nullptr;
    QGroupBox* Frame_Miscellaneous = nullptr;
    QCheckBox* CheckBox_SendQuestionToAll = nullptr;
    QCheckBox* CheckBox_SuccessMessage = nullptr;
    QGroupBox* Frame_Startmode = nullptr;
    QRadioButton* OptionButton_CommandBarMode = nullptr;
    QRadioButton* OptionButton_TrevaCenterMode = nullptr;
    QGroupBox* Frame_DisplayOptions = nullptr;
    QLabel* Label_FontSizeTextBoxes = nullptr;
    QComboBox* ComboBox_FontSizeTextBoxes = nullptr;
    QLabel* Label_FontSizeListBoxes = nullptr;
    QComboBox* ComboBox_FontSizeListBoxes = nullptr;
    QLabel* Label_FontSizeCommandButtons = nullptr;
    QComboBox* ComboBox_FontSizeCommandButtons = nullptr;
    QPushButton* CommandButton_ResetSize = nullptr;
    QPushButton* CommandButton_Resize = nullptr; // designed hidden
    QLabel* Label_InterfaceLang = nullptr;
    QComboBox* Combo_InterfaceLang = nullptr;
    QPushButton* Command_Localize = nullptr;
    QGroupBox* Frame_InternetConnections = nullptr;
    QLabel* Label_AvailableRAS = nullptr;
    QListWidget* ListBox_AvailableRAS = nullptr;
    QCheckBox* CheckBox_AutoDialIn = nullptr;
    QCheckBox* CheckBox_AutoHangUp = nullptr;
    QPushButton* CommandButton_DefineAsStandard = nullptr;
    QPushButton* CommandButton_CheckVersion = nullptr;
    QPushButton* CommandButton_ShowLastMessage = nullptr;
    QPushButton* CommandButton_InstallAddins = nullptr;
    QPushButton* CommandButton_About = nullptr;
    QPushButton* CommandButton_Help = nullptr;
    QPushButton* CommandButton_Close = nullptr;
    QPushButton* CommandButton_MakeControlEventCode = nullptr; // developer button, designed hidden

    // ---- Page "Statistics" has no controls ----

    // ==== Operations ====

    // ---- Start-up and shut-down ----
    // The program's start-up, run once before the window is first shown: announces the start to
    // the add-ins, shows the welcome window, prepares every control, loads the seven archives
    // under their crash markers and fills the lists. The first resize afterwards completes it.
    void UserForm_Initialize();
    // The resize event: completes start-up on its first call, rescales the controls later.
    void UserForm_Resize();
    QDomDocument LoadOrCreateNewDatabase(const QString& FileName, const QString& ContentType);
    void ShowStartUpWarning();
    void CommandButton_Close_Click();
    // The desktop session ends and nobody is at the screen. The windows open over the main window
    // close first, the deepest first, each keeping what it can; once the program's own loop has
    // the control again, closing runs as the close button runs it, without a question and
    // without waiting for a click, and the program ends. A handler that holds the program in a
    // wait of its own longer than `TestHooks.SessionEndWaitMs` does not hold the closing.
    void EndSession();
    // The add-in installation, offered at start-up (`Initializing`) and from the settings page.
    void InstallAddinsNow(bool Initializing = false);
    void CommandButton_InstallAddins_Click();
    // What the window uses of the desktop integration; without it nothing of its dialogs opens and
    // no key is a shortcut.
    void SetDesktopDialogs(DesktopDialogs* dialogs) { m_desktopDialogs = dialogs; }
    // The built-in engines that start-up adds to the two engine catalogues belong to the web
    // lookup; the program hands its two routines in. Without them the catalogues keep what their
    // files hold.
    using CatalogueDefaults = void (*)(QDomDocument& catalogue);
    void SetCatalogueDefaults(CatalogueDefaults translationEngines, CatalogueDefaults searchEngines) {
        m_translationDefaults = translationEngines;
        m_searchDefaults = searchEngines;
    }
    // The design geometry of the window and its controls, recorded at start-up.
    const LayoutTable& ControlPositions() const { return m_controlPositions; }

    // Shortened waits and a look into the loading, for tests.
    struct StartUpTestHooks {
        double WelcomeSeconds = 2.0;
        std::function<void(const QString& fileName)> BeforeArchiveLoad;
        // After the archive is read, before it is listed and its marker cleared.
        std::function<void(const QString& fileName)> BeforeArchiveListed;
        // The monotonic clock, in milliseconds, by which a repeated pick in the list of new
        // questions counts as quick.
        std::function<qint64()> PickClock;
        // How long the end of the session waits for a handler to leave its own wait.
        int SessionEndWaitMs = 5000;
        // The monotonic clock, in milliseconds, by which the welcome window's time is counted.
        std::function<qint64()> WelcomeClock;
    } TestHooks;

    // ---- Layout and font sizes ----
    void ResizeDialogElements();
    void CommandButton_Resize_Click();
    // Puts the window back to its designed size; the chosen font sizes stay.
    void CommandButton_ResetSize_Click();
    void ComboBox_FontSizeTextBoxes_Change();
    void ComboBox_FontSizeListBoxes_Change();
    void ComboBox_FontSizeCommandButtons_Change();

    // ---- Settings page (SettingsPage.cpp) ----
    // Each control stores its setting the moment the user changes or leaves it.
    // Another login name makes another member: the one known so far is forgotten, and the account
    // check tells who the new one is (RenewMemberWhenDue).
    void TextBox_MorvLoginID_AfterUpdate();
    void TextBox_Password_AfterUpdate();
    // A repetition that differs from the password empties both and stores the empty password.
    void TextBox_RepeatPassword_AfterUpdate();
    void TextBox_Name_AfterUpdate();
    void TextBox_Email_AfterUpdate();
    void TextBox_Answer_AfterUpdate();
    void OptionButton_Winsock_Click();
    void OptionButton_InternetExplorer_Click();
    void TextBox_TimeOut_Change();
    void TextBox_TimeOut_AfterUpdate();
    void ComboBox_Server_Change();
    void SetOptions();
    void CheckBox_SendQuestionToAll_Click();
    void CheckBox_SuccessMessage_Click();
    void OptionButton_CommandBarMode_Click();
    void OptionButton_TrevaCenterMode_Click();
    void StartModusEinstellen();
    void CheckBox_AutoDialIn_Click();
    void CheckBox_AutoHangUp_Click();
    void CommandButton_DefineAsStandard_Click();
    void CommandButton_ProxySettings_Click();
    void Command_Localize_Click();
    void CommandButton_About_Click();
    void CommandButton_MakeControlEventCode_Click();

    // ---- Keyboard shortcuts (Shortcuts.cpp) ----
    // F1 opens the help of the current page; F5 to F8 and Ctrl+E, S, K, A run the four main
    // actions and set `KeyCode` to 0, so that the control with the focus does not act on the key.
    void CommonShortcuts(qint16& KeyCode, qint16 Shift);
    // Delete removes the selected new questions; every other key goes to CommonShortcuts.
    void ListBox_Questions_KeyDown(qint16& KeyCode, qint16 Shift);
    // The help of the page shown, at its section, as F1 opens it.
    void CommandButton_Help_Click();

    // ---- Messages from the add-ins (RemoteMessages.cpp) ----
    // One received frame of the receiver "DS Treva.NET". It is held until start-up is complete
    // and until the messages before it have been acted on; a message that shows or searches and
    // comes while an earlier one waits in a dialog it opened (the search options) closes that
    // dialog.
    void DataSend_ReceivePlainData(const QByteArray& Data);
    // Shows the message (tag 0) or searches its term (tag 2) after bringing the window to the
    // front, closing the program's dialogs that block it. Any other tag brings the program to the
    // front as it stands, closing nothing.
    void ExecuteRemoteMessages(qint32& Tag, QString& MessageString, qint32 SenderHandle);
    void RemoteSearch(QString& SearchedText, QString& SourceLang, QString& TargetLang, qint32 SenderHandle);

    // ---- Account and version check ----
    void VersionCheck(const QDomElement& XMLHeader, bool ShowVersionInfo) override;
    void SendVersionInfo(bool ShowVersionInfo = true);
    void ShowLastMorvMessage();
    void CommandButton_CheckVersion_Click();
    void CommandButton_ShowLastMessage_Click();

    // ---- Program update download ----
    // Downloads the offered installation file (see ProgramUpdate::LaunchProgram).
    bool LaunchProgram(QString& URL, qint32 InstallSize, const QString& DownloadPage);

    // ---- Question time stamps ----
    bool MaximumReached(qint32 Offset);
    void AddTimeStamp(const QDateTime& TimeStamp);

    // ---- Lists, views and entry of the pages ----
    // Start-up fills the lists and prepares the entry through these; the pages' own code does the
    // work.
    void DisplayXMLMyQuestions(qint32 Position, qint32 Anzahl) override;
    void DisplayQuestionsToAnswer();
    void DisplayXMLMyAnswers(qint32 Position, qint32 Anzahl) override;
    // Lay out a page for its view and show its list's current row in it again.
    void SetViewMyQues();
    void SetViewQuesToAns();
    void SetViewMyAns();

    // ---- Interface captions ----
    // Captions every control of the window in language `L` (0 English, 1 German, 2 and up a
    // language file).
    void ChangeLang(int& L);
    // The pick of another interface language: stores it, re-captions the window and refills the
    // language lists of the entry.
    void Combo_InterfaceLang_Change();

    // ---- Service round trip ----
    bool LoginCheck();
    QDomDocument ConnectToMorv(const QDomDocument& Request, const QString& Mode, bool HTTPCompress) override;
    bool PrepareMorvConnection(const QDomDocument& Request, const QString& Mode, bool HTTPCompress);
    bool Connect();
    void RetrieveConnectionResults(QDomDocument& DOMReply, int& ErrorCode);
    void CheckForCriticalChar(const QString& InputString);

    // ---- Request documents ----
    QDomDocument CreateXMLHeader(const QString& Typ, const QString& DownloadMode) override;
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
                         const QString& DOMFilePath, QString* SaveError = nullptr) override;
    // Stores the window size, saves the seven archives and releases every document; with
    // `UnloadDialog` it also closes the window. The entry's unsaved work is settled first
    // (KeepQuestionEdits): the user's Cancel keeps the window open and returns false. When an
    // archive cannot be saved the user is told which, the documents are kept, the window stays
    // open and false is returned; closing again with the same failures asks whether to close all
    // the same. With nobody at the screen nothing is asked, what the entry holds is kept as far as
    // it can be, the failures are logged and closing goes on. True when the documents were
    // released.
    bool CloseDialog(bool UnloadDialog);
    // The session manager asks for the data to be committed, at a checkpoint or before a logout
    // that may still be cancelled: the archives and the window size are saved as closing saves
    // them, and the program goes on as it was. Nothing is asked: what cannot be saved is logged.
    void CommitData();
    // An archive of the window is saved at once through `Archives`, with the archives a move
    // not yet on disk links it to, each with its saving date; a failure is told once per file.
    void SaveDOM(QDomDocument DOMObject, const QString& FileName) override;
    // `Question` is about to leave the archive `Giver` for the archive it gives to
    // (LocalArchives::Archives): the giver's file keeps it until the receiver's file holds it.
    void ArchiveMove(const QString& Giver, const QDomElement& Question) override;
    // The member confirmed a change of the archive: it is saved a few seconds later.
    void ArchiveChanged(const QString& FileName) override;
    // The same for a change that is an action of the member's (a deletion): a failure of its save
    // is told to him every time.
    void ArchiveChangedByAction(const QString& FileName);
    // SaveDOM of the window's own archive by its name; whether its file now holds it.
    bool SaveArchive(const QString& FileName) override;
    // SaveArchive for an action of the member's that needs the file: its failure is told every
    // time, followed by the text `NotDoneKey` of "Miscellaneous" (what the action did not do), or
    // without it by what becomes of the changes. When the file does not take it, `TakeBack` undoes
    // what the action marked for the save before the member is told: no later save writes it.
    bool SaveForAction(const QString& FileName, const QString& NotDoneKey = {},
                       const std::function<void()>& TakeBack = {});
    // "QuestionsToAnswer.xml" with every archive whose confirmed changes wait to be saved, at once;
    // a failure is told every time, with "No answer was sent", once `TakeBack` has run.
    bool SaveBeforeSending(const std::function<void()>& TakeBack) override;
    bool SaveBeforeRequest(const QDomNode& Node, const std::function<void()>& TakeBack) override;
    void SaveArchiveAt(const QDomNode& Node) override;
    QList<QDomElement> ArchivedCopies(const QDomElement& Question) override;
    // The file name of the archive whose document holds `Node`; empty for another document.
    QString ArchiveFileOf(const QDomNode& Node);
    // Why the archive's file does not hold what its last save was to write; empty when it does.
    QString ArchiveFailure(const QString& FileName) override;
    // The downloaded questions whose answers the service accepted move to the archive of answered
    // questions, as far as the files allow (AnswerSending::FinishAcceptedAnswers): at the start,
    // after every download, and by "Send answers" itself.
    void FinishAcceptedAnswers() override;
    // Every save of the seven archives goes through here.
    ArchiveStore Archives;

    // ---- Dialog unloading ----
    void UnloadDialog(const QString& DialogName);

    // ---- Question entry on the asking page (QuestionEntry.cpp, NewQuestionsView.cpp) ----
    // The entry controls stand for the entry question `NewQuestionEnteredNode`; in edit mode for
    // the listed question being edited, held by its element from "Edit" until the edit ends.
    // The subject fields of the field list are the question presentation's labels; the program
    // hands its routine in. Without it the field list stays empty.
    using FieldListFiller = void (*)(QComboBox* list);
    void SetFieldListFiller(FieldListFiller filler) { m_fieldListFiller = filler; }
    // Writes the entry controls into the entry question, or in edit mode into the question
    // being edited.
    void ReadQuestion();
    // Before the entry controls take another question (a row picked, a fresh entry, an add-in's
    // search) or the window closes: unsaved edits of a listed question are saved into it or
    // dropped ("SaveQuestionChanges"), and a question typed and not yet in the list is added to it
    // or dropped, as the user chooses. False when the user chose to go on (Cancel); nothing has
    // changed then. `Unattended` asks nothing and keeps what can be kept: the edits are saved into
    // their question, a typed question is added to the list when it could be added by hand, and
    // dropped when it cannot (it lacks its term or a language, or is listed or archived already).
    // Afterwards nothing is left to ask.
    bool KeepQuestionEdits(bool Unattended = false);
    // Question `Anfragenummer` (from 1) of the list, or with `SingleMode` the entry question, has
    // a term, a source and a target language; `QuestionComplete` also asks for a context.
    bool QuestionCompleteSearch(qint32 Anfragenummer, bool SingleMode);
    bool QuestionComplete(qint32 Anfragenummer, bool SingleMode);
    void ActivateNewQuestionButtons();
    void UnLockQuestion();
    void LockQuestionSearch();
    void LockQuestionTreva();
    // Starts a fresh entry from a new, empty question; the lists keep their choices. What the
    // entry held is not asked about: the button and the other roads of the user ask first.
    void CommandButton_EnterNext_Click();
    void CommandButton_EditQuestion_Click();
    void CommandButton_SaveChanges_Click();
    // The one way a text goes into an entry box, and the one way it is read back: whole, also
    // where a locked box shows a line of it.
    static void SetEntryBoxText(QWidget* box, const QString& text);
    static QString EntryBoxText(const QWidget* box);
    // The entry fields: each change is written into the entry question at once.
    void TextBox_TermAsked_Change();
    void TextBox_TermAsked_AfterUpdate();
    void TextBox_TermAsked_Enter();
    void TextBox_TermAsked_Exit();
    void TextBox_ContextAsked_Change();
    void TextBox_ContextAsked_AfterUpdate();
    void TextBox_ContextAsked_Enter();
    void TextBox_ContextAsked_Exit();
    void TextBox_SpecificFieldsAsked_Change();
    void TextBox_SpecificFieldsAsked_AfterUpdate();
    void TextBox_SpecificFieldsAsked_Enter();
    void TextBox_SpecificFieldsAsked_Exit();
    void TextBox_EmailAddress_Change();
    void TextBox_EmailAddress_AfterUpdate();
    void ComboBox_Field_Change();
    void ComboBox_Level_Change();
    void ComboBox_SourceLang_Change();
    void ComboBox_Targetlang_Change();
    void ComboBox_Explanationlang_Change();
    void ComboBox_Field_Enter();
    void ComboBox_SourceLang_Enter();
    void ComboBox_TargetLang_Enter();
    void TextBox_SelectField_Enter();
    void TextBox_SelectSourceLang_Enter();
    void TextBox_SelectTargetLang_Enter();
    void TextBox_SelectExplanationLang_Enter();
    // Shows list question `ActiveQuestionNumber` read-only, or with `EditMode` the question being
    // entered or edited in the entry controls, with its answers and search results.
    void ShowQuestion(bool EditMode = false);
    // Enables the buttons under the list of new questions by what the selected rows went through.
    void ActivateButtons();
    // The details are those of the current row while it is chosen; Edit edits the question shown
    // while its row is chosen.
    void EnableChosenRowCommandsAsk();
    // The row of the list question the page shows; -1 for none.
    int ShownQuestionRow() const;
    void CommandButton_DeleteRequest_Click();
    // Removes list question `QuestionID` (from 1); a number that pointed at the removed last
    // question then points at the new last one, unless `Sendemodus`.
    void DeleteQuestion(qint32& QuestionID, bool Sendemodus = false);
    // 0 when no question with the same term and languages is listed or archived; otherwise
    // offers to show the one found and returns how far it matched (1, or 2 with the same field).
    quint8 QuestionExists(const QDomElement& ActiveQuestionNode);
    qint32 NextSearchID();
    // Files the entry question as the last question of the list, with its serial number.
    void AddQuestionToList();
    void CommandButton_AddToList_Click();
    // The list of new questions: one row per question with its search and service marks.
    void DisplayXMLNewQuestions();
    void ListBox_Questions_Change();
    // The asking page after the window acted on the list's chosen rows (searched, sent, moved or
    // deleted them): the question of a chosen row, and the buttons that apply to the rows chosen.
    void ShowChosenQuestion();
    // The user's press on `row` of the list of new questions (-1 below the rows), before the list
    // handles it. True when it opened the details of the row shown.
    bool ListBox_Questions_Pick(int row);
    void ListBox_MyQuestions_Click();
    void ListBox_MyAnswers_Click();

    // ---- Search (Search.cpp) ----
    // The asking page's single and list searches, through the options dialog or at once with the
    // stored options, and the answering page's two.
    void CommandButton_SearchSingle_Click();
    void CommandButton_QuickSearchSingle_Click();
    void CommandButton_Search_Click();
    void CommandButton_QuickSearch_Click();
    void CommandButton_SearchQuesToAns_Click();
    void CommandButton_QuickSearchQuesToAns_Click();
    // Searches the entered question (`SingleMode`), the downloaded question being answered
    // (`SingleMode` and `QuestionToAnswerMode`) or the selected questions of the list, at the
    // service, in the web dictionaries and in web search engines, in one transport run, and
    // stores what came back in each question. `DirectSearch` has no effect.
    void Search(bool SingleMode = true, bool QuestionToAnswerMode = false, bool DirectSearch = false);
    // The questions a search of the list takes, in list order: those of the chosen rows that are
    // complete enough to be searched. Each brings its own languages; the first chooses the engines.
    QList<QDomElement> SearchedListQuestions();
    // ---- The pages at work: archive lists, asking list, answering page, history pages ----
    // (ArchivePages.cpp, AskingList.cpp, DownloadedQuestions.cpp, PageCommands.cpp)
    // The question dialogs the pages open are built over the window; the program hands them in.
    void SetPageDialogs(PageDialogs* dialogs) { m_pageDialogs = dialogs; }
    // Asking page.
    void ListBox_Questions_DblClick();
    void CommandButton_DetailsAsk_Click();
    void CommandButton_MoveToArchive_Click();
    void MoveToArchive();
    // Answering page.
    void ListBox_Votes_Click() override;
    void CommandButton_ViewRef1_Click();
    void CommandButton_ViewRef2_Click();
    void CommandButton_Answer_Click();
    void CommandButton_Delete_Click();
    void DeleteDownloadedQuestion(qint32 Index, bool NoConfirm);
    // The question each row of `ListBox_DownloadedQuestions` stands for, in row order.
    QList<QDomElement> DownloadedRowQuestions() const;
    void ShowDetails(QTreeWidget* ListBox, const QDomDocument& SourceDOM, const QDomElement& QuestionNode,
                     QPushButton* AnswerButton);
    void CommandButton_ClearAll_Click();
    void CommandButton_ToggleViewQuesToAns_Click();
    // History pages.
    void ShowMyQuestion(qint32 Index);
    // The search options dialog with its view of this window, not shown (for the key-handler
    // code generator, which reads its controls).
    std::unique_ptr<QWidget> CreateSearchParams();
    void ShowMyAnswer(qint32 Index);
    bool DeleteMyQuesOrAns(QTreeWidget* ListBox, const QDomElement& QuestionsNode);
    void CommandButton_ToggleViewMyQues_Click();
    void CommandButton_ToggleViewMyAns_Click();
    void ShowMyAnswers();
    bool AntwortenInAuswahl() const;
    // The classic view's profile buttons: the chosen answer's answerer, the chosen review's author.
    void CommandButton_ViewAnswerer_Click();
    void CommandButton_ViewCommentator_Click();

    // ---- The pages' question and answer views (PageViews.cpp) ----
    // Each page's answers list shows the chosen answer of the page's own question.
    void ListBox_AnswersAsk_Click();
    void ListBox_AnswersQuesToAns_Click();
    void ListBox_AnswersMyQues_Click();
    void ListBox_AnswersMyAns_Click();
    // The answering page's classic view: the chosen answer with its reviews, and the follow-up
    // dialogs on it.
    void ListBox_Answers_Click() override;
    void CommandButton_SendAddendum_Click();
    void CommandButton_GradeThisAnswer_Click();
    void CommandButton_SendRebuttal_Click();
    void CommandButton_SendReview_Click();
    // The main window as the view the follow-up dialogs refresh: the classic view.
    qint32 QuestionViewKind() const override { return MainWindowView; }
    bool ShowsQuestion(const QDomElement& question) const override;
    QString ContextText() const override;
    void SetContextText(const QString& text) override;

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

    // ---- Sending answers (AnswerSendingWiring.cpp) ----
    // `CreateXMLHeader`, `ConnectToMorv` and `VersionCheck` above serve the operation as they are.
    void CommandButton_SendAnswers_Click();
    bool SuccessMessagesWanted() const override;
    // After a follow-up, a download or a deleted result changed a question (PageViews.cpp).
    void ShowChangedElement(const QDomElement& element) override;
    ElementChanges& Changes() override { return m_elementChanges; }
    QDomDocument& QuestionsToAnswerDocument() override { return DOMQuestionsToAnswer; }
    void SetNoOfQuestionsAnswered(qint32 count) override { NoOfQuestionsAnswered = count; }
    QString AnswerDraftStatus(const QDomElement& question) override;
    void RemoveDownloadedQuestion(const QDomElement& question) override;
    QDomElement NewAnswerQuestion(const QDomElement& answered) override;
    void AddMyAnswersRow(qint32 position) override;
    void SelectMyAnswersRow(qint32 position) override;
    void ShowConnectionLog(const QString& text, const QString& caption) override;
    void DisableSendAnswers() override;
    // The answer dialog works on the answering page's selected question.
    DialogHost* AnsweringHost() override { return this; }
    int DownloadedSelectedRow() override;
    QString DownloadedCell(int row, int column) override;
    void SetDownloadedCell(int row, int column, const QString& text) override;
    QDomElement QuestionsToAnswerBody() override { return QuestionsToAnswerNode; }
    QDomElement DownloadedQuestionOfRow(int row) override;
    void SetActiveQuestionToAnswerNode(const QDomElement& question) override {
        ActiveQuestionToAnswerNode = question;
    }
    void SetActiveMyAnswerNode(const QDomElement& answer) override { ActiveMyAnswerNode = answer; }
    void EnableSendAnswers() override;
    void FocusAnswerBox() override;

    // ---- What the account and version check needs of the window ----
    // (Also what the addressee dialog ticks the teams in.)
    QDomDocument& TeamsDocument() override { return DOMTrevaGroups; }
    QDomElement& TeamsBody() override { return TrevaGroupsNode; }
    QDomDocument& TranslationCatalogue() override { return DOMTranslationEngines; }
    QDomElement& TranslationCatalogueBody() override { return TranslationEnginesNode; }
    void ShowServiceMessage(const QString& message, const QString& label) override;
    void OfferNewVersion(const QDomElement& newVersion, bool showVersionInfo) override;
    // Every road that changes who the member is ends here (another login, the check of any reply):
    // the privileged controls, the marks of the questions addressed to him, the pages and the open
    // question windows are drawn again for him, each keeping what the user chose.
    void MemberChanged() override;

    // ---- What the question presentation needs of the window (PresentationWiring.cpp) ----
    // The follow-up dialogs are built over the presentation; the program hands them in.
    // Without them nothing of theirs opens.
    void SetDialogOpener(DialogOpener* dialogs) { m_dialogOpener = dialogs; }
    QWidget* MainWidget() override { return this; }
    MemberAccount Account() const override;
    QDomElement TeamsNode() const override { return TrevaGroupsNode; }
    double WindowScale() const override;
    DialogOpener* Dialogs() override { return m_dialogOpener; }
    Miscelleanous::AnswerDetailControls ClassicAnswerControls() override;
    qint32 DownloadMyQuesAns(QString& Mode, QString& UserID, QDomDocument& DOMDatabase, QDomElement& BodyNode,
                             QString& Count, QString& SourceLang, QString& TargetLang, QString& Field,
                             QString& StartTime, QString& EndTime) override;
    void ListQuestions(const QDomNode& QuestionsNode, QTreeWidget* List, quint8 Mode, const QString& UserID,
                       qint32 Position, qint32 Anzahl) override;
    QDomDocument& HistoryDocument(HistoryKind kind) override;
    void ReleaseHistoryDocuments() override;

    // ---- Sending questions, updating answers, downloading (SendQuestions.cpp, QuestionDownloads.cpp) ----
    void CommandButton_SendQuestionsSingle_Click();
    void CommandButton_SendQuestions_Click();
    // Sends the question of the entry controls (`SingleMode`) or the selected, complete and not yet
    // sent questions of the list of new questions. Each goes into the list, marked as on its way in
    // its file, before the request leaves (QuestionSending::MarkOnItsWay); a question on its way is
    // sent by no road while its request may still reach the service, which a chosen one's log tells,
    // and after that this send asks the service for the member's questions first
    // (SettleQuestionsOnTheirWay), sending only those it does not hold.
    void SendQuestions(bool SingleMode);
    // "retrieve_my_questions" for the member `userId`: his newest questions at the service.
    QDomDocument AskForOwnQuestions(const QString& userId);
    // Settles the asking list's questions on their way by the member's questions at the service in
    // `replyBody`, each by its own text (QuestionSending::FindAtService): one held takes its id and
    // leaves its way. Where the road sends (`sends`), one not held is his to send again once its
    // request can no longer arrive; else it stays on its way (a download may list only some). What
    // became of each is appended to `log`; the list's file is written at once. Whether any changed.
    bool SettleQuestionsOnTheirWay(const QDomElement& replyBody, bool sends, QString& log);
    void CommandButton_UpdateAnswers_Click();
    void CommandButton_UpdateItems1_Click();
    void CommandButton_UpdateItems2_Click();
    // Fetches the state of the known questions of the selected rows of `List` (mode 0 the list of
    // new questions, 1 My questions, 2 My answers) and merges it into the list's archive.
    void UpdateItems(quint8 Mode, QTreeWidget* List, QDomDocument& DOMDatabase,
                     QDomElement& SourceQuestionsNode);
    void CommandButton_DownloadQuestions_Click();
    void CommandButton_Update_Click();
    void DownloadNewQuestions(bool Update) override;
    void CommandButton_DownloadMyquestions_Click();
    void CommandButton_DownloadMyAnswers_Click();
    // DownloadMyQuesAns (declared with the presentation's needs above) also serves the download
    // dialog of the member's own questions and answers.

    // ---- The list of downloaded questions (QuestionsToAnswerList.cpp) ----
    void SetAnswerStatusInList(qint32& Index, qint32& Column, QDomElement& ActiveQuestionToAnswerNode);
    // `CommandButton_SendAnswers` follows the list: enabled exactly while a row is marked "+" or
    // "T?" (an answer on its way, which the next "Send answers" settles first).
    void UpdateSendAnswers();
    // Empties the list of downloaded questions and the classic view's question and answers.
    void ClearList();
    // Empties the classic view's question and answers.
    void ClearClassicView();
    // Opens the question details for the picked rows of `ListBox_MyQuestions`.
    void ShowSelectedItems();
    void CommandButton_ViewSelectedMyQues_Click();
    // Steps through the list of new questions.
    void ShowFirstQuestion();
    void ShowPreviousQuestion();
    void ShowNextQuestion();
    void ShowLastQuestion();
    // The answering page's view and list (DownloadedQuestions.cpp).
    void ShowDownloadedQuestion(qint32& Index);
    void ListBox_DownloadedQuestions_Click() override;
    void ClearDownloadedQuestionsList(quint8 Mode, bool Unanswered, bool PartlyAnswered) override;

    // ---- What the download and addressing dialogs need of the window ----
    void SetSendQuestionsNow(bool now) override;
    // The member's own downloads, his answers and his follow-ups name him alike.
    AccountCheck::Member OwnServiceMember() override;
    QString OwnServiceUserId() override;
    QDomDocument& MyQuestionsDocument() override { return DOMMyQuestions; }
    QDomElement& MyQuestionsBody() override { return MyQuestionsNode; }
    QDomDocument& MyAnswersDocument() override { return DOMMyAnswers; }
    QDomElement& MyAnswersBody() override { return MyAnswersNode; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The eight question and answer views run their links and open in the content viewer; the
    // single fields with long texts open there read-only.
    void WireTextViews();

    // Each page builds its controls at their design geometry and connects its handlers.
    void BuildAskPage(const FormDesign& design);
    void BuildAnswerPage(const FormDesign& design);
    void BuildHistoryPage(const FormDesign& design);
    void BuildSettingsPage(const FormDesign& design);
    void ConnectSettingsPage();
    void FontSizeChange(QComboBox* list, const QString& setting, void (*apply)(int, QWidget*));
    // Rescaling restores the answer views' design places in proportion, and a larger type or
    // another language needs more room: each answers list widens its columns to their texts again,
    // and the answer lines make room for theirs (FitAnswerLines).
    void FitAnswerViews();
    // The member's name and the span beside each answer, and the classic view's actions and
    // reviews label, shown whole: the span widens as far as its neighbours can spare, and the shown
    // actions share their row by the lengths of their captions.
    void FitAnswerLines();
    // The receiver of the add-ins' messages, listening while the window lives.
    void OpenRemoteReceiver();
    // Tells the user when the receiver could not be opened: the add-ins' terms would not arrive.
    void TellIfNotReceiving();
    void ConnectShortcuts();
    // Brings the program to the front as it stands: the window, and over it the dialog open there.
    void BringToFront();
    // Shows the window in front; false while a modal window of the program blocks it.
    bool ShowInFront();
    // Shows the window in front, first closing the program's dialogs that block it, the most
    // recently active first; false when something still blocks it.
    bool CloseBlockingDialogs();
    // Acts on the held messages in the order they came, once start-up is complete.
    void ActOnHeldMessages();
    // The window closes, or the session ends: a message would change what closing keeps (a search
    // replaces the question being entered), and is not acted on.
    bool Leaving() const { return ClosingDown || SessionEndStarted.isValid(); }
    CopyData::Receiver* DataSend = nullptr;
    QList<RemoteMessage::Parsed> HeldRemoteMessages;
    bool ActingOnRemoteMessages = false;
    bool ClosingBlockingDialogs = false;

    // Start-up steps.
    // The start's settings writes, from its first step until its first resize completes it.
    std::optional<SettingsWrites::Action> StartUpSettingsWrites;
    // Archives created new at start-up that could not be written: each as "file: reason".
    QStringList UnwrittenNewArchives;
    // Archives that did not load and could not be set aside: each as its file's path.
    QStringList HeldArchives;
    // False when the session's end came before the archive was loaded and listed.
    bool LoadArchive(int index, QDomDocument& document, QDomElement& body, const std::function<void()>& list);
    void AbandonStart();
    // Tells the user once, when the start is done, which new archives could not be written.
    void ReportUnwrittenArchives();
    // Tells the user once, when the start is done, which archives did not load and are held.
    void ReportHeldArchives();
    // Tells the user once, when the start is done, which archives start empty and where their
    // content lies.
    void ReportSetAsideArchives();
    // Tells the user once which damaged settings files were replaced, and where each is kept.
    void ReportDamagedSettings();
    void ReadSettingsIntoControls();
    // The server selector (with `DevMode`) and the developer button, shown for the privileged
    // members only: at start-up, and again whenever the member changes.
    void ShowPrivilegedControls();
    void MarkBuiltInLanguages();
    // Fills the interface language list from the language folder as it is now, the interface
    // language chosen, without choosing anything.
    void FillInterfaceLanguages();
    void ReadLoginIntoControls();
    void FillFontSizeLists();
    void FillFieldList();
    void FillLevelList();
    void WaitForWelcome();
    void RestoreWindowSize();
    void AnnounceShutDown();
    // The seven archive documents, in the order of LocalArchives::Archives.
    std::array<QDomDocument*, 7> ArchiveDocuments();
    // The document of the archive `FileName`; null for a name that is none of the seven.
    QDomDocument* ArchiveDocument(const QString& FileName);
    // ArchiveChanged for the archive whose document holds `node`; nothing for another document.
    void ArchiveChangedAt(const QDomNode& node);
    // False when the settings store refused the size.
    bool StoreWindowSize();
    // One step of the session's end; true once closing has run.
    bool EndSessionStep();
    QElapsedTimer SessionEndStarted;

    DesktopDialogs* m_desktopDialogs = nullptr;
    DialogOpener* m_dialogOpener = nullptr;
    ElementChanges m_elementChanges;
    // Owns the controls' focus and after-update handlers. A member dies before the window's
    // children, so no handler runs on a control, or reaches into another, while they are torn
    // down (a control that holds the focus loses it in its own destructor).
    QObject m_controlEventFilters;
    CatalogueDefaults m_translationDefaults = nullptr;
    CatalogueDefaults m_searchDefaults = nullptr;
    WelcomeScreen* m_welcome = nullptr;
    // When the welcome window was shown, by TestHooks.WelcomeClock.
    qint64 WelcomeStartTime = 0;
    LayoutTable m_controlPositions;
    bool InitializeStarted = false;
    // While the start runs; the archives may not all be loaded yet.
    bool Initialising = false;
    // The time-out is stored at every keystroke; a refusal is told once, when the box is left.
    bool TimeOutUnsaved = false;

    bool StartUpFinished = false;
    // Set once the add-ins are told that the program is ready ("StartUpComplete").
    bool StartUpCompleted = false;
    bool FirstResizePending = true;
    bool SuppressControlEvents = false;
    // Another login was typed (or a password after a refused check), and no reply has told yet
    // who the member is.
    bool MemberRenewalDue = false;
    // A password was typed since the account check last asked: the check of another login waits
    // for it, so that the password of the member before is never tried for the new one.
    bool PasswordEntered = false;
    // The account check of another login, once both the login and the password are entered and
    // the user has left the frame of the login's boxes, with no dialog open; the next service
    // action that comes first tells who the member is just as well.
    void RenewMemberWhenDue();
    // A request went out with the login and password as typed.
    void PairAsked();
    // Files what the header of a reply that just arrived brings (AccountCheck::FileHeader), before
    // the road that asked for it shows any box of its own; its VersionCheck does not file it again.
    void FileReplyHeader(const QDomElement& header);
    // The header filed last, and whether a header filed since the last check named another member.
    QDomElement m_filedHeader;
    bool m_memberChangedByReply = false;
    bool ClosingDown = false;
    qint32 MyQuestionsViewMode = 0;
    qint32 QuestionsToAnswerViewMode = 0;
    qint32 MyAnswersViewMode = 0;
    qint32 ActiveQuestionNumber = 0;
    bool QuestionEditMode = false;
    bool SuppressListChange = false;
    QList<QDomElement> AnswerNodesAsk;
    bool RefillingLanguageLists = false;
    // The language file whose texts the interface shows; empty for a built-in language. The
    // stored setting may name another by now: the add-ins share it.
    QString InterfaceLanguageFile;
    // Question entry: the term's change handler is cutting the term to its word limit.
    bool ShorteningTerm = false;
    FieldListFiller m_fieldListFiller = nullptr;
    void ConnectQuestionEntry();
    // The fields and values the entry controls stand for, as ReadQuestion writes them.
    QList<std::pair<QString, QString>> EntryFields() const;
    // In edit mode: the list question edited, and the entry controls as they last matched it,
    // shown or saved. The question is held by itself: list operations that walk or renumber the
    // rows never change which question the edits belong to.
    QDomElement EditedQuestion;
    QList<std::pair<QString, QString>> EditedQuestionFields;
    // The row of the question being edited; -1 when it has left the list.
    int EditedRow() const;
    // Before a list button acts on the stored questions: in edit mode the question edited takes
    // what the entry shows, so that no search or send runs on a question the user has changed.
    void TakeEntryEdits();
    // In edit mode, before the entry's own search or send works on the list: the question edited
    // takes the edits and becomes the only selected row, so that it alone goes, whatever rows were
    // selected when "Edit" was pressed. False when it has left the list.
    bool ChooseEditedQuestionAlone();
    // Writes the entry controls into `question`, a listed one, and its row.
    void WriteEntryInto(const QDomElement& question);
    // Ends edit mode; the entry question, a working copy of the edited one, starts anew.
    void EndQuestionEdit();
    // A new entry question: empty, or a working copy of `from`, which the entry buttons follow.
    void MakeEntryQuestion(const QDomElement& from = QDomElement());
    // The entry as an add-in's search filled it: a question the user did not type, which the
    // add-in can send again.
    QList<std::pair<QString, QString>> RemoteEntryFields;
    // The entry holds a question the user typed that is not filed in the list.
    bool HoldsUnfiledQuestion() const;
    // The entry question could be added to the list: it has its term and languages and is neither
    // listed nor archived yet. Asks nothing.
    bool EnteredQuestionFileable() const;
    // The entry holds work of the user's that KeepQuestionEdits would ask about.
    bool EntryUnsettled() const;
    bool KeepEditsOfListedQuestion(bool Unattended);
    // Asks whether the typed question is added to the list (offered only when `Fileable`) or
    // dropped, and does it; false for Cancel. `Unattended` asks nothing: added when `Fileable`.
    bool KeepEnteredQuestion(bool Unattended, bool Fileable);
    void ShowQuestionInEntryControls(const QDomElement& question, QString& SourceLang, QString& TargetLang);
    void ShowQuestionInDisplayControls(const QDomElement& question);
    // What the asking page shows of a question beside its entry or display controls: its answers
    // and search results, and the buttons that act on them.
    void ShowQuestionResultsAsk(const QDomElement& question, const QString& SourceLang,
                                const QString& TargetLang);
    // The asking page's answers and search results of `question`, with their controls.
    void FillQuestionResultsAsk(const QDomElement& question, const QString& SourceLang,
                                const QString& TargetLang);
    // The entry boxes that show their prompt in `previousLanguage` show it in the present one; what
    // the user typed stays as it is.
    void ShowEntryPromptsAgain(int previousLanguage);
    void DeleteSelectedRequests();
    // Files the chosen rows' questions in the archive of the member's own questions and takes
    // them from the list; the lowest row moved, none when none moved (also while the list's file
    // cannot take them marked as on their way).
    std::optional<int> MoveChosenToArchive();
    // Gives the list's question `listed` the local number it is filed by, unless it has one.
    void NumberForTheArchive(QDomElement listed);
    // Files the question `listed` of the list's row `row` in the archive and takes it and its row
    // from the list; its file keeps it, marked as on its way, until the archive's file holds it.
    // Returns its position in the archive.
    int MoveListedToArchive(int row, QDomElement listed);
    // A move to the archive that a crash cut short between its writes is finished: every question
    // the list's file holds marked as on its way is filed, and leaves the list.
    void FinishMovesToArchive();
    // The asking page's question view, answer list and result lists, filled by the question
    // presentation and the search.
    void BuildQuestionRichTextAsk(const QDomElement& question);
    void FillAnswerListAsk(const QDomElement& question, const QString& SourceLang, const QString& TargetLang);
    void FillSearchResultListsAsk(const QDomElement& question);
    void EnableSearchResultControlsAsk();
    // Search: the language pair of the last search (as the engine catalogues file it), which
    // other operations take as a hint for converting texts, and how many questions it sent.
    QString CurrentSourceLang;
    QString CurrentTargetLang;
    qint32 RequestCount = 0;
    void ConnectSearch();
    void OpenSearchParams(const QDomElement& question, bool single, bool toAnswer);
    // The question whose languages and engines a search of the list offers, after the twins of
    // every question it takes were looked for; null when there is nothing to search or a twin
    // stopped it.
    QDomElement ListSearchFirstQuestion();
    void RunSearch(bool SingleMode, bool QuestionToAnswerMode);
    // What a search changed in the questions it took (pairing numbers, marks, results) is
    // reported to their archive. A searched question of the entry was reported as it was filed.
    void ReportSearchChanges(bool SingleMode, bool QuestionToAnswerMode);
    void CollectEngineQueries(const QDomElement& Question, QList<EngineQuery>& TranslationQueries,
                              QList<EngineQuery>& SearchQueries, const QStringList& TranslationEngineNames,
                              const QStringList& SearchEngineNames, bool Bidirectional, bool RestrToLangs,
                              bool BothLangs);
    void StoreSearchOutcome(bool SingleMode, bool QuestionToAnswerMode, QDomDocument firstDocument,
                            const QDomElement& firstQuestion, const QString& pairing, bool searched,
                            const QDomElement& results, const SearchOutcome::Asked& asked);
    void ShowQuestionToAnswerResults(bool searched);
    // The pages at work.
    PageDialogs* m_pageDialogs = nullptr;
    struct HistoryPageParts;
    HistoryPageParts MyQuestionsParts();
    HistoryPageParts MyAnswersParts();
    void ShowArchiveEntry(const HistoryPageParts& page, qint32 Index);
    void ShowNoEntryUnlessChosen(const HistoryPageParts& page, bool wholeList);
    void ShowDownloadedQuestionInView();
    void ShowChosenDownloadedQuestion();
    void ShowNoDownloadedQuestion();
    void ArchiveListClick(const HistoryPageParts& page);
    void SetViewHistoryPage(const HistoryPageParts& page);
    // Lay out a page for its view, leaving its list and what it shows as they are.
    void ArrangeHistoryPage(const HistoryPageParts& page);
    void ArrangeViewQuesToAns();
    // The three pages laid out again for a new size or type, each drawing what it showed: no list
    // is clicked again, so every selection and every chosen answer stays.
    void ArrangePageViews();
    void ToggleHistoryView(const HistoryPageParts& page);
    void ConnectPages();
    void ConnectPageCommands();
    // The four pages that show one question, each with its own members and controls.
    enum class QuestionPage { Ask, QuesToAns, MyQues, MyAns };
    struct QuestionPageParts;
    QuestionPageParts PartsOf(QuestionPage page);
    void ShowQuestionOnPage(QuestionPage page);
    // The one way a page draws its question: `draw` draws `question` on `page`. Another question
    // is a first showing; the question the page showed last, drawn anew by whatever road (an
    // update, a download, a search, a change to it, a language, the other view), keeps what the
    // member chose of it (ChoiceOf, ShowChoiceAgain).
    void DrawPage(QuestionPage page, const QDomElement& question, const std::function<void()>& draw);
    // The page's glossary frame shows its question's glossary entry, and is hidden without one or
    // while the page shows its list alone. The classic view of the answering page lays its frame
    // out with its answer instead.
    void ShowGlossaryFrame(QuestionPage page);
    void AnswersListClick(QuestionPage page);
    // The answer or review a row of an answers or reviews list stands for goes with the row's
    // choice.
    void FollowAnswerChoices();
    // A page's answer, or the classic view's answer or review, let go with its row's choice: the
    // view shows none of it, and nothing acts on it until a row is chosen again.
    void LetGoAnswer(QuestionPage page);
    void LetGoClassicAnswer();
    void LetGoReview();
    // Draws a page's question view, or its answer view with the page's chosen answer, from the
    // elements; the lists are left alone.
    void DrawQuestion(const QuestionPageParts& page);
    void DrawAnswer(const QuestionPageParts& page);
    // Both, as a new size or type asks: the views' rules span their new widths.
    void DrawQuestionAgain(QuestionPage page);
    // What the member chose on a page besides its question: the answer it shows (in the classic
    // view of the answering page, the classic view's, and the review it shows of that answer), the
    // rows of its result lists and the pages of its results area. Taken before the page is drawn
    // anew for the same question and given back afterwards, so that nothing the member chose
    // changes by itself.
    struct PageChoice {
        Miscelleanous::ElementChoice answer;
        Miscelleanous::ElementChoice review;
        Miscelleanous::ResultsChoice results;
    };
    // Taken as the page was drawn last, when it is to be drawn for the same `question`: the answer
    // in the view it was drawn in, the results as the result lists hold them for that question,
    // whichever view was drawn since. Nothing for another question, a first showing.
    PageChoice ChoiceOf(QuestionPage page, const QDomElement& question);
    void ShowChoiceAgain(QuestionPage page, const PageChoice& choice);
    // What each page drew last: its question (null for none) and, on the answering page, whether in
    // the classic view; and the question whose results its result lists were filled with last.
    struct DrawnQuestion {
        QDomElement question;
        bool classic = false;
        QDomElement results;
    };
    std::array<DrawnQuestion, 4> m_drawn;
    DrawnQuestion& DrawnOn(QuestionPage page) { return m_drawn.at(std::size_t(page)); }
    // Whether the page shows its question in the classic view.
    bool ClassicView(QuestionPage page) const;
    // What the pages show, drawn again for another interface language (`previousLanguage` the
    // one before) or another member: the archive lists' rows, and the question and answer of each
    // page, each keeping the rows, answers and result pages the member chose (DrawPage).
    void ShowPagesAgain(int previousLanguage);
    // The pages and the open dialogs that show the question holding `element` show it anew from
    // the element; the list rows are left as they are (ShowChangedElement does both).
    void ShowQuestionViewsAgain(const QDomElement& element);
    // A page that shows a changed question draws it anew from the element, keeping the answer,
    // the result rows and the pages it had chosen.
    void ShowPageAgain(QuestionPage page);
    // The window-wide members of the shown question's three kinds of search results.
    void SetSearchResultNodes(const QDomElement& question);
    // Every list row that shows `question` takes its texts from it again; each list keeps its
    // selection (ArchivePages.cpp).
    void ShowQuestionRowsAgain(const QDomElement& question);
    // A page's commands on its shown question and answer can be pressed only while it shows them,
    // those on its list's rows only while the list has rows: nothing acts on a question that is
    // gone (PageCommands.cpp).
    void EnablePageCommands(QuestionPage page);
    // Whether the question a page shows stands in its list's current row, whose choice the member
    // took away: the question stays shown, and nothing acts on it, its answers or its results
    // until its row is chosen again.
    bool QuestionLetGo(QuestionPage page) const;
    // Whether an opener of `part` (an answer, a review, the question itself) of a page's question
    // acts: only while the part is there and the page's question is chosen.
    bool OpensPartOf(QuestionPage page, const QDomElement& part) const;
    // The asking page drawn anew after the interface language was `previousLanguage`: its listed
    // question, shown or edited, else the question being entered.
    void ShowAskingPageAgain(int previousLanguage);
    void ConnectResultCommands();
    double WidthScale() const;
    double HeightScale() const;
    // The row shown of the list of new questions, and the time of the user's last press in the
    // list on `PickClock`.
    qint32 LastQuestionsIndex = 0;
    std::optional<qint64> LastQuestionsChangeTime;
    QList<QDomElement> AnswerNodes;
    QList<QDomElement> VoteNodes;
    QList<QDomElement> AnswerNodesQuesToAns;
    QList<QDomElement> AnswerNodesMyQues;
    QList<QDomElement> AnswerNodesMyAns;
    // The archives that could not be saved when closing was last tried.
    QStringList UnsavedArchives;
    // Sending and downloading: the buttons of the pages.
    void ConnectSending();
};
