// The entry of a new question on the asking page. The entry controls always stand for one
// question: the entry question, in a document of its own that is never saved, or in edit mode a
// question of the list of new questions. Every change of a control is written into the entry
// question at once, and the entry buttons follow what it holds.

#include "mainwindow/TrevaMain.h"

#include "common/DOM_XML_parser.h"
#include "common/Language.h"
#include "common/MessageBoxUnicode.h"
#include "common/Miscelleanous.h"
#include "common/SettingsWrites.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "mainwindow/ArchiveLists.h"
#include "mainwindow/ListRows.h"
#include "platform/UnbrokenRuns.h"
#include "presentation/NamedControls.h"
#include "questions/NewQuestionList.h"
#include "questions/QuestionEntry.h"
#include "service/QuestionElement.h"
#include "service/QuestionSending.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHash>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <array>
#include <functional>

namespace {

const QString General = QStringLiteral("General");

// Windows colours of the entry: dark red placeholders on white, pale yellow behind what is locked.
const QColor PlaceholderColour(153, 0, 0);
const QColor EnteredColour(Qt::black);
const QColor EditableBackground(Qt::white);
const QColor LockedBackground(255, 255, 204);

QString OwnText(const char* key) {
    return TextElements::GetText(TextElements::CurrentMenuLanguage(), QStringLiteral("Dialog_MorvTreva"),
                                 QString::fromLatin1(key));
}

void SetTextColour(QWidget* box, const QColor& colour) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, colour);
    box->setPalette(palette);
}

bool IsLocked(const QWidget* control) {
    return control->property("Locked").toBool();
}

// A locked list keeps its look and its focus, but neither the mouse, the keyboard nor an input
// method changes its choice; the window still sets it.
class LockedListGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->property("Locked").toBool())
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::Wheel:
        // Text typed through an input method reaches the list as its commit, which the list
        // searches its entries for as it searches for a typed key.
        case QEvent::InputMethod:
            return true;
        case QEvent::KeyPress:
            return ChangesChoice(*static_cast<QKeyEvent*>(event));
        default:
            return false;
        }
    }

private:
    // Only the keys that leave the list or that it leaves alone pass, whatever the modifiers:
    // the list moves its choice on Ctrl with Home, End and the page keys too, opens on Alt with
    // an arrow, Space or F4, and searches its entries for any text. The window's shortcuts have
    // taken their keys before the list sees them (ConnectShortcuts).
    static bool ChangesChoice(const QKeyEvent& key) {
        switch (key.key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Escape:
            return false;
        case Qt::Key_F4:
            return true;
        default:
            return key.key() < Qt::Key_F1 || key.key() > Qt::Key_F35;
        }
    }
};

// Sets the Locked property of an entry control and its background.
void SetLocked(QWidget* control, bool locked) {
    control->setProperty("Locked", locked);
    if (auto* line = qobject_cast<QLineEdit*>(control))
        line->setReadOnly(locked);
    else if (auto* multi = qobject_cast<QPlainTextEdit*>(control))
        multi->setReadOnly(locked);
    QPalette palette = control->palette();
    const QColor background = locked ? LockedBackground : EditableBackground;
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Button, background);
    control->setPalette(palette);
}

// The Enter and Exit events of controls: the focus moving to or from a control of the window.
// Focus that leaves with the whole window or for a drop-down list stays in the control.
class FocusEvents : public QObject {
public:
    using QObject::QObject;

    void OnEnter(QWidget* control, std::function<void()> handler) {
        control->installEventFilter(this);
        m_enter.insert(control, std::move(handler));
    }
    void OnExit(QWidget* control, std::function<void()> handler) {
        control->installEventFilter(this);
        m_exit.insert(control, std::move(handler));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        const auto& handlers = event->type() == QEvent::FocusIn ? m_enter : m_exit;
        if (const auto handler = handlers.constFind(watched); handler != handlers.constEnd())
            (*handler)();
        return false;
    }

private:
    QHash<QObject*, std::function<void()>> m_enter;
    QHash<QObject*, std::function<void()>> m_exit;
};

// The 3-letter code of the language chosen in a language list; "" without a choice.
QString ChosenLanguageCode(const QComboBox* list, qint32 lcid) {
    return list->currentIndex() < 0 ? QString() : Language::GetLanguageCodeByLCID(lcid);
}

// On entering a box that shows its placeholder the box is emptied for typing; on leaving it
// empty the placeholder comes back.
void EnterPlaceholderBox(QWidget* box, const QString& placeholder) {
    if (TrevaMain::EntryBoxText(box) == placeholder) {
        TrevaMain::SetEntryBoxText(box, QString());
        SetTextColour(box, EnteredColour);
    }
}

void ExitPlaceholderBox(QWidget* box, const QString& placeholder) {
    if (TrevaMain::EntryBoxText(box).trimmed().isEmpty()) {
        TrevaMain::SetEntryBoxText(box, placeholder);
        SetTextColour(box, PlaceholderColour);
    }
}

// Shows a stored text in an entry box, or its placeholder when the text is empty and the box
// may be typed into (`typable`). A box the user is in (his window's focus, also while a box of
// the program is over the window) stays empty for his typing, as entering it left it.
void ShowEntryText(QWidget* box, const QString& text, const QString& placeholder, bool typable) {
    if (text.isEmpty() && typable && box->window()->focusWidget() != box) {
        SetTextColour(box, PlaceholderColour);
        TrevaMain::SetEntryBoxText(box, placeholder);
    } else {
        SetTextColour(box, EnteredColour);
        TrevaMain::SetEntryBoxText(box, text);
    }
}

} // namespace

// ---- Wiring ----

void TrevaMain::ConnectQuestionEntry() {
    connect(TextBox_TermAsked, &QLineEdit::textChanged, this, &TrevaMain::TextBox_TermAsked_Change);
    connect(TextBox_ContextAsked, &QPlainTextEdit::textChanged, this,
            &TrevaMain::TextBox_ContextAsked_Change);
    connect(TextBox_SpecificFieldsAsked, &QLineEdit::textChanged, this,
            &TrevaMain::TextBox_SpecificFieldsAsked_Change);
    connect(TextBox_EmailAddress, &QLineEdit::textChanged, this, &TrevaMain::TextBox_EmailAddress_Change);
    connect(ComboBox_Field, &QComboBox::currentIndexChanged, this, &TrevaMain::ComboBox_Field_Change);
    connect(ComboBox_Level, &QComboBox::currentIndexChanged, this, &TrevaMain::ComboBox_Level_Change);
    connect(ComboBox_SourceLang, &QComboBox::currentIndexChanged, this,
            &TrevaMain::ComboBox_SourceLang_Change);
    connect(ComboBox_TargetLang, &QComboBox::currentIndexChanged, this,
            &TrevaMain::ComboBox_Targetlang_Change);
    connect(ComboBox_ExplanationLang, &QComboBox::currentIndexChanged, this,
            &TrevaMain::ComboBox_Explanationlang_Change);

    auto* focus = new FocusEvents(&m_controlEventFilters);
    focus->OnEnter(TextBox_TermAsked, [this] { TextBox_TermAsked_Enter(); });
    focus->OnExit(TextBox_TermAsked, [this] { TextBox_TermAsked_Exit(); });
    focus->OnEnter(TextBox_ContextAsked, [this] { TextBox_ContextAsked_Enter(); });
    focus->OnExit(TextBox_ContextAsked, [this] { TextBox_ContextAsked_Exit(); });
    focus->OnEnter(TextBox_SpecificFieldsAsked, [this] { TextBox_SpecificFieldsAsked_Enter(); });
    focus->OnExit(TextBox_SpecificFieldsAsked, [this] { TextBox_SpecificFieldsAsked_Exit(); });
    focus->OnEnter(ComboBox_Field, [this] { ComboBox_Field_Enter(); });
    focus->OnEnter(ComboBox_SourceLang, [this] { ComboBox_SourceLang_Enter(); });
    focus->OnEnter(ComboBox_TargetLang, [this] { ComboBox_TargetLang_Enter(); });
    focus->OnEnter(TextBox_SelectField, [this] { TextBox_SelectField_Enter(); });
    focus->OnEnter(TextBox_SelectSourceLang, [this] { TextBox_SelectSourceLang_Enter(); });
    focus->OnEnter(TextBox_SelectTargetLang, [this] { TextBox_SelectTargetLang_Enter(); });
    focus->OnEnter(TextBox_SelectExplanationLang, [this] { TextBox_SelectExplanationLang_Enter(); });
    // A list left without a choice shows its prompt again.
    const std::pair<QComboBox*, QLineEdit*> prompted[] = {
        {ComboBox_Field, TextBox_SelectField},
        {ComboBox_SourceLang, TextBox_SelectSourceLang},
        {ComboBox_TargetLang, TextBox_SelectTargetLang},
        {ComboBox_ExplanationLang, TextBox_SelectExplanationLang},
    };
    for (const auto& listAndPrompt : prompted)
        focus->OnExit(listAndPrompt.first, [listAndPrompt] {
            listAndPrompt.second->setVisible(listAndPrompt.first->currentIndex() == -1);
        });

    auto* guard = new LockedListGuard(this);
    for (QComboBox* list :
         {ComboBox_SourceLang, ComboBox_TargetLang, ComboBox_Field, ComboBox_Level, ComboBox_ExplanationLang})
        list->installEventFilter(guard);

    connect(CommandButton_EnterNext, &QPushButton::clicked, this, [this] {
        if (KeepQuestionEdits())
            CommandButton_EnterNext_Click();
    });
    connect(CommandButton_EditQuestion, &QPushButton::clicked, this,
            &TrevaMain::CommandButton_EditQuestion_Click);
    connect(CommandButton_SaveChanges, &QPushButton::clicked, this,
            &TrevaMain::CommandButton_SaveChanges_Click);
    connect(CommandButton_AddToList, &QPushButton::clicked, this, &TrevaMain::CommandButton_AddToList_Click);
    connect(CommandButton_DeleteRequest, &QPushButton::clicked, this,
            &TrevaMain::CommandButton_DeleteRequest_Click);
    connect(ListBox_Questions, &QTreeWidget::itemSelectionChanged, this,
            &TrevaMain::ListBox_Questions_Change);
    // Ctrl with an arrow key moves the current row and chooses nothing.
    connect(ListBox_Questions->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TrevaMain::EnableChosenRowCommandsAsk);
}

// ---- Reading the entry controls ----

QString TrevaMain::EntryBoxText(const QWidget* box) {
    // A locked box shows a line of a long text: the text is the one held beside it.
    if (const auto* line = qobject_cast<const QLineEdit*>(box))
        return ShownText::WholeText(line);
    if (const auto* multi = qobject_cast<const QPlainTextEdit*>(box))
        return ShownText::WholeText(multi);
    return {};
}

void TrevaMain::SetEntryBoxText(QWidget* box, const QString& text) {
    if (auto* line = qobject_cast<QLineEdit*>(box))
        NamedControls::SetValue(line, text);
    else if (auto* multi = qobject_cast<QPlainTextEdit*>(box))
        SetPlainTextWithinBounds(multi, text);
}

QList<std::pair<QString, QString>> TrevaMain::EntryFields() const {
    const int language = TextElements::CurrentMenuLanguage();
    const auto languageCode = [&](const QComboBox* list) {
        return ChosenLanguageCode(list, Language::GetListLanguageLCID(language, list));
    };
    QList<std::pair<QString, QString>> fields = {
        {"term", QuestionEntry::EntryText(EntryBoxText(TextBox_TermAsked), OwnText("EnterTermHere"))},
        {"context",
         QuestionEntry::EntryText(EntryBoxText(TextBox_ContextAsked), OwnText("EnterContextHere"))},
        {"source_lang", languageCode(ComboBox_SourceLang)},
        {"target_lang", languageCode(ComboBox_TargetLang)},
        {"explanation_lang", languageCode(ComboBox_ExplanationLang)},
    };
    if (ComboBox_Field->currentIndex() >= 0)
        fields.append({"field", QString::number(ComboBox_Field->currentIndex() + 1)});
    fields.append({"special_field", QuestionEntry::EntryText(EntryBoxText(TextBox_SpecificFieldsAsked),
                                                             OwnText("EnterSpecialFieldsHere"))});
    fields.append({"level", QuestionEntry::LevelCode(ComboBox_Level->currentIndex())});
    fields.append({"asker_email", TextBox_EmailAddress->isHidden()
                                      ? TextBox_Email->text()
                                      : EntryBoxText(TextBox_EmailAddress).trimmed()});
    return fields;
}

void TrevaMain::ReadQuestion() {
    if (!QuestionEditMode) {
        // Writing below the document into a question that is not there would create one.
        if (NewQuestionEnteredNode.isNull())
            return;
        for (const auto& [element, value] : EntryFields())
            DOM_XML_parser::SetXMLValue(DOMNewQuestionsEntered, NewQuestionEnteredNode, element,
                                        DOM_XML_parser::WriteElement, value);
        return;
    }
    // A question that has left the list (deleted, moved to the archive) takes no edits.
    const int row = EditedRow();
    if (row < 0)
        return;
    // The edited question becomes the selected row without being shown again.
    SuppressListChange = true;
    ListRows::SetListIndex(ListBox_Questions, row);
    SuppressListChange = false;
    WriteEntryInto(EditedQuestion);
}

void TrevaMain::TakeEntryEdits() {
    if (QuestionEditMode)
        ReadQuestion();
}

bool TrevaMain::ChooseEditedQuestionAlone() {
    ReadQuestion();
    const int edited = EditedRow();
    if (edited < 0)
        return false;
    SuppressControlEvents = true;
    ListRows::SelectOnly(ListBox_Questions, edited);
    SuppressControlEvents = false;
    return true;
}

int TrevaMain::EditedRow() const {
    if (EditedQuestion.isNull() || EditedQuestion.parentNode() != NewQuestionsNode)
        return -1;
    return int(ArchiveLists::Questions(NewQuestionsNode).indexOf(EditedQuestion));
}

void TrevaMain::WriteEntryInto(const QDomElement& question) {
    // A question that went to the service is its copy there as the member sent it: the next send
    // finds one on its way there by its own text, which no edit changes.
    if (QuestionSending::WentToService(question))
        return;
    const QList<std::pair<QString, QString>> fields = EntryFields();
    for (const auto& [element, value] : fields)
        DOM_XML_parser::SetXMLValue(DOMNewQuestions, question, element, DOM_XML_parser::WriteElement, value);
    // The list row shows the term it now has, and the edits are the question's.
    const int row = int(ArchiveLists::Questions(NewQuestionsNode).indexOf(question));
    if (QTreeWidgetItem* listed = ListBox_Questions->topLevelItem(row))
        listed->setText(0, ShownText::FieldLine(fields.first().second));
    if (question == EditedQuestion)
        EditedQuestionFields = fields;
    ArchiveChanged(QStringLiteral("NewQuestions.xml"));
}

void TrevaMain::EndQuestionEdit() {
    QuestionEditMode = false;
    EditedQuestion = QDomElement();
    EditedQuestionFields.clear();
    MakeEntryQuestion();
}

void TrevaMain::MakeEntryQuestion(const QDomElement& from) {
    RemoteEntryFields.clear();
    DOMNewQuestionsEntered = DOM_XML_parser::CreateXMLDocument(QStringLiteral("treva"));
    const QDomElement root = DOMNewQuestionsEntered.documentElement();
    if (from.isNull()) {
        NewQuestionEnteredNode =
            DOM_XML_parser::CreateXMLPath(DOMNewQuestionsEntered, root, QStringLiteral("body/question"));
        // Its texts are the member's, typed: every copy of it, listed or filed, reads them so.
        QuestionElement::MarkTyped(DOMNewQuestionsEntered, NewQuestionEnteredNode);
        return;
    }
    QDomElement body = DOM_XML_parser::CreateXMLPath(DOMNewQuestionsEntered, root, QStringLiteral("body"));
    NewQuestionEnteredNode = DOMNewQuestionsEntered.importNode(from, true).toElement();
    body.appendChild(NewQuestionEnteredNode);
}

bool TrevaMain::HoldsUnfiledQuestion() const {
    // Filing takes the question out of the entry's document. The lists' choices and the e-mail
    // address are the entry's defaults, not typed for this question.
    if (QuestionEditMode || NewQuestionEnteredNode.isNull() || NewQuestionEnteredNode.parentNode().isNull())
        return false;
    if (!RemoteEntryFields.isEmpty() && EntryFields() == RemoteEntryFields)
        return false;
    for (const char* typed : {"term", "context", "special_field"})
        if (!QuestionElement::ReadField(NewQuestionEnteredNode, QString::fromLatin1(typed)).isEmpty())
            return true;
    return false;
}

bool TrevaMain::EnteredQuestionFileable() const {
    if (!QuestionEntry::HasSearchFields(NewQuestionEnteredNode) || NewQuestionsNode.isNull())
        return false;
    const NewQuestionList::QuestionKey key = NewQuestionList::KeyOf(NewQuestionEnteredNode);
    for (const QDomElement& body : {NewQuestionsNode, MyQuestionsNode, MyAnswersNode})
        if (NewQuestionList::FindDuplicate(body, key).kind != 0)
            return false;
    return true;
}

bool TrevaMain::EntryUnsettled() const {
    // Edits of a question that has left the list (deleted, moved to the archive) have no place.
    if (QuestionEditMode)
        return EditedRow() >= 0 && EntryFields() != EditedQuestionFields;
    return HoldsUnfiledQuestion();
}

bool TrevaMain::KeepQuestionEdits(bool Unattended) {
    if (!EntryUnsettled())
        return true;
    return QuestionEditMode ? KeepEditsOfListedQuestion(Unattended)
                            : KeepEnteredQuestion(Unattended, EnteredQuestionFileable());
}

bool TrevaMain::KeepEditsOfListedQuestion(bool Unattended) {
    int answer = MessageBoxUnicode::IdYes;
    if (!Unattended) {
        answer = MessageBoxUnicode::MsgBoxW(
            OwnText("SaveQuestionChanges"), MessageBoxUnicode::YesNoCancel | MessageBoxUnicode::Question,
            TextElements::GetMsgBoxTitle(TextElements::TitleQuestion, TextElements::CurrentMenuLanguage()));
        MessageBoxUnicode::SetMessageAnswer(static_cast<qint16>(answer));
    }
    // Saved into the edited question as the Save button saves them, without choosing its row: the
    // row the user picked stays picked.
    if (answer == MessageBoxUnicode::IdYes)
        WriteEntryInto(EditedQuestion);
    return answer == MessageBoxUnicode::IdYes || answer == MessageBoxUnicode::IdNo;
}

bool TrevaMain::KeepEnteredQuestion(bool Unattended, bool Fileable) {
    int answer = Fileable ? MessageBoxUnicode::IdYes : MessageBoxUnicode::IdNo;
    if (!Unattended) {
        const int language = TextElements::CurrentMenuLanguage();
        const QString discard = OwnText("Button_Discard");
        const QString cancel =
            TextElements::GetText(language, QStringLiteral("Dialogs"), QStringLiteral("Button_Cancel"));
        const QString title = TextElements::GetMsgBoxTitle(TextElements::TitleQuestion, language);
        if (Fileable) {
            answer = MessageBoxUnicode::MsgBoxW(OwnText("AddEnteredQuestion"),
                                                MessageBoxUnicode::YesNoCancel | MessageBoxUnicode::Question,
                                                title, {OwnText("Button_AddToList"), discard, cancel});
        } else {
            // Yes discards: the question cannot go into the list.
            answer = MessageBoxUnicode::MsgBoxW(OwnText("DiscardEnteredQuestion"),
                                                MessageBoxUnicode::YesNo | MessageBoxUnicode::Exclamation |
                                                    MessageBoxUnicode::DefaultButton2,
                                                title, {discard, cancel});
            answer =
                answer == MessageBoxUnicode::IdYes ? MessageBoxUnicode::IdNo : MessageBoxUnicode::IdCancel;
        }
        MessageBoxUnicode::SetMessageAnswer(static_cast<qint16>(answer));
    }
    if (answer == MessageBoxUnicode::IdYes)
        AddQuestionToList();
    else if (answer == MessageBoxUnicode::IdNo)
        MakeEntryQuestion();
    return answer == MessageBoxUnicode::IdYes || answer == MessageBoxUnicode::IdNo;
}

// ---- Completeness and the entry buttons ----

bool TrevaMain::QuestionCompleteSearch(qint32 Anfragenummer, bool SingleMode) {
    return QuestionEntry::HasSearchFields(
        SingleMode
            ? NewQuestionEnteredNode
            : DOM_XML_parser::GetXMLNode(NewQuestionsNode, "question." + QString::number(Anfragenummer)));
}

bool TrevaMain::QuestionComplete(qint32 Anfragenummer, bool SingleMode) {
    return QuestionEntry::HasAllFields(
        SingleMode
            ? NewQuestionEnteredNode
            : DOM_XML_parser::GetXMLNode(NewQuestionsNode, "question." + QString::number(Anfragenummer)));
}

void TrevaMain::ActivateNewQuestionButtons() {
    const QuestionEntry::EntryButtons buttons =
        QuestionEntry::EntryButtonStates(EntryBoxText(TextBox_TermAsked), NewQuestionEnteredNode);
    for (QPushButton* button :
         {CommandButton_AddToList, CommandButton_SearchSingle, CommandButton_QuickSearchSingle})
        button->setEnabled(buttons.add);
    if (buttons.showSend)
        CommandButton_SendQuestionsSingle->show();
    CommandButton_SendQuestionsSingle->setEnabled(buttons.send);
}

// ---- Locks ----

void TrevaMain::UnLockQuestion() {
    for (QWidget* control :
         std::initializer_list<QWidget*>{TextBox_TermAsked, ComboBox_SourceLang, ComboBox_TargetLang,
                                         TextBox_ContextAsked, TextBox_SpecificFieldsAsked, ComboBox_Field,
                                         ComboBox_Level, ComboBox_ExplanationLang, TextBox_EmailAddress})
        SetLocked(control, false);
}

void TrevaMain::LockQuestionSearch() {
    // What was searched for stays as it was; the rest may still be completed for sending.
    for (QWidget* control :
         std::initializer_list<QWidget*>{TextBox_TermAsked, ComboBox_SourceLang, ComboBox_TargetLang})
        SetLocked(control, true);
    for (QWidget* control :
         std::initializer_list<QWidget*>{TextBox_ContextAsked, TextBox_SpecificFieldsAsked, ComboBox_Field,
                                         ComboBox_Level, ComboBox_ExplanationLang, TextBox_EmailAddress})
        SetLocked(control, false);
}

void TrevaMain::LockQuestionTreva() {
    for (QWidget* control :
         std::initializer_list<QWidget*>{TextBox_TermAsked, ComboBox_SourceLang, ComboBox_TargetLang,
                                         TextBox_ContextAsked, TextBox_SpecificFieldsAsked, ComboBox_Field,
                                         ComboBox_Level, ComboBox_ExplanationLang, TextBox_EmailAddress})
        SetLocked(control, true);
}

// ---- Fresh entry and edit mode ----

void TrevaMain::CommandButton_EnterNext_Click() {
    // Every entry starts from a new question: one left from an earlier entry may carry a search
    // or a service id, which would lock the controls and travel with the new term.
    EndQuestionEdit();

    CommandButton_SaveChanges->hide();
    CommandButton_EditQuestion->hide();
    CommandButton_AddToList->show();
    CommandButton_SearchSingle->show();
    CommandButton_QuickSearchSingle->show();
    Image_Treva->show();
    TextBox_Help->hide();
    MultiPage_ResultsAsk->hide();

    Frame_Question->setTitle(OwnText("Frame_QuestionEnter"));

    ListRows::SetListIndex(ListBox_Questions, -1);
    ListBox_Questions->clearSelection();
    TextBox_QuestionNewQues->hide();
    TextBox_InfoNewQues->hide();

    for (QWidget* box : std::initializer_list<QWidget*>{TextBox_TermAsked, TextBox_ContextAsked,
                                                        TextBox_SpecificFieldsAsked})
        SetEntryBoxText(box, QString());
    SetEntryBoxText(TextBox_EmailAddress, TextBox_Email->text());

    ReadQuestion();
    ActivateNewQuestionButtons();
    ShowQuestion(true);

    SetEntryBoxText(TextBox_TermAsked, QString());
    SetTextColour(TextBox_TermAsked, EnteredColour);
    TextBox_TermAsked->setFocus();
}

void TrevaMain::CommandButton_EditQuestion_Click() {
    // The question the page shows is the one edited, whatever ran over the list since it was
    // shown, and only while the user has its row chosen.
    const int row = ShownQuestionRow();
    if (row < 0 || row != ListRows::ChosenRow(ListBox_Questions))
        return;
    ActiveQuestionNumber = row + 1;
    EditedQuestion = ActiveNewQuestionNode;
    QuestionEditMode = true;
    // The entry question becomes a working copy of it, which the entry buttons follow while the
    // user edits.
    MakeEntryQuestion(EditedQuestion);
    ShowQuestion(true);
    EditedQuestionFields = EntryFields();
    ActivateNewQuestionButtons();
    CommandButton_EditQuestion->hide();
    CommandButton_SaveChanges->show();
    CommandButton_SaveChanges->setEnabled(true);
    CommandButton_SearchSingle->show();
    CommandButton_QuickSearchSingle->show();
}

void TrevaMain::CommandButton_SaveChanges_Click() {
    ReadQuestion();
    ListBox_Questions_Change();
}

// ---- Showing a question in the entry controls ----

void TrevaMain::ShowQuestionInEntryControls(const QDomElement& question, QString& SourceLang,
                                            QString& TargetLang) {
    const auto field = [&](const char* name) {
        return QuestionElement::ReadField(question, QString::fromLatin1(name));
    };
    // The texts show as the member reads them everywhere else, their stored escapes undone.
    const auto text = [&](const char* name) {
        return QuestionElement::ReadText(question, QString::fromLatin1(name), question);
    };

    // The boxes take the question's lock before its texts: a box the member may edit is given its
    // text whole, a locked one shows a line of it and keeps it whole beside it, where the entry
    // reads it. The term's placeholder goes only into a box that the question shown before left
    // editable.
    const bool termTypable = !IsLocked(TextBox_TermAsked);
    switch (QuestionEntry::LockState(question)) {
    case QuestionEntry::Lock::Service:
        LockQuestionTreva();
        break;
    case QuestionEntry::Lock::Search:
        LockQuestionSearch();
        break;
    case QuestionEntry::Lock::None:
        UnLockQuestion();
        break;
    }

    ShowEntryText(TextBox_TermAsked, text("term"), OwnText("EnterTermHere"), termTypable);

    const QString context = text("context");
    ShowEntryText(TextBox_ContextAsked, context, OwnText("EnterContextHere"),
                  !IsLocked(TextBox_ContextAsked));
    if (!context.isEmpty())
        Miscelleanous::FocusAndScrollToTop(TextBox_ContextAsked, this);

    SourceLang = field("source_lang");
    TargetLang = field("target_lang");
    ComboBox_SourceLang->setCurrentIndex(Language::SelectListLanguageByCode(SourceLang, ComboBox_SourceLang));
    TextBox_SelectSourceLang->setVisible(ComboBox_SourceLang->currentIndex() == -1);
    ComboBox_TargetLang->setCurrentIndex(Language::SelectListLanguageByCode(TargetLang, ComboBox_TargetLang));
    TextBox_SelectTargetLang->setVisible(ComboBox_TargetLang->currentIndex() == -1);
    ComboBox_ExplanationLang->setCurrentIndex(
        Language::SelectListLanguageByCode(field("explanation_lang"), ComboBox_ExplanationLang));

    if (const std::optional<int> row = QuestionEntry::FieldRow(field("field"), ComboBox_Field->count()))
        ComboBox_Field->setCurrentIndex(*row);
    TextBox_SelectField->setVisible(ComboBox_Field->currentIndex() == -1);

    ShowEntryText(TextBox_SpecificFieldsAsked, text("special_field"), OwnText("EnterSpecialFieldsHere"),
                  !IsLocked(TextBox_SpecificFieldsAsked));
    ComboBox_Level->setCurrentIndex(QuestionEntry::LevelRow(field("level")));

    for (QWidget* view : std::initializer_list<QWidget*>{
             TextBox_InfoNewQues, TextBox_QuestionNewQues, TextBox_GlossaryEntryNewQues,
             CommandButton_DetailsAsk, CommandButton_InternetNewQues, TextBox_Help, MultiPage_ResultsAsk})
        view->hide();
    Image_Treva->show();
}

void TrevaMain::ShowEntryPromptsAgain(int previousLanguage) {
    const std::pair<QWidget*, const char*> boxes[] = {
        {TextBox_TermAsked, "EnterTermHere"},
        {TextBox_ContextAsked, "EnterContextHere"},
        {TextBox_SpecificFieldsAsked, "EnterSpecialFieldsHere"}};
    // The text table holds one language at a time: the earlier prompts are read all at once.
    std::array<QString, std::size(boxes)> earlier;
    for (size_t i = 0; i < std::size(boxes); ++i)
        earlier[i] = TextElements::GetText(previousLanguage, QStringLiteral("Dialog_MorvTreva"),
                                           QString::fromLatin1(boxes[i].second));
    for (size_t i = 0; i < std::size(boxes); ++i)
        if (EntryBoxText(boxes[i].first) == earlier[i])
            ShowEntryText(boxes[i].first, QString(), OwnText(boxes[i].second), !IsLocked(boxes[i].first));
}

// ---- The entry fields ----

void TrevaMain::TextBox_TermAsked_Change() {
    if (ShorteningTerm)
        return;
    const QString term = EntryBoxText(TextBox_TermAsked);
    if (term == OwnText("EnterTermHere"))
        return;
    if (QuestionEntry::WordCount(term) > QuestionEntry::TermWordLimit) {
        // The term is cut right after its last allowed word: what was typed or pasted before it
        // is kept, whatever its length.
        ShorteningTerm = true;
        SetEntryBoxText(TextBox_TermAsked, QuestionEntry::CutToWordLimit(term));
        TextBox_TermAsked->end(false);
        ShorteningTerm = false;
        const int language = TextElements::CurrentMenuLanguage();
        MessageBoxUnicode::MsgBoxW(OwnText("TenWordsMaximum"), MessageBoxUnicode::Information,
                                   TextElements::GetMsgBoxTitle(TextElements::TitleInfo, language));
    }
    TextBox_TermAsked_AfterUpdate();
    ActivateNewQuestionButtons();
    ActivateButtons();
}

void TrevaMain::TextBox_TermAsked_AfterUpdate() {
    DOM_XML_parser::SetXMLValue(
        DOMNewQuestionsEntered, NewQuestionEnteredNode, QStringLiteral("term"), DOM_XML_parser::WriteElement,
        QuestionEntry::EntryText(EntryBoxText(TextBox_TermAsked), OwnText("EnterTermHere")));
}

void TrevaMain::TextBox_TermAsked_Enter() {
    EnterPlaceholderBox(TextBox_TermAsked, OwnText("EnterTermHere"));
}

void TrevaMain::TextBox_TermAsked_Exit() {
    ExitPlaceholderBox(TextBox_TermAsked, OwnText("EnterTermHere"));
}

void TrevaMain::TextBox_ContextAsked_Change() {
    TextBox_ContextAsked_AfterUpdate();
    ActivateNewQuestionButtons();
}

void TrevaMain::TextBox_ContextAsked_AfterUpdate() {
    DOM_XML_parser::SetXMLValue(
        DOMNewQuestionsEntered, NewQuestionEnteredNode, QStringLiteral("context"),
        DOM_XML_parser::WriteElement,
        QuestionEntry::EntryText(EntryBoxText(TextBox_ContextAsked), OwnText("EnterContextHere")));
}

void TrevaMain::TextBox_ContextAsked_Enter() {
    EnterPlaceholderBox(TextBox_ContextAsked, OwnText("EnterContextHere"));
}

void TrevaMain::TextBox_ContextAsked_Exit() {
    ExitPlaceholderBox(TextBox_ContextAsked, OwnText("EnterContextHere"));
}

void TrevaMain::TextBox_SpecificFieldsAsked_Change() {
    TextBox_SpecificFieldsAsked_AfterUpdate();
    ActivateNewQuestionButtons();
}

void TrevaMain::TextBox_SpecificFieldsAsked_AfterUpdate() {
    DOM_XML_parser::SetXMLValue(DOMNewQuestionsEntered, NewQuestionEnteredNode,
                                QStringLiteral("special_field"), DOM_XML_parser::WriteElement,
                                QuestionEntry::EntryText(EntryBoxText(TextBox_SpecificFieldsAsked),
                                                         OwnText("EnterSpecialFieldsHere")));
}

void TrevaMain::TextBox_SpecificFieldsAsked_Enter() {
    EnterPlaceholderBox(TextBox_SpecificFieldsAsked, OwnText("EnterSpecialFieldsHere"));
}

void TrevaMain::TextBox_SpecificFieldsAsked_Exit() {
    // The setting is stored when the user leaves the box he typed in, not at every key: a store
    // that refuses is told once.
    if (TextBox_SpecificFieldsAsked->isModified()) {
        TextBox_SpecificFieldsAsked->setModified(false);
        SettingsWrites::Note(
            Variables::SaveSetting(General, QStringLiteral("SpecialFields"),
                                   QuestionEntry::EntryText(EntryBoxText(TextBox_SpecificFieldsAsked),
                                                            OwnText("EnterSpecialFieldsHere"))));
    }
    ExitPlaceholderBox(TextBox_SpecificFieldsAsked, OwnText("EnterSpecialFieldsHere"));
}

void TrevaMain::TextBox_EmailAddress_Change() {
    TextBox_EmailAddress_AfterUpdate();
    ActivateNewQuestionButtons();
}

void TrevaMain::TextBox_EmailAddress_AfterUpdate() {
    const QString typed = EntryBoxText(TextBox_EmailAddress);
    const QString address = typed.trimmed();
    if (address != typed) {
        SetEntryBoxText(TextBox_EmailAddress, address);
        TextBox_EmailAddress->end(false);
    }
    DOM_XML_parser::SetXMLValue(DOMNewQuestionsEntered, NewQuestionEnteredNode, QStringLiteral("asker_email"),
                                DOM_XML_parser::WriteElement, address);
}

void TrevaMain::ComboBox_Field_Change() {
    const int row = ComboBox_Field->currentIndex();
    if (!SuppressControlEvents)
        SettingsWrites::Note(Variables::SaveSetting(General, QStringLiteral("Field"), QString::number(row)));
    DOM_XML_parser::SetXMLValue(DOMNewQuestionsEntered, NewQuestionEnteredNode, QStringLiteral("field"),
                                DOM_XML_parser::WriteElement, QString::number(row + 1));
    TextBox_SelectField->setVisible(row == -1);
    ActivateNewQuestionButtons();
}

void TrevaMain::ComboBox_Level_Change() {
    const int row = ComboBox_Level->currentIndex();
    if (!SuppressControlEvents)
        SettingsWrites::Note(Variables::SaveSetting(General, QStringLiteral("Level"), QString::number(row)));
    DOM_XML_parser::SetXMLValue(DOMNewQuestionsEntered, NewQuestionEnteredNode, QStringLiteral("level"),
                                DOM_XML_parser::WriteElement, QuestionEntry::LevelCode(row));
    ActivateNewQuestionButtons();
}

namespace {

// A language list's change: the chosen language becomes the default for the next start unless
// the window is setting the list itself, and its code is written into the entry question.
void LanguageListChanged(TrevaMain& main, QComboBox* list, QLineEdit* prompt, const char* setting,
                         const char* element, bool storeDefault) {
    const qint32 lcid = Language::GetListLanguageLCID(TextElements::CurrentMenuLanguage(), list);
    if (storeDefault)
        SettingsWrites::Note(
            Variables::SaveSetting(General, QString::fromLatin1(setting), QString::number(lcid)));
    DOM_XML_parser::SetXMLValue(main.DOMNewQuestionsEntered, main.NewQuestionEnteredNode,
                                QString::fromLatin1(element), DOM_XML_parser::WriteElement,
                                ChosenLanguageCode(list, lcid));
    prompt->setVisible(list->currentIndex() == -1);
    main.ActivateNewQuestionButtons();
}

} // namespace

void TrevaMain::ComboBox_SourceLang_Change() {
    if (RefillingLanguageLists)
        return;
    LanguageListChanged(*this, ComboBox_SourceLang, TextBox_SelectSourceLang, "LanguageIDOriginal",
                        "source_lang", !SuppressControlEvents);
}

void TrevaMain::ComboBox_Targetlang_Change() {
    if (RefillingLanguageLists)
        return;
    LanguageListChanged(*this, ComboBox_TargetLang, TextBox_SelectTargetLang, "LanguageIDTranslation",
                        "target_lang", !SuppressControlEvents);
}

void TrevaMain::ComboBox_Explanationlang_Change() {
    if (RefillingLanguageLists)
        return;
    LanguageListChanged(*this, ComboBox_ExplanationLang, TextBox_SelectExplanationLang,
                        "LanguageIDExplanation", "explanation_lang", !SuppressControlEvents);
}

void TrevaMain::ComboBox_Field_Enter() {
    TextBox_SelectField->hide();
}

void TrevaMain::ComboBox_SourceLang_Enter() {
    TextBox_SelectSourceLang->hide();
}

void TrevaMain::ComboBox_TargetLang_Enter() {
    TextBox_SelectTargetLang->hide();
}

void TrevaMain::TextBox_SelectField_Enter() {
    TextBox_SelectField->hide();
    ComboBox_Field->setFocus();
}

void TrevaMain::TextBox_SelectSourceLang_Enter() {
    TextBox_SelectSourceLang->hide();
    ComboBox_SourceLang->setFocus();
}

void TrevaMain::TextBox_SelectTargetLang_Enter() {
    TextBox_SelectTargetLang->hide();
    ComboBox_TargetLang->setFocus();
}

void TrevaMain::TextBox_SelectExplanationLang_Enter() {
    TextBox_SelectExplanationLang->hide();
    ComboBox_ExplanationLang->setFocus();
}
