#include "lookup/FetchedPage.h"

#include "common/Unicode.h"
#include "lookup/SearchFunctions.h"
#include "transport/ConnectionRequests.h"

#include <QStringDecoder>

FetchedPage FetchedPage::FromBytes(const QByteArray& bytes) {
    FetchedPage page;
    page.form = Form::Bytes;
    page.bytes = bytes;
    return page;
}

FetchedPage FetchedPage::FromText(const QString& text) {
    FetchedPage page;
    page.form = Form::Text;
    page.text = text;
    return page;
}

FetchedPage FetchedPage::FromRecord(const ConnectionRequest& record) {
    // A server's error page is no page of the engine: no scraper reads it as one.
    if (record.Result.ErrorPage)
        return record.UseBrowser ? FromText(QString()) : FromBytes(QByteArray());
    // A socket response keeps one character per byte (see ConnectionResult).
    return record.UseBrowser ? FromText(record.Result.Response)
                             : FromBytes(record.Result.Response.toLatin1());
}

QString FetchedPage::declaredCharset() const {
    // META tags are ASCII, so reading bytes one character each finds them.
    return SearchFunctions::GetPageCharset(isText() ? text : QString::fromLatin1(bytes));
}

QString FetchedPage::decoded(const QString& charset, const QString& firstLanguage,
                             const QString& secondLanguage) const {
    if (isText())
        return text;
    if (bytes.isEmpty())
        return {};
    if (!charset.isEmpty() && Unicode::ResolveCodePage(charset) != 0) {
        const QString converted = Unicode::MultiByteToUnicode(charset, bytes);
        if (!converted.isEmpty())
            return converted;
    }
    if (firstLanguage.isEmpty() && secondLanguage.isEmpty())
        return Unicode::DecodeText(firstLanguage, secondLanguage, bytes, QString()); // the detector guesses
    // A page in UTF-8 is read as UTF-8 wherever its first non-ASCII byte stands.
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString asUtf8 = utf8.decode(bytes);
    if (!utf8.hasError())
        return asUtf8;
    return Unicode::MultiByteToUnicode(Unicode::GetCodePageForLanguagePair(firstLanguage, secondLanguage),
                                       bytes);
}

QString FetchedPage::opened(CharsetDefault charsetDefault, const QString& firstLanguage,
                            const QString& secondLanguage) const {
    if (isText())
        return text;
    QString charset = declaredCharset();
    if (charset.isEmpty() && charsetDefault == CharsetDefault::Utf8)
        charset = QStringLiteral("utf-8");
    return decoded(charset, firstLanguage, secondLanguage);
}
