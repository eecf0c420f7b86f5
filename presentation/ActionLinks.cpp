#include "presentation/ActionLinks.h"

#include "common/DOM_XML_parser.h"
#include "common/MessageBoxUnicode.h"
#include "common/TextElements.h"
#include "presentation/DialogOpener.h"
#include "presentation/NamedControls.h"
#include "presentation/PresentationWindow.h"
#include "presentation/UserHistory.h"
#include "service/QuestionElement.h"
#include "transport/Internet.h"

namespace Miscelleanous {

namespace {

const QString Group = QStringLiteral("Dialog_MorvTreva");

QString value(const QDomNode& node, const char* path) {
    return DOM_XML_parser::GetXMLValue(node, QLatin1String(path), 0);
}

int language() {
    return TextElements::CurrentMenuLanguage();
}

void inform(const char* key) {
    MessageBoxUnicode::MsgBoxW(TextElements::GetText(language(), Group, QLatin1String(key)),
                               MessageBoxUnicode::Information,
                               TextElements::GetMsgBoxTitle(TextElements::TitleInfo, language()));
}

// A list that the action needs a selection of, and that has none.
bool lacksSelection(const QWidget* answerList) {
    return answerList != nullptr &&
           (NamedControls::RowCount(answerList) == 0 || NamedControls::SelectedRow(answerList) < 0);
}

} // namespace

void ExecuteTextCommand(qint32 position, const TextCommands& commands, PresentationWindow& main) {
    if (commands.size() <= 1)
        return;
    for (const TextCommand& record : commands) {
        if (record.Start > position || position > record.End)
            continue;
        // The dialogs opened below may render into the same view again and so replace the
        // table while the action runs.
        const TextCommand command = record;
        if (command.Action == Actions::ViewUser) {
            Internet::ViewUserInBrowser(command.UserID);
        } else if (command.Action == Actions::ShowHistory) {
            // The history goes into the window's own history document: the record's document
            // is an archive, which a stranger's questions must not enter.
            const HistoryKind kind = command.Mode == HistoryModes::Questions ? HistoryKind::AskersQuestions
                                                                             : HistoryKind::AnswerersAnswers;
            ShowUserHistory(command.UserID, command.UserName, command.Mode, main.HistoryDocument(kind),
                            command.QuestionNode, main);
        } else if (command.Action == Actions::SendInfo) {
            OpenSendInfo(main, command.Dialog, command.SourceDOM, command.QuestionNode);
        } else if (command.Action == Actions::RequestInfo) {
            OpenRequestInfo(main, command.Dialog, command.SourceDOM, command.QuestionNode);
        } else if (command.Action == Actions::SendReview) {
            OpenSendPeerReview(main, command.Dialog, command.SourceDOM, command.AnswerList,
                               command.AnswerNode, command.VotesNode);
        } else if (command.Action == Actions::SendRebuttal) {
            OpenSendRebuttal(main, command.Dialog, command.SourceDOM, command.AnswerList,
                             command.QuestionNode, command.AnswerNode, command.VoteNode, command.VotesNode);
        } else if (command.Action == Actions::SendGrade) {
            OpenGradeAnswer(main, command.Dialog, command.SourceDOM, command.AnswerList, command.QuestionNode,
                            command.AnswerNode, command.AnswerNodes);
        } else if (command.Action == Actions::SendAddendum) {
            OpenSendAddendum(main, command.Dialog, command.SourceDOM, command.AnswerList,
                             command.QuestionNode, command.AnswerNode);
        }
        return;
    }
}

void OpenSendPeerReview(PresentationWindow& main, QWidget* Dialog, const QDomDocument& SourceDOM,
                        QWidget* AnswerList, const QDomElement& AnswerNode, const QDomElement& VotesNode) {
    // A review belongs to a shown answer the member has chosen; an answer let go is none.
    if (AnswerNode.isNull() || lacksSelection(AnswerList))
        return;
    const QString me = main.Account().UserId;
    // Nobody reviews his own answer.
    if (!IsOthers(value(AnswerNode, "answerer_id"), me))
        return;
    for (QDomElement vote = VotesNode.firstChildElement(); !vote.isNull(); vote = vote.nextSiblingElement()) {
        if (IsOwn(value(vote, "voter_id"), me)) {
            inform("AlreadySentReview");
            return;
        }
    }
    if (DialogOpener* dialogs = main.Dialogs())
        dialogs->ShowSendPeerReview({Dialog, AnswerNode, SourceDOM});
}

void OpenSendRebuttal(PresentationWindow& main, QWidget* Dialog, const QDomDocument& SourceDOM,
                      QWidget* AnswerList, const QDomElement& QuestionNode, const QDomElement& AnswerNode,
                      const QDomElement& VoteNode, const QDomElement& VotesNode) {
    if (lacksSelection(AnswerList))
        return;
    // Only the author of the answer rebuts its reviews, and only a review of that answer.
    if (VotesNode.isNull() || !IsOwn(value(AnswerNode, "answerer_id"), main.Account().UserId))
        return;
    if (VoteNode.isNull() || VoteNode.tagName() != QLatin1String("vote") ||
        VoteNode.parentNode() != VotesNode)
        return;
    QString earlier;
    const QString stored = value(VoteNode, "rebuttal");
    if (!stored.isEmpty()) {
        const int answer = MessageBoxUnicode::MsgBoxW(
            TextElements::GetText(language(), Group, QStringLiteral("AlreadySentRebuttal")),
            MessageBoxUnicode::YesNoCancel | MessageBoxUnicode::Question | MessageBoxUnicode::DefaultButton2,
            TextElements::GetMsgBoxTitle(TextElements::TitleInfo, language()));
        MessageBoxUnicode::SetMessageAnswer(qint16(answer));
        if (answer != MessageBoxUnicode::IdYes)
            return;
        // The box is edited as the member wrote it, not in its stored character set.
        earlier = QuestionElement::ReadText(VoteNode, QStringLiteral("rebuttal"), QuestionNode);
    }
    if (DialogOpener* dialogs = main.Dialogs())
        dialogs->ShowSendRebuttal({earlier, Dialog, QuestionNode, AnswerNode, VoteNode, SourceDOM});
}

void OpenGradeAnswer(PresentationWindow& main, QWidget* Dialog, const QDomDocument& SourceDOM,
                     QWidget* AnswerList, const QDomElement& QuestionNode, const QDomElement& AnswerNode,
                     const QList<QDomElement>& AnswerNodes) {
    // A grade, an addendum or a note belongs to a shown question (and answer): without one there
    // is nothing to send it for, nor for an answer whose row the member no longer has chosen.
    if (QuestionNode.isNull() || AnswerNode.isNull() || lacksSelection(AnswerList))
        return;
    // A question is graded once.
    for (const QDomElement& answer : AnswerNodes) {
        if (!answer.isNull() && !value(answer, "grade").isEmpty()) {
            inform("AlreadyGraded");
            return;
        }
    }
    if (DialogOpener* dialogs = main.Dialogs())
        dialogs->ShowGradeAnswer({Dialog, QuestionNode, AnswerNode, SourceDOM});
}

bool IsOwn(const QString& id, const QString& memberId) {
    return !memberId.isEmpty() && id == memberId;
}

bool IsOthers(const QString& id, const QString& memberId) {
    return !memberId.isEmpty() && id != memberId;
}

bool IsOwnDraft(const QDomElement& answer) {
    return answer.tagName().compare(QLatin1String("my_answer"), Qt::CaseInsensitive) == 0;
}

bool MayAddAddendum(const QDomElement& answer) {
    return !answer.isNull() && !IsOwnDraft(answer) && !value(answer, "reply_id").isEmpty();
}

bool MayGrade(const QDomElement& question, const QDomElement& answer, const QString& memberId) {
    // The member's own unsent answer is no answer of the question yet.
    return !answer.isNull() && !IsOwnDraft(answer) && IsOwn(value(question, "asker_id"), memberId) &&
           value(question, "status") != QLatin1String("closed");
}

void OpenRequestInfo(PresentationWindow& main, QWidget* Dialog, const QDomDocument& SourceDOM,
                     const QDomElement& QuestionNode) {
    if (QuestionNode.isNull() || CheckMembershipLevel(main.Account()))
        return;
    if (DialogOpener* dialogs = main.Dialogs())
        dialogs->ShowMoreInfo({QStringLiteral("Request"), Dialog, QuestionNode, SourceDOM});
}

void OpenSendInfo(PresentationWindow& main, QWidget* Dialog, const QDomDocument& SourceDOM,
                  const QDomElement& QuestionNode) {
    if (QuestionNode.isNull())
        return;
    if (DialogOpener* dialogs = main.Dialogs())
        dialogs->ShowMoreInfo({QStringLiteral("NewInfo"), Dialog, QuestionNode, SourceDOM});
}

void OpenSendAddendum(PresentationWindow& main, QWidget* Dialog, const QDomDocument& SourceDOM,
                      QWidget* AnswerList, const QDomElement& QuestionNode, const QDomElement& AnswerNode) {
    if (QuestionNode.isNull() || AnswerNode.isNull() || lacksSelection(AnswerList))
        return;
    // The request names the answer by the service's id: the member's answer as he sent it has none
    // until an update brings the service's copy.
    if (!MayAddAddendum(AnswerNode)) {
        inform("AddendumNotYet");
        return;
    }
    if (DialogOpener* dialogs = main.Dialogs())
        dialogs->ShowSendAddendum({Dialog, AnswerNode, QuestionNode, SourceDOM});
}

bool CheckMembershipLevel(const MemberAccount& account) {
    const bool lowLevel = QString::compare(account.UserLevel, QStringLiteral("1"), Qt::CaseSensitive) <= 0;
    if (!lowLevel || account.IsMod || account.IsAdmin)
        return false;
    inform("CobaltWarning");
    return true;
}

bool CheckUserID(const QString& userId) {
    if (!userId.isEmpty())
        return true;
    // The text lives with the other texts of the question views.
    MessageBoxUnicode::MsgBoxW(TextElements::GetText(language(), Group, QStringLiteral("NoUserID")),
                               MessageBoxUnicode::Exclamation,
                               TextElements::GetMsgBoxTitle(TextElements::TitleError, language()));
    return false;
}

} // namespace Miscelleanous
