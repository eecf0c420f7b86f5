// The stand-in's archive of questions: what "send_questions" keeps and the retrieve kinds give
// back, so that a question sent by one test step can be answered, downloaded and updated by the
// next.
#include "tests/support/TrevaServiceStandIn.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QStringView>
#include <QTextStream>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

// A field of a question as the program writes it: an attribute or a child element.
QString Value(const QDomElement& question, const QString& name) {
    // The attribute wins when both exist; when neither does, the null element's text is empty, so
    // a missing field reads as "".
    if (question.hasAttribute(name))
        return question.attribute(name);
    return question.firstChildElement(name).text();
}

QDomElement Parsed(const QString& xml, QDomDocument& doc) {
    // Text that does not parse gives a null element, which Value then reads as empty for every
    // name.
    return doc.setContent(xml) ? doc.documentElement() : QDomElement();
}

// What Value reads of the question `xml`, read only as far as it needs: an update of thousands of
// questions looks up every one, where building each document would cost many times the reply.
QString ValueOf(const QString& xml, const QString& name) {
    // Example: for <question treva_id="5"><treva_id>9</treva_id></question> the root's attribute
    // is met first and "5" is returned, as Value would.
    QXmlStreamReader reader(xml);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            // Only the root's attributes count.
            if (depth == 1 && reader.attributes().hasAttribute(name))
                return reader.attributes().value(name).toString();
            // Only direct children of the root count; the first one of that name ends the scan,
            // and the text of any nested elements is included.
            if (depth == 2 && reader.name() == name)
                return reader.readElementText(QXmlStreamReader::IncludeChildElements);
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    // A name found neither way, or text that breaks off before it, gives an empty string.
    return {};
}

// The text of the first child element of each of these names in the question `xml`, as it stands
// there.
QString FieldsOf(const QString& xml, const QStringList& names) {
    // The elements are cut out of xml as raw text, so their escaping and attributes stay exactly
    // as stored.
    QXmlStreamReader reader(xml);
    QString fields;
    QStringList taken;
    // start is the offset just after the last token read, so when a wanted start tag is read it is
    // where that tag begins.
    qint64 start = 0;
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            // A later element of a name already taken is walked through as an ordinary token: only
            // the first of each name is copied.
            if (depth == 2 && names.contains(reader.name()) && !taken.contains(reader.name())) {
                taken << reader.name().toString();
                // skipCurrentElement consumes the matching end tag, which the EndElement case then
                // never sees, so depth is lowered here.
                reader.skipCurrentElement();
                --depth;
                // The slice runs from the start tag through the end tag; fields come out in stored
                // order, not in the order of names.
                fields += QStringView(xml).sliced(start, reader.characterOffset() - start);
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
        // Text between elements is its own token, so this also moves start past whitespace before
        // the next tag.
        start = reader.characterOffset();
    }
    return fields;
}

QString Xml(const QDomElement& element) {
    QString text;
    QTextStream stream(&text);
    // An indent of -1 writes the element with no added whitespace or newlines, so each stored
    // question is one line of text.
    element.save(stream, -1);
    return text;
}

// Counts only answer elements inside the first answers child; a question without answers gives 0.
int AnswerCount(const QDomElement& question) {
    int count = 0;
    for (QDomElement a = question.firstChildElement("answers").firstChildElement("answer"); !a.isNull();
         a = a.nextSiblingElement("answer"))
        ++count;
    return count;
}

} // namespace

// The only charset check accepts in a request header, and the one written into every stored
// question and reply header.
const QString TrevaServiceStandIn::Charset = QStringLiteral("utf-8");

// The file name is kept before reading, so saveState writes there from now on. A missing file
// keeps the current questions; a file that cannot be read or parsed, has another root or a
// non-numeric last_treva_id gives false before the questions are touched.
bool TrevaServiceStandIn::keepStateIn(const QString& file) {
    m_stateFile = file;
    QFile stored(file);
    if (!stored.exists())
        return true;
    QDomDocument doc;
    if (!stored.open(QIODevice::ReadOnly) || !doc.setContent(&stored))
        return false;
    const QDomElement root = doc.documentElement();
    bool numeric = false;
    const int lastId = root.attribute("last_treva_id").toInt(&numeric);
    if (root.tagName() != "standin" || !numeric)
        return false;
    // The counter is restored so new questions continue after the stored ids instead of reusing
    // them.
    m_lastTrevaId = lastId;
    m_questions.clear();
    // Indices of the old list no longer hold, so the id lookup is rebuilt on its next use.
    forgetIds();
    for (QDomElement q = root.firstChildElement("question"); !q.isNull();
         q = q.nextSiblingElement("question"))
        m_questions.append(Xml(q));
    return true;
}

// Without a state file nothing is written. The file holds the counter as an attribute and every
// stored question as it stands, the form keepStateIn reads back.
void TrevaServiceStandIn::saveState() const {
    if (m_stateFile.isEmpty())
        return;
    QString xml = "<standin last_treva_id=\"" + QString::number(m_lastTrevaId) + "\">";
    for (const QString& question : m_questions)
        xml += question;
    xml += "</standin>";
    // QSaveFile writes to a temporary file and replaces the state file only on commit; if opening
    // fails, the state is not saved and no error is reported.
    QSaveFile file(m_stateFile);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(xml.toUtf8());
        file.commit();
    }
}

// Parses each stored question in turn until the first whose treva_id matches; an empty id matches
// nothing, and false means none matched.
bool TrevaServiceStandIn::changeQuestion(const QString& trevaId,
                                         const std::function<void(QDomDocument&, QDomElement&)>& change) {
    for (QString& xml : m_questions) {
        QDomDocument doc;
        QDomElement question = Parsed(xml, doc);
        if (trevaId.isEmpty() || Value(question, "treva_id") != trevaId)
            continue;
        // change edits the element within doc, and the result is serialized back in place of the
        // stored text.
        change(doc, question);
        xml = Xml(question);
        // change may alter the treva_id itself, so the id lookup is dropped.
        forgetIds();
        return true;
    }
    return false;
}

// Searches every answer of every question for the first matching reply_id and stores that whole
// question again after change; an empty reply id matches nothing.
bool TrevaServiceStandIn::changeAnswer(const QString& replyId,
                                       const std::function<void(QDomDocument&, QDomElement&)>& change) {
    for (QString& xml : m_questions) {
        QDomDocument doc;
        const QDomElement question = Parsed(xml, doc);
        for (QDomElement a = question.firstChildElement("answers").firstChildElement("answer"); !a.isNull();
             a = a.nextSiblingElement("answer")) {
            if (replyId.isEmpty() || Value(a, "reply_id") != replyId)
                continue;
            change(doc, a);
            xml = Xml(question);
            return true;
        }
    }
    return false;
}

// A later send_questions with exactly this term gets the reason as treva_error instead of an id; a
// second call for the same term replaces the reason.
void TrevaServiceStandIn::refuseQuestion(const QString& term, const QString& reason) {
    m_refusals.insert(term, reason);
}

// A later send_questions leaves a question with this term out of the reply entirely and keeps
// nothing of it; dropping is checked before any refusal.
void TrevaServiceStandIn::dropQuestion(const QString& term) {
    m_dropped.append(term);
}

// Replaces the first stored question whose treva_id equals trevaId, or appends questionXml when
// none does.
void TrevaServiceStandIn::replaceQuestion(const QString& trevaId, const QString& questionXml) {
    for (QString& xml : m_questions) {
        QDomDocument doc;
        if (Value(Parsed(xml, doc), "treva_id") == trevaId) {
            xml = questionXml;
            forgetIds();
            return;
        }
    }
    m_questions.append(questionXml);
}

QString TrevaServiceStandIn::clock() const {
    return m_clock.isEmpty() ? QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss") : m_clock;
}

QString TrevaServiceStandIn::sendQuestionsReply(const QDomDocument& request, const Member& member) {
    // One time for the whole request, so every question sent together gets the same time_asked.
    const QString now = clock();
    // Who the questions go to, as the downloaded questions name it.
    QString individuals;
    QString teams;
    const QDomElement restrictions =
        request.documentElement().firstChildElement("header").firstChildElement("restrictions");
    // Example: restrictions <individual id="3"/><individual id="7"/><team id="2"/> give
    // individuals "#3#7#" and teams "#2#"; any tag other than individual counts as a team.
    for (QDomElement r = restrictions.firstChildElement(); !r.isNull(); r = r.nextSiblingElement()) {
        QString& list = r.tagName() == "individual" ? individuals : teams;
        list += (list.isEmpty() ? "#" : "") + r.attribute("id") + "#";
    }

    QString body;
    const QDomElement requestBody = request.documentElement().firstChildElement("body");
    for (QDomElement q = requestBody.firstChildElement("question"); !q.isNull();
         q = q.nextSiblingElement("question")) {
        const QString term = Value(q, "term");
        // Echoed in every reply entry, refused or not; it is not kept with the stored question,
        // since only child elements are copied.
        const QString pairing = q.attribute("asker_term_id").toHtmlEscaped();
        if (m_dropped.contains(term))
            continue;
        // A refused term gets an empty treva_id and uses no number from the counter.
        if (const auto refusal = m_refusals.constFind(term); refusal != m_refusals.constEnd()) {
            body += "<question><asker_term_id>" + pairing + "</asker_term_id><treva_id/><treva_error>" +
                    refusal->toHtmlEscaped() + "</treva_error></question>";
            continue;
        }
        // Ids continue from the highest handed out so far, including after keepStateIn restored
        // the counter.
        const QString id = QString::number(++m_lastTrevaId);
        // The password appears only in the reply; it is not stored with the question.
        const QString pwd = "pw" + id;

        QDomDocument kept;
        QDomElement question = kept.createElement("question");
        kept.appendChild(question);
        // All the request's fields are copied with their children; the fields set below then
        // overwrite what the request carried.
        for (QDomElement field = q.firstChildElement(); !field.isNull(); field = field.nextSiblingElement())
            question.appendChild(kept.importNode(field, true));
        const auto set = [&](const QString& name, const QString& value) {
            QDomElement old = question.firstChildElement(name);
            QDomElement fresh = kept.createElement(name);
            fresh.appendChild(kept.createTextNode(value));
            if (old.isNull())
                question.appendChild(fresh);
            else
                question.replaceChild(fresh, old);
        };
        set("treva_id", id);
        set("asker_id", member.userId);
        set("asker_name", member.userName);
        set("time_asked", now);
        set("individuals", individuals);
        set("teams", teams);
        set("status", "open");
        set("replies", "0");
        // The texts arrived in the request's charset and are given back in it.
        set("charset", Charset);
        // Appended at the end, so firstOfEachId picks it up without a full rescan.
        m_questions.append(Xml(question));

        body += "<question><asker_term_id>" + pairing + "</asker_term_id><treva_id>" + id +
                "</treva_id><treva_error/><pwd>" + pwd + "</pwd><time_asked>" + now +
                "</time_asked></question>";
    }
    return body;
}

// Scans only questions added since the last call, so retrieve_answers after appends stays cheap;
// when two questions share an id the earlier index wins, and questions without an id are left out.
const QHash<QString, qsizetype>& TrevaServiceStandIn::firstOfEachId() const {
    for (; m_questionsRead < m_questions.size(); ++m_questionsRead) {
        const QString id = ValueOf(m_questions[m_questionsRead], "treva_id");
        if (!id.isEmpty() && !m_firstOfId.contains(id))
            m_firstOfId.insert(id, m_questionsRead);
    }
    return m_firstOfId;
}

// Needed whenever a stored question is replaced or the list rebuilt, since cached indices and ids
// may then be stale.
void TrevaServiceStandIn::forgetIds() {
    m_firstOfId.clear();
    m_questionsRead = 0;
}

QString TrevaServiceStandIn::answersReply(const QDomDocument& request) const {
    // Only these fields are copied from the stored question, so term and context, for instance,
    // are not; any the question lacks are simply absent.
    static const QStringList fields = {"treva_id", "source_lang", "target_lang",       "status",
                                       "grade",    "term_gloss",  "answer_term_gloss", "charset_gloss",
                                       "answers",  "notes"};
    const QHash<QString, qsizetype>& kept = firstOfEachId();
    QString body;
    const QDomElement requestBody = request.documentElement().firstChildElement("body");
    for (QDomElement q = requestBody.firstChildElement("question"); !q.isNull();
         q = q.nextSiblingElement("question")) {
        // Unknown ids are left out, so the reply can hold fewer questions than the request.
        const auto found = kept.constFind(Value(q, "treva_id"));
        if (found == kept.constEnd())
            continue;
        // Each requested id gives one entry, so asking for the same id twice returns it twice.
        body += "<question>" + FieldsOf(m_questions[*found], fields) + "</question>";
    }
    return body;
}

// Lists other members' questions: in update mode the known ids and any asked after the last time,
// otherwise those passing the query's filters; newest first, cut to count.
QString TrevaServiceStandIn::openQuestionsReply(const QDomDocument& request, const Member& member) const {
    const QDomElement query = request.documentElement().firstChildElement("body").firstChildElement("query");
    QList<std::pair<QString, QString>> pairs;
    for (QDomElement p = query.firstChildElement("lang_pairs").firstChildElement("pair"); !p.isNull();
         p = p.nextSiblingElement("pair"))
        pairs.append({p.firstChildElement("source_lang").text(), p.firstChildElement("target_lang").text()});
    QStringList fields;
    for (QDomElement f = query.firstChildElement("fields").firstChildElement("field"); !f.isNull();
         f = f.nextSiblingElement("field"))
        fields << f.text();
    const QString level = query.firstChildElement("level").text();
    const QString status = query.firstChildElement("status").text();
    const QString keyword = query.firstChildElement("keyword").text();
    bool numeric = false;
    const int count = query.firstChildElement("count").text().toInt(&numeric);

    const QDomElement update = query.firstChildElement("update");
    const QString lastTime = update.firstChildElement("last_question_time").text();
    QStringList known;
    for (QDomElement i = update.firstChildElement("ids").firstChildElement("id"); !i.isNull();
         i = i.nextSiblingElement("id"))
        known << i.text();

    QList<std::pair<QString, QString>> found;
    for (const QString& xml : m_questions) {
        QDomDocument doc;
        const QDomElement q = Parsed(xml, doc);
        // Unparsable texts and the member's own questions are never listed.
        if (q.isNull() || Value(q, "asker_id") == member.userId)
            continue;
        const QString asked = Value(q, "time_asked");
        // With an update element none of the filters below apply.
        if (!update.isNull()) {
            // Example: last_question_time "2024-05-14 09:00:00" lists questions asked at 09:05:30
            // and 09:12:00, plus any whose id is in the ids list, however old.
            if (known.contains(Value(q, "treva_id")) || asked > lastTime)
                found.append({asked, xml});
            continue;
        }
        // With no pairs in the query nothing matches, so a query outside update mode must name at
        // least one pair.
        const bool pairMatches = std::any_of(pairs.begin(), pairs.end(), [&q](const auto& pair) {
            return Value(q, "source_lang") == pair.first && Value(q, "target_lang") == pair.second;
        });
        // An empty fields list or level accepts any value.
        if (!pairMatches || (!fields.isEmpty() && !fields.contains(Value(q, "field"))) ||
            (!level.isEmpty() && Value(q, "level") != level))
            continue;
        // Status "0" keeps only questions without answer elements, "1" drops closed ones, and any
        // other value filters nothing.
        if ((status == "0" && AnswerCount(q) > 0) || (status == "1" && Value(q, "status") == "closed"))
            continue;
        // The keyword may appear anywhere in term or context, ignoring case.
        if (!keyword.isEmpty() && !Value(q, "term").contains(keyword, Qt::CaseInsensitive) &&
            !Value(q, "context").contains(keyword, Qt::CaseInsensitive))
            continue;
        found.append({asked, xml});
    }
    // stable_sort keeps questions of the same time in stored order.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    QString body;
    // A missing or non-numeric count lists everything; a count of 0 or less lists nothing.
    for (qsizetype i = 0; i < found.size() && (!numeric || i < count); ++i)
        body += found[i].second;
    return body;
}
