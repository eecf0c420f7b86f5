/*
 * Shows archived questions with their answers and peer reviews in one dialog, and offers the
 * actions on them. The constructor scales the design to the font, places the question frame at
 * fixed points, builds the answer area with layouts, and wires each list's choice to a show method
 * or a let-go method. Choosing a question runs ShowQuestion, which refills the frame and the
 * answer list; choosing an answer or a review fills the frames below through ShowAnswerDetails and
 * ShowVoteDetails. ActiveQuestionNode, ActiveAnswerNode, ActiveVoteNode and VotesNode hold what is
 * shown, and EnableAnswerCommands and OfferQuestionCommands switch the buttons by them.
 */
#include "dialogs/QuestionWindow.h"

#include "common/DOM_XML_parser.h"
#include "common/ListChoice.h"
#include "common/Miscelleanous.h"
#include "common/NamedControl.h"
#include "common/TextElements.h"
#include "common/XmlFields.h"
#include "dialogs/DialogControls.h"
#include "dialogs/QuestionDialogsWindow.h"
#include "platform/UnbrokenRuns.h"
#include "presentation/ActionLinks.h"
#include "presentation/AnswerLists.h"
#include "presentation/ContentViewer.h"
#include "presentation/ElementChanges.h"
#include "presentation/NamedControls.h"
#include "presentation/PresentationWindow.h"
#include "presentation/QuestionRendering.h"
#include "presentation/TextView.h"
#include "presentation/ViewPlace.h"
#include "service/QuestionElement.h"
#include "transport/Internet.h"

#include <QEvent>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// The value boxes only show what the renderers fill in; the user reads them or double clicks them
// but cannot edit them.
QLineEdit* readOnlyLine(QWidget* parent, const char* name) {
    auto* box = NamedControl<QLineEdit>(parent, name);
    box->setReadOnly(true);
    return box;
}

TextView* readOnlyText(QWidget* parent, const char* name) {
    auto* box = NamedControl<TextView>(parent, name);
    box->setReadOnly(true);
    return box;
}

// Reads one value of a question, answer or review by its path. The path is taken as Latin-1, so it
// must be plain ASCII.
QString value(const QDomElement& node, const char* path) {
    return DOM_XML_parser::GetXMLValue(node, QLatin1String(path));
}

// Design of the question frame, in points, for a window that lists several questions.
constexpr double BoxHeight = 15.75;
// The label column starts at 6 and is 76 wide, ending at 82, which leaves 2 points before the
// boxes start at 84.
constexpr double LabelLeft = 6;
constexpr double LabelWidth = 76;
constexpr double BoxLeft = 84;
// The type size the frames are designed for; a larger type draws them larger.
constexpr double DesignTypePoints = 9;

} // namespace

QuestionWindow::QuestionWindow(const QString& formName, const QString& helpName, QuestionDialogsWindow& main,
                               bool withHistoryButtons, QWidget* parent)
    : DialogBase(formName, helpName, main.Host(), parent), m_main(main) {
    // The scale never drops below 1. With 10.5 point type the frames draw at 10.5 / 9 ≈ 1.17 times
    // their design. 8 point type would give 0.89, which is raised to 1, so a small font never
    // shrinks the design. It is set before any control is built or placed.
    NamedControls::SetPointScale(this, qMax(1.0, QFontInfo(font()).pointSizeF() / DesignTypePoints));
    // The question controls are built before the answer controls, and both before the three common
    // buttons, so every member is set when the connections below use it.
    buildQuestionControls(withHistoryButtons);
    buildAnswerControls(withHistoryButtons);
    CommandButton_Help = NamedControl<QPushButton>(this, "CommandButton_Help");
    CommandButton_ViewInBrowser = NamedControl<QPushButton>(this, "CommandButton_ViewInBrowser");
    CommandButton_Cancel = NamedControl<QPushButton>(this, "CommandButton_Cancel");

    // Each list shows the row the user chose. A row whose choice is taken away lets go of what it
    // stood for: the question takes its answer with it, the answer its reviews.
    ListChoice::OnChoice(ListBox_Questions, [this](int row) {
        // ListChoice reports a row below 0 when the choice is taken away. Each of the three lists
        // then lets go of what it showed instead of showing a row.
        if (row >= 0)
            ListBox_Questions_Click();
        else
            LetGoQuestion();
    });
    // Letting go of an answer also clears its reviews, since they belong to it.
    ListChoice::OnChoice(ListBox_Answers, [this](int row) {
        if (row >= 0)
            ListBox_Answers_Click();
        else
            LetGoAnswer();
    });
    ListChoice::OnChoice(ListBox_Votes, [this](int row) {
        if (row >= 0)
            ListBox_Votes_Click();
        else
            LetGoReview();
    });
    // Each view and send button runs its own click method; the history buttons get no connection
    // here.
    connect(CommandButton_ViewAsker, &QPushButton::clicked, this,
            &QuestionWindow::CommandButton_ViewAsker_Click);
    connect(CommandButton_ViewAnswerer, &QPushButton::clicked, this,
            &QuestionWindow::CommandButton_ViewAnswerer_Click);
    connect(CommandButton_ViewCommentator, &QPushButton::clicked, this,
            &QuestionWindow::CommandButton_ViewCommentator_Click);
    connect(CommandButton_ViewRef1, &QPushButton::clicked, this,
            &QuestionWindow::CommandButton_ViewRef1_Click);
    connect(CommandButton_ViewRef2, &QPushButton::clicked, this,
            &QuestionWindow::CommandButton_ViewRef2_Click);
    connect(CommandButton_ViewInBrowser, &QPushButton::clicked, this,
            &QuestionWindow::CommandButton_ViewInBrowser_Click);
    connect(CommandButton_RequestInfo, &QPushButton::clicked, this,
            &QuestionWindow::CommandButton_RequestInfo_Click);
    connect(CommandButton_SendInfo, &QPushButton::clicked, this,
            &QuestionWindow::CommandButton_SendInfo_Click);
    connect(CommandButton_SendAddendum, &QPushButton::clicked, this,
            &QuestionWindow::CommandButton_SendAddendum_Click);
    connect(CommandButton_GradeThisAnswer, &QPushButton::clicked, this,
            &QuestionWindow::CommandButton_GradeThisAnswer_Click);
    connect(CommandButton_SendReview, &QPushButton::clicked, this,
            &QuestionWindow::CommandButton_SendReview_Click);
    connect(CommandButton_SendRebuttal, &QPushButton::clicked, this,
            &QuestionWindow::CommandButton_SendRebuttal_Click);
    connect(CommandButton_Help, &QPushButton::clicked, this, &QuestionWindow::CommandButton_Help_Click);
    connect(CommandButton_Cancel, &QPushButton::clicked, this, &QuestionWindow::CommandButton_Cancel_Click);
    // A change to the shown question, made here or in a window opened from here, shows at once.
    connect(&main.Presentation().Changes(), &ElementChanges::Changed, this,
            [this](const QDomElement& changed) {
                // Concerns decides whether the changed element touches the shown question. Changes
                // to other elements leave the window as it is.
                if (ElementChanges::Concerns(ActiveQuestionNode, changed))
                    ShowQuestionAgain();
            });
    // What it offers for the question and its answers is offered to the member as he is now.
    connect(&main.Presentation().Changes(), &ElementChanges::MemberChanged, this, [this] {
        // Before any question is shown there is nothing to redraw for a new member.
        if (!ActiveQuestionNode.isNull())
            ShowQuestionAgain();
    });

    // Double clicks: the long texts open in the content viewer, the names show the member's
    // profile, the references open.
    for (QWidget* box : std::initializer_list<QWidget*>{
             TextBox_Term, TextBox_Context, TextBox_Answer, TextBox_Explanation, TextBox_Comment,
             TextBox_Grade, TextBox_Glossary, TextBox_GlossaryEntry, TextBox_Asker, TextBox_Answerer,
             TextBox_User, TextBox_References1, TextBox_References2}) {
        // The filter on the box itself catches double clicks on line edits. A TextView takes its
        // mouse events in its viewport, so the viewport is filtered too, and eventFilter maps it
        // back to the box.
        box->installEventFilter(this);
        if (auto* text = qobject_cast<TextView*>(box))
            text->viewport()->installEventFilter(this);
    }
}

// Builds the controls of the question list and the question frame, then places them at their
// designed points.
void QuestionWindow::buildQuestionControls(bool withHistoryButtons) {
    Label_Questions = NamedLabel(this, "Label_Questions");
    ListBox_Questions = NamedListBox(this, "ListBox_Questions", 1);
    Frame_Details = NamedControl<QGroupBox>(this, "Frame_Details");
    // Every control below is made inside the frame, so the places given to them are relative to
    // the frame, not to the window.
    QWidget* f = Frame_Details;
    Label_Asker = NamedLabel(f, "Label_Asker");
    TextBox_Asker = readOnlyLine(f, "TextBox_Asker");
    CommandButton_ViewAsker = NamedControl<QPushButton>(f, "CommandButton_ViewAsker");
    TextBox_TimeAsked = readOnlyLine(f, "TextBox_TimeAsked");
    Label_Term = NamedLabel(f, "Label_Term");
    TextBox_Term = readOnlyLine(f, "TextBox_Term");
    Label_Languages = NamedLabel(f, "Label_Languages");
    TextBox_SourceLang = readOnlyLine(f, "TextBox_SourceLang");
    Label_gt = NamedLabel(f, "Label_gt");
    Label_gt->setText(QStringLiteral(">"));
    TextBox_TargetLang = readOnlyLine(f, "TextBox_TargetLang");
    Label_Context = NamedLabel(f, "Label_Context");
    TextBox_Context = readOnlyText(f, "TextBox_Context");
    // The glossary entry line is built with the rest but hidden at the end of the build. It shares
    // its place with the explanation-language line.
    Label_GlossaryEntry = NamedLabel(f, "Label_GlossaryEntry");
    TextBox_GlossaryEntry = readOnlyLine(f, "TextBox_GlossaryEntry");
    CommandButton_SendInfo = NamedControl<QPushButton>(f, "CommandButton_SendInfo");
    CommandButton_RequestInfo = NamedControl<QPushButton>(f, "CommandButton_RequestInfo");
    Label_Field = NamedLabel(f, "Label_Field");
    TextBox_Field = readOnlyLine(f, "TextBox_Field");
    Label_SpecificFields = NamedLabel(f, "Label_SpecificFields");
    TextBox_SpecificFields = readOnlyLine(f, "TextBox_SpecificFields");
    Label_ExplanationLang = NamedLabel(f, "Label_ExplanationLang");
    TextBox_ExplanationLang = readOnlyLine(f, "TextBox_ExplanationLang");
    Label_Level = NamedLabel(f, "Label_Level");
    TextBox_Level = readOnlyLine(f, "TextBox_Level");

    // Without history buttons this member stays null, and every later use of it checks for null.
    if (withHistoryButtons)
        CommandButton_AskerHistory = NamedControl<QPushButton>(f, "CommandButton_AskerHistory");
    // Placing comes after every control exists, including the optional history button.
    placeQuestionControls();
    TextBox_GlossaryEntry->hide();
    Label_GlossaryEntry->hide();
}

// The question's controls at their designed places, for a window that lists several questions.
void QuestionWindow::placeQuestionControls() {
    // The asker's name is a button over its box; the box shows through for a question that was
    // only searched, which has no asker.
    NamedControls::SetPlace(Label_Asker, {LabelLeft, 10, LabelWidth, 12});
    // The box and the button start at the same point and the button is 30 points wider, so when
    // both are visible the button covers the box.
    NamedControls::SetPlace(TextBox_Asker, {BoxLeft, 8, 120, BoxHeight});
    NamedControls::SetPlace(CommandButton_ViewAsker, {BoxLeft, 8, 150, BoxHeight});
    // The time box ends at 360, the right edge shared by the term, target-language, context,
    // specific-fields and level boxes (84 + 276, 230 + 130, 240 + 120, 320 + 40).
    NamedControls::SetPlace(TextBox_TimeAsked, {270, 8, 90, BoxHeight});
    if (CommandButton_AskerHistory != nullptr)
        NamedControls::SetPlace(CommandButton_AskerHistory, {240, 8, 28, BoxHeight});
    NamedControls::SetPlace(Label_Term, {LabelLeft, 28, LabelWidth, 12});
    NamedControls::SetPlace(TextBox_Term, {BoxLeft, 26, 276, BoxHeight});
    NamedControls::SetPlace(Label_Languages, {LabelLeft, 46, LabelWidth, 12});
    NamedControls::SetPlace(TextBox_SourceLang, {BoxLeft, 44, 130, BoxHeight});
    NamedControls::SetPlace(Label_gt, {218, 46, 10, 12});
    NamedControls::SetPlace(TextBox_TargetLang, {230, 44, 130, BoxHeight});
    NamedControls::SetPlace(Label_Context, {LabelLeft, 64, LabelWidth, 12});
    // The context spans 62 to 126.5. The send-info and request-info buttons share one place in the
    // label column over its lower part, 108.5 to 126.5, below the context label.
    NamedControls::SetPlace(TextBox_Context, {BoxLeft, 62, 276, 64.5});
    // The glossary entry is the frame's last line: the lines below the context move up to make
    // room for it (ArrangeGlossaryEntryControls).
    NamedControls::SetPlace(Label_GlossaryEntry, {LabelLeft, 150.5, LabelWidth, 12});
    NamedControls::SetPlace(TextBox_GlossaryEntry, {BoxLeft, 148.5, 276, BoxHeight});
    NamedControls::SetPlace(CommandButton_SendInfo, {LabelLeft, 108.5, LabelWidth, 18});
    NamedControls::SetPlace(CommandButton_RequestInfo, {LabelLeft, 108.5, LabelWidth, 18});
    // The field line starts at 129.5, three points below the end of the context.
    NamedControls::SetPlace(Label_Field, {LabelLeft, 131.5, LabelWidth, 12});
    NamedControls::SetPlace(TextBox_Field, {BoxLeft, 129.5, 80, BoxHeight});
    NamedControls::SetPlace(Label_SpecificFields, {168, 131.5, 70, 12});
    NamedControls::SetPlace(TextBox_SpecificFields, {240, 129.5, 120, BoxHeight});
    NamedControls::SetPlace(Label_ExplanationLang, {LabelLeft, 150.5, LabelWidth, 12});
    NamedControls::SetPlace(TextBox_ExplanationLang, {BoxLeft, 148.5, 150, BoxHeight});
    NamedControls::SetPlace(Label_Level, {250, 150.5, 64, 12});
    NamedControls::SetPlace(TextBox_Level, {320, 148.5, 40, BoxHeight});
}

// Unlike the question frame, the answer area is laid out with Qt layouts, so it follows the size
// of m_answersArea. That widget itself is not put in a layout here.
void QuestionWindow::buildAnswerControls(bool withHistoryButtons) {
    m_answersArea = new QWidget(this);
    QWidget* a = m_answersArea;
    Label_Answers = NamedLabel(a, "Label_Answers");
    ListBox_Answers = NamedListBox(a, "ListBox_Answers", 1);
    Label_PeerReviews = NamedLabel(a, "Label_PeerReviews");
    ListBox_Votes = NamedListBox(a, "ListBox_Votes", 1);
    Frame_Answer = NamedControl<QGroupBox>(a, "Frame_Answer");
    QWidget* f = Frame_Answer;
    Label_Answerer = NamedLabel(f, "Label_Answerer");
    TextBox_Answerer = readOnlyLine(f, "TextBox_Answerer");
    CommandButton_ViewAnswerer = NamedControl<QPushButton>(f, "CommandButton_ViewAnswerer");
    TextBox_TimeAnswer = readOnlyLine(f, "TextBox_TimeAnswer");
    Label_Answer = NamedLabel(f, "Label_Answer");
    TextBox_Answer = readOnlyLine(f, "TextBox_Answer");
    Label_Explanation = NamedLabel(f, "Label_Explanation");
    TextBox_Explanation = readOnlyText(f, "TextBox_Explanation");
    Label_References = NamedLabel(f, "Label_References");
    TextBox_References1 = readOnlyLine(f, "TextBox_References1");
    CommandButton_ViewRef1 = NamedControl<QPushButton>(f, "CommandButton_ViewRef1");
    TextBox_References2 = readOnlyLine(f, "TextBox_References2");
    CommandButton_ViewRef2 = NamedControl<QPushButton>(f, "CommandButton_ViewRef2");
    Label_Confidence = NamedLabel(f, "Label_Confidence");
    ProgressBar_Confidence = NamedControl<QProgressBar>(f, "ProgressBar_Confidence");
    // The confidence bar gets its scale here; the renderers set its value for each answer.
    ShowConfidenceScale(ProgressBar_Confidence);
    Frame_Glossary = NamedControl<QGroupBox>(a, "Frame_Glossary");
    QWidget* g = Frame_Glossary;
    Label_Grade = NamedLabel(g, "Label_Grade");
    TextBox_Grade = readOnlyText(g, "TextBox_Grade");
    TextBox_Glossary = readOnlyLine(g, "TextBox_Glossary");
    // The glossary line stays hidden until ShowQuestion finds an entry for the question.
    TextBox_Glossary->hide();
    TextBox_User = readOnlyLine(a, "TextBox_User");
    CommandButton_ViewCommentator = NamedControl<QPushButton>(a, "CommandButton_ViewCommentator");
    TextBox_Comment = readOnlyText(a, "TextBox_Comment");
    CommandButton_SendReview = NamedControl<QPushButton>(a, "CommandButton_SendReview");
    CommandButton_SendRebuttal = NamedControl<QPushButton>(a, "CommandButton_SendRebuttal");
    CommandButton_GradeThisAnswer = NamedControl<QPushButton>(a, "CommandButton_GradeThisAnswer");
    CommandButton_SendAddendum = NamedControl<QPushButton>(a, "CommandButton_SendAddendum");

    // The answerer's and the reviewer's names are the captions of the buttons that show their
    // profiles: a long one would crowd the boxes beside them out of the row.
    for (QPushButton* button : {CommandButton_ViewAnswerer, CommandButton_ViewCommentator})
        button->setMaximumWidth(150);

    // The answer frame: answerer and time, answer, explanation, references, confidence.
    auto* answerGrid = new QGridLayout(Frame_Answer);
    answerGrid->setContentsMargins(6, 6, 6, 6);
    answerGrid->setVerticalSpacing(3);
    auto* answererRow = new QHBoxLayout;
    // The hidden box and the button take equal stretch. Only the button shows, so it gets all the
    // room the row leaves over.
    answererRow->addWidget(TextBox_Answerer, 1);
    answererRow->addWidget(CommandButton_ViewAnswerer, 1);
    if (withHistoryButtons) {
        // The answerer's history button exists only when built with history buttons; it sits
        // between the name and the time.
        CommandButton_AnswererHistory = NamedControl<QPushButton>(f, "CommandButton_AnswererHistory");
        answererRow->addWidget(CommandButton_AnswererHistory);
    }
    answererRow->addWidget(TextBox_TimeAnswer);
    // The answerer's name is shown on its button; the box stays for the renderer.
    TextBox_Answerer->hide();
    // The span since the question ("1 Tage 1 h 30 min") shows whole; the name's button gives the room.
    connect(TextBox_TimeAnswer, &QLineEdit::textChanged, TextBox_TimeAnswer, [this](const QString& text) {
        // Each new text sets the box's minimum width to what that text needs, so a long span
        // pushes the name's button, capped at 150, narrower instead of being cut.
        TextBox_TimeAnswer->setMinimumWidth(Miscelleanous::WholeTextWidth(TextBox_TimeAnswer, text));
    });
    answerGrid->addWidget(Label_Answerer, 0, 0);
    answerGrid->addLayout(answererRow, 0, 1, 1, 2);
    answerGrid->addWidget(Label_Answer, 1, 0);
    answerGrid->addWidget(TextBox_Answer, 1, 1, 1, 2);
    answerGrid->addWidget(Label_Explanation, 2, 0, Qt::AlignTop);
    answerGrid->addWidget(TextBox_Explanation, 2, 1, 1, 2);
    answerGrid->addWidget(Label_References, 3, 0);
    answerGrid->addWidget(TextBox_References1, 3, 1);
    answerGrid->addWidget(CommandButton_ViewRef1, 3, 2);
    answerGrid->addWidget(TextBox_References2, 4, 1);
    answerGrid->addWidget(CommandButton_ViewRef2, 4, 2);
    answerGrid->addWidget(Label_Confidence, 5, 0);
    answerGrid->addWidget(ProgressBar_Confidence, 5, 1, 1, 2);
    // Only the explanation row and the value column stretch, so extra height goes to the
    // explanation and extra width goes to the boxes.
    answerGrid->setRowStretch(2, 1);
    answerGrid->setColumnStretch(1, 1);

    auto* glossaryGrid = new QGridLayout(Frame_Glossary);
    glossaryGrid->setContentsMargins(6, 6, 6, 6);
    glossaryGrid->addWidget(Label_Grade, 0, 0, Qt::AlignTop);
    glossaryGrid->addWidget(TextBox_Grade, 0, 1);
    glossaryGrid->addWidget(TextBox_Glossary, 1, 1);
    // The grade box is held to 36 points converted to this window's pixels, so the glossary line
    // under it stays in the frame.
    TextBox_Grade->setMaximumHeight(NamedControls::ToPixels(this, 36));

    auto* left = new QVBoxLayout;
    left->addWidget(Label_Answers);
    // The answers list gets twice the height share of the reviews list (2 to 1).
    left->addWidget(ListBox_Answers, 2);
    left->addWidget(Label_PeerReviews);
    left->addWidget(ListBox_Votes, 1);
    auto* reviewer = new QHBoxLayout;
    reviewer->addWidget(TextBox_User, 1);
    reviewer->addWidget(CommandButton_ViewCommentator, 1);
    if (withHistoryButtons) {
        CommandButton_VoterHistory = NamedControl<QPushButton>(a, "CommandButton_VoterHistory");
        reviewer->addWidget(CommandButton_VoterHistory);
    }
    // The reviewer's name shows on its button, so the box stays hidden, as the answerer's does.
    TextBox_User->hide();
    left->addLayout(reviewer);
    left->addWidget(TextBox_Comment, 1);

    auto* right = new QVBoxLayout;
    // The answer frame takes three quarters of the right column's height, and the grade frame one
    // quarter.
    right->addWidget(Frame_Answer, 3);
    right->addWidget(Frame_Glossary, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {CommandButton_SendReview, CommandButton_SendRebuttal,
                                CommandButton_GradeThisAnswer, CommandButton_SendAddendum})
        buttons->addWidget(button);
    // The stretch keeps the action buttons together at the left.
    buttons->addStretch();
    right->addLayout(buttons);

    auto* area = new QHBoxLayout(a);
    area->setContentsMargins(4, 4, 4, 4);
    // The lists take two fifths of the width and the frames three fifths.
    area->addLayout(left, 2);
    area->addLayout(right, 3);
}

// Help and Close take the captions common to dialogs from the "Dialogs" group; the rest come from
// "Dialog_MorvTreva". The asker and reference view buttons and the question's copied labels have
// no row here, because CopySharedCaptions sets them.
void QuestionWindow::AddSharedCaptionRows() {
    const QString group = QStringLiteral("Dialog_MorvTreva");
    const QString dialogs = QStringLiteral("Dialogs");
    AddCaptionRow(this, group, QStringLiteral("Title_QuestionDetails"));
    AddCaptionRow(CommandButton_Help, dialogs, QStringLiteral("Button_Help"));
    AddCaptionRow(CommandButton_Cancel, dialogs, QStringLiteral("Button_Close"));
    AddCaptionRow(CommandButton_GradeThisAnswer, group, QStringLiteral("Button_GradeAnswer"));
    AddCaptionRow(CommandButton_SendReview, group, QStringLiteral("Button_SendReview"));
    AddCaptionRow(CommandButton_SendRebuttal, group, QStringLiteral("Button_SendRebuttal"));
    AddCaptionRow(CommandButton_ViewAnswerer, group, QStringLiteral("Button_View"));
    AddCaptionRow(Label_Questions, group, QStringLiteral("Label_Questions"));
    AddCaptionRow(Label_Answers, group, QStringLiteral("Label_Answers"));
    AddCaptionRow(Label_PeerReviews, group, QStringLiteral("Label_Reviews"));
    AddCaptionRow(Label_Grade, group, QStringLiteral("Label_Grade2"));
    AddCaptionRow(Label_Answerer, group, QStringLiteral("Label_Answerer"));
    AddCaptionRow(Label_Asker, group, QStringLiteral("Label_Asker"));
    AddCaptionRow(Label_Answer, group, QStringLiteral("Label_Answer"));
    AddCaptionRow(Label_Explanation, group, QStringLiteral("Label_Explanation"));
    AddCaptionRow(Label_Confidence, group, QStringLiteral("Label_Confidence"));
    AddCaptionRow(Label_References, group, QStringLiteral("Label_References"));
    AddCaptionRow(CommandButton_SendInfo, group, QStringLiteral("Button_SendInfo"));
    AddCaptionRow(CommandButton_RequestInfo, group, QStringLiteral("Button_RequestInfo"));
    AddCaptionRow(CommandButton_SendAddendum, group, QStringLiteral("Button_SendAddendum"));
}

// After the table's captions: the view buttons take the view button's, and the question's
// labels follow the main window's labels, so they speak the main window's language.
void QuestionWindow::CopySharedCaptions() {
    // Only the answerer's view button has a caption row. The other view buttons read its text, so
    // this must run after the table's captions are set.
    for (QPushButton* button : {CommandButton_ViewAsker, CommandButton_ViewRef1, CommandButton_ViewRef2})
        button->setText(CommandButton_ViewAnswerer->text());
    const QWidget* window = m_main.Presentation().MainWidget();
    const std::pair<QLabel*, const char*> copied[] = {
        {Label_Term, "Label_TermAsked"},
        {Label_Languages, "Label_Languages"},
        {Label_Context, "Label_Context"},
        {Label_Field, "Label_Field"},
        {Label_SpecificFields, "Label_SpecificFields"},
        {Label_Level, "Label_Level"},
        {Label_ExplanationLang, "Label_ExplanationLang"},
    };
    // Each label copies the caption of the main-window control named beside it. A name found on
    // the main window replaces the table's caption; a name not found keeps it.
    for (const auto& [target, source] : copied) {
        if (QWidget* from = NamedControls::Find(window, QLatin1String(source)))
            target->setText(NamedControls::Caption(from));
    }
}

// The main window's captions that the labels take are longer than the places designed for them
// ("Preferred language for explanations:"), and the values differ with the question and the
// language ("Tech/Engineering", a date naming its whole month): each line makes room for its texts.
void QuestionWindow::FitQuestionLines() {
    // The asker's name is shown on the button over its box, unless the question was only searched.
    QWidget* asker =
        CommandButton_ViewAsker->isHidden() ? static_cast<QWidget*>(TextBox_Asker) : CommandButton_ViewAsker;
    // The asker row fits whichever of the box or the button is visible, together with the history
    // button and the time.
    Miscelleanous::FitLine({Label_Asker, asker, CommandButton_AskerHistory, TextBox_TimeAsked});
    // The box under the button is cut back to the button's right edge. With the button at x 84
    // pixels and 150 wide, right() is 233, so the box keeps at most 234 - 84 = 150 pixels and
    // never shows past the button.
    if (asker == CommandButton_ViewAsker)
        TextBox_Asker->resize(
            qMin(TextBox_Asker->width(), asker->geometry().right() + 1 - TextBox_Asker->x()),
            TextBox_Asker->height());
    // Each remaining line is fitted on its own, label with box, and pairs of labels and boxes
    // where two share a line.
    Miscelleanous::FitLine({Label_Term, TextBox_Term});
    Miscelleanous::FitLine({Label_Languages, TextBox_SourceLang, Label_gt, TextBox_TargetLang});
    Miscelleanous::FitLine({Label_Field, TextBox_Field, Label_SpecificFields, TextBox_SpecificFields});
    Miscelleanous::FitLine({Label_ExplanationLang, TextBox_ExplanationLang, Label_Level, TextBox_Level});
}

void QuestionWindow::showEvent(QShowEvent* event) {
    // The lines are fitted again each time the window is shown, before the base class handles the
    // show.
    FitQuestionLines();
    DialogBase::showEvent(event);
}

// Fills the question list, one row per question, with its term as the row's text.
void QuestionWindow::ListQuestions(const QList<QDomElement>& questions, bool decodeTerms) {
    ListBox_Questions->clear();
    // ListBox_Questions_Click indexes m_questionNodes by row, so the nodes must match the rows one
    // to one and in the same order.
    m_questionNodes = questions;
    // The rows go in at once: one by one, the list lays itself out again for every row.
    QList<QTreeWidgetItem*> rows;
    rows.reserve(questions.size());
    // The languages and the term in one pass over each question.
    static const QList<QString> names =
        QList<QString>{"source_lang", "target_lang"} + QuestionElement::TextFields("question", "term");
    for (const QDomElement& question : questions) {
        // Without decoding, the row shows the term as stored.
        if (!decodeTerms) {
            rows << new QTreeWidgetItem(QStringList{ShownText::FieldLine(value(question, "term"))});
            continue;
        }
        // fields[0] and fields[1] are the languages, and from fields[2] on come the term's text
        // fields that ReadText combines with them. The languages are stored in members, so after
        // the loop they hold the last question's.
        const QList<QString> fields = DOM_XML_parser::GetXMLValues(question, names);
        m_sourceLang = fields[0];
        m_targetLang = fields[1];
        rows << new QTreeWidgetItem(QStringList{ShownText::FieldLine(
            QuestionElement::ReadText(question, "term", fields.mid(2), m_sourceLang, m_targetLang))});
    }
    // Adding all rows in one call avoids laying the list out again for every row.
    ListBox_Questions->addTopLevelItems(rows);
    // Without a question nothing is shown, and no action on a question or an answer is offered:
    // the renderers offer them again for each question and answer they show.
    if (questions.isEmpty()) {
        // These action buttons are hidden, not disabled; the renderers show them again for each
        // question they show.
        for (QPushButton* action :
             {CommandButton_SendInfo, CommandButton_RequestInfo, CommandButton_SendAddendum,
              CommandButton_SendReview, CommandButton_SendRebuttal, CommandButton_GradeThisAnswer})
            action->hide();
    }
    // The view and history buttons are only disabled, never hidden. The null ones are the history
    // buttons of a window built without them.
    for (QPushButton* view :
         {CommandButton_ViewAsker, CommandButton_ViewInBrowser, CommandButton_ViewAnswerer,
          CommandButton_ViewCommentator, CommandButton_ViewRef1, CommandButton_ViewRef2,
          CommandButton_AskerHistory, CommandButton_AnswererHistory, CommandButton_VoterHistory})
        if (view != nullptr)
            view->setEnabled(!questions.isEmpty());
}

// Rearranges the frame for a window that shows a single question: the list is hidden, the frame
// moves to the left edge, and the widths come from the layout passed in.
void QuestionWindow::ArrangeForOneQuestion(const OneQuestionLayout& l) {
    using namespace NamedControls;
    // From the design: the lines may have been fitted to the texts of the other layout.
    placeQuestionControls();
    Label_Questions->hide();
    ListBox_Questions->hide();
    SetLeftPoints(Frame_Details, 6);
    SetWidthPoints(Frame_Details, l.FrameWidth);
    SetWidthPoints(TextBox_Asker, l.AskerWidth);
    SetWidthPoints(CommandButton_ViewAsker, l.ViewAskerWidth);
    SetLeftPoints(TextBox_TimeAsked, l.TimeAskedLeft);
    SetWidthPoints(TextBox_Term, l.TermWidth);
    SetWidthPoints(TextBox_SourceLang, l.LanguageWidth);
    SetLeftPoints(Label_gt, l.GtLeft);
    // The boxes that end a line end where the term box ends.
    const double right = BoxLeft + l.TermWidth;
    SetLeftPoints(TextBox_TargetLang, l.TargetLeft);
    // With a target left of 230 and right at 360, the target box is 130 wide, as in the design.
    SetWidthPoints(TextBox_TargetLang, right - l.TargetLeft);
    // The context and the glossary entry take the term box's width, so their right edges line up
    // with it.
    SetWidthPoints(TextBox_Context, WidthPoints(TextBox_Term));
    SetWidthPoints(TextBox_GlossaryEntry, WidthPoints(TextBox_Term));
    SetWidthPoints(TextBox_SpecificFields, l.SpecificFieldsWidth);
    SetWidthPoints(TextBox_ExplanationLang, l.ExplanationLangWidth);
    SetLeftPoints(Label_Level, l.LevelLabelLeft);
    // The level box keeps its width and moves so that it ends at right: a 40 point box ends at 360
    // by starting at 320.
    SetLeftPoints(TextBox_Level, right - WidthPoints(TextBox_Level));
}

void QuestionWindow::ListBox_Questions_Click() {
    const int row = ListChoice::ChosenRow(ListBox_Questions);
    // The row must index m_questionNodes. A row past its end shows nothing instead of reading out
    // of range.
    if (ListBox_Questions->topLevelItemCount() == 0 || row < 0 || row >= m_questionNodes.size())
        return;
    ShowQuestion(m_questionNodes.at(row));
    ListBox_Questions->setFocus();
}

void QuestionWindow::ShowQuestion(const QDomElement& question) {
    // The question it shows drawn again (a change to it, a follow-up's reply, its row chosen again)
    // keeps the answer, the review and the result rows the member chose of it, and chooses none he
    // did not: the fill below chooses as a first showing does.
    const bool again = !question.isNull() && question == m_shownQuestion;
    // The chosen answer and review are captured before ShowQuestionDetails refills the lists;
    // captured afterwards, they would name rows of the new fill. The results are kept only when
    // the same question is drawn again, and a null question never counts as drawn again.
    const Miscelleanous::ElementChoice answer(ListBox_Answers, m_answerNodes);
    const Miscelleanous::ElementChoice review(ListBox_Votes, m_voteNodes);
    const Miscelleanous::ResultsChoice results = again ? ResultsShown() : Miscelleanous::ResultsChoice();
    // m_shownQuestion is what the next call compares against to decide whether a question is drawn
    // again.
    m_shownQuestion = question;
    ActiveQuestionNode = question;
    // The answer members belong to the question shown: choosing its answer sets them again.
    ActiveAnswerNode = QDomElement();
    VotesNode = QDomElement();
    ActiveVoteNode = QDomElement();
    m_voteNodes.clear();
    // This fills the question frame and the answer list. m_answerNodes then holds the answers in
    // row order, which ListBox_Answers_Click indexes.
    Miscelleanous::ShowQuestionDetails(m_main.Presentation(), this, false, ActiveQuestionNode, m_answerNodes,
                                       m_sourceLang, m_targetLang, true, false, nullptr);
    // The glossary entry the asker made when grading stands with the grade too; a question
    // without one shows no box there.
    const QString glossary = Miscelleanous::GlossaryLine(ActiveQuestionNode);
    SetPlainTextWithinBounds(TextBox_Glossary, glossary);
    TextBox_Glossary->setVisible(!glossary.isEmpty());
    // The lines are fitted after the values are in, because they make room for their texts.
    FitQuestionLines();
    EnableAnswerCommands();
    ShowQuestionResults();
    // The results are restored first, then the answer row and the review row, each found again by
    // its element in the new fill; a row not found is let go.
    if (again) {
        results.Restore();
        ChooseAgain(ListBox_Answers, answer.RowIn(ListBox_Answers, m_answerNodes));
        ChooseAgain(ListBox_Votes, review.RowIn(ListBox_Votes, m_voteNodes));
    }
    // Drawn again after a change while its row is not chosen, it stays let go.
    if (ListChoice::ChosenRow(ListBox_Questions) < 0)
        LetGoQuestion();
    else
        OfferQuestionCommands();
}

void QuestionWindow::ChooseAgain(QTreeWidget* list, int row) {
    // When the wanted row is already the selected one, the list is left untouched.
    if (row == NamedControls::SelectedRow(list))
        return;
    // The list's own choice shows the row, or lets go of what the row the fill chose stands for.
    if (row >= 0)
        NamedControls::SelectRow(list, row);
    else
        list->clearSelection();
}

void QuestionWindow::ShowQuestionAgain() {
    if (ActiveQuestionNode.isNull())
        return;
    // The view place is taken before the redraw and restored after it, so the member stays where
    // he was in the window.
    const Miscelleanous::ViewPlace place(this);
    // The question shown, also when its row's choice was taken away since.
    ShowQuestion(ActiveQuestionNode);
    place.Restore();
}

void QuestionWindow::ListBox_Answers_Click() {
    const int row = ListChoice::ChosenRow(ListBox_Answers);
    if (ListBox_Answers->topLevelItemCount() == 0 || row < 0)
        return;
    // An answer row past the end of m_answerNodes shows as no answer rather than reading out of
    // range.
    ActiveAnswerNode = row < m_answerNodes.size() ? m_answerNodes.at(row) : QDomElement();
    Miscelleanous::ShowAnswerDetails(m_main.Presentation(), this, ActiveQuestionNode, ActiveAnswerNode,
                                     ActiveVoteNode, m_voteNodes, VotesNode, m_sourceLang, m_targetLang);
    // Grading is offered only while no answer of the question has a grade. With three answers, one
    // of them graded, the button hides whichever answer is chosen.
    const bool graded =
        std::any_of(m_answerNodes.cbegin(), m_answerNodes.cend(),
                    [](const QDomElement& answer) { return !value(answer, "grade").isEmpty(); });
    // The question decides, not the page that opened the window.
    CommandButton_GradeThisAnswer->setVisible(
        OffersGrading && !graded &&
        Miscelleanous::MayGrade(ActiveQuestionNode, ActiveAnswerNode,
                                m_main.Presentation().Account().UserId));
    EnableAnswerCommands();
    ListBox_Answers->setFocus();
}

void QuestionWindow::LetGoQuestion() {
    // Its answer goes with it; the window still shows the question, and nothing acts on it.
    LetGoAnswer();
    // With no question row chosen, this switches the question's commands off.
    OfferQuestionCommands();
}

QDomElement QuestionWindow::ChosenQuestion() const {
    // The actions read the question through this method. With no row chosen they get a null
    // element, while ActiveQuestionNode still holds the question on view.
    return ListChoice::ChosenRow(ListBox_Questions) >= 0 ? ActiveQuestionNode : QDomElement();
}

void QuestionWindow::OfferQuestionCommands() {
    const bool chosen = ListChoice::ChosenRow(ListBox_Questions) >= 0;
    // The asker history button and QuestionResultsArea() may be null, hence the check.
    for (QWidget* command : std::initializer_list<QWidget*>{
             CommandButton_ViewAsker, CommandButton_AskerHistory, CommandButton_RequestInfo,
             CommandButton_SendInfo, CommandButton_ViewInBrowser, QuestionResultsArea()})
        if (command != nullptr)
            command->setEnabled(chosen);
}

void QuestionWindow::LetGoAnswer() {
    // Its reviews go with it.
    ActiveAnswerNode = QDomElement();
    VotesNode = QDomElement();
    ActiveVoteNode = QDomElement();
    m_voteNodes.clear();
    // Clears the answer frame to match the cleared members, then switches the answer commands off.
    Miscelleanous::ClearAnswerDetails(this, false);
    EnableAnswerCommands();
}

void QuestionWindow::LetGoReview() {
    ActiveVoteNode = QDomElement();
    // Showing a null review clears the review's controls.
    Miscelleanous::ShowVoteDetails(this, ActiveVoteNode, m_sourceLang, m_targetLang);
    EnableAnswerCommands();
}

void QuestionWindow::EnableAnswerCommands() {
    // The answer buttons follow whether an answer is shown, and the review buttons whether a
    // review is. Missing history buttons are null and are skipped.
    const bool answer = !ActiveAnswerNode.isNull();
    const bool review = !ActiveVoteNode.isNull();
    const std::pair<QPushButton*, bool> buttons[] = {
        {CommandButton_ViewAnswerer, answer},    {CommandButton_AnswererHistory, answer},
        {CommandButton_ViewRef1, answer},        {CommandButton_ViewRef2, answer},
        {CommandButton_ViewCommentator, review}, {CommandButton_VoterHistory, review},
        {CommandButton_SendRebuttal, review},
    };
    for (const auto& [button, enabled] : buttons)
        if (button != nullptr)
            button->setEnabled(enabled);
}

void QuestionWindow::ListBox_Votes_Click() {
    const int row = ListChoice::ChosenRow(ListBox_Votes);
    if (ListBox_Votes->topLevelItemCount() == 0 || row < 0)
        return;
    // The languages are read again from the shown question, so the review appears in that
    // question's languages whatever the members held before.
    m_sourceLang = value(ActiveQuestionNode, "source_lang");
    m_targetLang = value(ActiveQuestionNode, "target_lang");
    // A review row past the end of m_voteNodes shows as no review.
    ActiveVoteNode = row < m_voteNodes.size() ? m_voteNodes.at(row) : QDomElement();
    Miscelleanous::ShowVoteDetails(this, ActiveVoteNode, m_sourceLang, m_targetLang);
    EnableAnswerCommands();
    ListBox_Votes->setFocus();
}

void QuestionWindow::CommandButton_ViewAsker_Click() {
    // The asker is taken from the chosen question. With no row chosen, OfferQuestionCommands has
    // already disabled the button.
    Internet::ViewUserInBrowser(value(ChosenQuestion(), "asker_id"));
}

void QuestionWindow::CommandButton_ViewAnswerer_Click() {
    Internet::ViewUserInBrowser(value(ActiveAnswerNode, "answerer_id"));
}

void QuestionWindow::CommandButton_ViewCommentator_Click() {
    Internet::ViewUserInBrowser(value(ActiveVoteNode, "voter_id"));
}

void QuestionWindow::CommandButton_ViewRef1_Click() {
    Miscelleanous::OpenReferenceLink(ShownText::WholeText(TextBox_References1));
}

void QuestionWindow::CommandButton_ViewRef2_Click() {
    Miscelleanous::OpenReferenceLink(ShownText::WholeText(TextBox_References2));
}

void QuestionWindow::CommandButton_ViewInBrowser_Click() {
    // The question is opened in the browser by its "treva_id", so a question that was only
    // searched has none to give.
    Internet::ViewQuestionInBrowser(this, value(ChosenQuestion(), "treva_id"));
}

void QuestionWindow::CommandButton_RequestInfo_Click() {
    Miscelleanous::OpenRequestInfo(m_main.Presentation(), this, SourceDOM, ChosenQuestion());
}

void QuestionWindow::CommandButton_SendInfo_Click() {
    Miscelleanous::OpenSendInfo(m_main.Presentation(), this, SourceDOM, ChosenQuestion());
}

void QuestionWindow::CommandButton_SendAddendum_Click() {
    // These openers get the answer list and SourceDOM along with the question and the answer, so
    // the dialogs they open can act on the window's lists and archive.
    Miscelleanous::OpenSendAddendum(m_main.Presentation(), this, SourceDOM, ListBox_Answers, ChosenQuestion(),
                                    ActiveAnswerNode);
}

void QuestionWindow::CommandButton_GradeThisAnswer_Click() {
    Miscelleanous::OpenGradeAnswer(m_main.Presentation(), this, SourceDOM, ListBox_Answers, ChosenQuestion(),
                                   ActiveAnswerNode, m_answerNodes);
}

void QuestionWindow::CommandButton_SendReview_Click() {
    Miscelleanous::OpenSendPeerReview(m_main.Presentation(), this, SourceDOM, ListBox_Answers,
                                      ActiveAnswerNode, VotesNode);
}

void QuestionWindow::CommandButton_SendRebuttal_Click() {
    Miscelleanous::OpenSendRebuttal(m_main.Presentation(), this, SourceDOM, ListBox_Answers, ChosenQuestion(),
                                    ActiveAnswerNode, ActiveVoteNode, VotesNode);
}

void QuestionWindow::CommandButton_Cancel_Click() {
    reject();
}

bool QuestionWindow::ShowsQuestion(const QDomElement& question) const {
    // A null element never matches, even when no question is shown.
    return !question.isNull() && question == ActiveQuestionNode;
}

QString QuestionWindow::ContextText() const {
    return NamedControls::Value(TextBox_Context);
}

void QuestionWindow::SetContextText(const QString& text) {
    NamedControls::SetValue(TextBox_Context, text);
}

void QuestionWindow::showInContentViewer(QWidget* box) {
    // The viewer shows the box's whole value, with the current menu language's "Content" text as
    // its title.
    Miscelleanous::ShowTextInContentDialog(NamedControls::Value(box),
                                           TextElements::GetText(TextElements::CurrentMenuLanguage(),
                                                                 QStringLiteral("Dialog_MorvTreva"),
                                                                 QStringLiteral("Content")),
                                           Host());
}

void QuestionWindow::onDoubleClick(QWidget* box) {
    // A name or a reference does what its button does, and nothing while the button is off.
    const std::pair<QWidget*, QPushButton*> buttons[] = {
        {TextBox_Asker, CommandButton_ViewAsker},      {TextBox_Answerer, CommandButton_ViewAnswerer},
        {TextBox_User, CommandButton_ViewCommentator}, {TextBox_References1, CommandButton_ViewRef1},
        {TextBox_References2, CommandButton_ViewRef2},
    };
    // A box paired with a view button acts as that button. Every other box opens its text in the
    // content viewer.
    for (const auto& [named, button] : buttons) {
        if (box == named) {
            button->click();
            return;
        }
    }
    showInContentViewer(box);
}

bool QuestionWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // A double click on a TextView's viewport is passed on as the TextView itself, since that
        // is the box onDoubleClick knows.
        if (widget != nullptr && qobject_cast<TextView*>(widget->parentWidget()) != nullptr)
            widget = widget->parentWidget();
        if (widget != nullptr) {
            onDoubleClick(widget);
            // Returning true ends the event here, so the box's own double-click handling does not
            // run.
            return true;
        }
    }
    // Every other event goes to the base class's filter.
    return DialogBase::eventFilter(watched, event);
}
