// The stand-in's default replies to the member's answers and to the follow-ups on answers.
#include "tests/support/TrevaServiceStandIn.h"

#include <QDomElement>
#include <QHash>
#include <QSet>

namespace {

// Gives the text of the first child element of that name, or an empty string when there is none or
// the parent is null, so a missing field compares as empty.
QString Child(const QDomElement& parent, const QString& name) {
    return parent.firstChildElement(name).text();
}

// The value is escaped with toHtmlEscaped but the name is not, so Element("comment", "a<b") gives
// "<comment>a&lt;b</comment>"; names must already be valid tag names.
QString Element(const QString& name, const QString& value) {
    return QString("<%1>%2</%1>").arg(name, value.toHtmlEscaped());
}

// Concatenates the elements in the order given, which sets the order of fields in the reply.
QString Elements(const QList<std::pair<QString, QString>>& fields) {
    QString xml;
    for (const auto& [name, value] : fields)
        xml += Element(name, value);
    return xml;
}

// Error text for any answer or follow-up whose sender id differs from the logged-in member's
// userId.
const QString NotTheMember = QStringLiteral("The sender is not the member who logged in.");

} // namespace

// For "send_answers" it appends one "question" entry per answer to whatever bodyXml already holds.
// For a follow-up it overwrites bodyXml, except for a dropped key, which leaves bodyXml as it
// came. It returns true for these kinds and false, with bodyXml untouched, for any other kind.
bool TrevaServiceStandIn::answeringReply(const QString& kind, const QDomDocument& request,
                                         const Member& member, QString& bodyXml) {
    const QDomElement body = request.documentElement().firstChildElement("body");
    const AnswerSwitches& switches = m_answerSwitches;
    // Read once, so every answer and follow-up in one request shares the same time.
    const QString now = clock();

    if (kind == "send_answers") {
        for (QDomElement q = body.firstChildElement("question"); !q.isNull();
             q = q.nextSiblingElement("question")) {
            const QString id = q.attribute("treva_id");
            // A dropped answer gets no entry in the reply and nothing is kept or given an id.
            if (id == switches.dropId)
                continue;
            // With echoWrongId, "5001" is echoed as "50010", a key the program never sent.
            const QString echoed = switches.echoWrongId ? id + "0" : id;
            const QDomElement answer = q.firstChildElement("my_answer");
            QString error;
            // The sender check comes first, so a wrong sender gets NotTheMember even for the
            // refused id.
            if (Child(answer, "answerer_id") != member.userId)
                error = NotTheMember;
            else if (!switches.refuseId.isEmpty() && id == switches.refuseId)
                error = switches.refusal;
            // A refused answer is neither kept nor given a reply id.
            if (!error.isEmpty()) {
                bodyXml +=
                    "<question>" + Elements({{"treva_id", echoed}, {"error_message", error}}) + "</question>";
                continue;
            }
            // The answer as the service stores it: what was sent, with its own id, time and the charset
            // in which it came and goes out again.
            QString stored;
            for (QDomElement c = answer.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
                if (c.tagName() != "saved" && c.tagName() != "charset")
                    stored += Element(c.tagName(), c.text());
            }
            stored +=
                Elements({{"answerer_name", member.userName}, {"time_posted", now}, {"charset", Charset}});
            // The stored form before its reply_id is added, used when acceptedWithoutId is
            // switched on.
            const QString accepted = stored;
            // Every answer has an id of its own, as the service gives it: a member's second answer
            // to a question too.
            QString replyId = "r" + id;
            // The ids counted as taken are those given during this run plus those already kept on
            // the question's answers (for example, loaded from a state file). The first free
            // candidate is chosen and recorded in m_replyIds.
            const auto own = [this, &id, &replyId](const QDomElement& answers) {
                QSet<QString> taken = m_replyIds;
                for (QDomElement a = answers.firstChildElement("answer"); !a.isNull();
                     a = a.nextSiblingElement("answer"))
                    taken << Child(a, "reply_id");
                for (int k = 2; taken.contains(replyId); ++k)
                    replyId = "r" + id + "-" + QString::number(k);
                m_replyIds << replyId;
            };
            // Kept with its question, where the member's history and the asker find it.
            const bool kept = changeQuestion(id, [&](QDomDocument& doc, QDomElement& question) {
                QDomElement answers = question.firstChildElement("answers");
                if (answers.isNull())
                    answers = question.appendChild(doc.createElement("answers")).toElement();
                own(answers);
                QDomDocument parsed;
                // If the built text does not parse, nothing is appended, but the reply id stays
                // taken.
                if (parsed.setContent("<answer>" + stored + Element("reply_id", replyId) + "</answer>"))
                    answers.appendChild(doc.importNode(parsed.documentElement(), true));
            });
            // Without a kept question only the ids given so far count, since a null element has no
            // children.
            if (!kept)
                own(QDomElement());
            // The id is added only after keeping, so the kept copy does not hold it twice.
            stored += Element("reply_id", replyId);
            bodyXml += "<question>" +
                       Elements({{"treva_id", echoed},
                                 {"message", "Answer to \"" + Child(q, "term_asked") + "\" saved."},
                                 {"saved", now}}) +
                       "<my_answer>" + (switches.acceptedWithoutId ? accepted : stored) +
                       "</my_answer></question>";
        }
        return true;
    }

    // Maps each follow-up kind to the element read from the request body and the element the reply
    // is wrapped in. "send_grade" reads "grade_info" but answers "grade", and both info kinds use
    // "info".
    static const QHash<QString, std::pair<QString, QString>> followUps = {
        // request kind: request element, reply element
        {"send_review", {"vote", "vote"}},       {"send_rebuttal", {"rebuttal", "rebuttal"}},
        {"send_info", {"info", "info"}},         {"request_info", {"info", "info"}},
        {"send_grade", {"grade_info", "grade"}}, {"send_addendum", {"addendum", "addendum"}},
    };
    const auto followUp = followUps.constFind(kind);
    if (followUp == followUps.constEnd())
        return false;
    const QDomElement sent = body.firstChildElement(followUp->first);
    // Information is keyed by its question's "treva_id"; every other follow-up is keyed by the
    // answer's "reply_id".
    const bool isInfo = followUp->second == "info";
    const QString keyName = isInfo ? "treva_id" : "reply_id";
    const QString key = Child(sent, keyName);
    // Unlike "send_answers", an empty dropId drops nothing here.
    if (!switches.dropId.isEmpty() && key == switches.dropId)
        return true;
    // A rebuttal keeps its key; its echoWrongId changes the voter_id instead.
    const QString echoed = switches.echoWrongId && kind != "send_rebuttal" ? key + "0" : key;

    QString error;
    if (Child(sent, "user_id") != member.userId)
        error = NotTheMember;
    else if (!switches.refuseId.isEmpty() && key == switches.refuseId)
        error = switches.refusal;

    // The key field always comes first, followed either by the error or by the kind's fields.
    QList<std::pair<QString, QString>> fields = {{keyName, echoed}};
    if (!error.isEmpty()) {
        // An error reply keeps nothing.
        fields.append({"error_message", error});
    } else if (kind == "send_review") {
        // The same fields go into the reply and into the kept vote; only the kept vote also gets a
        // charset.
        const QList<std::pair<QString, QString>> vote = {{"voter_id", member.userId},
                                                         {"voter_name", member.userName},
                                                         {"agreement", Child(sent, "agreement")},
                                                         {"comment", Child(sent, "comment")},
                                                         {"time_posted", now}};
        fields += vote;
        fields += {{"message", "Thank you for your review."}};
        // Kept with the answer, where the next update finds it, in the charset it came in.
        changeAnswer(key, [&vote](QDomDocument& doc, QDomElement& answer) {
            QDomElement votes = answer.firstChildElement("votes");
            if (votes.isNull())
                votes = answer.appendChild(doc.createElement("votes")).toElement();
            QDomDocument parsed;
            if (parsed.setContent("<vote>" + Elements(vote) + Element("charset", Charset) + "</vote>"))
                votes.appendChild(doc.importNode(parsed.documentElement(), true));
        });
    } else if (kind == "send_rebuttal") {
        // The voter whose vote on the answer is being rebutted.
        const QString voter = Child(sent, "voter_id");
        fields += {{"voter_id", switches.echoWrongId ? voter + "0" : voter},
                   {"message", "Your rebuttal was saved."}};
        // Every vote by that voter on the answer has its "rebuttal" and "charset_reb" children
        // replaced by fresh ones appended at the end; votes by other voters are left alone.
        changeAnswer(key, [&sent, &voter](QDomDocument& doc, QDomElement& answer) {
            for (QDomElement v = answer.firstChildElement("votes").firstChildElement("vote"); !v.isNull();
                 v = v.nextSiblingElement("vote")) {
                if (Child(v, "voter_id") != voter)
                    continue;
                for (const auto& [name, value] :
                     {std::pair<QString, QString>{"rebuttal", Child(sent, "rebuttal")},
                      {"charset_reb", Charset}}) {
                    v.removeChild(v.firstChildElement(name));
                    QDomElement fresh = doc.createElement(name);
                    fresh.appendChild(doc.createTextNode(value));
                    v.appendChild(fresh);
                }
            }
        });
    } else if (isInfo) {
        // The note's title and text come from the sent element's attributes, not its children, and
        // its notee_id is the question's treva_id.
        fields += {{"message", "The asker has been told."}, {"time_noted", now}};
        // The note is kept with its question, where the next update finds it.
        changeQuestion(key, [&](QDomDocument& doc, QDomElement& question) {
            QDomElement notes = question.firstChildElement("notes");
            if (notes.isNull())
                notes = question.appendChild(doc.createElement("notes")).toElement();
            QDomDocument parsed;
            if (parsed.setContent("<note>" +
                                  Elements({{"noter_id", member.userId},
                                            {"noter_name", member.userName},
                                            {"notee_id", key},
                                            {"time_noted", now},
                                            {"note_title", sent.attribute("info_title")},
                                            {"note_text", sent.attribute("info_message")},
                                            {"charset", Charset}}) +
                                  "</note>"))
                notes.appendChild(doc.importNode(parsed.documentElement(), true));
        });
    } else if (kind == "send_grade") {
        // The key is the graded answer's reply_id, while the question is found by the sent
        // treva_id.
        fields += {{"message", "Thank you for grading."}};
        // The question is closed; the grade goes on the answer, the glossary entry on the question,
        // each text with the charset it came and goes out in.
        changeQuestion(Child(sent, "treva_id"), [&sent, &key](QDomDocument& doc, QDomElement& question) {
            // Replaces the first child of that name or appends a new one, so setting a value again
            // never duplicates it.
            const auto set = [&doc](QDomElement& element, const QString& name, const QString& value) {
                QDomElement fresh = doc.createElement(name);
                fresh.appendChild(doc.createTextNode(value));
                const QDomElement old = element.firstChildElement(name);
                if (old.isNull())
                    element.appendChild(fresh);
                else
                    element.replaceChild(fresh, old);
            };
            set(question, "status", "closed");
            // The glossary is set only when "term_gloss" is non-empty; "answer_term_gloss" is then
            // stored even if empty.
            if (!Child(sent, "term_gloss").isEmpty()) {
                set(question, "term_gloss", Child(sent, "term_gloss"));
                set(question, "answer_term_gloss", Child(sent, "answer_term_gloss"));
                set(question, "charset_gloss", Charset);
            }
            // Every answer carrying that reply_id gets the grade.
            for (QDomElement a = question.firstChildElement("answers").firstChildElement("answer");
                 !a.isNull(); a = a.nextSiblingElement("answer")) {
                if (Child(a, "reply_id") != key)
                    continue;
                set(a, "grade", Child(sent, "grade"));
                set(a, "grade_explanation", Child(sent, "grade_explanation"));
                set(a, "charset_grade", Charset);
            }
        });
    } else {
        // The addendum goes below the explanation the answer holds, kept for later downloads; an
        // answer the stand-in was not given has an explanation of its own making.
        const QString below = "\n\n" + QString(50, '-') + "\nAddendum: " + Child(sent, "addendum");
        // Stays in the reply when no kept answer matches the key.
        QString explanation = "Explanation as kept by the service." + below;
        changeQuestion(Child(sent, "treva_id"), [&](QDomDocument& doc, QDomElement& question) {
            for (QDomElement a = question.firstChildElement("answers").firstChildElement("answer");
                 !a.isNull(); a = a.nextSiblingElement("answer")) {
                if (Child(a, "reply_id") != key)
                    continue;
                // If several answers match, the reply carries the last one's combined explanation.
                explanation = Child(a, "answer_explanation") + below;
                QDomElement fresh = doc.createElement("answer_explanation");
                fresh.appendChild(doc.createTextNode(explanation));
                const QDomElement old = a.firstChildElement("answer_explanation");
                if (old.isNull())
                    a.appendChild(fresh);
                else
                    a.replaceChild(fresh, old);
            }
        });
        // The reply returns the whole explanation including the addendum, not the addendum alone.
        fields += {{"message", "Your addendum was added."}, {"answer_explanation", explanation}};
    }
    // For example, "send_grade" gives "<grade><reply_id>…</reply_id><message>Thank you for
    // grading.</message></grade>".
    bodyXml = "<" + followUp->second + ">" + Elements(fields) + "</" + followUp->second + ">";
    return true;
}
