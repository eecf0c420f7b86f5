#include "service/FollowUps.h"

#include "common/DOM_XML_parser.h"
#include "common/MessageBoxUnicode.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "service/AccountCheck.h"
#include "service/AnswerUpdates.h"
#include "service/OnItsWay.h"
#include "service/OperationWindow.h"
#include "service/QuestionElement.h"
#include "service/QuestionMerge.h"
#include "service/QuestionView.h"
#include "service/RequestDocuments.h"

#include <QList>
#include <functional>
#include <utility>

namespace FollowUps {
namespace {

const QString CR = QStringLiteral("\r");

struct Field {
    QString name;
    QString value;
    bool attribute = false;
};

enum class Refresh { None, AnswerList, VoteList };

// One follow-up operation as data: what is sent, how the reply is read and what a confirmed
// reply changes. Every operation runs the same course over it.
struct Course {
    QString kind;    // request kind
    QString subject; // the request's element below "body"
    QList<Field> fields;
    QString replyElement; // the reply's element below "body"
    // Reply fields that must echo these values for the request to count as confirmed.
    QList<std::pair<QString, QString>> echoes;
    // Writes the confirmed reply element into the nodes; true when the view is to be refreshed.
    std::function<bool(const QDomElement& reply)> writeBack;
    Refresh refresh = Refresh::None;
    // The question, answer or review the confirmed reply changes.
    QDomElement changed;
};

QString Text(const QString& key) {
    return TextElements::GetText(TextElements::CurrentMenuLanguage(), QStringLiteral("Dialog_MorvTreva"),
                                 key);
}

void Show(const QString& key, const QString& serviceText, int style, int titleKind,
          const QString& value = QString()) {
    QString prompt = Text(key).replace(QStringLiteral("{v1}"), value);
    if (!serviceText.isNull())
        prompt += QStringLiteral(" ") + CR + CR + serviceText;
    MessageBoxUnicode::MsgBoxW(prompt, style,
                               TextElements::GetMsgBoxTitle(titleKind, TextElements::CurrentMenuLanguage()));
}

QString Field_(const QDomNode& element, const QString& name) {
    return QuestionElement::ReadField(element, name);
}

// The element that stands for a follow-up on its way, below its question: its kind and the ids of
// what it is about (the fields its reply echoes) as attributes, the mark (OnItsWay), and a copy of
// the request's subject as it went, by whose own text the service's copy is known.
const QString FollowUpName = QStringLiteral("follow_up");
const QString KindAttribute = QStringLiteral("kind");
// For an addendum: how often its text stood in the answer's explanation when it went.
const QString HeldBeforeAttribute = QStringLiteral("held_before");

// The follow-up of `course` on its way below one of `copies` (the member's copies of its question):
// of its kind, about the same answer, review or question; null where there is none.
QDomElement OnItsWayBelow(const QList<QDomElement>& copies, const Course& course) {
    for (const QDomElement& question : copies)
        for (QDomElement f = question.firstChildElement(FollowUpName); !f.isNull();
             f = f.nextSiblingElement(FollowUpName)) {
            bool same = f.attribute(KindAttribute) == course.kind;
            for (const auto& [path, expected] : course.echoes)
                same = same && f.attribute(path) == expected;
            if (same)
                return f;
        }
    return {};
}

// Takes the follow-up `followUp` away from below its question: it is settled.
void Drop(const QDomElement& followUp) {
    followUp.parentNode().removeChild(followUp);
}

// How often `part` stands in `text`, each as the service may keep it.
qsizetype Occurrences(const QString& text, const QString& part) {
    const QString kept = QuestionMerge::KeptForm(part);
    return kept.isEmpty() ? 0 : QuestionMerge::KeptForm(text).count(kept);
}

// The answer of `held` (a question at the service) with the service's id `replyId`.
QDomElement AnswerOf(const QDomElement& held, const QString& replyId) {
    for (QDomElement a = DOM_XML_parser::GetXMLNode(held, QStringLiteral("answers")).firstChildElement();
         !a.isNull(); a = a.nextSiblingElement())
        if (!replyId.isEmpty() && Field_(a, QStringLiteral("reply_id")) == replyId)
            return a;
    return {};
}

// Whether the question `held` at the service holds the follow-up `followUp` on its way, by its own
// text: the review of its sender on that answer, the rebuttal of that review, the note of its
// sender, the grade of that answer with its comment, the addendum more often than when it went.
bool HeldAtService(const QDomElement& followUp, const QDomElement& held) {
    const QString kind = followUp.attribute(KindAttribute);
    const QDomElement sent = followUp.lastChildElement();
    const auto field = [&sent](const char* name) { return Field_(sent, QString::fromLatin1(name)); };
    const auto alike = [&held](const QDomElement& element, const char* name, const QString& given) {
        return QuestionMerge::KeptAlike(QuestionElement::ReadText(element, QString::fromLatin1(name), held),
                                        given);
    };
    const QDomElement answer = AnswerOf(held, field("reply_id"));
    const auto votesBy = [&answer](const QString& voter) {
        QList<QDomElement> votes;
        for (QDomElement v = DOM_XML_parser::GetXMLNode(answer, QStringLiteral("votes")).firstChildElement();
             !v.isNull(); v = v.nextSiblingElement())
            if (!voter.isEmpty() && Field_(v, QStringLiteral("voter_id")) == voter)
                votes << v;
        return votes;
    };
    if (kind == QLatin1String("send_review")) {
        for (const QDomElement& v : votesBy(field("user_id")))
            if (Field_(v, QStringLiteral("agreement")) == field("agreement") &&
                alike(v, "comment", field("comment")))
                return true;
        return false;
    }
    if (kind == QLatin1String("send_rebuttal")) {
        for (const QDomElement& v : votesBy(field("voter_id")))
            if (alike(v, "rebuttal", field("rebuttal")))
                return true;
        return false;
    }
    if (kind == QLatin1String("send_grade"))
        return !answer.isNull() && Field_(answer, QStringLiteral("grade")) == field("grade") &&
               alike(answer, "grade_explanation", field("grade_explanation"));
    if (kind == QLatin1String("send_addendum"))
        return !answer.isNull() &&
               Occurrences(QuestionElement::ReadWholeText(answer, QStringLiteral("answer_explanation"),
                                                          Field_(held, QStringLiteral("source_lang")),
                                                          Field_(held, QStringLiteral("target_lang"))),
                           field("addendum")) > followUp.attribute(HeldBeforeAttribute).toLongLong();
    // Information sent or asked for: his note on the question.
    for (QDomElement n = DOM_XML_parser::GetXMLNode(held, QStringLiteral("notes")).firstChildElement();
         !n.isNull(); n = n.nextSiblingElement())
        if (Field_(n, QStringLiteral("noter_id")) == field("user_id") &&
            alike(n, "note_title", sent.attribute(QStringLiteral("info_title"))) &&
            alike(n, "note_text", sent.attribute(QStringLiteral("info_message"))))
            return true;
    return false;
}

// Shows the view the follow-up changed again, as a confirmed reply does.
void ShowAgain(OperationWindow& main, QuestionView* view, const Course& course, bool refresh) {
    if (refresh && view && view->ShowsQuestion(QuestionElement::QuestionOf(course.changed))) {
        if (course.refresh == Refresh::AnswerList)
            view->ListBox_Answers_Click();
        else if (course.refresh == Refresh::VoteList)
            view->ListBox_Votes_Click();
    }
    // The window's own views of the element are refreshed too, not only the one the
    // operation was started from.
    main.ShowChangedElement(course.changed);
}

// What became of the follow-up of `course` that went before and is on its way (`pending`, below
// `question` of `doc`): while its request may still reach the service nothing is sent, and the
// member is told until when; after that the service is asked for the question, and a follow-up it
// holds, by its own text, is taken in from it and not sent again. Whether the send is to go on.
enum class Pending { Goes, Waits, Held, Failed };
Pending Settle(OperationWindow& main, QuestionView* view, QDomDocument doc, const QDomElement& question,
               const QDomElement& pending, const Course& course) {
    bool rewritten = false;
    if (OnItsWay::MayStillArrive(pending, OnItsWay::Now(), rewritten)) {
        if (rewritten)
            main.SaveArchiveAt(pending);
        Show(QStringLiteral("RequestOnItsWay"), QString(), MessageBoxUnicode::Exclamation, 1,
             OnItsWay::TimeText(OnItsWay::MayArriveUntil(pending)));
        return Pending::Waits;
    }
    QDomDocument request = main.CreateXMLHeader(QStringLiteral("retrieve_answers"), QString());
    RequestDocuments::InsertXMLQuestionUpdate(request, QuestionElement::ReadText(question, "term", question),
                                              Field_(question, QStringLiteral("treva_id")));
    const QDomDocument reply = main.ConnectToMorv(request, QString(), true);
    if (reply.isNull() || reply.documentElement().isNull())
        return Pending::Failed;
    const QDomElement held = QuestionElement::FindQuestion(
        DOM_XML_parser::GetXMLNode(reply.documentElement(), QStringLiteral("body")),
        QStringLiteral("treva_id"), Field_(question, QStringLiteral("treva_id")));
    const bool atService = !held.isNull() && HeldAtService(pending, held);
    const QDomElement holder = pending.parentNode().toElement();
    Drop(pending);
    if (atService) {
        // What the service holds of the question comes in as an update brings it: the follow-up
        // among it, with the service's own words and times.
        AnswerUpdates::MergeIntoQuestion(doc, question, held);
        ShowAgain(main, view, course, true);
    }
    main.SaveArchiveAt(holder);
    main.SaveArchiveAt(question);
    main.VersionCheck(DOM_XML_parser::GetXMLNode(reply.documentElement(), QStringLiteral("header")), false);
    if (!atService)
        return Pending::Goes;
    Show(QStringLiteral("RequestAtService"), QString(), MessageBoxUnicode::Information, 0);
    return Pending::Held;
}

bool Run(OperationWindow& main, QuestionView* view, QDomDocument doc, const Course& course) {
    QDomDocument request = main.CreateXMLHeader(course.kind, QString());
    const QDomElement subject = DOM_XML_parser::CreateXMLPath(request, request.documentElement(),
                                                              QStringLiteral("body/") + course.subject);
    for (const Field& field : course.fields) {
        if (field.attribute)
            QDomElement(subject).setAttribute(field.name, field.value);
        else
            DOM_XML_parser::SetXMLValue(request, subject, field.name, DOM_XML_parser::WriteElement,
                                        field.value, 1);
    }

    // The follow-up is marked as on its way below its question, in the question's file, before the
    // request leaves: one that went before and may be at the service is settled first, whichever of
    // the member's copies of the question it was sent from. A question of no archive (a member's
    // history) has its mark below his archive's copy where he has one.
    const QDomElement question = QuestionElement::QuestionOf(course.changed);
    QDomElement followUp;
    if (!question.isNull()) {
        QList<QDomElement> copies = main.ArchivedCopies(question);
        if (copies.removeOne(question))
            copies.prepend(question);
        else
            copies.append(question);
        if (const QDomElement pending = OnItsWayBelow(copies, course); !pending.isNull()) {
            switch (Settle(main, view, doc, question, pending, course)) {
            case Pending::Goes:
                break;
            case Pending::Held:
                return true;
            case Pending::Waits:
            case Pending::Failed:
                return false;
            }
        }
        const QDomElement holder = copies.constFirst();
        QDomDocument holderDoc = holder.ownerDocument();
        followUp = holderDoc.createElement(FollowUpName);
        followUp.setAttribute(KindAttribute, course.kind);
        for (const auto& [path, expected] : course.echoes)
            followUp.setAttribute(path, expected);
        if (course.kind == QLatin1String("send_addendum"))
            followUp.setAttribute(
                HeldBeforeAttribute,
                QString::number(Occurrences(
                    QuestionElement::ReadWholeText(course.changed, QStringLiteral("answer_explanation"),
                                                   Field_(question, QStringLiteral("source_lang")),
                                                   Field_(question, QStringLiteral("target_lang"))),
                    Field_(subject, QStringLiteral("addendum")))));
        OnItsWay::Mark(holderDoc, followUp);
        followUp.appendChild(holderDoc.importNode(subject, true));
        QDomElement(holder).appendChild(followUp);
        if (!main.SaveBeforeRequest(holder, [followUp] { Drop(followUp); }))
            return false;
    }

    const QDomDocument reply = main.ConnectToMorv(request, QString(), true);
    if (reply.isNull() || reply.documentElement().isNull()) {
        // Where the request left, whether the service took it is not known: the follow-up stays on
        // its way, and the next send of it asks the service first. What the member typed went with
        // it: his dialog is done with it.
        if (followUp.isNull())
            return false;
        const QDomElement holder = followUp.parentNode().toElement();
        const bool onItsWay = OnItsWay::RoundTripEnded(followUp);
        if (!onItsWay)
            Drop(followUp);
        main.SaveArchiveAt(holder);
        return onItsWay;
    }

    bool confirmed = false;
    const QDomElement root = reply.documentElement();
    const QDomElement answer =
        DOM_XML_parser::GetXMLNode(root, QStringLiteral("body/") + course.replyElement);
    // The service's own texts carry no charset field: the conversion finds theirs, with the
    // question's languages as hints, so that a term quoted in them reads as it was asked.
    const auto serviceText = [&](const QString& name) {
        return QuestionElement::ReadText(answer, name, question);
    };
    const QString error = serviceText(QStringLiteral("error_message"));
    // The service answered: a refusal or a confirmation settles the follow-up; a reply that does not
    // answer for it tells nothing of it, and nothing of its request arrives later.
    const auto settled = [&](bool known) {
        if (followUp.isNull())
            return;
        const QDomElement holder = followUp.parentNode().toElement();
        if (known)
            Drop(followUp);
        else
            OnItsWay::ArrivalKnown(followUp, OnItsWay::Now());
        main.SaveArchiveAt(holder);
    };
    if (!error.isEmpty()) {
        settled(true);
        Show(QStringLiteral("ErrorReturned"), error, MessageBoxUnicode::Exclamation, 1);
    } else {
        // An echo of nothing confirms nothing: an empty id in the reply is no confirmation, even
        // for a request that carried an empty id.
        confirmed = !answer.isNull();
        for (const auto& [path, expected] : course.echoes) {
            const QString echoed = DOM_XML_parser::GetXMLValue(answer, path);
            confirmed = confirmed && !echoed.isEmpty() && echoed == expected;
        }
        if (!confirmed) {
            settled(false);
            Show(QStringLiteral("RequestFailed"), QString(), MessageBoxUnicode::Exclamation, 1);
        } else {
            // What the service confirmed is written, and reported to its archive, before the
            // success message waits for the member.
            const bool refresh = course.writeBack(answer);
            settled(true);
            ShowAgain(main, view, course, refresh);
            if (main.SuccessMessagesWanted())
                Show(QStringLiteral("RequestSuccess"), serviceText(QStringLiteral("message")),
                     MessageBoxUnicode::Information, 0);
        }
    }
    main.VersionCheck(DOM_XML_parser::GetXMLNode(root, QStringLiteral("header")), false);
    // A reply that does not answer for it leaves it on its way, as a lost one does.
    return confirmed || (error.isEmpty() && !followUp.isNull());
}

void Write(QDomDocument doc, const QDomElement& element, const QString& name, const QString& value) {
    QuestionElement::WriteElement(std::move(doc), element, name, value);
}

} // namespace

bool SendReview(OperationWindow& main, QuestionView* Dialog, QDomDocument SourceDOM,
                const QDomElement& ActiveAnswerNode, const QString& UserID, const QString& UserName,
                const QString& ReplyID, const QString& AnswererID, const QString& NotifyAnswerer,
                const QString& Opinion, const QString& Comment, const QString& NotifyMe) {
    Course course;
    course.kind = QStringLiteral("send_review");
    course.subject = QStringLiteral("vote");
    course.fields = {{"reply_id", ReplyID},
                     {"user_id", UserID},
                     {"user_name", UserName},
                     {"answerer_id", AnswererID},
                     {"notify_peer_grade", NotifyAnswerer},
                     {"agreement", Opinion},
                     {"comment", Comment},
                     {"notify_rebuttal", NotifyMe}};
    course.replyElement = QStringLiteral("vote");
    course.echoes = {{"reply_id", ReplyID}};
    course.refresh = Refresh::AnswerList;
    course.changed = ActiveAnswerNode;
    course.writeBack = [&](const QDomElement& vote) {
        if (ActiveAnswerNode.isNull())
            return false;
        QDomElement copy = SourceDOM.importNode(vote, true).toElement();
        for (QDomElement message = copy.firstChildElement(QStringLiteral("message")); !message.isNull();
             message = copy.firstChildElement(QStringLiteral("message")))
            copy.removeChild(message);
        QDomElement votes = DOM_XML_parser::GetXMLNode(ActiveAnswerNode, QStringLiteral("votes"));
        if (votes.isNull())
            votes = DOM_XML_parser::CreateXMLPath(SourceDOM, ActiveAnswerNode, QStringLiteral("votes"));
        const QDomNode created = votes.insertBefore(copy, votes.firstChildElement(QStringLiteral("vote")));
        return !created.isNull();
    };
    return Run(main, Dialog, SourceDOM, course);
}

bool SendRebuttalNow(OperationWindow& main, QuestionView* Dialog, QDomDocument SourceDOM,
                     const QDomElement& ActiveQuestionNode, const QDomElement& ActiveAnswerNode,
                     const QDomElement& ActiveVoteNode, const QString& Rebuttal) {
    const AccountCheck::Member sender = main.OwnServiceMember();
    if (sender.userId.isEmpty())
        return false;
    const QString replyId = Field_(ActiveAnswerNode, QStringLiteral("reply_id"));
    const QString voterId = Field_(ActiveVoteNode, QStringLiteral("voter_id"));
    Course course;
    course.kind = QStringLiteral("send_rebuttal");
    course.subject = QStringLiteral("rebuttal");
    course.fields = {
        {"user_id", sender.userId},
        {"user_name", sender.userName},
        {"reply_id", replyId},
        {"voter_id", voterId},
        {"term", QuestionElement::ReadText(ActiveQuestionNode, "term", ActiveQuestionNode)},
        {"answer", QuestionElement::ReadText(ActiveAnswerNode, "answer_term", ActiveQuestionNode)},
        {"vote", QuestionElement::ReadText(ActiveVoteNode, "vote", ActiveQuestionNode)},
        {"comment", QuestionElement::ReadText(ActiveVoteNode, "comment", ActiveQuestionNode)},
        {"rebuttal", Rebuttal},
        {"notify_rebuttal", Field_(ActiveVoteNode, QStringLiteral("notify_rebuttal"))},
    };
    course.replyElement = QStringLiteral("rebuttal");
    course.echoes = {{"reply_id", replyId}, {"voter_id", voterId}};
    course.refresh = Refresh::VoteList;
    course.changed = ActiveVoteNode;
    course.writeBack = [&](const QDomElement&) {
        Write(SourceDOM, ActiveVoteNode, QStringLiteral("rebuttal"), Rebuttal);
        // The rebuttal is the member's typed text, not the review's: its charset says so, or it
        // would be read in the review's charset.
        Write(SourceDOM, ActiveVoteNode, QStringLiteral("charset_reb"), QuestionElement::TypedCharset);
        return true;
    };
    return Run(main, Dialog, SourceDOM, course);
}

bool SendInfoMessage(OperationWindow& main, QuestionView* Dialog, const QString& Mode, QDomDocument SourceDOM,
                     const QDomElement& ActiveQuestionNode, const QString& UserID, const QString& UserName,
                     const QString& TrevaID, const QString& InfoTitle, const QString& InfoText,
                     const QString& AskerID, const QString& AskerName, const QString& Pwd,
                     const QString& Term, const QString& TermContext) {
    Course course;
    course.kind =
        Mode == QLatin1String("Request") ? QStringLiteral("request_info") : QStringLiteral("send_info");
    course.subject = QStringLiteral("info");
    course.fields = {{"treva_id", TrevaID},
                     {"source_lang", Field_(ActiveQuestionNode, QStringLiteral("source_lang"))},
                     {"target_lang", Field_(ActiveQuestionNode, QStringLiteral("target_lang"))},
                     {"user_id", UserID},
                     {"user_name", UserName},
                     {"info_title", InfoTitle, true},
                     {"info_message", InfoText, true},
                     {"asker_id", AskerID},
                     {"asker_name", AskerName},
                     {"pwd", Pwd},
                     {"term", Term},
                     {"term_context", TermContext}};
    course.replyElement = QStringLiteral("info");
    course.echoes = {{"treva_id", TrevaID}};
    course.changed = ActiveQuestionNode;
    course.writeBack = [&](const QDomElement& info) {
        const QDomElement note = ActiveQuestionNode.isNull()
                                     ? QDomElement()
                                     : DOM_XML_parser::CreateXMLPath(SourceDOM, ActiveQuestionNode,
                                                                     QStringLiteral("notes/note"), 1);
        if (!note.isNull()) {
            // The note is the member's own, as the reply names him before its check has run.
            const AccountCheck::Member member = AccountCheck::MemberAfter(
                DOM_XML_parser::GetXMLNode(info.ownerDocument().documentElement(), QStringLiteral("header")));
            const QList<std::pair<QString, QString>> fields = {
                {"charset", QuestionElement::TypedCharset},
                {"noter_id", member.userId},
                {"noter_name", member.userName},
                {"notee_id", TrevaID},
                {"time_noted", DOM_XML_parser::GetXMLValue(info, QStringLiteral("time_noted"))},
                {"note_title", InfoTitle},
                {"note_text", InfoText}};
            for (const auto& [name, value] : fields)
                DOM_XML_parser::SetXMLValue(SourceDOM, note, name, DOM_XML_parser::WriteElement, value, 1);
        }
        // A window that shows another question keeps its context: the note is that question's.
        if (Dialog && Dialog->ShowsQuestion(ActiveQuestionNode))
            Dialog->SetContextText(ContextWithNote(
                Dialog->ContextText(), Field_(note, QStringLiteral("noter_name")),
                Field_(note, QStringLiteral("time_noted")), Field_(note, QStringLiteral("note_title")),
                Field_(note, QStringLiteral("note_text"))));
        return false;
    };
    return Run(main, Dialog, SourceDOM, course);
}

bool SendGrade(OperationWindow& main, QuestionView* Dialog, QDomDocument SourceDOM,
               const QDomElement& ActiveQuestionNode, const QDomElement& ActiveAnswerNode,
               const QString& Grade, const QString& Comment, const QString& GlossarySource,
               const QString& GlossaryTranslation) {
    const AccountCheck::Member sender = main.OwnServiceMember();
    if (sender.userId.isEmpty())
        return false;
    const bool glossary = !GlossarySource.isEmpty() && !GlossaryTranslation.isEmpty();
    const QString replyId = Field_(ActiveAnswerNode, QStringLiteral("reply_id"));
    Course course;
    course.kind = QStringLiteral("send_grade");
    course.subject = QStringLiteral("grade_info");
    course.fields = {
        {"treva_id", Field_(ActiveQuestionNode, QStringLiteral("treva_id"))},
        {"term", QuestionElement::ReadText(ActiveQuestionNode, "term", ActiveQuestionNode)},
        {"source_lang", Field_(ActiveQuestionNode, QStringLiteral("source_lang"))},
        {"target_lang", Field_(ActiveQuestionNode, QStringLiteral("target_lang"))},
        {"reply_id", replyId},
        {"user_id", sender.userId},
        {"user_name", sender.userName},
        {"answerer_id", Field_(ActiveAnswerNode, QStringLiteral("answerer_id"))},
        {"grade", Grade},
        {"grade_explanation", Comment},
    };
    if (glossary)
        course.fields += {{"term_gloss", GlossarySource}, {"answer_term_gloss", GlossaryTranslation}};
    // The service answers a "grade_info" request with a "grade" element.
    course.replyElement = QStringLiteral("grade");
    course.echoes = {{"reply_id", replyId}};
    course.refresh = Refresh::AnswerList;
    course.changed = ActiveAnswerNode;
    course.writeBack = [&](const QDomElement&) {
        Write(SourceDOM, ActiveQuestionNode, QStringLiteral("status"), QStringLiteral("closed"));
        Write(SourceDOM, ActiveAnswerNode, QStringLiteral("grade"), Grade);
        Write(SourceDOM, ActiveAnswerNode, QStringLiteral("grade_explanation"), Comment);
        // The comment is the member's typed text, not the service's: its charset says so, or it
        // would be read in the answer's charset.
        Write(SourceDOM, ActiveAnswerNode, QStringLiteral("charset_grade"), QuestionElement::TypedCharset);
        if (glossary) {
            Write(SourceDOM, ActiveAnswerNode, QStringLiteral("term_gloss"), GlossarySource);
            Write(SourceDOM, ActiveAnswerNode, QStringLiteral("answer_term_gloss"), GlossaryTranslation);
            Write(SourceDOM, ActiveAnswerNode, QStringLiteral("charset_gloss"),
                  QuestionElement::TypedCharset);
        }
        return true;
    };
    return Run(main, Dialog, SourceDOM, course);
}

bool SendAddendumNow(OperationWindow& main, QuestionView* Dialog, QDomDocument SourceDOM,
                     const QDomElement& ActiveAnswerNode, const QString& UserID, const QString& UserName,
                     const QString& TrevaID, const QString& ReplyID, const QString& AnswererID,
                     const QString& Addendum) {
    Course course;
    course.kind = QStringLiteral("send_addendum");
    course.subject = QStringLiteral("addendum");
    course.fields = {{"treva_id", TrevaID},   {"reply_id", ReplyID},       {"user_id", UserID},
                     {"user_name", UserName}, {"answerer_id", AnswererID}, {"addendum", Addendum}};
    course.replyElement = QStringLiteral("addendum");
    course.echoes = {{"reply_id", ReplyID}};
    course.refresh = Refresh::AnswerList;
    course.changed = ActiveAnswerNode;
    course.writeBack = [&](const QDomElement& addendum) {
        // A reply without the explanation leaves the stored one as it is: writing its absence
        // would blank it.
        if (DOM_XML_parser::GetXMLValue(addendum, QStringLiteral("answer_explanation")).isEmpty())
            return false;
        // The service's text in the charset the answer's texts are read in is stored as it came,
        // each note with its marker. In another (the member's answer as he sent it is typed) it goes
        // in as the member reads it, the answer's other texts as they read, the notes marked so that
        // they read so again. An answer's texts are in the target language first.
        const QuestionElement::TextGroup& texts =
            QuestionElement::TextGroups(QStringLiteral("answer")).first();
        const QString charset = QuestionElement::GroupCharset(ActiveAnswerNode, texts);
        if (charset != QuestionElement::TypedCharset &&
            charset == Field_(addendum, QStringLiteral("charset"))) {
            QuestionElement::WriteField(SourceDOM, ActiveAnswerNode, QStringLiteral("answer_explanation"),
                                        Field_(addendum, QStringLiteral("answer_explanation")));
            return true;
        }
        const QDomElement question = QuestionElement::QuestionOf(ActiveAnswerNode);
        const QString source = Field_(question, QStringLiteral("source_lang"));
        const QString target = Field_(question, QStringLiteral("target_lang"));
        QuestionElement::WriteText(SourceDOM, ActiveAnswerNode, QStringLiteral("answer_explanation"),
                                   QuestionElement::ReadTextWithNotes(
                                       addendum, QStringLiteral("answer_explanation"), target, source),
                                   source, target);
        return true;
    };
    return Run(main, Dialog, SourceDOM, course);
}

QString ContextWithNote(const QString& context, const QString& noterName, const QString& timeNoted,
                        const QString& title, const QString& text) {
    return context + CR + CR + QStringLiteral("-------------Note by ") + noterName + QStringLiteral(" (") +
           Variables::FormatServerDate(timeNoted) + QStringLiteral(")-------------") + CR +
           QStringLiteral("Title: ") + title + CR + text + CR +
           QStringLiteral("-------------End of note---------------------------------------");
}

} // namespace FollowUps
