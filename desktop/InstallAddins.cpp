/*
 * Drives the add-in dialog, which has two framed sections, one for the Word add-in and one for the
 * browser toolbar, each with a status line and install and remove buttons. Each button calls an
 * AddinInstallation routine, maps its Outcome to a localized message box and then refreshes that
 * section's status. A missing add-in file returns early, without the refresh. Messages go through
 * show, which also stores the text in TextElements::MessageText before the box appears. The Word
 * buttons first check that a supported Word is present, and the Word 97 template routines follow
 * the same pattern with more outcomes.
 */
#include "desktop/InstallAddins.h"

#include "common/MessageBoxUnicode.h"
#include "common/NamedControl.h"
#include "common/TextElements.h"
#include "desktop/AddinInstallation.h"
#include "platform/Registry.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using AddinInstallation::Outcome;

namespace {

// Text group for this dialog's texts; the shared button captions come from the "Dialogs" group
// instead.
const QString Group = QStringLiteral("Dialog_InstallAddins");

QString text(const QString& key) {
    return TextElements::GetText(TextElements::CurrentMenuLanguage(), Group, key);
}

void show(const QString& message, int style, TextElements::MsgBoxTitleKind title) {
    // Leaves the last message shown in the shared MessageText.
    TextElements::MessageText() = message;
    MessageBoxUnicode::MsgBoxW(message, style,
                               TextElements::GetMsgBoxTitle(title, TextElements::CurrentMenuLanguage()));
}

void showKey(const QString& key, int style, TextElements::MsgBoxTitleKind title) {
    show(text(key), style, title);
}

// A success text, two CR and what the user has to do next.
void showSuccess(const QString& key, const QString& launchKey, int style,
                 TextElements::MsgBoxTitleKind title) {
    show(text(key) + QStringLiteral("\r\r") + text(launchKey), style, title);
}

// Icon styles passed to MsgBoxW; every failure message uses the exclamation style.
constexpr int Warning = MessageBoxUnicode::Exclamation;
constexpr int Information = MessageBoxUnicode::Information;

// The add-in is registered but cannot find the program: a failure all the same.
void showProgramFolderNotRecorded() {
    // The {v1} placeholder takes the recorded program folder in the platform's separators, so A/B
    // is shown as A\B on Windows.
    show(text(QStringLiteral("ProgramFolderNotRecorded"))
             .replace(QStringLiteral("{v1}"), QDir::toNativeSeparators(Registry::Folder())),
         Warning, TextElements::TitleError);
}

// A frame with a status line and two buttons below it.
QGroupBox* frame(QGroupBox* box, QLabel* statusLabel, QLabel* status, QPushButton* install,
                 QPushButton* uninstall) {
    // The status caption keeps its natural width and the status text stretches to fill the row.
    auto* statusLine = new QHBoxLayout;
    statusLine->addWidget(statusLabel);
    statusLine->addWidget(status, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(install);
    buttons->addWidget(uninstall);
    auto* layout = new QVBoxLayout(box);
    layout->addLayout(statusLine);
    layout->addLayout(buttons);
    return box;
}

} // namespace

// Controls inside a frame are looked up as that frame's children, so each frame must be
// initialized before them; the header declares the frames first, which fixes that order.
InstallAddins::InstallAddins(DialogHost* host, QWidget* parent)
    : DialogBase(QStringLiteral("InstallAddins"), QStringLiteral("Dialog_InstallAddins"), host, parent),
      Frame_Word(NamedControl<QGroupBox>(this, "Frame_Word")),
      Label_StatusWordL(NamedControl<QLabel>(Frame_Word, "Label_StatusWordL")),
      Label_StatusWord(NamedControl<QLabel>(Frame_Word, "Label_StatusWord")),
      CommandButton_InstallWord(NamedControl<QPushButton>(Frame_Word, "CommandButton_InstallWord")),
      CommandButton_UninstallWord(NamedControl<QPushButton>(Frame_Word, "CommandButton_UninstallWord")),
      Frame_InternetExplorer(NamedControl<QGroupBox>(this, "Frame_InternetExplorer")),
      Label_StatusIEL(NamedControl<QLabel>(Frame_InternetExplorer, "Label_StatusIEL")),
      Label_StatusIE(NamedControl<QLabel>(Frame_InternetExplorer, "Label_StatusIE")),
      CommandButton_InstallIE(NamedControl<QPushButton>(Frame_InternetExplorer, "CommandButton_InstallIE")),
      CommandButton_UninstallIE(
          NamedControl<QPushButton>(Frame_InternetExplorer, "CommandButton_UninstallIE")),
      CommandButton_Close(NamedControl<QPushButton>(this, "CommandButton_Close")),
      CommandButton_Help(NamedControl<QPushButton>(this, "CommandButton_Help")) {
    // frame only builds the layouts, so its return value is not needed here.
    frame(Frame_Word, Label_StatusWordL, Label_StatusWord, CommandButton_InstallWord,
          CommandButton_UninstallWord);
    frame(Frame_InternetExplorer, Label_StatusIEL, Label_StatusIE, CommandButton_InstallIE,
          CommandButton_UninstallIE);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CommandButton_Close);
    buttons->addWidget(CommandButton_Help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame_Word);
    layout->addWidget(Frame_InternetExplorer);
    layout->addLayout(buttons);
    // The dialog's size is fixed to the layout's size hint.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    CommandButton_Close->setDefault(true);

    connect(CommandButton_InstallIE, &QPushButton::clicked, this,
            &InstallAddins::CommandButton_InstallIE_Click);
    connect(CommandButton_UninstallIE, &QPushButton::clicked, this,
            &InstallAddins::CommandButton_UninstallIE_Click);
    connect(CommandButton_InstallWord, &QPushButton::clicked, this,
            &InstallAddins::CommandButton_InstallWord_Click);
    connect(CommandButton_UninstallWord, &QPushButton::clicked, this,
            &InstallAddins::CommandButton_UninstallWord_Click);
    connect(CommandButton_Close, &QPushButton::clicked, this, &InstallAddins::CommandButton_Close_Click);
    connect(CommandButton_Help, &QPushButton::clicked, this, &InstallAddins::CommandButton_Help_Click);

    const QString dialogs = QStringLiteral("Dialogs");
    // The status texts and the browser section's status caption have no rows. The
    // ShowInstallStatus methods set the status texts, and ChangeLang copies the Word caption to
    // the browser one.
    SetCaptionRows({
        {this, Group, QStringLiteral("Title_InstallAddins")},
        {Frame_Word, Group, QStringLiteral("Frame_WordToolbar")},
        {Label_StatusWordL, Group, QStringLiteral("Label_Status")},
        {CommandButton_InstallWord, Group, QStringLiteral("Button_InstallWord")},
        {CommandButton_UninstallWord, Group, QStringLiteral("Button_UninstallWord")},
        {Frame_InternetExplorer, Group, QStringLiteral("Frame_IEToolbar")},
        {CommandButton_InstallIE, Group, QStringLiteral("Button_InstallIE")},
        {CommandButton_UninstallIE, Group, QStringLiteral("Button_UninstallIE")},
        {CommandButton_Close, dialogs, QStringLiteral("Button_Close")},
        {CommandButton_Help, dialogs, QStringLiteral("Button_Help")},
    });
    FinishControls();
    // Fills both status lines once the captions are in place.
    UserForm_Initialize();
}

void InstallAddins::UserForm_Initialize() {
    ShowInstallStatusWord();
    ShowInstallStatusIE();
}

void InstallAddins::ChangeLang(int& language) {
    // The base call renews the captioned controls first, so the copy below takes the Word status
    // caption in the new language.
    DialogBase::ChangeLang(language);
    SetCaption(Label_StatusIEL, Label_StatusWordL->text());
}

void InstallAddins::ShowInstallStatusIE() {
    // The Installed or NotInstalled text of the current language, chosen from a fresh
    // AddinInstallation check on each call.
    SetCaption(Label_StatusIE, text(AddinInstallation::ToolbarInstalled() ? QStringLiteral("Installed")
                                                                          : QStringLiteral("NotInstalled")));
}

void InstallAddins::ShowInstallStatusWord() {
    SetCaption(Label_StatusWord,
               text(AddinInstallation::WordAddinInstalled() ? QStringLiteral("Installed")
                                                            : QStringLiteral("NotInstalled")));
}

void InstallAddins::CommandButton_InstallIE_Click() {
    // FileMissing returns before the status refresh. ProgramFolderNotRecorded still refreshes
    // after its message, like success and the generic failure.
    switch (AddinInstallation::InstallToolbar()) {
    case Outcome::FileMissing:
        showKey(QStringLiteral("AddinNotFound"), Warning, TextElements::TitleError);
        return;
    case Outcome::ProgramFolderNotRecorded:
        showProgramFolderNotRecorded();
        break;
    case Outcome::Done:
        showSuccess(QStringLiteral("InstallSuccess"), QStringLiteral("LaunchIEAndActivate"), Information,
                    TextElements::TitleInfo);
        break;
    // Any other outcome is reported as a generic install failure.
    default:
        showKey(QStringLiteral("InstallFailure"), Warning, TextElements::TitleError);
        break;
    }
    ShowInstallStatusIE();
}

void InstallAddins::CommandButton_UninstallIE_Click() {
    // Removal has no program-folder case; any outcome other than FileMissing and Done falls into
    // the generic failure.
    switch (AddinInstallation::UninstallToolbar()) {
    case Outcome::FileMissing:
        showKey(QStringLiteral("AddinNotFound"), Warning, TextElements::TitleError);
        return;
    case Outcome::Done:
        showSuccess(QStringLiteral("UninstallSuccess"), QStringLiteral("LaunchIE"), Information,
                    TextElements::TitleInfo);
        break;
    default:
        showKey(QStringLiteral("UninstallFailure"), Warning, TextElements::TitleError);
        break;
    }
    ShowInstallStatusIE();
}

void InstallAddins::CommandButton_InstallWord_Click() {
    // Both Word buttons stop here when no supported Word version is found, before the library
    // registration is touched.
    if (!AddinInstallation::WordInstalled()) {
        showKey(QStringLiteral("OnlyWord2000"), Warning, TextElements::TitleError);
        return;
    }
    InstallWordDLL();
}

void InstallAddins::CommandButton_UninstallWord_Click() {
    if (!AddinInstallation::WordInstalled()) {
        showKey(QStringLiteral("OnlyWord2000"), Warning, TextElements::TitleError);
        return;
    }
    UnInstallWordDLL();
}

void InstallAddins::InstallWordDLL() {
    // true registers the library; UnInstallWordDLL passes false to unregister it.
    switch (AddinInstallation::RegisterWordLibrary(true)) {
    case Outcome::FileMissing:
        showKey(QStringLiteral("AddinNotFound"), Warning, TextElements::TitleError);
        return;
    case Outcome::ProgramFolderNotRecorded:
        showProgramFolderNotRecorded();
        break;
    case Outcome::Done:
        showSuccess(QStringLiteral("InstallSuccess"), QStringLiteral("LaunchWord"), Information,
                    TextElements::TitleInfo);
        break;
    default:
        showKey(QStringLiteral("InstallFailure"), Warning, TextElements::TitleError);
        break;
    }
    ShowInstallStatusWord();
}

void InstallAddins::UnInstallWordDLL() {
    // Both outcomes carry the warning icon under the information title.
    switch (AddinInstallation::RegisterWordLibrary(false)) {
    case Outcome::FileMissing:
        showKey(QStringLiteral("AddinNotFound"), Warning, TextElements::TitleError);
        return;
    case Outcome::Done:
        showSuccess(QStringLiteral("UninstallSuccess"), QStringLiteral("LaunchWord"), Warning,
                    TextElements::TitleInfo);
        break;
    default:
        showKey(QStringLiteral("UninstallFailure"), Warning, TextElements::TitleInfo);
        break;
    }
    ShowInstallStatusWord();
}

void InstallAddins::InstallWord97DOT() {
    // NoStartupFolder, FileMissing and TemplateInUse return with the status untouched.
    // ProgramFolderNotRecorded, Done and every other failure refresh it.
    switch (AddinInstallation::InstallWord97Template()) {
    case Outcome::NoStartupFolder:
        showKey(QStringLiteral("WordNotInstalled"), Warning, TextElements::TitleError);
        return;
    case Outcome::FileMissing:
        showKey(QStringLiteral("AddinNotFound"), Warning, TextElements::TitleError);
        return;
    case Outcome::TemplateInUse:
        showKey(QStringLiteral("WordAddinActive"), Warning, TextElements::TitleError);
        return;
    case Outcome::ProgramFolderNotRecorded:
        showProgramFolderNotRecorded();
        break;
    case Outcome::Done:
        showSuccess(QStringLiteral("InstallSuccess"), QStringLiteral("LaunchWord"), Information,
                    TextElements::TitleInfo);
        break;
    default:
        showKey(QStringLiteral("InstallFailure"), Warning, TextElements::TitleError);
        break;
    }
    ShowInstallStatusWord();
}

void InstallAddins::UninstallWord97DOT() {
    // Here only Done refreshes the status, and any outcome not named, not only an active template,
    // shows the WordAddinActive text.
    switch (AddinInstallation::UninstallWord97Template()) {
    case Outcome::NoStartupFolder:
        showKey(QStringLiteral("WordNotInstalled"), Warning, TextElements::TitleError);
        break;
    case Outcome::NoTemplate:
        showKey(QStringLiteral("DOTNotInstalled"), Warning, TextElements::TitleError);
        break;
    case Outcome::Done:
        showSuccess(QStringLiteral("UninstallSuccess"), QStringLiteral("LaunchWord"), Warning,
                    TextElements::TitleError);
        ShowInstallStatusWord();
        break;
    default:
        showKey(QStringLiteral("WordAddinActive"), Warning, TextElements::TitleError);
        break;
    }
}

void InstallAddins::CommandButton_Close_Click() {
    // Close ends the dialog with a rejected result; nothing installed or removed here is undone.
    reject();
}
