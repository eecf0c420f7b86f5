#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

class QNetworkAccessManager;
class QNetworkReply;
class QTextBrowser;

// The web browser control that the transport dialog and the browser windows put
// on themselves. It fetches a page with Qt's network access (cookies shared by all
// browsers of the process, redirects, TLS, compressed bodies, the application's
// proxy) and keeps the page as text.
//
// What the page text is: the raw HTML of the response body, decoded to Unicode by
// the character set the server declares (Content-Type header, else a byte-order
// mark, else a <meta> charset), UTF-8 when it is valid UTF-8 and windows-1252
// otherwise. A real browser hands out its own rendering of the page (its DOM
// serialised again), so scrapers get the page as the server wrote it, not as a
// browser would have normalised it. The element 0 of the document is the whole
// text; its body is the <body> element when the page has one, else the whole text
// (a browser puts bare text into an implied body).
//
// A shown browser displays the page as simple rich text; it never runs scripts and
// never loads images, style sheets or frames.
class WebBrowser : public QWidget {
    Q_OBJECT

public:
    // The largest page kept; a larger one (announced or arriving) is abandoned as
    // though no answer had come, so that a hostile server cannot exhaust memory.
    static constexpr qint64 MaxPageSize = 64 * 1024 * 1024;

    explicit WebBrowser(QWidget* parent = nullptr);
    ~WebBrowser() override;

    // The browsers' session (cookies, connections), which the platform's own
    // downloads share with them.
    static QNetworkAccessManager* Network();

    // Settings of the browser's frame; they only record what the program asks.
    bool AddressBar = false;
    bool FullScreen = false;
    bool MenuBar = false;
    bool StatusBar = false;
    bool RegisterAsBrowser = false;
    bool RegisterAsDropTarget = false;

    int Left() const;
    void SetLeft(int left);

    // Starts loading url and returns at once. Post data turns the request into a
    // POST; headers are "Name: value" lines separated by CR LF. flags and
    // targetFrame are accepted for the caller's sake: there are no frames or
    // history here. A previous navigation still running is abandoned.
    void Navigate(const QString& url, int flags = 0, const QString& targetFrame = QString(),
                  const QByteArray& postData = QByteArray(), const QString& headers = QString());
    // Stops a running navigation; the browser is idle afterwards.
    void Stop();
    // True from Navigate until the page (or a failure) has arrived.
    bool Busy() const;
    // The address of the page shown, after redirects.
    QUrl LocationURL() const;
    // False when nothing was loaded, or when the last navigation failed without
    // any answer of the server or with a page above MaxPageSize.
    bool HasDocument() const;

    // The loaded document, empty while none is there.
    QString DocumentOuterHtml() const;
    QString DocumentInnerHtml() const;
    QString BodyOuterHtml() const;
    QString BodyInnerHtml() const;

signals:
    // Emitted once per navigation when the page (or a failure) has arrived.
    void DocumentComplete(const QUrl& url);
    void ProgressChange(qint64 progress, qint64 progressMax);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void onFinished();
    void render();

    QPointer<QNetworkReply> m_reply;
    QTextBrowser* m_view = nullptr;
    QUrl m_location;
    QString m_page;
    bool m_hasDocument = false;
    bool m_rendered = false;
    bool m_tooLarge = false;
};
