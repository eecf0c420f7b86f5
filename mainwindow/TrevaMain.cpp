#include "mainwindow/TrevaMain.h"

#include "common/DOM_XML_parser.h"
#include "common/ListChoice.h"
#include "common/MessageBoxUnicode.h"
#include "common/SettingsWrites.h"
#include "common/TextElements.h"
#include "common/Unattended.h"
#include "common/Variables.h"
#include "common/Window.h"
#include "mainwindow/ArchiveLists.h"
#include "mainwindow/DesktopDialogs.h"
#include "mainwindow/FormDesign.h"
#include "mainwindow/InterfaceCaptions.h"
#include "mainwindow/WelcomeScreen.h"
#include "mainwindow/WindowDesign.h"
#include "presentation/ContentViewer.h"
#include "service/DialogUnloading.h"
#include "service/LocalArchives.h"
#include "service/ProgramUpdate.h"
#include "service/QuestionElement.h"
#include "service/QuestionTimeStamps.h"
#include "service/RequestDocuments.h"
#include "transport/RAS.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>
#include <array>
#include <csignal>
#include <utility>

TrevaMain::TrevaMain(QWidget* parent)
    : QWidget(parent), Archives([this](const QString& fileName) { return ArchiveDocument(fileName); }) {
    // A file that may not grow past the size the system allows the program fails its write, as a
    // full disk does, and the archive is written again once it can be: the system's signal for it
    // would end the program with every change it holds.
    std::signal(SIGXFSZ, SIG_IGN);
    setObjectName("TrevaMain");
    setWindowTitle("Treva.NET");
    // What opens while none of the program's windows is active is owned by this window.
    Window::SetMainWindow(this);
    // The window is designed for 8-point type, the forms' usual size.
    QFont designFont = font();
    designFont.setPointSize(8);
    setFont(designFont);

    const FormDesign design(this);
    resize(design.Pixels(WindowDesign::WindowWidth), design.Pixels(WindowDesign::WindowHeight));
    const double margin = WindowDesign::OuterMargin;
    MultiPage1 =
        design.Add<QTabWidget>(this, "MultiPage1", margin, margin, WindowDesign::WindowWidth - 2 * margin,
                               WindowDesign::WindowHeight - 2 * margin);
    Page_Ask = FormDesign::AddPage(MultiPage1, "Ask");
    Page_Answer = FormDesign::AddPage(MultiPage1, "Answer");
    Page_MyHistory = FormDesign::AddPage(MultiPage1, "MyHistory");
    Page_Settings = FormDesign::AddPage(MultiPage1, "Settings");
    Page_Statistics = FormDesign::AddPage(MultiPage1, "Statistics");
    BuildAskPage(design);
    BuildAnswerPage(design);
    BuildHistoryPage(design);
    BuildSettingsPage(design);
    WireTextViews();
    ConnectSending();
    ConnectSearch();

    // Nothing fills the list of questions that were only searched; it stays hidden.
    ListBox_SearchedQuestions = design.AddList(this, "ListBox_SearchedQuestions", 0, 0, 130, 100, {110, 20});
    CommandButton_ShowSearchResults = design.Add<QPushButton>(this, "CommandButton_ShowSearchResults", 0, 0,
                                                              100, WindowDesign::ButtonHeight);
    CommandButton_ListAsNewTreva =
        design.Add<QPushButton>(this, "CommandButton_ListAsNewTreva", 0, 0, 100, WindowDesign::ButtonHeight);
    for (QWidget* hidden : std::initializer_list<QWidget*>{
             ListBox_SearchedQuestions, CommandButton_ShowSearchResults, CommandButton_ListAsNewTreva})
        hidden->hide();
    ConnectPages();

    OpenRemoteReceiver();
    ConnectShortcuts();
    ListChoice::KeepComboChoices(this);
}

TrevaMain::~TrevaMain() {
    delete m_welcome;
}

// ---- Interface captions ----

void TrevaMain::ChangeLang(int& L) {
    InterfaceCaptions::Apply(this, L);
    // The captions of the new language have lengths of their own.
    FitAnswerLines();
}

// ---- Account and version check ----

void TrevaMain::VersionCheck(const QDomElement& XMLHeader, bool ShowVersionInfo) {
    if (XMLHeader.isNull() || XMLHeader != m_filedHeader)
        FileReplyHeader(XMLHeader);
    m_filedHeader = QDomElement();
    // The views follow another member once the road that asked has done its own work with them.
    if (std::exchange(m_memberChangedByReply, false))
        MemberChanged();
    AccountCheck::TellHeader(*this, XMLHeader, ShowVersionInfo);
}

void TrevaMain::FileReplyHeader(const QDomElement& header) {
    if (header.isNull())
        return;
    // Every reply names the member who sent its request: a check of another login still due has
    // its answer.
    MemberRenewalDue = false;
    m_memberChangedByReply = AccountCheck::FileHeader(*this, header) || m_memberChangedByReply;
    m_filedHeader = header;
}

void TrevaMain::SendVersionInfo(bool ShowVersionInfo) {
    const QDomDocument reply =
        ConnectToMorv(CreateXMLHeader("send_version_info", QString()), QString(), true);
    if (!reply.isNull())
        VersionCheck(DOM_XML_parser::GetXMLNode(reply.documentElement(), "header"), ShowVersionInfo);
}

void TrevaMain::ShowLastMorvMessage() {
    AccountCheck::ShowLastMorvMessage(*this);
}

void TrevaMain::CommandButton_CheckVersion_Click() {
    SendVersionInfo();
}

void TrevaMain::CommandButton_ShowLastMessage_Click() {
    ShowLastMorvMessage();
}

void TrevaMain::ShowServiceMessage(const QString& message, const QString& label) {
    Miscelleanous::ShowTextInContentDialog(message, label, this);
}

void TrevaMain::OfferNewVersion(const QDomElement& newVersion, bool showVersionInfo) {
    if (m_desktopDialogs != nullptr)
        m_desktopDialogs->ShowUpdateOffer(newVersion, showVersionInfo);
}

// ---- Program update download ----

bool TrevaMain::LaunchProgram(QString& URL, qint32 InstallSize, const QString& DownloadPage) {
    return ProgramUpdate::LaunchProgram(*this, URL, InstallSize, DownloadPage);
}

// ---- Question time stamps ----

bool TrevaMain::MaximumReached(qint32 Offset) {
    return QuestionTimeStamps::MaximumReached(Offset);
}

void TrevaMain::AddTimeStamp(const QDateTime& TimeStamp) {
    QuestionTimeStamps::AddTimeStamp(TimeStamp);
}

// ---- Service round trip ----

bool TrevaMain::LoginCheck() {
    return ServiceExchange::LoginCheck(*this);
}

QDomDocument TrevaMain::ConnectToMorv(const QDomDocument& Request, const QString& Mode, bool HTTPCompress) {
    QDomDocument reply = ServiceExchange::ConnectToMorv(*this, Request, Mode, HTTPCompress);
    if (ServiceExchange::LastRequestLeft())
        PairAsked();
    // The teams and engines a reply brings are on disk before any box of the road that asked.
    FileReplyHeader(DOM_XML_parser::GetXMLNode(reply.documentElement(), "header"));
    return reply;
}

bool TrevaMain::PrepareMorvConnection(const QDomDocument& Request, const QString& Mode, bool HTTPCompress) {
    return ServiceExchange::PrepareMorvConnection(*this, Request, Mode, HTTPCompress);
}

bool TrevaMain::Connect() {
    if (!ServiceExchange::Connect(*this))
        return false;
    if (ServiceExchange::LastRequestLeft())
        PairAsked();
    return true;
}

void TrevaMain::PairAsked() {
    // Every request carries the login and password as they stand on the settings page: one that
    // went out was the check of that pair, whatever it brought, and told what it found. The check
    // of another login is not made again, and a later login waits for a password of its own.
    MemberRenewalDue = false;
    PasswordEntered = false;
}

void TrevaMain::RetrieveConnectionResults(QDomDocument& DOMReply, int& ErrorCode) {
    ServiceExchange::RetrieveConnectionResults(*this, DOMReply, ErrorCode);
    if (ErrorCode == ServiceExchange::ReplyLoaded)
        FileReplyHeader(DOM_XML_parser::GetXMLNode(DOMReply.documentElement(), "header"));
}

void TrevaMain::CheckForCriticalChar(const QString& InputString) {
    ServiceExchange::CheckForCriticalChar(InputString);
}

// ---- Request documents ----

QDomDocument TrevaMain::CreateXMLHeader(const QString& Typ, const QString& DownloadMode) {
    return RequestDocuments::CreateXMLHeader(
        Typ, DownloadMode, {TextBox_Name->text(), TextBox_Email->text(), DOMTranslationEngines});
}

void TrevaMain::InsertXMLQuestion(QDomDocument& XMLDoc, qint32 Anfragenummer, const QString& DataID,
                                  bool SingleMode, bool QuestionToAnswerMode) {
    QDomElement source;
    if (SingleMode && QuestionToAnswerMode)
        source = ActiveQuestionToAnswerNode;
    else if (SingleMode)
        source = NewQuestionEnteredNode;
    else
        source = DOM_XML_parser::GetXMLNode(NewQuestionsNode, "question." + QString::number(Anfragenummer));
    RequestDocuments::InsertXMLQuestion(XMLDoc, source, DataID, SingleMode && QuestionToAnswerMode);
}

void TrevaMain::InsertXMLQuestionUpdate(QDomDocument& XMLDoc, const QString& Term, const QString& TrevaID) {
    RequestDocuments::InsertXMLQuestionUpdate(XMLDoc, Term, TrevaID);
}

// ---- Local archives ----

QDomDocument TrevaMain::MakeNewXMLDatabase(const QString& FilePath, const QString& ContentType,
                                           QString* SaveError) {
    QString error;
    QDomDocument doc = LocalArchives::MakeNewXMLDatabase(FilePath, ContentType, error);
    if (SaveError)
        *SaveError = error;
    return doc;
}

void TrevaMain::CheckDOMAndMake(QDomDocument& DOMObject, const QString& HeaderType,
                                const QString& HeaderVersion, const QString& DOMFilePath,
                                QString* SaveError) {
    QString error;
    LocalArchives::CheckDOMAndMake(DOMObject, HeaderType, HeaderVersion, DOMFilePath, error);
    if (SaveError)
        *SaveError = error;
}

bool TrevaMain::CloseDialog(bool UnloadDialog) {
    // What the entry holds is saved with the archives, or dropped, as the user chooses first; at
    // the session's end, with nobody to choose, it is kept as far as it can be.
    const bool entryHeldWork = EntryUnsettled();
    if (!KeepQuestionEdits(Unattended::Active()))
        return false;
    ClosingDown = true;
    SettingsWrites::Action writes;
    SettingsWrites::Note(StoreWindowSize());
    writes.Tell();
    const QList<ArchiveStore::Failure> failures = Archives.SaveAll(false);
    const QStringList failed = ArchiveStore::Lines(failures);
    // Told here, they are not told again by the saves that try them again while the window stays.
    Archives.ToldElsewhere(failures);

    // The user is told which archives are not saved, and the window stays open so that nothing
    // is lost unseen; closing again with the same failures asks whether to close all the same,
    // losing what is in no file. At the session's end every failure goes to the log and closing
    // goes on: nobody could act on it, and the giving archive of a move kept its file.
    if (!failed.isEmpty()) {
        const bool toldBefore = failed == UnsavedArchives;
        UnsavedArchives = failed;
        const int language = TextElements::CurrentMenuLanguage();
        const QString title = TextElements::GetMsgBoxTitle(TextElements::TitleError, language);
        const auto stayOpen = [&] {
            ClosingDown = false;
            // The entry's work went into the list or was dropped for the closing: the window that
            // stays open goes on with a fresh entry, as after "New question", so that the controls
            // show what the entry holds.
            if (entryHeldWork)
                CommandButton_EnterNext_Click();
        };
        if (Unattended::Active()) {
            MessageBoxUnicode::MsgBoxW(failed.join("\r"), MessageBoxUnicode::Critical, title);
        } else if (!toldBefore) {
            stayOpen();
            MessageBoxUnicode::MsgBoxW(failed.join("\r"), MessageBoxUnicode::Critical, title);
            return false;
        } else if (MessageBoxUnicode::MsgBoxW(
                       TextElements::GetText(language, "Dialog_MorvTreva", "CloseUnsaved")
                           .replace("{v1}", failed.join("\r")),
                       MessageBoxUnicode::YesNo | MessageBoxUnicode::Exclamation |
                           MessageBoxUnicode::DefaultButton2,
                       title) != MessageBoxUnicode::IdYes) {
            stayOpen();
            return false;
        }
    }

    Archives.Forget();
    for (QDomDocument* document : ArchiveDocuments())
        *document = QDomDocument();
    DOMNewQuestionsEntered = DOMAskersQuestions = DOMAnswerersAnswers = DOMVotersAnswers = QDomDocument();
    // Nodes keep their documents alive; they go with them.
    for (QDomElement* node :
         {&TrevaGroupsNode, &TranslationEnginesNode, &SearchEnginesNode, &NewQuestionsNode, &MyQuestionsNode,
          &QuestionsToAnswerNode, &MyAnswersNode, &NewQuestionEnteredNode, &ActiveNewQuestionNode,
          &ActiveQuestionToAnswerNode, &ActiveAnswerNodeQuesToAns, &ActiveMyQuestionNode,
          &ActiveAnswerNodeMyQues, &ActiveMyAnswerNode, &ActiveAnswerNodeMyAns, &TrevaSearchResultsNode,
          &InternetTranslationResultsNode, &InternetSearchResultsNode})
        *node = QDomElement();
    AnswerNodesAsk.clear();

    AnnounceShutDown();
    if (UnloadDialog)
        close();
    return true;
}

void TrevaMain::CommitData() {
    // While the start loads the archives they hold what their files hold; once closing has saved
    // them they are released.
    if (Initialising || ClosingDown)
        return;
    const QList<ArchiveStore::Failure> failures = Archives.SaveAll(false);
    Archives.ToldElsewhere(failures);
    QStringList failed = ArchiveStore::Lines(failures);
    const int language = TextElements::CurrentMenuLanguage();
    if (!StoreWindowSize())
        failed << SettingsWrites::RefusedText();
    // The session manager waits for the request's end and allows no question meanwhile: what is
    // not saved goes to the log, and closing tells it again.
    if (!failed.isEmpty())
        Unattended::Log(TextElements::GetMsgBoxTitle(TextElements::TitleError, language), failed.join(u'\r'));
}

std::array<QDomDocument*, 7> TrevaMain::ArchiveDocuments() {
    return {&DOMTrevaGroups,  &DOMTranslationEngines, &DOMSearchEngines,    &DOMMyQuestions,
            &DOMNewQuestions, &DOMMyAnswers,          &DOMQuestionsToAnswer};
}

QDomDocument* TrevaMain::ArchiveDocument(const QString& FileName) {
    const std::array<QDomDocument*, 7> documents = ArchiveDocuments();
    for (int i = 0; i < LocalArchives::Archives().size(); ++i)
        if (LocalArchives::Archives()[i].fileName == FileName)
            return documents[i];
    return nullptr;
}

void TrevaMain::ArchiveMove(const QString& Giver, const QDomElement& Question) {
    Archives.Moved(Giver, Question);
}

namespace {

// Whose save it is: nobody asked for it, or an action of the member's needs the file.
enum class Save { Unasked, Asked };

// Saves `fileNames` at once and tells what failed; whether `fileName` among them was saved. The
// failure of `fileName` in a save the member's action asked for is told every time, followed by
// `notDoneKey` (a text of "Miscellaneous": what the action did not do) when given. What the action
// marked in the document for the save, `takeBack` takes back before the box: while it waits, a
// later save (a retry once the cause is gone, the session's end) writes the document as it stands,
// and must not write what was not done.
bool SavedWith(ArchiveStore& archives, const QStringList& fileNames, const QString& fileName,
               Save save = Save::Unasked, const QString& notDoneKey = {},
               const std::function<void()>& takeBack = {}) {
    const QList<ArchiveStore::Failure> failed =
        archives.Save(fileNames, true, save == Save::Asked ? QStringList{fileName} : QStringList());
    const bool saved =
        std::none_of(failed.cbegin(), failed.cend(), [&fileName](const ArchiveStore::Failure& failure) {
            return failure.fileName == fileName;
        });
    if (!saved && takeBack)
        takeBack();
    // Another file's failure leaves the action done.
    archives.Tell(failed, saved || notDoneKey.isEmpty()
                              ? QString()
                              : TextElements::GetText(TextElements::CurrentMenuLanguage(),
                                                      QStringLiteral("Miscellaneous"), notDoneKey));
    return saved;
}

} // namespace

bool TrevaMain::SaveArchive(const QString& FileName) {
    return SavedWith(Archives, {FileName}, FileName);
}

bool TrevaMain::SaveForAction(const QString& FileName, const QString& NotDoneKey,
                              const std::function<void()>& TakeBack) {
    return SavedWith(Archives, {FileName}, FileName, Save::Asked, NotDoneKey, TakeBack);
}

bool TrevaMain::SaveBeforeSending(const std::function<void()>& TakeBack) {
    const QString fileName = QStringLiteral("QuestionsToAnswer.xml");
    QStringList fileNames = Archives.Waiting();
    if (!fileNames.contains(fileName))
        fileNames << fileName;
    return SavedWith(Archives, fileNames, fileName, Save::Asked, QStringLiteral("AnswersNotSent"), TakeBack);
}

QString TrevaMain::ArchiveFileOf(const QDomNode& Node) {
    for (const LocalArchives::ArchiveFile& archive : LocalArchives::Archives())
        if (const QDomDocument* document = ArchiveDocument(archive.fileName);
            !document->isNull() && !Node.isNull() && *document == Node.ownerDocument())
            return archive.fileName;
    return {};
}

bool TrevaMain::SaveBeforeRequest(const QDomNode& Node, const std::function<void()>& TakeBack) {
    const QString fileName = ArchiveFileOf(Node);
    if (fileName.isEmpty())
        return true;
    QStringList fileNames = Archives.Waiting();
    if (!fileNames.contains(fileName))
        fileNames << fileName;
    return SavedWith(Archives, fileNames, fileName, Save::Asked, QStringLiteral("RequestNotSent"), TakeBack);
}

void TrevaMain::SaveArchiveAt(const QDomNode& Node) {
    if (const QString fileName = ArchiveFileOf(Node); !fileName.isEmpty())
        SaveArchive(fileName);
}

QList<QDomElement> TrevaMain::ArchivedCopies(const QDomElement& Question) {
    const QString id = QuestionElement::ReadField(Question, QStringLiteral("treva_id"));
    QList<QDomElement> copies;
    if (id.isEmpty())
        return copies;
    for (const LocalArchives::ArchiveFile& archive : LocalArchives::Archives()) {
        const QDomElement body =
            DOM_XML_parser::GetXMLNode(ArchiveDocument(archive.fileName)->documentElement(), "body");
        for (const QDomElement& q : ArchiveLists::Questions(body))
            if (QuestionElement::ReadField(q, QStringLiteral("treva_id")) == id)
                copies << q;
    }
    return copies;
}

QString TrevaMain::ArchiveFailure(const QString& FileName) {
    return Archives.WhyUnsaved(FileName);
}

void TrevaMain::ArchiveChanged(const QString& FileName) {
    // The start lists what the files hold; closing saves everything itself.
    if (!Initialising && !ClosingDown)
        Archives.Changed(FileName);
}

void TrevaMain::ArchiveChangedByAction(const QString& FileName) {
    if (!Initialising && !ClosingDown)
        Archives.Changed(FileName, true);
}

void TrevaMain::ArchiveChangedAt(const QDomNode& node) {
    if (const QString fileName = ArchiveFileOf(node); !fileName.isEmpty())
        ArchiveChanged(fileName);
}

bool TrevaMain::StoreWindowSize() {
    // The size is kept in twips (20 to a point), written in the user's number format. It is the
    // size of the window's inside, which start-up gives back as it was: the frame around it is the
    // desktop's.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const bool height =
        Variables::SaveSetting("General", "TrevaDialogHeight",
                               locale.toString(this->height() * 72.0 * 20.0 / logicalDpiY(), 'g', 7));
    const bool width = Variables::SaveSetting(
        "General", "TrevaDialogWidth", locale.toString(this->width() * 72.0 * 20.0 / logicalDpiX(), 'g', 7));
    return height && width;
}

void TrevaMain::SaveDOM(QDomDocument DOMObject, const QString& FileName) {
    const QDomDocument* own = ArchiveDocument(FileName);
    if (own == nullptr || *own != DOMObject) {
        LocalArchives::SaveDOM(DOMObject, FileName);
        return;
    }
    Archives.Tell(Archives.Save({FileName}, true));
}

void TrevaMain::closeEvent(QCloseEvent* event) {
    // Closing through the close button has saved already; a close request of its own saves now.
    if (!ClosingDown && !CloseDialog(false)) {
        event->ignore();
        return;
    }
    event->accept();
}

// ---- Dialog unloading ----

void TrevaMain::UnloadDialog(const QString& DialogName) {
    DialogUnloading::UnloadDialog(DialogName);
}

// ---- What the transport and the service exchange need of the window ----

bool TrevaMain::InternetExplorerSelected() const {
    return OptionButton_InternetExplorer->isChecked();
}

void TrevaMain::InitializeRAS() {
    CheckBox_AutoDialIn->setChecked(Variables::GetSetting(11, "RAS", "AutoDialIn", "0").toBool());
    CheckBox_AutoHangUp->setChecked(Variables::GetSetting(11, "RAS", "AutoHangUp", "1").toBool());
    RAS::SetStandardRASName(Variables::GetSetting(8, "RAS", "StandardRAS", QString()).toString());
    RAS::ListRASEntries(ListBox_AvailableRAS, RAS::StandardRASName());
}

void TrevaMain::SetCurrentDialogName(const QString& name) {
    CurrentDialogName = name;
}

QString TrevaMain::LoginNameText() const {
    return TextBox_MorvLoginID->text();
}

QString TrevaMain::PasswordText() const {
    return TextBox_Password->text();
}

QString TrevaMain::ServerSelectorText() const {
    return ComboBox_Server->currentText();
}

void TrevaMain::ShowSettingsPage() {
    MultiPage1->setCurrentIndex(SettingsPage);
}
