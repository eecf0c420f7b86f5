// What the question presentation needs of the window, and the window's question and answer
// views wired to it.

#include "mainwindow/TrevaMain.h"

#include "common/DOM_XML_parser.h"
#include "common/TextElements.h"
#include "presentation/AnswerLists.h"
#include "presentation/ContentViewer.h"
#include "presentation/QuestionRendering.h"
#include "presentation/TextView.h"
#include "service/Constants.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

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

void TrevaMain::WireTextViews() {
    for (TextView* view :
         {TextBox_QuestionNewQues, TextBox_AnswerAsk, TextBox_QuestionQuesToAns, TextBox_AnswerQuesToAns,
          TextBox_QuestionMyQues, TextBox_AnswerMyQues, TextBox_QuestionMyAns, TextBox_AnswerMyAns}) {
        connect(view, &TextView::MouseUp, this,
                [this](qint32 position, const Miscelleanous::TextCommands& commands) {
                    Miscelleanous::ExecuteTextCommand(position, commands, *this);
                });
        // The view whole in the content viewer, its links still working there.
        connect(view, &TextView::DoubleClicked, this, [this, view] {
            Miscelleanous::ShowRichTextInContentDialog(
                view->Text(),
                TextElements::GetText(TextElements::CurrentMenuLanguage(), "Dialog_MorvTreva", "Content"),
                view->Commands(), *this, this);
        });
    }
}

void TrevaMain::BuildQuestionRichTextAsk(const QDomElement& question) {
    QString sourceLang, targetLang;
    Miscelleanous::BuildQuestionRichText(*this, question, DOMNewQuestions, nullptr, TextBox_InfoNewQues,
                                         TextBox_QuestionNewQues, TextBox_GlossaryEntryNewQues,
                                         AskingViewHeight, sourceLang, targetLang, nullptr);
    // The entry box lies at the view's foot, where the view's height leaves it room.
    TextBox_GlossaryEntryNewQues->setVisible(!question.isNull());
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
