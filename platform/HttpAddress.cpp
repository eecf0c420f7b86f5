#include "platform/HttpAddress.h"

#include <QHostAddress>
#include <QNetworkReply>
#include <QObject>
#include <QStringView>

#include <algorithm>
#include <optional>

namespace Http {

namespace {

bool isAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool isDigits(QStringView text) {
    return std::all_of(text.begin(), text.end(), isAsciiDigit);
}

// A scheme is a letter followed by letters, digits, "+", "-" and "."; what else stands before a
// colon ("[::1]:8080") is a host.
bool isSchemeText(QStringView text) {
    return !text.isEmpty() && isAsciiLetter(text.front()) &&
           std::all_of(text.begin(), text.end(), [](QChar c) {
               return isAsciiLetter(c) || isAsciiDigit(c) || c == u'+' || c == u'-' || c == u'.';
           });
}

// A host name: letters, digits, "-", "_" and "." (an IPv4 address is one too), and letters,
// digits and marks of other scripts where the name converts to the form a name server is asked
// for. Nothing that another reader of the same text could take for a part of the address.
bool isHostName(QStringView name) {
    bool international = false;
    for (const QChar c : name) {
        if (isAsciiLetter(c) || isAsciiDigit(c) || c == u'-' || c == u'_' || c == u'.')
            continue;
        if (c.unicode() < 0x80 ||
            !(c.isLetterOrNumber() || c.isMark() || c.isHighSurrogate() || c.isLowSurrogate()))
            return false;
        international = true;
    }
    return !name.isEmpty() && (!international || !QUrl::toAce(name.toString()).isEmpty());
}

// An IPv6 address in its brackets, without a zone.
bool isIPv6Literal(QStringView literal) {
    if (literal.size() < 4 || !literal.startsWith(u'[') || !literal.endsWith(u']'))
        return false;
    const QStringView inner = literal.mid(1, literal.size() - 2);
    const bool allowed = std::all_of(inner.begin(), inner.end(), [](QChar c) {
        return isAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F') || c == u':' ||
               c == u'.';
    });
    return allowed && QHostAddress(inner.toString()).protocol() == QAbstractSocket::IPv6Protocol;
}

// A port is a number from 1 to 65535; "0", "99999", "abc" and an empty port are none the
// request could go to.
int readPort(QStringView text) {
    if (text.isEmpty() || text.size() > 5 || !isDigits(text))
        return 0;
    const int port = text.toInt();
    return port <= 65535 ? port : 0;
}

} // namespace

Address ParseAddress(const QString& url) {
    Address address;
    QString rest = url;
    const qsizetype hash = rest.indexOf(u'#');
    if (hash >= 0)
        rest.truncate(hash);
    const auto authorityEnd = [](const QString& text) {
        qsizetype end = text.size();
        for (const QChar stop : {QChar('/'), QChar('?')}) {
            const qsizetype at = text.indexOf(stop);
            if (at >= 0 && at < end)
                end = at;
        }
        return end;
    };
    qsizetype end = authorityEnd(rest);
    const qsizetype colon = rest.indexOf(u':');
    if (colon >= 0 && colon < end && isSchemeText(QStringView(rest).left(colon))) {
        const QStringView scheme = QStringView(rest).left(colon);
        const bool secure = scheme.compare(u"https", Qt::CaseInsensitive) == 0;
        const bool web = secure || scheme.compare(u"http", Qt::CaseInsensitive) == 0;
        if (QStringView(rest).mid(colon + 1).startsWith(u"//")) {
            if (!web)
                return address;
            address.tls = secure;
            rest = rest.mid(colon + 3);
            end = authorityEnd(rest);
        } else if (const QStringView port = QStringView(rest).mid(colon + 1, end - colon - 1);
                   web || port.isEmpty() || !isDigits(port)) {
            // A scheme without "//" ("https:host", "https:@host", "mailto:…", "ftp:/x") names no
            // host: read as a host and a port, the rest would be fetched in the clear from a host
            // it only seems to name.
            return address;
        }
    }
    const QStringView authority = QStringView(rest).left(end);
    address.target = rest.mid(end);
    if (address.target.isEmpty() || address.target.startsWith(u'?'))
        address.target.prepend(u'/');
    // User information before the host is refused: what it seems to name is not where the
    // request goes.
    if (authority.contains(u'@'))
        return address;
    QStringView host = authority;
    std::optional<QStringView> port;
    if (authority.startsWith(u'[')) {
        const qsizetype close = authority.indexOf(u']');
        if (close < 0)
            return address;
        host = authority.left(close + 1);
        const QStringView after = authority.mid(close + 1);
        if (!after.isEmpty()) {
            if (!after.startsWith(u':'))
                return address;
            port = after.mid(1);
        }
        if (!isIPv6Literal(host))
            return address;
    } else {
        const qsizetype portColon = authority.indexOf(u':');
        if (portColon >= 0) {
            host = authority.left(portColon);
            port = authority.mid(portColon + 1);
        }
        if (!isHostName(host))
            return address;
    }
    const int defaultPort = address.tls ? 443 : 80;
    address.port = port ? readPort(*port) : defaultPort;
    if (address.port == 0)
        return address;
    address.host = host.toString();
    address.defaultPort = address.port == defaultPort;
    address.valid = true;
    return address;
}

QUrl RequestUrl(const Address& address) {
    if (!address.valid)
        return {};
    QUrl url;
    url.setScheme(address.tls ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(address.host, QUrl::StrictMode);
    if (!address.defaultPort)
        url.setPort(address.port);
    const qsizetype question = address.target.indexOf(u'?');
    url.setPath(address.target.left(question < 0 ? address.target.size() : question), QUrl::TolerantMode);
    if (question >= 0)
        url.setQuery(address.target.mid(question + 1), QUrl::TolerantMode);
    return url.isValid() && !url.host().isEmpty() ? url : QUrl();
}

QUrl WebAddress(const QString& text) {
    QString link = text.trimmed();
    if (link.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        link.prepend(QStringLiteral("http://"));
    // A text without a scheme is no link a browser follows, though ParseAddress reads it as http.
    if (!link.startsWith(QLatin1String("http:"), Qt::CaseInsensitive) &&
        !link.startsWith(QLatin1String("https:"), Qt::CaseInsensitive))
        return {};
    QUrl url = RequestUrl(ParseAddress(link));
    if (const qsizetype hash = link.indexOf(u'#'); hash >= 0 && !url.isEmpty())
        url.setFragment(link.mid(hash + 1), QUrl::TolerantMode);
    return url;
}

bool ReadsAsParsed(const QUrl& url) {
    const QUrl read = RequestUrl(ParseAddress(url.toString(QUrl::FullyEncoded)));
    const int defaultPort = read.scheme() == QLatin1String("https") ? 443 : 80;
    return !read.isEmpty() && read.scheme().compare(url.scheme(), Qt::CaseInsensitive) == 0 &&
           read.host(QUrl::FullyEncoded).compare(url.host(QUrl::FullyEncoded), Qt::CaseInsensitive) == 0 &&
           read.port(defaultPort) == url.port(defaultPort);
}

bool MayRedirect(const QUrl& from, const QUrl& to) {
    return ReadsAsParsed(to) && (from.scheme().compare(u"https", Qt::CaseInsensitive) != 0 ||
                                 to.scheme().compare(u"https", Qt::CaseInsensitive) == 0);
}

bool OnOwnNetwork(const QHostAddress& address) {
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    if (mapped) {
        const auto in = [v4](quint32 network, int bits) {
            return (v4 >> (32 - bits)) == (network >> (32 - bits));
        };
        return in(0x00000000, 8) ||  // 0.0.0.0/8: this host
               in(0x0A000000, 8) ||  // 10/8
               in(0x64400000, 10) || // 100.64/10: shared by a provider's network
               in(0x7F000000, 8) ||  // 127/8
               in(0xA9FE0000, 16) || // 169.254/16
               in(0xAC100000, 12) || // 172.16/12
               in(0xC0A80000, 16) || // 192.168/16
               v4 == 0xFFFFFFFF;
    }
    if (address.protocol() != QAbstractSocket::IPv6Protocol)
        return false;
    return address.isLoopback() || address == QHostAddress(QHostAddress::AnyIPv6) || address.isLinkLocal() ||
           address.isSiteLocal() || address.isUniqueLocalUnicast();
}

bool NamesOwnNetwork(const QString& host) {
    QString name = host.toLower();
    if (name.startsWith(u'[') && name.endsWith(u']'))
        name = name.mid(1, name.size() - 2);
    if (const QHostAddress number(name); !number.isNull())
        return OnOwnNetwork(number);
    while (name.endsWith(u'.'))
        name.chop(1);
    return name == QLatin1String("localhost") || name.endsWith(QLatin1String(".localhost"));
}

QByteArray WireBytes(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() <= 0xFF) {
            out.append(char(c.unicode()));
        } else {
            const qsizetype n = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            out.append(text.mid(i, n).toUtf8());
            i += n - 1;
        }
    }
    return out;
}

void GuardRedirects(QNetworkReply* reply, const QObject* context, const QUrl& start,
                    std::function<void(const QUrl&)> refused) {
    QObject::connect(reply, &QNetworkReply::redirected, context,
                     [reply, hop = start, refused = std::move(refused)](const QUrl& target) mutable {
                         if (MayRedirect(hop, target)) {
                             hop = target;
                             emit reply->redirectAllowed();
                             return;
                         }
                         refused(target);
                         reply->abort();
                     });
}

} // namespace Http
