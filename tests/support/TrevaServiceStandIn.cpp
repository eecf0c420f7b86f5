#include "tests/support/TrevaServiceStandIn.h"

#include <QUrl>

#include <algorithm>
#include <optional>
#include <zlib.h>

namespace {

QString ElementText(const QDomElement& parent, const QString& name) {
    return parent.firstChildElement(name).text();
}

QString Escaped(const QString& text) {
    return text.toHtmlEscaped();
}

// The Base64 text of the request in "<path>?xml_request=<Base64>[&...]"; none when the target
// carries no request.
std::optional<QByteArray> RequestValue(const QByteArray& target) {
    // Example: "/r.xml?xml_request=QUJD&x=1" gives "QUJD", while "/r.xml?x=1&xml_request=QUJD"
    // gives none, since xml_request must be the first parameter; an empty value is returned as
    // empty, not none.
    const qsizetype question = target.indexOf('?');
    const QByteArray query = question < 0 ? QByteArray() : target.mid(question + 1);
    if (!query.startsWith("xml_request="))
        return std::nullopt;
    // sizeof counts the terminating zero, hence the minus one: the 12 characters of "xml_request="
    // are skipped.
    QByteArray value = query.mid(qsizetype(sizeof("xml_request=") - 1));
    if (const qsizetype amp = value.indexOf('&'); amp >= 0)
        value.truncate(amp);
    return value;
}

} // namespace

// A request whose header type is not among these is refused by check.
const QStringList& TrevaServiceStandIn::RequestKinds() {
    static const QStringList kinds = {
        "search",
        "send_questions",
        "retrieve_answers",
        "retrieve_questions",
        "retrieve_my_questions",
        "retrieve_my_answers",
        "send_answers",
        "send_review",
        "send_rebuttal",
        "send_info",
        "request_info",
        "send_grade",
        "send_addendum",
        "send_version_info",
    };
    return kinds;
}

void TrevaServiceStandIn::addMember(const Member& member) {
    // check compares members in this order by login and password and hands out a pointer into this
    // list.
    m_members.append(member);
}

// The member's id and name always come first; each account field follows only when non-empty.
QString TrevaServiceStandIn::defaultHeaderXml(const Member& member) const {
    QString xml = "<user_id>" + Escaped(member.userId) + "</user_id><user_name>" + Escaped(member.userName) +
                  "</user_name>";
    // These values are escaped as text.
    const auto text = [&xml](const char* element, const QString& value) {
        if (!value.isEmpty())
            xml += QString("<%1>%2</%1>").arg(element, Escaped(value));
    };
    // These values are XML fragments, inserted as they are between the given wrapping tags.
    const auto inner = [&xml](const QString& open, const QString& close, const QString& value) {
        if (!value.isEmpty())
            xml += open + value + close;
    };
    text("is_admin", m_account.isAdmin);
    text("is_mod", m_account.isMod);
    text("banned", m_account.banned);
    text("user_level", m_account.userLevel);
    text("user_max_ques", m_account.maxQuestions);
    text("user_ques_per_day", m_account.questionsPerDay);
    text("message", m_account.message);
    text("message_date", m_account.messageDate);
    text("treva_server", m_account.trevaServer);
    text("treva_path", m_account.trevaPath);
    inner("<new_version>", "</new_version>", m_account.newVersionXml);
    // A member with teams of their own in m_teamsOf gets those; everyone else gets the account's
    // teams.
    inner("<groups><my_teams>", "</my_teams></groups>", m_teamsOf.value(member.userId, m_account.teamsXml));
    inner("<search_engines>", "</search_engines>", m_account.enginesXml);
    return xml;
}

// The same header and body for every request of that kind, whatever it asks; the strings are
// copied into the builder.
void TrevaServiceStandIn::setReply(const QString& kind, const QString& headerXml, const QString& bodyXml) {
    setReplyBuilder(kind, [headerXml, bodyXml](const QDomDocument&, const Member&) {
        return Reply{headerXml, bodyXml};
    });
}

void TrevaServiceStandIn::setReplyBuilder(const QString& kind, ReplyBuilder builder) {
    // A builder takes precedence over the built-in reply for its kind, header included; a second
    // call for the same kind replaces the first.
    m_builders.insert(kind, std::move(builder));
}

void TrevaServiceStandIn::addQuestion(const QString& questionXml) {
    // Stored as given, without parsing or an id; firstOfEachId finds it on its next scan.
    m_questions.append(questionXml);
}

// With answered false lists the questions the query's user asked, with true those the user
// answered.
QString TrevaServiceStandIn::memberQuestions(const QDomDocument& request, bool answered) const {
    const QDomElement query = request.documentElement().firstChildElement("body").firstChildElement("query");
    const QString userId = ElementText(query, "user_id");
    const QString field = query.firstChildElement("fields").firstChildElement("field").text();
    const QDomElement pair = query.firstChildElement("lang_pairs").firstChildElement("pair");
    bool numeric = false;
    // Missing, non-numeric, "0" or "600" all become 500.
    int count = ElementText(query, "count").toInt(&numeric);
    if (!numeric || count <= 0 || count > 500)
        count = 500;
    // A time range applies only when both ends are given, and both ends are inclusive.
    const QString startTime = ElementText(query, "start_time");
    const QString endTime = ElementText(query, "end_time");
    // Newest first; questions of the same time in the order they were added.
    QList<std::pair<QString, QString>> found;
    for (const QString& xml : m_questions) {
        QDomDocument doc;
        if (!doc.setContent(xml))
            continue;
        const QDomElement question = doc.documentElement();
        // time_asked and asker_id may be attributes or elements; the attribute wins.
        const QString asked = question.attribute("time_asked", ElementText(question, "time_asked"));
        if (!startTime.isEmpty() && !endTime.isEmpty() && (asked < startTime || asked > endTime))
            continue;
        bool matches = false;
        if (answered) {
            const QDomElement answers = question.firstChildElement("answers");
            // Any child of answers counts, whatever its tag, when its answerer_id equals the user
            // id.
            for (QDomElement a = answers.firstChildElement(); !a.isNull(); a = a.nextSiblingElement())
                matches = matches || ElementText(a, "answerer_id") == userId;
        } else {
            matches = question.attribute("asker_id", ElementText(question, "asker_id")) == userId;
        }
        // Only the query's first field and first language pair act as filters.
        if (!field.isEmpty() && ElementText(question, "field") != field)
            matches = false;
        if (!pair.isNull() && (ElementText(question, "source_lang") != ElementText(pair, "source_lang") ||
                               ElementText(question, "target_lang") != ElementText(pair, "target_lang")))
            matches = false;
        if (matches)
            found.append({asked, xml});
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    QString body;
    for (qsizetype i = 0; i < found.size() && i < count; ++i)
        body += found[i].second;
    return body;
}

void TrevaServiceStandIn::addSearchMatches(const QString& term, const QString& trevaInnerXml) {
    // A second call for the same term replaces its matches; the XML is placed inside
    // search_results' treva element as is.
    m_searchMatches.insert(term, trevaInnerXml);
}

void TrevaServiceStandIn::refuseSearch(const QString& term, const QString& reason) {
    // A refusal wins over matches for the same term and applies even when the service is not among
    // the searched resources.
    m_searchRefusals.insert(term, reason);
}

QString TrevaServiceStandIn::searchReplyBody(const QDomDocument& request) const {
    const QDomElement root = request.documentElement();
    bool searchesService = false;
    // Matches are given only when a ressource element is named "treva"; without it every term is
    // still reported as searched, with no results.
    const QDomElement params = root.firstChildElement("header").firstChildElement("search_params");
    for (QDomElement r = params.firstChildElement("ressource"); !r.isNull();
         r = r.nextSiblingElement("ressource"))
        searchesService = searchesService || r.attribute("name") == "treva";

    QString body;
    const QDomElement requestBody = root.firstChildElement("body");
    for (QDomElement q = requestBody.firstChildElement("question"); !q.isNull();
         q = q.nextSiblingElement("question")) {
        const QString term = ElementText(q, "term");
        const QString pairing = Escaped(q.attribute("asker_term_id"));
        if (const auto refusal = m_searchRefusals.constFind(term); refusal != m_searchRefusals.constEnd()) {
            body += "<question asker_term_id=\"" + pairing + "\" searched=\"0\"><treva_error>" +
                    Escaped(*refusal) + "</treva_error></question>";
            continue;
        }
        body += "<question asker_term_id=\"" + pairing + "\" searched=\"1\">";
        if (const auto matches = m_searchMatches.constFind(term);
            searchesService && matches != m_searchMatches.constEnd())
            body += "<search_results><treva>" + *matches + "</treva></search_results>";
        body += "</question>";
    }
    return body;
}

void TrevaServiceStandIn::setMisbehaviour(Misbehaviour misbehaviour, const QString& text) {
    // The misbehaviour holds for every following request until set again; the text is used only
    // for ServiceMessage.
    m_misbehaviour = misbehaviour;
    m_message = text;
}

// The output is the input's decimal length, a colon, then the zlib stream, e.g. 5 input bytes give
// "5:" followed by the compressed bytes; a zlib failure gives an empty array.
QByteArray TrevaServiceStandIn::Compress(const QByteArray& bytes) {
    uLongf size = compressBound(uLong(bytes.size()));
    QByteArray out(qsizetype(size), '\0');
    if (compress(reinterpret_cast<Bytef*>(out.data()), &size,
                 reinterpret_cast<const Bytef*>(bytes.constData()), uLong(bytes.size())) != Z_OK)
        return {};
    out.truncate(qsizetype(size));
    return QByteArray::number(bytes.size()) + ':' + out;
}

QByteArray TrevaServiceStandIn::Uncompress(const QByteArray& compressedString, bool* ok) {
    *ok = false;
    const qsizetype colon = compressedString.indexOf(':');
    // A missing colon, or one at the very start, leaves no length.
    if (colon <= 0)
        return {};
    bool numeric = false;
    const qlonglong length = compressedString.left(colon).toLongLong(&numeric);
    // The declared length is capped at 64 MiB before the buffer is allocated.
    if (!numeric || length < 0 || length > 64 * 1024 * 1024)
        return {};
    QByteArray out(qsizetype(length), '\0');
    uLongf size = uLongf(length);
    const QByteArray data = compressedString.mid(colon + 1);
    // The uncompressed size must equal the declared length exactly; a shorter stream fails too.
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                   reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size())) != Z_OK ||
        qlonglong(size) != length)
        return {};
    *ok = true;
    return out;
}

QString TrevaServiceStandIn::DecodeRequestQuery(const QByteArray& base64, bool* ok) {
    *ok = false;
    // The program sends the Base64 text as it is: "+" stands for itself, and a percent sign
    // can only mean that somebody encoded the query.
    if (base64.isEmpty() || base64.contains('%') || base64.contains(' '))
        return {};
    // Any character outside Base64 aborts the decoding instead of being skipped.
    const auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return {};
    const QByteArray utf8 = Uncompress(*decoded, ok);
    return *ok ? QString::fromUtf8(utf8) : QString();
}

QByteArray TrevaServiceStandIn::encodeForPath(const QByteArray& path, const QByteArray& text) const {
    // The extension is what follows the last dot, lower-cased; a path without a dot is taken whole
    // and, like any other extension, gets Base64. Example: a path ending in ".GZIP" gets
    // Compress's length-prefixed form.
    const QByteArray extension = path.mid(path.lastIndexOf('.') + 1).toLower();
    if (extension == "gzip")
        return Compress(text);
    if (extension == "xml")
        return text;
    return text.toBase64();
}

// Checks root and header, type, version "1.2", charset, then login, in that order, and returns the
// first refusal text; an empty result means accepted, with member pointing into the member list.
QString TrevaServiceStandIn::check(const QDomDocument& request, const Member** member) const {
    const QDomElement header = request.documentElement().firstChildElement("header");
    if (request.documentElement().tagName() != "treva" || header.isNull())
        return "Invalid request: no header.";
    if (!RequestKinds().contains(ElementText(header, "type")))
        return "Invalid request: unknown request type.";
    if (ElementText(header, "version") != "1.2")
        return "Invalid request: unsupported request version.";
    if (ElementText(header, "charset") != Charset)
        return "Invalid request: unsupported charset.";
    const QString login = ElementText(header, "morv_username");
    const QString password = ElementText(header, "morv_password");
    for (const Member& m : m_members) {
        // An empty login never matches, even for a member whose login and password are both empty.
        if (m.login == login && m.password == password && !login.isEmpty()) {
            *member = &m;
            return {};
        }
    }
    return "Login failed (authentication error): unknown member name or wrong password.";
}

// One entry per recorded target, in order, including those answered with a misbehaviour; a target
// that cannot be decoded or parsed gives an empty string.
QStringList TrevaServiceStandIn::receivedKinds() const {
    QStringList kinds;
    for (const QByteArray& target : m_targets) {
        bool ok = false;
        const QString xml = DecodeRequestQuery(RequestValue(target).value_or(QByteArray()), &ok);
        QDomDocument request;
        kinds << (ok && request.setContent(xml)
                      ? ElementText(request.documentElement().firstChildElement("header"), "type")
                      : QString());
    }
    return kinds;
}

void TrevaServiceStandIn::serveOn(LoopbackHttpServer& server) {
    server.setHandler([this](const LoopbackHttpServer::Request& request) {
        return handle(request.method, request.target);
    });
}

LoopbackHttpServer::Response TrevaServiceStandIn::handle(const QByteArray& method, const QByteArray& target) {
    // Recorded before anything else, so receivedKinds also sees requests that then fail.
    m_targets.append(target);
    // Cleared so that a failing request does not leave the previous request's text and document in
    // place.
    m_lastRequestXml.clear();
    m_lastRequest = QDomDocument();

    LoopbackHttpServer::Response reply;
    // Every reply, the error page included, carries this content type.
    reply.header("Content-Type", "text/html; charset=" + Charset.toLatin1());
    switch (m_misbehaviour) {
    case Misbehaviour::HtmlErrorPage:
        reply.status = 502;
        // Like many proxies, the page repeats the address it was asked for.
        reply.body = "<html><head><title>502 Bad Gateway</title></head><body><h1>Bad Gateway</h1>"
                     "<p>The proxy server received an invalid response while trying to retrieve "
                     "<a href=\"" +
                     QUrl(QString::fromLatin1(target)).toEncoded() + "\">" + target +
                     "</a>.</p></body></html>";
        return reply;
    // The body is sent as plain text, not encoded according to the path, and no status is set
    // here.
    case Misbehaviour::PhpError:
        reply.body = "\nPHP Fatal error:  Call to undefined function treva_db_open() in "
                     "/srv/treva/xml/treva-request.php on line 42\n";
        return reply;
    // Only the header is set.
    case Misbehaviour::EmptyBody:
        return reply;
    default:
        break;
    }

    const qsizetype question = target.indexOf('?');
    const QByteArray path = target.left(question < 0 ? target.size() : question);
    // Every later answer, refusals included, is encoded according to the path, e.g. Base64 for a
    // path ending in neither .xml nor .gzip.
    auto answer = [&](const QString& text) {
        reply.body = encodeForPath(path, text.toUtf8());
        return reply;
    };

    // ServiceMessage and BrokenXml go through that encoding, unlike the misbehaviours above.
    if (m_misbehaviour == Misbehaviour::ServiceMessage)
        return answer(m_message.isEmpty() ? "The service is closed for maintenance. Please come back later."
                                          : m_message);
    if (m_misbehaviour == Misbehaviour::BrokenXml)
        return answer("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<treva><header><user_id>1</user_id>"
                      "</header><body><question><term>cut off");

    const std::optional<QByteArray> value = RequestValue(target);
    // Only GET with xml_request as the first query parameter is served.
    if (method != "GET" || !value)
        return answer("Invalid request: no xml_request.");
    bool ok = false;
    m_lastRequestXml = DecodeRequestQuery(*value, &ok);
    QString parseError;
    if (!ok || !m_lastRequest.setContent(m_lastRequestXml, &parseError))
        return answer("Invalid request: the request could not be decoded.");

    const Member* member = nullptr;
    // member stays null unless check accepts, and is dereferenced only after this.
    if (const QString refusal = check(m_lastRequest, &member); !refusal.isEmpty())
        return answer(refusal);

    const QString kind = ElementText(m_lastRequest.documentElement().firstChildElement("header"), "type");
    // With holding on, send_answers is kept with its member and the reply is marked to hang;
    // nothing is answered or saved until deliverHeld.
    if (kind == "send_answers" && m_holdAnswers) {
        m_held.append({m_lastRequest, *member});
        reply.hang = true;
        return reply;
    }
    // A builder's reply replaces this default header as well as the body.
    Reply content{defaultHeaderXml(*member), {}};
    if (const auto builder = m_builders.constFind(kind); builder != m_builders.constEnd())
        content = (*builder)(m_lastRequest, *member);
    else if (kind == "search")
        content.bodyXml = searchReplyBody(m_lastRequest);
    else if (kind == "retrieve_my_questions" || kind == "retrieve_my_answers")
        content.bodyXml = memberQuestions(m_lastRequest, kind == "retrieve_my_answers");
    else if (kind == "send_questions")
        content.bodyXml = sendQuestionsReply(m_lastRequest, *member);
    else if (kind == "retrieve_answers")
        content.bodyXml = answersReply(m_lastRequest);
    else if (kind == "retrieve_questions")
        content.bodyXml = openQuestionsReply(m_lastRequest, *member);
    else
        answeringReply(kind, m_lastRequest, *member, content.bodyXml);
    // Saved after every served request of any kind, including ones that change nothing; the
    // refusals and errors above return before this.
    saveState();
    return answer("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<treva><header>" + content.headerXml +
                  "</header><body>" + content.bodyXml + "</body></treva>");
}

void TrevaServiceStandIn::deliverHeld() {
    // std::exchange empties the held list first, so each held request is delivered once; the reply
    // bodies are discarded.
    for (const auto& [request, member] : std::exchange(m_held, {})) {
        QString ignored;
        answeringReply("send_answers", request, member, ignored);
    }
    // One save after all held requests.
    saveState();
}
