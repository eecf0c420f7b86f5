/*
 * Asks which downloaded questions to remove and hands the choice to the window through
 * `ClearDownloadedQuestionsList`. The constructor finds the controls by name, lays them out and
 * wires the three options so that the two check boxes are enabled only while "clear selected" is
 * chosen. On the first show, the stored choice is read from "Clear0" or "Clear1", depending on
 * `Mode`, so `Mode` must be set before the dialog is shown. OK saves the choice, asks the window
 * to clear and closes; Cancel closes without saving anything.
 */
#include "dialogs/ClearDownloadedQues.h"

#include "common/NamedControl.h"
#include "common/SettingsWrites.h"
#include "common/Variables.h"
#include "dialogs/DownloadDialogsWindow.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString Group = QStringLiteral("Dialog_Clear");

// The options are stored as the words "True" or "False", while the check boxes are stored as "1"
// or "0".
QString TrueFalse(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

ClearDownloadedQues::ClearDownloadedQues(DownloadDialogsWindow* window, DialogHost* host, QWidget* parent)
    : DialogBase(QStringLiteral("ClearDownloadedQues"), QStringLiteral("Dialog_Clear"), host, parent),
      Frame_Options(NamedControl<QGroupBox>(this, "Frame_Options")),
      OptionButton_ClearAll(NamedControl<QRadioButton>(Frame_Options, "OptionButton_ClearAll")),
      OptionButton_ClearSelected(NamedControl<QRadioButton>(Frame_Options, "OptionButton_ClearSelected")),
      OptionButton_DoNotClear(NamedControl<QRadioButton>(Frame_Options, "OptionButton_DoNotClear")),
      CheckBox_Unanswered(NamedControl<QCheckBox>(Frame_Options, "CheckBox_Unanswered")),
      CheckBox_PartlyAnswered(NamedControl<QCheckBox>(Frame_Options, "CheckBox_PartlyAnswered")),
      CommandButton_OK(NamedControl<QPushButton>(this, "CommandButton_OK")),
      CommandButton_Cancel(NamedControl<QPushButton>(this, "CommandButton_Cancel")),
      CommandButton_Help(NamedControl<QPushButton>(this, "CommandButton_Help")), m_window(window) {
    // Enter in the dialog confirms with OK.
    CommandButton_OK->setDefault(true);

    auto* options = new QVBoxLayout(Frame_Options);
    options->addWidget(OptionButton_DoNotClear);
    options->addWidget(OptionButton_ClearAll);
    options->addWidget(OptionButton_ClearSelected);
    // The two check boxes are indented 20 pixels below the options because they only qualify the
    // "clear selected" choice.
    for (QCheckBox* box : {CheckBox_Unanswered, CheckBox_PartlyAnswered}) {
        auto* indented = new QHBoxLayout;
        indented->addSpacing(20);
        indented->addWidget(box);
        options->addLayout(indented);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CommandButton_OK);
    buttons->addWidget(CommandButton_Cancel);
    buttons->addWidget(CommandButton_Help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame_Options);
    layout->addLayout(buttons);

    // Each option's `toggled` signal runs `AdaptCheckBoxes`, which reads the current state, so it
    // does not matter whether the signal comes from the button turned on or the one turned off.
    for (QRadioButton* option : {OptionButton_ClearAll, OptionButton_ClearSelected, OptionButton_DoNotClear})
        connect(option, &QRadioButton::toggled, this, &ClearDownloadedQues::AdaptCheckBoxes);
    connect(CommandButton_OK, &QPushButton::clicked, this, &ClearDownloadedQues::CommandButton_OK_Click);
    connect(CommandButton_Cancel, &QPushButton::clicked, this,
            &ClearDownloadedQues::CommandButton_Cancel_Click);
    connect(CommandButton_Help, &QPushButton::clicked, this, &ClearDownloadedQues::CommandButton_Help_Click);

    const QString dialogs = QStringLiteral("Dialogs");
    // Each row pairs a control with the text group and key of its caption: texts of this dialog
    // come from `Group`, the shared buttons from "Dialogs".
    SetCaptionRows({
        {this, Group, QStringLiteral("Title_ClearList")},
        {CommandButton_Cancel, dialogs, QStringLiteral("Button_Cancel")},
        {CommandButton_Help, dialogs, QStringLiteral("Button_Help")},
        {CommandButton_OK, dialogs, QStringLiteral("Button_OK")},
        {Frame_Options, Group, QStringLiteral("Frame_Options")},
        {CheckBox_PartlyAnswered, Group, QStringLiteral("CheckBox_PartlyAnswered")},
        {CheckBox_Unanswered, Group, QStringLiteral("CheckBox_Unanswered")},
        {OptionButton_ClearAll, Group, QStringLiteral("Option_ClearAll")},
        {OptionButton_ClearSelected, Group, QStringLiteral("Option_ClearSelected")},
        {OptionButton_DoNotClear, Group, QStringLiteral("Option_DoNotClear")},
    });
    FinishControls();
}

// `Mode` 0 uses "Clear0" and any other value uses "Clear1", so each situation keeps its own
// choice.
QString ClearDownloadedQues::Section() const {
    return Mode == 0 ? QStringLiteral("Clear0") : QStringLiteral("Clear1");
}

void ClearDownloadedQues::showEvent(QShowEvent* event) {
    // The stored choice is offered once, when the dialog comes up; coming back to it from
    // another window keeps what the member chose meanwhile.
    if (!m_filled) {
        m_filled = true;
        ReadSettings();
    }
    DialogBase::showEvent(event);
}

void ClearDownloadedQues::ReadSettings() {
    const QString section = Section();
    // `option` reads a stored boolean and `box` a stored integer (non-zero is set); the text given
    // is used when nothing is stored.
    const auto option = [&section](const char* key, const char* defaultText) {
        return Variables::GetSetting(Variables::SettingBoolean, section, QString::fromLatin1(key),
                                     QString::fromLatin1(defaultText))
            .toBool();
    };
    const auto box = [&section](const char* key, const char* defaultText) {
        return Variables::GetSetting(Variables::SettingInteger, section, QString::fromLatin1(key),
                                     QString::fromLatin1(defaultText))
                   .toInt() != 0;
    };
    // A group of options holds one choice: the last stored one that is set wins.
    if (option("DoNotClear", "0"))
        OptionButton_DoNotClear->setChecked(true);
    // The options exclude each other, so a later set option wins. For example, if both DoNotClear
    // and ClearAll are stored as true, ClearAll ends up chosen.
    if (option("ClearAll", "0"))
        OptionButton_ClearAll->setChecked(true);
    // With nothing stored, only ClearSelected defaults to set, so it is the choice on a first run.
    if (option("ClearSelected", "1"))
        OptionButton_ClearSelected->setChecked(true);
    // This covers a stored ClearSelected of false with no other option set: one option is always
    // chosen.
    if (!OptionButton_DoNotClear->isChecked() && !OptionButton_ClearAll->isChecked())
        OptionButton_ClearSelected->setChecked(true);
    CheckBox_Unanswered->setChecked(box("Unanswered", "1"));
    // The partly-answered box is stored under the key "Answered" and is off by default, while
    // Unanswered is on by default.
    CheckBox_PartlyAnswered->setChecked(box("Answered", "0"));
    // From the answering page the keep option is hidden, and a stored DoNotClear falls back to
    // ClearSelected, so a hidden option is never the chosen one.
    if (Mode == 0) {
        OptionButton_DoNotClear->hide();
        if (OptionButton_DoNotClear->isChecked())
            OptionButton_ClearSelected->setChecked(true);
    }
    // `setChecked` emits `toggled` only when the state changes, so this call makes sure the boxes
    // match the loaded choice.
    AdaptCheckBoxes();
}

void ClearDownloadedQues::AdaptCheckBoxes() {
    const bool selected = OptionButton_ClearSelected->isChecked();
    CheckBox_Unanswered->setEnabled(selected);
    CheckBox_PartlyAnswered->setEnabled(selected);
}

void ClearDownloadedQues::SaveSettings() {
    // `writes` lives across all five saves, and each save's result is passed to
    // `SettingsWrites::Note`.
    const SettingsWrites::Action writes;
    const QString section = Section();
    SettingsWrites::Note(
        Variables::SaveSetting(section, "DoNotClear", TrueFalse(OptionButton_DoNotClear->isChecked())));
    SettingsWrites::Note(
        Variables::SaveSetting(section, "ClearAll", TrueFalse(OptionButton_ClearAll->isChecked())));
    SettingsWrites::Note(
        Variables::SaveSetting(section, "ClearSelected", TrueFalse(OptionButton_ClearSelected->isChecked())));
    SettingsWrites::Note(
        Variables::SaveSetting(section, "Answered", CheckBox_PartlyAnswered->isChecked() ? "1" : "0"));
    SettingsWrites::Note(
        Variables::SaveSetting(section, "Unanswered", CheckBox_Unanswered->isChecked() ? "1" : "0"));
}

void ClearDownloadedQues::CommandButton_OK_Click() {
    // The choice is saved first, so it is kept even when it is DoNotClear. ClearAll calls the
    // window with mode 1 and ignores the boxes; ClearSelected calls it with mode 2 and the two
    // boxes; DoNotClear calls nothing and only closes.
    SaveSettings();
    if (OptionButton_ClearAll->isChecked())
        m_window->ClearDownloadedQuestionsList(1, false, false);
    else if (OptionButton_ClearSelected->isChecked())
        m_window->ClearDownloadedQuestionsList(2, CheckBox_Unanswered->isChecked(),
                                               CheckBox_PartlyAnswered->isChecked());
    accept();
}

void ClearDownloadedQues::CommandButton_Cancel_Click() {
    // Cancel leaves the stored choice as it was.
    reject();
}
