#include "platform/WebBrowser.h"

#include "platform/HttpAddress.h"
#include "platform/UnbrokenRuns.h"
#include "platform/Winsock.h"

#include <QCoreApplication>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPixmap>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariant>

#include <algorithm>
#include <initializer_list>

namespace {

QByteArray charsetOfContentType(const QByteArray& contentType) {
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

QString decodePage(const QByteArray& body, const QByteArray& contentType) {
    QByteArray charset = charsetOfContentType(contentType);
    if (charset.isEmpty()) {
        if (const auto bom = QStringConverter::encodingForData(body, QChar::ByteOrderMark))
            return QStringDecoder(*bom).decode(body);
        charset = charsetOfMeta(body);
    }
    // Browsers read these declarations as the Western Windows code page, whose
    // extra characters (the euro sign, typographic quotes) pages rely on.
    static const QByteArrayList westernAliases{"iso-8859-1", "latin1", "us-ascii", "ascii"};
    if (westernAliases.contains(charset.toLower()))
        charset = "windows-1252";
    if (!charset.isEmpty()) {
        QStringDecoder declared(charset.constData());
        if (declared.isValid())
            return declared.decode(body);
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(body);
    if (!utf8.hasError())
        return text;
    QStringDecoder western("windows-1252");
    return western.isValid() ? western.decode(body) : QString::fromLatin1(body);
}

// Position of the first element tag `name` at or after from, or -1. The match
// must be followed by a character that ends a tag name.
qsizetype findTag(const QString& page, const QString& name, qsizetype from) {
    for (qsizetype at = page.indexOf(name, from, Qt::CaseInsensitive); at >= 0;
         at = page.indexOf(name, at + 1, Qt::CaseInsensitive)) {
        const qsizetype after = at + name.size();
        if (after >= page.size())
            return -1;
        const QChar next = page.at(after);
        if (next == u'>' || next == u'/' || next.isSpace())
            return at;
    }
    return -1;
}

struct ElementSpan {
    qsizetype outerStart = -1;
    qsizetype innerStart = -1;
    qsizetype innerEnd = -1;
    qsizetype outerEnd = -1;
    bool found() const { return outerStart >= 0; }
};

// The span of the first element `tag` of the page; a missing end tag makes the
// element run to the end, as a browser closes it there.
ElementSpan findElement(const QString& page, const QString& tag) {
    ElementSpan span;
    const qsizetype open = findTag(page, u'<' + tag, 0);
    if (open < 0)
        return span;
    const qsizetype openEnd = page.indexOf(u'>', open);
    if (openEnd < 0)
        return span;
    span.outerStart = open;
    span.innerStart = openEnd + 1;
    const QString closeTag = "</" + tag;
    const qsizetype close = page.indexOf(closeTag, span.innerStart, Qt::CaseInsensitive);
    if (close < 0) {
        span.innerEnd = span.outerEnd = page.size();
        return span;
    }
    span.innerEnd = close;
    const qsizetype closeEnd = page.indexOf(u'>', close);
    span.outerEnd = closeEnd < 0 ? page.size() : closeEnd + 1;
    return span;
}

// ---- What Qt's rich text can show in time ----

// Qt's rich text takes time for every element of a page and every character it shows, more for
// each level an element stands below others, and lays out what a table holds again for every table
// around it: what stands in n tables is laid out 2^n times. Measured with Qt 6.4: an element takes
// 5 to 30 µs to lay out, 16 characters of text about as much, and 40 ns more for each level above
// it; a dictionary's result of 3,000 rows each holding a small table takes 2 s, 5,000 tables side
// by side 0.5 s, 100 nests of tables 10 deep 4 s, 200 KB of text in tables 8 deep 25 s, and 4,000
// open elements with 20,000 below them 3 s. A page is shown as rich text while what its layout must
// do stays within one budget, counted in elements: every element, whatever its name, and every 16
// characters of text, each as often as it is laid out; and while no element stands deeper than a
// bound. Any other page is shown as its plain text, at once. A dictionary's result of 3,000 rows
// with a table each uses 70% of the budget; pages of text and menus open a few dozen elements at
// once.
constexpr qint64 MaxLayoutWork = 100000;
constexpr qint64 CharactersPerElement = 16;
constexpr int MaxNesting = 256;

bool isOneOf(QStringView name, std::initializer_list<QStringView> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Elements that Qt's rich text never lets hold others.
bool holdsNothing(QStringView name) {
    return isOneOf(name, {u"br", u"hr", u"img", u"meta"});
}

// Elements within a line of text, through which a new paragraph closes the one before.
bool isInline(QStringView name) {
    return isOneOf(name,
                   {u"a",      u"abbr",   u"acronym", u"b",    u"big", u"cite", u"code", u"dfn",   u"em",
                    u"font",   u"i",      u"kbd",     u"nobr", u"q",   u"s",    u"samp", u"small", u"span",
                    u"strike", u"strong", u"sub",     u"sup",  u"tt",  u"u",    u"var"});
}

// The end of an entity ("&...;", up to nine characters without a blank) that begins after `from`,
// or `from` when none does.
qsizetype entityEnd(QStringView text, qsizetype from) {
    for (qsizetype j = from; j < text.size() && j - from < 9; ++j) {
        if (text[j].isSpace())
            break;
        if (text[j] == u';')
            return j + 1;
    }
    return from;
}

// Where a word of a tag ends as Qt's rich text reads it: a word in quotes runs to its closing
// quote, any other to a blank, "=", "<", ">" or "/>". An entity is part of the word whatever it
// holds, a quote or a ">" too. `empty` tells a word of no characters ("" counts as one).
qsizetype wordEnd(QStringView page, qsizetype at, bool* empty = nullptr) {
    const qsizetype size = page.size();
    const qsizetype start = at;
    if (at < size && (page[at] == u'"' || page[at] == u'\'')) {
        const QChar quote = page[at++];
        while (at < size) {
            const QChar c = page[at++];
            if (c == quote)
                break;
            if (c == u'&')
                at = entityEnd(page, at);
        }
        if (empty)
            *empty = at - start <= 2;
        return at;
    }
    while (at < size) {
        const QChar c = page[at];
        if (c == u'>' || c == u'<' || c == u'=' || c.isSpace() ||
            (c == u'/' && at + 1 < size && page[at + 1] == u'>'))
            break;
        at = c == u'&' ? entityEnd(page, at + 1) : at + 1;
    }
    if (empty)
        *empty = at == start;
    return at;
}

// A tag's or an attribute's name as Qt looks it up: lower case, its numeric entities decoded
// ("tab&#108;e" is a table).
QString tagName(QStringView word) {
    QString name;
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (word[i] == u'&' && i + 1 < word.size() && word[i + 1] == u'#') {
            const qsizetype end = entityEnd(word, i + 1) - 1;
            if (end > i + 2) {
                bool ok = false;
                const QStringView digits = word.mid(i + 2, end - i - 2);
                const uint code = digits.startsWith(u'x', Qt::CaseInsensitive) ? digits.mid(1).toUInt(&ok, 16)
                                                                               : digits.toUInt(&ok, 10);
                if (ok && code > 0 && code < 0x10000) {
                    name += QChar(char16_t(code));
                    i = end;
                    continue;
                }
            }
        }
        name += word[i];
    }
    return name.toLower();
}

// Whether an attribute may keep the blanks of what its element holds from breaking lines (Qt lays
// out a line of text kept whole so in time that grows with its square, as a word): the attribute
// "nowrap", or a style that speaks of white space, or that an entity or an escape may hide.
bool keepsLinesWhole(const QString& attribute, QStringView value) {
    return attribute == u"nowrap" ||
           (attribute == u"style" && (value.contains(u"white-space", Qt::CaseInsensitive) ||
                                      value.contains(u'&') || value.contains(u'\\')));
}

// A page as Qt's rich text gets it, and whether it stays within the bounds.
struct ShownPage {
    // The page without what the view never shows: scripts, style sheets and pictures. Qt's rich text
    // reads the elements in scripts and style sheets as any others, and applies every rule of a
    // style sheet to every element, in time that grows with their product; and it lays out a line
    // again for every picture in it (a line of 4,000 pictures takes 10 s).
    QString html;
    bool withinBounds = true;
    UnbrokenRuns::Counter runs;
};

// One pass over the page as it is shown, decoded, so that a declared encoding (UTF-7, UTF-16)
// hides nothing, reading each tag as Qt reads it: every "<" opens a tag, blanks after it included
// ("a < b" opens a "b"); a tag's attributes are read word by word until a "/" or ">", and the tag
// then ends at the next ">" whatever quotes follow; an end tag ends at the next ">" after its name.
// An end tag closes its element and what was left open inside it. As Qt closes them, a new cell or
// row closes the cell or row before it in the same table, with all left open inside it, and a new
// term the term before it in the same list; a new paragraph closes the one before through elements
// of a line only, and a new list item the item it follows directly. Where a page leaves more open
// than that, it is counted as nested, as Qt nests it or deeper. Comments and declarations hold no
// elements and show no text. A run of shown text goes on through tags, even one that ends a line
// (such a page at most breaks its lines anywhere), and through every blank in an element that may
// keep its lines whole.
ShownPage shownPageOf(const QString& text) {
    const QStringView page(text);
    struct Open {
        QString name;
        int blocks = 0;          // elements not of a line, at or below this one
        bool keepsLines = false; // its blanks, or those of an element around it, may break no line
    };
    ShownPage shown;
    QList<Open> stack;                       // innermost last
    QHash<QString, QList<qsizetype>> openAt; // where in the stack each name is open
    int tables = 0;
    // Qt puts cells that stand in no table into one of its own, which lays them out as any other.
    bool cellsOutsideTables = false;
    qint64 work = 0;      // in characters, as often as each is laid out
    qsizetype copied = 0; // the page before this is in the html shown or left out of it
    const auto leaveOut = [&](qsizetype from, qsizetype to) {
        shown.html += page.mid(copied, from - copied);
        copied = to;
    };
    // Lays out `characters` where the page now stands; false once the work is past the budget.
    const auto layOut = [&](qint64 characters) {
        constexpr qint64 budget = MaxLayoutWork * CharactersPerElement;
        const int around = cellsOutsideTables ? std::max(tables, 1) : tables;
        work += around < 32 ? characters << around : budget + 1;
        return work <= budget;
    };
    const auto innermost = [&openAt](std::initializer_list<QStringView> names) {
        qsizetype at = -1;
        for (const QStringView name : names) {
            const auto found = openAt.constFind(name.toString());
            if (found != openAt.cend() && !found->isEmpty())
                at = std::max(at, found->last());
        }
        return at;
    };
    const auto closeDownTo = [&](qsizetype at) {
        while (stack.size() > at) {
            const Open closed = stack.takeLast();
            openAt[closed.name].removeLast();
            if (closed.name == u"table")
                --tables;
        }
    };
    const auto top = [&stack] { return stack.isEmpty() ? Open() : stack.last(); };
    const auto skipBlanks = [&page](qsizetype at) {
        while (at < page.size() && page[at].isSpace())
            ++at;
        return at;
    };
    const auto outOfBounds = [&shown] {
        shown.withinBounds = false;
        return shown;
    };
    const qsizetype size = page.size();
    qsizetype i = 0;
    while (i < size) {
        const qsizetype lt = page.indexOf(u'<', i);
        const qsizetype textEnd = lt < 0 ? size : lt;
        shown.runs.Take(page.mid(i, textEnd - i), !top().keepsLines);
        if (!layOut(textEnd - i))
            return outOfBounds();
        if (lt < 0)
            break;
        i = skipBlanks(lt + 1);
        if (i < size && page[i] == u'!') {
            const bool comment = page.mid(i + 1).startsWith(u"--");
            const qsizetype end = comment ? page.indexOf(u"-->", i + 3) : page.indexOf(u'>', i);
            i = end < 0 ? size : end + (comment ? 3 : 1);
            continue;
        }
        const bool closing = i < size && page[i] == u'/';
        if (closing)
            ++i;
        const qsizetype nameEnd = wordEnd(page, i);
        const QString name = tagName(page.mid(i, nameEnd - i).trimmed());
        qsizetype at = nameEnd;
        bool keepsLines = name == u"nobr";
        if (!closing && at < size && page[at].isSpace()) {
            while (true) {
                at = skipBlanks(at);
                if (at >= size || page[at] == u'>' || page[at] == u'/')
                    break;
                bool empty = false;
                const qsizetype attributeStart = at;
                at = wordEnd(page, at, &empty);
                if (empty)
                    break;
                const QString attribute = tagName(page.mid(attributeStart, at - attributeStart));
                QStringView value;
                at = skipBlanks(at);
                if (at < size && page[at] == u'=') {
                    const qsizetype valueStart = skipBlanks(at + 1);
                    at = wordEnd(page, valueStart);
                    value = page.mid(valueStart, at - valueStart);
                }
                keepsLines = keepsLines || keepsLinesWhole(attribute, value);
            }
        }
        bool selfClosing = false;
        while (at < size && page[at] != u'>') {
            selfClosing = selfClosing || (!closing && page[at] == u'/');
            ++at;
        }
        i = at < size ? at + 1 : size;
        if (closing) {
            const auto found = openAt.constFind(name);
            if (found != openAt.cend() && !found->isEmpty())
                closeDownTo(found->last());
            continue;
        }
        cellsOutsideTables = cellsOutsideTables || (tables == 0 && isOneOf(name, {u"td", u"th", u"tr"}));
        if (!layOut(CharactersPerElement))
            return outOfBounds();
        if ((name == u"script" || name == u"style") && !selfClosing) {
            qsizetype end = page.indexOf(QString(QStringLiteral("</") + name), i, Qt::CaseInsensitive);
            end = end < 0 ? -1 : page.indexOf(u'>', end);
            i = end < 0 ? size : end + 1;
            leaveOut(lt, i);
            continue;
        }
        if (name == u"img")
            leaveOut(lt, i);
        if (selfClosing || holdsNothing(name))
            continue;

        // What a new element closes first.
        const auto closeWithin = [&](std::initializer_list<QStringView> names, QStringView scope) {
            const qsizetype found = innermost(names);
            if (found >= 0 && found > innermost({scope}))
                closeDownTo(found);
        };
        if (name == u"td" || name == u"th") {
            closeWithin({u"td", u"th"}, u"table");
        } else if (name == u"tr") {
            closeWithin({u"tr"}, u"table");
        } else if (name == u"dt" || name == u"dd") {
            closeWithin({u"dt", u"dd"}, u"dl");
        } else if (name == u"p") {
            const qsizetype found = innermost({u"p"});
            if (found >= 0 && stack[found].blocks == top().blocks)
                closeDownTo(found);
        } else if (name == u"li" && top().name == u"li") {
            closeDownTo(stack.size() - 1);
        }

        if (name == u"table")
            ++tables;
        openAt[name].append(stack.size());
        stack.append({name, top().blocks + (isInline(name) ? 0 : 1), top().keepsLines || keepsLines});
        if (stack.size() > MaxNesting)
            return outOfBounds();
    }
    if (copied == 0)
        shown.html = text;
    else
        shown.html += page.mid(copied);
    return shown;
}

// Shows a page without touching anything outside it: no local files, no network. Every resource
// the page names is answered here, and with nothing: a resource left unanswered is one the text
// document then opens itself as a local path (a file of the user's, a device that never ends, a
// pipe that never answers), and an image answered empty is one it loads by its name.
class PageView : public QTextBrowser {
public:
    explicit PageView(QWidget* parent) : QTextBrowser(parent), m_nothing(1, 1) {
        m_nothing.fill(Qt::transparent);
    }

protected:
    QVariant loadResource(int type, const QUrl&) override {
        // One picture for all: a background made of a picture of its own is a format of its own,
        // which Qt compares with every other one the page holds (20,000 such cells take minutes).
        if (type == QTextDocument::ImageResource)
            return m_nothing;
        return QByteArray();
    }

private:
    QPixmap m_nothing;
};

} // namespace

// All browsers of the process share one network access and cookie jar, as the
// browser controls of one process share their session.
QNetworkAccessManager* WebBrowser::Network() {
    static QPointer<QNetworkAccessManager> network;
    if (!network) {
        network = new QNetworkAccessManager(QCoreApplication::instance());
        network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }
    return network;
}

bool WebBrowser::IsWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

WebBrowser::WebBrowser(QWidget* parent) : QWidget(parent), m_view(new PageView(this)) {
    m_view->setOpenLinks(false);
    m_view->setOpenExternalLinks(false);
    connect(m_view, &QTextBrowser::anchorClicked, this, &WebBrowser::followLink);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

WebBrowser::~WebBrowser() {
    Stop();
}

int WebBrowser::Left() const {
    return x();
}

void WebBrowser::SetLeft(int left) {
    move(left, y());
}

void WebBrowser::Navigate(const QString& url, int flags, const QString& targetFrame,
                          const QByteArray& postData, const QString& headers) {
    Q_UNUSED(flags);
    Q_UNUSED(targetFrame);
    // Fetched from where the one reading of the address says, as the transport's socket would
    // fetch it: nothing when it names no host and port that may be reached.
    const QUrl target = Http::RequestUrl(Http::ParseAddress(url));
    if (!target.isEmpty()) {
        m_history.resize(m_current + 1);
        m_history.append(target);
        m_current = m_history.size() - 1;
        load(target, postData, headers);
    } else {
        load(QUrl(url), postData, headers, false);
    }
}

void WebBrowser::load(const QUrl& url, const QByteArray& postData, const QString& headers, bool fetch) {
    Stop();
    m_page.clear();
    m_body.clear();
    m_status.clear();
    m_hasDocument = false;
    m_rendered = false;
    m_tooLarge = false;
    m_sslErrors.clear();
    m_secureRefusal = 0;
    m_refusedRedirect.clear();
    m_location = url;

    // Only web pages: the page text goes on to scrapers and windows, and local
    // files or other schemes have no business there.
    if (!fetch) {
        // Nothing is loaded: the page shown before goes.
        if (isVisible())
            render();
        QTimer::singleShot(0, this, [this, location = m_location] { emit DocumentComplete(location); });
        return;
    }

    QNetworkRequest request(m_location);
    // Each redirect is read as the address was.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    for (const QString& line : headers.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const qsizetype colon = line.indexOf(u':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLatin1();
        // The network access negotiates and undoes compression itself, as a
        // browser does; a caller's own Accept-Encoding would leave the body packed.
        if (name.compare("Accept-Encoding", Qt::CaseInsensitive) == 0)
            continue;
        request.setRawHeader(name, line.mid(colon + 1).trimmed().toLatin1());
    }

    QNetworkAccessManager* network = Network();
    m_reply = postData.isEmpty() ? network->get(request) : network->post(request, postData);
    connect(m_reply.data(), &QNetworkReply::downloadProgress, this, &WebBrowser::ProgressChange);
    // The page stays in memory until it is taken: one that is announced or arrives
    // larger than the limit is given up at once.
    const auto guard = [this] {
        if (!m_reply)
            return;
        const qint64 announced = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (announced > MaxPageSize || m_reply->bytesAvailable() > MaxPageSize) {
            m_tooLarge = true;
            m_reply->abort();
        }
    };
    connect(m_reply.data(), &QNetworkReply::metaDataChanged, this, guard);
    connect(m_reply.data(), &QNetworkReply::readyRead, this, guard);
    connect(m_reply.data(), &QNetworkReply::finished, this, &WebBrowser::onFinished);
    connect(m_reply.data(), &QNetworkReply::sslErrors, this,
            [this](const QList<QSslError>& errors) { m_sslErrors = errors; });
    // Each hop is judged from the one before it: the reply may name its new address already.
    connect(m_reply.data(), &QNetworkReply::redirected, this,
            [this, hop = m_location](const QUrl& target) mutable {
                if (!m_reply)
                    return;
                if (Http::MayRedirect(hop, target)) {
                    hop = target;
                    emit m_reply->redirectAllowed();
                    return;
                }
                // Nothing of a refused redirect is fetched; the navigation ends without a page.
                m_refusedRedirect = target;
                m_reply->abort();
            });
}

void WebBrowser::Stop() {
    if (!m_reply)
        return;
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void WebBrowser::GoBack() {
    if (!CanGoBack())
        return;
    --m_current;
    load(m_history.at(m_current), QByteArray(), QString());
}

void WebBrowser::GoForward() {
    if (!CanGoForward())
        return;
    ++m_current;
    load(m_history.at(m_current), QByteArray(), QString());
}

void WebBrowser::Refresh() {
    if (m_current >= 0 && m_current < m_history.size())
        load(m_history.at(m_current), QByteArray(), QString());
}

bool WebBrowser::CanGoBack() const {
    return m_current > 0;
}

bool WebBrowser::CanGoForward() const {
    return m_current >= 0 && m_current + 1 < m_history.size();
}

void WebBrowser::followLink(const QUrl& link) {
    const QUrl target = m_location.resolved(link);
    if (target.matches(m_location, QUrl::RemoveFragment) && target.hasFragment()) {
        m_view->scrollToAnchor(target.fragment());
        return;
    }
    if (IsWebAddress(target))
        Navigate(target.toString());
}

bool WebBrowser::Busy() const {
    return !m_reply.isNull();
}

QUrl WebBrowser::LocationURL() const {
    return m_location;
}

bool WebBrowser::HasDocument() const {
    return m_hasDocument;
}

QString WebBrowser::HttpStatus() const {
    return m_status;
}

void WebBrowser::onFinished() {
    QNetworkReply* reply = m_reply;
    if (!reply)
        return;
    m_reply = nullptr;
    reply->deleteLater();

    m_location = reply->url();
    // A server's own error page is a page like any other; only a navigation that
    // got no answer at all leaves the browser without a document.
    // A refusal for safety is told by its cause: trying again would not mend it.
    if (reply->error() == QNetworkReply::SslHandshakeFailedError)
        m_secureRefusal = Winsock::HandshakeErrorNumber(m_sslErrors);
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Nothing of a refused navigation is kept, not even the page of the redirect refused.
    const bool answered =
        status.isValid() && !m_tooLarge && m_secureRefusal == 0 && m_refusedRedirect.isEmpty();
    m_status = status.isValid()
                   ? QString::number(status.toInt()) + QLatin1Char(' ') +
                         QString::fromLatin1(
                             reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray())
                   : QString();
    if (answered) {
        m_body = reply->readAll();
        m_page = decodePage(m_body, reply->header(QNetworkRequest::ContentTypeHeader).toByteArray());
        m_hasDocument = true;
    }
    // A redirect ends on another address: the history keeps the page that came.
    if (m_current >= 0 && m_current < m_history.size() && IsWebAddress(m_location))
        m_history[m_current] = m_location;
    if (isVisible())
        render();
    emit DocumentComplete(m_location);
}

void WebBrowser::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_rendered)
        render();
}

void WebBrowser::render() {
    const ShownPage shown = shownPageOf(m_page);
    m_view->setWordWrapMode(!shown.withinBounds || shown.runs.TooLong()
                                ? QTextOption::WrapAnywhere
                                : QTextOption::WrapAtWordBoundaryOrAnywhere);
    if (shown.withinBounds)
        m_view->setHtml(shown.html);
    else
        m_view->setPlainText(m_page);
    m_rendered = true;
}

int WebBrowser::SecureRefusal() const {
    return m_secureRefusal;
}

QUrl WebBrowser::RefusedRedirect() const {
    return m_refusedRedirect;
}

QByteArray WebBrowser::Body() const {
    return m_body;
}

QTextDocument* WebBrowser::Document() {
    if (!m_hasDocument)
        return nullptr;
    if (!m_rendered)
        render();
    return m_view->document();
}

QString WebBrowser::DocumentOuterHtml() const {
    return m_page;
}

QString WebBrowser::DocumentInnerHtml() const {
    const ElementSpan html = findElement(m_page, QStringLiteral("html"));
    if (!html.found())
        return m_page;
    return m_page.mid(html.innerStart, html.innerEnd - html.innerStart);
}

QString WebBrowser::BodyOuterHtml() const {
    const ElementSpan body = findElement(m_page, QStringLiteral("body"));
    if (!body.found())
        return m_page;
    return m_page.mid(body.outerStart, body.outerEnd - body.outerStart);
}

QString WebBrowser::BodyInnerHtml() const {
    const ElementSpan body = findElement(m_page, QStringLiteral("body"));
    if (!body.found())
        return m_page;
    return m_page.mid(body.innerStart, body.innerEnd - body.innerStart);
}
