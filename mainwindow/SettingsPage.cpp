// The page "Settings": the member's login and address, the connection, the display and the
// dial-up settings, and the buttons for the version check, the add-ins and the about box.

#include "mainwindow/TrevaMain.h"

#include "mainwindow/FormDesign.h"
#include "mainwindow/WindowDesign.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace WindowDesign;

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
}
