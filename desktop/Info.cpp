/*
 * Builds the about dialog: fixed labels, a painted logo, two read-only text boxes for the version
 * and the program folder, and two clickable labels that open the author's profile and the
 * service's home page. The constructor lays out and styles the named controls, connects the
 * buttons and sets the translated captions, then fills the text boxes through UserForm_Initialize.
 * Hover highlighting is split between two methods. eventFilter bolds a link label on mouse moves
 * over it and consumes those moves, while mouseMoveEvent unbolds both labels when the pointer
 * moves over the rest of the dialog. Both rely on mouse tracking, so that moves arrive without a
 * pressed button.
 */
#include "desktop/Info.h"

#include "common/Directories.h"
#include "common/NamedControl.h"
#include "common/TextElements.h"
#include "transport/Internet.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Text group for this dialog's captions and for the ReleaseDate and ProgDir texts.
const QString Group = QStringLiteral("Dialog_About");

// The version of this program; the day it was released is named in the interface language
// ("ReleaseDate").
const QString ProgramVersion = QStringLiteral("1.2");

// The author, as a member of the service's site.
const QString AuthorName = QStringLiteral("Jonas Wehrmann");
// Appended to the profile path in AuthorProfileURL.
const QString AuthorMemberNumber = QStringLiteral("10482");

// Paints a 64 by 64 logo on a transparent background: a rounded square inset 2 pixels on each
// side, a large bold letter in the upper 48 rows and a 12-pixel caption across rows 42 to 57,
// which slightly overlaps the letter's box.
QPixmap logo() {
    QPixmap picture(64, 64);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1f, 0x4e, 0x8c));
    painter.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    painter.setPen(Qt::white);
    QFont letter = painter.font();
    letter.setBold(true);
    letter.setPixelSize(38);
    painter.setFont(letter);
    painter.drawText(QRect(0, 0, 64, 48), Qt::AlignCenter, QStringLiteral("T"));
    QFont small = letter;
    small.setPixelSize(12);
    painter.setFont(small);
    painter.drawText(QRect(0, 42, 64, 16), Qt::AlignCenter, QStringLiteral(".NET"));
    return picture;
}

// Skips setFont when the weight already matches, since every mouse move over a link calls this and
// each font change makes Qt recompute the label's size.
void setBold(QLabel* label, bool bold) {
    if (label->font().bold() == bold)
        return;
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
}

} // namespace

Info::Info(DialogHost* host, QWidget* parent)
    : DialogBase(QStringLiteral("Info"), QStringLiteral("Dialog_About"), host, parent),
      Image1(NamedControl<QLabel>(this, "Image1")),
      Label_Trevanet(NamedControl<QLabel>(this, "Label_Trevanet")),
      Label_By(NamedControl<QLabel>(this, "Label_By")), Label_Logo(NamedControl<QLabel>(this, "Label_Logo")),
      TextBox_VersionNo(NamedControl<QLineEdit>(this, "TextBox_VersionNo")),
      TextBox_ProgramDir(NamedControl<QLineEdit>(this, "TextBox_ProgramDir")),
      Label_Programmer(NamedControl<QLabel>(this, "Label_Programmer")),
      Label_ProgrammerName(NamedControl<QLabel>(this, "Label_ProgrammerName")),
      Label_Homepage(NamedControl<QLabel>(this, "Label_Homepage")),
      CommandButton_OK(NamedControl<QPushButton>(this, "CommandButton_OK")),
      CommandButton_Help(NamedControl<QPushButton>(this, "CommandButton_Help")) {
    Image1->setPixmap(logo());
    Label_Trevanet->setText(QStringLiteral("Treva.NET"));
    QFont title = Label_Trevanet->font();
    title.setBold(true);
    // Doubles the inherited point size; 9 points becomes 18.
    title.setPointSizeF(title.pointSizeF() * 2);
    Label_Trevanet->setFont(title);
    Label_Logo->setText(QStringLiteral("Morvane"));
    QFont brand = Label_Logo->font();
    brand.setBold(true);
    brand.setItalic(true);
    // 1.4 times the inherited size; 9 points becomes 12.6.
    brand.setPointSizeF(brand.pointSizeF() * 1.4);
    Label_Logo->setFont(brand);
    Label_Logo->setStyleSheet(QStringLiteral("color: #1f4e8c;"));
    // Text that can be selected and copied, on the dialog's own background.
    for (QLineEdit* box : {TextBox_VersionNo, TextBox_ProgramDir}) {
        box->setReadOnly(true);
        box->setFrame(false);
        QPalette colours = box->palette();
        colours.setColor(QPalette::Base, colours.color(QPalette::Window));
        box->setPalette(colours);
    }
    // Leaves room for long folder paths; with the fixed-size layout, the dialog grows to at least
    // this width.
    TextBox_ProgramDir->setMinimumWidth(380);

    Label_ProgrammerName->setText(AuthorName);
    Label_Homepage->setText(Internet::ServiceWebHost());
    Label_Homepage->setStyleSheet(QStringLiteral("color: blue;"));
    for (QLabel* link : {Label_ProgrammerName, Label_Homepage}) {
        // Plain text keeps the name and the host shown literally instead of being read as rich
        // text.
        link->setTextFormat(Qt::PlainText);
        link->setCursor(Qt::PointingHandCursor);
        // Tracking lets MouseMove reach the filter without a held button. The filter installed
        // here, on the dialog, handles both hover and clicks for the two labels.
        link->setMouseTracking(true);
        link->installEventFilter(this);
    }
    // The dialog needs tracking too, or mouseMoveEvent would see only drags and the bold would
    // remain after the pointer leaves a label.
    setMouseTracking(true);

    auto* brandLine = new QHBoxLayout;
    brandLine->addWidget(Label_By);
    brandLine->addWidget(Label_Logo);
    brandLine->addStretch();
    auto* names = new QVBoxLayout;
    names->addWidget(Label_Trevanet);
    names->addLayout(brandLine);
    auto* head = new QHBoxLayout;
    head->addWidget(Image1);
    head->addSpacing(12);
    head->addLayout(names, 1);
    auto* author = new QHBoxLayout;
    author->addWidget(Label_Programmer);
    author->addWidget(Label_ProgrammerName);
    author->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Label_Homepage);
    buttons->addStretch();
    buttons->addWidget(CommandButton_OK);
    buttons->addWidget(CommandButton_Help);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addSpacing(8);
    layout->addWidget(TextBox_VersionNo);
    layout->addWidget(TextBox_ProgramDir);
    layout->addLayout(author);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // The dialog's size is fixed to the layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    CommandButton_OK->setDefault(true);

    connect(CommandButton_OK, &QPushButton::clicked, this, &Info::CommandButton_OK_Click);
    connect(CommandButton_Help, &QPushButton::clicked, this, &Info::CommandButton_Help_Click);

    const QString dialogs = QStringLiteral("Dialogs");
    // OK and Help take shared texts from the Dialogs group. The logo, title, link labels and text
    // boxes have no rows, since their texts are set in code.
    SetCaptionRows({
        {this, Group, QStringLiteral("Caption")},
        {Label_Programmer, Group, QStringLiteral("Label_Programmer")},
        {Label_By, Group, QStringLiteral("Label_By")},
        {CommandButton_OK, dialogs, QStringLiteral("Button_OK")},
        {CommandButton_Help, dialogs, QStringLiteral("Button_Help")},
    });
    FinishControls();
    // Runs after the captions are set, filling the text boxes in the current menu language.
    UserForm_Initialize();
}

QString Info::Versionsinfo() {
    // Joins the fixed version with the ReleaseDate text of the current menu language, read on each
    // call.
    return QStringLiteral("Version: ") + ProgramVersion + QStringLiteral(" - ") +
           TextElements::GetText(TextElements::CurrentMenuLanguage(), Group, QStringLiteral("ReleaseDate"));
}

QString Info::HomepageURL() {
    return QStringLiteral("https://") + Internet::ServiceWebHost() + QLatin1Char('/');
}

QString Info::AuthorProfileURL() {
    // The home page address followed by profile/ and the member number.
    return HomepageURL() + QStringLiteral("profile/") + AuthorMemberNumber;
}

void Info::UserForm_Initialize() {
    TextBox_VersionNo->setText(Versionsinfo());
    TextBox_ProgramDir->setText(
        TextElements::GetText(TextElements::CurrentMenuLanguage(), Group, QStringLiteral("ProgDir")) +
        QStringLiteral(": \"") + Directories::GetProgramDir() + QLatin1Char('"'));
    // setText leaves the cursor at the end, which would scroll a long path to its tail; moving it
    // back shows the start.
    TextBox_ProgramDir->setCursorPosition(0);
}

bool Info::eventFilter(QObject* watched, QEvent* event) {
    // Only the two link labels are handled here. Anything else, including non-labels for which the
    // cast gives null, goes straight to the base.
    auto* link = qobject_cast<QLabel*>(watched);
    if (link != Label_ProgrammerName && link != Label_Homepage)
        return DialogBase::eventFilter(watched, event);
    if (event->type() == QEvent::MouseMove) {
        setBold(link, true);
        // A move the label leaves unhandled would reach the dialog, which takes it for the
        // free area.
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* release = static_cast<QMouseEvent*>(event);
        // A click counts only for a left-button release inside the label, so pressing on it and
        // releasing outside does nothing. The release still goes on to the base afterwards.
        if (release->button() == Qt::LeftButton && link->rect().contains(release->position().toPoint())) {
            if (link == Label_ProgrammerName)
                Label_ProgrammerName_Click();
            else
                Label_Homepage_Click();
        }
    }
    return DialogBase::eventFilter(watched, event);
}

void Info::mouseMoveEvent(QMouseEvent* event) {
    // Reached only for moves outside the link labels, because the filter consumes the moves over
    // them.
    setBold(Label_ProgrammerName, false);
    setBold(Label_Homepage, false);
    DialogBase::mouseMoveEvent(event);
}

void Info::Label_ProgrammerName_Click() {
    Internet::OpenURL(AuthorProfileURL());
}

void Info::Label_Homepage_Click() {
    Internet::OpenURL(HomepageURL());
}

void Info::CommandButton_OK_Click() {
    // accept closes the dialog with a positive result.
    accept();
}
