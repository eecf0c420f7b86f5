/*
 * Shows one answer of a question read-only and lets the member send a grade from 1 to 4, a comment
 * and, if he asks, a glossary entry. The constructor builds and captions the fixed layout;
 * FirstActivation fills the answer's boxes through ShowAnswerDetails and prefills the grade list
 * and the glossary terms from Members' question and answer nodes. Send passes everything to
 * FollowUps::SendGrade with the source window and document, and closes the dialog only when that
 * succeeds. Cancel closes without asking, while other closes go through UserForm_QueryClose, which
 * weighs the comment.
 */
#include "dialogs/GradeAnswer.h"

#include "platform/UnbrokenRuns.h"
#include "presentation/AnswerLists.h"
#include "presentation/ContentViewer.h"
#include "presentation/NamedControls.h"
#include "presentation/PresentationWindow.h"
#include "service/FollowUps.h"
#include "service/OperationWindow.h"
#include "service/QuestionElement.h"
#include "service/QuestionView.h"
#include "transport/Internet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {
// Text group of this dialog's captions; Dialogs holds the shared captions for Cancel and Help.
const QString Group = QStringLiteral("Dialog_MorvTreva");
const QString Dialogs = QStringLiteral("Dialogs");

// Reads the named field of a question or answer node through QuestionElement::ReadField.
QString Field(const QDomNode& element, const char* name) {
    return QuestionElement::ReadField(element, QLatin1String(name));
}
} // namespace

GradeAnswer::GradeAnswer(OperationWindow& main, PresentationWindow& presentation, QWidget* parent)
    : DialogBase(QStringLiteral("GradeAnswer"), QStringLiteral("Dialog_GradeAnswer"), &main, parent),
      Frame_Answer(NamedControl<QGroupBox>(this, "Frame_Answer")),
      Label_Answerer(NamedControl<QLabel>(Frame_Answer, "Label_Answerer")),
      TextBox_Answerer(NamedControl<QLineEdit>(Frame_Answer, "TextBox_Answerer")),
      CommandButton_ViewAnswerer(NamedControl<QPushButton>(Frame_Answer, "CommandButton_ViewAnswerer")),
      TextBox_TimeAnswer(NamedControl<QLineEdit>(Frame_Answer, "TextBox_TimeAnswer")),
      Label_Answer(NamedControl<QLabel>(Frame_Answer, "Label_Answer")),
      TextBox_Answer(NamedControl<QLineEdit>(Frame_Answer, "TextBox_Answer")),
      Label_Explanation(NamedControl<QLabel>(Frame_Answer, "Label_Explanation")),
      TextBox_Explanation(NamedControl<QPlainTextEdit>(Frame_Answer, "TextBox_Explanation")),
      Label_References(NamedControl<QLabel>(Frame_Answer, "Label_References")),
      TextBox_References1(NamedControl<QLineEdit>(Frame_Answer, "TextBox_References1")),
      TextBox_References2(NamedControl<QLineEdit>(Frame_Answer, "TextBox_References2")),
      CommandButton_ViewRef1(NamedControl<QPushButton>(Frame_Answer, "CommandButton_ViewRef1")),
      CommandButton_ViewRef2(NamedControl<QPushButton>(Frame_Answer, "CommandButton_ViewRef2")),
      Label_Confidence(NamedControl<QLabel>(Frame_Answer, "Label_Confidence")),
      ProgressBar_Confidence(NamedControl<QProgressBar>(Frame_Answer, "ProgressBar_Confidence")),
      Frame_Grade(NamedControl<QGroupBox>(this, "Frame_Grade")),
      Label_Grade(NamedControl<QLabel>(Frame_Grade, "Label_Grade")),
      ComboBox_Grade(NamedControl<QComboBox>(Frame_Grade, "ComboBox_Grade")),
      Label_Comment(NamedControl<QLabel>(Frame_Grade, "Label_Comment")),
      TextBox_Comment(NamedControl<QPlainTextEdit>(Frame_Grade, "TextBox_Comment")),
      Frame_Glossary(NamedControl<QGroupBox>(this, "Frame_Glossary")),
      CheckBox_AddToGlossary(NamedControl<QCheckBox>(Frame_Glossary, "CheckBox_AddToGlossary")),
      Label_Source(NamedControl<QLabel>(Frame_Glossary, "Label_Source")),
      TextBox_Source(NamedControl<QLineEdit>(Frame_Glossary, "TextBox_Source")),
      Label_Translation(NamedControl<QLabel>(Frame_Glossary, "Label_Translation")),
      TextBox_Translation(NamedControl<QLineEdit>(Frame_Glossary, "TextBox_Translation")),
      CommandButton_SendGrade(NamedControl<QPushButton>(this, "CommandButton_SendGrade")),
      CommandButton_Cancel(NamedControl<QPushButton>(this, "CommandButton_Cancel")),
      CommandButton_Help(NamedControl<QPushButton>(this, "CommandButton_Help")), m_main(main),
      m_presentation(presentation) {
    // The answer boxes only show what the answer holds; the member writes only in the comment and
    // glossary boxes.
    for (QLineEdit* box :
         {TextBox_Answerer, TextBox_TimeAnswer, TextBox_Answer, TextBox_References1, TextBox_References2})
        box->setReadOnly(true);
    TextBox_Explanation->setReadOnly(true);
    // Tab moves on from the multi-line boxes instead of typing a tab into them.
    TextBox_Explanation->setTabChangesFocus(true);
    TextBox_Comment->setTabChangesFocus(true);
    // The answerer's name is the caption of the button that shows his profile: a long one would
    // crowd the answer's boxes out of the dialog.
    CommandButton_ViewAnswerer->setMaximumWidth(150);
    ShowConfidenceScale(ProgressBar_Confidence);
    ComboBox_Grade->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    // Four columns: label, main box, View button and answer time; the answer, explanation and
    // confidence span columns 1 to 3, and each reference spans 1 and 2 beside its own View button
    // in column 3.
    auto* answer = new QGridLayout(Frame_Answer);
    answer->addWidget(Label_Answerer, 0, 0);
    answer->addWidget(TextBox_Answerer, 0, 1);
    answer->addWidget(CommandButton_ViewAnswerer, 0, 2);
    answer->addWidget(TextBox_TimeAnswer, 0, 3);
    answer->addWidget(Label_Answer, 1, 0);
    answer->addWidget(TextBox_Answer, 1, 1, 1, 3);
    answer->addWidget(Label_Explanation, 2, 0, Qt::AlignTop);
    answer->addWidget(TextBox_Explanation, 2, 1, 1, 3);
    answer->addWidget(Label_References, 3, 0);
    answer->addWidget(TextBox_References1, 3, 1, 1, 2);
    answer->addWidget(CommandButton_ViewRef1, 3, 3);
    answer->addWidget(TextBox_References2, 4, 1, 1, 2);
    answer->addWidget(CommandButton_ViewRef2, 4, 3);
    answer->addWidget(Label_Confidence, 5, 0);
    answer->addWidget(ProgressBar_Confidence, 5, 1, 1, 3);
    auto* grade = new QGridLayout(Frame_Grade);
    grade->addWidget(Label_Grade, 0, 0);
    grade->addWidget(ComboBox_Grade, 0, 1);
    grade->addWidget(Label_Comment, 1, 0, Qt::AlignTop);
    grade->addWidget(TextBox_Comment, 1, 1);
    auto* glossary = new QGridLayout(Frame_Glossary);
    glossary->addWidget(CheckBox_AddToGlossary, 0, 0, 1, 2);
    glossary->addWidget(Label_Source, 1, 0);
    glossary->addWidget(TextBox_Source, 1, 1);
    glossary->addWidget(Label_Translation, 2, 0);
    glossary->addWidget(TextBox_Translation, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CommandButton_Help);
    buttons->addStretch();
    buttons->addWidget(CommandButton_SendGrade);
    buttons->addWidget(CommandButton_Cancel);
    auto* layout = new QGridLayout(this);
    layout->addWidget(Frame_Answer, 0, 0);
    layout->addWidget(Frame_Grade, 1, 0);
    layout->addWidget(Frame_Glossary, 2, 0);
    layout->addLayout(buttons, 3, 0);
    // Initial size only; the layouts can still grow the dialog.
    resize(600, 640);
    // Enter in a one-line box sends; it never presses a side button such as a profile's "View".
    CommandButton_SendGrade->setDefault(true);

    // The answer's captions read as in the question details dialog.
    SetCaptionRows({
        {this, Group, QStringLiteral("Title_Grade")},
        {Frame_Answer, Group, QStringLiteral("Frame_Answer")},
        {Label_Answerer, Group, QStringLiteral("Label_Answerer")},
        {CommandButton_ViewAnswerer, Group, QStringLiteral("Button_View")},
        {Label_Answer, Group, QStringLiteral("Label_Answer")},
        {Label_Explanation, Group, QStringLiteral("Label_Explanation")},
        {Label_References, Group, QStringLiteral("Label_References")},
        {CommandButton_ViewRef1, Group, QStringLiteral("Button_View")},
        {CommandButton_ViewRef2, Group, QStringLiteral("Button_View")},
        {Label_Confidence, Group, QStringLiteral("Label_Confidence")},
        {Frame_Grade, Group, QStringLiteral("Frame_Grade")},
        {Label_Grade, Group, QStringLiteral("Label_Grade2")},
        {Label_Comment, Group, QStringLiteral("Label_Comment")},
        {Frame_Glossary, Group, QStringLiteral("Frame_Glossary")},
        {CheckBox_AddToGlossary, Group, QStringLiteral("CheckBox_AddToGlossary")},
        {Label_Source, Group, QStringLiteral("Label_Source")},
        {Label_Translation, Group, QStringLiteral("Label_Translation")},
        {CommandButton_SendGrade, Group, QStringLiteral("Button_SendGrade")},
        {CommandButton_Cancel, Dialogs, QStringLiteral("Button_Cancel")},
        {CommandButton_Help, Dialogs, QStringLiteral("Button_Help")},
    });
    FinishControls();

    // Cancel closes through CloseUnasked, so it skips the discard question that
    // UserForm_QueryClose asks.
    connect(CommandButton_SendGrade, &QPushButton::clicked, this,
            &GradeAnswer::CommandButton_SendGrade_Click);
    connect(CommandButton_ViewAnswerer, &QPushButton::clicked, this,
            &GradeAnswer::CommandButton_ViewAnswerer_Click);
    connect(CommandButton_ViewRef1, &QPushButton::clicked, this, &GradeAnswer::CommandButton_ViewRef1_Click);
    connect(CommandButton_ViewRef2, &QPushButton::clicked, this, &GradeAnswer::CommandButton_ViewRef2_Click);
    connect(CommandButton_Cancel, &QPushButton::clicked, this, &DialogBase::CloseUnasked);
    connect(CommandButton_Help, &QPushButton::clicked, this, &DialogBase::CommandButton_Help_Click);
}

void GradeAnswer::FirstActivation() {
    // The answer details are shown for the question and answer in Members; they must be set before
    // the first activation.
    const QDomElement& question = Members.ActiveQuestionNode;
    const QDomElement& answer = Members.ActiveAnswerNode;
    const QString source = Field(question, "source_lang");
    const QString target = Field(question, "target_lang");
    // Empty vote nodes are passed, so the details show the answer alone, with no vote.
    QDomElement vote, votes;
    QList<QDomElement> voteNodes;
    Miscelleanous::ShowAnswerDetails(m_presentation, this, question, answer, vote, voteNodes, votes, source,
                                     target);

    ComboBox_Grade->clear();
    // The grade is taken by position: item i is sent as grade i + 1.
    ComboBox_Grade->addItems(
        {QStringLiteral("1 - Answer was somewhat helpful"), QStringLiteral("2 - Answer was acceptable"),
         QStringLiteral("3 - Answer was acceptable, explanation was good, but reference was lacking"),
         QStringLiteral("4 - Answer was acceptable, explanation was good, reference was provided "
                        "(or not needed)")});
    // Index 3 preselects grade 4.
    ComboBox_Grade->setCurrentIndex(3);
    // The grade texts are long: the dialog widens to show the longest whole.
    ComboBox_Grade->setMinimumWidth(ComboBox_Grade->sizeHint().width());
    // The glossary entry the member may change before he adds it, given whole as the answer has it:
    // what he sends is what the box holds.
    NamedControls::SetValue(TextBox_Source,
                            QuestionElement::ReadText(question, QStringLiteral("term"), question));
    NamedControls::SetValue(TextBox_Translation,
                            QuestionElement::ReadText(answer, QStringLiteral("answer_term"), question));
}

bool GradeAnswer::UserForm_QueryClose() {
    // Only the comment is weighed as unsent text; the glossary boxes and the grade are not.
    return MayDiscardUnsentText({TextBox_Comment->toPlainText()});
}

void GradeAnswer::CommandButton_SendGrade_Click() {
    // With an empty grade list, FirstActivation has not run yet and nothing is sent.
    if (ComboBox_Grade->count() == 0)
        return;
    const int index = ComboBox_Grade->currentIndex();
    // Example: index 2 gives "3"; an index outside 0 to 3 gives an empty grade.
    const QString grade = index >= 0 && index < 4 ? QString::number(index + 1) : QString();
    const QString comment = TextBox_Comment->toPlainText().trimmed();
    // The trimmed comment is given to EditPlainText for the comment box before sending.
    EditPlainText(TextBox_Comment, comment);
    QString glossarySource, glossaryTranslation;
    const QString source = TextBox_Source->text().trimmed();
    const QString translation = TextBox_Translation->text().trimmed();
    // The glossary pair is sent only when the box is checked and both terms are non-empty after
    // trimming; otherwise both go as empty strings.
    if (CheckBox_AddToGlossary->isChecked() && !source.isEmpty() && !translation.isEmpty()) {
        glossarySource = source;
        glossaryTranslation = translation;
    }
    // A failed send leaves the dialog open with everything the member entered.
    if (FollowUps::SendGrade(m_main, AsQuestionView(Members.SourceForm), Members.SourceDOM,
                             Members.ActiveQuestionNode, Members.ActiveAnswerNode, grade, comment,
                             glossarySource, glossaryTranslation))
        accept();
}

// The view buttons act on the answer graded, shown in this dialog, whichever window opened it.
void GradeAnswer::CommandButton_ViewAnswerer_Click() {
    // The profile opened is that of the answerer field of the graded answer node.
    Internet::ViewUserInBrowser(Field(Members.ActiveAnswerNode, "answerer_id"));
}

void GradeAnswer::CommandButton_ViewRef1_Click() {
    // The whole reference text of the box is opened as a link.
    Miscelleanous::OpenReferenceLink(ShownText::WholeText(TextBox_References1));
}

void GradeAnswer::CommandButton_ViewRef2_Click() {
    // Same as the first reference, for the second box.
    Miscelleanous::OpenReferenceLink(ShownText::WholeText(TextBox_References2));
}
