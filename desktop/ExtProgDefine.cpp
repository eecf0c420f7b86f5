/*
 * Edits one external program entry: its program file, a window-title text and a keystroke sequence
 * recorded in TextBox_Command. Two strings are kept side by side. One is the shown steps in
 * TextBox_Command, in the menu language. The other is m_recordedCommands, the keystrokes passed to
 * ExternalPrograms::StartProgram; recording, removing a step, choosing a preset and
 * FirstActivation all change both together. The opener sets ProgramList, and for an existing entry
 * TextBox_Name and DefinitionOfCommand, before first activation; OK checks the fields, and
 * StoreDefinition writes the joined definition into ProgramList.
 */
#include "desktop/ExtProgDefine.h"

#include "common/DialogBase.h"
#include "common/MessageBoxUnicode.h"
#include "common/NamedControl.h"
#include "common/Systemdialoge.h"
#include "common/TextElements.h"
#include "desktop/ExternalProgramRecord.h"
#include "desktop/ExternalPrograms.h"
#include "desktop/Keyboard.h"
#include "desktop/ProgramListBox.h"
#include "platform/UnbrokenRuns.h"
#include "platform/VirtualKeys.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace {

// Group of this dialog's texts, used for the captions and for the messages shown by showMessage.
const QString Group = QStringLiteral("Dialog_DefineExternalProgram");
const QString StepSeparator = QStringLiteral(";");

// Dictionary programs whose window title and keystrokes are known. Each step is a
// key with its modifiers, in any order, zeros last.
struct Preset {
    const char* Name;
    const char* WindowTitle;
    // Up to five steps of four values each; a preset with fewer steps leaves the remaining rows
    // zero-filled.
    qint16 Steps[5][4];
    // The stored keystroke sequence. Steps is used only to build the shown text, so both must
    // describe the same keys in the same order.
    const char* Sequence;
};

// InitPredefined adds the names in array order, so a combo box index is directly an index into
// this array.
constexpr Preset Presets[] = {
    {"Microsoft Bookshelf",
     "Microsoft Bookshelf",
     {{1024, 83, 0, 0}, {512, 86, 0, 0}, {13, 0, 0, 0}},
     "%s;^v;{Enter}"},
    {"Microsoft Encarta",
     "Microsoft Encarta",
     {{116, 0, 0, 0}, {512, 86, 0, 0}, {13, 0, 0, 0}},
     "{F5};^v;{Enter}"},
    {"Microsoft Quickshelf (Lexirom)",
     "LEXIROM",
     {{1024, 83, 0, 0}, {512, 86, 0, 0}, {13, 0, 0, 0}},
     "%s;^v;{Enter}"},
    {"Random House Webster's",
     "Random House Webster's",
     {{113, 0, 0, 0}, {36, 0, 0, 0}, {256, 512, 35, 0}, {46, 0, 0, 0}, {512, 86, 0, 0}},
     "{F2};{Home};^+{End};{DEL};^v"},
};

QString withStep(const QString& text, const QString& step) {
    // "" with step "a" gives "a"; "a" with step "b" gives "a;b".
    return text.isEmpty() ? step : text + StepSeparator + step;
}

} // namespace

ExtProgDefine::ExtProgDefine(DialogHost* host, QWidget* parent)
    : DialogBase(QStringLiteral("ExtProgDefine"), QStringLiteral("Dialog_DefineExternalProgram"), host,
                 parent),
      Label_Name(NamedControl<QLabel>(this, "Label_Name")),
      TextBox_Name(NamedControl<QLineEdit>(this, "TextBox_Name")),
      Frame_Settings(NamedControl<QGroupBox>(this, "Frame_Settings")),
      Label_Predefined(NamedControl<QLabel>(Frame_Settings, "Label_Predefined")),
      ComboBox_Predefined(NamedControl<QComboBox>(Frame_Settings, "ComboBox_Predefined")),
      Label_ProgramFile(NamedControl<QLabel>(Frame_Settings, "Label_ProgramFile")),
      TextBox_ProgramFile(NamedControl<QLineEdit>(Frame_Settings, "TextBox_ProgramFile")),
      CommandButton_Select(NamedControl<QPushButton>(Frame_Settings, "CommandButton_Select")),
      Label_ProgramNameInWindowTitle(NamedControl<QLabel>(Frame_Settings, "Label_ProgramNameInWindowTitle")),
      TextBox_ProgramNameInWindowTitle(
          NamedControl<QLineEdit>(Frame_Settings, "TextBox_ProgramNameInWindowTitle")),
      Label_Command(NamedControl<QLabel>(Frame_Settings, "Label_Command")),
      TextBox_Command(NamedControl<QPlainTextEdit>(Frame_Settings, "TextBox_Command")),
      CommandButton_Execute(NamedControl<QPushButton>(Frame_Settings, "CommandButton_Execute")),
      CommandButton_OK(NamedControl<QPushButton>(this, "CommandButton_OK")),
      CommandButton_Cancel(NamedControl<QPushButton>(this, "CommandButton_Cancel")),
      CommandButton_Help(NamedControl<QPushButton>(this, "CommandButton_Help")) {
    // The frame's caption is a design text, the same in every language.
    Frame_Settings->setTitle(QStringLiteral(" Externes Programm"));
    // Read-only so that only the key recorder changes the text; the box is four lines tall plus a
    // 12-pixel margin, with a scroll bar always shown for longer sequences.
    TextBox_Command->setReadOnly(true);
    TextBox_Command->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TextBox_Command->setFixedHeight(TextBox_Command->fontMetrics().lineSpacing() * 4 + 12);

    auto* settings = new QGridLayout(Frame_Settings);
    settings->addWidget(Label_Predefined, 0, 0);
    settings->addWidget(ComboBox_Predefined, 0, 1, 1, 2);
    settings->addWidget(Label_ProgramFile, 1, 0);
    settings->addWidget(TextBox_ProgramFile, 1, 1);
    settings->addWidget(CommandButton_Select, 1, 2);
    settings->addWidget(Label_ProgramNameInWindowTitle, 2, 0);
    settings->addWidget(TextBox_ProgramNameInWindowTitle, 2, 1, 1, 2);
    settings->addWidget(Label_Command, 3, 0, 1, 3);
    settings->addWidget(TextBox_Command, 4, 0, 1, 3);
    settings->addWidget(CommandButton_Execute, 5, 2);
    settings->setColumnStretch(1, 1);

    auto* name = new QHBoxLayout;
    name->addWidget(Label_Name);
    name->addWidget(TextBox_Name, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CommandButton_OK);
    buttons->addWidget(CommandButton_Cancel);
    buttons->addWidget(CommandButton_Help);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(name);
    layout->addWidget(Frame_Settings);
    layout->addLayout(buttons);
    setMinimumWidth(520);

    connect(TextBox_ProgramFile, &QLineEdit::textChanged, this, &ExtProgDefine::TextBox_ProgramFile_Change);
    connect(CommandButton_Select, &QPushButton::clicked, this, &ExtProgDefine::CommandButton_Select_Click);
    connect(CommandButton_Execute, &QPushButton::clicked, this, &ExtProgDefine::CommandButton_Execute_Click);
    connect(CommandButton_OK, &QPushButton::clicked, this, &ExtProgDefine::CommandButton_OK_Click);
    connect(CommandButton_Cancel, &QPushButton::clicked, this, &ExtProgDefine::CommandButton_Cancel_Click);
    connect(CommandButton_Help, &QPushButton::clicked, this, &ExtProgDefine::CommandButton_Help_Click);

    const QString dialogs = QStringLiteral("Dialogs");
    SetCaptionRows({
        {this, Group, QStringLiteral("Caption")},
        {Label_Name, Group, QStringLiteral("Label_Name")},
        {CommandButton_Execute, Group, QStringLiteral("Button_Execute")},
        {Label_ProgramFile, Group, QStringLiteral("Label_ProgramFile")},
        {Label_ProgramNameInWindowTitle, Group, QStringLiteral("Label_ProgramNameInWindowTitle")},
        {Label_Command, Group, QStringLiteral("Label_EnterKeyboardCommands")},
        {Label_Predefined, Group, QStringLiteral("Label_PreDefined")},
        {CommandButton_Cancel, dialogs, QStringLiteral("Button_Cancel")},
        {CommandButton_OK, dialogs, QStringLiteral("Button_OK")},
        {CommandButton_Help, dialogs, QStringLiteral("Button_Help")},
        {CommandButton_Select, dialogs, QStringLiteral("Button_Select")},
    });
    FinishControls();
    // After FinishControls: the recorder sees the field's keys before the dialog does.
    VirtualKeys::CaptureKeyDowns(TextBox_Command,
                                 [this](int keyCode, int shift) { TextBox_Command_KeyDown(keyCode, shift); });
    // Filled before the change handler is connected, so construction applies no preset.
    InitPredefined();
    connect(ComboBox_Predefined, &QComboBox::currentIndexChanged, this,
            &ExtProgDefine::ComboBox_Predefined_Change);
}

void ExtProgDefine::InitPredefined() {
    // Filling chooses nothing: no preset replaces what the user has until he picks one.
    const QSignalBlocker blocker(ComboBox_Predefined);
    // Clearing first lets a repeated call rebuild the list without duplicate names.
    ComboBox_Predefined->clear();
    for (const Preset& preset : Presets)
        ComboBox_Predefined->addItem(QLatin1String(preset.Name));
    // Index -1 shows no entry, so the user's first pick of any preset emits a change.
    ComboBox_Predefined->setCurrentIndex(-1);
}

void ExtProgDefine::FirstActivation() {
    // An empty name means a new entry: the fields start blank and DefinitionOfCommand is not read.
    if (TextBox_Name->text().isEmpty())
        return;
    const ExternalProgramRecord::Definition definition =
        ExternalProgramRecord::SplitDefinition(DefinitionOfCommand);
    TextBox_ProgramFile->setText(definition.ProgramFile);
    TextBox_ProgramNameInWindowTitle->setText(definition.WindowTitle);
    // The stored keystrokes and their shown text are taken separately from the definition, so both
    // stay exactly as saved.
    m_recordedCommands = definition.Commands;
    SetPlainTextWithinBounds(TextBox_Command, definition.CommandsDisplay);
}

void ExtProgDefine::ComboBox_Predefined_Change() {
    const int index = ComboBox_Predefined->currentIndex();
    // Guards against the -1 index that clearing or a blank selection produces.
    if (index < 0 || index >= int(std::size(Presets)))
        return;
    const Preset& preset = Presets[index];
    const int language = TextElements::CurrentMenuLanguage();
    QStringList display;
    // Rows that combine to code 0, such as the zero-filled ones, are left out of the shown text.
    for (const auto& step : preset.Steps) {
        const qint32 code = Keyboard::CombineShortcutCode(step[0], step[1], step[2], step[3]);
        if (code != 0)
            display << Keyboard::ShortcutText(code, language);
    }
    // A preset replaces the window title and the whole recorded sequence, but keeps the name and
    // program file.
    TextBox_ProgramNameInWindowTitle->setText(QLatin1String(preset.WindowTitle));
    TextBox_Command->setPlainText(display.join(StepSeparator));
    m_recordedCommands = QLatin1String(preset.Sequence);
}

void ExtProgDefine::TextBox_ProgramFile_Change() {
    // Keeps the path used by Execute and StoreDefinition equal to what is typed.
    m_programFilePath = TextBox_ProgramFile->text();
}

void ExtProgDefine::CommandButton_Select_Click() {
    // An empty result means the choice was cancelled, and nothing changes.
    const QString chosen = Systemdialoge::OpenFile(QStringLiteral("*|*"), QStringLiteral("/usr/bin"));
    if (chosen.isEmpty())
        return;
    m_programFilePath = chosen;
    // setText also fires TextBox_ProgramFile_Change, which stores the same path again; the tooltip
    // shows the full path.
    TextBox_ProgramFile->setText(chosen);
    TextBox_ProgramFile->setToolTip(PlainToolTip(chosen));
}

void ExtProgDefine::CommandButton_Execute_Click() {
    // Runs the program with the current, unsaved values, so the recorded sequence can be tried out
    // before OK.
    ExternalPrograms::StartProgram(m_programFilePath, TextBox_ProgramNameInWindowTitle->text(),
                                   m_recordedCommands);
}

void ExtProgDefine::TextBox_Command_KeyDown(int keyCode, int shift) {
    // F1 opens help and is never recorded.
    if (keyCode == VirtualKeys::F1) {
        CommandButton_Help_Click();
        return;
    }
    // Key code 8 pressed without Shift, Ctrl or Alt removes the last step. Once the shown text is
    // empty, the recorded steps are cleared completely, so no leftover step stays in
    // m_recordedCommands.
    if (keyCode == 8 &&
        (shift & (VirtualKeys::ShiftMask | VirtualKeys::CtrlMask | VirtualKeys::AltMask)) == 0) {
        const QString shown =
            Keyboard::WithoutLastStep(Keyboard::ShownSteps(ShownText::WholeText(TextBox_Command)));
        TextBox_Command->setPlainText(shown);
        m_recordedCommands = shown.isEmpty()
                                 ? QString()
                                 : Keyboard::WithoutLastStep(Keyboard::KeystrokeSteps(m_recordedCommands));
    }
    const Keyboard::KeyShortcut shortcut =
        Keyboard::ShortcutFromKeyEvent(static_cast<qint16>(keyCode), static_cast<qint16>(shift));
    // A key event with no keystroke form adds no step to either string.
    if (shortcut.Keys.isEmpty())
        return;
    const QString display = Keyboard::ShortcutText(shortcut.Code, TextElements::CurrentMenuLanguage());
    // Shown text and recorded steps each grow by one step: recorded "a" plus a new step "b" gives
    // "a;b".
    TextBox_Command->setPlainText(withStep(ShownText::WholeText(TextBox_Command), display));
    m_recordedCommands = withStep(m_recordedCommands, shortcut.Keys);
}

void ExtProgDefine::showMessage(const QString& key) {
    const int language = TextElements::CurrentMenuLanguage();
    // The text is placed in the shared MessageText before the box shows it.
    TextElements::MessageText() = TextElements::GetText(language, Group, key);
    MessageBoxUnicode::MsgBoxW(TextElements::MessageText(), MessageBoxUnicode::Exclamation,
                               TextElements::GetMsgBoxTitle(TextElements::TitleInfo, language));
}

void ExtProgDefine::CommandButton_OK_Click() {
    // The checks run in order: name, program file, then the separator. The first that fails shows
    // its message and leaves the dialog open; the window title may be empty.
    if (TextBox_Name->text().isEmpty()) {
        showMessage(QStringLiteral("NoNameDefined"));
        return;
    }
    if (TextBox_ProgramFile->text().isEmpty()) {
        showMessage(QStringLiteral("NoProgramDefined"));
        return;
    }
    // A "|" would split the stored record when it is read back, the entry and every one
    // after it then read wrongly.
    const QChar bar = u'|';
    if (TextBox_Name->text().contains(bar) || TextBox_ProgramFile->text().contains(bar) ||
        TextBox_ProgramNameInWindowTitle->text().contains(bar)) {
        showMessage(QStringLiteral("SeparatorInField"));
        return;
    }
    StoreDefinition();
}

void ExtProgDefine::StoreDefinition() {
    // Without a list there is nowhere to write, so the dialog neither stores the entry nor closes.
    if (ProgramList == nullptr)
        return;
    const QString name = TextBox_Name->text();
    const int selected = ProgramList->ListIndex();
    // Names are checked for uniqueness only when adding a row; with a row selected, that entry is
    // edited in place.
    if (selected < 0) {
        for (int row = 0; row < ProgramList->ListCount(); ++row) {
            if (ProgramList->List(row, ProgramListBox::NameColumn) == name) {
                showMessage(QStringLiteral("NameUsed"));
                return;
            }
        }
    }
    // Checks the stored path, which follows TextBox_ProgramFile, so a file removed after it was
    // chosen is caught here.
    if (!ExternalPrograms::ProgramFileExists(m_programFilePath)) {
        ExternalPrograms::ShowProgramDoesNotExist();
        return;
    }
    // Joined from program file, window title, recorded steps and shown steps, in that order.
    const QString definition = ExternalProgramRecord::JoinDefinition(
        {TextBox_ProgramFile->text(), TextBox_ProgramNameInWindowTitle->text(), m_recordedCommands,
         ShownText::WholeText(TextBox_Command)});
    if (selected < 0) {
        const int row = ProgramList->AddItem(name);
        // A new row gets every column from ShortcutTextColumn up to DefinitionColumn blank, so no
        // shortcut is assigned yet. It then receives the definition and becomes the selected row.
        for (int column = ProgramListBox::ShortcutTextColumn; column < ProgramListBox::DefinitionColumn;
             ++column)
            ProgramList->SetList(row, column, QString());
        ProgramList->SetList(row, ProgramListBox::DefinitionColumn, definition);
        ProgramList->SetListIndex(row);
    } else {
        // Editing keeps the row's shortcut columns and replaces only the name and the definition.
        ProgramList->SetList(selected, ProgramListBox::NameColumn, name);
        ProgramList->SetList(selected, ProgramListBox::DefinitionColumn, definition);
    }
    // The dialog closes as accepted only once the list holds the entry.
    accept();
}

void ExtProgDefine::CommandButton_Cancel_Click() {
    reject();
}
