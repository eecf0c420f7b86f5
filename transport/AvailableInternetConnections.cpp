/*
 * A dialog that lists the available dial-up (RAS) connections, lets the user dial one, mark one as
 * standard and switch automatic dial-in and hang-up. The constructor builds the layout, wires the
 * controls and then runs UserForm_Initialize, which loads the saved settings, fills the list and
 * sets the texts. Each change to a setting goes through RAS and then makes the main window re-read
 * its RAS state. Dial stores the chosen name in RAS and accepts the dialog; every other way of
 * closing clears that name.
 */
#include "transport/AvailableInternetConnections.h"

#include "common/Help.h"
#include "common/ListChoice.h"
#include "common/NamedControl.h"
#include "common/SettingsWrites.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "platform/VirtualKeys.h"
#include "transport/RAS.h"
#include "transport/TrevaMainInterface.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// All settings this dialog reads or writes are kept under this one section.
const QString Section = QStringLiteral("RAS");
const QString HelpName = QStringLiteral("Dialog_AvailableRAS");

} // namespace

AvailableInternetConnections::AvailableInternetConnections(TrevaMainInterface* mainWindow, QWidget* parent)
    : QDialog(parent), Label_AvailableRAS(NamedControl<QLabel>(this, "Label_AvailableRAS")),
      ListBox_AvailableRAS(NamedControl<QListWidget>(this, "ListBox_AvailableRAS")),
      CommandButton_Dial(NamedControl<QPushButton>(this, "CommandButton_Dial")),
      CommandButton_DefineAsStandard(NamedControl<QPushButton>(this, "CommandButton_DefineAsStandard")),
      CheckBox_AutoDialIn(NamedControl<QCheckBox>(this, "CheckBox_AutoDialIn")),
      CheckBox_AutoHangUp(NamedControl<QCheckBox>(this, "CheckBox_AutoHangUp")),
      CommandButton_Cancel(NamedControl<QPushButton>(this, "CommandButton_Cancel")),
      CommandButton_Help(NamedControl<QPushButton>(this, "CommandButton_Help")), m_mainWindow(mainWindow) {
    setObjectName(QStringLiteral("AvailableInternetConnections"));
    // Only one entry can be chosen, since Dial and Define as Standard each act on a single
    // connection.
    ListBox_AvailableRAS->setSelectionMode(QAbstractItemView::SingleSelection);
    // As the default button, Dial is what Enter triggers.
    CommandButton_Dial->setDefault(true);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(CommandButton_Dial);
    buttons->addWidget(CommandButton_DefineAsStandard);
    buttons->addStretch();
    buttons->addWidget(CommandButton_Cancel);
    buttons->addWidget(CommandButton_Help);
    auto* layout = new QGridLayout(this);
    layout->addWidget(Label_AvailableRAS, 0, 0);
    layout->addWidget(ListBox_AvailableRAS, 1, 0);
    layout->addLayout(buttons, 1, 1);
    layout->addWidget(CheckBox_AutoDialIn, 2, 0, 1, 2);
    layout->addWidget(CheckBox_AutoHangUp, 3, 0, 1, 2);

    // The check boxes act on every change of their value, also the one made when
    // the dialog opens, as the settings page's boxes do.
    connect(CheckBox_AutoDialIn, &QCheckBox::toggled, this,
            &AvailableInternetConnections::CheckBox_AutoDialIn_Click);
    connect(CheckBox_AutoHangUp, &QCheckBox::toggled, this,
            &AvailableInternetConnections::CheckBox_AutoHangUp_Click);
    connect(CommandButton_DefineAsStandard, &QPushButton::clicked, this,
            &AvailableInternetConnections::CommandButton_DefineAsStandard_Click);
    connect(CommandButton_Dial, &QPushButton::clicked, this,
            &AvailableInternetConnections::CommandButton_Dial_Click);
    // A double click dials the same way the button does, with the same checks on the chosen row.
    connect(ListBox_AvailableRAS, &QListWidget::itemDoubleClicked, this,
            &AvailableInternetConnections::CommandButton_Dial_Click);
    // Both act on the entry chosen, and are offered only while there is one.
    ListChoice::EnableWhileChosen(ListBox_AvailableRAS, {CommandButton_Dial, CommandButton_DefineAsStandard});
    connect(CommandButton_Cancel, &QPushButton::clicked, this,
            &AvailableInternetConnections::CommandButton_Cancel_Click);
    connect(CommandButton_Help, &QPushButton::clicked, this,
            &AvailableInternetConnections::CommandButton_Help_Click);
    // Key presses on the dialog go to CommonShortcuts with the code and shift state narrowed to 16
    // bits.
    VirtualKeys::ForwardKeyDowns(this, [this](int keyCode, int shift) {
        CommonShortcuts(static_cast<qint16>(keyCode), static_cast<qint16>(shift));
    });

    UserForm_Initialize();
}

void AvailableInternetConnections::UserForm_Initialize() {
    // With nothing saved, the defaults leave auto dial-in off and auto hang-up on; any stored text
    // that is not a number converts to 0 and leaves the box unchecked.
    CheckBox_AutoDialIn->setChecked(Variables::GetSetting(Variables::SettingInteger, Section,
                                                          QStringLiteral("AutoDialIn"), QStringLiteral("0"))
                                        .toInt() != 0);
    CheckBox_AutoHangUp->setChecked(Variables::GetSetting(Variables::SettingInteger, Section,
                                                          QStringLiteral("AutoHangUp"), QStringLiteral("1"))
                                        .toInt() != 0);
    // The standard name has to be set before the list is filled, because ListRASEntries receives
    // it as an argument.
    RAS::SetStandardRASName(
        Variables::GetSetting(Variables::SettingText, Section, QStringLiteral("StandardRAS"), QString())
            .toString());
    RAS::ListRASEntries(ListBox_AvailableRAS, RAS::StandardRASName());
    // Copied into a local because ChangeLang takes a non-const reference.
    int language = TextElements::CurrentMenuLanguage();
    ChangeLang(language);
}

// Only reads the language; window, label, button and check-box texts come from the dialog's own
// group, while Cancel and Help use the shared "Dialogs" group.
void AvailableInternetConnections::ChangeLang(int& language) {
    const auto text = [language](const QString& group, const QString& key) {
        return TextElements::GetText(language, group, key);
    };
    const QString group = QStringLiteral("Dialog_AvailableRAS");
    setWindowTitle(text(group, QStringLiteral("Title_Connect")));
    Label_AvailableRAS->setText(text(group, QStringLiteral("Label_AvailableRAS")));
    CommandButton_Dial->setText(text(group, QStringLiteral("Button_Dial")));
    CommandButton_DefineAsStandard->setText(text(group, QStringLiteral("Button_DefineAsStandard")));
    CheckBox_AutoDialIn->setText(text(group, QStringLiteral("CheckBox_AutoDialIn")));
    CheckBox_AutoHangUp->setText(text(group, QStringLiteral("CheckBox_AutoHangUp")));
    CommandButton_Cancel->setText(text(QStringLiteral("Dialogs"), QStringLiteral("Button_Cancel")));
    CommandButton_Help->setText(text(QStringLiteral("Dialogs"), QStringLiteral("Button_Help")));
}

// Only F1 is handled, and it opens help whatever the shift state.
void AvailableInternetConnections::CommonShortcuts(qint16 keyCode, qint16 shift) {
    Q_UNUSED(shift);
    if (keyCode == VirtualKeys::F1)
        CommandButton_Help_Click();
}

// Without a main window, a setting change is applied in RAS but nothing else is refreshed.
void AvailableInternetConnections::refreshMainWindow() {
    if (m_mainWindow)
        m_mainWindow->InitializeRAS();
}

void AvailableInternetConnections::CheckBox_AutoDialIn_Click() {
    RAS::SetAutoDialIn(CheckBox_AutoDialIn);
    refreshMainWindow();
}

void AvailableInternetConnections::CheckBox_AutoHangUp_Click() {
    RAS::SetAutoHangUp(CheckBox_AutoHangUp);
    refreshMainWindow();
}

void AvailableInternetConnections::CommandButton_DefineAsStandard_Click() {
    RAS::DefineStandardRAS(ListBox_AvailableRAS);
    refreshMainWindow();
}

void AvailableInternetConnections::CommandButton_Dial_Click() {
    const int chosen = ListChoice::ChosenRow(ListBox_AvailableRAS);
    // With an empty list or no chosen row, the click does nothing and the dialog stays open.
    if (ListBox_AvailableRAS->count() == 0 || chosen < 0)
        return;
    const QListWidgetItem* selected = ListBox_AvailableRAS->item(chosen);
    if (selected->text().isEmpty())
        return;
    // The text shown may carry the standard mark, so it is stripped before the name is stored.
    // That name is then saved as LastRAS.
    RAS::SetSelectedRAS(QString(selected->text()).remove(RAS::StandardMark()));
    SettingsWrites::Note(Variables::SaveSetting(Section, QStringLiteral("LastRAS"), RAS::SelectedRAS()));
    accept();
}

void AvailableInternetConnections::CommandButton_Cancel_Click() {
    reject();
}

// Overrides QDialog::reject, which the Escape key and closing the window also call, so every one
// of these routes clears the selection.
void AvailableInternetConnections::reject() {
    // Only Dial leads to dialling, however else the dialog closes.
    RAS::SetSelectedRAS(QString());
    QDialog::reject();
}

void AvailableInternetConnections::CommandButton_Help_Click() {
    Help::ShowHelpTopic(TextElements::CurrentMenuLanguage(), HelpName);
}

void AvailableInternetConnections::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    UserForm_Resize();
}

// Runs on every resize and only tells the main window that this dialog is the current one.
void AvailableInternetConnections::UserForm_Resize() {
    if (m_mainWindow)
        m_mainWindow->SetCurrentDialogName(QStringLiteral("AvailableInternetConnections"));
}
