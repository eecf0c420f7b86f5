/*
 * Lets the user start one of the user-defined external programs, either from the list or by its
 * keyboard shortcut. The constructor fills ListBox_ExternalProgs through ExterneInitialisieren.
 * Launch and a double-click both go to Execute, which passes the chosen row's definition and the
 * host to ExternalPrograms and then closes the dialog. Keys reaching CommonShortcuts go to
 * ExternalPrograms::LaunchByShortcut, except F1, which opens help.
 */
#include "desktop/ExtProgLaunch.h"

#include "common/ListChoice.h"
#include "common/NamedControl.h"
#include "common/TextElements.h"
#include "desktop/ExternalPrograms.h"
#include "desktop/ProgramListBox.h"
#include "platform/VirtualKeys.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString Group = QStringLiteral("Dialog_LaunchExternalProgram");

} // namespace

ExtProgLaunch::ExtProgLaunch(DialogHost* host, QWidget* parent)
    : DialogBase(QStringLiteral("ExtProgLaunch"), QStringLiteral("Dialog_LaunchExternalProgram"), host,
                 parent),
      Label_Name(NamedControl<QLabel>(this, "Label_Name")),
      Label_Shortcut(NamedControl<QLabel>(this, "Label_Shortcut")),
      ListBox_ExternalProgs(NamedControl<ProgramListBox>(this, "ListBox_ExternalProgs")),
      CommandButton_OK(NamedControl<QPushButton>(this, "CommandButton_OK")),
      CommandButton_Cancel(NamedControl<QPushButton>(this, "CommandButton_Cancel")),
      CommandButton_Help(NamedControl<QPushButton>(this, "CommandButton_Help")) {
    // The name and shortcut labels sit side by side in equal columns above the list, which spans
    // both.
    auto* list = new QGridLayout;
    list->addWidget(Label_Name, 0, 0);
    list->addWidget(Label_Shortcut, 0, 1);
    list->addWidget(ListBox_ExternalProgs, 1, 0, 1, 2);
    list->setColumnStretch(0, 1);
    list->setColumnStretch(1, 1);
    // The stretch puts Launch at the top and Cancel and Help at the bottom.
    auto* side = new QVBoxLayout;
    side->addWidget(CommandButton_OK);
    side->addStretch();
    side->addWidget(CommandButton_Cancel);
    side->addWidget(CommandButton_Help);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(list, 1);
    layout->addLayout(side);
    resize(480, 280);

    // Launch starts the program chosen, and is offered only while one is.
    ListChoice::EnableWhileChosen(ListBox_ExternalProgs, {CommandButton_OK});
    connect(CommandButton_OK, &QPushButton::clicked, this, &ExtProgLaunch::Execute);
    // A double-click launches at once, just as Launch does.
    connect(ListBox_ExternalProgs, &QTreeWidget::itemDoubleClicked, this, &ExtProgLaunch::Execute);
    connect(CommandButton_Cancel, &QPushButton::clicked, this, &ExtProgLaunch::CommandButton_Cancel_Click);
    connect(CommandButton_Help, &QPushButton::clicked, this, &ExtProgLaunch::CommandButton_Help_Click);

    const QString dialogs = QStringLiteral("Dialogs");
    SetCaptionRows({
        {this, Group, QStringLiteral("Caption")},
        {CommandButton_OK, Group, QStringLiteral("Button_Launch")},
        {CommandButton_Cancel, dialogs, QStringLiteral("Button_Cancel")},
        {CommandButton_Help, dialogs, QStringLiteral("Button_Help")},
        {Label_Name, Group, QStringLiteral("Label_Name")},
        {Label_Shortcut, Group, QStringLiteral("Label_Shortcut")},
    });
    FinishControls();
    ExterneInitialisieren();
}

void ExtProgLaunch::Execute() {
    const int row = ListBox_ExternalProgs->ListIndex();
    // Without a selection nothing starts and the dialog stays open.
    if (row < 0)
        return;
    ExternalPrograms::LaunchExternalProgram(
        ListBox_ExternalProgs->List(row, ProgramListBox::DefinitionColumn), Host());
    // Closes as accepted right after the launch call.
    accept();
}

void ExtProgLaunch::ExterneInitialisieren() {
    // The rows are built in the current menu language.
    ListBox_ExternalProgs->AddUserDefinedPrograms(TextElements::CurrentMenuLanguage());
}

void ExtProgLaunch::CommonShortcuts(qint16 keyCode, qint16 shift) {
    // F1 opens help here instead of being looked up as a shortcut.
    if (keyCode == VirtualKeys::F1) {
        CommandButton_Help_Click();
        return;
    }
    // Any other key, with its modifiers, goes to LaunchByShortcut together with the dialog's host.
    ExternalPrograms::LaunchByShortcut(keyCode, shift, Host());
}

void ExtProgLaunch::CommandButton_Cancel_Click() {
    reject();
}
