#pragma once

#include <QString>

// Combines, canonicalizes, cracks and creates URLs. The cracked components are kept
// as properties; CreateURL builds a URL from them again. The redirect handling of the
// transport uses CombineUrl; the other members are complete for any caller.
class CWinInet_URL {
public:
    // Scheme numbers of the components.
    enum SchemeNumber {
        SchemePartial = -2,
        SchemeUnknown = -1,
        SchemeDefault = 0,
        SchemeFtp = 1,
        SchemeGopher = 2,
        SchemeHttp = 3,
        SchemeHttps = 4,
        SchemeFile = 5,
        SchemeNews = 6,
        SchemeMailto = 7,
        SchemeSocks = 8,
        SchemeJavascript = 9,
        SchemeVbscript = 10,
        SchemeRes = 11,
    };

    // Style flag: leave unsafe characters as they are.
    static constexpr int ICU_NO_ENCODE = 0x20000000;
    // Style flag: decode escape sequences.
    static constexpr int ICU_DECODE = 0x10000000;

    // The relative URL resolved against the base URL, escaped for the wire (unsafe
    // characters and blanks as escape sequences, existing escapes kept); empty when
    // either is empty or the base is no absolute URL. With ICU_DECODE the result
    // comes with its escapes decoded.
    QString CombineUrl(const QString& strBaseUrl, const QString& strRelativeUrl, int Style) const;

    // The URL in canonical form: unsafe characters and spaces as escape sequences,
    // "." and ".." segments removed; empty for an empty or unparsable URL.
    QString CanonicalizeUrl(const QString& strSourceURL, int Style) const;

    // Fills the properties from the URL's components. An unparsable URL leaves Scheme
    // and Port as they were and each text property at 1024 blanks. Always returns 0.
    short CrackUrl(const QString& strSourceURL);

    // The URL made from the properties; empty when they make no URL.
    QString CreateURL() const;

    void SetExtraInfo(const QString& vData) { m_extraInfo = vData; }
    QString ExtraInfo() const { return m_extraInfo; }
    void SetURLPath(const QString& vData) { m_urlPath = vData; }
    QString URLPath() const { return m_urlPath; }
    void SetPassword(const QString& vData) { m_password = vData; }
    QString Password() const { return m_password; }
    void SetUserName(const QString& vData) { m_userName = vData; }
    QString UserName() const { return m_userName; }
    void SetPort(int vData) { m_port = vData; }
    int Port() const { return m_port; }
    // The host name (the member keeps its historical spelling).
    void SetHostHame(const QString& vData) { m_hostName = vData; }
    QString HostHame() const { return m_hostName; }
    void SetScheme(int vData) { m_scheme = vData; }
    int Scheme() const { return m_scheme; }

private:
    int m_scheme = 0;
    QString m_hostName;
    int m_port = 0;
    QString m_userName;
    QString m_password;
    QString m_urlPath;
    QString m_extraInfo;
};
