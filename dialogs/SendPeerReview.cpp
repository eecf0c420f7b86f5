/*
 * Builds the peer-review dialog and sends the review. The constructor lays out an opinion list, a
 * comment box, a note and a notify check box, fills in the opinions with none chosen, and loads
 * the notify choice from the General/NotifyRebuttal setting. Choosing an opinion enables Send. The
 * send click maps the chosen index to an opinion word, requires a comment for any opinion but
 * agree, checks for a logged-in member and passes everything to FollowUps::SendReview. The dialog
 * closes with accept only when that call returns true. Members must be set before Send is pressed.
 */
#include "dialogs/SendPeerReview.h"

#include "common/MessageBoxUnicode.h"
#include "common/SettingsWrites.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "platform/UnbrokenRuns.h"
#include "service/AccountCheck.h"
#include "service/FollowUps.h"
#include "service/OperationWindow.h"
#include "service/QuestionElement.h"
#include "service/QuestionView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
const QString Group = QStringLiteral("Dialog_MorvTreva");
}

SendPeerReview::SendPeerReview(OperationWindow& main, QWidget* parent)
    : DialogBase(QStringLiteral("SendPeerReview"), QStringLiteral("Send_PeerReview"), &main, parent),
      Label_Opinion(NamedControl<QLabel>(this, "Label_Opinion")),
      ComboBox_Opinion(NamedControl<QComboBox>(this, "ComboBox_Opinion")),
      Label_Comment(NamedControl<QLabel>(this, "Label_Comment")),
      TextBox_Comment(NamedControl<QPlainTextEdit>(this, "TextBox_Comment")),
      Label_Note(NamedControl<QLabel>(this, "Label_Note")),
      CheckBox_NotifyMe(NamedControl<QCheckBox>(this, "CheckBox_NotifyMe")),
      CommandButton_SendReview(NamedControl<QPushButton>(this, "CommandButton_SendReview")),
      CommandButton_Cancel(NamedControl<QPushButton>(this, "CommandButton_Cancel")),
      CommandButton_Help(NamedControl<QPushButton>(this, "CommandButton_Help")), m_main(main) {
    // Tab moves on to the next control rather than typing a tab into the comment.
    TextBox_Comment->setTabChangesFocus(true);
    Label_Note->setWordWrap(true);
    // Labels sit in the first column and their controls in the second. The note and the check box
    // have no label and sit under the comment, and the button row spans both columns in the last
    // row.
    auto* grid = new QGridLayout(this);
    grid->addWidget(Label_Opinion, 0, 0);
    grid->addWidget(ComboBox_Opinion, 0, 1);
    grid->addWidget(Label_Comment, 1, 0, Qt::AlignTop);
    grid->addWidget(TextBox_Comment, 1, 1);
    grid->addWidget(Label_Note, 2, 1);
    grid->addWidget(CheckBox_NotifyMe, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CommandButton_Help);
    buttons->addStretch();
    buttons->addWidget(CommandButton_SendReview);
    buttons->addWidget(CommandButton_Cancel);
    grid->addLayout(buttons, 4, 0, 1, 2);
    resize(440, 260);
    // Enter in a one-line box sends; it never presses a side button such as a profile's "View".
    CommandButton_SendReview->setDefault(true);

    SetCaptionRows({
        {this, Group, QStringLiteral("Title_SendReview")},
        {Label_Opinion, Group, QStringLiteral("Label_Opinion")},
        {Label_Comment, Group, QStringLiteral("Label_Comment")},
        {Label_Note, Group, QStringLiteral("Label_NoteReview")},
        {CheckBox_NotifyMe, Group, QStringLiteral("CheckBox_NotifyRebuttal")},
        {CommandButton_SendReview, Group, QStringLiteral("Button_SendReview")},
        {CommandButton_Cancel, QStringLiteral("Dialogs"), QStringLiteral("Button_Cancel")},
        {CommandButton_Help, QStringLiteral("Dialogs"), QStringLiteral("Button_Help")},
    });
    FinishControls();

    // The items are added in the same order as the opinions list in
    // CommandButton_SendReview_Click, which maps them by index: 0 is agree, 1 neutral, 2 disagree.
    const int language = TextElements::CurrentMenuLanguage();
    for (const char* key : {"Agree", "Neutral", "Disagree"})
        ComboBox_Opinion->addItem(TextElements::GetText(language, Group, QLatin1String(key)));
    // Adding the first item to an empty combo box selects it; -1 clears that, so no opinion is
    // chosen at the start. The index-changed connection is made only later, so the button is
    // disabled by hand on the next line.
    ComboBox_Opinion->setCurrentIndex(-1);
    // A review says what the reviewer thinks: there is nothing to send before he has chosen.
    CommandButton_SendReview->setEnabled(false);
    // The notify choice is read as a boolean from General/NotifyRebuttal, with False when unset,
    // so the box starts as the member last left it.
    CheckBox_NotifyMe->setChecked(Variables::GetSetting(Variables::SettingBoolean, QStringLiteral("General"),
                                                        QStringLiteral("NotifyRebuttal"),
                                                        QStringLiteral("False"))
                                      .toBool());

    connect(ComboBox_Opinion, &QComboBox::currentIndexChanged, this,
            [this](int index) { CommandButton_SendReview->setEnabled(index >= 0); });
    connect(CheckBox_NotifyMe, &QCheckBox::clicked, this, &SendPeerReview::CheckBox_NotifyMe_Click);
    connect(CommandButton_SendReview, &QPushButton::clicked, this,
            &SendPeerReview::CommandButton_SendReview_Click);
    connect(CommandButton_Cancel, &QPushButton::clicked, this, &DialogBase::CloseUnasked);
    connect(CommandButton_Help, &QPushButton::clicked, this, &DialogBase::CommandButton_Help_Click);
}

// Each click saves the new state right away as the text True or False, whether or not the review
// is then sent.
void SendPeerReview::CheckBox_NotifyMe_Click() {
    SettingsWrites::Note(Variables::SaveSetting(QStringLiteral("General"), QStringLiteral("NotifyRebuttal"),
                                                CheckBox_NotifyMe->isChecked() ? QStringLiteral("True")
                                                                               : QStringLiteral("False")));
}

// Only the comment is checked; a chosen opinion alone does not count as unsent text.
bool SendPeerReview::UserForm_QueryClose() {
    return MayDiscardUnsentText({TextBox_Comment->toPlainText()});
}

void SendPeerReview::CommandButton_SendReview_Click() {
    static const QStringList opinions = {QStringLiteral("agree"), QStringLiteral("neutral"),
                                         QStringLiteral("disagree")};
    const int index = ComboBox_Opinion->currentIndex();
    // With no opinion chosen the index is -1 and nothing is sent.
    if (index < 0 || index >= opinions.size())
        return;
    const QString opinion = opinions.at(index);
    const QString comment = TextBox_Comment->toPlainText().trimmed();
    // A comment of blanks says nothing: only an agreeing review may go without one.
    if (comment.isEmpty() && opinion != QLatin1String("agree")) {
        const int language = TextElements::CurrentMenuLanguage();
        MessageBoxUnicode::MsgBoxW(TextElements::GetText(language, Group, QStringLiteral("EnterComment")),
                                   MessageBoxUnicode::Information,
                                   TextElements::GetMsgBoxTitle(TextElements::TitleInfo, language));
        return;
    }
    // The box shows what is sent, as an edit the member can take back.
    EditPlainText(TextBox_Comment, comment);
    // The review names the member logged in; without him it stays here, unsent.
    const AccountCheck::Member sender = m_main.OwnServiceMember();
    if (sender.userId.isEmpty())
        return;
    const QDomElement& answer = Members.ActiveAnswerNode;
    // The answer's reply_id, answerer_id and notify_peer_grade fields go with the opinion and
    // comment; the notify flag is sent as "y" when ticked and as an empty string otherwise.
    const bool sent = FollowUps::SendReview(
        m_main, AsQuestionView(Members.SourceForm), Members.SourceDOM, answer, sender.userId, sender.userName,
        QuestionElement::ReadField(answer, QStringLiteral("reply_id")),
        QuestionElement::ReadField(answer, QStringLiteral("answerer_id")),
        QuestionElement::ReadField(answer, QStringLiteral("notify_peer_grade")), opinion, comment,
        CheckBox_NotifyMe->isChecked() ? QStringLiteral("y") : QString());
    // A failed send keeps the dialog open, with the trimmed comment left in the box.
    if (sent)
        accept();
}
