#pragma once

#include <QByteArray>
#include <QString>

struct ConnectionRequest;

// What a scraper takes a page to be when it arrives as bytes without a META charset:
// UTF-8, or the code page of the query's languages.
enum class CharsetDefault { ByLanguages, Utf8 };

// A fetched result page as it really reached the program: the body bytes of a socket
// fetch, not yet decoded, or the text that an embedded browser handed over.
struct FetchedPage {
    enum class Form { Bytes, Text };

    Form form = Form::Bytes;
    QByteArray bytes; // Form::Bytes
    QString text;     // Form::Text

    static FetchedPage FromBytes(const QByteArray& bytes);
    static FetchedPage FromText(const QString& text);
    // The page of a finished request record: text when the transport fetched it
    // through a browser, else the bytes of its response; empty when the server answered
    // with an error page.
    static FetchedPage FromRecord(const ConnectionRequest& record);

    bool isEmpty() const { return form == Form::Bytes ? bytes.isEmpty() : text.isEmpty(); }
    bool isText() const { return form == Form::Text; }

    // The charset that the page declares in a META tag, lower-cased; "" when none.
    QString declaredCharset() const;

    // The page as Unicode, decoded exactly once: a text page as it is; bytes by
    // `charset` when it names a code page the program knows, otherwise as UTF-8 when
    // they are valid UTF-8, else by the code page of the two languages (by the charset
    // detector when both are empty).
    QString decoded(const QString& charset, const QString& firstLanguage,
                    const QString& secondLanguage) const;

    // The page as Unicode the way a scraper opens it: by the charset it declares, else
    // by the scraper's default.
    QString opened(CharsetDefault charsetDefault, const QString& firstLanguage,
                   const QString& secondLanguage) const;
};
