#include "desktop/ExtProgSelect.h"

#include "common/ListChoice.h"
#include "common/MessageBoxUnicode.h"
#include "common/NamedControl.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "desktop/ProgramListBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString Group = QStringLiteral("Dialog_SelectExternalProgram");

// The built-in catalogue: program names separated by "|". This edition ships none.
const QString Catalogue;

} // namespace

ExtProgSelect::ExtProgSelect(DialogHost* host, QWidget* parent)
    : DialogBase(QStringLiteral("ExtProgSelect"), QStringLiteral("Dialog_SelectExternalProgram"), host,
                 parent),
      Label_Programs(NamedControl<QLabel>(this, "Label_Programs")),
      ListBox_Programs(NamedControl<QListWidget>(this, "ListBox_Programs")),
      CommandButton_Edit(NamedControl<QPushButton>(this, "CommandButton_Edit")),
      CommandButton_New(NamedControl<QPushButton>(this, "CommandButton_New")),
      CommandButton_Remove(NamedControl<QPushButton>(this, "CommandButton_Remove")),
      CommandButton_OK(NamedControl<QPushButton>(this, "CommandButton_OK")),
      CommandButton_Cancel(NamedControl<QPushButton>(this, "CommandButton_Cancel")),
      CommandButton_Help(NamedControl<QPushButton>(this, "CommandButton_Help")) {
    auto* side = new QVBoxLayout;
    side->addWidget(CommandButton_OK);
    side->addWidget(CommandButton_Edit);
    side->addWidget(CommandButton_New);
    side->addWidget(CommandButton_Remove);
    side->addStretch();
    side->addWidget(CommandButton_Cancel);
    side->addWidget(CommandButton_Help);
    auto* list = new QVBoxLayout;
    list->addWidget(Label_Programs);
    list->addWidget(ListBox_Programs);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(list, 1);
    layout->addLayout(side);
    setMinimumWidth(400);

    ListChoice::EnableWhileChosen(ListBox_Programs, {CommandButton_OK});
    connect(CommandButton_OK, &QPushButton::clicked, this, &ExtProgSelect::CommandButton_OK_Click);
    connect(CommandButton_Cancel, &QPushButton::clicked, this, &ExtProgSelect::CommandButton_Cancel_Click);
    connect(CommandButton_Help, &QPushButton::clicked, this, &ExtProgSelect::CommandButton_Help_Click);

    const QString dialogs = QStringLiteral("Dialogs");
    SetCaptionRows({
        {this, Group, QStringLiteral("Caption")},
        {Label_Programs, Group, QStringLiteral("Label_AvailablePrograms")},
        {CommandButton_Edit, Group, QStringLiteral("Button_Edit")},
        {CommandButton_New, Group, QStringLiteral("Button_AddNew")},
        {CommandButton_Cancel, dialogs, QStringLiteral("Button_Cancel")},
        {CommandButton_OK, dialogs, QStringLiteral("Button_Select")},
        {CommandButton_Help, dialogs, QStringLiteral("Button_Help")},
        {CommandButton_Remove, dialogs, QStringLiteral("Button_Delete")},
    });
    FinishControls();
}

void ExtProgSelect::FirstActivation() {
    // 150 points.
    ListBox_Programs->setFixedHeight(logicalDpiY() * 150 / 72);
    CommandButton_Edit->hide();
    CommandButton_New->hide();
    CommandButton_Remove->hide();
    const QString separator = QStringLiteral("|");
    const int count = Variables::CountFields(Catalogue, separator);
    for (int i = 1; i <= count; ++i) {
        const QString entry = Variables::GetField(Catalogue, i, separator);
        if (entry.isEmpty())
            break;
        ListBox_Programs->addItem(entry);
    }
}

bool ExtProgSelect::ProgramExists() const {
    const int chosen = ListChoice::ChosenRow(ListBox_Programs);
    if (chosen < 0 || ProgramList == nullptr)
        return false;
    const QString name = ListBox_Programs->item(chosen)->text();
    for (int row = 0; row < ProgramList->ListCount(); ++row)
        if (ProgramList->List(row, ProgramListBox::NameColumn) == name)
            return true;
    return false;
}

void ExtProgSelect::CommandButton_OK_Click() {
    if (ListBox_Programs->count() == 0 || ListChoice::ChosenRow(ListBox_Programs) < 0)
        return;
    // The catalogue names programs without their definitions, so there is nothing to
    // append; one that is listed already is only reported.
    if (ProgramExists()) {
        const int language = TextElements::CurrentMenuLanguage();
        TextElements::MessageText() =
            TextElements::GetText(language, Group, QStringLiteral("ProgramSelected."));
        MessageBoxUnicode::MsgBoxW(TextElements::MessageText(), MessageBoxUnicode::Information,
                                   TextElements::GetMsgBoxTitle(TextElements::TitleInfo, language));
    }
}

void ExtProgSelect::CommandButton_Cancel_Click() {
    reject();
}
