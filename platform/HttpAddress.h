#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

class QHostAddress;
class QNetworkReply;
class QObject;

// The one reading of an address that reaches the network. The browser control stands below the
// transport, and both fetch what this reading names: scheme, host and port are read here once,
// and every road (the socket transport, the browser control, downloads, the update, the proxy
// setting, a host a reply names) connects to what was read, never to another parser's idea of
// the same text.
namespace Http {

// Where a request goes: scheme, host and port read once from its address, for every check of
// the address and for the connection alike.
struct Address {
    // False when the address names no host the transport may reach: a scheme other than
    // http and https, a scheme without "//" ("https:host"), user information before the host
    // ("https://user@host"), no host at all, a host that is neither a name nor an IP address,
    // or a port that is no number from 1 to 65535. Such an address is never fetched.
    bool valid = false;
    bool tls = false; // "https://", in any case
    // A name of letters, digits, "-", "_" and "." (a name in another script included), or an IP
    // address; an IPv6 address in its brackets ("[::1]").
    QString host;
    int port = 80;           // the address's port, or the scheme's
    bool defaultPort = true; // the port is the scheme's
    QString target;          // path and query, "/" at least; the fragment is never sent
};
// An address without a scheme ("host:8080/path", "[::1]:8080/path") is read as http.
Address ParseAddress(const QString& url);

// The address as the network access takes it, built from what ParseAddress read: empty for an
// address that is not valid.
QUrl RequestUrl(const Address& address);

// A link as the member's browsers open it, the desktop's and the link browser alike: the text
// trimmed, one beginning with "www." read as an http address; an address that names http or https
// and that ParseAddress reads, as the network access takes it, with its fragment for the page.
// Empty for anything else.
QUrl WebAddress(const QString& text);

// Whether the network access, handed `url`, connects where ParseAddress reads its text: the same
// scheme, host and port, the host compared in the form a name server is asked for ("bücher.de" is
// "xn--bcher-kva.de").
bool ReadsAsParsed(const QUrl& url);

// Whether the network access may follow a redirect from `from` to `to`: only to an address that
// ParseAddress reads as the network access would fetch it, and never from https to http.
bool MayRedirect(const QUrl& from, const QUrl& to);

// Lets `reply`, asked with a user-verified redirect policy from `start`, follow each redirect that
// MayRedirect allows, judging each hop from the one before it (a reply may name its new address
// already); a refused one is handed to `refused` and the reply aborted, so that nothing of it is
// fetched. The check lives as long as `context`.
void GuardRedirects(QNetworkReply* reply, const QObject* context, const QUrl& start,
                    std::function<void(const QUrl&)> refused);

// Whether an address lies on the member's own machine or his own network by its range, where a page
// from elsewhere must reach nothing: loopback, link-local, private and shared ranges, unique-local,
// the unspecified address (which reaches this machine), the broadcast, and an IPv6 form of any of
// them. The addresses of the machine's own interfaces, whatever their range, the program's door
// adds (EngineDoor).
bool OnOwnNetwork(const QHostAddress& address);
// Whether a host as ParseAddress reads it names the member's own machine or network by itself: an
// address on it, or "localhost" and the names below it, which never leave the machine.
bool NamesOwnNetwork(const QString& host);

// A text as the transport writes it on the wire (a proxy's name and password too): each character up
// to U+00FF as its byte; any other, which no such byte carries, as its UTF-8 bytes.
QByteArray WireBytes(const QString& text);

} // namespace Http
