// What the question presentation needs of the window, and the window's question and answer
// views wired to it.

#include "mainwindow/TrevaMain.h"

#include "common/DOM_XML_parser.h"
#include "common/TextElements.h"
#include "platform/UnbrokenRuns.h"
#include "presentation/AnswerLists.h"
#include "presentation/ContentViewer.h"
#include "presentation/QuestionRendering.h"
#include "presentation/TextView.h"
#include "service/Constants.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include <functional>
#include <initializer_list>
#include <utility>

namespace {

// Design height of the asking page's question view, in points.
constexpr float AskingViewHeight = 129;

} // namespace

MemberAccount TrevaMain::Account() const {
    const Constants::ServiceAccount& account = Constants::Account();
    return {account.ServiceUserId, account.ServiceUserLevel, account.ServiceIsMod, account.ServiceIsAdmin};
}

double TrevaMain::WindowScale() const {
    const LayoutTable& layout = ControlPositions();
    if (layout.isEmpty() || !(layout.first().Height > 0))
        return 1;
    const double scale = height() / double(layout.first().Height);
    return scale > 0 ? scale : 1;
}

Miscelleanous::AnswerDetailControls TrevaMain::ClassicAnswerControls() {
    // The answering page's classic view; the history pages have controls of the same names (the
    // grade column head of My answers) that this layout must leave where they are.
    const std::initializer_list<QWidget*> controls = {TextBox_Glossary,
                                                      Frame_Glossary,
                                                      Frame_Answer,
                                                      ListBox_Answers,
                                                      TextBox_Explanation,
                                                      ProgressBar_Confidence,
                                                      TextBox_References1,
                                                      TextBox_References2,
                                                      CommandButton_ViewRef1,
                                                      CommandButton_ViewRef2,
                                                      CommandButton_SendReview,
                                                      CommandButton_SendRebuttal,
                                                      CommandButton_GradeThisAnswer,
                                                      CommandButton_SendAddendum,
                                                      ListBox_Votes,
                                                      TextBox_User,
                                                      CommandButton_ViewCommentator,
                                                      CommandButton_VoterHistory,
                                                      TextBox_Comment,
                                                      TextBox_Grade,
                                                      Label_PeerReviews};
    Miscelleanous::AnswerDetailControls byName;
    for (QWidget* control : controls)
        byName.insert(control->objectName(), control);
    return byName;
}

QDomDocument& TrevaMain::HistoryDocument(HistoryKind kind) {
    switch (kind) {
    case HistoryKind::AskersQuestions:
        return DOMAskersQuestions;
    case HistoryKind::AnswerersAnswers:
        return DOMAnswerersAnswers;
    case HistoryKind::VotersAnswers:
        break;
    }
    return DOMVotersAnswers;
}

void TrevaMain::ReleaseHistoryDocuments() {
    DOMAskersQuestions = QDomDocument();
    DOMAnswerersAnswers = QDomDocument();
    DOMVotersAnswers = QDomDocument();
}

namespace {

QString contentCaption() {
    // Read at each double-click: the caption follows the interface language of the moment.
    return TextElements::GetText(TextElements::CurrentMenuLanguage(), "Dialog_MorvTreva", "Content");
}

// Runs `action` on each double-click in a watched field, leaving the click to the field, which
// still selects the word under it.
class DoubleClickWatch : public QObject {
public:
    DoubleClickWatch(QWidget* field, std::function<void()> action)
        : QObject(field), m_action(std::move(action)) {
        // A multi-line box gets its mouse events in its viewport.
        if (auto* box = qobject_cast<QAbstractScrollArea*>(field))
            box->viewport()->installEventFilter(this);
        else
            field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonDblClick)
            m_action();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
};

} // namespace

void TrevaMain::WireTextViews() {
    const std::pair<TextView*, QuestionPage> views[] = {
        {TextBox_QuestionNewQues, QuestionPage::Ask},
        {TextBox_AnswerAsk, QuestionPage::Ask},
        {TextBox_QuestionQuesToAns, QuestionPage::QuesToAns},
        {TextBox_AnswerQuesToAns, QuestionPage::QuesToAns},
        {TextBox_QuestionMyQues, QuestionPage::MyQues},
        {TextBox_AnswerMyQues, QuestionPage::MyQues},
        {TextBox_QuestionMyAns, QuestionPage::MyAns},
        {TextBox_AnswerMyAns, QuestionPage::MyAns},
    };
    for (const auto& entry : views) {
        TextView* view = entry.first;
        const QuestionPage page = entry.second;
        // Each view runs only the links it was filled with, and none of a question let go.
        connect(view, &TextView::MouseUp, this,
                [this, page](qint32 position, const Miscelleanous::TextCommands& commands) {
                    if (!QuestionLetGo(page))
                        Miscelleanous::ExecuteTextCommand(position, commands, *this);
                });
        // The view whole in the content viewer, every field whole, its links still working there
        // while they work here.
        connect(view, &TextView::DoubleClicked, this, [this, view, page] {
            const TextView::Content whole = view->Whole();
            Miscelleanous::ShowRichTextInContentDialog(
                whole.Text, contentCaption(),
                QuestionLetGo(page) ? Miscelleanous::TextCommands() : whole.Commands, *this, this);
        });
    }
    // The single fields show their whole text read-only, also where they show only its first part.
    for (QLineEdit* field :
         {TextBox_Term, TextBox_Answer, TextBox_Grade, TextBox_Glossary, TextBox_GlossaryEntryNewQues,
          TextBox_GlossaryEntryQuesToAns, TextBox_GlossaryEntryMyQues, TextBox_GlossaryEntryMyAns})
        new DoubleClickWatch(field, [this, field] {
            Miscelleanous::ShowTextInContentDialog(ShownText::WholeText(field), contentCaption(), this);
        });
    for (QPlainTextEdit* field : {TextBox_Context, TextBox_Explanation, TextBox_Comment})
        new DoubleClickWatch(field, [this, field] {
            Miscelleanous::ShowTextInContentDialog(ShownText::WholeText(field), contentCaption(), this);
        });
}

void TrevaMain::BuildQuestionRichTextAsk(const QDomElement& question) {
    QString sourceLang, targetLang;
    Miscelleanous::BuildQuestionRichText(
        *this, question, DOMNewQuestions, nullptr, nullptr, TextBox_InfoNewQues, TextBox_QuestionNewQues,
        TextBox_GlossaryEntryNewQues, AskingViewHeight, sourceLang, targetLang, nullptr);
    // The entry box lies at the view's foot, where the view's height leaves it room.
    TextBox_GlossaryEntryNewQues->setVisible(!question.isNull());
    // The view lies over the entry rows: it reaches down to the entry box, so no entry control
    // shows through the spacing above the box.
    const int boxTop = TextBox_GlossaryEntryNewQues->y();
    if (TextBox_QuestionNewQues->geometry().bottom() < boxTop)
        TextBox_QuestionNewQues->resize(TextBox_QuestionNewQues->width(),
                                        boxTop - TextBox_QuestionNewQues->y());
}

void TrevaMain::FillAnswerListAsk(const QDomElement& question, const QString& SourceLang,
                                  const QString& TargetLang) {
    // The answers are the shown question's: its own languages decode them.
    const QString source =
        SourceLang.isEmpty() ? DOM_XML_parser::GetXMLValue(question, "source_lang") : SourceLang;
    const QString target =
        TargetLang.isEmpty() ? DOM_XML_parser::GetXMLValue(question, "target_lang") : TargetLang;
    Miscelleanous::FillAnswerList(*this, ListBox_AnswersAsk, question, ActiveAnswerNodeAsk, AnswerNodesAsk,
                                  TextBox_AnswererAsk, TextBox_TimeAnswerAsk, TextBox_AnswerAsk, source,
                                  target, CommandButton_ViewAnswererAsk);
}
