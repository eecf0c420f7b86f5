/*
 * Builds the addendum dialog and sends its text. The constructor lays out a read-only view of the
 * member's answer above a box for the addendum and wires the buttons, and FirstActivation fills
 * that view from Members. The send click trims the addendum, checks for a logged-in member and
 * hands everything to FollowUps::SendAddendumNow. The dialog closes with accept only when that
 * call returns true; otherwise the text stays in the box. Members must be set before the dialog is
 * first activated, since both FirstActivation and the send click read its question and answer
 * nodes.
 */
#include "dialogs/SendAddendum.h"

#include "platform/UnbrokenRuns.h"
#include "service/AccountCheck.h"
#include "service/FollowUps.h"
#include "service/OperationWindow.h"
#include "service/QuestionElement.h"
#include "service/QuestionView.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// Caption group shared with the question details dialog; the Cancel and Help captions come from
// the common Dialogs group instead.
const QString Group = QStringLiteral("Dialog_MorvTreva");
const QString Dialogs = QStringLiteral("Dialogs");

// Reads one named field of a question or answer element through QuestionElement::ReadField, so
// call sites can pass a plain C string.
QString Field(const QDomNode& element, const char* name) {
    return QuestionElement::ReadField(element, QLatin1String(name));
}
} // namespace

SendAddendum::SendAddendum(OperationWindow& main, QWidget* parent)
    : DialogBase(QStringLiteral("SendAddendum"), QStringLiteral("Dialog_SendAddendum"), &main, parent),
      Frame_Answer(NamedControl<QGroupBox>(this, "Frame_Answer")),
      Label_Answer(NamedControl<QLabel>(Frame_Answer, "Label_Answer")),
      TextBox_Answer(NamedControl<QLineEdit>(Frame_Answer, "TextBox_Answer")),
      Label_Explanation(NamedControl<QLabel>(Frame_Answer, "Label_Explanation")),
      TextBox_Explanation(NamedControl<QPlainTextEdit>(Frame_Answer, "TextBox_Explanation")),
      Label_Addendum(NamedControl<QLabel>(this, "Label_Addendum")),
      TextBox_Addendum(NamedControl<QPlainTextEdit>(this, "TextBox_Addendum")),
      CommandButton_SendAddendum(NamedControl<QPushButton>(this, "CommandButton_SendAddendum")),
      CommandButton_Cancel(NamedControl<QPushButton>(this, "CommandButton_Cancel")),
      CommandButton_Help(NamedControl<QPushButton>(this, "CommandButton_Help")), m_main(main) {
    // The answer and its explanation are shown only for reference; the addendum box is the one
    // place to type.
    TextBox_Answer->setReadOnly(true);
    TextBox_Explanation->setReadOnly(true);
    // With tab changing focus, Tab moves on to the next control instead of inserting a tab into
    // the text.
    TextBox_Explanation->setTabChangesFocus(true);
    TextBox_Addendum->setTabChangesFocus(true);

    // The answer frame has its own two-column grid. The outer grid spans that frame over both
    // columns, puts the addendum below it and the buttons in the last row, with Help on the left
    // and a stretch pushing Send and Cancel to the right.
    auto* answer = new QGridLayout(Frame_Answer);
    answer->addWidget(Label_Answer, 0, 0);
    answer->addWidget(TextBox_Answer, 0, 1);
    answer->addWidget(Label_Explanation, 1, 0, Qt::AlignTop);
    answer->addWidget(TextBox_Explanation, 1, 1);
    auto* layout = new QGridLayout(this);
    layout->addWidget(Frame_Answer, 0, 0, 1, 2);
    layout->addWidget(Label_Addendum, 1, 0, Qt::AlignTop);
    layout->addWidget(TextBox_Addendum, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CommandButton_Help);
    buttons->addStretch();
    buttons->addWidget(CommandButton_SendAddendum);
    buttons->addWidget(CommandButton_Cancel);
    layout->addLayout(buttons, 2, 0, 1, 2);
    resize(480, 400);
    // Enter in a one-line box sends; it never presses a side button such as a profile's "View".
    CommandButton_SendAddendum->setDefault(true);

    // The answer's labels and the help button read as in the question details dialog.
    SetCaptionRows({
        {this, Group, QStringLiteral("Title_Addendum")},
        {Frame_Answer, Group, QStringLiteral("Frame_Answer")},
        {Label_Answer, Group, QStringLiteral("Label_Answer")},
        {Label_Explanation, Group, QStringLiteral("Label_Explanation")},
        {Label_Addendum, Group, QStringLiteral("Label_Addendum")},
        {CommandButton_SendAddendum, Group, QStringLiteral("Button_SendAddendum")},
        {CommandButton_Cancel, Dialogs, QStringLiteral("Button_Cancel")},
        {CommandButton_Help, Dialogs, QStringLiteral("Button_Help")},
    });
    FinishControls();

    connect(CommandButton_SendAddendum, &QPushButton::clicked, this,
            &SendAddendum::CommandButton_SendAddendum_Click);
    // Cancel goes straight to the base class's CloseUnasked, not to a handler of this dialog.
    connect(CommandButton_Cancel, &QPushButton::clicked, this, &DialogBase::CloseUnasked);
    connect(CommandButton_Help, &QPushButton::clicked, this, &DialogBase::CommandButton_Help_Click);
}

void SendAddendum::FirstActivation() {
    // The question supplies the source and target languages by which the answer's term and its
    // explanation with notes are read.
    const QDomElement& question = Members.ActiveQuestionNode;
    const QDomElement& answer = Members.ActiveAnswerNode;
    const QString source = Field(question, "source_lang");
    const QString target = Field(question, "target_lang");
    SetPlainTextWithinBounds(
        TextBox_Answer, QuestionElement::ReadText(answer, QStringLiteral("answer_term"), source, target));
    SetPlainTextWithinBounds(
        TextBox_Explanation,
        QuestionElement::ReadTextWithNotes(answer, QStringLiteral("answer_explanation"), source, target));
}

// Only the addendum box is offered for the check; the read-only answer fields hold nothing the
// member typed.
bool SendAddendum::UserForm_QueryClose() {
    return MayDiscardUnsentText({TextBox_Addendum->toPlainText()});
}

void SendAddendum::CommandButton_SendAddendum_Click() {
    // The trimmed text is written back into the box before the empty check, so an addendum of
    // blanks leaves the box empty and the click returns without any message.
    const QString addendum = TextBox_Addendum->toPlainText().trimmed();
    EditPlainText(TextBox_Addendum, addendum);
    if (addendum.isEmpty())
        return;
    // The addendum names the member logged in; without him it stays here, unsent.
    const AccountCheck::Member sender = m_main.OwnServiceMember();
    if (sender.userId.isEmpty())
        return;
    const QDomElement& answer = Members.ActiveAnswerNode;
    // The question's treva_id and the answer's reply_id and answerer_id identify what the addendum
    // belongs to; the source form, source DOM and answer node are passed along with them.
    if (FollowUps::SendAddendumNow(m_main, AsQuestionView(Members.SourceForm), Members.SourceDOM, answer,
                                   sender.userId, sender.userName,
                                   Field(Members.ActiveQuestionNode, "treva_id"), Field(answer, "reply_id"),
                                   Field(answer, "answerer_id"), addendum))
        accept();
}
