#pragma once

#include <QDomDocument>
#include <QString>

#include "transport/TrevaMainInterface.h"

struct ConnectionRequest;

class QWidget;

// What the service round trip needs of the main window besides what the transport needs.
class ServiceWindow : public TrevaMainInterface {
public:
    // The transport asks for the browser option by the name of the option button, and the window's
    // member of that name is the button itself: the window answers under another name.
    bool OptionButton_InternetExplorer() const final { return InternetExplorerSelected(); }
    virtual bool InternetExplorerSelected() const = 0;

    // The login name and password as typed on the settings page (`TextBox_MorvLoginID`,
    // `TextBox_Password`).
    virtual QString LoginNameText() const = 0;
    virtual QString PasswordText() const = 0;
    // `DevMode` and the text of the server selector `ComboBox_Server`.
    virtual bool DevModeOn() const = 0;
    virtual QString ServerSelectorText() const = 0;
    // `TrevaServer` and `TrevaPath`; the round trip writes its defaults back into them.
    virtual QString& TrevaServerMember() = 0;
    virtual QString& TrevaPathMember() = 0;
    // Switches `MultiPage1` to the page "Settings".
    virtual void ShowSettingsPage() = 0;
    // The window that owns the transport dialog and the dial-up dialog.
    virtual QWidget* OwnerWindow() = 0;
};

// One exchange with the service: the request document is encoded into the query of a GET
// request, the transport runs the request table, and the reply is checked, decoded and loaded.
// When the service request is the only record of the table, every failure is shown to the user
// here; being offline is told by the transport's online test (RAS::EnsureOnline).
//
// The request's query holds the member's login: nothing here writes the URL or the query into a
// message or a log.
namespace ServiceExchange {

// Result of checking a reply.
enum ServiceReplyCode : int {
    ReplyLoaded = 0,
    NoResponse = 1,
    ServiceFailed = 2, // an HTML page, a script error or a message of the service
    ReplyNotWellFormed = 3,
    AuthenticationFailed = 99,
};

// The most characters of a server's own text (an error page, a script's error, a message of the
// service in place of a reply) that a message tells: its first part says what went wrong, and a
// proxy's or a captive portal's page may be megabytes.
inline constexpr qsizetype MaxToldText = 2000;
// How much of such a text is read to tell its first part: a page's markup (a style sheet, a
// script) may take much of its start.
inline constexpr qsizetype MaxReadText = 256 * 1024;

// The first part of a server's text as a message tells it: at most MaxToldText characters, and
// "…" where the text goes on. Of a `page` (HTML, or a script's error that may hold some) the
// markup is stripped: tags, comments, scripts and styles; blanks and control characters are run
// together, one line break where a run held one. Only the text's start is read.
QString FirstPartOfText(const QString& text, bool page);

// The wire form of a request: the control characters that XML 1.0 cannot carry escaped as the
// archives and replies hold them (DOM_XML_parser::EncodeInvalidXMLChars), then UTF-8, then
// CompressedString, then Base64 (not percent-encoded). Every request passes here, so none carries
// a character its reader must refuse. Throws ZLib::Error when compressing fails.
QString EncodeRequest(const QString& xml);

// A reply body decoded by the extension of the script ("gzip": inflated CompressedString;
// "xml": as it is; anything else: Base64). The result has one character per byte. A body that
// cannot be decoded comes back unchanged; where it is the script's packing that could not be
// unpacked whole (cut, damaged, past its bound), `notWhole` receives why, as the transport tells a
// body it could not unpack (Http::UnpackingFailure).
QString DecodeReply(QString response, const QString& extension, QString* notWhole = nullptr);

// A text of the service that no charset field comes with (its message in place of a reply, the
// texts of a reply's header) as Unicode. The reply is loaded with one character per byte, and
// the service writes in the charset that the request's header names, UTF-8.
QString DecodeServiceText(const QString& text);

// What the check of the service record's response found, before any message is shown.
struct ReplyCheck {
    int code = ReplyLoaded;
    // For an HTML page or a script error: the text key of the failure ("ConnectionFailed",
    // "PHPError"); the response is then left undecoded. Empty otherwise.
    QString failureKey;
    // For ReplyNotWellFormed: the parser's "XML error: " text, and whether the reply was refused by
    // a bound of what the program reads or holds (which it meets again however often it comes).
    QString parseError;
    bool pastBound = false;
    // The script's packing could not be unpacked whole: the reply did not come whole, and this is
    // why (a connection error text). Empty otherwise.
    QString notWhole;
};

// Checks the response of the service record and decodes it in place by the script's extension.
// A decoded reply that begins with "<?xml" has its control characters escaped and is loaded into
// `reply` (a null document when it does not parse); any other decoded text is a message of the
// service (AuthenticationFailed when it says "authentication error"). A body the script packed that
// could not be unpacked whole is neither: ServiceFailed with `notWhole`. Shows nothing.
ReplyCheck CheckReply(QString& response, const QString& extension, QDomDocument& reply);

// The lower-case text after the last "." of the script URL.
QString ScriptExtension(const QString& baseURL);

// Whether the server setting names https: the service is then reached over TLS only, the login
// never travelling readable. A setting without scheme is a host reached over plain http.
bool NamesTls(const QString& server);

// The URL of the service script, without query. Writes the default host and path into the
// window's `TrevaServer` and `TrevaPath` where they are empty; the developer selector sets
// `TrevaPath` to the default path.
QString ServiceBaseURL(ServiceWindow& window);

// True when login name and password are both typed; otherwise shows "EnterLoginID".
bool LoginCheck(const ServiceWindow& window);

// Appends the service record to the request table and fills it with the encoded text of `request`,
// the request document the program built, whose header names its kind. False, with a message, when
// the login is missing or the request empty; the appended record then stays empty.
bool PrepareMorvConnection(ServiceWindow& window, const QDomDocument& request, const QString& mode,
                           bool httpCompress);

// Brings the computer online and runs the transport dialog over the request table. False when the
// computer stays offline, which the online test has told.
bool Connect(ServiceWindow& window);

// Checks record 1 of the request table and loads the reply into `reply`. `errorCode` receives
// a ServiceReplyCode and is left as it was when the reply loaded. Messages are shown only when
// the service record is the table's only record, except where nothing came back, "ConnectionRefused"
// with its cause (a connection the transport refused for safety) and the parse failure; beside
// other records the caller tells a service failure or a refused login from `MessageText`. What
// became of the request (OutcomeOf) is told once, in one box: a request whose reply did not come
// whole, or came unreadable, may have been carried out ("SentNoReply", "ReplyUnreadable", with what
// a request of its kind may already have done at the service); one whose connection failed was
// not ("NoConnection"); each with its cause where there is one. Only what changes nothing at the
// service, or never left, is to be tried again. Beside other records a run the time-out ended is
// told in the transport's "TimeOut" box, where the service record's failure is not.
void RetrieveConnectionResults(ServiceWindow& window, QDomDocument& reply, int& errorCode);

// Asks `text`, which ends with the question whether to register at the service (the refused
// login's "AuthenticationError"), Yes/No/Cancel with No as default; Yes opens the service's
// registration page in the browser. The answer goes to `MessageAnswer`.
void AskToRegister(const QString& text);

// The whole round trip of `request` for the service record alone: the reply document, or a null
// document when any step failed (the failure has been shown).
QDomDocument ConnectToMorv(ServiceWindow& window, const QDomDocument& request, const QString& mode,
                           bool httpCompress);

// What became of a request, as its record tells it. Every road that asks reads it here.
enum class Outcome : quint8 {
    // Nothing of it was written to a connection (the computer offline, a connection refused or
    // never made): the service has not taken it, and it may be sent again.
    NeverLeft,
    // It left, and its reply did not come whole: no bytes, cut short, ended by the time-out or the
    // member, or a page in place of the service's reply that does not refuse the request itself
    // (any but a 4xx: a gateway's 502 or 504, a script's 500, a 503, a 524). The service may have
    // taken it, or may still take it.
    NoWholeReply,
    // A whole answer came back (which may still be a failure: a page, a message, a refusal).
    Replied,
};
Outcome OutcomeOf(const ConnectionRequest& record);

// Whether the last round trip wrote its request to a connection: from then on it may have reached
// the service, whether or not a reply came back. Before that (no login, the computer offline, a
// connection refused or never made) nothing left.
bool LastRequestLeft();

// Whether the service may have taken the last round trip's request: it left, and the service did
// not refuse it whole by refusing the login.
bool LastRequestMayBeTaken();

// While one lives, a failure of the round trip of the service record alone is told by its caller:
// no box of the round trip's own opens (none of its failures, the computer offline among them, nor
// the refused login's question), and `MessageText` holds what it would have shown, whole, without
// saying that nothing changed here: the caller tells it in one box with what its run did before
// (the parts of an update that came already).
class FailureToldByCaller {
public:
    FailureToldByCaller();
    ~FailureToldByCaller();
    FailureToldByCaller(const FailureToldByCaller&) = delete;
    FailureToldByCaller& operator=(const FailureToldByCaller&) = delete;
};

// Shows the code of every character 0-8 and 14-31 of the text, one message box each.
void CheckForCriticalChar(const QString& text);

} // namespace ServiceExchange
