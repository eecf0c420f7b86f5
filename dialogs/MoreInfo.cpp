#include "dialogs/MoreInfo.h"

#include "common/MessageBoxUnicode.h"
#include "common/TextElements.h"
#include "presentation/ContentViewer.h"
#include "presentation/PresentationWindow.h"
#include "presentation/QuestionRendering.h"
#include "presentation/UserHistory.h"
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
const QString Group = QStringLiteral("Dialog_MorvTreva");
const QString Dialogs = QStringLiteral("Dialogs");

QString Field(const QDomNode& element, const char* name) {
    return QuestionElement::ReadField(element, QLatin1String(name));
}

QString Text(const char* key) {
    return TextElements::GetText(TextElements::CurrentMenuLanguage(), Group, QLatin1String(key));
}
} // namespace

MoreInfo::MoreInfo(OperationWindow& main, PresentationWindow& presentation, QWidget* parent)
    : DialogBase(QStringLiteral("MoreInfo"), QStringLiteral("Dialog_MoreInfo"), &main, parent),
      Frame_Details(NamedControl<QGroupBox>(this, "Frame_Details")),
      Label_Asker(NamedControl<QLabel>(Frame_Details, "Label_Asker")),
      TextBox_Asker(NamedControl<QLineEdit>(Frame_Details, "TextBox_Asker")),
      CommandButton_ViewAsker(NamedControl<QPushButton>(Frame_Details, "CommandButton_ViewAsker")),
      CommandButton_AskerHistory(NamedControl<QPushButton>(Frame_Details, "CommandButton_AskerHistory")),
      TextBox_TimeAsked(NamedControl<QLineEdit>(Frame_Details, "TextBox_TimeAsked")),
      Label_Term(NamedControl<QLabel>(Frame_Details, "Label_Term")),
      TextBox_Term(NamedControl<QLineEdit>(Frame_Details, "TextBox_Term")),
      Label_Context(NamedControl<QLabel>(Frame_Details, "Label_Context")),
      TextBox_Context(NamedControl<QPlainTextEdit>(Frame_Details, "TextBox_Context")),
      Label_Languages(NamedControl<QLabel>(Frame_Details, "Label_Languages")),
      TextBox_SourceLang(NamedControl<QLineEdit>(Frame_Details, "TextBox_SourceLang")),
      Label_gt(NamedControl<QLabel>(Frame_Details, "Label_gt")),
      TextBox_TargetLang(NamedControl<QLineEdit>(Frame_Details, "TextBox_TargetLang")),
      Label_Field(NamedControl<QLabel>(Frame_Details, "Label_Field")),
      TextBox_Field(NamedControl<QLineEdit>(Frame_Details, "TextBox_Field")),
      Label_SpecificFields(NamedControl<QLabel>(Frame_Details, "Label_SpecificFields")),
      TextBox_SpecificFields(NamedControl<QLineEdit>(Frame_Details, "TextBox_SpecificFields")),
      Label_Level(NamedControl<QLabel>(Frame_Details, "Label_Level")),
      TextBox_Level(NamedControl<QLineEdit>(Frame_Details, "TextBox_Level")),
      Label_ExplanationLang(NamedControl<QLabel>(Frame_Details, "Label_ExplanationLang")),
      TextBox_ExplanationLang(NamedControl<QLineEdit>(Frame_Details, "TextBox_ExplanationLang")),
      Frame_Info(NamedControl<QGroupBox>(this, "Frame_Info")),
      Label_InfoTitle(NamedControl<QLabel>(Frame_Info, "Label_InfoTitle")),
      TextBox_InfoTitle(NamedControl<QLineEdit>(Frame_Info, "TextBox_InfoTitle")),
      Label_InfoText(NamedControl<QLabel>(Frame_Info, "Label_InfoText")),
      TextBox_InfoText(NamedControl<QPlainTextEdit>(Frame_Info, "TextBox_InfoText")),
      CommandButton_SendInfo(NamedControl<QPushButton>(this, "CommandButton_SendInfo")),
      CommandButton_Cancel(NamedControl<QPushButton>(this, "CommandButton_Cancel")),
      CommandButton_Help(NamedControl<QPushButton>(this, "CommandButton_Help")), m_main(main),
      m_presentation(presentation) {
    for (QLineEdit* box :
         {TextBox_Asker, TextBox_TimeAsked, TextBox_Term, TextBox_SourceLang, TextBox_TargetLang,
          TextBox_Field, TextBox_SpecificFields, TextBox_Level, TextBox_ExplanationLang})
        box->setReadOnly(true);
    TextBox_Context->setReadOnly(true);
    TextBox_TimeAsked->setMinimumWidth(140);
    TextBox_Context->setTabChangesFocus(true);
    TextBox_InfoText->setTabChangesFocus(true);
    TextBox_Term->installEventFilter(this);
    TextBox_Asker->installEventFilter(this);
    // Design captions that no table sets.
    Label_Asker->setText(QStringLiteral("Asker:"));
    Label_gt->setText(QStringLiteral(">"));
    CommandButton_AskerHistory->setText(QStringLiteral("Hist."));
    Frame_Details->setTitle(QStringLiteral("Question"));
    Frame_Info->setTitle(QStringLiteral("Info"));
    Label_InfoTitle->setText(QStringLiteral("Title"));
    Label_InfoText->setText(QStringLiteral("Text"));

    auto* details = new QGridLayout(Frame_Details);
    details->addWidget(Label_Asker, 0, 0);
    details->addWidget(TextBox_Asker, 0, 1);
    details->addWidget(CommandButton_ViewAsker, 0, 2);
    details->addWidget(CommandButton_AskerHistory, 0, 3);
    details->addWidget(TextBox_TimeAsked, 0, 4);
    details->addWidget(Label_Term, 1, 0);
    details->addWidget(TextBox_Term, 1, 1, 1, 4);
    details->addWidget(Label_Context, 2, 0, Qt::AlignTop);
    details->addWidget(TextBox_Context, 2, 1, 1, 4);
    auto* languages = new QHBoxLayout;
    languages->addWidget(TextBox_SourceLang);
    languages->addWidget(Label_gt);
    languages->addWidget(TextBox_TargetLang);
    details->addWidget(Label_Languages, 3, 0);
    details->addLayout(languages, 3, 1, 1, 4);
    details->addWidget(Label_Field, 4, 0);
    details->addWidget(TextBox_Field, 4, 1, 1, 4);
    details->addWidget(Label_SpecificFields, 5, 0);
    details->addWidget(TextBox_SpecificFields, 5, 1, 1, 4);
    details->addWidget(Label_Level, 6, 0);
    details->addWidget(TextBox_Level, 6, 1, 1, 4);
    details->addWidget(Label_ExplanationLang, 7, 0);
    details->addWidget(TextBox_ExplanationLang, 7, 1, 1, 4);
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
    resize(560, 620);

    // The question's labels read as on the main window's asking page, the close and help buttons
    // as in the question details dialog.
    SetCaptionRows({
        {this, Group, QStringLiteral("Title_Info")},
        {CommandButton_SendInfo, Group, QStringLiteral("Button_SendInfo")},
        {Frame_Info, Group, QStringLiteral("Frame_Info")},
        {Label_InfoTitle, Group, QStringLiteral("Label_Title")},
        {Label_InfoText, Group, QStringLiteral("Label_Text")},
        {Label_Term, Group, QStringLiteral("Label_Term")},
        {Label_Context, Group, QStringLiteral("Label_Context")},
        {Label_Languages, Group, QStringLiteral("Label_Languages")},
        {Label_Field, Group, QStringLiteral("Label_Field")},
        {Label_SpecificFields, Group, QStringLiteral("Label_SpecificFields")},
        {Label_Level, Group, QStringLiteral("Label_LevelOfDifficulty")},
        {Label_ExplanationLang, Group, QStringLiteral("Label_PreferredLang")},
        {CommandButton_Cancel, Dialogs, QStringLiteral("Button_Close")},
        {CommandButton_Help, Dialogs, QStringLiteral("Button_Help")},
    });
    FinishControls();

    connect(CommandButton_SendInfo, &QPushButton::clicked, this, &MoreInfo::CommandButton_SendInfo_Click);
    connect(CommandButton_ViewAsker, &QPushButton::clicked, this, &MoreInfo::CommandButton_ViewAsker_Click);
    connect(CommandButton_AskerHistory, &QPushButton::clicked, this,
            &MoreInfo::CommandButton_AskerHistory_Click);
    connect(CommandButton_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(CommandButton_Help, &QPushButton::clicked, this, &DialogBase::CommandButton_Help_Click);
}

void MoreInfo::FirstActivation() {
    const bool request = Mode == QLatin1String("Request");
    setWindowTitle(Text(request ? "Title_InfoRequest" : "Title_Info"));
    CommandButton_SendInfo->setText(Text(request ? "Button_RequestInfo" : "Button_SendInfo"));
    QList<QDomElement> answers;
    QString source, target;
    Miscelleanous::ShowQuestionDetails(m_presentation, this, false, Members.ActiveQuestionNode, answers,
                                       source, target, false, true, nullptr);
    // Without the asker there is nobody to send to.
    if (Field(Members.ActiveQuestionNode, "asker_id").isEmpty())
        CommandButton_SendInfo->hide();
}

void MoreInfo::CommandButton_SendInfo_Click() {
    const QString title = TextBox_InfoTitle->text().trimmed();
    const QString text = TextBox_InfoText->toPlainText().trimmed();
    if (title.isEmpty() || text.isEmpty()) {
        MessageBoxUnicode::MsgBoxW(Text("EnterInfo"), MessageBoxUnicode::Exclamation, QString());
        return;
    }
    TextBox_InfoTitle->setText(title);
    TextBox_InfoText->setPlainText(text);
    const QDomElement& question = Members.ActiveQuestionNode;
    if (FollowUps::SendInfoMessage(m_main, AsQuestionView(Members.SourceForm), Mode, Members.SourceDOM,
                                   question, MemberSetting("MorvUserID"), MemberSetting("MorvUserName"),
                                   Field(question, "treva_id"), title, text, Field(question, "asker_id"),
                                   Field(question, "asker_name"), Field(question, "pwd"),
                                   Field(question, "term"), Field(question, "term_context")))
        accept();
}

void MoreInfo::CommandButton_ViewAsker_Click() {
    Internet::ViewUserInBrowser(Field(Members.ActiveQuestionNode, "asker_id"));
}

void MoreInfo::CommandButton_AskerHistory_Click() {
    Miscelleanous::ShowUserHistory(Field(Members.ActiveQuestionNode, "asker_id"), TextBox_Asker->text(),
                                   Miscelleanous::HistoryModes::Questions,
                                   m_presentation.HistoryDocument(HistoryKind::AskersQuestions),
                                   Members.ActiveQuestionNode, m_presentation);
}

void MoreInfo::TextBox_Term_DblClick() {
    Miscelleanous::ShowTextInContentDialog(TextBox_Term->text(), Text("Content"), Host());
}

bool MoreInfo::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == TextBox_Term)
            TextBox_Term_DblClick();
        else if (watched == TextBox_Asker)
            CommandButton_ViewAsker_Click();
    }
    return DialogBase::eventFilter(watched, event);
}
