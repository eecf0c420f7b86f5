/*
 * Shows a review of the user's answer and takes the rebuttal typed in reply. The constructor lays
 * out the read-only review fields above the rebuttal box and connects the buttons. FirstActivation
 * fills the review fields from Members.ActiveVoteNode and records the rebuttal box's starting
 * text. UserForm_QueryClose compares against that record, so closing asks only when the typed text
 * has changed. Sending hands the Members nodes to FollowUps::SendRebuttalNow and closes only on
 * success, so Members must be set before the dialog first activates.
 */
#include "dialogs/SendRebuttal.h"

#include "common/MessageBoxUnicode.h"
#include "common/TextElements.h"
#include "platform/UnbrokenRuns.h"
#include "presentation/AnswerLists.h"
#include "presentation/ViewText.h"
#include "service/Constants.h"
#include "service/FollowUps.h"
#include "service/OperationWindow.h"
#include "service/QuestionElement.h"
#include "service/QuestionView.h"
#include "transport/Internet.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// This dialog's own caption texts are looked up in this group; the shared View, Cancel and Help
// texts come from Dialogs.
const QString Group = QStringLiteral("Dialog_MorvTreva");
const QString Dialogs = QStringLiteral("Dialogs");
} // namespace

SendRebuttal::SendRebuttal(OperationWindow& main, QWidget* parent)
    : DialogBase(QStringLiteral("SendRebuttal"), QStringLiteral("Dialog_SendRebuttal"), &main, parent),
      Frame_Review(NamedControl<QGroupBox>(this, "Frame_Review")),
      Label_User(NamedControl<QLabel>(Frame_Review, "Label_User")),
      TextBox_User(NamedControl<QLineEdit>(Frame_Review, "TextBox_User")),
      CommandButton_ViewCommentator(NamedControl<QPushButton>(Frame_Review, "CommandButton_ViewCommentator")),
      Label_Opinion(NamedControl<QLabel>(Frame_Review, "Label_Opinion")),
      TextBox_Opinion(NamedControl<QLineEdit>(Frame_Review, "TextBox_Opinion")),
      Label_Comment(NamedControl<QLabel>(Frame_Review, "Label_Comment")),
      TextBox_Comment(NamedControl<QPlainTextEdit>(Frame_Review, "TextBox_Comment")),
      Label_Rebuttal(NamedControl<QLabel>(this, "Label_Rebuttal")),
      TextBox_Rebuttal(NamedControl<QPlainTextEdit>(this, "TextBox_Rebuttal")),
      CommandButton_SendRebuttal(NamedControl<QPushButton>(this, "CommandButton_SendRebuttal")),
      CommandButton_Cancel(NamedControl<QPushButton>(this, "CommandButton_Cancel")),
      CommandButton_Help(NamedControl<QPushButton>(this, "CommandButton_Help")), m_main(main) {
    // The review is shown for reading only; the rebuttal box is the one control that takes typed
    // text.
    TextBox_User->setReadOnly(true);
    TextBox_Opinion->setReadOnly(true);
    TextBox_Comment->setReadOnly(true);
    // In both multi-line boxes Tab moves focus on instead of inserting a tab character.
    TextBox_Comment->setTabChangesFocus(true);
    TextBox_Rebuttal->setTabChangesFocus(true);

    auto* review = new QGridLayout(Frame_Review);
    review->addWidget(Label_User, 0, 0);
    review->addWidget(TextBox_User, 0, 1);
    review->addWidget(CommandButton_ViewCommentator, 0, 2);
    review->addWidget(Label_Opinion, 1, 0);
    // Opinion and comment span columns 1 and 2, so they reach under the View button of row 0.
    review->addWidget(TextBox_Opinion, 1, 1, 1, 2);
    review->addWidget(Label_Comment, 2, 0, Qt::AlignTop);
    review->addWidget(TextBox_Comment, 2, 1, 1, 2);
    auto* layout = new QGridLayout(this);
    // The review frame spans both columns of the outer grid, while the rebuttal label takes column
    // 0 beside its box.
    layout->addWidget(Frame_Review, 0, 0, 1, 2);
    layout->addWidget(Label_Rebuttal, 1, 0, Qt::AlignTop);
    layout->addWidget(TextBox_Rebuttal, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CommandButton_Help);
    // The stretch keeps Help at the left edge and pushes Send and Cancel to the right.
    buttons->addStretch();
    buttons->addWidget(CommandButton_SendRebuttal);
    buttons->addWidget(CommandButton_Cancel);
    layout->addLayout(buttons, 2, 0, 1, 2);
    resize(480, 400);
    // Enter in a one-line box sends; it never presses a side button such as a profile's "View".
    CommandButton_SendRebuttal->setDefault(true);

    SetCaptionRows({
        {this, Group, QStringLiteral("Title_SendRebuttal")},
        {Frame_Review, Group, QStringLiteral("Frame_Review")},
        {Label_User, Group, QStringLiteral("Label_User")},
        {CommandButton_ViewCommentator, Dialogs, QStringLiteral("Button_View")},
        {Label_Opinion, Group, QStringLiteral("Label_Opinion")},
        {Label_Comment, Group, QStringLiteral("Label_Comment")},
        {Label_Rebuttal, Group, QStringLiteral("Label_Rebuttal")},
        {CommandButton_SendRebuttal, Group, QStringLiteral("Button_SendRebuttal")},
        {CommandButton_Cancel, Dialogs, QStringLiteral("Button_Cancel")},
        {CommandButton_Help, Dialogs, QStringLiteral("Button_Help")},
    });
    FinishControls();

    connect(CommandButton_SendRebuttal, &QPushButton::clicked, this,
            &SendRebuttal::CommandButton_SendRebuttal_Click);
    connect(CommandButton_ViewCommentator, &QPushButton::clicked, this,
            &SendRebuttal::CommandButton_ViewCommentator_Click);
    connect(CommandButton_Cancel, &QPushButton::clicked, this, &DialogBase::CloseUnasked);
    connect(CommandButton_Help, &QPushButton::clicked, this, &DialogBase::CommandButton_Help_Click);
}

void SendRebuttal::FirstActivation() {
    // The review rebutted, as the reviews lists show it, whichever window the dialog was opened
    // from and whatever that window shows now; the comment decoded as the details show it.
    SetPlainTextWithinBounds(
        TextBox_Opinion, Miscelleanous::VoteLine(Members.ActiveVoteNode, Constants::Account().ServiceUserId));
    SetPlainTextWithinBounds(TextBox_User, Miscelleanous::ReviewerShown(Members.ActiveVoteNode));
    SetPlainTextWithinBounds(
        TextBox_Comment, Miscelleanous::SingleBreaks(QuestionElement::ReadText(
                             Members.ActiveVoteNode, QStringLiteral("comment"), Members.ActiveQuestionNode)));
    // This is read after the review fields are filled, so the baseline is whatever earlier
    // rebuttal the opener put in the box, or its empty text.
    m_givenRebuttal = ShownText::WholeText(TextBox_Rebuttal);
}

bool SendRebuttal::UserForm_QueryClose() {
    const QString typed = ShownText::WholeText(TextBox_Rebuttal);
    // The comparison ignores outer blanks, and MayDiscardUnsentText is asked only when it fails;
    // for example, opened with "Thanks" and closed with " Thanks\n", the dialog closes without
    // asking.
    return typed.trimmed() == m_givenRebuttal.trimmed() || MayDiscardUnsentText({typed});
}

void SendRebuttal::CommandButton_SendRebuttal_Click() {
    // Trimmed, so a rebuttal of only blanks or line breaks counts as empty, and any other rebuttal
    // is sent without its outer blanks.
    const QString rebuttal = ShownText::WholeText(TextBox_Rebuttal).trimmed();
    // When the rebuttal is empty, a note in the current menu language appears and the dialog stays
    // open with nothing sent.
    if (rebuttal.isEmpty()) {
        const int language = TextElements::CurrentMenuLanguage();
        MessageBoxUnicode::MsgBoxW(TextElements::GetText(language, Group, QStringLiteral("EnterRebuttal")),
                                   MessageBoxUnicode::Information,
                                   TextElements::GetMsgBoxTitle(TextElements::TitleInfo, language));
        return;
    }
    // The dialog is accepted only when the send reports success; otherwise it stays open with the
    // typed text kept, so the user can retry.
    if (FollowUps::SendRebuttalNow(m_main, AsQuestionView(Members.SourceForm), Members.SourceDOM,
                                   Members.ActiveQuestionNode, Members.ActiveAnswerNode,
                                   Members.ActiveVoteNode, rebuttal))
        accept();
}

void SendRebuttal::CommandButton_ViewCommentator_Click() {
    // The reviewer's profile is opened from the review's own voter_id field, not from the text
    // shown in TextBox_User.
    Internet::ViewUserInBrowser(
        QuestionElement::ReadField(Members.ActiveVoteNode, QStringLiteral("voter_id")));
}
