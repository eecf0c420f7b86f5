#pragma once

#include <QDateTime>
#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "service/OperationWindow.h"

// What sending the member's answers needs of the main window besides a service operation's
// needs: the downloaded questions ("QuestionsToAnswer.xml") that carry the drafts, the archive of
// answered questions ("MyAnswers.xml"), and the two lists that show them.
class AnswerSendingWindow : public OperationWindow {
public:
    virtual QDomDocument& QuestionsToAnswerDocument() = 0;
    virtual QDomDocument& MyAnswersDocument() = 0;
    virtual QDomElement& MyAnswersBody() = 0;
    virtual void SetNoOfQuestionsAnswered(qint32 count) = 0;
    // The mark of a question's draft answer: "+" complete, "~", ".." or "" otherwise.
    virtual QString AnswerDraftStatus(const QDomElement& question) = 0;
    // Removes the downloaded question and its row, without asking.
    virtual void RemoveDownloadedQuestion(const QDomElement& question) = 0;
    // Adds the row of the answered question at `position` (from 0) to the answered list, or
    // makes the existing row at `position` current.
    virtual void AddMyAnswersRow(qint32 position) = 0;
    virtual void SelectMyAnswersRow(qint32 position) = 0;
    // Shows the log read-only under its caption.
    virtual void ShowConnectionLog(const QString& text, const QString& caption) = 0;
    virtual void DisableSendAnswers() = 0;
    // `question` is about to leave "QuestionsToAnswer.xml" for "MyAnswers.xml": the giver's file
    // keeps it until the receiver's file holds it.
    virtual void ArchiveMove(const QString& giver, const QDomElement& question) = 0;
    // Saves the archive at once through the window's one saving path, telling a failure; whether
    // its file now holds what its document holds.
    virtual bool SaveArchive(const QString& fileName) = 0;
    // Saves "QuestionsToAnswer.xml" at once, with every archive whose confirmed changes wait to be
    // saved: what a send is about to do is on disk before it goes. Whether that file now holds
    // what its document holds. When it does not, `takeBack` undoes the marks of the send before the
    // member is told why: no save made while he reads it writes a send that did not go.
    virtual bool SaveBeforeSending(const std::function<void()>& takeBack) = 0;
    // Why the archive's file does not hold what its last save was to write (the file and the
    // cause); empty when it does.
    virtual QString ArchiveFailure(const QString& fileName) = 0;
};

// Sending the member's complete, not yet accepted answers in one "send_answers" request, and
// filing each answer the service accepts: the question leaves the downloaded questions and goes
// into the archive of answered questions, with the accepted answer as its first answer.
namespace AnswerSending {

// The answer of `question` can be sent: it has a "my_answer" without "saved" and not on its way
// (IsOnItsWay), its draft is complete, and the question has a "treva_id".
bool IsSendable(AnswerSendingWindow& main, const QDomElement& question);

// The member's draft of `question` went out, or was about to, and the service has not answered
// for it: its "my_answer" carries the mark "on_its_way" (the moment the send began, in UTC, written
// before the request left, with the service's ids of the answers of his to the question that his
// archives knew then and how long the round trip waits for its reply at most, and, once the round
// trip ended, until when its request may still reach the service) and no "saved". Until the next road that
// asks the service settles it ("Send answers" first of all, SettleFromReply) it is neither a draft to change
// nor one to send by itself.
bool IsOnItsWay(const QDomElement& question);

// Until when the request that took the draft of `question` on its way may still reach the service
// (kept in UTC, whatever the local clock does): ten minutes after the program stopped waiting for a reply
// that did not come whole, the moment the reply came where it came without the answer; where a program died
// waiting, ten minutes after the time-out it waited under since the request left. Until then no road sends
// the draft again, though the service does not hold it yet. Invalid where the mark cannot tell it (a time
// that cannot be read, a program that died waiting without a time-out): the first road that settles the
// draft then waits ten minutes from when it finds it so, and writes that down.
QDateTime MayArriveUntil(const QDomElement& question);

// The service accepted the answer of the downloaded question `question`: its own draft carries the
// service's mark, "my_answer/saved". Such a draft is the answer as sent, never a draft to edit.
bool IsAccepted(const QDomElement& question);

// The member's answer of `question` went to the service: it is accepted (IsAccepted) or on its way
// (IsOnItsWay). It is the answer as sent; what he answers of the question from now on is the draft
// of its "New answer" copy (NewAnswerCopy).
bool AnswerWent(const QDomElement& question);

// The "New answer" copy of `question`, whose answer went (AnswerWent), among the downloaded
// questions below `body`: the first other question of its "treva_id" whose own answer has not gone.
// Null when there is none. A question has one such copy: a new answer to it goes into that one.
QDomElement NewAnswerCopy(const QDomElement& body, const QDomElement& question);

// Whether the archive of answered questions below `myAnswers` holds the accepted answer of the
// downloaded question `question` already: its question, with this very answer, as the service
// stored it or as it was filed. His other answers to the question are not this one.
bool AcceptedAnswerFiled(const QDomElement& question, const QDomNode& myAnswers);

// Appends a "question" to the request's "body" for every sendable answer below `body`, in order:
// attribute "treva_id", then "term_asked", "pwd", "asker_id", "asker_email", "asker_name",
// "source_lang", "target_lang", "my_answer"; the asked term and the asker's name as the member
// reads them. Returns the questions whose answers went in, in request order.
QList<QDomElement> AddAnswersToRequest(AnswerSendingWindow& main, QDomDocument& request,
                                       const QDomElement& body);

// Files question `question` with the accepted answer `answer` (its attributes and children become
// the first "answers/answer") into the archive body `myAnswers`: an archived question of the same
// id gains the answer, which takes in the service's copy of it that a download brought there
// before (QuestionMerge) rather than standing beside it; a new copy without "my_answer" is placed among the
// archive's questions, newest first by "time_asked", and after all of them when none is older. Returns the
// archived question, its position (from 0) and whether it is new.
struct Filed {
    QDomElement question;
    qint32 position = -1;
    bool added = false;
};
Filed FileAnsweredQuestion(QDomDocument myAnswersDoc, const QDomElement& myAnswers,
                           const QDomElement& question, const QDomElement& answer);

// The whole operation, started by the button "Send answers". The answers go out as the answers of
// the member logged in (OperationWindow::OwnServiceMember); without him nothing is sent. Drafts a
// send left on their way are settled first: the service is asked for their questions as "Update"
// asks; his answer there, as sent, is filed, and the rest, with every question the service does not
// name, are his drafts again (which the log tells) and go out with the others in the same run,
// except those whose request may still reach the service (MayArriveUntil), which stay on their way
// and are told so; without a reply nothing goes, nor while the file of the downloaded questions
// refuses what settling found, and where the send after it gets none, what settling found is told
// and its reply checked all the same. Before they go, the drafts are marked as on their way, in his
// name, and written (SaveBeforeSending); while that cannot be written nothing goes. Each answer the
// service accepts is marked in its draft, and the marks are on disk before any question moves
// (FinishAcceptedAnswers); a refused one is his draft again, and so are all where the request
// never left or the service refused the login. Where the reply did not come whole, or one does not
// answer for a draft, the draft stays on its way, and its mark says until when its request may
// still arrive. The log tells of each accepted answer, settled or sent, whether the file of answered
// questions holds it or it waits for a file that refused it, and is shown, whatever the member
// chose, while one waits, a draft went again or one stays on its way. "Send answers" stays enabled
// while a draft is on its way or to send.
void SendAnswers(AnswerSendingWindow& main);

// An answer the service accepted, as it is to be filed: the question it answers and the answer as
// the service stored it, or as it was sent.
struct AcceptedAnswer {
    QDomElement question;
    QDomElement answer;
};

// Moves the downloaded questions whose drafts carry the service's mark into the archive of
// answered questions, as a crash or a refused write may have left them. First the file of the
// downloaded questions takes the marks, whether or not any question can move; while it cannot,
// nothing moves. Then each marked question, in order, is filed: with its answer in `accepted` (the
// answers "Send answers" has just had accepted); else from its own draft, the member's typed text,
// which the merge joins to its own service copy where the archive holds one already, and to no
// other answer. It leaves the downloaded questions, whose file keeps it until the archive's file
// holds it, and the archive is saved. While the archive did not load (StartUpArchives::Held)
// nothing moves: its file can hold nothing. A draft without the mark is never touched. Returns how
// many moved.
int FinishAcceptedAnswers(AnswerSendingWindow& main, const QList<AcceptedAnswer>& accepted = {});

// What a road that settles the drafts on their way told of them: the log's lines of what became of
// each as "Send answers" writes them, and whether the member must read them (a draft his again, one
// that waits, an answer not filed yet).
struct Settled {
    QString log;
    bool mustRead = false;
};

// Settles the drafts on their way (IsOnItsWay) whose questions the body of a reply that brings
// questions with their answers names ("Update", the downloads): his answer there, an answer of the
// member the draft went out as that his archives did not know by its id when it went and whose
// text is the draft's as sent (QuestionMerge::IsCopyOf), marks the draft accepted and is filed
// (FinishAcceptedAnswers); with none there the mark goes and the draft is his again, to send, unless
// its request may still reach the service (MayArriveUntil), when it stays on its way. No other
// answer is ever taken for it, and one answer settles one draft: of two drafts of one question, the
// one it is whole before one it is a cut of (QuestionMerge::PairCopies). A question the reply does not name
// leaves its draft on its way. Nothing is sent here.
Settled SettleFromReply(AnswerSendingWindow& main, const QDomElement& replyBody);

// Shows what settling told in the connection log, as "Send answers" shows its own: where the member
// must read it, or wants to read of successes.
void TellSettled(AnswerSendingWindow& main, const Settled& settled);

} // namespace AnswerSending
