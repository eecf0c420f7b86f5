#include "transport/Internet.h"

#include "common/Directories.h"
#include "common/MessageBoxUnicode.h"
#include "common/Miscelleanous.h"
#include "common/StoredCredentials.h"
#include "common/TextElements.h"
#include "common/Window.h"
#include "platform/BrowserControl.h"
#include "platform/DesktopServices.h"
#include "platform/HttpAddress.h"
#include "platform/WebBrowser.h"
#include "platform/WholeFile.h"
#include "transport/Http.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

#include "common/Variables.h"
#include "transport/ConnectionRequests.h"

namespace Internet {

// ---- Request table ----

bool AddHTTPRequest(const EngineQuery& query) {
    if (query.Name.isEmpty() || query.URL.isEmpty())
        return false;
    ConnectionRequest& request = AppendConnectionRequest();
    request.Name = query.Name;
    request.PostData = Variables::GetField(query.URL, 2, "?");
    request.URL = query.URL;
    request.BaseURL = Variables::GetField(query.URL, 1, "?");
    request.Body = request.PostData;
    request.AcceptGzip = query.AcceptGzip;
    request.IsPost = query.IsPost;
    request.TimeOut = TimeOutSetting().toFloat();
    TakeProxySettings(request);
    return true;
}

QString TimeOutSetting() {
    return Variables::GetSetting(Variables::SettingText, "Connection", "TimeOut",
                                 QString::number(DefaultTimeOut))
        .toString();
}

void TakeProxySettings(ConnectionRequest& request) {
    // A member who asked for a proxy is never sent past it: a setting that names none that can be
    // reached sends nothing, and says so.
    if (!Variables::GetSetting(Variables::SettingBoolean, "RAS", "UseProxy", "False").toBool())
        return;
    request.UseProxy = true;
    request.ProxyServer = Variables::GetSetting(Variables::SettingText, "RAS", "ProxyServer", "").toString();
    request.ProxyPort = Variables::GetSetting(Variables::SettingText, "RAS", "ProxyPort", "").toString();
    request.ProxyUserName =
        Variables::GetSetting(Variables::SettingText, "RAS", "ProxyUserName", "").toString();
    request.ProxyPassword = StoredCredentials::Read(StoredCredentials::Secret::ProxyPassword);
}

std::optional<QNetworkProxy> MemberProxy() {
    ConnectionRequest settings;
    TakeProxySettings(settings);
    return Http::BrowserProxy(settings);
}

// ---- Browser, download and web-page helpers ----

namespace {

const QString DownloadSource = QStringLiteral("modURLDownload.URLDownload");
// Error numbers of the platform's URL download, which callers may test.
constexpr int ErrorInvalidArgument = 5;
constexpr int ErrorNoFileNameInURL = -2146697214; // 0x800C0002
constexpr int ErrorTargetExists = -2146697215;    // 0x800C0001
constexpr int ErrorDownloadFailure = -2146697208; // 0x800C0008
constexpr int ErrorUnknownProtocol = -2146697203; // 0x800C000D
constexpr int ErrorPathNotFound = 76;

// Shell results of OpenURL: above 32 success, else the reason of the failure.
constexpr int OpenSucceeded = 42;
constexpr int OpenNoHandler = 31;

bool isNumeric(const QString& text) {
    bool ok = false;
    QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok)
        QLocale().toDouble(text.trimmed(), &ok);
    return ok;
}

// Asks with a Yes/No/Cancel question box; true on Yes. The answer is kept for
// the callers that look at it afterwards.
bool askYes(const QString& key) {
    const int language = TextElements::CurrentMenuLanguage();
    const int answer =
        MessageBoxUnicode::MsgBoxW(TextElements::GetText(language, QStringLiteral("Dialog_MorvTreva"), key),
                                   MessageBoxUnicode::YesNoCancel | MessageBoxUnicode::Question,
                                   TextElements::GetMsgBoxTitle(TextElements::TitleQuestion, language));
    MessageBoxUnicode::SetMessageAnswer(static_cast<qint16>(answer));
    return answer == MessageBoxUnicode::IdYes;
}

[[noreturn]] void raise(int number, const QString& description) {
    throw DownloadError{number, DownloadSource, description};
}

// A local file may be opened only where the program itself writes the files it
// opens: its downloads and its help.
bool isProgramFile(const QString& path) {
    const QFileInfo file(path);
    if (!file.isAbsolute() || !file.isFile())
        return false;
    const QString canonical = file.canonicalFilePath();
    for (const QString& folder : {QStringLiteral("Downloads"), QStringLiteral("Help")}) {
        const QString allowed = QFileInfo(Directories::GetProgramDir() + u'/' + folder).canonicalFilePath();
        if (!allowed.isEmpty() && canonical.startsWith(allowed + u'/'))
            return true;
    }
    return false;
}

// Whether a decoded text holds a line break or another control character: in the address or the
// subject of a mail it would begin a header line of the sender's choosing (a copy to someone else).
bool breaksLine(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.category() == QChar::Other_Control || c == QChar(0x2028) || c == QChar(0x2029);
    });
}

// A character of the name before the "@" of a mail address: letters and digits of any script and
// the few marks a mailbox name may hold. A blank, a comma or a semicolon would begin a second
// address for the mail program, a control character a header line of the sender's choosing.
bool isMailboxCharacter(QChar c) {
    if (c.unicode() < 0x80)
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
               QStringView(u"!#$%&'*+-/=^_`{|}~.").contains(c);
    return c.isLetterOrNumber() || c.isMark() || c.isHighSurrogate() || c.isLowSurrogate();
}

// Whether `to` is one mail address, decoded, blanks included: a mailbox name, one "@" and a host
// as the one reading of an address reads it.
bool isOneMailAddress(const QString& to) {
    const qsizetype at = to.indexOf(u'@');
    if (at <= 0 || to.indexOf(u'@', at + 1) >= 0)
        return false;
    const QStringView mailbox = QStringView(to).left(at);
    const QString domain = to.mid(at + 1);
    const Http::Address host = Http::ParseAddress(QStringLiteral("http://") + domain);
    return std::all_of(mailbox.begin(), mailbox.end(), isMailboxCharacter) && host.valid &&
           host.defaultPort && host.host == domain;
}

// A mail address hands the mail program one address, a subject and a body, and nothing else: not
// an attachment it would take from the user's files, nor copies to others. The first subject and
// body are kept, under the names mail programs know. Empty (refused) when the address is not one
// address, or the subject carries a line break, encoded or not.
QUrl mailOnly(const QUrl& address) {
    QString to = address.path(QUrl::FullyDecoded);
    // An encoded "?" in the address would be a query again once the mail program decodes it.
    const qsizetype question = to.indexOf(u'?');
    if (question >= 0)
        to.truncate(question);
    if (!isOneMailAddress(to))
        return {};
    const QList<QPair<QString, QString>> given = QUrlQuery(address).queryItems(QUrl::FullyEncoded);
    QUrlQuery kept;
    for (const QLatin1String field : {QLatin1String("subject"), QLatin1String("body")}) {
        const auto found =
            std::find_if(given.begin(), given.end(), [field](const QPair<QString, QString>& item) {
                return item.first.compare(field, Qt::CaseInsensitive) == 0;
            });
        if (found == given.end())
            continue;
        // A body may have lines; a subject is one header line.
        if (field == QLatin1String("subject") &&
            breaksLine(QUrl::fromPercentEncoding(found->second.toUtf8())))
            return {};
        // Taken as it was written, encoded: decoded, an "&" in it would end it.
        kept.addQueryItem(field, found->second);
    }
    QUrl mail;
    mail.setScheme(QStringLiteral("mailto"));
    mail.setPath(to);
    if (!kept.isEmpty())
        mail.setQuery(kept);
    return mail;
}

// The file name a URL gives: everything after its last "/", a query included.
QString fileNameOfURL(const QString& url) {
    const qsizetype slash = url.lastIndexOf(u'/');
    const QString name = slash < 0 ? QString() : url.mid(slash + 1);
    // A name that is no name would write beside or above the destination folder.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        raise(ErrorNoFileNameInURL, QStringLiteral("The address names no file: %1").arg(url));
    return name;
}

// Fetches url into target, whole or not at all, as a file that is never executable.
void download(const QString& url, const QString& target) {
    const QUrl address = Http::WebAddress(url);
    if (address.isEmpty())
        raise(ErrorUnknownProtocol, QStringLiteral("Only web addresses can be downloaded: %1").arg(url));

    // Through the member's proxy, as every request: past it, nothing.
    const std::optional<QNetworkProxy> proxy = MemberProxy();
    if (!proxy)
        raise(ErrorDownloadFailure,
              QStringLiteral("Download of %1 failed: %2").arg(url, Http::StatusText("ErrNoProxyAddress")));

    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        raise(ErrorPathNotFound, QStringLiteral("Cannot write %1: %2").arg(target, file.errorString()));

    QNetworkRequest request(address);
    // A server that stops sending must not hold the program for ever.
    request.setTransferTimeout(60000);
    // Each redirect is read as the address was.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkAccessManager* network = WebBrowser::Network();
    if (network->proxy() != *proxy)
        network->setProxy(*proxy);
    QNetworkReply* reply = network->get(request);
    QUrl refusedRedirect;
    Http::GuardRedirects(reply, reply, address, [&refusedRedirect](const QUrl& to) { refusedRedirect = to; });
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        if (file.write(reply->readAll()) < 0)
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The download blocks the program as the platform's did: the user cannot act
    // meanwhile, but the window still paints.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (file.write(reply->readAll()) < 0 && reply->error() == QNetworkReply::NoError) {
        reply->deleteLater();
        raise(ErrorPathNotFound, QStringLiteral("Cannot write %1: %2").arg(target, file.errorString()));
    }
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText =
        !refusedRedirect.isEmpty()
            ? QStringLiteral("the redirect to %1 was refused").arg(refusedRedirect.toString())
            : (error == QNetworkReply::OperationCanceledError ? file.errorString() : reply->errorString());
    reply->deleteLater();
    if (error != QNetworkReply::NoError)
        raise(ErrorDownloadFailure, QStringLiteral("Download of %1 failed: %2").arg(url, errorText));
    if (!file.commit())
        raise(ErrorPathNotFound, QStringLiteral("Cannot write %1: %2").arg(target, file.errorString()));
    // Put in place by a rename, which is its folder's to keep.
    WholeFile::SyncFolder(target);
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

// A mail address, or a file of the program's own, as the handler is given it; empty for anything
// else.
QUrl mailOrOwnFile(const QString& text) {
    const QUrl address(text, QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return address.path().isEmpty() ? QUrl() : mailOnly(address);
    QString path;
    if (scheme == QLatin1String("file") && address.host().isEmpty())
        path = address.toLocalFile();
    else if (scheme.isEmpty() && text.startsWith(u'/') && !text.startsWith(QLatin1String("//")))
        path = text;
    return path.isEmpty() || !isProgramFile(path) ? QUrl() : QUrl::fromLocalFile(path);
}

} // namespace

QString ServiceWebHost() {
    return QStringLiteral("www.morvane.example");
}

bool CreateWebBrowserControl(QWidget* window) {
    // The link browser's engine is a library of its own, loaded here when it first opens.
    if (window && BrowserControl::Available()) {
        // The control stays on the window once added: later calls use it again.
        if (window->findChild<WebBrowser*>(QStringLiteral("WebBrowser"), Qt::FindDirectChildrenOnly))
            return true;
        auto* browser = new WebBrowser(window);
        browser->setObjectName(QStringLiteral("WebBrowser"));
        browser->setVisible(false);
        return true;
    }
    const int language = TextElements::CurrentMenuLanguage();
    TextElements::MessageText() = TextElements::GetText(language, QStringLiteral("Dialog_Connect"),
                                                        QStringLiteral("ExplorerIniFailed"));
    MessageBoxUnicode::MsgBoxW(TextElements::MessageText(), MessageBoxUnicode::Critical,
                               TextElements::GetMsgBoxTitle(TextElements::TitleError, language));
    return false;
}

void ViewQuestionInBrowser(QWidget* window, const QString& questionId) {
    if (!isNumeric(questionId) || !askYes(QStringLiteral("ViewInBrowser")))
        return;
    if (QWidget* button =
            window ? window->findChild<QWidget*>(QStringLiteral("CommandButton_Internet")) : nullptr)
        button->setFocus();
    OpenURL(QStringLiteral("http://") + ServiceWebHost() + QStringLiteral("/treva/") + questionId);
}

void ViewUserInBrowser(const QString& userId) {
    if (!isNumeric(userId))
        return;
    if (userId == QLatin1String("11")) {
        const int language = TextElements::CurrentMenuLanguage();
        QMessageBox box(QMessageBox::Information,
                        TextElements::GetMsgBoxTitle(TextElements::TitleInfo, language),
                        TextElements::GetText(language, QStringLiteral("Dialog_MorvTreva"),
                                              QStringLiteral("ByNonMember")),
                        QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        Window::ExecOwned(&box);
        return;
    }
    if (askYes(QStringLiteral("ViewUserInBrowser")))
        OpenURL(QStringLiteral("http://") + ServiceWebHost() + QStringLiteral("/profile/") + userId);
}

void TellRefused(const QString& address) {
    Miscelleanous::TellRefused(address, TextElements::CurrentMenuLanguage());
}

void OpenWebPage(const QString& address) {
    const QString text = address.trimmed();
    if (text.isEmpty())
        return;
    if (Http::WebAddress(text).isEmpty() || OpenURL(text) == 0)
        TellRefused(text);
}

int OpenURL(const QString& url) {
    const QString text = url.trimmed();
    if (text.isEmpty())
        return 0;

    // The addresses come from other members and from scraped pages: only web and
    // mail addresses go to the handler, and of local files only the program's own. A web
    // address goes as the one reading of it reads it, as the link browser loads it.
    QUrl address = Http::WebAddress(text);
    if (address.isEmpty())
        address = mailOrOwnFile(text);
    if (address.isEmpty())
        return 0;
    // The user learns what did not open, so that they can open it themselves.
    return DesktopServices::OpenUrl(
               address, Miscelleanous::WhenNotOpened(address, TextElements::CurrentMenuLanguage()))
               ? OpenSucceeded
               : OpenNoHandler;
}

QString GetDownloadsFolder() {
    const QString folder = Directories::GetProgramDir() + QStringLiteral("/Downloads");
    if (!QFileInfo::exists(folder) && !QDir().mkpath(folder))
        throw DownloadError{ErrorPathNotFound, QStringLiteral("Internet.GetDownloadsFolder"),
                            QStringLiteral("Cannot create the folder %1").arg(folder)};
    return folder;
}

QString URLDownload(const QString& url, const QString& destination, int mode) {
    const bool toFolder = FileExists(destination) && QFileInfo(destination).isDir();
    QString target;
    if (mode == 0) {
        QString folder;
        QString name;
        if (toFolder) {
            folder = destination;
            name = fileNameOfURL(url);
        } else {
            const qsizetype slash = destination.lastIndexOf(u'/');
            if (slash < 0)
                raise(ErrorInvalidArgument,
                      QStringLiteral("The destination names no folder: %1").arg(destination));
            folder = slash == 0 ? QStringLiteral("/") : destination.left(slash);
            name = destination.mid(slash + 1);
        }
        const qsizetype dot = name.lastIndexOf(u'.');
        const QString extension = dot < 0 ? QString() : name.mid(dot);
        const QString base = dot < 0 ? name : name.left(dot);
        target = BuildPath(folder, base + extension);
        for (int counter = 2; FileExists(target); ++counter)
            target = BuildPath(folder, base + QStringLiteral(" (%1)").arg(counter) + extension);
    } else {
        target = toFolder ? BuildPath(destination, fileNameOfURL(url)) : destination;
        if (FileExists(target)) {
            if (mode == 1)
                return QString();
            if (mode == 2)
                raise(ErrorTargetExists, QStringLiteral("The file exists already: %1").arg(target));
        }
    }
    download(url, target);
    return target;
}

QString BuildPath(const QString& folder, const QString& name) {
    if (folder.isEmpty())
        return name;
    if (folder.endsWith(u'/'))
        return folder + name;
    return folder + u'/' + name;
}

bool FileExists(const QString& path) {
    return !path.isEmpty() && QFileInfo::exists(path);
}

void DownloadWithBrowserDialog(const QString& url) {
    const QUrl address = Http::WebAddress(url);
    if (!address.isEmpty())
        OpenURL(address.toString(QUrl::FullyEncoded));
}

} // namespace Internet
