/*
 * Decodes a page's bytes by trying charset sources in turn and using the first that yields a
 * decoder Qt accepts. Two regex helpers take a charset name from the Content-Type header and from
 * a META tag.
 */
#include "platform/PageText.h"

#include <QByteArrayList>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

QByteArray charsetOfContentType(const QByteArray& contentType) {
    // Captures up to the first character outside letters, digits and _.:-, so "text/html;
    // Charset='UTF-8'" yields UTF-8.
    static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*[\"']?([A-Za-z0-9_.:-]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = charset.match(QString::fromLatin1(contentType));
    return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray();
}

QByteArray charsetOfMeta(const QByteArray& body) {
    // Browsers look for the declaration in the first kilobytes only.
    const QString head = QString::fromLatin1(body.left(4096));
    static const QRegularExpression meta(QStringLiteral("<meta[^>]*charset\\s*=\\s*[\"']?([A-Za-z0-9_.:-]+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = meta.match(head);
    return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray();
}

} // namespace

QString PageText(const QByteArray& body, const QByteArray& contentType) {
    QByteArray charset = charsetOfContentType(contentType);
    if (charset.isEmpty()) {
        // A byte order mark is consulted only when the header names no charset, and then it wins
        // over any META declaration.
        if (const auto bom = QStringConverter::encodingForData(body, QChar::ByteOrderMark))
            return QStringDecoder(*bom).decode(body);
        charset = charsetOfMeta(body);
    }
    // Browsers read these declarations as the Western Windows code page, whose
    // extra characters (the euro sign, typographic quotes) pages rely on.
    static const QByteArrayList westernAliases{"iso-8859-1", "latin1", "us-ascii", "ascii"};
    // The comparison is case-insensitive, so "ISO-8859-1" is replaced too.
    if (westernAliases.contains(charset.toLower()))
        charset = "windows-1252";
    if (!charset.isEmpty()) {
        QStringDecoder declared(charset.constData());
        // A name Qt does not know falls through to the UTF-8 check instead of failing.
        if (declared.isValid())
            return declared.decode(body);
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(body);
    // One invalid sequence anywhere in the body sends the whole body to windows-1252.
    if (!utf8.hasError())
        return text;
    QStringDecoder western("windows-1252");
    // Plain Latin-1 is used only when this Qt build has no windows-1252 codec.
    return western.isValid() ? western.decode(body) : QString::fromLatin1(body);
}
