#include "desktop/ExternalProgs.h"

#include "common/ListChoice.h"
#include "common/MessageBoxUnicode.h"
#include "common/NamedControl.h"
#include "common/SettingsWrites.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "desktop/EditShortCut.h"
#include "desktop/ExtProgDefine.h"
#include "desktop/ExtProgSelect.h"
#include "desktop/ExternalProgramRecord.h"
#include "desktop/ProgramListBox.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString Group = QStringLiteral("Dialog_ExternalPrograms");

// Predefined programs can be added while the list is shorter than this.
constexpr int MaxPredefinedRows = 20;

bool isFixed(const ProgramListBox* list, int row) {
    return list->List(row, ProgramListBox::DefinitionColumn).startsWith(u'0');
}

} // namespace

ExternalProgs::ExternalProgs(DialogHost* host, QWidget* parent)
    : DialogBase(QStringLiteral("ExternalProgs"), QStringLiteral("Dialog_ExternalPrograms"), host, parent),
      Label_Name(NamedControl<QLabel>(this, "Label_Name")),
      Label_Shortcut(NamedControl<QLabel>(this, "Label_Shortcut")),
      ListBox_ExternalProgs(NamedControl<ProgramListBox>(this, "ListBox_ExternalProgs")),
      CommandButton_Shortcut(NamedControl<QPushButton>(this, "CommandButton_Shortcut")),
      CommandButton_Edit(NamedControl<QPushButton>(this, "CommandButton_Edit")),
      CommandButton_Add(NamedControl<QPushButton>(this, "CommandButton_Add")),
      CommandButton_Vordefinierte(NamedControl<QPushButton>(this, "CommandButton_Vordefinierte")),
      CommandButton_Remove(NamedControl<QPushButton>(this, "CommandButton_Remove")),
      CommandButton_OK(NamedControl<QPushButton>(this, "CommandButton_OK")),
      CommandButton_Cancel(NamedControl<QPushButton>(this, "CommandButton_Cancel")),
      CommandButton_Help(NamedControl<QPushButton>(this, "CommandButton_Help")) {
    CommandButton_OK->setText(QStringLiteral("OK"));

    auto* list = new QGridLayout;
    list->addWidget(Label_Name, 0, 0);
    list->addWidget(Label_Shortcut, 0, 1);
    list->addWidget(ListBox_ExternalProgs, 1, 0, 1, 2);
    list->setColumnStretch(0, 1);
    list->setColumnStretch(1, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(CommandButton_Shortcut);
    side->addWidget(CommandButton_Edit);
    side->addWidget(CommandButton_Add);
    side->addWidget(CommandButton_Vordefinierte);
    side->addWidget(CommandButton_Remove);
    side->addStretch();
    side->addWidget(CommandButton_OK);
    side->addWidget(CommandButton_Cancel);
    side->addWidget(CommandButton_Help);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(list, 1);
    layout->addLayout(side);
    resize(560, 320);

    // The commands on a program act on the one chosen, and are offered only while one is.
    ListChoice::EnableWhileChosen(ListBox_ExternalProgs,
                                  {CommandButton_Shortcut, CommandButton_Edit, CommandButton_Remove});
    connect(ListBox_ExternalProgs, &QTreeWidget::itemDoubleClicked, this,
            &ExternalProgs::ListBox_ExternalProgs_DblClick);
    connect(CommandButton_Shortcut, &QPushButton::clicked, this,
            &ExternalProgs::ListBox_ExternalProgs_DblClick);
    connect(CommandButton_Edit, &QPushButton::clicked, this, &ExternalProgs::CommandButton_Edit_Click);
    connect(CommandButton_Add, &QPushButton::clicked, this, &ExternalProgs::CommandButton_Add_Click);
    connect(CommandButton_Vordefinierte, &QPushButton::clicked, this,
            &ExternalProgs::CommandButton_Vordefinierte_Click);
    connect(CommandButton_Remove, &QPushButton::clicked, this, &ExternalProgs::CommandButton_Remove_Click);
    connect(CommandButton_OK, &QPushButton::clicked, this, &ExternalProgs::CommandButton_OK_Click);
    connect(CommandButton_Cancel, &QPushButton::clicked, this, &ExternalProgs::CommandButton_Cancel_Click);
    connect(CommandButton_Help, &QPushButton::clicked, this, &ExternalProgs::CommandButton_Help_Click);

    const QString dialogs = QStringLiteral("Dialogs");
    SetCaptionRows({
        {this, Group, QStringLiteral("Caption")},
        {CommandButton_Cancel, dialogs, QStringLiteral("Button_Cancel")},
        {CommandButton_Help, dialogs, QStringLiteral("Button_Help")},
        {Label_Name, Group, QStringLiteral("Label_Name")},
        {Label_Shortcut, Group, QStringLiteral("Label_Shortcut")},
        {CommandButton_Shortcut, Group, QStringLiteral("Button_Shortcut")},
        {CommandButton_Edit, Group, QStringLiteral("Button_Edit")},
        {CommandButton_Remove, Group, QStringLiteral("Button_Remove")},
        {CommandButton_Vordefinierte, Group, QStringLiteral("Button_AddPreDefined")},
        {CommandButton_Add, Group, QStringLiteral("Button_AddUserDefined")},
    });
    FinishControls();
    ExterneInitialisieren();
}

void ExternalProgs::ExterneInitialisieren() {
    ListBox_ExternalProgs->AddUserDefinedPrograms(TextElements::CurrentMenuLanguage());
}

void ExternalProgs::EditCurrShortcut(ProgramListBox* list, ProgramListBox* kalvetrinListe) {
    const int row = list->ListIndex();
    if (list->ListCount() == 0 || row < 0)
        return;
    auto* editor = new EditShortCut(Host(), this);
    editor->ListeÜbernehmen(kalvetrinListe);
    editor->TextBox_Command->setText(list->List(row, ProgramListBox::NameColumn));
    editor->TextBox_Old->setText(list->List(row, ProgramListBox::ShortcutTextColumn));
    editor->ShowModal();
}

void ExternalProgs::ListBox_ExternalProgs_DblClick() {
    EditCurrShortcut(ListBox_ExternalProgs, ListBox_ExternalProgs);
}

void ExternalProgs::CommandButton_Edit_Click() {
    EditExternalProgram(ListBox_ExternalProgs, 1);
}

void ExternalProgs::EditExternalProgram(ProgramListBox* list, quint8 programType) {
    const int row = list->ListIndex();
    if (list->ListCount() == 0 || row < 0)
        return;
    const int language = TextElements::CurrentMenuLanguage();
    if (isFixed(list, row)) {
        TextElements::MessageText() = TextElements::GetText(language, Group, QStringLiteral("NotEditable"));
        MessageBoxUnicode::MsgBoxW(TextElements::MessageText(), MessageBoxUnicode::Information,
                                   TextElements::GetMsgBoxTitle(TextElements::TitleInfo, language));
        return;
    }
    auto* definition = new ExtProgDefine(Host(), this);
    definition->TextBox_Name->setText(list->List(row, ProgramListBox::NameColumn));
    definition->ProgramType = programType;
    definition->ProgramList = list;
    definition->DefinitionOfCommand = list->List(row, ProgramListBox::DefinitionColumn);
    definition->ShowModal();
}

void ExternalProgs::CommandButton_Add_Click() {
    ListBox_ExternalProgs->SetListIndex(-1);
    auto* definition = new ExtProgDefine(Host(), this);
    definition->ProgramType = 1;
    definition->ProgramList = ListBox_ExternalProgs;
    definition->ShowModal();
}

void ExternalProgs::CommandButton_Vordefinierte_Click() {
    if (ListBox_ExternalProgs->ListCount() >= MaxPredefinedRows) {
        const int language = TextElements::CurrentMenuLanguage();
        TextElements::MessageText() = TextElements::GetText(language, Group, QStringLiteral("MaxNoExtDict"));
        MessageBoxUnicode::MsgBoxW(TextElements::MessageText(), MessageBoxUnicode::Information,
                                   TextElements::GetMsgBoxTitle(TextElements::TitleInfo, language));
        return;
    }
    auto* selection = new ExtProgSelect(Host(), this);
    selection->ProgramType = 1;
    selection->ProgramList = ListBox_ExternalProgs;
    selection->ShowModal();
}

void ExternalProgs::CommandButton_Remove_Click() {
    const int row = ListBox_ExternalProgs->ListIndex();
    if (ListBox_ExternalProgs->ListCount() == 0 || row < 0)
        return;
    const int language = TextElements::CurrentMenuLanguage();
    TextElements::MessageText() = TextElements::GetText(language, Group, QStringLiteral("DeleteProgram"));
    const int answer = MessageBoxUnicode::MsgBoxW(
        TextElements::MessageText(),
        MessageBoxUnicode::YesNoCancel | MessageBoxUnicode::Question | MessageBoxUnicode::DefaultButton2,
        TextElements::GetMsgBoxTitle(TextElements::TitleQuestion, language));
    MessageBoxUnicode::SetMessageAnswer(static_cast<qint16>(answer));
    if (answer == MessageBoxUnicode::IdYes)
        ListBox_ExternalProgs->RemoveItem(row);
}

bool ExternalProgs::SaveExternalPrograms() {
    using namespace ExternalProgramRecord;
    QString text;
    for (int row = 0; row < ListBox_ExternalProgs->ListCount(); ++row) {
        if (isFixed(ListBox_ExternalProgs, row))
            continue;
        // The separator goes by the row, not by what was written: a fixed first row
        // leaves a leading "|-|", which readers skip as an empty record.
        if (row > 0)
            text += RecordSeparator;
        text += ListBox_ExternalProgs->List(row, ProgramListBox::NameColumn) + FieldSeparator +
                ListBox_ExternalProgs->List(row, ProgramListBox::CodesColumn) + FieldSeparator +
                ListBox_ExternalProgs->List(row, ProgramListBox::DefinitionColumn);
    }
    return Variables::SaveSetting(QStringLiteral("General"), QStringLiteral("UserDefinedPrograms"), text);
}

void ExternalProgs::CommandButton_OK_Click() {
    if (!SettingsWrites::Note(SaveExternalPrograms()))
        return;
    accept();
}

void ExternalProgs::CommandButton_Cancel_Click() {
    reject();
}
