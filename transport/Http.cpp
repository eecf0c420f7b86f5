#include "transport/Http.h"

#include <QByteArrayView>
#include <QChar>
#include <QFile>
#include <QLocale>
#include <QUrl>
#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

#include "common/Base64Coding.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "platform/HttpAddress.h"
#include "platform/PackedBody.h"
#include "platform/UnbrokenRuns.h"
#include "platform/WholeFile.h"
#include "platform/Winsock.h"
#include "transport/CWinInet_URL.h"
#include "transport/ConnectionRequests.h"
#include "transport/Internet.h"

namespace Http {

namespace {

// VB's "Path/File access error": a download that cannot be written.
constexpr int ErrorFileAccess = 75;

// A request target holds no blank, control character or non-ASCII character: each is
// escaped, so that nothing taken from a URL can end the request line or add a header.
QString escapeTarget(const QString& target) {
    QString out;
    out.reserve(target.size());
    for (const char byte : WireBytes(target)) {
        const auto b = uchar(byte);
        if (b <= 0x20 || b >= 0x7F)
            out += QStringLiteral("%%1").arg(b, 2, 16, QChar('0')).toUpper();
        else
            out += QChar(b);
    }
    return out;
}

bool startsWithScheme(const QString& url, const QString& scheme) {
    return url.startsWith(scheme, Qt::CaseInsensitive);
}

// The proxy setting read as an address: its server (a name, or an IP address, an IPv6 address with
// or without its brackets) and its port, blanks around either dropped. Anything beyond a host and
// a port (a path, a query, a fragment that would hide the port) leaves it unread.
Address readProxy(const QString& server, const QString& port) {
    QString host = server.trimmed();
    const QString number = port.trimmed();
    const auto beyondHostAndPort = [](const QString& text) {
        return text.contains(u'/') || text.contains(u'?') || text.contains(u'#');
    };
    if (beyondHostAndPort(host) || beyondHostAndPort(number))
        return {};
    if (host.contains(u':') && !host.startsWith(u'['))
        host = u'[' + host + u']';
    return ParseAddress("http://" + host + u':' + number);
}

QString byteText(const QByteArray& bytes) {
    return QString::fromLatin1(bytes);
}

QString errorDescription(TransportError error) {
    switch (error) {
    case ErrorTimeout:
        return StatusText("ErrTimedOut");
    case ErrorCancelled:
        return StatusText("ErrCancelled");
    case ErrorConnectionAborted:
        return StatusText("ErrClosedEarly");
    case ErrorInvalidResponse:
        return StatusText("ErrInvalidResponse");
    case ErrorRedirectFailed:
        return StatusText("ErrRedirectFailed");
    case ErrorInvalidAddress:
        return StatusText("ErrNoWebAddress");
    }
    return {};
}

void setError(ConnectionRequest& request, int number, const QString& description) {
    if (request.Result.ErrorText.isEmpty())
        SetFailure(request.Result, number, description);
}

// The name a download is saved under: the last segment of the URL's path, without
// folders, control, format or line-breaking characters (a name that reverses what follows it, or
// breaks the line that names it, is no name the member can read) or a leading dot, and not too long
// for a file system.
QString downloadFileName(const QString& url) {
    const QString name = QUrl(url, QUrl::TolerantMode).fileName(QUrl::FullyDecoded);
    QString clean;
    for (const char32_t c : name.toUcs4()) {
        switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            continue;
        default:
            break;
        }
        if (c != '/' && c != '\\' && c != ':')
            clean += QString::fromUcs4(&c, 1);
    }
    while (clean.startsWith('.'))
        clean.remove(0, 1);
    clean = clean.trimmed();
    while (clean.toUtf8().size() > 200)
        clean.chop(clean.at(clean.size() - 1).isLowSurrogate() ? 2 : 1);
    return clean.isEmpty() ? QStringLiteral("download") : clean;
}

// Writes the body whole or not at all into "Downloads", beside any earlier file of its name (its
// reader keeps it, KeepDownload); never marks it executable.
void saveDownload(ConnectionRequest& request, const QByteArray& body) {
    QString folder;
    try {
        folder = Internet::GetDownloadsFolder();
    } catch (const Internet::DownloadError& error) {
        setError(request, ErrorFileAccess, error.Description);
        return;
    }
    const QString path = folder + '/' + downloadFileName(request.URL) + QLatin1String(PartialDownload);
    QString error;
    if (!WholeFile::Write(path, body, error)) {
        setError(request, ErrorFileAccess, error);
        return;
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    request.Result.FileName = path;
}

bool isChunked(const QString& headers) {
    return GetHeaderValue(headers, "Transfer-Encoding") == "chunked";
}

// The size of a chunk as its size line tells it, a chunk extension after ";" aside; false where the
// line is no hexadecimal number of at most eight digits.
bool readChunkSize(QByteArrayView line, qint64& size) {
    if (const qsizetype extension = line.indexOf(';'); extension >= 0)
        line.truncate(extension);
    line = line.trimmed();
    bool ok = !line.isEmpty() && line.size() <= 8;
    size = ok ? line.toLongLong(&ok, 16) : 0;
    return ok && size >= 0;
}

// Whether the chunked body of `request` has come whole: its last chunk, and the blank line that
// ends the trailers after it. Walks only the chunks that arrived since it last looked. A size line
// it cannot read leaves the end to the connection, and the decoding tells the damage.
bool chunksWhole(ConnectionRequest& request) {
    // A size line is short: one that has not ended within so many bytes is none.
    constexpr qsizetype MaxSizeLine = 1024;
    if (request.ChunksScanned < 0)
        return false;
    const QByteArrayView received(request.Received);
    const qsizetype start = received.size() - request.BytesReceived;
    qsizetype pos = start + request.ChunksScanned;
    while (true) {
        const QByteArrayView line = received.sliced(pos, qMin(received.size() - pos, MaxSizeLine));
        const qsizetype eol = line.indexOf("\r\n");
        qint64 size = 0;
        if (eol < 0 || !readChunkSize(line.first(eol), size)) {
            if (eol >= 0 || line.size() == MaxSizeLine)
                request.ChunksScanned = -1;
            return false;
        }
        if (size == 0)
            return received.sliced(pos + eol).indexOf("\r\n\r\n") >= 0;
        const qsizetype next = pos + eol + 2 + size;
        if (next + 2 > received.size())
            return false;
        if (received.sliced(next, 2) != "\r\n") {
            request.ChunksScanned = -1;
            return false;
        }
        pos = next + 2;
        request.ChunksScanned = pos - start;
    }
}

bool isRedirect(int status) {
    return status == 300 || status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Points the record at the redirect's target and starts its receive state afresh.
// False when the record stays where it is.
bool FollowRedirect(ConnectionRequest& request, const QByteArray& body) {
    const QString location = GetHeaderValue(request.Result.ResponseHeaders, "Location");
    if (location.isEmpty()) {
        request.Result.Response = byteText(body);
        return false;
    }
    const auto refuse = [&request](const QString& address, const QString& description) {
        request.Result.RefusedRedirect = address;
        request.Result.Refused = true;
        setError(request, ErrorRedirectFailed, description);
        request.Processed = true;
        return false;
    };
    if (++request.RedirectCount > MaxRedirects) {
        setError(
            request, ErrorRedirectFailed,
            StatusText("ErrTooManyRedirects").replace(QStringLiteral("{v1}"), QString::number(MaxRedirects)));
        request.Processed = true;
        return false;
    }
    const QString base = startsWithScheme(request.URL, "http://") || startsWithScheme(request.URL, "https://")
                             ? request.URL
                             : "http://" + request.URL;
    const QString target = CWinInet_URL().CombineUrl(base, location, CWinInet_URL::ICU_NO_ENCODE);
    // Read as the next request will read it: what passes here is where that request goes. A
    // redirect names its scheme or takes the record's: "ftp:21" is no host and port to fetch.
    const Address address = ParseAddress(target);
    if (!address.valid || !(startsWithScheme(target, "http://") || startsWithScheme(target, "https://")))
        return refuse(target.isEmpty() ? location : target, StatusText("ErrRedirectNoAddress"));
    // What went over TLS never goes on in the clear: the login in a service request's query, the
    // cookies and the page would travel readable.
    // The address a server named is a field of the text's line.
    if (request.UseTls && !address.tls)
        return refuse(
            target,
            StatusText("ErrRedirectLeavesTls").replace(QStringLiteral("{v1}"), ShownText::FieldLine(target)));
    if (request.RedirectAllowed && !request.RedirectAllowed(target))
        return refuse(
            target,
            StatusText("ErrRedirectRefused").replace(QStringLiteral("{v1}"), ShownText::FieldLine(target)));
    request.URL = target;
    request.BaseURL = Variables::GetField(target, 1, "?");
    PrepareRequest(request);
    request.Finished = false;
    request.HeaderComplete = false;
    request.ContentLength = 0;
    request.BytesReceived = 0;
    request.Chunked = false;
    request.ChunksScanned = 0;
    request.BodyWhole = false;
    request.Received.clear();
    request.Result.Response.clear();
    request.Result.ResponseHeaders.clear();
    request.Result.ContentLengthText.clear();
    return true;
}

QString authText(const QString& scheme, const char* basicKey, const QString& otherText) {
    if (scheme == "Basic")
        return TextElements::GetText(TextElements::CurrentMenuLanguage(), "Dialog_Connect", basicKey);
    return otherText + "\r\nSorry, this sample does support only for Basic Authentication Scheme.";
}

QString schemeOf(const QString& value) {
    return value.section(' ', 0, 0);
}

// The final answer's status, told once the response is split: an authentication demand by its
// own text, any other status that is no success by its status line. Either way the body is the
// server's (or the proxy's) error page, not the page asked for.
void tellStatus(ConnectionRequest& request) {
    ConnectionResult& result = request.Result;
    const int status = GetStatusCode(result.ResponseHeaders);
    if (status < 100)
        return;
    result.Status = status;
    if (IsSuccess(status))
        return;
    result.ErrorPage = true;
    if (status == 401)
        result.ErrorText =
            authText(GetAuthScheme(result.ResponseHeaders), "AuthForURL",
                     "This resource requires a Digital Authentication Scheme for the user authorization.");
    else if (status == 407)
        result.ErrorText = authText(
            GetProxyAuthScheme(result.ResponseHeaders), "AuthForProxy",
            "The proxy server requires the user authorization using a Digital Authentication Scheme.");
    else
        setError(
            request, status,
            StatusDescription(result.ResponseHeaders.section(QStringLiteral("\r\n"), 0, 0).section(' ', 1)));
}

// The key (group "Dialog_Connect") of a secure connection refused, by its number; none for other
// failures.
const char* secureRefusalKey(int number) {
    switch (number) {
    case Winsock::sckCertificateUntrusted:
        return "ErrCertUntrusted";
    case Winsock::sckCertificateWrongName:
        return "ErrCertWrongName";
    case Winsock::sckCertificateDate:
        return "ErrCertDate";
    case Winsock::sckCertificateRevoked:
        return "ErrCertRevoked";
    case Winsock::sckCertificateInvalid:
        return "ErrCertInvalid";
    case Winsock::sckSecureChannelFailed:
        return "ErrNoSecureChannel";
    case Winsock::sckNoTlsSupport:
        return "ErrNoTlsSupport";
    default:
        return nullptr;
    }
}

// The words the transport has for the failure numbered `number`, or nullptr where it has none.
const char* failureKey(int number) {
    if (const char* key = secureRefusalKey(number))
        return key;
    switch (number) {
    case Winsock::sckConnectionRefused:
        return "ErrConnRefused";
    case Winsock::sckHostNotFound:
        return "ErrHostNotFound";
    case Winsock::sckTimedout:
        return "ErrTimedOut";
    case Winsock::sckConnectionReset:
        return "ErrClosedEarly";
    case Winsock::sckNetworkUnreachable:
    case Winsock::sckAddressNotAvailable:
        return "ErrNetworkUnreachable";
    case Winsock::sckProxyFailed:
        return "ErrProxyFailed";
    default:
        return nullptr;
    }
}

} // namespace

void PrepareRequest(ConnectionRequest& request, const QDateTime& now) {
    if (request.URL.isEmpty())
        return;
    // The one reading of the address: the redirect check reads it the same way.
    const Address origin = ParseAddress(request.URL);
    request.UseTls = origin.tls;
    const auto refuse = [&request] {
        request.Host.clear();
        request.Port = 0;
        request.Path.clear();
        request.RequestText.clear();
    };
    if (!origin.valid)
        return refuse();
    const bool viaProxy = request.UseProxy;
    if (viaProxy) {
        // The proxy is read as every address is. One that names no host and port the connection
        // can go to sends nothing, rather than sending past the proxy the member named.
        const Address proxy = readProxy(request.ProxyServer, request.ProxyPort);
        if (!proxy.valid)
            return refuse();
        request.ProxyServer = proxy.host;
        request.ProxyPort = QString::number(proxy.port);
    }
    // A secure request goes through the proxy's tunnel: the socket is told the proxy
    // and the request inside the tunnel is the origin's, as if direct.
    const bool proxyForm = viaProxy && !request.UseTls;
    const QString hostLine =
        origin.defaultPort ? origin.host : origin.host + ':' + QString::number(origin.port);
    if (proxyForm) {
        request.Host = request.ProxyServer;
        request.Port = request.ProxyPort.toInt();
        request.Path = "http://" + hostLine + origin.target;
    } else {
        request.Host = origin.host;
        request.Port = origin.port;
        request.Path = origin.target;
    }
    request.Path = escapeTarget(request.Path);

    QStringList lines;
    lines << QString(request.IsPost ? "POST" : "GET") + ' ' + request.Path + " HTTP/1.1";
    lines << "Host: " + hostLine;
    // The end of the response is the closed connection, so it is never kept alive.
    lines << "Connection: close";
    // Only the codings the one unpacking reads: a body packed otherwise would be read packed.
    if (request.AcceptGzip)
        lines << QStringLiteral("Accept-Encoding: ") + QString::fromLatin1(PackedBody::AcceptedCodings);
    lines << "Expires: Mon, 26 Jul 1997 05:00:00 GMT";
    lines << "Last-Modified: " + QLocale().toString(now, "ddd, dd MMM yyyy HH:mm:ss") + " GMT";
    lines << "Cache-Control: no-cache, no-store, must-revalidate";
    lines << "Cache-Control: post-check=0, pre-check=0";
    lines << "Pragma: no-cache";
    lines << "Accept: */*";
    lines << "User-Agent: Treva.NET";
    if (!request.UserName.isEmpty() && !request.Password.isEmpty())
        lines << "Authorization: Basic " + EncodeBase64(request.UserName + ':' + request.Password);
    if (proxyForm && !request.ProxyUserName.isEmpty() && !request.ProxyPassword.isEmpty())
        lines << "Proxy-Authorization: Basic " +
                     EncodeBase64(request.ProxyUserName + ':' + request.ProxyPassword);
    if (request.IsPost) {
        lines << "Content-Type: application/x-www-form-urlencoded";
        lines << "Content-Length: " + QString::number(WireBytes(request.Body).size());
    }
    request.RequestText = lines.join("\r\n") + "\r\n\r\n";
    if (request.IsPost)
        request.RequestText += request.Body;
}

std::optional<QNetworkProxy> BrowserProxy(const ConnectionRequest& request) {
    if (!request.UseProxy)
        return QNetworkProxy(QNetworkProxy::NoProxy);
    const Address proxy = readProxy(request.ProxyServer, request.ProxyPort);
    if (!proxy.valid)
        return std::nullopt;
    // The network access takes an IPv6 address without its brackets.
    QString host = proxy.host;
    if (host.startsWith(u'['))
        host = host.mid(1, host.size() - 2);
    return QNetworkProxy(QNetworkProxy::HttpProxy, host, quint16(proxy.port), request.ProxyUserName,
                         request.ProxyPassword);
}

QByteArray RequestBytes(const ConnectionRequest& request) {
    return WireBytes(request.RequestText);
}

QString EncodeBase64(const QString& text) {
    return QString::fromLatin1(Base64Coding::Base64Encode(WireBytes(text)));
}

Reception ReceiveData(ConnectionRequest& request, const QByteArray& data) {
    Reception reception;
    if (data.isEmpty())
        return reception;
    if (qint64(request.Received.size()) + data.size() > qint64(MaxHeaderSize) + MaxBodySize) {
        setError(request, ErrorInvalidResponse, StatusText("ErrResponseTooLarge"));
        request.Result.Incomplete = true;
        reception.keepReceiving = false;
        return reception;
    }
    const bool headerWasComplete = request.HeaderComplete;
    request.Received += data;
    request.BytesReceived += int(data.size());
    if (!headerWasComplete) {
        const qsizetype end = request.Received.indexOf("\r\n\r\n");
        if (end < 0) {
            if (request.Received.size() > MaxHeaderSize) {
                setError(request, ErrorInvalidResponse, StatusText("ErrHeaderTooLarge"));
                reception.keepReceiving = false;
            }
            return reception;
        }
        request.HeaderComplete = true;
        request.BytesReceived = int(request.Received.size() - end - 4);
        const QString headers = byteText(request.Received.left(end + 2));
        request.Chunked = isChunked(headers);
        bool ok = false;
        const qint64 length = GetHeaderValue(headers, "Content-Length").toLongLong(&ok);
        if (ok && length > MaxBodySize) {
            setError(request, ErrorInvalidResponse, StatusText("ErrResponseTooLarge"));
            reception.keepReceiving = false;
            return reception;
        }
        if (ok && length >= 0) {
            request.ContentLength = int(length);
            request.Result.ContentLengthText = QString::number(length);
        }
    } else if (request.ContentLength > 0) {
        reception.progress =
            int(qMin<qint64>(100, qint64(request.BytesReceived) * 100 / request.ContentLength));
    }
    // The chunked coding's end stands before any length a server may announce beside it.
    if (!request.BodyWhole)
        request.BodyWhole = request.Chunked ? chunksWhole(request)
                                            : !request.Result.ContentLengthText.isEmpty() &&
                                                  request.BytesReceived >= request.ContentLength;
    reception.whole = request.BodyWhole;
    return reception;
}

bool GetWinsockResult(ConnectionRequest& request) {
    ConnectionResult& result = request.Result;
    if (request.Received.isEmpty() && !request.Processed && result.ResponseHeaders.isEmpty()) {
        result.Incomplete = true;
        setError(request, ErrorConnectionAborted, StatusText("ErrNoResponse"));
    }
    if (!request.Received.isEmpty() && !request.Processed) {
        const qsizetype end = request.Received.indexOf("\r\n\r\n");
        if (end < 0) {
            setError(request, ErrorInvalidResponse, StatusText("ErrHeaderCut"));
            result.Incomplete = true;
            request.Received.clear();
            request.Processed = true;
            return false;
        }
        result.ResponseHeaders = byteText(request.Received.left(end + 2));
        // The body is the received buffer without its header block: no second copy of
        // a large response.
        QByteArray body = std::exchange(request.Received, QByteArray());
        body.remove(0, end + 4);
        const int status = GetStatusCode(result.ResponseHeaders);
        if (!result.ResponseHeaders.startsWith("HTTP/") || status < 100) {
            setError(request, ErrorInvalidResponse, StatusText("ErrNoStatusLine"));
            result.Response = byteText(body);
            result.ErrorPage = true;
            request.Processed = true;
            return false;
        }
        if (isRedirect(status) && !result.Incomplete) {
            if (FollowRedirect(request, body))
                return true;
            tellStatus(request);
            return false;
        }
        if (isChunked(result.ResponseHeaders)) {
            ChunkedState state = ChunkedState::Complete;
            body = DecodeChunked(body, &state);
            if (state != ChunkedState::Complete) {
                result.Incomplete = true;
                setError(request,
                         state == ChunkedState::Truncated ? ErrorConnectionAborted : ErrorInvalidResponse,
                         state == ChunkedState::Truncated ? errorDescription(ErrorConnectionAborted)
                                                          : StatusText("ErrChunksDamaged"));
            }
        } else if (!result.ContentLengthText.isEmpty() && body.size() < request.ContentLength) {
            result.Incomplete = true;
            setError(request, ErrorConnectionAborted, errorDescription(ErrorConnectionAborted));
        }
        result.ContentType = GetHeaderValue(result.ResponseHeaders, "Content-Type");
        // An error page is never saved as the file asked for.
        const bool toBeSaved =
            request.SaveToFile && !result.Incomplete && IsSuccess(status) &&
            (result.ContentType.startsWith("application/") || result.ContentType.startsWith("image/"));
        // Read as the browser road reads it: the one unpacking, whatever the coding's spelling. A file
        // saved (the program's update) may be as large as a body may be; a page or a reply is read
        // whole into the program's texts and documents.
        const PackedBody::Unpacked unpacked =
            PackedBody::Unpack(body, GetHeaderValue(result.ResponseHeaders, "Content-Encoding").toLatin1(),
                               toBeSaved ? qsizetype(MaxBodySize) : PackedBody::MaxUnpackedSize);
        if (unpacked != PackedBody::Unpacked::Whole) {
            // A body that could not be unpacked whole is a response that did not come whole: nothing
            // of it is read. The record says why, unless the server's status or the cut says what
            // failed before.
            result.Incomplete = true;
            if (IsSuccess(status) && result.ErrorText.isEmpty())
                SetFailure(result, ErrorInvalidResponse,
                           UnpackingDescription(unpacked == PackedBody::Unpacked::PastBound));
        }
        result.Response = byteText(body);
        if (toBeSaved && !result.Incomplete)
            saveDownload(request, body);
        request.Processed = true;
    }
    tellStatus(request);
    return false;
}

bool IsSuccess(int status) {
    return status >= 200 && status <= 299;
}

QString StatusDescription(const QString& status) {
    // The server's words are a field of the text's line.
    return StatusText("StatusInsteadOfPage")
        .replace(QStringLiteral("{v1}"), ShownText::FieldLine(status.trimmed()));
}

QString StatusText(const char* key) {
    // The logs that carry them speak the interface language.
    return TextElements::GetText(TextElements::CurrentMenuLanguage(), QStringLiteral("Dialog_Connect"),
                                 QLatin1String(key));
}

int GetStatusCode(const QString& headers) {
    const int blank = headers.indexOf(' ');
    if (blank < 0)
        return 0;
    const QString digits = headers.mid(blank + 1, 3);
    if (digits.size() != 3 || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); }))
        return 0;
    return digits.toInt();
}

QString GetHeaderValue(const QString& headers, const QString& name) {
    // The first line is the status line and never a header.
    qsizetype lineStart = headers.indexOf("\r\n");
    while (lineStart >= 0) {
        lineStart += 2;
        qsizetype lineEnd = headers.indexOf("\r\n", lineStart);
        if (lineEnd < 0)
            lineEnd = headers.size();
        const QStringView line = QStringView(headers).mid(lineStart, lineEnd - lineStart);
        if (line.size() > name.size() && line.at(name.size()) == ':' &&
            line.left(name.size()).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(name.size() + 1).trimmed().toString();
        lineStart = lineEnd < headers.size() ? lineEnd : -1;
    }
    return {};
}

QString GetAuthScheme(const QString& headers) {
    return schemeOf(GetHeaderValue(headers, "WWW-Authenticate"));
}

QString GetProxyAuthScheme(const QString& headers) {
    return schemeOf(GetHeaderValue(headers, "Proxy-Authenticate"));
}

QByteArray DecodeChunked(const QByteArray& body, ChunkedState* state) {
    ChunkedState found = ChunkedState::Truncated;
    QByteArray out;
    qsizetype pos = 0;
    while (true) {
        const qsizetype eol = body.indexOf("\r\n", pos);
        if (eol < 0)
            break;
        qint64 size = 0;
        if (!readChunkSize(QByteArrayView(body).sliced(pos, eol - pos), size) ||
            out.size() + size > MaxBodySize) {
            found = ChunkedState::Malformed;
            break;
        }
        if (size == 0) {
            found = ChunkedState::Complete;
            break;
        }
        const qsizetype dataStart = eol + 2;
        out += body.mid(dataStart, size);
        if (dataStart + size > body.size())
            break;
        pos = dataStart + size;
        if (body.size() - pos < 2)
            break;
        if (body.mid(pos, 2) != "\r\n") {
            found = ChunkedState::Malformed;
            break;
        }
        pos += 2;
    }
    if (state)
        *state = found;
    return out;
}

bool IsSecureRefusal(int number) {
    return secureRefusalKey(number) != nullptr;
}

bool HasOwnWords(int number) {
    return failureKey(number) != nullptr;
}

QString FailureDescription(int number, const QString& host) {
    const char* key = failureKey(number);
    return StatusText(key != nullptr ? key : "ErrPageNotLoaded")
        .replace(QStringLiteral("{v1}"), ShownText::FieldLine(host));
}

QString UnpackingFailure(bool pastBound) {
    return ConnErrorText(ErrorInvalidResponse, UnpackingDescription(pastBound));
}

QString UnpackingDescription(bool pastBound) {
    return pastBound ? StatusText("ErrUnpacksTooLarge")
                           .replace(QStringLiteral("{v1}"),
                                    QString::number(PackedBody::MaxUnpackedSize / (1024 * 1024)))
                     : StatusText("ErrNotUnpacked");
}

QString ConnErrorText(int number, const QString& description) {
    return TextElements::GetText(TextElements::CurrentMenuLanguage(), "Dialog_Connect", "ConnError")
        .replace("{v1}", QString::number(number))
        .replace("{v2}", description);
}

QString KeepDownload(const QString& partFile, QString& error) {
    error.clear();
    const QLatin1String partial(PartialDownload);
    if (!partFile.endsWith(partial)) {
        error = ConnErrorText(ErrorFileAccess, partFile);
        return {};
    }
    const QString path = partFile.chopped(partial.size());
    // Renamed over an earlier file of that name at once: it is there whole, old or new.
    if (std::rename(QFile::encodeName(partFile).constData(), QFile::encodeName(path).constData()) != 0) {
        error = ConnErrorText(ErrorFileAccess, qt_error_string(errno));
        return {};
    }
    WholeFile::SyncFolder(path);
    return path;
}

void SetFailure(ConnectionResult& result, int number, const QString& description) {
    result.ErrorText = ConnErrorText(number, description);
    result.Cause = description;
}

void MarkIncomplete(ConnectionRequest& request, TransportError error) {
    // A body that arrived whole is complete even if the peer never closed.
    if (request.BodyWhole)
        return;
    request.Result.Incomplete = true;
    setError(request, error, errorDescription(error));
}

} // namespace Http
