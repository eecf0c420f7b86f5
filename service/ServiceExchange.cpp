#include "service/ServiceExchange.h"

#include "common/Base64Coding.h"
#include "common/DOM_XML_parser.h"
#include "common/MessageBoxUnicode.h"
#include "common/TextElements.h"
#include "common/Unicode.h"
#include "common/Variables.h"
#include "common/XmlWriter.h"
#include "platform/PageText.h"
#include "platform/UnbrokenRuns.h"
#include "service/RequestDocuments.h"
#include "service/ServiceConfig.h"
#include "transport/Connecting.h"
#include "transport/ConnectionRequests.h"
#include "transport/Http.h"
#include "transport/Internet.h"
#include "transport/RAS.h"
#include "transport/ZLib.h"

#include <QUrl>

#include <algorithm>
#include <utility>

namespace ServiceExchange {

namespace {

QString Text(const QString& key) {
    return TextElements::GetText(TextElements::CurrentMenuLanguage(), "Dialog_MorvTreva", key);
}

QString Title(int kind) {
    return TextElements::GetMsgBoxTitle(kind, TextElements::CurrentMenuLanguage());
}

// How many FailureToldByCaller live: while one does, the caller tells a failure itself.
int toldByCaller = 0;

// Shows a failure of the round trip in a box of `style` under the title of `titleKind`; while its
// caller tells it (FailureToldByCaller), leaves it whole in `MessageText` instead.
void ShowFailure(const QString& message, int style, int titleKind) {
    if (toldByCaller > 0) {
        TextElements::MessageText() = message;
        return;
    }
    MessageBoxUnicode::MsgBoxW(message, style, Title(titleKind));
}

bool IsByteText(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}

// The forms in which a text of a server may repeat the member's password, longest first: as it is,
// as markup escapes it, as an address carries it. Error pages repeat the address they were asked
// for, and scripts their query; the query is packed, but a script's error may quote it unpacked.
QStringList PasswordForms() {
    const QString password = RequestDocuments::StoredPassword();
    if (password.isEmpty())
        return {};
    QStringList forms = {password, password.toHtmlEscaped(),
                         QString::fromLatin1(QUrl::toPercentEncoding(password))};
    forms.removeDuplicates();
    std::sort(forms.begin(), forms.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    return forms;
}

// A text of the server with the request's query and the member's password cut out: error pages
// of proxies and servers like to repeat the address they were asked for, and the query carries
// the member's login.
QString WithoutSecrets(QString text, const ConnectionRequest& record, const QStringList& passwordForms) {
    const QString query = record.PostData.mid(record.PostData.indexOf('=') + 1);
    if (!query.isEmpty()) {
        const QString escaped = QString::fromLatin1(QUrl::toPercentEncoding(query));
        text.replace(query, "...").replace(escaped, "...", Qt::CaseInsensitive);
    }
    for (const QString& form : passwordForms)
        text.replace(form, "...", form.contains(u'%') ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return text;
}

QString WithoutSecrets(const QString& text, const ConnectionRequest& record) {
    return WithoutSecrets(text, record, PasswordForms());
}

// What is told of a text: at most so many characters of its start, and whether it goes on.
struct Part {
    QString text;
    bool goesOn = false;
};

// At most `limit` characters of `text`'s start, a character of two halves kept whole.
Part Cut(Part part, qsizetype limit) {
    if (part.text.size() <= limit)
        return part;
    qsizetype end = limit;
    if (end > 0 && part.text.at(end - 1).isHighSurrogate())
        --end;
    part.text.truncate(end);
    part.goesOn = true;
    return part;
}

// The part of `read` that FirstPartOfText tells, at most `limit` characters: `read` is the start
// of a text that goes on when `more`.
Part FirstPart(QStringView read, bool page, bool more, qsizetype limit) {
    if (!page) {
        // The service's own text is shown as it stands, as far as it is told.
        return Cut({read.toString(), more}, limit);
    }
    QString told;
    told.reserve(limit + 1);
    // Blanks are run together: one line break where a run holds one, else one blank.
    bool blanks = false;
    bool lineBreak = false;
    const auto startsAt = [&read](qsizetype at, QStringView what) {
        return read.mid(at, what.size()).compare(what, Qt::CaseInsensitive) == 0;
    };
    // Past the closing tag of an element whose content is no text (a script, a style) from `at`;
    // the end where it has none.
    const auto pastClosing = [&](qsizetype at, QStringView name) {
        for (qsizetype end = read.indexOf(u"</", at); end >= 0; end = read.indexOf(u"</", end + 2)) {
            if (startsAt(end + 2, name)) {
                const qsizetype close = read.indexOf(u'>', end);
                return close < 0 ? read.size() : close + 1;
            }
        }
        return read.size();
    };
    qsizetype i = 0;
    while (i < read.size() && told.size() < limit) {
        const QChar c = read.at(i);
        if (c == u'<' && startsAt(i, u"<!--")) {
            const qsizetype end = read.indexOf(u"-->", i + 4);
            i = end < 0 ? read.size() : end + 3;
            blanks = true;
            continue;
        }
        if (c == u'<' && i + 1 < read.size()) {
            const QChar next = read.at(i + 1);
            if (next.isLetter() || next == u'/' || next == u'!' || next == u'?') {
                const bool script = startsAt(i, u"<script");
                const bool style = startsAt(i, u"<style");
                const qsizetype end = read.indexOf(u'>', i);
                i = end < 0 ? read.size() : end + 1;
                if (script || style)
                    i = pastClosing(i, script ? u"script" : u"style");
                blanks = true;
                continue;
            }
        }
        // A control character is no text of a page: the bytes of one that is no text at all (packed
        // or binary) are told without them.
        if (c.isSpace() || c.unicode() < 0x20 || c.unicode() == 0x7F) {
            blanks = true;
            lineBreak = lineBreak || c == u'\n' || c == u'\r';
            ++i;
            continue;
        }
        if (blanks && !told.isEmpty())
            told += lineBreak ? u'\n' : u' ';
        blanks = false;
        lineBreak = false;
        told += c;
        ++i;
    }
    return Cut({told, i < read.size() || more}, limit);
}

QString WithEllipsis(const Part& part) {
    return part.goesOn ? part.text + QChar(0x2026) : part.text;
}

// What is told of a server's text: its markup stripped where it is a page, else as it stands.
enum class Told { Page, ServiceText };

// The first part of a server's text as a message tells it (FirstPartOfText), the request's query
// and the member's password cut out; a text of the service is decoded first (DecodeServiceText),
// and a page, which either road brings as bytes, as a browser reads it (PageText). Only the text's
// start is read: an occurrence of a secret that begins in it ends in it. A secret is cut out of what
// is read and again of what is told, where the markup stripped or the blanks run together may have
// joined it; one that begins in the part told is cut out whole.
QString ToldText(const QString& text, const ConnectionRequest& record, Told told) {
    const QStringList passwordForms = PasswordForms();
    const qsizetype query = record.PostData.size() - record.PostData.indexOf('=') - 1;
    const qsizetype password = passwordForms.isEmpty() ? 0 : passwordForms.front().size();
    // Percent-encoded, the query may take three times its length.
    const qsizetype window = MaxReadText + 3 * query + password;
    QString start = text.left(window);
    if (told == Told::ServiceText)
        start = DecodeServiceText(start);
    else
        start = PageText(start.toLatin1(), record.Result.ContentType.toLatin1());
    start = WithoutSecrets(start, record, passwordForms);
    Part part = FirstPart(QStringView(start).left(MaxReadText), told == Told::Page,
                          start.size() > MaxReadText || text.size() > window, MaxToldText + password);
    part.text = WithoutSecrets(part.text, record, passwordForms);
    return WithEllipsis(Cut(part, MaxToldText));
}

// Fails the service record with `key` (code 2); the status the transport names (where it names
// one) and the first part of what the server sent are shown with it only when the service record
// is alone in the table.
void FailService(ConnectionRequest& record, const QString& key, bool single, QString transportError = {}) {
    QString& message = TextElements::MessageText();
    message = Text(key);
    record.Result.ErrorText = message;
    if (!single)
        return;
    QString description = ToldText(record.Result.Response, record, Told::Page);
    // A status line is the server's text too.
    if (!transportError.isEmpty())
        description = WithoutSecrets(transportError, record) +
                      (description.isEmpty() ? QString() : "\r\r" + description);
    ShowFailure(message + "\r\r" + description, 16, TextElements::TitleError);
}

} // namespace

QString FirstPartOfText(const QString& text, bool page) {
    return WithEllipsis(
        FirstPart(QStringView(text).left(MaxReadText), page, text.size() > MaxReadText, MaxToldText));
}

QString EncodeRequest(const QString& xml) {
    return QString::fromLatin1(Base64Coding::Base64Encode(
        ZLib::CompressString(Unicode::ToUTF8(DOM_XML_parser::EncodeInvalidXMLChars(xml)))));
}

QString DecodeReply(QString response, const QString& extension, QString* notWhole) {
    // The transport hands over the body with one character per byte (Latin-1); the decoded
    // reply becomes a byte text of the program (one ANSI character per byte).
    if (!IsByteText(response))
        return response;
    if (extension == "xml")
        return Unicode::ByteTextToUnicode(std::move(response));
    const QByteArray body = response.toLatin1();
    if (extension == "gzip") {
        try {
            return Unicode::AnsiToUnicode(ZLib::UncompressString(body));
        } catch (const ZLib::Error& error) {
            // Told as the transport tells a body it could not unpack whole.
            if (notWhole && !body.isEmpty())
                *notWhole = Http::UnpackingFailure(error.number() == ZLib::ErrorPastBound);
            return response;
        }
    }
    return Unicode::AnsiToUnicode(Base64Coding::Base64Decode(body));
}

QString DecodeServiceText(const QString& text) {
    return Unicode::DecodeText(QString(), QString(), text, QStringLiteral("utf-8"));
}

QString ScriptExtension(const QString& baseURL) {
    const qsizetype dot = baseURL.lastIndexOf('.');
    return dot < 0 ? baseURL.toLower() : baseURL.mid(dot + 1).toLower();
}

bool NamesTls(const QString& server) {
    return server.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

QString ServiceBaseURL(ServiceWindow& window) {
    QString& path = window.TrevaPathMember();
    const QString selector = window.ServerSelectorText();
    // A member who chose TLS keeps it on every server he may choose.
    const QString scheme = NamesTls(window.TrevaServerMember()) ? "https://" : "http://";
    if (window.DevModeOn() && selector != ServiceConfig::RemoteControlEntry) {
        const QString word = selector.toLower();
        QString host;
        if (word.isEmpty())
            host = Internet::ServiceWebHost();
        else if (word == ServiceConfig::DeveloperEntry)
            host = ServiceConfig::DeveloperHost;
        else
            host = word + "." + ServiceConfig::ServiceDomain;
        path = ServiceConfig::DefaultScriptPath;
        return scheme + host + "/" + path;
    }
    QString& server = window.TrevaServerMember();
    if (server.isEmpty())
        server = Internet::ServiceWebHost();
    if (path.isEmpty())
        path = ServiceConfig::DefaultScriptPath;
    const bool withScheme =
        NamesTls(server) || server.startsWith(QLatin1String("http://"), Qt::CaseInsensitive);
    return (withScheme ? server : scheme + server) + "/" + path;
}

bool LoginCheck(const ServiceWindow& window) {
    if (!window.LoginNameText().isEmpty() && !window.PasswordText().isEmpty())
        return true;
    MessageBoxUnicode::MsgBoxW(Text("EnterLoginID"), 48, Title(TextElements::TitleInfo));
    return false;
}

namespace {

bool requestLeft = false;
bool loginRefused = false;
// The last run was ended by the time-out, which the transport left to the round trip to tell.
bool runTimedOut = false;
// The kind of the request prepared last ("send_answers", "search", ...): what a request that left
// without a reply may have done at the service.
QString requestKind;

// The request's own kind, from the header the program built: a text it holds, whatever its
// characters, is read as any other.
QString KindOf(const QDomDocument& request) {
    return DOM_XML_parser::GetXMLValue(request.documentElement(), QStringLiteral("header/type"),
                                       DOM_XML_parser::ReadElementOnly);
}

// What a request of `kind` that left without a reply may already have done at the service, and
// what to do about it. For a request that only asks, that nothing changed here, and that trying
// again may help where `retryHelps`; nothing where the run goes on (`alone` false): its caller
// tells what it stored of the other records.
// The words that tell what a request of `kind` that changes something at the service may already
// have done there; empty for a request that only asks.
QString MayBeThereKey(const QString& kind) {
    static const std::pair<const char*, const char*> told[] = {
        {"send_answers", "AnswersMayBeThere"}, {"send_questions", "QuestionsMayBeThere"},
        {"send_review", "ReviewMayBeThere"},   {"send_rebuttal", "RebuttalMayBeThere"},
        {"send_info", "InfoMayBeThere"},       {"request_info", "InfoMayBeThere"},
        {"send_grade", "GradeMayBeThere"},     {"send_addendum", "AddendumMayBeThere"},
    };
    for (const auto& [sent, key] : told)
        if (kind == QLatin1String(sent))
            return QLatin1String(key);
    return {};
}

QString MayBeAtService(const QString& kind, bool alone, bool retryHelps) {
    if (const QString key = MayBeThereKey(kind); !key.isEmpty())
        return Text(key);
    if (!alone)
        return {};
    return Text(retryHelps ? "NothingChangedTryAgain" : "NothingChanged");
}

// Tells, in the member's words, that a request left and what came back tells nothing of what the
// service did with it (`key`): what a request of its kind may already have done there, and the
// cause. The box is shown only where `shown`, where the run ends with it; `MessageText` holds the
// text either way.
void TellMayBeTaken(const QString& key, const QString& cause, bool shown, bool retryHelps = true) {
    QString& message = TextElements::MessageText();
    message = Text(key);
    if (const QString mayBe = MayBeAtService(requestKind, shown && toldByCaller == 0, retryHelps);
        !mayBe.isEmpty())
        message += "\r\r" + mayBe;
    if (!cause.isEmpty())
        message += "\r\r" + Text("Cause") + "\r" + cause;
    if (shown)
        ShowFailure(message, 16, TextElements::TitleError);
}

} // namespace

bool PrepareMorvConnection(ServiceWindow& window, const QDomDocument& request, const QString& /*mode*/,
                           bool httpCompress) {
    // The record is added before any test: callers count on the service record being
    // element 1 even when the preparation is refused.
    AppendConnectionRequest();
    requestKind = KindOf(request);
    if (!LoginCheck(window))
        return false;
    const QString baseURL = ServiceBaseURL(window);
    QString content = request.isNull() ? QString() : XmlWriter::Text(request);
    if (content.isEmpty()) {
        MessageBoxUnicode::MsgBoxW(Text("NoXML"), 16, Title(TextElements::TitleError));
        return false;
    }
    try {
        content = EncodeRequest(content);
    } catch (const ZLib::Error& error) {
        MessageBoxUnicode::MsgBoxW(error.description(), 16, Title(TextElements::TitleError));
        return false;
    }

    ConnectionRequest& record = ConnectionRequests().last();
    record.Name = ServiceConfig::ServiceRequestName;
    record.PostData = "xml_request=" + content;
    record.URL = baseURL + "?" + record.PostData;
    record.BaseURL = baseURL;
    record.IsPost = false;
    // The transport never sends a request to the service again by itself: one whose reply did not
    // come whole may still be carried out there, and the round trip tells it so.
    record.AtMostOnce = true;
    record.AcceptGzip = httpCompress;
    Internet::TakeProxySettings(record);
    return true;
}

Outcome OutcomeOf(const ConnectionRequest& record) {
    const ConnectionResult& result = record.Result;
    // The service may have taken the request once its bytes were written to a connection, whatever
    // came back; a connection refused, or never made, took nothing.
    if (!result.RequestSent)
        return Outcome::NeverLeft;
    // Only the service's own reply tells what it did with the request. A page in its place (a
    // server's or a gateway's error, any 5xx, no valid status line) says nothing of that: the script
    // may have done its work and failed after it. Only a status that refuses the request itself
    // (4xx: not found, not allowed, a proxy that wants its login) says it was not carried out.
    const bool requestRefused = result.Status >= 400 && result.Status < 500;
    if (result.Response.isEmpty() || result.Incomplete || (result.ErrorPage && !requestRefused))
        return Outcome::NoWholeReply;
    return Outcome::Replied;
}

bool Connect(ServiceWindow& window) {
    requestLeft = false;
    runTimedOut = false;
    if (!RAS::EnsureOnline(window.OwnerWindow(), &window, toldByCaller == 0))
        return false;
    // The time-out is told with what became of the request, in one box.
    runTimedOut = Connecting::Run(&window, window.OwnerWindow(), Connecting::TimeOutTold::ByCaller);
    requestLeft =
        ConnectionRequestsUpperBound() >= 1 && OutcomeOf(ConnectionRequests()[1]) != Outcome::NeverLeft;
    return true;
}

bool LastRequestLeft() {
    return requestLeft;
}

bool LastRequestMayBeTaken() {
    return requestLeft && !loginRefused;
}

ReplyCheck CheckReply(QString& response, const QString& extension, QDomDocument& reply) {
    ReplyCheck check;
    // A script that answers in plain XML sends a reply that looks like a page to the tests below.
    const bool plainXmlReply = extension == "xml" && response.startsWith("<?xml");
    if (!plainXmlReply) {
        const QString head = response.left(100);
        if (response.startsWith('<') && head.contains('>')) {
            check.code = ServiceFailed;
            check.failureKey = QStringLiteral("ConnectionFailed");
            return check;
        }
        if (head.toLower().contains("error")) {
            check.code = ServiceFailed;
            check.failureKey = QStringLiteral("PHPError");
            return check;
        }
    }

    response = DecodeReply(std::move(response), extension, &check.notWhole);
    if (!check.notWhole.isEmpty()) {
        check.code = ServiceFailed;
        return check;
    }

    if (response.startsWith("<?xml")) {
        response = DOM_XML_parser::EncodeInvalidXMLChars(response);
        QString text = response;
        check.parseError = DOM_XML_parser::LoadXMLString(text, reply, &check.pastBound);
        if (!check.parseError.isEmpty()) {
            reply = QDomDocument();
            check.code = ReplyNotWellFormed;
        }
        return check;
    }
    check.code = response.contains(u"authentication error", Qt::CaseInsensitive) ? AuthenticationFailed
                                                                                 : ServiceFailed;
    return check;
}

namespace {

// Tells that the service record's request left and its reply did not come whole (OutcomeOf), in one
// box where `shown`.
void TellNoWholeReply(ConnectionRequest& service, bool single, bool anyResponse, int& errorCode) {
    // What came in place of the reply, as its cause: the transport's words (a gateway's status
    // line is the server's text, which callers may tell from the record too), and the first part
    // of a gateway's page.
    service.Result.ErrorText = WithoutSecrets(service.Result.ErrorText, service);
    QString cause = service.Result.ErrorText;
    if (service.Result.ErrorPage) {
        // Beside other records the message is part of the search's log, whose lines are its
        // paragraphs: there the page is one field of its line.
        QString page = ToldText(service.Result.Response, service, Told::Page);
        if (!single)
            page = ShownText::FieldLine(page);
        if (!page.isEmpty())
            cause += (cause.isEmpty() ? QString() : QStringLiteral("\r\r")) + page;
    }
    TellMayBeTaken(QStringLiteral("SentNoReply"), cause, single || !anyResponse);
    errorCode = anyResponse ? ServiceFailed : NoResponse;
}

} // namespace

void RetrieveConnectionResults(ServiceWindow& window, QDomDocument& reply, int& errorCode) {
    QList<ConnectionRequest>& table = ConnectionRequests();
    const int upperBound = ConnectionRequestsUpperBound();
    const bool single = upperBound <= 1;
    // What is told of the service record is this run's alone.
    TextElements::MessageText().clear();

    bool anyResponse = false;
    for (int i = 1; i <= upperBound && !anyResponse; ++i)
        anyResponse = !table[i].Result.Response.isEmpty();
    // Beside other records the time-out is told as the transport tells it; where nothing came at
    // all, the box below tells it as its cause.
    if (!single && runTimedOut && anyResponse)
        Connecting::TellTimeOut();
    // A connection the transport refused for safety is told by its cause, beside other records
    // too: trying again cannot mend an untrusted certificate, a server without TLS or a refused
    // redirect.
    if (upperBound >= 1 && table[1].Result.Refused && table[1].Result.Response.isEmpty()) {
        ConnectionRequest& service = table[1];
        QString& message = TextElements::MessageText();
        message = Text("ConnectionRefused") + "\r\r" + WithoutSecrets(service.Result.ErrorText, service);
        // A redirect refused after the request left: the service may have carried it out.
        if (OutcomeOf(service) != Outcome::NeverLeft) {
            message = Text("SentNoReply") + "\r\r" + message;
            if (const QString mayBe = MayBeAtService(requestKind, toldByCaller == 0, false); !mayBe.isEmpty())
                message += "\r\r" + mayBe;
        }
        ShowFailure(message, 16, TextElements::TitleError);
        errorCode = anyResponse ? ServiceFailed : NoResponse;
        return;
    }
    const Outcome outcome = upperBound >= 1 ? OutcomeOf(table[1]) : Outcome::NeverLeft;
    if (!anyResponse && outcome == Outcome::NeverLeft) {
        // A request that never left was not carried out; a failed connection has its cause.
        const ConnectionRequest* service = upperBound >= 1 ? &table[1] : nullptr;
        const bool failed = service != nullptr && !service->Result.ErrorText.isEmpty();
        QString message = Text(failed ? "NoConnection" : "NoResponse");
        if (failed)
            message += "\r\r" + Text("Cause") + "\r" + WithoutSecrets(service->Result.ErrorText, *service);
        ShowFailure(message, 16, TextElements::TitleError);
        errorCode = NoResponse;
        return;
    }
    if (outcome == Outcome::NoWholeReply) {
        TellNoWholeReply(table[1], single, anyResponse, errorCode);
        return;
    }

    ConnectionRequest& record = table[1];
    // Only a success is a reply: with any other status, or none, the body is a server's or a
    // proxy's page, whatever it looks like (plain text, or XML under an ".xml" script).
    if (record.Result.ErrorPage) {
        FailService(record, QStringLiteral("ConnectionFailed"), single, record.Result.ErrorText);
        errorCode = ServiceFailed;
        return;
    }
    QString& response = record.Result.Response;
    const ReplyCheck check = CheckReply(response, ScriptExtension(record.BaseURL), reply);
    if (!check.notWhole.isEmpty()) {
        // The script's packing, undone only now, is read as the transport's: what could not be
        // unpacked whole did not come whole, which the record now says to every reader; nothing of
        // its packed bytes is read.
        record.Result.Incomplete = true;
        record.Result.ErrorText = check.notWhole;
        record.Result.Response.clear();
        if (OutcomeOf(record) == Outcome::NoWholeReply) {
            TellNoWholeReply(record, single, anyResponse, errorCode);
            return;
        }
    }
    if (!check.failureKey.isEmpty()) {
        // A page or a script's error in place of the service's reply says nothing of what the
        // service did with a request that changes something there: the script may have done its
        // work and failed after it. It is told as a reply that did not come whole, by what came.
        if (!MayBeThereKey(requestKind).isEmpty()) {
            record.Result.ErrorText = ToldText(response, record, Told::Page);
            TellMayBeTaken(QStringLiteral("SentNoReply"), record.Result.ErrorText, single || !anyResponse);
        } else {
            FailService(record, check.failureKey, single);
        }
        errorCode = ServiceFailed;
        return;
    }
    if (check.code == ReplyLoaded)
        return;
    if (check.code == ReplyNotWellFormed) {
        // A reply that cannot be read tells nothing of what the service did with the request; one
        // past a bound of the program is refused again however often it comes.
        TellMayBeTaken(QStringLiteral("ReplyUnreadable"), DOM_XML_parser::InMembersWords(check.parseError),
                       single || !anyResponse, !check.pastBound);
        errorCode = ReplyNotWellFormed;
        return;
    }

    // The service's message is its own text, shown as it stands: its first part.
    record.Result.ErrorText = ToldText(response, record, Told::ServiceText);
    QString& message = TextElements::MessageText();
    errorCode = check.code;
    if (errorCode == AuthenticationFailed) {
        message = Text("AuthenticationError");
    } else {
        // Beside other records the service's words are one field of a line of the search's log.
        message = Text("MorvErrorMessage") + "\r\r" +
                  (single ? record.Result.ErrorText : ShownText::FieldLine(record.Result.ErrorText));
    }
    if (!single || toldByCaller > 0)
        return;

    if (errorCode == AuthenticationFailed) {
        window.ShowSettingsPage();
        AskToRegister(message);
        return;
    }
    ShowFailure(message, 48, TextElements::TitleQuestion);
}

void AskToRegister(const QString& text) {
    const int answer = MessageBoxUnicode::MsgBoxW(text, 291, Title(TextElements::TitleQuestion));
    MessageBoxUnicode::SetMessageAnswer(qint16(answer));
    if (answer == MessageBoxUnicode::IdYes)
        Internet::OpenURL("http://" + Internet::ServiceWebHost() + "/?" + ServiceConfig::RegistrationQuery);
}

QDomDocument ConnectToMorv(ServiceWindow& window, const QDomDocument& request, const QString& mode,
                           bool httpCompress) {
    ResizeConnectionRequests(0);
    requestLeft = false;
    loginRefused = false;
    QDomDocument reply;
    if (!PrepareMorvConnection(window, request, mode, httpCompress) || !Connect(window))
        return reply;
    int errorCode = ReplyLoaded;
    RetrieveConnectionResults(window, reply, errorCode);
    // A refused login is the service's answer to the whole request: it took nothing of it.
    loginRefused = errorCode == AuthenticationFailed;
    return errorCode == ReplyLoaded ? reply : QDomDocument();
}

FailureToldByCaller::FailureToldByCaller() {
    ++toldByCaller;
}

FailureToldByCaller::~FailureToldByCaller() {
    --toldByCaller;
}

void CheckForCriticalChar(const QString& text) {
    for (const QChar c : text) {
        const ushort code = c.unicode();
        if (code <= 8 || (code >= 14 && code <= 31))
            MessageBoxUnicode::MsgBoxW(int(code), 0, QString());
    }
}

} // namespace ServiceExchange
