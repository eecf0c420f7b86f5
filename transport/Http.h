#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QNetworkProxy>
#include <QString>

#include <optional>

struct ConnectionRequest;
struct ConnectionResult;

// The transport's HTTP/1.1 layer (the reading of an address, Http::ParseAddress, lies with the
// browser control below it): writes the raw request of a socket record of the
// request table, collects the arriving bytes, and splits and decodes the response
// once the connection has ended (redirects, chunked transfer coding, gzip content
// coding, downloads, authentication demands). Plain functions on one record, so the
// transport dialog only moves bytes between them and its sockets.
namespace Http {

// Largest response header block and largest response body accepted. A response
// beyond either ends its request with an error text instead of exhausting memory.
inline constexpr int MaxHeaderSize = 256 * 1024;
inline constexpr int MaxBodySize = 64 * 1024 * 1024;

// Redirects followed for one record before it ends with an error text.
inline constexpr int MaxRedirects = 10;

// Sets Host, Port, UseTls, Path and RequestText of the record from its URL (as ParseAddress
// reads it), its proxy fields and its credentials. Nothing happens when the URL is empty; an
// address that is not valid, or (with UseProxy on) a proxy whose server and port ParseAddress does
// not read as a host and a port, empty ones too, leaves Host, Path and RequestText empty. The proxy fields
// then hold the host and the port as read. `now` is the time written into the "Last-Modified" line.
void PrepareRequest(ConnectionRequest& request, const QDateTime& now = QDateTime::currentDateTime());

// The proxy the browser control fetches the record through, read as PrepareRequest reads it: no
// proxy when the record's UseProxy is off, and no value when its server and port name no host and
// port that can be reached (nothing is then sent).
std::optional<QNetworkProxy> BrowserProxy(const ConnectionRequest& request);

// The bytes that go over the wire for the record's request text and body.
QByteArray RequestBytes(const ConnectionRequest& request);

// Standard Base64 of the text's characters taken as bytes.
QString EncodeBase64(const QString& text);

// Outcome of one arrival of data.
struct Reception {
    // False when the response broke a limit; the record then has its error text and
    // the caller ends the connection and finishes the record.
    bool keepReceiving = true;
    // Value for the record's progress bar (0 to 100), or -1 to leave it.
    int progress = -1;
    // The body has come whole (ConnectionRequest::BodyWhole): the caller ends the
    // connection and finishes the record, as if the server had closed it.
    bool whole = false;
};

// Appends arrived bytes to the record, finds the end of the header block, the
// announced Content-Length or the chunked coding, counts the body bytes and tells
// when the body has come whole.
Reception ReceiveData(ConnectionRequest& request, const QByteArray& data);

// Splits and decodes the record's response once the connection has ended. Returns
// true when the response was a redirect that the record now follows: its URL, its
// request and its receive state start afresh, and the caller connects it again.
bool GetWinsockResult(ConnectionRequest& request);

// The status code of a header block: the three digits after the status line's first
// blank, 0 when there are none.
int GetStatusCode(const QString& headers);

// Whether a final answer's status brings the page asked for (2xx). Any other status makes the
// fetch a failed one, whose body is an error page (ConnectionResult::ErrorPage).
bool IsSuccess(int status);

// The error description of a failed status: `status` is its code and reason ("502 Bad Gateway").
QString StatusDescription(const QString& status);
// A transport failure's description from the text table group "Dialog_Connect" (`key`), in the
// interface language.
QString StatusText(const char* key);

// The value of the first header line of that name (names compared without case, as
// HTTP wants), without surrounding blanks; empty when there is none.
QString GetHeaderValue(const QString& headers, const QString& name);

// The authentication scheme that the site ("WWW-Authenticate") or the proxy
// ("Proxy-Authenticate") demands: the value up to its first blank.
QString GetAuthScheme(const QString& headers);
QString GetProxyAuthScheme(const QString& headers);

// What DecodeChunked found.
enum class ChunkedState {
    Complete,  // the zero-size chunk arrived
    Truncated, // the data ended before the zero-size chunk
    Malformed, // a size line is not a hexadecimal number, or a chunk is too large
};

// The body without the chunked transfer coding; trailers after the zero-size chunk
// are dropped. A truncated or malformed body gives the chunks decoded so far.
QByteArray DecodeChunked(const QByteArray& body, ChunkedState* state = nullptr);

// The localized connection error text ("ConnError") with the error's number and description.
QString ConnErrorText(int number, const QString& description);
// Tells in `result` the failure numbered `number`: `ErrorText` its ConnErrorText, `Cause` its
// `description` alone.
void SetFailure(ConnectionResult& result, int number, const QString& description);

// A download (a record's SaveToFile) is saved under its own name with this after it
// (ConnectionResult::FileName): an earlier file of its own name stays as it was until its reader has
// found the download as offered and keeps it (KeepDownload).
inline constexpr char PartialDownload[] = ".part";
// Puts the download saved as `partFile` in place under its own name, replacing an earlier file of
// that name. Where it lies now; empty when it could not be moved, with why in `error` (as the
// transport tells a download it could not write) and the download left where it was.
QString KeepDownload(const QString& partFile, QString& error);

// A body that came packed and could not be unpacked whole, as both roads of the transport tell it
// (a connection error text): it unpacks past PackedBody::MaxUnpackedSize (`pastBound`), or its
// packed data end early or are damaged. Such a response did not come whole.
QString UnpackingFailure(bool pastBound);
// Why such a body did not come whole, in the member's words.
QString UnpackingDescription(bool pastBound);

// Whether the failure numbered `number` (Winsock::ErrorNumber) is a secure connection refused,
// which trying again cannot mend.
bool IsSecureRefusal(int number);
// What a connection to `host` that failed with the program's `number` (Winsock::ErrorNumber) failed
// for, in the interface language: a secure refusal by its cause, a connection refused, a host no name
// server knows, a time-out, a proxy that failed; "The page could not be loaded." for any other.
QString FailureDescription(int number, const QString& host);
// Whether FailureDescription has words of its own for the failure numbered `number`, not only
// "The page could not be loaded.".
bool HasOwnWords(int number);

// Error numbers of the transport's own failures, beside the socket's numbers.
enum TransportError {
    ErrorTimeout = 12002,           // the run was ended by the connection time-out
    ErrorInvalidAddress = 12005,    // the address names no host the transport may reach
    ErrorCancelled = 12017,         // the user closed the transport dialog
    ErrorConnectionAborted = 12030, // the peer closed before the response was complete
    ErrorInvalidResponse = 12152,   // the response is not HTTP, or a limit was broken
    ErrorRedirectFailed =
        12156, // too many redirects, one to no web address, one out of TLS or one the request refused
};

// Gives an abandoned record the error text of `error` and marks its result incomplete,
// keeping what had arrived.
void MarkIncomplete(ConnectionRequest& request, TransportError error);

} // namespace Http
