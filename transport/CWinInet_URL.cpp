/*
 * Implements CWinInet_URL on top of QUrl, using a scheme table that is searched by name or by
 * number. CombineUrl and CanonicalizeUrl parse leniently and format their result through written.
 * CrackUrl parses strictly and stores the pieces in the member fields. CreateURL turns those
 * fields back into text, so a cracked URL can be rebuilt after its properties are edited.
 */
#include "transport/CWinInet_URL.h"

#include <QUrl>

namespace {

// A defaultPort of 0 means the scheme has no default port.
struct SchemeName {
    int number;
    const char* name;
    int defaultPort;
};

// Only these schemes crack or create: any other scheme takes CrackUrl's unparsable path and makes
// CreateURL return empty.
constexpr SchemeName schemes[] = {
    {CWinInet_URL::SchemeFtp, "ftp", 21},
    {CWinInet_URL::SchemeGopher, "gopher", 70},
    {CWinInet_URL::SchemeHttp, "http", 80},
    {CWinInet_URL::SchemeHttps, "https", 443},
    {CWinInet_URL::SchemeFile, "file", 0},
    {CWinInet_URL::SchemeNews, "news", 0},
    {CWinInet_URL::SchemeMailto, "mailto", 0},
    {CWinInet_URL::SchemeSocks, "socks", 1080},
    {CWinInet_URL::SchemeJavascript, "javascript", 0},
    {CWinInet_URL::SchemeVbscript, "vbscript", 0},
    {CWinInet_URL::SchemeRes, "res", 0},
};

// Matches case-insensitively, so "HTTPS" finds the https row; null when no row matches.
const SchemeName* schemeByName(const QString& name) {
    for (const SchemeName& s : schemes)
        if (name.compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

const SchemeName* schemeByNumber(int number) {
    for (const SchemeName& s : schemes)
        if (s.number == number)
            return &s;
    return nullptr;
}

// With ICU_DECODE, every escape of the fully encoded text is decoded as UTF-8; ICU_NO_ENCODE is
// not consulted here.
QString written(const QUrl& url, int style) {
    const QString encoded = url.toString(QUrl::FullyEncoded);
    return (style & CWinInet_URL::ICU_DECODE) ? QUrl::fromPercentEncoding(encoded.toUtf8()) : encoded;
}

} // namespace

QString CWinInet_URL::CombineUrl(const QString& strBaseUrl, const QString& strRelativeUrl, int Style) const {
    if (strBaseUrl.isEmpty() || strRelativeUrl.isEmpty())
        return {};
    const QUrl base(strBaseUrl, QUrl::TolerantMode);
    const QUrl relative(strRelativeUrl, QUrl::TolerantMode);
    // A relative base cannot anchor QUrl::resolved, so it is refused.
    if (!base.isValid() || base.isRelative() || !relative.isValid())
        return {};
    return written(base.resolved(relative), Style);
}

QString CWinInet_URL::CanonicalizeUrl(const QString& strSourceURL, int Style) const {
    if (strSourceURL.isEmpty())
        return {};
    const QUrl url(strSourceURL, QUrl::TolerantMode);
    if (!url.isValid())
        return {};
    // Resolving the URL's own path and query against it removes "." and ".." segments.
    QString reference = url.path(QUrl::FullyEncoded);
    if (url.hasQuery())
        reference += '?' + url.query(QUrl::FullyEncoded);
    QUrl canonical = url.isRelative() || !reference.startsWith('/') ? url : url.resolved(QUrl(reference));
    // resolved takes the fragment of the reference, which has none, so the original fragment is
    // put back; a URL without one ends with none.
    canonical.setFragment(url.fragment(QUrl::FullyEncoded), QUrl::TolerantMode);
    if (!url.hasFragment())
        canonical.setFragment(QString());
    return written(canonical, Style);
}

short CWinInet_URL::CrackUrl(const QString& strSourceURL) {
    const QUrl url(strSourceURL, QUrl::StrictMode);
    const SchemeName* scheme = url.isValid() ? schemeByName(url.scheme()) : nullptr;
    if (!scheme) {
        const QString buffer(1024, ' ');
        m_hostName = m_userName = m_password = m_urlPath = m_extraInfo = buffer;
        return 0;
    }
    m_scheme = scheme->number;
    m_port = url.port(scheme->defaultPort);
    m_hostName = url.host(QUrl::FullyEncoded);
    m_userName = url.userName(QUrl::FullyEncoded);
    m_password = url.password(QUrl::FullyEncoded);
    m_urlPath = url.path(QUrl::FullyEncoded);
    // ExtraInfo holds "?query#fragment", for example "?a=1#top"; CreateURL splits it again at the
    // first '#'.
    m_extraInfo.clear();
    if (url.hasQuery())
        m_extraInfo += '?' + url.query(QUrl::FullyEncoded);
    if (url.hasFragment())
        m_extraInfo += '#' + url.fragment(QUrl::FullyEncoded);
    return 0;
}

QString CWinInet_URL::CreateURL() const {
    const SchemeName* scheme = schemeByNumber(m_scheme);
    if (!scheme)
        return {};
    QUrl url;
    url.setScheme(QLatin1String(scheme->name));
    url.setUserName(m_userName);
    url.setPassword(m_password);
    url.setHost(m_hostName);
    // A port of 0 or the scheme's default is left out of the built URL.
    if (m_port != 0 && m_port != scheme->defaultPort)
        url.setPort(m_port);
    url.setPath(m_urlPath);
    const int hash = m_extraInfo.indexOf('#');
    const QString query = hash >= 0 ? m_extraInfo.left(hash) : m_extraInfo;
    // Text before the '#' becomes the query only when it starts with '?'.
    if (query.startsWith('?'))
        url.setQuery(query.mid(1));
    if (hash >= 0)
        url.setFragment(m_extraInfo.mid(hash + 1));
    if (!url.isValid())
        return {};
    return url.toString(QUrl::FullyEncoded).remove(QChar(0));
}
