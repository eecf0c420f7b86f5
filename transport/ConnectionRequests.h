#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QProgressBar;
class WebBrowser;

// The results of one request, written by the transport dialog `Connecting`.
struct ConnectionResult {
    // Status line and header lines of a socket response, through the CR LF that ends
    // the last header line.
    QString ResponseHeaders;
    // The decoded body of a socket response as a byte text, not yet converted by its
    // character set: one character per byte, the character's code being the byte's
    // value, so that Response.toLatin1() gives back the exact bytes. For a browser
    // request the page text. Empty when nothing arrived.
    QString Response;
    QString ContentType;
    // Empty, or the transport's error text for this request. Callers may overwrite it.
    QString ErrorText;
    // The cause of the transport's failure in the member's words, without its number, where
    // `ErrorText` tells one (Http::SetFailure): what a line of a log names.
    QString Cause;
    // The server (or a proxy) answered with a status that is no success, or without a valid
    // status line: `Response` is its error page, not the page asked for, and `ErrorText` says why. Only a
    // caller that reads its server's error pages itself (the service exchange) looks at such a page.
    bool ErrorPage = false;
    // The status code of the final answer; 0 where none came or it had no valid status line.
    int Status = 0;
    // Full path of the file in "Downloads" that the body was saved to, when the
    // request asked for it.
    QString FileName;
    QString ContentLengthText;
    // The response is not whole: the run was abandoned (time-out, close box) or the
    // peer closed the connection before the body was complete. `Response` keeps what
    // arrived, decoded as far as it goes, and `ErrorText` says why.
    bool Incomplete = false;
    // The address of a redirect that was not followed: the request's rule (`RedirectAllowed`)
    // refused it, it led from https to plain http, or it names no host the transport may reach.
    // Nothing from it was fetched or saved. Empty when none was.
    QString RefusedRedirect;
    // The transport refused the exchange for its safety: an address it may not reach, a redirect
    // it may not follow, a server whose certificate is not trusted, no TLS where TLS was asked.
    // Trying again does not help; `ErrorText` says why.
    bool Refused = false;
    // Bytes of the request were written to a connection: from then on the server may have taken
    // it, whatever comes back. A connection refused or never made took nothing.
    bool RequestSent = false;
};

// One HTTP fetch of the request table. A new record starts with empty texts, false,
// 0 and no object.
struct ConnectionRequest {
    // Written by the caller
    QString Name;     // "Morvane" for the service and the program download, else the engine key
    QString BaseURL;  // the URL up to its first "?" (all of it when it has none)
    QString URL;      // the complete URL
    QString PostData; // the query part (between the first and the second "?")
    QString Body;     // sent after the header block when IsPost is set

    // Written by the dialog for browser fetches
    bool UseBrowser = false;
    bool UseIEApplication = false; // always false in this system
    QPointer<WebBrowser> Browser;
    bool BrowserReady = false; // a browser exists; the socket logic never touches the record
    QString NavURL;
    QByteArray NavPostData;
    int NavFlags = 0;
    QString NavTargetFrame;
    QString NavHeaders;

    // Written by the dialog for socket fetches
    QPointer<QProgressBar> ProgressBar; // valid only while the dialog is open
    int Port = 0;                       // port the socket connects to (proxy's or the URL's)
    QString Host;                       // host the socket connects to (proxy's or the URL's)
    QString RequestText;                // the raw HTTP/1.1 request
    int LocalPort = 0;                  // always 0: the system chooses the local port
    bool Finished = false;

    // Written by the caller
    bool IsPost = false;
    bool AcceptGzip = false;
    bool KeepAlive = false; // not used: every request asks the server to close
    // The request may change something at the server: it leaves at most once, on every road. The
    // socket writes every request once; the browser's network access would send it again by itself
    // where its connection closed before an answer came.
    bool AtMostOnce = false;
    // The body is to be saved as a file in "Downloads" (service "file" mode, program update).
    bool SaveToFile = false;
    QString UserName; // HTTP Basic credentials of the site
    QString Password;
    bool UseProxy = false;
    QString ProxyServer;
    QString ProxyPort;
    QString ProxyUserName;
    QString ProxyPassword;
    float TimeOut = 0; // seconds; a copy of the setting, the dialog reads the setting itself
    // When set, a redirect is followed only to an address this accepts (the complete URL it
    // leads to); any other ends the request with `Result.RefusedRedirect`. Unset, every
    // redirect to a web address is followed.
    std::function<bool(const QString& url)> RedirectAllowed;

    // Written by the dialog while the response arrives
    QString Path;                // request target (path and query, or the full URL through a proxy)
    bool Processed = false;      // the response has been split and decoded
    bool HeaderComplete = false; // the blank line ending the response headers has arrived
    int ContentLength = 0;
    int BytesReceived = 0; // body bytes received so far
    bool Chunked = false;  // the body comes in the chunked transfer coding
    // How far into the body the chunks have been found whole; -1 once a size line could not be read.
    qsizetype ChunksScanned = 0;
    // The body has come whole (its announced length, or its last chunk): the response is complete
    // whether or not the server closes the connection.
    bool BodyWhole = false;
    // The raw bytes of the response as they arrive over the socket; split and decoded
    // into `Result` once the connection has ended.
    QByteArray Received;
    // Redirects followed so far in this run.
    int RedirectCount = 0;
    bool UseTls = false; // the URL is https: the socket speaks TLS to the origin

    ConnectionResult Result;
};

// The process-wide request table. Element 0 stays empty; the requests are elements 1
// to N, where N is the upper bound. A caller empties the table (or sets it to an
// upper bound), fills its records, runs the dialog `Connecting` and reads the results
// from the same records. Lives on the user-interface thread.
QList<ConnectionRequest>& ConnectionRequests();

// The upper bound N: the index of the last request, 0 when the table is empty.
int ConnectionRequestsUpperBound();

// Resizes the table to the elements 0 to upperBound. Kept records keep their
// contents; new ones start empty. ResizeConnectionRequests(0) empties the table.
void ResizeConnectionRequests(int upperBound);

// Appends one empty record and returns it; its index is the new upper bound.
ConnectionRequest& AppendConnectionRequest();
