/*
 * The dialog that offers a new program version, with details read from the XML node
 * NewVersionNode. On the first show, FillDialog fills the texts from that node, so the node and
 * ShowVersionInfo must be set before the dialog appears. OK either hands the link, size and page
 * to the launch callback, or stores a reminder in the General settings: the offered version and a
 * day-number moment. A failed write keeps the dialog open. Cancel closes it and stores nothing.
 */
#include "desktop/Update.h"

#include "common/DOM_XML_parser.h"
#include "common/NamedControl.h"
#include "common/SettingsWrites.h"
#include "common/StringsFunctions.h"
#include "common/TextElements.h"
#include "common/Unicode.h"
#include "common/Variables.h"
#include "platform/UnbrokenRuns.h"

#include <QButtonGroup>
#include <QDate>
#include <QDateTime>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTime>
#include <QVBoxLayout>

namespace {

// The text group and the settings names used here. The reminder keeps the offered version and the
// moment, as a day number, at which to offer it again.
const QString Group = QStringLiteral("Dialog_MorvTreva");
const QString General = QStringLiteral("General");
const QString RemindVersion = QStringLiteral("RemindMeLaterVersion");
const QString RemindTime = QStringLiteral("RemindMeLaterTime");

// The present wall-clock moment, in a container without daylight-saving jumps, so that
// adding an hour adds an hour to the day number.
QDateTime wallClockNow() {
    return QDateTime(QDate::currentDate(), QTime::currentTime(), Qt::UTC);
}

// Stores the moment as a day number, so one hour is 1/24 of a day. Callers must check the result,
// because a reminder that was not stored never comes back.
[[nodiscard]] bool saveMoment(const QDateTime& moment) {
    return Variables::SaveSetting(General, RemindTime,
                                  Variables::FormatSingle(Variables::SingleDayNumber(moment)));
}

} // namespace

Update::Update(DialogHost* host, LaunchProgramCall launchProgram, QWidget* parent)
    : DialogBase(QStringLiteral("Update"), QStringLiteral("Dialog_Update"), host, parent),
      TextBox_NewVersionAvailable(NamedControl<QPlainTextEdit>(this, "TextBox_NewVersionAvailable")),
      Label_FileName(NamedControl<QLabel>(this, "Label_FileName")),
      TextBox_FileName(NamedControl<QLineEdit>(this, "TextBox_FileName")),
      Label_FileSize(NamedControl<QLabel>(this, "Label_FileSize")),
      TextBox_FileSize(NamedControl<QLineEdit>(this, "TextBox_FileSize")),
      Label_Link(NamedControl<QLabel>(this, "Label_Link")),
      TextBox_Link(NamedControl<QLineEdit>(this, "TextBox_Link")),
      Frame_Options(NamedControl<QGroupBox>(this, "Frame_Options")),
      OptionButton_DownloadNow(NamedControl<QRadioButton>(Frame_Options, "OptionButton_DownloadNow")),
      OptionButton_RemindMeLater(NamedControl<QRadioButton>(Frame_Options, "OptionButton_RemindMeLater")),
      OptionButton_OneHour(NamedControl<QRadioButton>(Frame_Options, "OptionButton_OneHour")),
      OptionButton_Tomorrow(NamedControl<QRadioButton>(Frame_Options, "OptionButton_Tomorrow")),
      CommandButton_OK(NamedControl<QPushButton>(this, "CommandButton_OK")),
      CommandButton_Cancel(NamedControl<QPushButton>(this, "CommandButton_Cancel")),
      CommandButton_Help(NamedControl<QPushButton>(this, "CommandButton_Help")),
      m_launchProgram(std::move(launchProgram)) {
    // The offer's texts come from the service: shown, selectable, never edited.
    TextBox_NewVersionAvailable->setReadOnly(true);
    // The box is exactly four text lines high plus 12 pixels of margin. With a 16-pixel line
    // spacing, that is 76 pixels.
    TextBox_NewVersionAvailable->setFixedHeight(QFontMetrics(font()).lineSpacing() * 4 + 12);
    for (QLineEdit* box : {TextBox_FileName, TextBox_FileSize, TextBox_Link})
        box->setReadOnly(true);

    // Two groups of options: what to do, and when to be reminded.
    auto* choice = new QButtonGroup(this);
    choice->addButton(OptionButton_DownloadNow);
    choice->addButton(OptionButton_RemindMeLater);
    auto* nextTime = new QButtonGroup(this);
    nextTime->addButton(OptionButton_OneHour);
    nextTime->addButton(OptionButton_Tomorrow);
    // Download now and One hour start checked. ActivateControls then disables the two time
    // options, since Remind me later is not checked.
    OptionButton_DownloadNow->setChecked(true);
    OptionButton_OneHour->setChecked(true);
    ActivateControls();

    auto* fields = new QFormLayout;
    fields->addRow(Label_FileName, TextBox_FileName);
    fields->addRow(Label_FileSize, TextBox_FileSize);
    fields->addRow(Label_Link, TextBox_Link);
    auto* times = new QHBoxLayout;
    times->addSpacing(24);
    times->addWidget(OptionButton_OneHour);
    times->addWidget(OptionButton_Tomorrow);
    times->addStretch();
    auto* options = new QVBoxLayout(Frame_Options);
    options->addWidget(OptionButton_DownloadNow);
    options->addWidget(OptionButton_RemindMeLater);
    options->addLayout(times);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CommandButton_OK);
    buttons->addWidget(CommandButton_Cancel);
    buttons->addWidget(CommandButton_Help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TextBox_NewVersionAvailable);
    layout->addLayout(fields);
    layout->addWidget(Frame_Options);
    layout->addLayout(buttons);
    // A fixed size constraint keeps the dialog at its layout's size, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    TextBox_NewVersionAvailable->setMinimumWidth(420);
    CommandButton_OK->setDefault(true);

    // In an exclusive group, Remind me later toggles whenever either choice is picked, so one
    // connection keeps the time options in step with the choice.
    connect(OptionButton_RemindMeLater, &QRadioButton::toggled, this, &Update::ActivateControls);
    connect(CommandButton_OK, &QPushButton::clicked, this, &Update::CommandButton_OK_Click);
    connect(CommandButton_Cancel, &QPushButton::clicked, this, &Update::CommandButton_Cancel_Click);
    connect(CommandButton_Help, &QPushButton::clicked, this, &Update::CommandButton_Help_Click);

    const QString dialogs = QStringLiteral("Dialogs");
    SetCaptionRows({
        {this, Group, QStringLiteral("Title_Update")},
        {CommandButton_Help, dialogs, QStringLiteral("Button_Help")},
        {CommandButton_OK, dialogs, QStringLiteral("Button_OK")},
        {CommandButton_Cancel, dialogs, QStringLiteral("Button_Cancel")},
        {Label_FileName, Group, QStringLiteral("Label_FileName")},
        {Label_FileSize, Group, QStringLiteral("Label_FileSize")},
        {Label_Link, Group, QStringLiteral("Label_Link")},
        {Frame_Options, Group, QStringLiteral("Frame_Options")},
        {OptionButton_DownloadNow, Group, QStringLiteral("Option_DownloadNow")},
        {OptionButton_RemindMeLater, Group, QStringLiteral("Option_RemindMeLater")},
        {OptionButton_OneHour, Group, QStringLiteral("Option_OneHour")},
        {OptionButton_Tomorrow, Group, QStringLiteral("Option_Tomorrow")},
    });
    FinishControls();
}

void Update::ActivateControls() {
    const bool later = OptionButton_RemindMeLater->isChecked();
    OptionButton_OneHour->setEnabled(later);
    OptionButton_Tomorrow->setEnabled(later);
}

// Hides the whole options frame, leaving the version texts and the buttons.
void Update::ApplyInformationLayout() {
    Frame_Options->hide();
}

void Update::showEvent(QShowEvent* event) {
    // The flag makes the dialog fill its texts only on the first show. A later show keeps them,
    // and also does not clear the reminder settings again.
    if (!m_filled) {
        m_filled = true;
        FillDialog();
    }
    DialogBase::showEvent(event);
}

// Reads the text of the named element from NewVersionNode.
QString Update::Value(const QString& name) const {
    return DOM_XML_parser::GetXMLValue(NewVersionNode, name);
}

QString Update::Shown(const QString& name) const {
    // The service's text as the member reads it, like every text of the service: in the charset
    // its element names, else in the one found in it.
    return Unicode::DecodeText(QString(), QString(), Value(name), Value(QStringLiteral("charset")));
}

// A size that is not a number becomes 0, which is shown as such and passed on to the launch
// callback.
qint32 Update::InstallSize() const {
    bool ok = false;
    const qint32 size = Value(QStringLiteral("size")).trimmed().toInt(&ok);
    return ok ? size : 0;
}

void Update::FillDialog() {
    // When the dialog offers a choice rather than only showing information, it clears any stored
    // reminder version and sets the reminder moment one day back. Both writes are noted under one
    // scoped action.
    if (!ShowVersionInfo) {
        // Showing the offer again ends an earlier postponement.
        const SettingsWrites::Action writes;
        SettingsWrites::Note(Variables::SaveSetting(General, RemindVersion, QString()));
        SettingsWrites::Note(saveMoment(wallClockNow().addDays(-1)));
    }
    const int language = TextElements::CurrentMenuLanguage();
    // The version is a field of the program's line: a line break in it writes no line of its own.
    SetPlainTextWithinBounds(TextBox_NewVersionAvailable,
                             TextElements::GetText(language, Group, QStringLiteral("NewVersionAvailable")) +
                                 QLatin1Char(' ') + ShownText::FieldLine(Shown(QStringLiteral("no"))) +
                                 QStringLiteral("\r\r") +
                                 TextElements::GetText(language, Group, QStringLiteral("Recommendation")));
    // The service's "type" element fills the file name box.
    SetPlainTextWithinBounds(TextBox_FileName, Shown(QStringLiteral("type")));
    // "Bytes" is the same in every language.
    TextBox_FileSize->setText(StringsFunctions::FormatDigitGroups(InstallSize()) + QStringLiteral(" Bytes"));
    SetPlainTextWithinBounds(TextBox_Link, Value(QStringLiteral("link")));
}

void Update::CommandButton_OK_Click() {
    // All offer values are read before accept, so the callback gets them even though the dialog is
    // already closed.
    const QString no = Value(QStringLiteral("no"));
    QString link = Value(QStringLiteral("link"));
    const qint32 size = InstallSize();
    const QString page = Value(QStringLiteral("page"));
    // In information mode, OK always launches, whatever option is checked.
    if (OptionButton_DownloadNow->isChecked() || ShowVersionInfo) {
        // The download runs with the offer already closed.
        accept();
        if (m_launchProgram)
            m_launchProgram(link, size, page);
        return;
    }
    // One hour adds 3600 seconds and Tomorrow adds one day, both measured from the present
    // wall-clock moment.
    const QDateTime now = wallClockNow();
    const bool versionSaved = Variables::SaveSetting(General, RemindVersion, no);
    const bool momentSaved =
        saveMoment(OptionButton_OneHour->isChecked() ? now.addSecs(3600) : now.addDays(1));
    // A reminder that was not stored would never come: the offer stays for another choice.
    if (!SettingsWrites::Note(versionSaved && momentSaved))
        return;
    accept();
}

// Cancel stores nothing, so any reminder state set earlier stays as it is.
void Update::CommandButton_Cancel_Click() {
    reject();
}
