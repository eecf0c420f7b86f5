// The page "Settings": the member's login and address, the connection, the display and the
// dial-up settings, and the buttons for the version check, the add-ins and the about box.

#include "mainwindow/TrevaMain.h"

#include "common/Language.h"
#include "common/ListChoice.h"
#include "common/MessageBoxUnicode.h"
#include "common/SettingsWrites.h"
#include "common/StoredCredentials.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "localize/LocalizeSelect.h"
#include "mainwindow/DesktopDialogs.h"
#include "mainwindow/FormDesign.h"
#include "mainwindow/ListRows.h"
#include "mainwindow/WindowDesign.h"
#include "presentation/ContentViewer.h"
#include "presentation/ViewPlace.h"
#include "service/AccountCheck.h"
#include "service/Constants.h"
#include "transport/Internet.h"
#include "transport/ProxySettings.h"
#include "transport/RAS.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QTreeWidget>

#include <cmath>
#include <functional>
#include <utility>

using namespace WindowDesign;

namespace {

const QString General = QStringLiteral("General");

QString TrueFalse(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// The after-update event of a text box: it runs when the user leaves a box whose text they
// changed, not when the program set it.
class AfterUpdateEvents : public QObject {
public:
    using QObject::QObject;

    void On(QLineEdit* box, std::function<void()> handler) {
        box->installEventFilter(this);
        m_handlers.insert(box, std::move(handler));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) {
            auto* box = static_cast<QLineEdit*>(watched);
            if (box->isModified()) {
                box->setModified(false);
                // Once the focus has arrived where the user sent it: a handler may move it on or
                // show a message.
                if (const auto handler = m_handlers.constFind(watched); handler != m_handlers.constEnd())
                    QTimer::singleShot(0, this, *handler);
            }
        }
        return false;
    }

private:
    QHash<QObject*, std::function<void()>> m_handlers;
};

} // namespace

void TrevaMain::BuildSettingsPage(const FormDesign& design) {
    QWidget* page = Page_Settings;
    // Three columns of frames: the account and connection, the display, the dial-up and buttons.
    const double firstWidth = 236;
    const double columnWidth = 204;
    const double thirdWidth = PageWidth - 2 * Margin - firstWidth - columnWidth - 8;
    const double firstColumn = Margin;
    const double secondColumn = firstColumn + firstWidth + 4;
    const double thirdColumn = secondColumn + columnWidth + 4;
    // Inside a frame: labels at the left, the boxes beside them.
    const double inner = 8;
    const double innerWidth = columnWidth - 2 * inner;
    const double firstInner = firstWidth - 2 * inner;
    const double thirdInner = thirdWidth - 2 * inner;
    const double boxLeft = 118;
    const double boxWidth = firstWidth - inner - boxLeft;

    Frame_MorvcomSettings = design.AddFrame(page, "Frame_MorvcomSettings", firstColumn, Gap, firstWidth, 76);
    QWidget* f = Frame_MorvcomSettings;
    Label_MorvUserID = design.AddLabel(f, "Label_MorvUserID", inner, 18, boxLeft - inner - 2, LabelHeight);
    TextBox_MorvLoginID = design.Add<QLineEdit>(f, "TextBox_MorvLoginID", boxLeft, 16, boxWidth, BoxHeight);
    Label_Password = design.AddLabel(f, "Label_Password", inner, 36, boxLeft - inner - 2, LabelHeight);
    TextBox_Password = design.Add<QLineEdit>(f, "TextBox_Password", boxLeft, 34, boxWidth, BoxHeight);
    Label_RepeatPassword =
        design.AddLabel(f, "Label_RepeatPassword", inner, 54, boxLeft - inner - 2, LabelHeight);
    TextBox_RepeatPassword =
        design.Add<QLineEdit>(f, "TextBox_RepeatPassword", boxLeft, 52, boxWidth, BoxHeight);
    TextBox_Password->setEchoMode(QLineEdit::Password);
    TextBox_RepeatPassword->setEchoMode(QLineEdit::Password);

    Frame_TrevaSettings = design.AddFrame(page, "Frame_TrevaSettings", firstColumn, 82, firstWidth, 58);
    f = Frame_TrevaSettings;
    Label_Name = design.AddLabel(f, "Label_Name", inner, 18, boxLeft - inner - 2, LabelHeight);
    TextBox_Name = design.Add<QLineEdit>(f, "TextBox_Name", boxLeft, 16, boxWidth, BoxHeight);
    Label_Email = design.AddLabel(f, "Label_Email", inner, 36, boxLeft - inner - 2, LabelHeight);
    TextBox_Email = design.Add<QLineEdit>(f, "TextBox_Email", boxLeft, 34, boxWidth, BoxHeight);

    Frame_ConnectionInterface =
        design.AddFrame(page, "Frame_ConnectionInterface", firstColumn, 146, firstWidth, 116);
    f = Frame_ConnectionInterface;
    OptionButton_Winsock =
        design.Add<QRadioButton>(f, "OptionButton_Winsock", inner, 16, firstInner, BoxHeight);
    OptionButton_InternetExplorer =
        design.Add<QRadioButton>(f, "OptionButton_InternetExplorer", inner, 34, firstInner, BoxHeight);
    OptionButton_InternetExplorer->setText(" Internet Explorer");
    OptionButton_Winsock->setChecked(true);
    Label_TimeOut = design.AddLabel(f, "Label_TimeOut", inner, 56, firstInner - 50, LabelHeight);
    TextBox_TimeOut = design.Add<QLineEdit>(f, "TextBox_TimeOut", firstWidth - inner - 44, 54, 44, BoxHeight);
    TextBox_TimeOut->setMaxLength(3);
    CommandButton_ProxySettings =
        design.Add<QPushButton>(f, "CommandButton_ProxySettings", inner, 74, firstInner, ButtonHeight);
    Label_Server = design.AddLabel(f, "Label_Server", inner, 96, 46, LabelHeight, "Server:");
    ComboBox_Server = design.Add<QComboBox>(f, "ComboBox_Server", inner + 48, 94, firstInner - 48, BoxHeight);
    Label_Server->hide();
    ComboBox_Server->hide();

    const double wideWidth = secondColumn + columnWidth - firstColumn;
    Frame_Miscellaneous = design.AddFrame(page, "Frame_Miscellaneous", firstColumn, 268, wideWidth, 56);
    f = Frame_Miscellaneous;
    CheckBox_SendQuestionToAll =
        design.Add<QCheckBox>(f, "CheckBox_SendQuestionToAll", inner, 16, wideWidth - 2 * inner, BoxHeight);
    CheckBox_SuccessMessage =
        design.Add<QCheckBox>(f, "CheckBox_SuccessMessage", inner, 34, wideWidth - 2 * inner, BoxHeight);

    Frame_Startmode = design.AddFrame(page, "Frame_Startmode", secondColumn, Gap, columnWidth, 58);
    f = Frame_Startmode;
    OptionButton_CommandBarMode =
        design.Add<QRadioButton>(f, "OptionButton_CommandBarMode", inner, 16, innerWidth, BoxHeight);
    OptionButton_TrevaCenterMode =
        design.Add<QRadioButton>(f, "OptionButton_TrevaCenterMode", inner, 34, innerWidth, BoxHeight);
    OptionButton_TrevaCenterMode->setChecked(true);

    Frame_DisplayOptions = design.AddFrame(page, "Frame_DisplayOptions", secondColumn, 64, columnWidth, 198);
    f = Frame_DisplayOptions;
    const double sizeWidth = 44;
    const double sizeLeft = columnWidth - inner - sizeWidth;
    Label_FontSizeTextBoxes =
        design.AddLabel(f, "Label_FontSizeTextBoxes", inner, 18, sizeLeft - inner - 2, LabelHeight);
    ComboBox_FontSizeTextBoxes =
        design.Add<QComboBox>(f, "ComboBox_FontSizeTextBoxes", sizeLeft, 16, sizeWidth, BoxHeight);
    Label_FontSizeListBoxes =
        design.AddLabel(f, "Label_FontSizeListBoxes", inner, 38, sizeLeft - inner - 2, LabelHeight);
    ComboBox_FontSizeListBoxes =
        design.Add<QComboBox>(f, "ComboBox_FontSizeListBoxes", sizeLeft, 36, sizeWidth, BoxHeight);
    Label_FontSizeCommandButtons =
        design.AddLabel(f, "Label_FontSizeCommandButtons", inner, 58, sizeLeft - inner - 2, LabelHeight);
    ComboBox_FontSizeCommandButtons =
        design.Add<QComboBox>(f, "ComboBox_FontSizeCommandButtons", sizeLeft, 56, sizeWidth, BoxHeight);
    CommandButton_ResetSize =
        design.Add<QPushButton>(f, "CommandButton_ResetSize", inner, 78, innerWidth, ButtonHeight);
    CommandButton_Resize =
        design.Add<QPushButton>(f, "CommandButton_Resize", inner, 164, innerWidth, ButtonHeight);
    CommandButton_Resize->setText("Resize");
    CommandButton_Resize->hide();
    Label_InterfaceLang = design.AddLabel(f, "Label_InterfaceLang", inner, 104, innerWidth, LabelHeight);
    Combo_InterfaceLang = design.Add<QComboBox>(f, "Combo_InterfaceLang", inner, 118, innerWidth, BoxHeight);
    Command_Localize = design.Add<QPushButton>(f, "Command_Localize", inner, 140, innerWidth, ButtonHeight);

    Frame_InternetConnections =
        design.AddFrame(page, "Frame_InternetConnections", thirdColumn, Gap, thirdWidth, 190);
    f = Frame_InternetConnections;
    Label_AvailableRAS = design.AddLabel(f, "Label_AvailableRAS", inner, 16, thirdInner, LabelHeight);
    ListBox_AvailableRAS = design.Add<QListWidget>(f, "ListBox_AvailableRAS", inner, 30, thirdInner, 80);
    CheckBox_AutoDialIn = design.Add<QCheckBox>(f, "CheckBox_AutoDialIn", inner, 116, thirdInner, BoxHeight);
    CheckBox_AutoHangUp = design.Add<QCheckBox>(f, "CheckBox_AutoHangUp", inner, 134, thirdInner, BoxHeight);
    CommandButton_DefineAsStandard =
        design.Add<QPushButton>(f, "CommandButton_DefineAsStandard", inner, 158, thirdInner, ButtonHeight);

    // The buttons outside the frames.
    const double buttonHeight = 20;
    const double step = buttonHeight + 4;
    CommandButton_CheckVersion = design.Add<QPushButton>(page, "CommandButton_CheckVersion", thirdColumn, 200,
                                                         thirdWidth, buttonHeight);
    CommandButton_ShowLastMessage = design.Add<QPushButton>(
        page, "CommandButton_ShowLastMessage", thirdColumn, 200 + step, thirdWidth, buttonHeight);
    CommandButton_InstallAddins = design.Add<QPushButton>(page, "CommandButton_InstallAddins", thirdColumn,
                                                          200 + 2 * step, thirdWidth, buttonHeight);
    CommandButton_About = design.Add<QPushButton>(page, "CommandButton_About", thirdColumn, 200 + 3 * step,
                                                  thirdWidth, buttonHeight);
    const double bottom = PageHeight - Margin - buttonHeight;
    const double halfColumn = (thirdWidth - 4) / 2;
    CommandButton_Help =
        design.Add<QPushButton>(page, "CommandButton_Help", thirdColumn, bottom, halfColumn, buttonHeight);
    CommandButton_Close = design.Add<QPushButton>(page, "CommandButton_Close", thirdColumn + halfColumn + 4,
                                                  bottom, halfColumn, buttonHeight);
    CommandButton_MakeControlEventCode = design.Add<QPushButton>(page, "CommandButton_MakeControlEventCode",
                                                                 firstColumn, bottom, 160, buttonHeight);
    CommandButton_MakeControlEventCode->setText("Make control event code");
    CommandButton_MakeControlEventCode->hide();

    connect(CommandButton_CheckVersion, &QPushButton::clicked, this,
            &TrevaMain::CommandButton_CheckVersion_Click);
    connect(CommandButton_ShowLastMessage, &QPushButton::clicked, this,
            &TrevaMain::CommandButton_ShowLastMessage_Click);
    connect(CommandButton_InstallAddins, &QPushButton::clicked, this,
            &TrevaMain::CommandButton_InstallAddins_Click);
    connect(CommandButton_Close, &QPushButton::clicked, this, &TrevaMain::CommandButton_Close_Click);
    ConnectSettingsPage();
}

void TrevaMain::ConnectSettingsPage() {
    auto* afterUpdate = new AfterUpdateEvents(&m_controlEventFilters);
    afterUpdate->On(TextBox_MorvLoginID, [this] { TextBox_MorvLoginID_AfterUpdate(); });
    afterUpdate->On(TextBox_Password, [this] { TextBox_Password_AfterUpdate(); });
    afterUpdate->On(TextBox_RepeatPassword, [this] { TextBox_RepeatPassword_AfterUpdate(); });
    afterUpdate->On(TextBox_Name, [this] { TextBox_Name_AfterUpdate(); });
    afterUpdate->On(TextBox_Email, [this] { TextBox_Email_AfterUpdate(); });
    afterUpdate->On(TextBox_TimeOut, [this] { TextBox_TimeOut_AfterUpdate(); });
    afterUpdate->On(TextBox_Answer, [this] { TextBox_Answer_AfterUpdate(); });
    connect(TextBox_TimeOut, &QLineEdit::textChanged, this, &TrevaMain::TextBox_TimeOut_Change);
    // The focus leaving the login's frame lets a due account check run, once the focus change is
    // complete and the boxes left have stored what was typed.
    connect(qApp, &QApplication::focusChanged, &m_controlEventFilters, [this] {
        if (MemberRenewalDue)
            QTimer::singleShot(0, this, &TrevaMain::RenewMemberWhenDue);
    });

    connect(OptionButton_Winsock, &QRadioButton::clicked, this, &TrevaMain::OptionButton_Winsock_Click);
    connect(OptionButton_InternetExplorer, &QRadioButton::clicked, this,
            &TrevaMain::OptionButton_InternetExplorer_Click);
    connect(ComboBox_Server, &QComboBox::currentIndexChanged, this, &TrevaMain::ComboBox_Server_Change);
    connect(CheckBox_SendQuestionToAll, &QCheckBox::clicked, this,
            &TrevaMain::CheckBox_SendQuestionToAll_Click);
    connect(CheckBox_SuccessMessage, &QCheckBox::clicked, this, &TrevaMain::CheckBox_SuccessMessage_Click);
    connect(OptionButton_CommandBarMode, &QRadioButton::clicked, this,
            &TrevaMain::OptionButton_CommandBarMode_Click);
    connect(OptionButton_TrevaCenterMode, &QRadioButton::clicked, this,
            &TrevaMain::OptionButton_TrevaCenterMode_Click);
    connect(CheckBox_AutoDialIn, &QCheckBox::clicked, this, &TrevaMain::CheckBox_AutoDialIn_Click);
    connect(CheckBox_AutoHangUp, &QCheckBox::clicked, this, &TrevaMain::CheckBox_AutoHangUp_Click);
    connect(CommandButton_DefineAsStandard, &QPushButton::clicked, this,
            &TrevaMain::CommandButton_DefineAsStandard_Click);
    // The standard entry is the one chosen in the list: none is offered while no entry is.
    ListChoice::EnableWhileChosen(ListBox_AvailableRAS, {CommandButton_DefineAsStandard});

    connect(CommandButton_ProxySettings, &QPushButton::clicked, this,
            &TrevaMain::CommandButton_ProxySettings_Click);
    connect(Command_Localize, &QPushButton::clicked, this, &TrevaMain::Command_Localize_Click);
    connect(CommandButton_About, &QPushButton::clicked, this, &TrevaMain::CommandButton_About_Click);
    connect(CommandButton_MakeControlEventCode, &QPushButton::clicked, this,
            &TrevaMain::CommandButton_MakeControlEventCode_Click);

    connect(ComboBox_FontSizeTextBoxes, &QComboBox::currentIndexChanged, this,
            &TrevaMain::ComboBox_FontSizeTextBoxes_Change);
    connect(ComboBox_FontSizeListBoxes, &QComboBox::currentIndexChanged, this,
            &TrevaMain::ComboBox_FontSizeListBoxes_Change);
    connect(ComboBox_FontSizeCommandButtons, &QComboBox::currentIndexChanged, this,
            &TrevaMain::ComboBox_FontSizeCommandButtons_Change);
    connect(CommandButton_ResetSize, &QPushButton::clicked, this, &TrevaMain::CommandButton_ResetSize_Click);
    connect(CommandButton_Resize, &QPushButton::clicked, this, &TrevaMain::CommandButton_Resize_Click);
    connect(Combo_InterfaceLang, &QComboBox::currentIndexChanged, this,
            &TrevaMain::Combo_InterfaceLang_Change);
}

// ---- The member's login, name and address ----

void TrevaMain::TextBox_MorvLoginID_AfterUpdate() {
    // Another login is another member: neither the account known so far nor the teams are his.
    const bool another =
        TextBox_MorvLoginID->text() != StoredCredentials::Read(StoredCredentials::Secret::LoginName);
    SettingsWrites::Note(
        StoredCredentials::Write(StoredCredentials::Secret::LoginName, TextBox_MorvLoginID->text()));
    if (another) {
        AccountCheck::ForgetMember(*this);
        MemberRenewalDue = true;
        RenewMemberWhenDue();
    }
}

void TrevaMain::TextBox_Password_AfterUpdate() {
    SettingsWrites::Note(
        StoredCredentials::Write(StoredCredentials::Secret::Password, TextBox_Password->text()));
    PasswordEntered = true;
    // A check refused with the password before may pass with this one.
    if (Constants::Account().ServiceUserId.isEmpty() && !TextBox_Password->text().isEmpty())
        MemberRenewalDue = true;
    RenewMemberWhenDue();
}

void TrevaMain::RenewMemberWhenDue() {
    // The member may still be typing: in the login's boxes, or in a box he was sent to.
    const QWidget* focus = focusWidget();
    if (!MemberRenewalDue || !PasswordEntered || Leaving() || QApplication::activeModalWidget() != nullptr ||
        (focus != nullptr && Frame_MorvcomSettings->isAncestorOf(focus)) ||
        TextBox_MorvLoginID->text().isEmpty() || TextBox_Password->text().isEmpty())
        return;
    MemberRenewalDue = false;
    PasswordEntered = false;
    // The user goes on where he was: on the settings page, in the box he went to. Quietly: nothing
    // is said when all is well, and a failure is told once, by the round trip. The check of the
    // reply draws every view again for the member it names.
    const Miscelleanous::ViewPlace place(this);
    SendVersionInfo(false);
    place.Restore();
}

void TrevaMain::MemberChanged() {
    ShowPrivilegedControls();
    // Before the start has listed the archives, nothing is drawn for anybody yet.
    if (Initialising || !StartUpFinished)
        return;
    const Miscelleanous::ViewPlace place(this);
    // The marks of the questions addressed to the member or to his teams.
    for (QDomElement question = QuestionsToAnswerNode.firstChildElement(QStringLiteral("question"));
         !question.isNull(); question = question.nextSiblingElement(QStringLiteral("question")))
        ShowQuestionRowsAgain(question);
    ShowPagesAgain(TextElements::CurrentMenuLanguage());
    place.Restore();
    m_elementChanges.TellMemberChanged();
}

void TrevaMain::TextBox_RepeatPassword_AfterUpdate() {
    if (TextBox_Password->text() == TextBox_RepeatPassword->text())
        return;
    TextBox_Password->clear();
    TextBox_Password_AfterUpdate();
    TextBox_Password->setFocus();
    TextBox_RepeatPassword->clear();
    const int language = TextElements::CurrentMenuLanguage();
    TextElements::MessageText() =
        TextElements::GetText(language, "Dialog_MorvSettings", "NotRepeatedCorrectly");
    MessageBoxUnicode::MsgBoxW(TextElements::MessageText(), MessageBoxUnicode::Exclamation,
                               TextElements::GetMsgBoxTitle(TextElements::TitleInfo, language));
}

void TrevaMain::TextBox_Name_AfterUpdate() {
    TextBox_Name->setText(TextBox_Name->text().trimmed());
    SettingsWrites::Note(Variables::SaveSetting(General, "UserName", TextBox_Name->text()));
}

void TrevaMain::TextBox_Email_AfterUpdate() {
    TextBox_Email->setText(TextBox_Email->text().trimmed());
    SettingsWrites::Note(Variables::SaveSetting(General, "UserEmail", TextBox_Email->text()));
}

void TrevaMain::TextBox_Answer_AfterUpdate() {
    TextBox_Answer->setText(TextBox_Answer->text().trimmed());
}

// ---- Connection ----

void TrevaMain::OptionButton_Winsock_Click() {
    SettingsWrites::Note(Variables::SaveSetting("Connection", "UseIE", "False"));
}

void TrevaMain::OptionButton_InternetExplorer_Click() {
    SettingsWrites::Note(Variables::SaveSetting("Connection", "UseIE", "True"));
}

void TrevaMain::TextBox_TimeOut_Change() {
    if (SuppressControlEvents)
        return;
    const double seconds = std::trunc(Miscelleanous::LeadingNumber(TextBox_TimeOut->text()));
    TimeOutUnsaved = !Variables::SaveSetting("Connection", "TimeOut", QString::number(qint64(seconds)));
}

void TrevaMain::TextBox_TimeOut_AfterUpdate() {
    if (SuppressControlEvents)
        return;
    Miscelleanous::ValidateNumericInput(TextBox_TimeOut, 1, 999, Internet::DefaultTimeOut, 30, QString());
    SettingsWrites::Note(!std::exchange(TimeOutUnsaved, false));
}

void TrevaMain::ComboBox_Server_Change() {
    if (SuppressControlEvents)
        return;
    SettingsWrites::Note(Variables::SaveSetting(General, "Server", ComboBox_Server->currentText()));
}

void TrevaMain::SetOptions() {
    const bool socket = OptionButton_Winsock->isChecked();
    Label_TimeOut->setEnabled(socket);
    TextBox_TimeOut->setEnabled(socket);
}

// ---- Miscellaneous and start mode ----

void TrevaMain::CheckBox_SendQuestionToAll_Click() {
    SettingsWrites::Note(Variables::SaveSetting(General, "SendQuestionsToAllMembers",
                                                TrueFalse(CheckBox_SendQuestionToAll->isChecked())));
}

void TrevaMain::CheckBox_SuccessMessage_Click() {
    SettingsWrites::Note(
        Variables::SaveSetting(General, "SuccessMessage", TrueFalse(CheckBox_SuccessMessage->isChecked())));
}

void TrevaMain::OptionButton_CommandBarMode_Click() {
    StartModusEinstellen();
}

void TrevaMain::OptionButton_TrevaCenterMode_Click() {
    StartModusEinstellen();
}

void TrevaMain::StartModusEinstellen() {
    SettingsWrites::Note(
        Variables::SaveSetting(General, "StartMode", OptionButton_CommandBarMode->isChecked() ? "0" : "1"));
}

// ---- Dial-up ----

void TrevaMain::CheckBox_AutoDialIn_Click() {
    if (!SuppressControlEvents)
        RAS::SetAutoDialIn(CheckBox_AutoDialIn);
}

void TrevaMain::CheckBox_AutoHangUp_Click() {
    if (!SuppressControlEvents)
        RAS::SetAutoHangUp(CheckBox_AutoHangUp);
}

void TrevaMain::CommandButton_DefineAsStandard_Click() {
    if (!SuppressControlEvents)
        RAS::DefineStandardRAS(ListBox_AvailableRAS);
}

// ---- Buttons that open dialogs ----

void TrevaMain::CommandButton_ProxySettings_Click() {
    (new ProxySettings(this, this))->ShowModal();
}

void TrevaMain::Command_Localize_Click() {
    // The editor's header is edited in the content viewer, which the localize folder cannot reach.
    const HeaderEditor headerEditor = [this](const QString& caption, const QString& label,
                                             const QString& text) {
        return Miscelleanous::EditHeaderInContentDialog(caption, label, text, this);
    };
    (new LocalizeSelect(this, headerEditor, this))->ShowModal();
    // The manager creates and deletes language files: the list offers the folder as it is now.
    // The interface's own file may have moved in it, or be gone, which switches the interface.
    FillInterfaceLanguages();
    Combo_InterfaceLang_Change();
}

void TrevaMain::CommandButton_About_Click() {
    if (m_desktopDialogs != nullptr)
        m_desktopDialogs->ShowAbout();
}

void TrevaMain::CommandButton_MakeControlEventCode_Click() {
    if (m_desktopDialogs != nullptr)
        m_desktopDialogs->MakeKeyEventsCode();
}

// ---- Layout and font sizes ----

void TrevaMain::CommandButton_Resize_Click() {
    ResizeDialogElements();
}

void TrevaMain::CommandButton_ResetSize_Click() {
    if (!m_controlPositions.isEmpty()) {
        const ControlLayout& designed = m_controlPositions.first();
        resize(width(), qRound(designed.Height));
        resize(qRound(designed.Width), height());
    }
    ResizeDialogElements();
}

void TrevaMain::FontSizeChange(QComboBox* list, const QString& setting, void (*apply)(int, QWidget*)) {
    // A list that shows no entry (being cleared or refilled) has no size to store.
    if (list->currentIndex() < 0)
        return;
    SettingsWrites::Note(Variables::SaveSetting(General, setting, QString::number(list->currentIndex())));
    apply(list->currentText().toInt(), this);
    FitAnswerViews();
}

void TrevaMain::ComboBox_FontSizeTextBoxes_Change() {
    FontSizeChange(ComboBox_FontSizeTextBoxes, "FontSizeTextBoxes", &Miscelleanous::SetTextBoxFontSize);
}

void TrevaMain::ComboBox_FontSizeListBoxes_Change() {
    FontSizeChange(ComboBox_FontSizeListBoxes, "FontSizeListBoxes", &Miscelleanous::SetListBoxFontSize);
}

void TrevaMain::ComboBox_FontSizeCommandButtons_Change() {
    FontSizeChange(ComboBox_FontSizeCommandButtons, "FontSizeCommandButtons",
                   &Miscelleanous::SetCommandButtonFontSize);
}

// ---- Interface language ----

void TrevaMain::Combo_InterfaceLang_Change() {
    const int position = Combo_InterfaceLang->currentIndex();
    const int previous = TextElements::CurrentMenuLanguage();
    if (position < 0)
        return;
    // A language file is chosen by its name as the list shows it, not by its place: the files
    // beneath the list change while the program runs. The built-in languages' entries carry a
    // mark after their names.
    const QString entry = position < 2 ? TextElements::MenuLanguageEntries().value(position)
                                       : Combo_InterfaceLang->itemText(position);
    if (position == previous &&
        (position < 2 || entry.compare(InterfaceLanguageFile, Qt::CaseInsensitive) == 0))
        return;
    // The lists are refilled in the new language, sorted anew: each keeps its language by its
    // locale id (0 for "Any"), read while the lists still show the previous language.
    struct Chosen {
        QComboBox* list;
        int row;
        qint32 lcid;
    };
    QList<Chosen> chosen;
    for (QComboBox* list : {ComboBox_SourceLang, ComboBox_TargetLang, ComboBox_ExplanationLang})
        chosen.append({list, list->currentIndex(), Language::GetListLanguageLCID(previous, list)});
    const int fieldRow = ComboBox_Field->currentIndex();
    const int levelRow = ComboBox_Level->currentIndex();

    TextElements::SetCurrentMenuLanguage(position);
    const SettingsWrites::Action writes;
    SettingsWrites::Note(Variables::SaveSetting(General, "MenuLanguage", QString::number(position)));
    // The entry's name: a built-in language's mark is the interface's, not part of it.
    SettingsWrites::Note(Variables::SaveSetting(General, "MenuLanguageFile", entry));
    // Another file may stand at the number of the one loaded: the texts are read anew.
    if (position >= 2)
        TextElements::GetText(position, QString(), QString(), QString(), true);
    InterfaceLanguageFile = position >= 2 ? entry : QString();
    Language::FillLanguageTable(0, position, false);
    int language = position;
    ChangeLang(language);

    // Refilling is no choice of the user's: neither the entry nor the stored defaults change.
    const QScopedValueRollback<bool> refilling(RefillingLanguageLists, true);
    for (QComboBox* list : {ComboBox_SourceLang, ComboBox_TargetLang, ComboBox_ExplanationLang})
        Language::FillLanguageList(list, language);
    ComboBox_ExplanationLang->insertItem(0, TextElements::GetText(language, "Languages", "Any"));
    for (const Chosen& was : chosen)
        was.list->setCurrentIndex(
            was.row < 0 ? -1 : Language::SelectListLanguageByLCID(language, was.lcid, was.list));
    {
        const QSignalBlocker fieldQuiet(ComboBox_Field);
        const QSignalBlocker levelQuiet(ComboBox_Level);
        FillFieldList();
        ComboBox_Field->setCurrentIndex(fieldRow);
        FillLevelList();
        ComboBox_Level->setCurrentIndex(levelRow);
    }
    MarkBuiltInLanguages();
    ShowPagesAgain(previous);
}

void TrevaMain::ShowPagesAgain(int previousLanguage) {
    // The asking page draws again what it shows; the question in the entry controls selects its
    // languages again in the refilled lists.
    ShowAskingPageAgain(previousLanguage);

    // The archive lists' rows (their language names, the member's own answers) are listed anew,
    // each keeping the rows chosen in it, and each page shows again the question of its chosen
    // row, or none.
    DisplayXMLMyQuestions(-1, 0);
    DisplayXMLMyAnswers(-1, 0);
    ShowChosenDownloadedQuestion();
}
