/*
 * Shows the add-in's about box. The constructor builds a logo, the product label, two read-only,
 * frameless boxes for the version and the folder, and two credit labels that act as links.
 * ChangeLang fills the two boxes in the current language. The event filter gives the link labels a
 * bold hover state and turns a mouse release into a click. A click hands the page to a
 * ShowMessages dialog with the "BrowserStarten" procedure. ShowAboutBox builds the dialog without
 * a parent and shows it modally.
 */
#include "Add-ins/Word/Info.h"

#include "Add-ins/Word/AddinPictures.h"
#include "Add-ins/Word/AddinTexts.h"
#include "Add-ins/Word/DialogUtilities.h"
#include "Add-ins/Word/ShowMessages.h"
#include "common/TextElements.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

template <typename Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// font() gives a copy, so the changed font has to be set back on the label.
void setBold(QLabel* label, bool bold) {
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
}

} // namespace

Info::Info(const QString& addinFolder, QWidget* parent)
    : DialogBase(QStringLiteral("Info"), QStringLiteral("Dialog_About"), nullptr, parent),
      m_addinFolder(addinFolder) {
    Image_Logo = named(new QLabel(this), "Image_Logo");
    Image_Logo->setPixmap(QPixmap::fromImage(AddinPictures::Logo()));
    Label_Product =
        named(new QLabel(QStringLiteral("Treva.NET add-in for the word processor"), this), "Label_Product");
    TextBox_Versionsnummer = named(new QLineEdit(this), "TextBox_Versionsnummer");
    TextBox_Programmverzeichnis = named(new QLineEdit(this), "TextBox_Programmverzeichnis");
    // Without frames and editing, the boxes read like labels, yet their text can still be selected
    // and scrolled when it is wider than 460 pixels.
    for (QLineEdit* box : {TextBox_Versionsnummer, TextBox_Programmverzeichnis}) {
        box->setReadOnly(true);
        box->setFrame(false);
        box->setMinimumWidth(460);
    }
    Label_Programmer = named(new QLabel(this), "Label_Programmer");
    Label_ProgrammerName = named(new QLabel(AddinTexts::AuthorCredit(), this), "Label_ProgrammerName");
    Label_Homepage = named(new QLabel(AddinTexts::HomePage(), this), "Label_Homepage");
    // The dialog filters the events of both link labels, so hover and clicks reach eventFilter
    // below.
    for (QLabel* link : {Label_ProgrammerName, Label_Homepage}) {
        link->setCursor(Qt::PointingHandCursor);
        link->setStyleSheet(QStringLiteral("color: #1F5FA8"));
        link->installEventFilter(this);
    }
    CommandButton_OK = named(new QPushButton(this), "CommandButton_OK");
    CommandButton_Help = named(new QPushButton(this), "CommandButton_Help");
    CommandButton_OK->setDefault(true);

    auto* header = new QHBoxLayout;
    header->addWidget(Image_Logo);
    // Stretch factor 1 gives the product label all spare width beside the fixed-size logo.
    header->addWidget(Label_Product, 1);
    auto* credits = new QGridLayout;
    credits->addWidget(Label_Programmer, 0, 0);
    credits->addWidget(Label_ProgrammerName, 0, 1);
    credits->addWidget(Label_Homepage, 1, 1);
    credits->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CommandButton_OK);
    buttons->addWidget(CommandButton_Help);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(TextBox_Versionsnummer);
    layout->addWidget(TextBox_Programmverzeichnis);
    layout->addLayout(credits);
    layout->addLayout(buttons);

    // Only four controls take fixed captions. The version and folder boxes are filled by
    // ChangeLang instead.
    SetCaptionRows({
        {this, QStringLiteral("Dialog_About"), QStringLiteral("Caption")},
        {Label_Programmer, QStringLiteral("Dialog_About"), QStringLiteral("Label_Programmer")},
        {CommandButton_OK, QStringLiteral("Dialogs"), QStringLiteral("Button_OK")},
        {CommandButton_Help, QStringLiteral("Dialogs"), QStringLiteral("Button_Help")},
    });
    FinishControls();
    DialogUtilities::ApplyVisualStyle(this);

    connect(CommandButton_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(CommandButton_Help, &QPushButton::clicked, this, &DialogBase::CommandButton_Help_Click);
}

// The base class runs first. The two boxes are then rebuilt in the new language, for example as
// the ProgDir text, then ': "', the folder and a closing quote.
void Info::ChangeLang(int& language) {
    DialogBase::ChangeLang(language);
    TextBox_Versionsnummer->setText(
        QStringLiteral("Version: 1.2 - ") +
        TextElements::GetText(language, QStringLiteral("Dialog_About"), QStringLiteral("ReleaseDate")));
    TextBox_Programmverzeichnis->setText(
        TextElements::GetText(language, QStringLiteral("Dialog_About"), QStringLiteral("ProgDir")) +
        QStringLiteral(": \"") + m_addinFolder + u'"');
    // The start of a long folder is the part worth seeing.
    TextBox_Programmverzeichnis->setCursorPosition(0);
}

bool Info::eventFilter(QObject* watched, QEvent* event) {
    // Any object that is not a QLabel gives null, which matches neither link label.
    auto* label = qobject_cast<QLabel*>(watched);
    if (label == Label_ProgrammerName || label == Label_Homepage) {
        // Entering and leaving only toggle bold and are not consumed, so the base filter sees them
        // as well.
        if (event->type() == QEvent::Enter)
            setBold(label, true);
        else if (event->type() == QEvent::Leave)
            setBold(label, false);
        else if (event->type() == QEvent::MouseButtonRelease) {
            if (label == Label_Homepage)
                Label_Homepage_Click();
            else
                Label_ProgrammerName_Click();
            // Only the release is consumed. The press still goes on to the base filter.
            return true;
        }
    }
    return DialogBase::eventFilter(watched, event);
}

void Info::Label_ProgrammerName_Click() {
    openPage(AddinTexts::AuthorPage());
}

void Info::Label_Homepage_Click() {
    openPage(AddinTexts::HomePage());
}

void Info::openPage(const QString& page) {
    // Parented to this dialog, so it goes with the about box. Procedure and Parameter must be set
    // before ShowModal.
    auto* messages = new ShowMessages(this);
    messages->Procedure = QStringLiteral("BrowserStarten");
    messages->Parameter = page;
    messages->ShowModal();
}

// No parent widget: the about box stands on its own over the host.
void ShowAboutBox(const QString& addinFolder) {
    (new Info(addinFolder))->ShowModal();
}
