#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <utility>

#include "tests/support/LoopbackHttpServer.h"

// The Treva service as the program meets it: the script that takes
// "GET /<path>?xml_request=<Base64 of the CompressedString of the UTF-8 request>" and answers
// with the reply document encoded by the extension of the script path ("gzip": CompressedString,
// "xml": the text itself, anything else: Base64). It checks the request header the way the
// service does and answers each request kind with a reply that tests can script.
//
// It is a role of the loopback test server: serveOn() makes a LoopbackHttpServer answer as the
// service.
class TrevaServiceStandIn {
public:
    // Ways in which the service and the servers in front of it fail.
    enum class Misbehaviour {
        None,
        HtmlErrorPage,  // a web server's or proxy's error page instead of a reply
        PhpError,       // the script died: plain text holding "error" before any encoding
        ServiceMessage, // a text message of the service instead of a reply document
        BrokenXml,      // a reply that begins "<?xml" and is cut off
        EmptyBody,      // nothing at all
    };

    struct Member {
        QString login;
        QString password;
        QString userId;
        QString userName;
    };

    // What every reply's header says of the member's account and the service, besides the
    // member's identity; a field left empty is not sent. XML fields are inner XML.
    struct AccountHeader {
        QString isAdmin;         // "is_admin"
        QString isMod;           // "is_mod"
        QString banned;          // "banned"
        QString userLevel;       // "user_level"
        QString maxQuestions;    // "user_max_ques"
        QString questionsPerDay; // "user_ques_per_day"
        QString message;         // "message"
        QString messageDate;     // "message_date"
        QString newVersionXml;   // inside "new_version": "no", "link", "size", "type", "page"
        QString trevaServer;     // "treva_server"
        QString trevaPath;       // "treva_path"
        QString teamsXml;        // inside "groups/my_teams"
        QString enginesXml;      // inside "search_engines": language-pair entries and "version"
    };

    // Inner XML of the reply's header and body (without the "header"/"body" tags).
    struct Reply {
        QString headerXml;
        QString bodyXml;
    };
    using ReplyBuilder = std::function<Reply(const QDomDocument& request, const Member& member)>;

    // Request kinds the service knows.
    static const QStringList& RequestKinds();

    void addMember(const Member& member);
    // The service of the demo: a message, the member's teams, a few questions and answers in
    // German, English and French, and the search's hits of their terms and a few everyday ones,
    // for the demo member "demo" (id 1000).
    void addDemo();
    // Keeps the questions and the last "treva_id" given in `file`, so that a stand-in started
    // again over the same file goes on where the last one stopped: loads the file when it exists
    // (replacing the kept questions) and writes it after every request. False when the file
    // exists but cannot be read.
    bool keepStateIn(const QString& file);
    // The charset of every reply and of the texts in it: the service answers in the charset of
    // the request's header, which it accepts only as "utf-8".
    static const QString Charset;
    // The account part of the default header of every reply (and of "send_version_info").
    void setAccountHeader(const AccountHeader& header) { m_account = header; }
    // The teams of one member (inner XML of "groups/my_teams"), in place of the account header's
    // in the default header of every reply to him.
    void setTeamsOf(const QString& userId, const QString& teamsXml) { m_teamsOf.insert(userId, teamsXml); }
    // The default header for `member`: identity and account.
    QString defaultHeaderXml(const Member& member) const;
    // Scripted reply for one kind; the header given replaces the default header (the member's
    // identity), so tests control exactly what the program receives.
    void setReply(const QString& kind, const QString& headerXml, const QString& bodyXml);
    void setReplyBuilder(const QString& kind, ReplyBuilder builder);
    // A misbehaviour answers every following request until it is switched back to None.
    // The text is the message of ServiceMessage (a default one when empty).
    void setMisbehaviour(Misbehaviour misbehaviour, const QString& text = {});

    // A question the service keeps (a "question" element as XML text). Unless a test scripts
    // the kind, "retrieve_my_questions" answers with the kept questions whose "asker_id" is the
    // query's "user_id", and "retrieve_my_answers" with those holding an answer whose
    // "answerer_id" is it; both only with the query's field and language pair where given, and
    // at most "count" of them, in the order they were added.
    void addQuestion(const QString& questionXml);

    // Questions and their answers as the service keeps them, for the question kinds below when
    // no test scripts them. "send_questions" keeps each question of the request with a new
    // "treva_id" (counting up from 5001), the member as asker, the addressees of
    // "header/restrictions" ("individuals" and "teams", each id between "#") and the time it came,
    // and answers it with "asker_term_id", "treva_id", "pwd" and "time_asked"; a refused term gets
    // "treva_error" instead, a dropped term no answer at all. "retrieve_answers" answers each
    // known "treva_id" with the question's status, grade, glossary, answers and notes.
    // "retrieve_questions" answers other members' questions by the query's pairs, fields, level,
    // status ("0" without answers, "1" not closed) and keyword (in term or context), newest first,
    // at most a numeric "count"; with "update" it answers the known "ids" and the questions newer
    // than "last_question_time" instead. "retrieve_my_questions" and "retrieve_my_answers" take
    // only questions asked between "start_time" and "end_time" where both are given, newest first.
    void refuseQuestion(const QString& term, const QString& reason);
    void dropQuestion(const QString& term);
    // The time the service gives what it receives ("yyyy-MM-dd hh:mm:ss"): questions asked,
    // answers posted and saved, reviews posted, information noted. Now when empty.
    void setClock(const QString& time) { m_clock = time; }
    // The kept questions, as XML texts, in the order they were added.
    const QStringList& questions() const { return m_questions; }
    // Replaces the kept question of that "treva_id" (answers arrive this way).
    void replaceQuestion(const QString& trevaId, const QString& questionXml);
    // Switches of the default replies to answers and follow-ups ("send_answers", "send_review",
    // "send_rebuttal", "send_info", "request_info", "send_grade", "send_addendum"). The key of a
    // follow-up is its "reply_id" ("treva_id" for information); of an answer its "treva_id".
    struct AnswerSwitches {
        QString refuseId;         // this key is refused ...
        QString refusal;          // ... with this "error_message"
        bool echoWrongId = false; // the reply names another key (a rebuttal: another voter)
        QString dropId;           // the reply holds no entry for this key
        // The reply's "my_answer" leaves out the "reply_id" the service gave the answer.
        bool acceptedWithoutId = false;
    };
    void setAnswerSwitches(const AnswerSwitches& switches) { m_answerSwitches = switches; }
    // As a proxy that holds a request past the program's time-out: each "send_answers" that
    // arrives while this is on gets no answer (its connection stays open until the program gives
    // up), and the service keeps nothing of it until deliverHeld().
    void holdAnswers(bool hold) { m_holdAnswers = hold; }
    // The held requests reach the service, which keeps their answers as it keeps any others.
    void deliverHeld();
    // The held requests never reach the service.
    void loseHeld() { m_held.clear(); }

    // Makes `server` answer every request as the service. The stand-in must outlive the server's
    // use of it.
    void serveOn(LoopbackHttpServer& server);
    LoopbackHttpServer::Response handle(const QByteArray& method, const QByteArray& target);

    // The search. Unless a test scripts the kind, "search" answers every question of the request
    // with its "asker_term_id" and "searched" = "1"; when "header/search_params" asks for the
    // service ("ressource" named "treva"), a term given matches here gets them as
    // "search_results/treva". A refused term gets "searched" = "0" and the reason as
    // "treva_error". Terms are compared as the request carries them. Matches are inner XML.
    void addSearchMatches(const QString& term, const QString& trevaInnerXml);
    void refuseSearch(const QString& term, const QString& reason);
    // The default "search" reply's body for a request.
    QString searchReplyBody(const QDomDocument& request) const;

    // What the service received, newest last.
    int requestCount() const { return m_targets.size(); }
    // The kind ("header/type") of each request received, in order, also of those that a
    // misbehaviour answered; empty for one that cannot be decoded.
    QStringList receivedKinds() const;
    QByteArray lastTarget() const { return m_targets.isEmpty() ? QByteArray() : m_targets.last(); }
    QString lastRequestXml() const { return m_lastRequestXml; }
    QDomDocument lastRequest() const { return m_lastRequest; }

    // The wire forms, written here independently of the program's own modules so that the
    // tests compare the program against the protocol and not against itself.
    static QByteArray Compress(const QByteArray& bytes);
    static QByteArray Uncompress(const QByteArray& compressedString, bool* ok);
    static QString DecodeRequestQuery(const QByteArray& base64, bool* ok);

private:
    QString clock() const;
    QByteArray encodeForPath(const QByteArray& path, const QByteArray& text) const;
    QString check(const QDomDocument& request, const Member** member) const;
    QString memberQuestions(const QDomDocument& request, bool answered) const;
    QString sendQuestionsReply(const QDomDocument& request, const Member& member);
    QString answersReply(const QDomDocument& request) const;
    // The first kept question of each "treva_id", by its place, each question read once: an update
    // of thousands of questions in parts looks them all up for each part. A question changed in its
    // place is read again with every other.
    const QHash<QString, qsizetype>& firstOfEachId() const;
    void forgetIds();
    QString openQuestionsReply(const QDomDocument& request, const Member& member) const;
    // The default reply body to an answer or a follow-up; false for other kinds.
    bool answeringReply(const QString& kind, const QDomDocument& request, const Member& member,
                        QString& bodyXml);
    // The kept question of that "treva_id" handed to `change`, and kept again; false without one.
    bool changeQuestion(const QString& trevaId,
                        const std::function<void(QDomDocument&, QDomElement&)>& change);
    // The kept answer of that "reply_id" handed to `change`, and its question kept again; false
    // without one.
    bool changeAnswer(const QString& replyId, const std::function<void(QDomDocument&, QDomElement&)>& change);
    void saveState() const;

    QList<Member> m_members;
    AccountHeader m_account;
    QHash<QString, QString> m_teamsOf;
    QHash<QString, ReplyBuilder> m_builders;
    QStringList m_questions;
    mutable QHash<QString, qsizetype> m_firstOfId;
    mutable qsizetype m_questionsRead = 0;
    QHash<QString, QString> m_refusals;
    QStringList m_dropped;
    QString m_clock;
    int m_lastTrevaId = 5000;
    // The answers' ids given so far, each once.
    QSet<QString> m_replyIds;
    AnswerSwitches m_answerSwitches;
    bool m_holdAnswers = false;
    QList<std::pair<QDomDocument, Member>> m_held;
    Misbehaviour m_misbehaviour = Misbehaviour::None;
    QString m_message;
    QList<QByteArray> m_targets;
    QString m_lastRequestXml;
    QHash<QString, QString> m_searchMatches;
    QHash<QString, QString> m_searchRefusals;
    QDomDocument m_lastRequest;
    QString m_stateFile;
};
