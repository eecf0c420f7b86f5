/*
 * Shows the proxy settings of the section "RAS" in a dialog and writes them back only when OK is
 * pressed. The constructor lays out the named controls, wires the check box and buttons, sets the
 * captions and then loads the stored values through UserForm_Initialize. Loading UseProxy reaches
 * CheckBox_UseProxy_Click through the toggled connection. OK writes four settings and the stored
 * password, stays open when any write is refused, and otherwise hands the proxy read back from the
 * settings to the browser control before closing. Cancel closes without writing.
 */
#include "transport/ProxySettings.h"

#include "common/NamedControl.h"
#include "common/SettingsWrites.h"
#include "common/StoredCredentials.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "platform/BrowserControl.h"
#include "transport/Internet.h"
#include "transport/TrevaMainInterface.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The section the dial-up settings also use; every key this dialog reads or writes lives here.
const QString Section = QStringLiteral("RAS");

} // namespace

ProxySettings::ProxySettings(TrevaMainInterface* mainWindow, QWidget* parent)
    : DialogBase(QStringLiteral("ProxySettings"), QStringLiteral("Dialog_ProxySettings"), mainWindow, parent),
      CheckBox_UseProxy(NamedControl<QCheckBox>(this, "CheckBox_UseProxy")),
      Label_ProxyServer(NamedControl<QLabel>(this, "Label_ProxyServer")),
      TextBox_ProxyServer(NamedControl<QLineEdit>(this, "TextBox_ProxyServer")),
      Label_ProxyPort(NamedControl<QLabel>(this, "Label_ProxyPort")),
      TextBox_ProxyPort(NamedControl<QLineEdit>(this, "TextBox_ProxyPort")),
      Label_ProxyUserName(NamedControl<QLabel>(this, "Label_ProxyUserName")),
      TextBox_ProxyUserName(NamedControl<QLineEdit>(this, "TextBox_ProxyUserName")),
      Label_ProxyPassword(NamedControl<QLabel>(this, "Label_ProxyPassword")),
      TextBox_ProxyPassword(NamedControl<QLineEdit>(this, "TextBox_ProxyPassword")),
      CommandButton_OK(NamedControl<QPushButton>(this, "CommandButton_OK")),
      CommandButton_Cancel(NamedControl<QPushButton>(this, "CommandButton_Cancel")),
      CommandButton_Help(NamedControl<QPushButton>(this, "CommandButton_Help")) {
    // A password on the screen is a password anyone behind the user can read.
    TextBox_ProxyPassword->setEchoMode(QLineEdit::Password);
    // setChecked emits no toggled signal when the state does not change, so this direct call
    // matches the fields to the box when the stored UseProxy equals the box's starting state.
    CheckBox_UseProxy_Click();
    CommandButton_OK->setDefault(true);

    auto* fields = new QFormLayout;
    fields->addRow(Label_ProxyServer, TextBox_ProxyServer);
    fields->addRow(Label_ProxyPort, TextBox_ProxyPort);
    fields->addRow(Label_ProxyUserName, TextBox_ProxyUserName);
    fields->addRow(Label_ProxyPassword, TextBox_ProxyPassword);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CommandButton_OK);
    buttons->addWidget(CommandButton_Cancel);
    buttons->addWidget(CommandButton_Help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CheckBox_UseProxy);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    // Acts on every change of the box, also the one made when the dialog opens.
    connect(CheckBox_UseProxy, &QCheckBox::toggled, this, &ProxySettings::CheckBox_UseProxy_Click);
    connect(CommandButton_OK, &QPushButton::clicked, this, &ProxySettings::CommandButton_OK_Click);
    connect(CommandButton_Cancel, &QPushButton::clicked, this, &ProxySettings::CommandButton_Cancel_Click);
    connect(CommandButton_Help, &QPushButton::clicked, this, &ProxySettings::CommandButton_Help_Click);

    const QString group = QStringLiteral("Dialog_MorvTreva");
    const QString dialogs = QStringLiteral("Dialogs");
    SetCaptionRows({
        {this, group, QStringLiteral("Title_ProxySettings")},
        {CheckBox_UseProxy, group, QStringLiteral("CheckBox_UseProxy")},
        {Label_ProxyServer, group, QStringLiteral("Label_ProxyServer")},
        {Label_ProxyPort, group, QStringLiteral("Label_ProxyPort")},
        {Label_ProxyUserName, group, QStringLiteral("Label_ProxyUserName")},
        {Label_ProxyPassword, group, QStringLiteral("Label_ProxyPassword")},
        {CommandButton_OK, dialogs, QStringLiteral("Button_OK")},
        {CommandButton_Cancel, dialogs, QStringLiteral("Button_Cancel")},
        {CommandButton_Help, dialogs, QStringLiteral("Button_Help")},
    });
    FinishControls();
    // Runs last, after the toggled connection exists, so that loading UseProxy also enables or
    // disables the fields.
    UserForm_Initialize();
}

void ProxySettings::UserForm_Initialize() {
    // A missing UseProxy reads as "False", so a first run opens with the proxy off and the fields
    // disabled; the three text settings default to empty text.
    CheckBox_UseProxy->setChecked(Variables::GetSetting(Variables::SettingBoolean, Section,
                                                        QStringLiteral("UseProxy"), QStringLiteral("False"))
                                      .toBool());
    TextBox_ProxyServer->setText(
        Variables::GetSetting(Variables::SettingText, Section, QStringLiteral("ProxyServer"), QString())
            .toString());
    TextBox_ProxyPort->setText(
        Variables::GetSetting(Variables::SettingText, Section, QStringLiteral("ProxyPort"), QString())
            .toString());
    TextBox_ProxyUserName->setText(
        Variables::GetSetting(Variables::SettingText, Section, QStringLiteral("ProxyUserName"), QString())
            .toString());
    // The password comes from the credential store rather than the section, and OK writes it back
    // the same way.
    TextBox_ProxyPassword->setText(StoredCredentials::Read(StoredCredentials::Secret::ProxyPassword));
}

void ProxySettings::CheckBox_UseProxy_Click() {
    // Disabling a field keeps its text.
    const bool enabled = CheckBox_UseProxy->isChecked();
    const QList<QWidget*> fields{Label_ProxyServer,   TextBox_ProxyServer,  Label_ProxyPort,
                                 TextBox_ProxyPort,   Label_ProxyUserName,  TextBox_ProxyUserName,
                                 Label_ProxyPassword, TextBox_ProxyPassword};
    // The labels go with their boxes, so the whole form greys out together while the check box and
    // buttons stay active.
    for (QWidget* field : fields)
        field->setEnabled(enabled);
}

void ProxySettings::CommandButton_OK_Click() {
    // saved turns false at the first failed write and stays false. Each write still runs, because
    // its call is made before keep combines the result, so one refused setting does not stop the
    // others from being stored.
    bool saved = true;
    const auto keep = [&saved](bool written) { saved = written && saved; };
    // Every write comes before MemberProxy below, which reads the proxy back from the stored
    // settings, not from the fields.
    keep(Variables::SaveSetting(Section, QStringLiteral("UseProxy"),
                                CheckBox_UseProxy->isChecked() ? QStringLiteral("True")
                                                               : QStringLiteral("False")));
    keep(Variables::SaveSetting(Section, QStringLiteral("ProxyServer"), TextBox_ProxyServer->text()));
    keep(Variables::SaveSetting(Section, QStringLiteral("ProxyPort"), TextBox_ProxyPort->text()));
    keep(Variables::SaveSetting(Section, QStringLiteral("ProxyUserName"), TextBox_ProxyUserName->text()));
    keep(StoredCredentials::Write(StoredCredentials::Secret::ProxyPassword, TextBox_ProxyPassword->text()));
    // The settings are the dialog's only output: what they refused stays on the screen.
    if (!SettingsWrites::Note(saved))
        return;
    // The link browser's pages, which go on running, take the new proxy at once.
    BrowserControl::ProxyChanged(Internet::MemberProxy());
    // accept comes last, so a dialog that closes accepted has its settings stored and the browser
    // already switched to the new proxy.
    accept();
}

void ProxySettings::CommandButton_Cancel_Click() {
    // Nothing is written, so the stored settings and password stay as they were and the edits on
    // the screen are dropped.
    reject();
}
