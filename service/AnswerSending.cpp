#include "service/AnswerSending.h"

#include "common/DOM_XML_parser.h"
#include "common/MessageBoxUnicode.h"
#include "common/TextElements.h"
#include "common/Unicode.h"
#include "platform/UnbrokenRuns.h"
#include "service/AccountCheck.h"
#include "service/OnItsWay.h"
#include "service/QuestionElement.h"
#include "service/QuestionMerge.h"
#include "service/RequestDocuments.h"
#include "service/ServiceExchange.h"
#include "service/StartUpArchives.h"

#include <QDateTime>

#include <algorithm>
#include <utility>

namespace AnswerSending {
namespace {

const QString CR = QStringLiteral("\r");

QString Field(const QDomNode& element, const QString& name) {
    return QuestionElement::ReadField(element, name);
}

QString Text(const QString& key) {
    return TextElements::GetText(TextElements::CurrentMenuLanguage(), QStringLiteral("Dialog_MorvTreva"),
                                 key);
}

void AppendElement(QDomDocument& doc, QDomElement& parent, const QString& name, const QString& value) {
    QDomElement element = doc.createElement(name);
    element.appendChild(doc.createTextNode(value));
    parent.appendChild(element);
}

// A new element `name` in `doc` holding copies of the attributes and children of `source`.
QDomElement CopyAs(QDomDocument& doc, const QDomElement& source, const QString& name) {
    QDomElement copy = doc.createElement(name);
    const QDomNamedNodeMap attributes = source.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        copy.setAttribute(attribute.name(), attribute.value());
    }
    for (QDomNode child = source.firstChild(); !child.isNull(); child = child.nextSibling())
        copy.appendChild(doc.importNode(child, true));
    return copy;
}

// Every answer of the request names the member who sends it as its answerer: a draft saved
// before a new profile knew its id names nobody, one saved under another login another member.
void NameAnswerer(QDomDocument& request, const AccountCheck::Member& sender) {
    const QDomElement body = DOM_XML_parser::GetXMLNode(request.documentElement(), QStringLiteral("body"));
    for (QDomElement rq = body.firstChildElement(); !rq.isNull(); rq = rq.nextSiblingElement()) {
        const QDomElement answer = DOM_XML_parser::GetXMLNode(rq, QStringLiteral("my_answer"));
        DOM_XML_parser::SetXMLValue(request, answer, QStringLiteral("answerer_id"),
                                    DOM_XML_parser::WriteElement, sender.userId);
        DOM_XML_parser::SetXMLValue(request, answer, QStringLiteral("answerer_name"),
                                    DOM_XML_parser::WriteElement, sender.userName);
    }
}

void InsertFirstAnswer(QDomDocument& doc, QDomElement& question, const QDomElement& answer) {
    QDomElement answers = DOM_XML_parser::GetXMLNode(question, QStringLiteral("answers"));
    if (answers.isNull())
        answers = DOM_XML_parser::CreateXMLPath(doc, question, QStringLiteral("answers"));
    answers.insertBefore(CopyAs(doc, answer, QStringLiteral("answer")),
                         answers.firstChildElement(QStringLiteral("answer")));
}

// The member's accepted draft of `question` as an answer to file, in `doc`: as he typed it, without
// the mark that is the draft's.
QDomElement DraftAnswer(QDomDocument& doc, const QDomElement& question) {
    QDomElement answer = CopyAs(doc, DOM_XML_parser::GetXMLNode(question, QStringLiteral("my_answer")),
                                QStringLiteral("answer"));
    DOM_XML_parser::RemoveXMLNode(answer, QStringLiteral("saved"));
    QuestionElement::WriteElement(doc, answer, QStringLiteral("charset"), QuestionElement::TypedCharset);
    return answer;
}

const QString OnItsWayField = OnItsWay::MarkName;
// The attribute of the mark that tells which answers of the member to the question his archives
// knew by the service's ids when the draft went, separated by blanks. A mark written by an earlier
// version may also count those they knew without an id ("known_unnamed"): that count is read by
// nothing, since an answer is never told from another by its place.
const QString KnownRepliesAttribute = QStringLiteral("known_replies");
constexpr qint64 QuietSeconds = OnItsWay::QuietSeconds;

QDomElement Draft(const QDomElement& question) {
    return DOM_XML_parser::GetXMLNode(question, QStringLiteral("my_answer"));
}

QDomElement Body(const QDomDocument& doc) {
    return DOM_XML_parser::GetXMLNode(doc.documentElement(), QStringLiteral("body"));
}

// The service's ids of the answers of the member `answerer` to the question `id` that his archives
// hold: those the downloaded questions and the archive of answered questions list.
QStringList KnownAnswersOf(AnswerSendingWindow& main, const QString& id, const QString& answerer) {
    QStringList known;
    for (const QDomElement& body : {Body(main.QuestionsToAnswerDocument()), main.MyAnswersBody()})
        for (QDomElement q = body.firstChildElement(); !q.isNull(); q = q.nextSiblingElement()) {
            if (Field(q, QStringLiteral("treva_id")) != id)
                continue;
            for (QDomElement a = DOM_XML_parser::GetXMLNode(q, QStringLiteral("answers")).firstChildElement();
                 !a.isNull(); a = a.nextSiblingElement()) {
                const QString reply = Field(a, QStringLiteral("reply_id"));
                if (Field(a, QStringLiteral("answerer_id")) == answerer && !reply.isEmpty() &&
                    !known.contains(reply))
                    known << reply;
            }
        }
    return known;
}

// The member's drafts that are about to go out are marked as on their way, in the name of the
// member who sends them, with the answers of his to their questions that his archives know, and
// written with every change the member confirmed before: the next road that asks the service
// settles them by an answer of his that is none of those, and none goes out twice by itself. A file
// that cannot take them sends nothing; the member has been told why.
bool MarkOnTheirWay(AnswerSendingWindow& main, const QList<QDomElement>& sent,
                    const AccountCheck::Member& sender) {
    QDomDocument& questions = main.QuestionsToAnswerDocument();
    QList<QStringList> known;
    for (const QDomElement& q : sent)
        known << KnownAnswersOf(main, Field(q, QStringLiteral("treva_id")), sender.userId);
    for (qsizetype k = 0; k < sent.size(); ++k) {
        const QDomElement& q = sent[k];
        for (const auto& [field, value] : {std::pair{QStringLiteral("answerer_id"), sender.userId},
                                           std::pair{QStringLiteral("answerer_name"), sender.userName}})
            DOM_XML_parser::SetXMLValue(questions, q, QStringLiteral("my_answer/") + field,
                                        DOM_XML_parser::WriteElement, value);
        QDomElement mark = OnItsWay::Mark(questions, Draft(q));
        if (!known[k].isEmpty())
            mark.setAttribute(KnownRepliesAttribute, known[k].join(u' '));
    }
    return main.SaveBeforeSending([&sent] {
        for (const QDomElement& q : sent)
            OnItsWay::Unmark(Draft(q));
    });
}

QString OwnText(const QString& key) {
    return TextElements::GetText(TextElements::CurrentMenuLanguage(), QStringLiteral("Miscellaneous"), key);
}

// The log's line of the accepted answer of `question` while the file of answered questions does
// not hold it: which file refused it and why, and what files it later; empty once it is filed. A
// question still among the downloaded ones waits for their file to take its mark, or for the
// archive to take it; one that left them, for the archive's file.
QString FilingLine(AnswerSendingWindow& main, const QDomElement& question) {
    QStringList causes;
    if (!question.parentNode().isNull())
        causes << main.ArchiveFailure(QStringLiteral("QuestionsToAnswer.xml"));
    causes << main.ArchiveFailure(QStringLiteral("MyAnswers.xml"));
    causes.removeAll(QString());
    if (causes.isEmpty() && question.parentNode().isNull())
        return {};
    return OwnText(QStringLiteral("AnswerNotFiledYet")).replace(QStringLiteral("{v1}"), causes.join(CR));
}

// The draft is settled: accepted (the service's mark `saved`), or, with an empty `saved`, his again.
void Settle(QDomDocument& questions, const QDomElement& question, const QString& saved) {
    if (!saved.isEmpty())
        DOM_XML_parser::SetXMLValue(questions, question, QStringLiteral("my_answer/saved"),
                                    DOM_XML_parser::WriteElement, saved);
    OnItsWay::Unmark(Draft(question));
}

// The request that took the draft of `question` on its way may reach the service until `until`.
void ArrivalKnown(const QDomElement& question, const QDateTime& until) {
    OnItsWay::ArrivalKnown(Draft(question), until);
}

// The drafts on their way among the downloaded questions, in order.
QList<QDomElement> OnTheirWay(AnswerSendingWindow& main) {
    QList<QDomElement> onTheirWay;
    for (QDomElement q = Body(main.QuestionsToAnswerDocument()).firstChildElement(); !q.isNull();
         q = q.nextSiblingElement())
        if (IsOnItsWay(q))
            onTheirWay << q;
    return onTheirWay;
}

// How the answer `answer` of the reply's question `held` at the service is the draft of
// `question`, on its way: an answer of the member it went out as that his archives did not know by
// its id when it went, and a copy of the draft (QuestionMerge::IsCopyOf). Nothing else is ever
// taken for it: an answer of his given elsewhere is his other answer, whatever its time or place in
// the reply, and one without the draft's explanation too.
QuestionMerge::Match AsSent(const QDomElement& question, const QDomElement& held, const QDomElement& answer) {
    const QDomElement draft = Draft(question);
    const QString answerer = Field(draft, QStringLiteral("answerer_id"));
    const QString reply = Field(answer, QStringLiteral("reply_id"));
    if (answerer.isEmpty() || Field(answer, QStringLiteral("answerer_id")) != answerer ||
        (!reply.isEmpty() && DOM_XML_parser::GetXMLNode(draft, OnItsWayField)
                                 .attribute(KnownRepliesAttribute)
                                 .split(u' ', Qt::SkipEmptyParts)
                                 .contains(reply)))
        return QuestionMerge::Match::None;
    return QuestionMerge::IsCopyOf(answer, held, draft, question);
}

// What a reply that brings questions with their answers told of the drafts on their way.
struct Settling {
    QList<AcceptedAnswer> accepted; // his answer is at the service: the draft is marked accepted
    QList<QDomElement> again;       // the question has no such answer: the draft is his again
    // The reply does not name the question, which tells nothing of the answer; where the road
    // sends (`unnamedAgain`), the draft is his again.
    QList<QDomElement> unnamed;
    // The service does not hold the answer, or does not name its question, while the request that
    // took it may still reach it: the draft stays on its way.
    QList<QDomElement> waiting;
    // A mark of the waiting ones was written anew (MayStillArrive).
    bool rewritten = false;
};

// Whether the request that took the draft of `question` on its way may still reach the service at
// `now` (OnItsWay::MayStillArrive).
bool MayStillArrive(const QDomElement& question, const QDateTime& now, bool& rewritten) {
    return OnItsWay::MayStillArrive(Draft(question), now, rewritten);
}

// Settles each draft of `onTheirWay` whose question the reply's body `replyBody` names, by the
// answers the reply gives it: one that is the draft as sent (AsSent) settles it as accepted, one
// answer one draft, a whole copy before one cut at a length (QuestionMerge::PairCopies); without one
// the draft is his again, unless its request may still arrive (MayStillArrive), when it waits on its
// way. A question the reply does not name tells nothing: its draft stays on its way, unless
// `unnamedAgain` (the road sends what is his again), where it waits while its request may still
// arrive and is his again after.
Settling SettleFrom(AnswerSendingWindow& main, const QList<QDomElement>& onTheirWay,
                    const QDomElement& replyBody, bool unnamedAgain) {
    QDomDocument& questions = main.QuestionsToAnswerDocument();
    const QDateTime now = OnItsWay::Now();
    // The question the reply holds of each draft, and every answer of those questions with the
    // question it answers.
    QList<QDomElement> helds;
    QList<std::pair<QDomElement, QDomElement>> answers;
    for (const QDomElement& q : onTheirWay) {
        const QDomElement held = QuestionElement::FindQuestion(replyBody, QStringLiteral("treva_id"),
                                                               Field(q, QStringLiteral("treva_id")));
        if (!held.isNull() && !helds.contains(held))
            for (QDomElement a =
                     DOM_XML_parser::GetXMLNode(held, QStringLiteral("answers")).firstChildElement();
                 !a.isNull(); a = a.nextSiblingElement())
                answers.append({held, a});
        helds << held;
    }
    const QList<qsizetype> paired =
        QuestionMerge::PairCopies(onTheirWay.size(), answers.size(), [&](qsizetype own, qsizetype copy) {
            const auto& [held, answer] = answers[copy];
            return held == helds[own] ? AsSent(onTheirWay[own], held, answer) : QuestionMerge::Match::None;
        });
    Settling settling;
    for (qsizetype i = 0; i < onTheirWay.size(); ++i) {
        const QDomElement& q = onTheirWay[i];
        if (paired[i] < 0) {
            const bool unnamed = helds[i].isNull();
            if (unnamed && !unnamedAgain)
                continue;
            if (MayStillArrive(q, now, settling.rewritten)) {
                settling.waiting << q;
                continue;
            }
            Settle(questions, q, QString());
            (unnamed ? settling.unnamed : settling.again) << q;
            continue;
        }
        const QDomElement found = answers[paired[i]].second;
        QString saved = Field(found, QStringLiteral("time_posted"));
        if (saved.isEmpty())
            saved = QuestionElement::CurrentTime();
        Settle(questions, q, saved);
        settling.accepted.append({q, found});
    }
    return settling;
}

// The settled drafts reach the files: each accepted answer is filed (FinishAcceptedAnswers), a
// draft that is his again is on disk so, and every question is shown as it now stands. Returns
// how many questions moved.
int FinishSettling(AnswerSendingWindow& main, const QList<QDomElement>& onTheirWay,
                   const Settling& settling) {
    int moved = 0;
    if (!settling.accepted.isEmpty())
        moved = FinishAcceptedAnswers(main, settling.accepted);
    else if (!settling.again.isEmpty() || !settling.unnamed.isEmpty() || settling.rewritten)
        main.SaveArchive(QStringLiteral("QuestionsToAnswer.xml"));
    for (const QDomElement& q : onTheirWay)
        if (!q.parentNode().isNull())
            main.ShowChangedElement(q);
    return moved;
}

// The log's lines for a draft settled: the question's term and the answer as the member reads
// them, then what became of it.
// The term and the answer share the log's line: each ends its own line breaks and directions.
QString SettledLine(const QDomElement& question, const QString& outcome) {
    return QStringLiteral("\"") +
           ShownText::FieldLine(QuestionElement::ReadText(question, QStringLiteral("term"), question)) +
           QStringLiteral("\" -> \"") +
           ShownText::FieldLine(
               QuestionElement::ReadText(Draft(question), QStringLiteral("answer_term"), question)) +
           QStringLiteral("\"") + CR + outcome + CR + CR;
}

// What settling told, as the log tells it once its files were written: of an accepted answer where
// it stands here, filed only once the file of answered questions holds it. `sendsNow`: a draft that
// is his again goes out in this run ("Send answers"), else with the next "Send answers".
Settled SettlingLog(AnswerSendingWindow& main, const Settling& settling, bool sendsNow) {
    Settled told;
    for (const AcceptedAnswer& accepted : settling.accepted) {
        const QString filing = FilingLine(main, accepted.question);
        told.mustRead = told.mustRead || !filing.isEmpty();
        told.log += SettledLine(accepted.question,
                                Text(QStringLiteral("AnswerAtService")) + CR +
                                    (filing.isEmpty() ? OwnText(QStringLiteral("AnswerFiled")) : filing));
    }
    for (const QDomElement& q : settling.again)
        told.log += SettledLine(q, Text(sendsNow ? QStringLiteral("AnswerNotAtService")
                                                 : QStringLiteral("AnswerNotAtServiceDraft")));
    for (const QDomElement& q : settling.unnamed)
        told.log += SettledLine(q, Text(QStringLiteral("QuestionNotNamed")));
    for (const QDomElement& q : settling.waiting)
        told.log +=
            SettledLine(q, Text(QStringLiteral("AnswerNotAtServiceYet"))
                               .replace(QStringLiteral("{v1}"), OnItsWay::TimeText(MayArriveUntil(q))));
    told.mustRead = told.mustRead || !settling.again.isEmpty() || !settling.unnamed.isEmpty() ||
                    !settling.waiting.isEmpty();
    return told;
}

// Asks the service for the questions of the drafts on their way, as "Update" asks for them.
QDomDocument AskForTheirQuestions(AnswerSendingWindow& main, const QList<QDomElement>& onTheirWay) {
    QDomDocument request = main.CreateXMLHeader(QStringLiteral("retrieve_answers"), QString());
    QStringList asked;
    for (const QDomElement& q : onTheirWay) {
        const QString id = Field(q, QStringLiteral("treva_id"));
        if (asked.contains(id))
            continue;
        asked << id;
        RequestDocuments::InsertXMLQuestionUpdate(
            request, QuestionElement::ReadText(q, QStringLiteral("term"), q), id);
    }
    return main.ConnectToMorv(request, QString(), true);
}

// The log of a run, shown where it holds what the member must read, or what he wants to read of
// the run's successes.
void ShowLog(AnswerSendingWindow& main, const QString& log, bool mustRead) {
    if (!log.isEmpty() && (mustRead || main.SuccessMessagesWanted()))
        main.ShowConnectionLog(log, Text(QStringLiteral("ConnectionLog")));
}

void CheckReply(AnswerSendingWindow& main, const QDomDocument& reply) {
    main.VersionCheck(DOM_XML_parser::GetXMLNode(reply.documentElement(), QStringLiteral("header")), false);
}

// The end of a run that reached the service: the log, which the member must read where the run
// moved no question or it tells what became of an answer of his otherwise; the button; the check
// of the last reply.
void FinishRun(AnswerSendingWindow& main, const QString& log, int moved, bool tell,
               const QDomDocument& reply) {
    ShowLog(main, log, moved == 0 || tell);
    // A draft on its way is settled, and a draft to send sent, by the next click.
    const QDomElement body = Body(main.QuestionsToAnswerDocument());
    bool left = false;
    for (QDomElement q = body.firstChildElement(); !q.isNull() && !left; q = q.nextSiblingElement())
        left = IsOnItsWay(q) || IsSendable(main, q);
    if (!left)
        main.DisableSendAnswers();
    CheckReply(main, reply);
}

} // namespace

bool IsOnItsWay(const QDomElement& question) {
    const QDomElement draft = Draft(question);
    return !Field(draft, OnItsWayField).isEmpty() && Field(draft, QStringLiteral("saved")).isEmpty();
}

bool IsAccepted(const QDomElement& question) {
    return !Field(DOM_XML_parser::GetXMLNode(question, QStringLiteral("my_answer")), QStringLiteral("saved"))
                .isEmpty();
}

bool AnswerWent(const QDomElement& question) {
    const QDomElement draft = Draft(question);
    return !Field(draft, QStringLiteral("saved")).isEmpty() || !Field(draft, OnItsWayField).isEmpty();
}

QDomElement NewAnswerCopy(const QDomElement& body, const QDomElement& question) {
    const QString id = Field(question, QStringLiteral("treva_id"));
    if (id.isEmpty())
        return {};
    for (QDomElement q = body.firstChildElement(); !q.isNull(); q = q.nextSiblingElement())
        if (q != question && Field(q, QStringLiteral("treva_id")) == id && !AnswerWent(q))
            return q;
    return {};
}

bool IsSendable(AnswerSendingWindow& main, const QDomElement& question) {
    const QDomElement draft = DOM_XML_parser::GetXMLNode(question, QStringLiteral("my_answer"));
    return !draft.isNull() && Field(draft, QStringLiteral("saved")).isEmpty() &&
           Field(draft, OnItsWayField).isEmpty() && main.AnswerDraftStatus(question) == QLatin1String("+") &&
           !Field(question, QStringLiteral("treva_id")).isEmpty();
}

QList<QDomElement> AddAnswersToRequest(AnswerSendingWindow& main, QDomDocument& request,
                                       const QDomElement& body) {
    QList<QDomElement> sent;
    QDomElement requestBody;
    for (QDomElement q = body.firstChildElement(); !q.isNull(); q = q.nextSiblingElement()) {
        if (!IsSendable(main, q))
            continue;
        sent << q;
        if (requestBody.isNull())
            requestBody =
                DOM_XML_parser::CreateXMLPath(request, request.documentElement(), QStringLiteral("body"), 0);
        QDomElement rq = request.createElement(QStringLiteral("question"));
        requestBody.appendChild(rq);
        rq.setAttribute(QStringLiteral("treva_id"), Field(q, QStringLiteral("treva_id")));
        AppendElement(request, rq, QStringLiteral("term_asked"),
                      QuestionElement::ReadText(q, QStringLiteral("term"), q));
        for (const char* name : {"pwd", "asker_id", "asker_email"})
            AppendElement(request, rq, QLatin1String(name), Field(q, QLatin1String(name)));
        AppendElement(request, rq, QStringLiteral("asker_name"),
                      QuestionElement::ReadText(q, QStringLiteral("asker_name"), q));
        for (const char* name : {"source_lang", "target_lang"})
            AppendElement(request, rq, QLatin1String(name), Field(q, QLatin1String(name)));
        rq.appendChild(CopyAs(request, DOM_XML_parser::GetXMLNode(q, QStringLiteral("my_answer")),
                              QStringLiteral("my_answer")));
    }
    return sent;
}

Filed FileAnsweredQuestion(QDomDocument myAnswersDoc, const QDomElement& myAnswers,
                           const QDomElement& question, const QDomElement& answer) {
    Filed filed;
    const QString id = Field(question, QStringLiteral("treva_id"));
    const QString timeAsked = Field(question, QStringLiteral("time_asked"));
    qint32 position = 0;
    QDomElement older;
    qint32 olderPosition = -1;
    for (QDomElement m = myAnswers.firstChildElement(); !m.isNull(); m = m.nextSiblingElement(), ++position) {
        if (!id.isEmpty() && Field(m, QStringLiteral("treva_id")) == id) {
            filed.question = m;
            filed.position = position;
            break;
        }
        if (older.isNull() &&
            QuestionElement::CompareTimes(Field(m, QStringLiteral("time_asked")), timeAsked) < 0) {
            older = m;
            olderPosition = position;
        }
    }
    if (filed.question.isNull()) {
        // The question as downloaded, without the member's draft: its answers may hold the
        // service's copy of this very answer already, which a download brought there.
        QDomElement copy = CopyAs(myAnswersDoc, question, QStringLiteral("question"));
        DOM_XML_parser::RemoveXMLNode(copy, QStringLiteral("my_answer"));
        // The archive is kept newest first: a question older than every archived one goes last.
        if (older.isNull())
            QDomElement(myAnswers).appendChild(copy);
        else
            QDomElement(myAnswers).insertBefore(copy, older);
        filed.question = copy;
        filed.position = older.isNull() ? position : olderPosition;
        filed.added = true;
    }
    // Either way the answer goes in through the merge, which joins it to its own copy the question
    // holds, with or without the service's id, and to no other answer; else it becomes the first.
    QDomDocument single;
    QDomElement alone = single.createElement(QStringLiteral("question"));
    for (const QString& language : {QStringLiteral("source_lang"), QStringLiteral("target_lang")})
        AppendElement(single, alone, language, Field(question, language));
    InsertFirstAnswer(single, alone, answer);
    QuestionMerge::Merge(myAnswersDoc, filed.question, alone, QuestionMerge::Ties::EntryStays,
                         {QStringLiteral("answers")});
    return filed;
}

void SendAnswers(AnswerSendingWindow& main) {
    QDomDocument& questions = main.QuestionsToAnswerDocument();
    if (questions.isNull())
        return;
    const QDomElement body = DOM_XML_parser::GetXMLNode(questions.documentElement(), QStringLiteral("body"));
    if (body.isNull())
        return;

    main.SetNoOfQuestionsAnswered(0);
    const QList<QDomElement> onTheirWay = OnTheirWay(main);
    bool sendable = false;
    for (QDomElement q = body.firstChildElement(); !q.isNull() && !sendable; q = q.nextSiblingElement())
        sendable = IsSendable(main, q);
    if (!sendable && onTheirWay.isEmpty()) {
        MessageBoxUnicode::MsgBoxW(Text(QStringLiteral("NoAnswers")), MessageBoxUnicode::Information,
                                   TextElements::GetMsgBoxTitle(0, TextElements::CurrentMenuLanguage()));
        return;
    }
    const AccountCheck::Member sender = main.OwnServiceMember();
    if (sender.userId.isEmpty())
        return;

    QString log;
    // The questions settling moved, before the send.
    int settled = 0;
    // A line of the log that the member reads whether or not he wants success messages.
    bool tell = false;
    QDomDocument settlingReply;
    if (!onTheirWay.isEmpty()) {
        // The drafts a send left on their way are settled first, from what the service holds of
        // their questions: what it holds is filed once, and the rest goes out with the drafts to
        // send. Without a reply nothing goes: the failure was told, and "Send answers" tries again.
        settlingReply = AskForTheirQuestions(main, onTheirWay);
        if (settlingReply.isNull() || settlingReply.documentElement().isNull())
            return;
        // A question the service does not name (deleted or expired there) tells nothing of the
        // answer: once its request can no longer arrive, the draft is his again, to send.
        const Settling settling = SettleFrom(main, onTheirWay, Body(settlingReply), true);
        // What settling found reaches the file of the downloaded questions as the send's first
        // step: a file that refuses it is told once, as the send's failure, and nothing goes.
        if (!main.SaveBeforeSending({})) {
            for (const QDomElement& q : onTheirWay)
                main.ShowChangedElement(q);
            CheckReply(main, settlingReply);
            return;
        }
        settled = FinishSettling(main, onTheirWay, settling);
        const Settled told = SettlingLog(main, settling, true);
        log = told.log;
        tell = told.mustRead;
    }

    QDomDocument request = main.CreateXMLHeader(QStringLiteral("send_answers"), QString());
    // The questions whose answers go, in request order: each reply question is filed into its own.
    const QList<QDomElement> sent = AddAnswersToRequest(main, request, body);
    const auto count = qint32(sent.size());
    main.SetNoOfQuestionsAnswered(count);
    if (count == 0) {
        // Every draft was on its way, and the service held each.
        FinishRun(main, log, settled, tell, settlingReply);
        return;
    }
    NameAnswerer(request, sender);
    if (!MarkOnTheirWay(main, sent, sender)) {
        // Nothing goes; what settling did is told all the same.
        if (!settlingReply.isNull())
            FinishRun(main, log, settled, tell, settlingReply);
        return;
    }

    const QDomDocument reply = main.ConnectToMorv(request, QString(), true);
    if (reply.isNull() || reply.documentElement().isNull()) {
        // Where the request never left, or the service refused the login, the drafts are his
        // again. Else whether the service took them is not known: they stay on their way, their
        // marks saying until when the request may still reach it, and the roads that ask the
        // service settle them.
        const QDateTime now = OnItsWay::Now();
        for (const QDomElement& q : sent) {
            if (ServiceExchange::LastRequestMayBeTaken())
                ArrivalKnown(q, now.addSecs(QuietSeconds));
            else
                Settle(questions, q, QString());
        }
        main.SaveArchive(QStringLiteral("QuestionsToAnswer.xml"));
        for (const QDomElement& q : sent)
            main.ShowChangedElement(q);
        // What settling found is told all the same, and its reply checked as every reply is;
        // "Send answers" stays, as after every round trip that failed.
        if (!settlingReply.isNull()) {
            ShowLog(main, log, tell);
            CheckReply(main, settlingReply);
        }
        return;
    }

    const QDomElement requestBody =
        DOM_XML_parser::GetXMLNode(request.documentElement(), QStringLiteral("body"));
    const QDomElement replyBody = DOM_XML_parser::GetXMLNode(reply.documentElement(), QStringLiteral("body"));
    QList<AcceptedAnswer> accepted;
    // Where the log tells of each accepted answer whether it is filed, once that is done.
    QList<std::pair<qsizetype, QDomElement>> filing;
    bool refused = false;
    bool leftOut = false;
    // Each reply question answers one request question: two answers to one id take the reply's
    // questions of that id in turn.
    QList<QDomElement> replied;
    int i = 0;
    for (QDomElement rq = requestBody.firstChildElement(); !rq.isNull(); rq = rq.nextSiblingElement()) {
        ++i;
        const QString id = Field(rq, QStringLiteral("treva_id"));
        const QDomElement answer = DOM_XML_parser::GetXMLNode(rq, QStringLiteral("my_answer"));
        log += QString::number(i) + QStringLiteral(": \"") +
               ShownText::FieldLine(Field(rq, QStringLiteral("term_asked"))) + QStringLiteral("\" -> \"") +
               ShownText::FieldLine(QuestionElement::ReadText(answer, QStringLiteral("answer_term"), rq)) +
               QStringLiteral("\"") + CR;

        QDomElement rp;
        for (QDomElement e = replyBody.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            if (Field(e, QStringLiteral("treva_id")) == id && !replied.contains(e)) {
                rp = e;
                replied << e;
                break;
            }
        }
        // The service's own texts carry no charset field: the conversion finds theirs, as it does for
        // a text that came without one, so that a term quoted in them reads as it was asked.
        const QString error = Field(rp, QStringLiteral("error_message"));
        // Each is a line of the log: a line break in it writes no line that reads as another entry.
        const auto serviceText = [&rq](const QString& text) {
            return ShownText::FieldLine(Unicode::DecodeText(Field(rq, QStringLiteral("source_lang")),
                                                            Field(rq, QStringLiteral("target_lang")), text,
                                                            QString()));
        };
        if (rp.isNull()) {
            // Whether the service took it is not known: it stays on its way, and he is told. The
            // request has reached the service, which answered it: nothing of it can arrive later.
            log += QStringLiteral("Treva id error");
            tell = true;
            if (const QDomElement q = sent.value(i - 1); !q.isNull()) {
                ArrivalKnown(q, OnItsWay::Now());
                leftOut = true;
            }
        } else if (!error.isEmpty())
            log += serviceText(error);
        else
            log += QStringLiteral("Success: ") + serviceText(Field(rp, QStringLiteral("message")));

        const QDomElement q = sent.value(i - 1);
        if (!rp.isNull() && !error.isEmpty() && !q.isNull()) {
            // Refused: the draft is his again, to mend and send.
            Settle(questions, q, QString());
            refused = true;
        }
        if (!rp.isNull() && error.isEmpty()) {
            if (!q.isNull()) {
                // The mark that the service accepted the answer goes into the member's own draft,
                // which names the member it went out in the name of: it tells, whatever happens
                // next, that this answer is sent. A reply without the service's mark is marked all
                // the same.
                QString saved = Field(rp, QStringLiteral("saved"));
                if (saved.isEmpty())
                    saved = QuestionElement::CurrentTime();
                Settle(questions, q, saved);
                // A reply that leaves out the stored answer must not cost the member his answer:
                // the answer the service accepted, as it was sent in his name, stands in for it.
                // Among the service's answers it tells that it is typed text.
                QDomElement stored = DOM_XML_parser::GetXMLNode(rp, QStringLiteral("my_answer"));
                if (stored.isNull()) {
                    stored = answer;
                    QuestionElement::WriteElement(request, stored, QStringLiteral("charset"),
                                                  QuestionElement::TypedCharset);
                }
                accepted.append({q, stored});
                filing.append({log.size(), q});
            }
        }
        log += CR + CR;
    }

    // The accepted questions leave the downloaded ones once the file of the downloaded questions
    // holds their marks; it keeps them until the archive of answered questions holds them in its
    // own. Either way an accepted answer is never sent a second time.
    // What settling filed is no success of the send: a send that moved nothing is told.
    const int moved = accepted.isEmpty() ? 0 : FinishAcceptedAnswers(main, accepted);
    if (accepted.isEmpty() && (refused || leftOut))
        main.SaveArchive(QStringLiteral("QuestionsToAnswer.xml"));
    // Below what the service said of each accepted answer, the log says where it stands here.
    bool waiting = false;
    for (auto at = filing.crbegin(); at != filing.crend(); ++at) {
        const QString line = FilingLine(main, at->second);
        waiting = waiting || !line.isEmpty();
        log.insert(at->first, CR + (line.isEmpty() ? OwnText(QStringLiteral("AnswerFiled")) : line));
    }
    // A question whose file could not take the mark stays where it is, shown as answered and sent;
    // a refused draft as his to send, one the reply did not name as on its way.
    for (const QDomElement& q : sent)
        if (!q.parentNode().isNull())
            main.ShowChangedElement(q);
    FinishRun(main, log, moved, tell || waiting, reply);
}

bool AcceptedAnswerFiled(const QDomElement& question, const QDomNode& myAnswers) {
    const QString id = Field(question, QStringLiteral("treva_id"));
    if (id.isEmpty() || !IsAccepted(question))
        return false;
    for (QDomElement m = myAnswers.firstChildElement(); !m.isNull(); m = m.nextSiblingElement()) {
        if (Field(m, QStringLiteral("treva_id")) != id)
            continue;
        // Filed into a copy of the archived question as "Send answers" files it: the merge joins the
        // draft to its own service copy and to nothing else, so an answer already there adds none.
        QDomDocument scratch;
        QDomElement body = scratch.createElement(QStringLiteral("body"));
        scratch.appendChild(body);
        const QDomElement archived = body.appendChild(scratch.importNode(m, true)).toElement();
        const auto count = [&archived] {
            return DOM_XML_parser::GetXMLNode(archived, QStringLiteral("answers"))
                .elementsByTagName(QStringLiteral("answer"))
                .size();
        };
        const int before = count();
        FileAnsweredQuestion(scratch, body, question, DraftAnswer(scratch, question));
        return count() == before;
    }
    return false;
}

int FinishAcceptedAnswers(AnswerSendingWindow& main, const QList<AcceptedAnswer>& accepted) {
    QDomDocument& questions = main.QuestionsToAnswerDocument();
    QDomDocument& archive = main.MyAnswersDocument();
    const QDomElement body = DOM_XML_parser::GetXMLNode(questions.documentElement(), QStringLiteral("body"));
    QList<QDomElement> marked;
    for (QDomElement q = body.firstChildElement(); !q.isNull(); q = q.nextSiblingElement())
        if (IsAccepted(q))
            marked << q;
    // The marks reach the file before any question moves: a move that a crash or a refused write
    // cuts short is finished from them. They do so also while no question can move: an answer the
    // service accepted is never sent again, whenever the program ends.
    if (marked.isEmpty() || !main.SaveArchive(QStringLiteral("QuestionsToAnswer.xml")))
        return 0;
    // An archive that did not load could not take the questions: they stay, marked, until it does.
    if (archive.isNull() || StartUpArchives::Held(QStringLiteral("MyAnswers.xml")))
        return 0;
    QDomElement& answered = main.MyAnswersBody();
    if (answered.isNull())
        answered =
            DOM_XML_parser::CreateXMLPath(archive, archive.documentElement(), QStringLiteral("body"), 0);
    for (const QDomElement& q : marked) {
        const auto fresh = std::find_if(accepted.cbegin(), accepted.cend(),
                                        [&q](const AcceptedAnswer& a) { return a.question == q; });
        QDomElement answer = fresh == accepted.cend() ? QDomElement() : fresh->answer;
        QDomDocument draftCopy;
        if (answer.isNull()) {
            // The member's own draft, as he typed it, without the mark that is the draft's. An
            // archive that holds the question may hold this answer already, as the service stored
            // it before a crash, or only his earlier answers to it: the merge joins the draft to
            // its own service copy and to nothing else, so that a second answer is filed beside
            // the first and a filed one is not filed twice.
            answer = DraftAnswer(draftCopy, q);
        }
        const Filed filed = FileAnsweredQuestion(archive, answered, q, answer);
        if (filed.added)
            main.AddMyAnswersRow(filed.position);
        main.SelectMyAnswersRow(filed.position);
        // The archived question that gained the answer is shown anew wherever it is shown: making
        // its row current redraws nothing when it already was.
        if (!filed.added)
            main.ShowChangedElement(filed.question);
        main.ArchiveMove(QStringLiteral("QuestionsToAnswer.xml"), q);
    }
    for (qsizetype k = marked.size() - 1; k >= 0; --k)
        main.RemoveDownloadedQuestion(marked.at(k));
    main.SaveArchive(QStringLiteral("MyAnswers.xml"));
    return int(marked.size());
}

Settled SettleFromReply(AnswerSendingWindow& main, const QDomElement& replyBody) {
    const QList<QDomElement> onTheirWay = OnTheirWay(main);
    if (onTheirWay.isEmpty() || replyBody.isNull())
        return {};
    const Settling settling = SettleFrom(main, onTheirWay, replyBody, false);
    FinishSettling(main, onTheirWay, settling);
    return SettlingLog(main, settling, false);
}

void TellSettled(AnswerSendingWindow& main, const Settled& settled) {
    ShowLog(main, settled.log, settled.mustRead);
}

QDateTime MayArriveUntil(const QDomElement& question) {
    return OnItsWay::MayArriveUntil(Draft(question));
}

} // namespace AnswerSending
