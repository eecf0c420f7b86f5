/*
 * Lets the member write, or read back, an answer to the downloaded question selected in the main
 * window's list, and keeps it as a draft under that question's "my_answer" element in the main
 * window's questions document. The constructor builds and lays out the controls, connects them and
 * calls UserForm_Initialize. That method takes the selected row, loads its question and draft into
 * the boxes, or disables entry when there is no question. SaveValues writes the boxes back,
 * updates the row's draft mark and enables sending when the mark is "+". Two flags steer writing:
 * m_sent locks a sent draft, and m_newAnswer defers copying the question until a new answer holds
 * something.
 */
#include "dialogs/AnswerQuestion.h"

#include "common/DOM_XML_parser.h"
#include "common/Language.h"
#include "common/MessageBoxUnicode.h"
#include "common/Miscelleanous.h"
#include "common/SettingsWrites.h"
#include "common/TextElements.h"
#include "common/Unattended.h"
#include "common/Variables.h"
#include "dialogs/DialogControls.h"
#include "platform/UnbrokenRuns.h"
#include "presentation/CodeLabels.h"
#include "presentation/ContentViewer.h"
#include "presentation/NamedControls.h"
#include "presentation/PresentationWindow.h"
#include "presentation/UserHistory.h"
#include "service/AnswerSending.h"
#include "service/QuestionElement.h"
#include "service/ServiceExchange.h"
#include "transport/Internet.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
// Text group for this dialog's own captions and messages; Dialogs holds the button captions shared
// with other dialogs.
const QString Group = QStringLiteral("Dialog_MorvTreva");
const QString Dialogs = QStringLiteral("Dialogs");
// Columns of the main window's downloaded list: WriteDraftMark writes the draft mark into
// MarkColumn, and UserForm_Initialize reads the question id from IdColumn.
constexpr int MarkColumn = 2;
constexpr int IdColumn = 4;

// Reads a field as stored, with no language-pair decoding; used for ids, codes, dates and flags
// rather than for the texts the member reads.
QString Field(const QDomNode& element, const char* name) {
    return QuestionElement::ReadField(element, QLatin1String(name));
}

// Looks up a key of this dialog's group in the current menu language.
QString Text(const char* key) {
    return TextElements::GetText(TextElements::CurrentMenuLanguage(), Group, QLatin1String(key));
}

// Editable boxes are white; boxes waiting for the answer term take the colour of inactive
// window borders.
void SetBackground(QWidget* box, bool editable) {
    // Base is the background of text-entry widgets; setting it in all three colour groups keeps
    // the colour when the window loses focus or the box is disabled.
    QPalette palette = box->palette();
    const QColor colour =
        editable ? QColor(255, 255, 255) : box->palette().color(QPalette::Inactive, QPalette::Window);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, colour);
    box->setPalette(palette);
}
} // namespace

// Each control is found by NamedControl under the parent given with it. The question's boxes used
// below, such as TextBox_Asker, TextBox_Term, TextBox_Context and Frame_Details, are not declared
// in this class and come from its bases.
AnswerQuestion::AnswerQuestion(AnsweringWindow& main, PresentationWindow& presentation, QWidget* parent)
    : DialogBase(QStringLiteral("AnswerQuestion"), QStringLiteral("Dialog_AnswerQuestions"),
                 main.AnsweringHost(), parent),
      QuestionFrame(this), Frame_Answer(NamedControl<QGroupBox>(this, "Frame_Answer")),
      Label_Answer(NamedControl<QLabel>(Frame_Answer, "Label_Answer")),
      TextBox_Answer(NamedControl<QLineEdit>(Frame_Answer, "TextBox_Answer")),
      Label_Explanation(NamedControl<QLabel>(Frame_Answer, "Label_Explanation")),
      TextBox_Explanation(NamedControl<QPlainTextEdit>(Frame_Answer, "TextBox_Explanation")),
      Label_References(NamedControl<QLabel>(Frame_Answer, "Label_References")),
      TextBox_References1(NamedControl<QLineEdit>(Frame_Answer, "TextBox_References1")),
      TextBox_References2(NamedControl<QLineEdit>(Frame_Answer, "TextBox_References2")),
      Frame_Confidence(NamedControl<QGroupBox>(Frame_Answer, "Frame_Confidence")),
      Label_Confidence(NamedControl<QLabel>(Frame_Answer, "Label_Confidence")),
      Label_Sure(NamedControl<QLabel>(Frame_Confidence, "Label_Sure")),
      OptionButton_Confidence1(NamedControl<QRadioButton>(Frame_Confidence, "OptionButton_Confidence1")),
      OptionButton_Confidence2(NamedControl<QRadioButton>(Frame_Confidence, "OptionButton_Confidence2")),
      OptionButton_Confidence3(NamedControl<QRadioButton>(Frame_Confidence, "OptionButton_Confidence3")),
      OptionButton_Confidence4(NamedControl<QRadioButton>(Frame_Confidence, "OptionButton_Confidence4")),
      OptionButton_Confidence5(NamedControl<QRadioButton>(Frame_Confidence, "OptionButton_Confidence5")),
      Label_Guessing(NamedControl<QLabel>(Frame_Confidence, "Label_Guessing")),
      CheckBox_NotifyMe(NamedControl<QCheckBox>(Frame_Answer, "CheckBox_NotifyMe")),
      CommandButton_OK(NamedControl<QPushButton>(this, "CommandButton_OK")),
      CommandButton_Clear(NamedControl<QPushButton>(this, "CommandButton_Clear")),
      CommandButton_Cancel(NamedControl<QPushButton>(this, "CommandButton_Cancel")),
      CommandButton_Help(NamedControl<QPushButton>(this, "CommandButton_Help")), m_main(main),
      m_presentation(presentation), m_confidence(new QButtonGroup(this)) {
    // Tab leaves the explanation rather than typing a tab character, so the form can be walked
    // with the keyboard.
    TextBox_Explanation->setTabChangesFocus(true);
    // Ids 0 to 4 follow the buttons' order, so checkedId gives the index that SaveConfidence turns
    // into a stored value; no button checked gives -1.
    for (int i = 0; i < 5; ++i)
        m_confidence->addButton(ConfidenceButton(i), i);
    for (QWidget* box :
         std::initializer_list<QWidget*>{TextBox_Asker, TextBox_Term, TextBox_Context, TextBox_Answer,
                                         TextBox_Explanation, TextBox_References1, TextBox_References2}) {
        // The filter lets eventFilter catch double clicks on these boxes.
        box->installEventFilter(this);
        // A box that scrolls gets its mouse events in its viewport.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(box))
            area->viewport()->installEventFilter(this);
    }

    TextBox_Context->setMaximumHeight(70);

    auto* scale = new QHBoxLayout(Frame_Confidence);
    scale->addWidget(Label_Sure);
    for (int i = 0; i < 5; ++i)
        scale->addWidget(ConfidenceButton(i));
    scale->addWidget(Label_Guessing);
    scale->addStretch();
    auto* answer = new QGridLayout(Frame_Answer);
    answer->addWidget(Label_Answer, 0, 0);
    answer->addWidget(TextBox_Answer, 0, 1);
    answer->addWidget(Label_Explanation, 1, 0, Qt::AlignTop);
    answer->addWidget(TextBox_Explanation, 1, 1);
    answer->addWidget(Label_References, 2, 0);
    answer->addWidget(TextBox_References1, 2, 1);
    answer->addWidget(TextBox_References2, 3, 1);
    answer->addWidget(Label_Confidence, 4, 0);
    answer->addWidget(Frame_Confidence, 4, 1);
    answer->addWidget(CheckBox_NotifyMe, 5, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CommandButton_Help);
    buttons->addStretch();
    buttons->addWidget(CommandButton_OK);
    buttons->addWidget(CommandButton_Clear);
    buttons->addWidget(CommandButton_Cancel);
    auto* layout = new QGridLayout(this);
    layout->addWidget(Frame_Details, 0, 0);
    layout->addWidget(Frame_Answer, 1, 0);
    layout->addLayout(buttons, 2, 0);
    // The layout lists every control; the window's starting size is then set once here.
    resize(620, 720);
    // Enter in a one-line box keeps the answer; it never presses a side button such as the
    // asker's "View".
    CommandButton_OK->setDefault(true);

    // The question's labels read as on the main window's asking page.
    SetCaptionRows({
        {this, Group, QStringLiteral("Title_Answer")},
        {CommandButton_OK, Dialogs, QStringLiteral("Button_OK")},
        {CommandButton_Cancel, Dialogs, QStringLiteral("Button_Cancel")},
        {CommandButton_Help, Dialogs, QStringLiteral("Button_Help")},
        {CommandButton_Clear, Group, QStringLiteral("Button_Clear")},
        {Frame_Answer, Group, QStringLiteral("Frame_Answer")},
        {CheckBox_NotifyMe, Group, QStringLiteral("CheckBox_NotifyAnswer")},
        {Label_Answer, Group, QStringLiteral("Label_Answer")},
        {Label_Explanation, Group, QStringLiteral("Label_Explanation")},
        {Label_Confidence, Group, QStringLiteral("Label_Confidence")},
        {Label_Sure, Group, QStringLiteral("Label_Sure")},
        {Label_Guessing, Group, QStringLiteral("Label_Guessing")},
        {Label_References, Group, QStringLiteral("Label_References")},
    });
    // The question's caption rows are added after the dialog's own list, and FinishControls is
    // called only after every row is registered.
    for (const CaptionRow& row : QuestionCaptionRows())
        AddCaptionRow(row.Control, row.Group, row.Key);
    FinishControls();

    // Each change of the answer text re-runs SetAnswerFields, so the explanation, references,
    // confidence and check box unlock as soon as the answer has text and lock again when it is
    // emptied.
    connect(TextBox_Answer, &QLineEdit::textChanged, this, &AnswerQuestion::SetAnswerFields);
    connect(CheckBox_NotifyMe, &QCheckBox::clicked, this, &AnswerQuestion::CheckBox_NotifyMe_Click);
    connect(CommandButton_OK, &QPushButton::clicked, this, &AnswerQuestion::CommandButton_OK_Click);
    connect(CommandButton_Clear, &QPushButton::clicked, this, &AnswerQuestion::CommandButton_Clear_Click);
    connect(CommandButton_Cancel, &QPushButton::clicked, this, &DialogBase::CloseUnasked);
    connect(CommandButton_Help, &QPushButton::clicked, this, &DialogBase::CommandButton_Help_Click);
    connect(CommandButton_ViewAsker, &QPushButton::clicked, this,
            &AnswerQuestion::CommandButton_ViewAsker_Click);
    connect(CommandButton_AskerHistory, &QPushButton::clicked, this,
            &AnswerQuestion::CommandButton_AskerHistory_Click);

    // Called last because it fills controls that must already exist and be connected; setting the
    // answer box here also triggers SetAnswerFields through textChanged.
    UserForm_Initialize();
}

// Index 0 is OptionButton_Confidence1 and index 4 OptionButton_Confidence5; QList::value gives
// nullptr for any other index.
QRadioButton* AnswerQuestion::ConfidenceButton(int index) const {
    const QList<QRadioButton*> buttons = {OptionButton_Confidence1, OptionButton_Confidence2,
                                          OptionButton_Confidence3, OptionButton_Confidence4,
                                          OptionButton_Confidence5};
    return buttons.value(index);
}

void AnswerQuestion::UserForm_Initialize() {
    // With the answer box still empty this locks the dependent fields before anything is known
    // about the row.
    SetAnswerFields();
    m_row = m_main.DownloadedSelectedRow();
    if (m_row < 0) {
        RefuseAnswering();
        return;
    }
    // While this is set, SaveConfidence writes nothing, so checking a button from the stored draft
    // is not written back as if the member had chosen it.
    IsLoadingAnswer = true;
    SelectedQuestionID = m_main.DownloadedCell(m_row, IdColumn);
    // The row's own question: where two downloaded questions share the id, the one the row shows.
    m_question = m_main.DownloadedQuestionOfRow(m_row);
    // A row that names no downloaded question leaves the dialog empty: nothing may be written
    // into a question the member did not choose.
    if (m_question.isNull()) {
        IsLoadingAnswer = false;
        RefuseAnswering();
        return;
    }
    m_main.SetActiveQuestionToAnswerNode(m_question);

    const int language = TextElements::CurrentMenuLanguage();
    // The asker's name comes first; without it the id is shown, and the id "11" is shown as the
    // group's NonMember text instead.
    QString asker = QuestionElement::ReadText(m_question, QStringLiteral("asker_name"), m_question);
    if (asker.isEmpty()) {
        asker = Field(m_question, "asker_id");
        if (asker == QLatin1String("11"))
            asker = Text("NonMember");
    }
    // The question as another member asked it: each box shows it within its bounds.
    SetPlainTextWithinBounds(TextBox_Asker, asker);
    NamedControls::SetRemoteCaption(CommandButton_ViewAsker, asker);
    SetPlainTextWithinBounds(TextBox_TimeAsked, Variables::FormatServerDate(Field(m_question, "time_asked")));
    // The two codes serve twice: for the language names shown, and as the pair that read uses to
    // decode the texts of the question and of the draft.
    const QString source = Field(m_question, "source_lang");
    const QString target = Field(m_question, "target_lang");
    SetPlainTextWithinBounds(TextBox_SourceLang, Language::GetLanguageNameByCode(source, language));
    SetPlainTextWithinBounds(TextBox_TargetLang, Language::GetLanguageNameByCode(target, language));
    SetPlainTextWithinBounds(TextBox_ExplanationLang, Language::GetLanguageNameByCode(
                                                          Field(m_question, "explanation_lang"), language));
    const auto read = [&](const QDomElement& element, const char* field) {
        return QuestionElement::ReadText(element, QLatin1String(field), source, target);
    };
    SetPlainTextWithinBounds(TextBox_Term, read(m_question, "term"));
    SetPlainTextWithinBounds(TextBox_Context, read(m_question, "context"));
    SetPlainTextWithinBounds(TextBox_Field, Miscelleanous::GetFieldName(Field(m_question, "field")));
    SetPlainTextWithinBounds(TextBox_SpecificFields, read(m_question, "special_field"));
    SetPlainTextWithinBounds(TextBox_Level, Miscelleanous::GetLevelName(Field(m_question, "level")));

    // The draft element is also handed to the main window, so both work on the same "my_answer".
    const QDomElement draft = DOM_XML_parser::GetXMLNode(m_question, QStringLiteral("my_answer"));
    m_main.SetActiveMyAnswerNode(draft);
    TextBox_Answer->setEnabled(true);
    // The draft as stored, whole: a box the member edits holds more than the 32,767 characters a
    // line edit takes by default, and OK writes back what it holds.
    NamedControls::SetValue(TextBox_Answer, read(draft, "answer_term"));
    SetPlainTextWithinBounds(TextBox_Explanation, read(draft, "answer_explanation"));
    Miscelleanous::FocusAndScrollToTop(TextBox_Explanation, this);
    NamedControls::SetValue(TextBox_References1, read(draft, "reference_link1"));
    NamedControls::SetValue(TextBox_References2, read(draft, "reference_link2"));
    SetAnswerFields();
    // The stored value is found by position in the list: "5" gives index 0 (the first button) and
    // "1" gives index 4; an empty or unknown value gives -1 and leaves no button checked.
    const int chosen = QStringList{"5", "4", "3", "2", "1"}.indexOf(Field(draft, "reply_confidence"));
    if (chosen >= 0)
        ConfidenceButton(chosen)->setChecked(true);
    // "y" and "n" in the draft win; anything else, such as a draft with no value, falls back to
    // the General/NotifyReview setting, which defaults to "True".
    const QString notify = Field(draft, "notify_peer_grade");
    CheckBox_NotifyMe->setChecked(
        notify == QLatin1String("y") ? true
        : notify == QLatin1String("n")
            ? false
            : Variables::GetSetting(Variables::SettingBoolean, QStringLiteral("General"),
                                    QStringLiteral("NotifyReview"), QStringLiteral("True"))
                  .toBool());
    // A draft on its way went out, or was about to: it stays as it went until the service tells.
    if (!Field(draft, "saved").isEmpty() || AnswerSending::IsOnItsWay(m_question))
        ShowAsSent();
    IsLoadingAnswer = false;
    m_main.FocusAnswerBox();
}

// The boxes become read-only rather than disabled, so the sent text can still be selected and
// copied; SetAnswerFields then disables the confidence and check box because m_sent is set.
void AnswerQuestion::ShowAsSent() {
    m_sent = true;
    for (QLineEdit* box : {TextBox_Answer, TextBox_References1, TextBox_References2})
        box->setReadOnly(true);
    TextBox_Explanation->setReadOnly(true);
    SetBackground(TextBox_Answer, false);
    SetAnswerFields();
    // ChangeLang takes the language by reference, so it needs a variable, not a temporary.
    int language = TextElements::CurrentMenuLanguage();
    ChangeLang(language);
}

// Unlocks and empties every field for another answer. The copy of the question is not made here:
// SaveValues makes it on the first save that has something to keep.
void AnswerQuestion::StartNewAnswer() {
    m_sent = false;
    m_newAnswer = true;
    for (QLineEdit* box : {TextBox_Answer, TextBox_References1, TextBox_References2}) {
        box->setReadOnly(false);
        box->clear();
    }
    TextBox_Explanation->setReadOnly(false);
    TextBox_Explanation->clear();
    // An exclusive button group does not let its checked button be unchecked, so exclusivity is
    // turned off while all five are cleared and turned back on afterwards.
    m_confidence->setExclusive(false);
    for (int i = 0; i < 5; ++i)
        ConfidenceButton(i)->setChecked(false);
    m_confidence->setExclusive(true);
    SetBackground(TextBox_Answer, true);
    if (!AnswerSending::NewAnswerCopy(m_main.QuestionsToAnswerBody(), m_question).isNull()) {
        // The question has its copy already: the new answer is that copy's draft, shown as it
        // stands, never a second copy nor a draft typed over.
        m_newAnswer = false;
        m_main.NewAnswerQuestion(m_question);
        UserForm_Initialize();
    } else {
        // A fresh answer has no draft value, so the check box starts from the member's stored
        // preference.
        CheckBox_NotifyMe->setChecked(
            Variables::GetSetting(Variables::SettingBoolean, QStringLiteral("General"),
                                  QStringLiteral("NotifyReview"), QStringLiteral("True"))
                .toBool());
    }
    SetAnswerFields();
    int language = TextElements::CurrentMenuLanguage();
    ChangeLang(language);
    TextBox_Answer->setFocus();
}

// The base sets the captions first; only for a sent draft are the frame's caption (on its way or
// sent, as AnswerSending reports) and the Clear button's caption ("New answer") set again, after
// the base.
void AnswerQuestion::ChangeLang(int& language) {
    DialogBase::ChangeLang(language);
    if (!m_sent)
        return;
    SetCaption(Frame_Answer, TextElements::GetText(language, Group,
                                                   AnswerSending::IsOnItsWay(m_question)
                                                       ? QStringLiteral("Frame_AnswerOnItsWay")
                                                       : QStringLiteral("Frame_AnswerSent")));
    SetCaption(CommandButton_Clear,
               TextElements::GetText(language, Group, QStringLiteral("Button_NewAnswer")));
}

void AnswerQuestion::RefuseAnswering() {
    // Typing that OK would silently drop is not offered: the box says why it is closed.
    TextBox_Answer->setEnabled(false);
    // The placeholder shows in the disabled box and tells why it is closed; OK and Clear stay off,
    // so only Cancel or Help act.
    TextBox_Answer->setPlaceholderText(Text("AnswerNoQuestion"));
    CommandButton_OK->setEnabled(false);
    CommandButton_Clear->setEnabled(false);
}

void AnswerQuestion::FirstActivation() {
    // The context is scrolled to its top first; the focus then goes to the answer only if
    // RefuseAnswering left the box enabled.
    Miscelleanous::FocusAndScrollToTop(TextBox_Context, this);
    if (TextBox_Answer->isEnabled())
        TextBox_Answer->setFocus();
}

// Worked cases: empty answer gives answered false, so everything dependent is disabled and greyed;
// an answer being edited gives enabled and white; a sent draft gives enabled, so still readable,
// but greyed, with the confidence and check box disabled.
void AnswerQuestion::SetAnswerFields() {
    const bool answered = !TextBox_Answer->text().isEmpty();
    // The answer as sent can be read and copied, not changed.
    const bool editable = answered && !m_sent;
    for (QWidget* box :
         std::initializer_list<QWidget*>{TextBox_Explanation, TextBox_References1, TextBox_References2}) {
        box->setEnabled(answered);
        SetBackground(box, editable);
    }
    for (int i = 0; i < 5; ++i)
        ConfidenceButton(i)->setEnabled(editable);
    CheckBox_NotifyMe->setEnabled(editable);
}

// The mark is worked out from the question as it now stands, so it must be written after the
// draft's values are written.
void AnswerQuestion::WriteDraftMark() {
    m_main.SetDownloadedCell(m_row, MarkColumn, Miscelleanous::GetAnswerListMark(m_question));
}

// Button id i is stored as 5 - i: the first button (id 0) stores "5" and the last (id 4) stores
// "1"; with none checked an empty value is written.
void AnswerQuestion::SaveConfidence() {
    if (IsLoadingAnswer || m_question.isNull())
        return;
    const int chosen = m_confidence->checkedId();
    const QString value = chosen >= 0 ? QString::number(5 - chosen) : QString();
    DOM_XML_parser::SetXMLValue(m_main.QuestionsToAnswerDocument(), m_question,
                                QStringLiteral("my_answer/reply_confidence"), DOM_XML_parser::WriteElement,
                                value);
    WriteDraftMark();
}

// For a sent draft nothing is written, and nothing either when the selected row named no question.
void AnswerQuestion::SaveValues() {
    // The answer as sent is never written over.
    if (m_question.isNull() || m_sent)
        return;
    if (m_newAnswer) {
        // The new answer has a question of its own once there is something of it to keep: cleared,
        // or left empty, it leaves the downloaded questions as they are.
        if (!DiffersFromDraft())
            return;
        // The copy of the question becomes the one written to, and the row is read again from the
        // selection so the mark goes to the row the main window selects after the copy.
        m_question = m_main.NewAnswerQuestion(m_question);
        m_row = m_main.DownloadedSelectedRow();
        m_newAnswer = false;
        if (m_question.isNull())
            return;
        m_main.SetActiveQuestionToAnswerNode(m_question);
    }
    QDomDocument& doc = m_main.QuestionsToAnswerDocument();
    const auto write = [&](const char* child, const QString& value) {
        DOM_XML_parser::SetXMLValue(doc, m_question, QStringLiteral("my_answer/") + QLatin1String(child),
                                    DOM_XML_parser::WriteElement, value);
    };
    // Each value is trimmed before it is stored, so surrounding spaces never make a draft look
    // changed in DiffersFromDraft.
    write("answer_term", ShownText::WholeText(TextBox_Answer).trimmed());
    write("answerer_id", MemberSetting("MorvUserID"));
    // The name is kept as the service's reply sent it; the draft holds typed text.
    write("answerer_name", ServiceExchange::DecodeServiceText(MemberSetting("MorvUserName")));
    write("answer_explanation", ShownText::WholeText(TextBox_Explanation).trimmed());
    // The confidence goes through SaveConfidence, which also rewrites the row's mark.
    SaveConfidence();
    write("reference_link1", ShownText::WholeText(TextBox_References1).trimmed());
    write("reference_link2", ShownText::WholeText(TextBox_References2).trimmed());
    write("notify_peer_grade", CheckBox_NotifyMe->isChecked() ? QStringLiteral("y") : QStringLiteral("n"));
    WriteDraftMark();
    // Only a row whose mark is "+" turns sending on; other marks leave the send state as it was.
    if (m_main.DownloadedCell(m_row, MarkColumn) == QLatin1String("+"))
        m_main.EnableSendAnswers();
    // The questions archive is flagged as changed and the list's selection handler is run again so
    // the main window shows the saved draft.
    m_main.ArchiveChanged(QStringLiteral("QuestionsToAnswer.xml"));
    m_main.ListBox_DownloadedQuestions_Click();
}

void AnswerQuestion::CommandButton_OK_Click() {
    // Nothing of the answer as sent was changed, and nothing is sent again.
    if (m_sent) {
        accept();
        return;
    }
    // Incomplete means an empty answer, an empty explanation, or no confidence chosen. The box
    // defaults to its second button; only Yes saves and closes, while No and Cancel both leave the
    // dialog open to finish the answer.
    const bool incomplete = ShownText::WholeText(TextBox_Answer).trimmed().isEmpty() ||
                            ShownText::WholeText(TextBox_Explanation).trimmed().isEmpty() ||
                            m_confidence->checkedId() < 0;
    if (incomplete &&
        MessageBoxUnicode::MsgBoxW(
            Text("AnswerNotComplete"),
            MessageBoxUnicode::YesNoCancel | MessageBoxUnicode::Question | MessageBoxUnicode::DefaultButton2,
            TextElements::GetMsgBoxTitle(1, TextElements::CurrentMenuLanguage())) != MessageBoxUnicode::IdYes)
        return;
    SaveValues();
    accept();
}

bool AnswerQuestion::DiffersFromDraft() const {
    // A new answer is compared with a null element, whose fields read as empty, so any typed text
    // or any chosen confidence counts as a difference.
    const QDomElement draft =
        m_newAnswer ? QDomElement() : DOM_XML_parser::GetXMLNode(m_question, QStringLiteral("my_answer"));
    const int chosen = m_confidence->checkedId();
    // The boxes show the draft as read, its stored escapes undone.
    const auto text = [&draft](const char* field) {
        return QuestionElement::ReadText(draft, QLatin1String(field), QString(), QString());
    };
    // Confidence is compared as the stored string: the third button checked (id 2) gives "3",
    // which matches a draft holding "3"; none checked gives an empty string, which matches a draft
    // without the value.
    return ShownText::WholeText(TextBox_Answer).trimmed() != text("answer_term") ||
           ShownText::WholeText(TextBox_Explanation).trimmed() != text("answer_explanation") ||
           ShownText::WholeText(TextBox_References1).trimmed() != text("reference_link1") ||
           ShownText::WholeText(TextBox_References2).trimmed() != text("reference_link2") ||
           (chosen >= 0 ? QString::number(5 - chosen) : QString()) != Field(draft, "reply_confidence");
}

bool AnswerQuestion::UserForm_QueryClose() {
    // Returning true lets the window close. There is nothing to ask when there is no question,
    // when the draft is locked as sent, or when the boxes match the draft.
    if (m_question.isNull() || m_sent || !DiffersFromDraft())
        return true;
    // At the session's end nobody can answer: the text is kept as the draft, as Save keeps it.
    if (Unattended::Active()) {
        SaveValues();
        return true;
    }
    const int language = TextElements::CurrentMenuLanguage();
    // The text is put in the shared message text first, then shown from there.
    TextElements::MessageText() = Text("AnswerNotSaved");
    switch (MessageBoxUnicode::MsgBoxW(TextElements::MessageText(),
                                       MessageBoxUnicode::YesNoCancel | MessageBoxUnicode::Exclamation,
                                       TextElements::GetMsgBoxTitle(TextElements::TitleQuestion, language),
                                       {Text("Button_Save"), Text("Button_DontSave"),
                                        TextElements::GetText(language, Dialogs, "Button_Cancel")})) {
    // Save writes the draft and closes, Don't save closes without writing, and Cancel or any other
    // reply keeps the dialog open.
    case MessageBoxUnicode::IdYes:
        // Kept as the draft, complete or not: the list's draft mark shows what it lacks.
        SaveValues();
        return true;
    case MessageBoxUnicode::IdNo:
        return true;
    default:
        return false;
    }
}

void AnswerQuestion::CommandButton_Clear_Click() {
    // For a sent draft the button reads "New answer" and starts another answer instead of
    // clearing.
    if (m_sent) {
        StartNewAnswer();
        return;
    }
    // Every field of the draft is emptied and then saved, so the stored draft is cleared too; for
    // a new answer nothing differs from the empty draft, so SaveValues writes nothing.
    TextBox_Answer->clear();
    TextBox_Explanation->clear();
    TextBox_References1->clear();
    TextBox_References2->clear();
    m_confidence->setExclusive(false);
    for (int i = 0; i < 5; ++i)
        ConfidenceButton(i)->setChecked(false);
    m_confidence->setExclusive(true);
    TextBox_Answer->setEnabled(false);
    SaveValues();
    SetAnswerFields();
}

void AnswerQuestion::CheckBox_NotifyMe_Click() {
    // Changes only the default used for later answers; this answer's own value is written into the
    // draft by SaveValues.
    SettingsWrites::Note(Variables::SaveSetting(QStringLiteral("General"), QStringLiteral("NotifyReview"),
                                                CheckBox_NotifyMe->isChecked() ? QStringLiteral("True")
                                                                               : QStringLiteral("False")));
}

void AnswerQuestion::CommandButton_ViewAsker_Click() {
    // The asker is looked up by the stored id, not by the name shown.
    Internet::ViewUserInBrowser(Field(m_question, "asker_id"));
}

void AnswerQuestion::CommandButton_AskerHistory_Click() {
    // The asker's earlier questions are shown from the presentation window's history document for
    // askers' questions, together with the current question.
    Miscelleanous::ShowUserHistory(Field(m_question, "asker_id"), ShownText::WholeText(TextBox_Asker),
                                   Miscelleanous::HistoryModes::Questions,
                                   m_presentation.HistoryDocument(HistoryKind::AskersQuestions), m_question,
                                   m_presentation);
}

bool AnswerQuestion::eventFilter(QObject* watched, QEvent* event) {
    // Double clicks on a scrolling box arrive from its viewport, so the viewport is mapped back to
    // its box before the checks; only the context and the explanation boxes are mapped this way.
    if (event->type() == QEvent::MouseButtonDblClick) {
        QObject* box = watched;
        for (QAbstractScrollArea* area : {static_cast<QAbstractScrollArea*>(TextBox_Context),
                                          static_cast<QAbstractScrollArea*>(TextBox_Explanation)})
            if (watched == area->viewport())
                box = area;
        if (box == TextBox_Asker) {
            CommandButton_ViewAsker_Click();
        } else if (box == TextBox_Term) {
            Miscelleanous::ShowTextInContentDialog(ShownText::WholeText(TextBox_Term), Text("Content"),
                                                   Host());
        } else if (box == TextBox_Context) {
            Miscelleanous::ShowTextInContentDialog(ShownText::WholeText(TextBox_Context), Text("Content"),
                                                   Host());
        } else if (box == TextBox_Answer || box == TextBox_Explanation || box == TextBox_References1 ||
                   box == TextBox_References2) {
            // Both reference boxes share Label_References as the editor's title.
            const QLabel* label = box == TextBox_Answer        ? Label_Answer
                                  : box == TextBox_Explanation ? Label_Explanation
                                                               : Label_References;
            Miscelleanous::EditTextInContentDialog(static_cast<QWidget*>(box), label->text(), Host());
            // After editing the answer in the larger editor, the dependent fields are set again to
            // match its text.
            if (box == TextBox_Answer)
                SetAnswerFields();
        }
    }
    // The event always goes on to the base filter as well, so the box still gets its own double
    // click.
    return DialogBase::eventFilter(watched, event);
}
