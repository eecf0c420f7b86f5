/*
 * A member writes a titled message about one question, as information or as a request for it, and
 * sends it to the question's asker. The constructor builds the layout and the caption rows.
 * `FirstActivation` then fills the inherited question frame from `Members.ActiveQuestionNode`, so
 * `Members` and `Mode` must be set before the dialog is shown. Sending checks the two boxes and
 * the logged-in member, hands everything to `FollowUps::SendInfoMessage`, and closes only when
 * that call succeeds. Double clicks on the term and asker boxes reach the dialog through its event
 * filter.
 */
#include "dialogs/MoreInfo.h"

#include "common/MessageBoxUnicode.h"
#include "common/TextElements.h"
#include "platform/UnbrokenRuns.h"
#include "presentation/ContentViewer.h"
#include "presentation/PresentationWindow.h"
#include "presentation/QuestionRendering.h"
#include "presentation/UserHistory.h"
#include "service/AccountCheck.h"
#include "service/FollowUps.h"
#include "service/OperationWindow.h"
#include "service/QuestionElement.h"
#include "service/QuestionView.h"
#include "transport/Internet.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// Caption group of this dialog; `Dialogs` holds the close and help captions.
const QString Group = QStringLiteral("Dialog_MorvTreva");
const QString Dialogs = QStringLiteral("Dialogs");

// Reads one raw field, such as "asker_id", from a question element.
QString Field(const QDomNode& element, const char* name) {
    return QuestionElement::ReadField(element, QLatin1String(name));
}

// Looks the key up in the menu language current at the moment of the call, so texts set on
// activation follow the language of that opening.
QString Text(const char* key) {
    return TextElements::GetText(TextElements::CurrentMenuLanguage(), Group, QLatin1String(key));
}
} // namespace

MoreInfo::MoreInfo(OperationWindow& main, PresentationWindow& presentation, QWidget* parent)
    : DialogBase(QStringLiteral("MoreInfo"), QStringLiteral("Dialog_MoreInfo"), &main, parent),
      QuestionFrame(this), Frame_Info(NamedControl<QGroupBox>(this, "Frame_Info")),
      Label_InfoTitle(NamedControl<QLabel>(Frame_Info, "Label_InfoTitle")),
      TextBox_InfoTitle(NamedControl<QLineEdit>(Frame_Info, "TextBox_InfoTitle")),
      Label_InfoText(NamedControl<QLabel>(Frame_Info, "Label_InfoText")),
      TextBox_InfoText(NamedControl<QPlainTextEdit>(Frame_Info, "TextBox_InfoText")),
      CommandButton_SendInfo(NamedControl<QPushButton>(this, "CommandButton_SendInfo")),
      CommandButton_Cancel(NamedControl<QPushButton>(this, "CommandButton_Cancel")),
      CommandButton_Help(NamedControl<QPushButton>(this, "CommandButton_Help")), m_main(main),
      m_presentation(presentation) {
    // Tab leaves the message box instead of typing a tab character.
    TextBox_InfoText->setTabChangesFocus(true);
    // Both boxes send their double clicks to `eventFilter`.
    TextBox_Term->installEventFilter(this);
    TextBox_Asker->installEventFilter(this);
    auto* info = new QGridLayout(Frame_Info);
    info->addWidget(Label_InfoTitle, 0, 0);
    info->addWidget(TextBox_InfoTitle, 0, 1);
    info->addWidget(Label_InfoText, 1, 0, Qt::AlignTop);
    info->addWidget(TextBox_InfoText, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CommandButton_Help);
    buttons->addStretch();
    buttons->addWidget(CommandButton_SendInfo);
    buttons->addWidget(CommandButton_Cancel);
    auto* layout = new QGridLayout(this);
    layout->addWidget(Frame_Details, 0, 0);
    layout->addWidget(Frame_Info, 1, 0);
    layout->addLayout(buttons, 2, 0);
    // Size in pixels; the layouts place the controls within it.
    resize(560, 620);
    // Enter in a one-line box sends; it never presses a side button such as a profile's "View".
    CommandButton_SendInfo->setDefault(true);

    // The question's labels read as on the main window's asking page, the close and help buttons
    // as in the question details dialog.
    SetCaptionRows({
        {this, Group, QStringLiteral("Title_Info")},
        {CommandButton_SendInfo, Group, QStringLiteral("Button_SendInfo")},
        {Frame_Info, Group, QStringLiteral("Frame_Info")},
        {Label_InfoTitle, Group, QStringLiteral("Label_Title")},
        {Label_InfoText, Group, QStringLiteral("Label_Text")},
        {CommandButton_Cancel, Dialogs, QStringLiteral("Button_Close")},
        {CommandButton_Help, Dialogs, QStringLiteral("Button_Help")},
    });
    // The question frame's caption rows are appended after the dialog's own rows.
    for (const CaptionRow& row : QuestionCaptionRows())
        AddCaptionRow(row.Control, row.Group, row.Key);
    // Runs after every caption row has been added.
    FinishControls();

    connect(CommandButton_SendInfo, &QPushButton::clicked, this, &MoreInfo::CommandButton_SendInfo_Click);
    connect(CommandButton_ViewAsker, &QPushButton::clicked, this, &MoreInfo::CommandButton_ViewAsker_Click);
    connect(CommandButton_AskerHistory, &QPushButton::clicked, this,
            &MoreInfo::CommandButton_AskerHistory_Click);
    // The button reads "Close": it closes as the close box does, asking before typed text goes.
    connect(CommandButton_Cancel, &QPushButton::clicked, this, &DialogBase::reject);
    connect(CommandButton_Help, &QPushButton::clicked, this, &DialogBase::CommandButton_Help_Click);
}

// A `Mode` of "Request" switches the title and the send button to the request texts; any other
// value keeps the information texts.
void MoreInfo::FirstActivation() {
    const bool request = Mode == QLatin1String("Request");
    setWindowTitle(Text(request ? "Title_InfoRequest" : "Title_Info"));
    CommandButton_SendInfo->setText(Text(request ? "Button_RequestInfo" : "Button_SendInfo"));
    QList<QDomElement> answers;
    QString source, target;
    // The answers and the two language outputs are filled but not used here.
    Miscelleanous::ShowQuestionDetails(m_presentation, this, false, Members.ActiveQuestionNode, answers,
                                       source, target, false, true, nullptr);
    // Without the asker there is nobody to send to.
    if (Field(Members.ActiveQuestionNode, "asker_id").isEmpty())
        CommandButton_SendInfo->hide();
}

// Passes the untrimmed texts, so a box holding only spaces still counts as typed.
bool MoreInfo::UserForm_QueryClose() {
    return MayDiscardUnsentText({TextBox_InfoTitle->text(), TextBox_InfoText->toPlainText()});
}

void MoreInfo::CommandButton_SendInfo_Click() {
    const QString title = TextBox_InfoTitle->text().trimmed();
    const QString text = TextBox_InfoText->toPlainText().trimmed();
    // Trimmed first: a title of "   " counts as empty, and the dialog stays open after the message
    // box.
    if (title.isEmpty() || text.isEmpty()) {
        MessageBoxUnicode::MsgBoxW(
            Text("EnterInfo"), MessageBoxUnicode::Exclamation,
            TextElements::GetMsgBoxTitle(TextElements::TitleInfo, TextElements::CurrentMenuLanguage()));
        return;
    }
    // The boxes show what is sent, as edits the member can take back.
    EditPlainText(TextBox_InfoTitle, title);
    EditPlainText(TextBox_InfoText, text);
    // The message names the member logged in; without him it stays here, unsent.
    const AccountCheck::Member sender = m_main.OwnServiceMember();
    // No message is shown here, and the trimmed texts stay in the boxes.
    if (sender.userId.isEmpty())
        return;
    const QDomElement& question = Members.ActiveQuestionNode;
    // The question's texts go back as the member reads them.
    const auto read = [&question](const char* field) {
        return QuestionElement::ReadText(question, QLatin1String(field), question);
    };
    // The dialog is accepted only when the send reports success; on failure it stays open with the
    // text intact.
    if (FollowUps::SendInfoMessage(m_main, AsQuestionView(Members.SourceForm), Mode, Members.SourceDOM,
                                   question, sender.userId, sender.userName, Field(question, "treva_id"),
                                   title, text, Field(question, "asker_id"), read("asker_name"),
                                   Field(question, "pwd"), read("term"), read("term_context")))
        accept();
}

void MoreInfo::CommandButton_ViewAsker_Click() {
    // Reachable by button or by a double click on the asker box, even when the send button is
    // hidden.
    Internet::ViewUserInBrowser(Field(Members.ActiveQuestionNode, "asker_id"));
}

void MoreInfo::CommandButton_AskerHistory_Click() {
    // Lists the asker's questions, using the presentation's history document for askers'
    // questions.
    Miscelleanous::ShowUserHistory(
        Field(Members.ActiveQuestionNode, "asker_id"), ShownText::WholeText(TextBox_Asker),
        Miscelleanous::HistoryModes::Questions, m_presentation.HistoryDocument(HistoryKind::AskersQuestions),
        Members.ActiveQuestionNode, m_presentation);
}

void MoreInfo::TextBox_Term_DblClick() {
    // Shows the whole term, not just the part visible in the one-line box.
    Miscelleanous::ShowTextInContentDialog(ShownText::WholeText(TextBox_Term), Text("Content"), Host());
}

bool MoreInfo::eventFilter(QObject* watched, QEvent* event) {
    // The event is handled here but not consumed; it still goes on to `DialogBase` below.
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == TextBox_Term)
            TextBox_Term_DblClick();
        else if (watched == TextBox_Asker)
            CommandButton_ViewAsker_Click();
    }
    return DialogBase::eventFilter(watched, event);
}
