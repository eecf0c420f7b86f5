#pragma once

#include <QNetworkProxy>
#include <QString>

#include <optional>

#include "transport/EngineQuery.h"

class QWidget;
struct ConnectionRequest;

namespace Internet {

// ---- Request table ----

// Appends one request built from `query` to the request table: its name, URL, the
// URL's parts before and after its first "?", IsPost and AcceptGzip, the time-out
// setting and the member's proxy settings (TakeProxySettings).
// An empty name or URL appends nothing and gives false.
bool AddHTTPRequest(const EngineQuery& query);

// The connection time-out in seconds where the setting Connection/"TimeOut" holds none: the one
// default, which the settings page shows and the transport waits.
inline constexpr int DefaultTimeOut = 60;
// The setting Connection/"TimeOut" as stored, or the default.
QString TimeOutSetting();

// Copies the member's proxy settings of "RAS" into a record when "use a proxy" is on, as they are
// stored: the request then goes through that proxy, or, where they name no host and port that can
// be reached (an empty one too), nowhere (Http::PrepareRequest, Http::BrowserProxy).
void TakeProxySettings(ConnectionRequest& request);

// The proxy the member's settings name for the browser control and downloads, read as a record's
// (Http::BrowserProxy): no value where they name none that can be reached.
std::optional<QNetworkProxy> MemberProxy();

// ---- Browser, download and web-page helpers ----

// Host of the service's web pages (question and profile pages).
QString ServiceWebHost();

// Adds a hidden browser control "WebBrowser" to window, or finds the one added before.
// When none can be added it shows "ExplorerIniFailed" and returns false.
bool CreateWebBrowserControl(QWidget* window);

// After asking the user, opens the service's page of the question (a numeric
// "treva_id") in the default browser; first gives the focus to the window's
// "CommandButton_Internet" where it has one. A non-numeric id does nothing.
void ViewQuestionInBrowser(QWidget* window, const QString& questionId);

// After asking the user, opens the member's profile page. The guest id "11" only
// tells that guests have no profile page; a non-numeric id does nothing.
void ViewUserInBrowser(const QString& userId);

// Opens a web address (http, https, mailto; a bare "www." host is taken as http)
// or a file that the program wrote itself (in its "Downloads" or "Help" folder)
// with the default handler. A web address goes as Http::ParseAddress reads it, and only where
// it reads it; a mail address is one address at a host it reads. Returns above 32 once the
// handler has it, 0 for an empty text or a refused one (anything else: user information, a port
// that is no port, other schemes, other local or network paths), a small number below 32 when
// no handler took it. When it was not opened, at once or once the handler has given up, the user
// is told which address or file it was. Refusals show nothing: the callers that hand on
// addresses from outside tell them (TellRefused).
int OpenURL(const QString& url);

// Tells the user that `address` was not opened because the program does not open such an
// address (Miscellaneous/"AddressRefused").
void TellRefused(const QString& address);

// Opens an address taken from a fetched or archived page in the user's browser: only a web
// page OpenURL opens goes there; any other address is named to the user as refused (TellRefused).
// An empty text does nothing.
void OpenWebPage(const QString& address);

// Error of URLDownload and GetDownloadsFolder, with the number a caller may test,
// the source ("modURLDownload.URLDownload" for downloads) and a text to show.
struct DownloadError {
    int Number = 0;
    QString Source;
    QString Description;
};

// The program folder's "Downloads", created when nothing of that name exists.
// Throws DownloadError when it cannot be created.
QString GetDownloadsFolder();

// Downloads url to a file and returns the file's path, or the empty text in mode 1
// when the target exists. destination is a folder (the file is named after the
// URL's last "/") or a file path. Mode 0 finds a free name ("report (2).pdf",
// "archive.tar (2).gz"); mode 1 keeps an existing file; mode 2 fails on one;
// other modes replace it. The file is written whole or not at all and never
// executable. Only http and https URLs are fetched. Throws DownloadError.
QString URLDownload(const QString& url, const QString& destination, int mode);

// Joins folder and name with one separator; an empty folder gives the name.
QString BuildPath(const QString& folder, const QString& name);

// True when a file or folder exists at path.
bool FileExists(const QString& path);

// Hands url to the user's web browser, which offers to save the file; returns at
// once.
void DownloadWithBrowserDialog(const QString& url);

} // namespace Internet
