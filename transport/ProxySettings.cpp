#include "transport/ProxySettings.h"

#include "common/Help.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "platform/VirtualKeys.h"
#include "transport/TrevaMainInterface.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString Section = QStringLiteral("RAS");
const QString HelpName = QStringLiteral("Dialog_ProxySettings");

template <typename T> T* named(QWidget* parent, const char* name) {
    auto* widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

ProxySettings::ProxySettings(TrevaMainInterface* mainWindow, QWidget* parent)
    : QDialog(parent), CheckBox_UseProxy(named<QCheckBox>(this, "CheckBox_UseProxy")),
      Label_ProxyServer(named<QLabel>(this, "Label_ProxyServer")),
      TextBox_ProxyServer(named<QLineEdit>(this, "TextBox_ProxyServer")),
      Label_ProxyPort(named<QLabel>(this, "Label_ProxyPort")),
      TextBox_ProxyPort(named<QLineEdit>(this, "TextBox_ProxyPort")),
      Label_ProxyUserName(named<QLabel>(this, "Label_ProxyUserName")),
      TextBox_ProxyUserName(named<QLineEdit>(this, "TextBox_ProxyUserName")),
      Label_ProxyPassword(named<QLabel>(this, "Label_ProxyPassword")),
      TextBox_ProxyPassword(named<QLineEdit>(this, "TextBox_ProxyPassword")),
      CommandButton_OK(named<QPushButton>(this, "CommandButton_OK")),
      CommandButton_Cancel(named<QPushButton>(this, "CommandButton_Cancel")),
      CommandButton_Help(named<QPushButton>(this, "CommandButton_Help")), m_mainWindow(mainWindow) {
    setObjectName(QStringLiteral("ProxySettings"));
    // A password on the screen is a password anyone behind the user can read.
    TextBox_ProxyPassword->setEchoMode(QLineEdit::Password);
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
    VirtualKeys::ForwardKeyDowns(this, [this](int keyCode, int shift) {
        CommonShortcuts(static_cast<qint16>(keyCode), static_cast<qint16>(shift));
    });

    UserForm_Initialize();
}

void ProxySettings::UserForm_Initialize() {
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
    TextBox_ProxyPassword->setText(
        Variables::GetSetting(Variables::SettingText, Section, QStringLiteral("ProxyPassword"), QString())
            .toString());
    int language = TextElements::CurrentMenuLanguage();
    ChangeLang(language);
}

void ProxySettings::ChangeLang(int& language) {
    const auto text = [language](const QString& group, const QString& key) {
        return TextElements::GetText(language, group, key);
    };
    const QString group = QStringLiteral("Dialog_MorvTreva");
    setWindowTitle(text(group, QStringLiteral("Title_ProxySettings")));
    CheckBox_UseProxy->setText(text(group, QStringLiteral("CheckBox_UseProxy")));
    Label_ProxyServer->setText(text(group, QStringLiteral("Label_ProxyServer")));
    Label_ProxyPort->setText(text(group, QStringLiteral("Label_ProxyPort")));
    Label_ProxyUserName->setText(text(group, QStringLiteral("Label_ProxyUserName")));
    Label_ProxyPassword->setText(text(group, QStringLiteral("Label_ProxyPassword")));
    CommandButton_OK->setText(text(QStringLiteral("Dialogs"), QStringLiteral("Button_OK")));
    CommandButton_Cancel->setText(text(QStringLiteral("Dialogs"), QStringLiteral("Button_Cancel")));
    CommandButton_Help->setText(text(QStringLiteral("Dialogs"), QStringLiteral("Button_Help")));
}

void ProxySettings::CommonShortcuts(qint16 keyCode, qint16 shift) {
    Q_UNUSED(shift);
    if (keyCode == VirtualKeys::F1)
        CommandButton_Help_Click();
}

void ProxySettings::CheckBox_UseProxy_Click() {
    // Disabling a field keeps its text.
    const bool enabled = CheckBox_UseProxy->isChecked();
    const QList<QWidget*> fields{Label_ProxyServer,   TextBox_ProxyServer,  Label_ProxyPort,
                                 TextBox_ProxyPort,   Label_ProxyUserName,  TextBox_ProxyUserName,
                                 Label_ProxyPassword, TextBox_ProxyPassword};
    for (QWidget* field : fields)
        field->setEnabled(enabled);
}

void ProxySettings::CommandButton_OK_Click() {
    Variables::SaveSetting(Section, QStringLiteral("UseProxy"),
                           CheckBox_UseProxy->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
    Variables::SaveSetting(Section, QStringLiteral("ProxyServer"), TextBox_ProxyServer->text());
    Variables::SaveSetting(Section, QStringLiteral("ProxyPort"), TextBox_ProxyPort->text());
    Variables::SaveSetting(Section, QStringLiteral("ProxyUserName"), TextBox_ProxyUserName->text());
    Variables::SaveSetting(Section, QStringLiteral("ProxyPassword"), TextBox_ProxyPassword->text());
    accept();
}

void ProxySettings::CommandButton_Cancel_Click() {
    reject();
}

void ProxySettings::CommandButton_Help_Click() {
    Help::ShowHelpTopic(TextElements::CurrentMenuLanguage(), HelpName);
}

void ProxySettings::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    UserForm_Resize();
}

void ProxySettings::UserForm_Resize() {
    if (m_mainWindow)
        m_mainWindow->SetCurrentDialogName(QStringLiteral("ProxySettings"));
}
