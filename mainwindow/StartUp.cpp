// Start-up and shut-down of the program: the main window's initialisation is the program's
// start, its first resize completes it, and closing the window ends the program.

#include "mainwindow/TrevaMain.h"

#include "common/Directories.h"
#include "common/Language.h"
#include "common/MessageBoxUnicode.h"
#include "common/Miscelleanous.h"
#include "common/SettingsWrites.h"
#include "common/StoredCredentials.h"
#include "common/TextElements.h"
#include "common/Unattended.h"
#include "common/Unicode.h"
#include "common/Variables.h"
#include "mainwindow/DesktopDialogs.h"
#include "mainwindow/FormDesign.h"
#include "mainwindow/WelcomeScreen.h"
#include "mainwindow/WindowDesign.h"
#include "platform/PrivateFolder.h"
#include "platform/Registry.h"
#include "platform/RegistryWrites.h"
#include "platform/SessionSignals.h"
#include "presentation/AnswerLists.h"
#include "service/Constants.h"
#include "service/ServiceConfig.h"
#include "service/StartUpArchives.h"
#include "transport/Internet.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

#include <chrono>
#include <optional>

namespace {

const QString General = QStringLiteral("General");

// The value the add-ins wait for: "0" while the program starts, "1" once it is ready. A plain
// string value outside the settings store, so that the add-ins read it as written.
[[nodiscard]] bool SetStartUpComplete(const QString& value) {
    return Variables::RegSetString(Registry::Root::CurrentUser,
                                   QStringLiteral("Software\\Treva.NET\\General"),
                                   QStringLiteral("StartUpComplete"), value);
}

// The settings the start-up writes reach their file at once but are forced to the disk together
// when the start-up completes. A window that is made again starts a new batch, which ends the
// batch of the one before.
std::optional<Registry::WriteBatch>& StartUpWrites() {
    static std::optional<Registry::WriteBatch> batch;
    return batch;
}

QString Setting(const QString& name, const QString& defaultText = QString()) {
    return Variables::GetSetting(Variables::SettingText, General, name, defaultText).toString();
}

qint32 IntegerSetting(const QString& section, const QString& name, const QString& defaultText) {
    return Variables::GetSetting(Variables::SettingInteger, section, name, defaultText).toInt();
}

bool BooleanSetting(const QString& section, const QString& name, const QString& defaultText) {
    return Variables::GetSetting(Variables::SettingBoolean, section, name, defaultText).toBool();
}

constexpr double PointsPerInch = 72.0;
constexpr double TwipsPerPoint = 20.0;

} // namespace

// ---- Start-up ----

void TrevaMain::UserForm_Initialize() {
    // The start is one action: what the store refuses until it completes is told once, after the
    // welcome window.
    StartUpSettingsWrites.emplace();
    const QScopedValueRollback<bool> initialising(Initialising, true);
    SuppressControlEvents = true;
    FirstResizePending = true;
    InitializeStarted = true;
    if (!TestHooks.WelcomeClock)
        TestHooks.WelcomeClock = [] {
            return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                              .count());
        };
    // The member's settings and archives are his alone on every start, also where an earlier
    // version, an installer or a script made their folders and files for every user to read.
    PrivateFolder::MakeOwn(Registry::Folder());
    PrivateFolder::MakeOwn(QFileInfo(Directories::GetDatabasePath(QString())).path());
    SettingsWrites::Note(SetStartUpComplete(QStringLiteral("0")));
    StartUpFinished = false;
    StartUpCompleted = false;
    StartUpWrites().reset();
    StartUpWrites().emplace();

    Unicode::DetermineSavingMode(false);
    int language = Language::GetDefaultMenuLanguage();
    TextElements::SetCurrentMenuLanguage(language);
    // A language file's texts are read from the file the settings name.
    InterfaceLanguageFile =
        language >= 2
            ? Variables::GetSetting(Variables::SettingText, General, "MenuLanguageFile", QString()).toString()
            : QString();

    m_welcome = new WelcomeScreen;
    m_welcome->Label_Welcome->setText(TextElements::GetText(language, "Dialog_MorvTreva", "Label_Welcome"));
    m_welcome->Label_Version->setText(TextElements::GetText(language, "Dialog_MorvTreva", "Label_Version") +
                                      ": " + ServiceConfig::ProgramVersion);
    m_welcome->show();
    m_welcome->repaint();
    QApplication::processEvents();
    WelcomeStartTime = TestHooks.WelcomeClock();

    Miscelleanous::StoreControlPositions(this, m_controlPositions);
    Language::FillLanguageTable(0, language, false);
    ChangeLang(language);

    MyQuestionsViewMode =
        Variables::GetSetting(Variables::SettingByte, General, "MyQuestionsView", "0").toInt();
    QuestionsToAnswerViewMode =
        Variables::GetSetting(Variables::SettingByte, General, "QuestionsToAnswerView", "0").toInt();
    MyAnswersViewMode = Variables::GetSetting(Variables::SettingByte, General, "MyAnswersView", "0").toInt();
    MaxNoOfQuestions = 10;
    TrevaServer = Setting("TrevaServer");
    TrevaPath = Setting("TrevaPath");
    Constants::ReadAccountSettings();

    ReadSettingsIntoControls();
    ReadLoginIntoControls();
    InitializeRAS();
    FillFontSizeLists();

    UnwrittenNewArchives.clear();
    HeldArchives.clear();
    if (!LoadArchive(0, DOMTrevaGroups, TrevaGroupsNode, nullptr))
        return AbandonStart();
    if (!LoadArchive(1, DOMTranslationEngines, TranslationEnginesNode, nullptr))
        return AbandonStart();
    if (m_translationDefaults != nullptr)
        m_translationDefaults(DOMTranslationEngines);
    if (!LoadArchive(2, DOMSearchEngines, SearchEnginesNode, nullptr))
        return AbandonStart();
    if (m_searchDefaults != nullptr)
        m_searchDefaults(DOMSearchEngines);
    if (!LoadArchive(3, DOMNewQuestions, NewQuestionsNode, [this] { DisplayXMLNewQuestions(); }))
        return AbandonStart();
    ActiveQuestionNumber = 1;
    if (!LoadArchive(4, DOMMyQuestions, MyQuestionsNode, [this] { DisplayXMLMyQuestions(-1, 0); }))
        return AbandonStart();

    ComboBox_Level->setCurrentIndex(IntegerSetting(General, "Level", "1"));
    FillFieldList();
    ComboBox_Field->setCurrentIndex(IntegerSetting(General, "Field", "7"));

    if (!LoadArchive(5, DOMQuestionsToAnswer, QuestionsToAnswerNode, [this] { DisplayQuestionsToAnswer(); }))
        return AbandonStart();
    if (!LoadArchive(6, DOMMyAnswers, MyAnswersNode, [this] { DisplayXMLMyAnswers(-1, 0); }))
        return AbandonStart();

    SetViewMyQues();
    SetViewQuesToAns();
    SetViewMyAns();
    // The lists keep their design column widths, from which their views are set.
    for (QTreeWidget* list : {ListBox_MyQuestions, ListBox_MyAnswers}) {
        QStringList widths;
        for (int column = 0; column < list->columnCount(); ++column)
            widths << QLocale().toString(list->header()->sectionSize(column) * PointsPerInch / logicalDpiX(),
                                         'g', 5) +
                          QStringLiteral(" pt");
        list->setProperty("Tag", widths.join(u';'));
    }
    CommandButton_EnterNext_Click();
    // A stored language file that moved in the list, or is gone, switches the interface here,
    // once the entry exists whose languages the refilled lists select again.
    Combo_InterfaceLang_Change();

    StartUpFinished = true;
    WaitForWelcome();
    delete m_welcome;
    m_welcome = nullptr;
    // A move to the archive that a crash cut short is finished before the member works: the
    // question is in one list.
    FinishMovesToArchive();
    // What a crash or a refused write left of "Send answers" is finished before the member works:
    // an accepted answer is in the archive of answered questions, never offered again. A draft
    // that was on its way waits, never sent again by itself, for the next road that asks the
    // service anyway: the start makes no round trip the member did not ask for.
    FinishAcceptedAnswers();
    ReportSetAsideArchives();
    ReportHeldArchives();
    ReportUnwrittenArchives();
    ReportDamagedSettings();
    if (StartUpSettingsWrites)
        StartUpSettingsWrites->Tell();
    SuppressControlEvents = false;

    RestoreWindowSize();
}

bool TrevaMain::LoadArchive(int index, QDomDocument& document, QDomElement& body,
                            const std::function<void()>& list) {
    const StartUpArchives::Archive& archive = StartUpArchives::LoadOrder()[index];
    if (TestHooks.BeforeArchiveLoad)
        TestHooks.BeforeArchiveLoad(archive.fileName);
    if (SessionSignals::EndSignalled())
        return false;
    QString saveError;
    document = StartUpArchives::BeginLoad(archive, &saveError);
    if (StartUpArchives::Held(archive.fileName))
        HeldArchives << QDir::toNativeSeparators(Directories::GetDatabasePath(archive.fileName));
    else if (!saveError.isEmpty()) {
        // The start tells it once it is done; a save of the archive before that, finishing an
        // accepted answer's move, says nothing more of it.
        UnwrittenNewArchives << archive.fileName + QStringLiteral(": ") + saveError;
        Archives.ToldElsewhere(archive.fileName, saveError);
    }
    body = StartUpArchives::ArchiveBody(document);
    StartUpArchives::MarkTypedQuestions(archive, document, body);
    // A load that the session's end cut short, or a list it would hold up, is no fault of the
    // file: its marker goes, and so does what was read of it.
    if (SessionSignals::EndSignalled()) {
        StartUpArchives::EndLoad(archive);
        return false;
    }
    if (TestHooks.BeforeArchiveListed)
        TestHooks.BeforeArchiveListed(archive.fileName);
    // A question archive is listed before its marker is cleared: a start that dies while listing
    // is told by it next time. The listing notes the archive's highest local number, so that no
    // number it holds is given again.
    if (list)
        list();
    StartUpArchives::EndLoad(archive);
    return true;
}

// The session ends before the start is done: the program ends as soon as it can, and writes
// nothing, least of all an archive it has not read whole. The files stay as they are.
void TrevaMain::AbandonStart() {
    for (QDomDocument* document : ArchiveDocuments())
        *document = QDomDocument();
    for (QDomElement* node : {&TrevaGroupsNode, &TranslationEnginesNode, &SearchEnginesNode,
                              &NewQuestionsNode, &MyQuestionsNode, &QuestionsToAnswerNode, &MyAnswersNode})
        *node = QDomElement();
    delete m_welcome;
    m_welcome = nullptr;
    // Nobody is there to answer: what the start would tell goes where the session's end tells
    // things, the settings its store refused among them, which the end of the start's action tells.
    Unattended::Begin();
    StartUpWrites().reset();
    StartUpSettingsWrites.reset();
    // What was set aside before the end came stays on record and is told at the next start.
    ReportUnwrittenArchives();
    // Nothing is left to close: the window is no program that started, and only lays itself out.
    InitializeStarted = false;
    ClosingDown = true;
    QTimer::singleShot(0, this, &QWidget::close);
}

// Without a word, the user would learn it only when closing, after a whole session of work.
void TrevaMain::ReportUnwrittenArchives() {
    if (UnwrittenNewArchives.isEmpty())
        return;
    const int language = TextElements::CurrentMenuLanguage();
    const QString folder = QFileInfo(Directories::GetDatabasePath(QString())).path();
    TextElements::MessageText() = TextElements::GetText(language, "Dialog_MorvTreva", "DatabaseNotWritable")
                                      .replace("{v1}", QDir::toNativeSeparators(folder))
                                      .replace("{v2}", UnwrittenNewArchives.join(u'\r'));
    UnwrittenNewArchives.clear();
    MessageBoxUnicode::MsgBoxW(TextElements::MessageText(), MessageBoxUnicode::Critical,
                               TextElements::GetMsgBoxTitle(TextElements::TitleError, language));
}

// An archive that starts empty looks like lost work: the user learns where it is kept.
void TrevaMain::ReportSetAsideArchives() {
    const QStringList setAside = StartUpArchives::SetAsideUntold();
    if (setAside.isEmpty())
        return;
    const int language = TextElements::CurrentMenuLanguage();
    TextElements::MessageText() = TextElements::GetText(language, "Dialog_MorvTreva", "ArchivesSetAside")
                                      .replace("{v1}", setAside.join(u'\r'));
    MessageBoxUnicode::MsgBoxW(TextElements::MessageText(), MessageBoxUnicode::Exclamation,
                               TextElements::GetMsgBoxTitle(TextElements::TitleInfo, language));
    StartUpArchives::SetAsideTold();
}

void TrevaMain::ReportHeldArchives() {
    if (HeldArchives.isEmpty())
        return;
    const int language = TextElements::CurrentMenuLanguage();
    TextElements::MessageText() = TextElements::GetText(language, "Dialog_MorvTreva", "ArchivesHeld")
                                      .replace("{v1}", HeldArchives.join(u'\r'));
    HeldArchives.clear();
    MessageBoxUnicode::MsgBoxW(TextElements::MessageText(), MessageBoxUnicode::Critical,
                               TextElements::GetMsgBoxTitle(TextElements::TitleError, language));
}

// Settings back at their defaults look forgotten: the user learns why, and where the damaged file
// is kept. Whichever process found the damage, the program tells it.
void TrevaMain::ReportDamagedSettings() {
    const QStringList copies = Registry::TakeKeptDamagedFiles();
    if (copies.isEmpty())
        return;
    QStringList shown;
    for (const QString& copy : copies)
        shown << QDir::toNativeSeparators(copy);
    const int language = TextElements::CurrentMenuLanguage();
    TextElements::MessageText() = TextElements::GetText(language, "Dialog_MorvTreva", "SettingsSetAside")
                                      .replace("{v1}", shown.join(u'\r'));
    MessageBoxUnicode::MsgBoxW(TextElements::MessageText(), MessageBoxUnicode::Exclamation,
                               TextElements::GetMsgBoxTitle(TextElements::TitleInfo, language));
}

QDomDocument TrevaMain::LoadOrCreateNewDatabase(const QString& FileName, const QString& ContentType) {
    return StartUpArchives::LoadOrCreateNewDatabase(FileName, ContentType);
}

void TrevaMain::ReadSettingsIntoControls() {
    const int language = TextElements::CurrentMenuLanguage();
    CheckBox_SendQuestionToAll->setChecked(BooleanSetting(General, "SendQuestionsToAllMembers", "False"));

    for (QComboBox* list : {ComboBox_SourceLang, ComboBox_TargetLang, ComboBox_ExplanationLang})
        Language::FillLanguageList(list, language);
    ComboBox_ExplanationLang->insertItem(0, TextElements::GetText(language, "Languages", "Any"));
    ComboBox_SourceLang->setCurrentIndex(Language::SelectListLanguageByLCID(
        language, IntegerSetting(General, "LanguageIDOriginal", "-1"), ComboBox_SourceLang));
    ComboBox_TargetLang->setCurrentIndex(Language::SelectListLanguageByLCID(
        language, IntegerSetting(General, "LanguageIDTranslation", "-1"), ComboBox_TargetLang));
    ComboBox_ExplanationLang->setCurrentIndex(Language::SelectListLanguageByLCID(
        language, IntegerSetting(General, "LanguageIDExplanation", "-1"), ComboBox_ExplanationLang));

    FillLevelList();

    TextBox_Name->setText(Directories::GetUserDisplayName());
    TextBox_Email->setText(Setting("UserEmail"));
    MultiPage1->setCurrentIndex(0);
    MultiPage_MyHistory->setCurrentIndex(0);

    if (BooleanSetting("Connection", "UseIE", "False"))
        OptionButton_InternetExplorer->setChecked(true);
    else
        OptionButton_Winsock->setChecked(true);
    TextBox_TimeOut->setText(Internet::TimeOutSetting());

    ShowPrivilegedControls();

    CheckBox_SuccessMessage->setChecked(BooleanSetting(General, "SuccessMessage", "True"));

    FillInterfaceLanguages();
}

void TrevaMain::FillInterfaceLanguages() {
    {
        // Filling passes through other entries on its way to the stored one: only the entry it
        // ends on counts as a pick.
        const QSignalBlocker filling(Combo_InterfaceLang);
        TextElements::FillMenuLanguageList(TextElements::CurrentMenuLanguage(), Combo_InterfaceLang);
    }
    MarkBuiltInLanguages();
}

void TrevaMain::ShowPrivilegedControls() {
    // Filling the selector is no choice of the member's: nothing is stored.
    const QScopedValueRollback<bool> filling(SuppressControlEvents, true);
    const Constants::ServiceAccount& account = Constants::Account();
    DevMode = ServiceConfig::PrivilegedUserIds.contains(account.ServiceUserId) || account.ServiceIsAdmin;
    Label_Server->setVisible(DevMode);
    ComboBox_Server->setVisible(DevMode);
    ComboBox_Server->clear();
    if (DevMode) {
        ComboBox_Server->addItems(ServiceConfig::ServerSelectorEntries);
        const QString stored = Setting("Server", ServiceConfig::RemoteControlEntry);
        int chosen = 0;
        for (int i = 0; i < ComboBox_Server->count(); ++i)
            if (ComboBox_Server->itemText(i).compare(stored, Qt::CaseInsensitive) == 0) {
                chosen = i;
                break;
            }
        ComboBox_Server->setCurrentIndex(chosen);
    }
    CommandButton_MakeControlEventCode->setVisible(account.ServiceUserId == ServiceConfig::DeveloperUserId);
}

void TrevaMain::MarkBuiltInLanguages() {
    // The two built-in languages carry the mark in the interface language, after their names.
    const int language = TextElements::CurrentMenuLanguage();
    const QString builtIn = u' ' + TextElements::GetText(language, "Dialog_Main", "BuiltIn");
    const QStringList entries = TextElements::MenuLanguageEntries();
    const QSignalBlocker captioning(Combo_InterfaceLang);
    for (int i = 0; i < qMin(2, Combo_InterfaceLang->count()); ++i)
        Combo_InterfaceLang->setItemText(i, entries.value(i) + builtIn);
}

void TrevaMain::ReadLoginIntoControls() {
    TextBox_MorvLoginID->setText(StoredCredentials::Read(StoredCredentials::Secret::LoginName));
    // The box shows every character masked; the stored password goes in as it is, so that saving
    // the settings page keeps it.
    TextBox_Password->setText(StoredCredentials::Read(StoredCredentials::Secret::Password));
    TextBox_RepeatPassword->setText(TextBox_Password->text());
}

void TrevaMain::FillFontSizeLists() {
    const struct {
        QComboBox* list;
        const char* setting;
        void (*apply)(int, QWidget*);
    } kinds[] = {
        {ComboBox_FontSizeTextBoxes, "FontSizeTextBoxes", &Miscelleanous::SetTextBoxFontSize},
        {ComboBox_FontSizeListBoxes, "FontSizeListBoxes", &Miscelleanous::SetListBoxFontSize},
        {ComboBox_FontSizeCommandButtons, "FontSizeCommandButtons", &Miscelleanous::SetCommandButtonFontSize},
    };
    for (const auto& kind : kinds) {
        {
            // The stored entry is the only pick of the filling.
            const QSignalBlocker filling(kind.list);
            kind.list->clear();
            kind.list->addItems({"8", "9", "10", "11", "12"});
            kind.list->setCurrentIndex(-1);
        }
        const int position = IntegerSetting(General, QString::fromLatin1(kind.setting), "0");
        kind.list->setCurrentIndex(position >= 0 && position < kind.list->count() ? position : -1);
        if (kind.list->currentIndex() >= 0)
            kind.apply(kind.list->currentText().toInt(), this);
    }
}

void TrevaMain::WaitForWelcome() {
    // Elapsed time, so that a start across midnight waits no longer.
    const qint64 end = WelcomeStartTime + qint64(TestHooks.WelcomeSeconds * 1000);
    for (qint64 now = TestHooks.WelcomeClock(); now < end; now = TestHooks.WelcomeClock()) {
        QEventLoop loop;
        QTimer::singleShot(int(qMin<qint64>(20, end - now)), &loop, &QEventLoop::quit);
        loop.exec();
    }
}

void TrevaMain::RestoreWindowSize() {
    bool heightOk = false;
    bool widthOk = false;
    const float height =
        Variables::GetSetting(Variables::SettingSingle, General, "TrevaDialogHeight", "0").toFloat(&heightOk);
    const float width =
        Variables::GetSetting(Variables::SettingSingle, General, "TrevaDialogWidth", "0").toFloat(&widthOk);
    if (!heightOk || !widthOk || height <= 0 || width <= 0)
        return;
    const auto pixels = [](float twips, int dpi) {
        return qRound(twips / TwipsPerPoint * dpi / PointsPerInch);
    };
    const QSize designed = size();
    resize(this->width(), pixels(height, logicalDpiY()));
    resize(pixels(width, logicalDpiX()), this->height());
    // A hidden window is told of its new size only when it is shown, and then once, which would
    // only complete start-up: the handler runs here, once to complete start-up and once more to
    // rescale the controls to the size the window comes back at.
    if (!isVisible() && size() != designed) {
        UserForm_Resize();
        UserForm_Resize();
    }
}

// ---- Completion of the start-up and every later resize ----

void TrevaMain::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A window that was never initialised (made for a dialog or a test) only lays itself out.
    if (InitializeStarted)
        UserForm_Resize();
}

void TrevaMain::UserForm_Resize() {
    if (!FirstResizePending)
        ResizeDialogElements();
    if (!StartUpFinished) {
        delete m_welcome;
        m_welcome = nullptr;
        ShowStartUpWarning();
    } else if (FirstResizePending) {
        if (Setting("LastVersioNo") != ServiceConfig::ProgramVersion) {
            InstallAddinsNow(true);
            SettingsWrites::Note(
                Variables::SaveSetting(General, "LastVersioNo", ServiceConfig::ProgramVersion));
        } else if (Setting("AddinQuestion") != QLatin1String("1")) {
            InstallAddinsNow(true);
        }
    }
    SuppressControlEvents = false;
    FirstResizePending = false;
    StartUpWrites().reset();
    // A window that is closing is no program the add-ins could send to. Only the start's write
    // is told: every later resize writes the flag again unasked.
    if (ClosingDown) {
        StartUpSettingsWrites.reset();
        return;
    }
    const bool written = SetStartUpComplete(QStringLiteral("1"));
    if (StartUpSettingsWrites)
        SettingsWrites::Note(written);
    StartUpSettingsWrites.reset();
    if (!StartUpCompleted) {
        StartUpCompleted = true;
        // The messages that came during start-up are acted on from the event loop, not inside
        // the resize that completes it; so is the telling of a receiver that could not be opened.
        QTimer::singleShot(0, this, &TrevaMain::TellIfNotReceiving);
        QTimer::singleShot(0, this, &TrevaMain::ActOnHeldMessages);
    }
}

void TrevaMain::ShowStartUpWarning() {
    if (StartUpFinished)
        return;
    StartUpFinished = true;
    const int language = TextElements::CurrentMenuLanguage();
    MessageBoxUnicode::MsgBoxW(TextElements::GetText(language, "Dialog_MorvTreva", "StartupProblems"),
                               MessageBoxUnicode::Critical,
                               TextElements::GetMsgBoxTitle(TextElements::TitleError, language));
}

// ---- Add-in installation offer ----

void TrevaMain::InstallAddinsNow(bool Initializing) {
    SettingsWrites::Note(Variables::SaveSetting(General, "AddinQuestion", "1"));
    if (m_desktopDialogs == nullptr)
        return;
    if (Initializing && !m_desktopDialogs->WordAddinLibraryExists())
        return;
    m_desktopDialogs->ShowInstallAddins();
}

void TrevaMain::CommandButton_InstallAddins_Click() {
    InstallAddinsNow(false);
}

// ---- Shut-down ----

void TrevaMain::CommandButton_Close_Click() {
    CloseDialog(true);
}

void TrevaMain::AnnounceShutDown() {
    // An add-in that finds "1" takes the program for running and sends to it instead of starting it.
    SettingsWrites::Note(SetStartUpComplete(QStringLiteral("0")));
}

void TrevaMain::EndSession() {
    if (SessionEndStarted.isValid())
        return;
    SessionEndStarted.start();
    Unattended::Begin();
    // Steps from the event loop: a window closed here ends its loop only once this returns.
    auto* steps = new QTimer(this);
    connect(steps, &QTimer::timeout, this, [this, steps] {
        if (EndSessionStep())
            steps->deleteLater();
    });
    steps->start(10);
}

bool TrevaMain::EndSessionStep() {
    const bool overdue = SessionEndStarted.hasExpired(TestHooks.SessionEndWaitMs);
    if (Unattended::CloseTopWindow() && !overdue)
        return false;
    // A start that is still loading the archives would go on after closing had released them.
    if (Initialising)
        return false;
    // The handler that opened a closed window may still change the archives on its way back to
    // the program's own loop, the first one (a test that drives the window runs none).
    if (QThread::currentThread()->loopLevel() > 1 && !overdue)
        return false;
    // Overdue, closing runs where it stands, and the windows still open go with the window, so
    // that the program ends. A window that opens another as it closes may do so a few times.
    for (int tries = 0; tries < 10; ++tries)
        if (!Unattended::CloseTopWindow())
            break;
    if (!ClosingDown)
        CloseDialog(true);
    return true;
}

// ---- Layout and font sizes ----

void TrevaMain::ResizeDialogElements() {
    // A window too small to hold its controls is left as it is (1000 and 4000 twips).
    const auto twips = [](int pixels, int dpi) { return pixels * PointsPerInch / dpi * TwipsPerPoint; };
    if (twips(height(), logicalDpiY()) <= 1000 || twips(width(), logicalDpiX()) <= 4000)
        return;
    SuppressControlEvents = true;
    // Drawing the views anew moves the focus to them; the member's place stays where it was.
    const QPointer<QWidget> focused = QApplication::focusWidget();
    Miscelleanous::ResizeControlsProportionally(this, m_controlPositions);
    const struct {
        QComboBox* list;
        void (*apply)(int, QWidget*);
    } kinds[] = {
        {ComboBox_FontSizeTextBoxes, &Miscelleanous::SetTextBoxFontSize},
        {ComboBox_FontSizeListBoxes, &Miscelleanous::SetListBoxFontSize},
        {ComboBox_FontSizeCommandButtons, &Miscelleanous::SetCommandButtonFontSize},
    };
    for (const auto& kind : kinds)
        if (kind.list->currentIndex() >= 0)
            kind.apply(kind.list->currentText().toInt(), this);
    ArrangePageViews();
    FitAnswerViews();
    if (focused)
        focused->setFocus();
    SuppressControlEvents = false;
}

void TrevaMain::FitAnswerViews() {
    for (QTreeWidget* list : {ListBox_AnswersAsk, ListBox_AnswersQuesToAns, ListBox_AnswersMyQues,
                              ListBox_AnswersMyAns, ListBox_Answers})
        Miscelleanous::FitAnswerColumns(list);
    FitAnswerLines();
}

void TrevaMain::FitAnswerLines() {
    const QList<QWidget*> lines[] = {
        {TextBox_AnswererAsk, CommandButton_ViewAnswererAsk, CommandButton_AnswererHistoryAsk,
         TextBox_TimeAnswerAsk},
        {TextBox_AnswererQuesToAns, CommandButton_ViewAnswererQuesToAns,
         CommandButton_AnswererHistoryQuesToAns, TextBox_TimeAnswerQuesToAns},
        {TextBox_AnswererMyQues, CommandButton_ViewAnswererMyQues, CommandButton_AnswererHistoryMyQues,
         TextBox_TimeAnswerMyQues},
        {TextBox_AnswererMyAns, CommandButton_ViewAnswererMyAns, CommandButton_AnswererHistoryMyAns,
         TextBox_TimeAnswerMyAns},
        {TextBox_Answerer, CommandButton_ViewAnswerer, CommandButton_AnswererHistory, TextBox_TimeAnswer},
    };
    // Where the line cannot hold every text, the span keeps its own whole: the name it would cut is
    // on the profile button and in the box beside it.
    for (const QList<QWidget*>& line : lines)
        Miscelleanous::FitLine(line, line.last());
    // The reviews' label takes from the list beside it what its caption needs; the list's one
    // column keeps its designed 4 points less than the list.
    const FormDesign design(this);
    Miscelleanous::FitLine({Label_PeerReviews, ListBox_Votes});
    ListBox_Votes->header()->resizeSection(0, ListBox_Votes->width() - design.Pixels(4 * WidthScale()));
    // The actions' row is as wide as the answer box above it, and takes the type of the view's
    // other buttons where its captions fit in it.
    const int gap = design.Pixels(WindowDesign::Gap * WidthScale());
    Miscelleanous::FitRow({CommandButton_SendReview, CommandButton_GradeThisAnswer,
                           CommandButton_SendRebuttal, CommandButton_SendAddendum},
                          TextBox_Answer->x(), TextBox_Answer->geometry().right() + 1, gap,
                          CommandButton_More->font());
}
