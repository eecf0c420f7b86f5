/*
 * Sets the main window's captions in the interface language by running a fixed table of rows
 * against its controls. Rows builds the table once from MakeRows, and Apply walks it in order. A
 * lookup row takes a text from TextElements by group and key and decorates it with Compose. A copy
 * row reads back, through FindTarget and CaptionOf, the caption its source control shows at that
 * moment. Each row writes one text to all its targets, so a copy row copies the current language
 * only if an earlier row has already written its source.
 */
#include "mainwindow/InterfaceCaptions.h"

#include "common/DialogBase.h"
#include "common/TextElements.h"
#include "platform/UnbrokenRuns.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>

namespace InterfaceCaptions {

namespace {

// The text-table group that Apply uses for every row whose Group is empty, which is most rows;
// only the rows naming dialogs, settings or ras look elsewhere.
const QString OwnGroup = QStringLiteral("Dialog_MorvTreva");

// Builds a lookup row and leaves Source empty. Apply tells the two row kinds apart only by whether
// Key is empty, so a lookup row needs a non-empty key.
Row Text(QStringList targets, const QString& key, const QString& group = QString(),
         Composition compose = Composition::Plain) {
    // The braces fill Row's fields in declaration order (Targets, Group, Key, Source, Compose).
    // Three of them are QStrings, so reordering Row's fields would silently swap group, key and
    // source here.
    return {std::move(targets), group, key, QString(), compose};
}

// Builds a copy row with no group or key, so Apply reads the source's shown caption instead.
// Compose stays Plain because that caption already carries any decoration its own row added;
// copying CommandButton_AddToList, for example, would keep its trailing " >".
Row Copy(QStringList targets, const QString& source) {
    return {std::move(targets), QString(), QString(), source, Composition::Plain};
}

// The list order is the apply order, and each copy row's source must be written by an earlier row.
// For example, the ViewLinkInBrowser row writes CommandButton_ViewEngineInBrowser as one of its
// targets, and the next row then copies that button to the engine buttons of the other pages.
// Moving a copy row above its source's row would spread the previous language's caption.
QList<Row> MakeRows() {
    // Groups for rows whose texts live in shared dialog tables rather than OwnGroup: common
    // buttons such as Close, Help and Delete, the settings fields, and the connection (ras) frame.
    const QString dialogs = QStringLiteral("Dialogs");
    const QString settings = QStringLiteral("Dialog_MorvSettings");
    const QString ras = QStringLiteral("Dialog_AvailableRAS");
    // Targets of one row may be buttons, labels, frames, text boxes, pages ("tab widget/page") or
    // the window itself ("TrevaMain"); FindTarget resolves each name against the window on every
    // call of Apply.
    return {
        Text({"TrevaMain"}, "Caption"),
        Text({"CommandButton_Close"}, "Button_Close", dialogs),
        Text({"CommandButton_Help"}, "Button_Help", dialogs),
        Text({"CommandButton_ToggleViewQuesToAns"}, "Button_ToggleView"),
        Copy({"CommandButton_ToggleViewMyAns", "CommandButton_ToggleViewMyQues"},
             "CommandButton_ToggleViewQuesToAns"),
        Text({"MultiPage1/Ask"}, "Tab_Ask"),
        Text({"TextBox_SelectSourceLang"}, "SelectSourceLang"),
        Text({"TextBox_SelectTargetLang"}, "SelectTargetLang"),
        Text({"TextBox_SelectExplanationLang"}, "SelectExplLang"),
        Text({"TextBox_SelectField"}, "SelectField"),
        Text({"Frame_Question"}, "Frame_QuestionEnter"),
        Text({"Label_Terms"}, "Label_Terms"),
        Text({"CommandButton_EnterNext"}, "Button_NextQuestion"),
        Text({"CommandButton_SearchSingle"}, "Button_Search"),
        Text({"CommandButton_QuickSearchSingle"}, "Button_QuickSearch"),
        Text({"CommandButton_SendQuestionsSingle"}, "Button_AskViaTreva"),
        Text({"CommandButton_EditQuestion"}, "Button_EditQuestion"),
        Text({"CommandButton_AddToList"}, "Button_AddToList", QString(), Composition::TrailingArrow),
        Text({"CommandButton_SaveChanges"}, "Button_SaveChanges", QString(), Composition::TrailingArrow),
        Text({"CommandButton_Internet"}, "Button_BrowserView"),
        Copy({"CommandButton_InternetMyAns", "CommandButton_InternetMyQues", "CommandButton_InternetNewQues",
              "CommandButton_InternetQuesToAns"},
             "CommandButton_Internet"),
        Text({"MultiPage_ResultsAsk/SearchResults"}, "Tab_SearchResults"),
        Copy({"MultiPage_ResultsMyAns/SearchResults", "MultiPage_ResultsMyQues/SearchResults",
              "MultiPage_ResultsQuesToAns/SearchResults"},
             "MultiPage_ResultsAsk/SearchResults"),
        Text({"MultiPage_ResultsAsk/TrevaAnswers"}, "Tab_TrevaAnswers"),
        Copy({"MultiPage_ResultsMyAns/TrevaAnswers", "MultiPage_ResultsMyQues/TrevaAnswers",
              "MultiPage_ResultsQuesToAns/TrevaAnswers"},
             "MultiPage_ResultsAsk/TrevaAnswers"),
        Text({"CommandButton_TrevaDetails"}, "Button_DisplayDetails"),
        Copy({"CommandButton_TrevaDetailsMyAns", "CommandButton_TrevaDetailsMyQues",
              "CommandButton_TrevaDetailsQuesToAns"},
             "CommandButton_TrevaDetails"),
        Text({"CommandButton_DeleteTreva"}, "Button_DeleteSearchResultTreva"),
        Copy({"CommandButton_DeleteTrevaQuesToAns", "CommandButton_DeleteTrevaMyQues",
              "CommandButton_DeleteTrevaMyAns"},
             "CommandButton_DeleteTreva"),
        Text({"MultiPage_SearchResultsNewQues/Internet"}, "Tab_InternetLanguage"),
        Copy({"MultiPage_SearchResultsQuesToAns/Internet", "MultiPage_SearchResultsMyQues/Internet",
              "MultiPage_SearchResultsMyAns/Internet"},
             "MultiPage_SearchResultsNewQues/Internet"),
        Text({"MultiPage_SearchResultsNewQues/InternetSearch"}, "Tab_InternetSearch"),
        Copy({"MultiPage_SearchResultsQuesToAns/InternetSearch",
              "MultiPage_SearchResultsMyQues/InternetSearch", "MultiPage_SearchResultsMyAns/InternetSearch"},
             "MultiPage_SearchResultsNewQues/InternetSearch"),
        Text({"MultiPage_InternetSearchResults/Links"}, "Tab_Links"),
        Copy({"MultiPage_InternetSearchResultsQuesToAns/Links", "MultiPage_InternetSearchResultsMyQues/Links",
              "MultiPage_InternetSearchResultsMyAns/Links"},
             "MultiPage_InternetSearchResults/Links"),
        Text({"MultiPage_InternetSearchResults/Engines"}, "Tab_Engines"),
        Copy({"MultiPage_InternetSearchResultsQuesToAns/Engines",
              "MultiPage_InternetSearchResultsMyQues/Engines",
              "MultiPage_InternetSearchResultsMyAns/Engines"},
             "MultiPage_InternetSearchResults/Engines"),
        Copy({"CommandButton_InternetDetails"}, "CommandButton_TrevaDetails"),
        Copy({"CommandButton_InternetDetailsQuesToAns", "CommandButton_InternetDetailsMyQues",
              "CommandButton_InternetDetailsMyAns"},
             "CommandButton_InternetDetails"),
        Copy({"CommandButton_DeleteInternet"}, "CommandButton_DeleteTreva"),
        Copy({"CommandButton_DeleteInternetQuesToAns", "CommandButton_DeleteInternetMyQues",
              "CommandButton_DeleteInternetMyAns"},
             "CommandButton_DeleteInternet"),
        Text({"CommandButton_ViewSearchResultInBrowser"}, "Button_BrowserView"),
        Copy({"CommandButton_ViewSearchResultInBrowserQuesToAns",
              "CommandButton_ViewSearchResultInBrowserMyQues",
              "CommandButton_ViewSearchResultInBrowserMyAns"},
             "CommandButton_ViewSearchResultInBrowser"),
        Copy({"CommandButton_DeleteLink"}, "CommandButton_DeleteTreva"),
        Copy({"CommandButton_DeleteLinkQuesToAns", "CommandButton_DeleteLinkMyQues",
              "CommandButton_DeleteLinkMyAns"},
             "CommandButton_DeleteLink"),
        Copy({"CommandButton_DeleteEngine"}, "CommandButton_DeleteTreva"),
        Copy({"CommandButton_DeleteEngineQuesToAns", "CommandButton_DeleteEngineMyQues",
              "CommandButton_DeleteEngineMyAns"},
             "CommandButton_DeleteEngine"),
        Text({"CommandButton_ViewLinkInBrowser"}, "Button_BrowserView"),
        Copy({"CommandButton_ViewLinkInBrowserQuesToAns", "CommandButton_ViewLinkInBrowserMyQues",
              "CommandButton_ViewLinkInBrowserMyAns", "CommandButton_ViewEngineInBrowser"},
             "CommandButton_ViewLinkInBrowser"),
        Copy({"CommandButton_ViewEngineInBrowserQuesToAns", "CommandButton_ViewEngineInBrowserMyQues",
              "CommandButton_ViewEngineInBrowserMyAns"},
             "CommandButton_ViewEngineInBrowser"),
        Text({"CommandButton_SpecialViewSearchResult"}, "Button_SpecialView"),
        Copy({"CommandButton_SpecialViewSearchResultQuesToAns", "CommandButton_SpecialViewSearchResultMyQues",
              "CommandButton_SpecialViewSearchResultMyAns", "CommandButton_SpecialViewLinks"},
             "CommandButton_SpecialViewSearchResult"),
        Copy({"CommandButton_SpecialViewLinksQuesToAns", "CommandButton_SpecialViewLinksMyQues",
              "CommandButton_SpecialViewLinksMyAns", "CommandButton_SpecialViewEngines",
              "CommandButton_SpecialViewEnginesQuesToAns", "CommandButton_SpecialViewEnginesMyQues",
              "CommandButton_SpecialViewEnginesMyAns"},
             "CommandButton_SpecialViewLinks"),
        Text({"CommandButton_Search"}, "Button_Search"),
        Text({"CommandButton_QuickSearch"}, "Button_QuickSearch"),
        Text({"CommandButton_SendQuestions"}, "Button_AskViaTreva"),
        Text({"CommandButton_UpdateAnswers"}, "Button_UpdateAnswers"),
        Text({"CommandButton_MoveToArchive"}, "Button_MoveToArchive"),
        Text({"CommandButton_DeleteRequest"}, "Button_DeleteRequest"),
        Text({"CommandButton_ShowSearchResults"}, "Button_SearchResults"),
        Text({"Label_TermAsked"}, "Label_Term"),
        Text({"Label_Languages"}, "Label_Languages"),
        Text({"Label_Context"}, "Label_Context"),
        Text({"Label_Field"}, "Label_Field"),
        Text({"Label_SpecificFields"}, "Label_SpecificFields"),
        Text({"Label_ExplanationLang"}, "Label_PreferredLang"),
        Text({"Label_Level"}, "Label_LevelOfDifficulty"),
        Text({"Label_ActiveRequest"}, "Label_ActiveQuestion"),
        Text({"MultiPage1/MyHistory"}, "Tab_MyHistory"),
        Text({"MultiPage_MyHistory/MyQuestions"}, "Tab_MyQuestions"),
        Text({"CommandButton_UpdateItems1"}, "Button_UpdateItems"),
        Text({"CommandButton_ViewSelectedMyQues"}, "Button_Details"),
        Text({"CommandButton_DownloadMyQuestions"}, "Button_DownloadMyQuestions"),
        Text({"Label_TermAsked2"}, "Label_MyQuestion"),
        Text({"Label_SourceLang2"}, "Label_SourceLanguage"),
        Text({"Label_TargetLang2"}, "Label_TargetLanguage"),
        Text({"Label_Graded"}, "Label_Graded"),
        Text({"Label_NoOfAnswers"}, "Label_No"),
        Text({"MultiPage1/Answer"}, "Tab_Answer"),
        Text({"CommandButton_DownloadQuestions"}, "Button_DownloadQuestions", QString(),
             Composition::DownArrows),
        Text({"CommandButton_Update"}, "Button_Update", QString(), Composition::DoubleDownArrows),
        Text({"CommandButton_ClearAll"}, "Button_ClearAll"),
        Text({"CommandButton_Delete"}, "Button_Delete"),
        Text({"CommandButton_Answer"}, "Button_Answer"),
        Text({"CommandButton_SearchQuesToAns"}, "Button_Search"),
        Text({"CommandButton_QuickSearchQuesToAns"}, "Button_QuickSearch"),
        Text({"CommandButton_More"}, "Button_Details"),
        Copy({"CommandButton_DetailsAsk", "CommandButton_MoreMyAns", "CommandButton_MoreMyQues",
              "CommandButton_MoreQuesToAns"},
             "CommandButton_More"),
        // The reference buttons, and the profile buttons of the answering and history pages until
        // their page shows a question (then they show the member's name); the other profile
        // buttons only ever show names.
        Text({"CommandButton_ViewRef1"}, "Button_View"),
        Copy({"CommandButton_ViewRef2", "CommandButton_ViewAnswererQuesToAns",
              "CommandButton_ViewAnswererMyQues", "CommandButton_ViewAnswererMyAns",
              "CommandButton_ViewAskerQuesToAns", "CommandButton_ViewAskerMyQues",
              "CommandButton_ViewAskerMyAns"},
             "CommandButton_ViewRef1"),
        Text({"CommandButton_AnswererHistory"}, "Button_History"),
        Copy({"CommandButton_VoterHistory", "CommandButton_AnswererHistoryAsk",
              "CommandButton_AnswererHistoryQuesToAns", "CommandButton_AnswererHistoryMyQues",
              "CommandButton_AnswererHistoryMyAns", "CommandButton_AskerHistoryQuesToAns",
              "CommandButton_AskerHistoryMyQues", "CommandButton_AskerHistoryMyAns"},
             "CommandButton_AnswererHistory"),
        Text({"CommandButton_DeleteMyQues"}, "Button_Delete", dialogs),
        Copy({"CommandButton_DeleteMyAns"}, "CommandButton_DeleteMyQues"),
        Text({"Label_Term"}, "Button_TermsToAnswer"),
        Copy({"Label_NoOfAnswers2"}, "Label_NoOfAnswers"),
        Copy({"Label_Question2"}, "Label_TermAsked"),
        Copy({"Label_Context2"}, "Label_Context"),
        Copy({"Label_Languages2"}, "Label_Languages"),
        Text({"MultiPage_MyHistory/MyAnswers"}, "Tab_MyAnswers"),
        Text({"CommandButton_UpdateItems2"}, "Button_UpdateItems"),
        Text({"CommandButton_ViewSelectedMyAns"}, "Button_Details"),
        Text({"CommandButton_DownloadMyAnswers"}, "Button_DownloadMyAnswers"),
        Text({"CommandButton_SendAnswers"}, "Button_SendAnswers"),
        Text({"CommandButton_SendReview"}, "Button_SendReview"),
        Text({"CommandButton_GradeThisAnswer"}, "Button_GradeAnswer"),
        Text({"CommandButton_SendRebuttal"}, "Button_SendRebuttal"),
        Text({"CommandButton_SendAddendum"}, "Button_SendAddendum"),
        Text({"Label_PeerReviews"}, "Label_Reviews"),
        Copy({"Label_TermAsked3"}, "Label_TermAsked"),
        Copy({"Label_SourceLangAnswer"}, "Label_SourceLang2"),
        Copy({"Label_TargetLangAnswer"}, "Label_TargetLang2"),
        Text({"Label_Grade"}, "Label_Grade"),
        Text({"Label_MyAnswer"}, "Label_MyAnswer"),
        Text({"MultiPage1/Statistics"}, "Tab_ViewStats"),
        Text({"MultiPage1/Settings"}, "Tab_Settings"),
        Text({"Frame_MorvcomSettings"}, "Frame_MorvcomSettings"),
        Text({"Label_MorvUserID"}, "Label_UserID", settings),
        Text({"Label_Password"}, "Label_Password", settings),
        Text({"Label_RepeatPassword"}, "Label_RepeatPassword", settings),
        Text({"Frame_TrevaSettings"}, "Frame_GeneralUserSettings"),
        Text({"Label_Name"}, "Label_UserName"),
        Text({"Label_Email"}, "Label_UserEmailAddress"),
        Text({"Frame_ConnectionInterface"}, "Frame_ConnInterface"),
        Text({"OptionButton_Winsock"}, "Option_Winsock"),
        Text({"CommandButton_ProxySettings"}, "Button_ProxySettings"),
        Text({"Label_TimeOut"}, "Label_TimeOut"),
        Text({"Frame_Miscellaneous"}, "Frame_Miscellaneous"),
        Text({"CheckBox_SendQuestionToAll"}, "CheckBox_SendQuestionToAll"),
        Text({"CheckBox_SuccessMessage"}, "CheckBox_SuccessMessage"),
        Text({"Label_InterfaceLang"}, "Label_InterfaceLang"),
        Text({"Command_Localize"}, "Button_Localize"),
        Text({"CommandButton_About"}, "Button_About"),
        Text({"CommandButton_CheckVersion"}, "Button_CheckVersion"),
        Text({"CommandButton_ShowLastMessage"}, "Button_ShowLastMessage"),
        Text({"CommandButton_InstallAddins"}, "Button_InstallAddins"),
        Text({"Frame_Startmode"}, "Frame_StartMode"),
        Text({"OptionButton_CommandBarMode"}, "Option_CommandBarMode"),
        Text({"OptionButton_TrevaCenterMode"}, "Option_TrevaCenterMode"),
        Text({"Frame_DisplayOptions"}, "Frame_DisplayOptions"),
        Text({"Label_FontSizeTextBoxes"}, "Label_FontSizeTextBoxes"),
        Text({"Label_FontSizeListBoxes"}, "Label_FontSizeListBoxes"),
        Text({"Label_FontSizeCommandButtons"}, "Label_FontSizeCommandButtons"),
        Text({"CommandButton_ResetSize"}, "Button_ResetSize"),
        Text({"Frame_InternetConnections"}, "Title_Connect", ras),
        Text({"Label_AvailableRAS"}, "Label_AvailableRAS", ras),
        Text({"CheckBox_AutoDialIn"}, "CheckBox_AutoDialIn", ras),
        Text({"CheckBox_AutoHangUp"}, "CheckBox_AutoHangUp", ras),
        Text({"CommandButton_DefineAsStandard"}, "Button_DefineAsStandard", ras),
    };
}

// Wraps a looked-up text according to its row's Composition. For a text "Save", TrailingArrow
// gives "Save >"; DownArrows gives U+2193, two blanks, "Save", two blanks, U+2193;
// DoubleDownArrows does the same with U+21D3.
QString Compose(const QString& text, Composition compose) {
    switch (compose) {
    case Composition::Plain:
        break;
    case Composition::TrailingArrow:
        return text + QStringLiteral(" >");
    case Composition::DownArrows:
        return QStringLiteral(u"\u2193  ") + text + QStringLiteral(u"  \u2193");
    case Composition::DoubleDownArrows:
        return QStringLiteral(u"\u21D3  ") + text + QStringLiteral(u"  \u21D3");
    }
    // Reached for Plain, which breaks out of the switch, and for any value no case names: the text
    // comes back unchanged.
    return text;
}

// The tab widget whose page `page` is.
QTabWidget* PagesOf(const QWidget* page) {
    // A tab page's parent is the QStackedWidget inside the QTabWidget, so two parent steps lead to
    // the tab widget. A widget that is not a page (a button inside a frame, say) fails the first
    // cast and yields nullptr.
    const auto* stack = qobject_cast<const QStackedWidget*>(page->parentWidget());
    return stack != nullptr ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
}

} // namespace

// A function-local static: the table is built on the first call, and each later call returns the
// same list, so the rows cannot change while the program runs.
const QList<Row>& Rows() {
    static const QList<Row> rows = MakeRows();
    return rows;
}

// Resolves a target name in three ways. It may be the window's own name, a plain control name, or
// "tab widget/page". For "MultiPage1/Ask", the slash is at index 10, the tab widget named
// "MultiPage1" is found, and its page whose object name is "Ask" is returned.
QWidget* FindTarget(QWidget* window, const QString& target) {
    // With no window there is nothing to search; Apply then writes to and copies from nullptr.
    if (window == nullptr)
        return nullptr;
    // Lets a row address the window itself, as the "TrevaMain" row does; CaptionOf then reads the
    // window title.
    if (target == window->objectName())
        return window;
    const qsizetype slash = target.indexOf(u'/');
    // findChild searches the whole subtree, not just direct children, and returns nullptr when no
    // widget has that name.
    if (slash < 0)
        return window->findChild<QWidget*>(target);
    // Only the first slash splits the name: the part before it must name a QTabWidget, and
    // everything after it, further slashes included, is the page name.
    auto* pages = window->findChild<QTabWidget*>(target.left(slash));
    if (pages == nullptr)
        return nullptr;
    const QString pageName = target.mid(slash + 1);
    // Pages are matched by object name, not by tab text, because the tab text is the very caption
    // being set and changes with the language.
    for (int i = 0; i < pages->count(); ++i)
        if (pages->widget(i)->objectName() == pageName)
            return pages->widget(i);
    // No page of that name: the row's text then goes to, or is copied from, nullptr.
    return nullptr;
}

// Reads back a caption, checking in a fixed order. The window check comes first so a top-level
// widget yields its title, and QAbstractButton covers push, check and option buttons alike. A page
// is a plain QWidget recognised only by where it sits, so it is tried last.
QString CaptionOf(const QWidget* control) {
    if (control == nullptr)
        return {};
    if (control->isWindow())
        return control->windowTitle();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (const auto* frame = qobject_cast<const QGroupBox*>(control))
        return frame->title();
    if (const auto* box = qobject_cast<const QLineEdit*>(control))
        return box->text();
    if (const QTabWidget* pages = PagesOf(control))
        return pages->tabText(pages->indexOf(const_cast<QWidget*>(control)));
    // Null and unrecognised widgets give an empty string, so a copy row whose source is missing
    // writes an empty caption to all its targets.
    return {};
}

// Recomputes every caption from the table in `language`; running it again after a language change
// rewrites all rows in the same order.
void Apply(QWidget* window, int language) {
    for (const Row& row : Rows()) {
        // An empty key marks a copy row: its text is whatever its source shows now, read once
        // before any of this row's targets are written. A lookup row uses its own group, or
        // OwnGroup when that is empty.
        const QString text = row.Key.isEmpty()
                                 ? CaptionOf(FindTarget(window, row.Source))
                                 : Compose(TextElements::GetText(
                                               language, row.Group.isEmpty() ? OwnGroup : row.Group, row.Key),
                                           row.Compose);
        // Every target of the row gets the same text; a target that FindTarget cannot resolve
        // comes back as nullptr.
        for (const QString& target : row.Targets) {
            // A null control fails the QLineEdit cast, so it reaches SetCaption unchanged.
            QWidget* control = FindTarget(window, target);
            // The prompt boxes over the drop-down lists show their caption as their text.
            if (auto* box = qobject_cast<QLineEdit*>(control))
                SetPlainTextWithinBounds(box, text);
            else
                SetCaption(control, text);
        }
    }
}

} // namespace InterfaceCaptions
