#include "service/ProgramUpdate.h"

#include "common/MessageBoxUnicode.h"
#include "common/StringsFunctions.h"
#include "common/TextElements.h"
#include "platform/DesktopServices.h"
#include "platform/HttpAddress.h"
#include "platform/UnbrokenRuns.h"
#include "service/ServiceConfig.h"
#include "transport/Connecting.h"
#include "transport/ConnectionRequests.h"
#include "transport/EngineQuery.h"
#include "transport/Http.h"
#include "transport/Internet.h"
#include "transport/RAS.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QWidget>

#include <optional>

namespace ProgramUpdate {

namespace {

QString text(const QString& key) {
    return TextElements::GetText(TextElements::CurrentMenuLanguage(), QStringLiteral("Dialog_MorvTreva"),
                                 key);
}

QString title(TextElements::MsgBoxTitleKind kind) {
    return TextElements::GetMsgBoxTitle(kind, TextElements::CurrentMenuLanguage());
}

std::optional<qint64> announcedLength(const ConnectionResult& result) {
    bool ok = false;
    const qint64 length = result.ContentLengthText.toLongLong(&ok);
    if (!ok || length < 0)
        return std::nullopt;
    return length;
}

// Why a downloaded file is not the one offered: the text key that says so and its figure in
// bytes.
struct DownloadFault {
    QString key;
    qint64 bytes = 0;
};

// What is wrong with the file the transport saved whole (fileLength: its length), or nothing when
// it is the file offered: its length is each one known of the length the server announced and the
// size the service offered.
std::optional<DownloadFault> downloadFault(qint64 fileLength, std::optional<qint64> announced,
                                           qint32 installSize) {
    const std::optional<qint64> offered = installSize > 0 ? std::optional<qint64>(installSize) : std::nullopt;
    // Without a length from the server or the service a file cut short cannot be told from a
    // whole one; a server that sends none (a download that ends with the connection) is checked
    // against the offer alone.
    if (!announced && !offered)
        return DownloadFault{QStringLiteral("DownloadInstNoLength")};
    for (const std::optional<qint64>& expected : {offered, announced}) {
        if (!expected)
            continue;
        if (fileLength < *expected)
            return DownloadFault{QStringLiteral("DownloadInstFailed"), *expected - fileLength};
        if (fileLength > *expected)
            return DownloadFault{QStringLiteral("DownloadInstTooLong"), fileLength - *expected};
    }
    return std::nullopt;
}

// Tells the member that the update was not fetched because of `url`, which is a field of the
// message's line: a line break in it writes no line of its own, and its directions end with it.
void refuse(const QString& key, const QString& url) {
    TextElements::MessageText() = text(key).replace(QLatin1String("{v1}"), ShownText::FieldLine(url));
    MessageBoxUnicode::MsgBoxW(TextElements::MessageText(), MessageBoxUnicode::Exclamation,
                               title(TextElements::TitleError));
}

void focus(QWidget* window, const char* name) {
    if (QWidget* control = window ? window->findChild<QWidget*>(QLatin1String(name)) : nullptr)
        control->setFocus();
}

} // namespace

bool IsUpdateLink(const QString& url) {
    // The host checked is the one the transport connects to, read as it reads it.
    const Http::Address address = Http::ParseAddress(url);
    return address.valid && address.tls && QUrl(url, QUrl::StrictMode).isValid() &&
           ServiceConfig::IsServiceDomainHost(address.host);
}

bool LaunchProgram(ServiceWindow& window, QString& URL, qint32 InstallSize, const QString& /*DownloadPage*/) {
    // The link is fetched as it was checked: blanks around it would be read otherwise by the
    // transport than by the check.
    URL = URL.trimmed();
    if (!IsUpdateLink(URL)) {
        refuse(QStringLiteral("UpdateLinkRefused"), URL);
        return false;
    }
    if (!RAS::EnsureOnline(window.OwnerWindow(), &window))
        return false;

    ResizeConnectionRequests(0);
    EngineQuery download;
    download.Name = ServiceConfig::ServiceRequestName;
    download.URL = URL;
    Internet::AddHTTPRequest(download);
    ConnectionRequest& record = ConnectionRequests()[1];
    record.SaveToFile = true;
    // Every hop of a redirect chain has to be an update link too: the first address alone
    // would let any server it redirects to hand over the file.
    record.RedirectAllowed = IsUpdateLink;

    if (window.InternetExplorerSelected()) {
        Internet::DownloadWithBrowserDialog(URL);
        return false;
    }
    // A time-out is told with what it cost the download, in one box.
    const bool timedOut = Connecting::Run(&window, window.OwnerWindow(), Connecting::TimeOutTold::ByCaller);

    const ConnectionResult result = ConnectionRequests().value(1).Result;
    // Only a download that is kept takes its own name; an earlier file of that name stays as it was
    // whatever becomes of this one, and nothing of this one stays behind for the member to start by
    // mistake.
    const auto discard = [&result] {
        if (!result.FileName.isEmpty())
            QFile::remove(result.FileName);
    };
    if (!result.RefusedRedirect.isEmpty()) {
        discard();
        refuse(QStringLiteral("UpdateRedirectRefused"), result.RefusedRedirect);
        return false;
    }
    // The transport tells why it brought no file in its own words (a certificate it refused, a proxy
    // it could not reach, a disk that took no more, a body past its bound, an error page, the
    // member's Esc, a cut); a server that sent something else than a file is told as such.
    QString cause = result.ErrorText;
    if (cause.isEmpty() && result.FileName.isEmpty())
        cause =
            text(QStringLiteral("DownloadInstNotAFile")).replace(QLatin1String("{v1}"), result.ContentType);
    std::optional<DownloadFault> fault;
    if (cause.isEmpty()) {
        fault = downloadFault(QFileInfo(result.FileName).size(), announcedLength(result), InstallSize);
        if (!fault) {
            QString error;
            const QString file = Http::KeepDownload(result.FileName, error);
            if (!file.isEmpty()) {
                TextElements::MessageText() = text(QStringLiteral("UpdateDownloaded"))
                                                  .replace(QLatin1String("{v1}"), ShownText::FieldLine(file));
                MessageBoxUnicode::MsgBoxW(TextElements::MessageText(), MessageBoxUnicode::Information,
                                           title(TextElements::TitleInfo));
                DesktopServices::OpenUrl(QUrl::fromLocalFile(QFileInfo(file).absolutePath()));
                return true;
            }
            cause = error;
        }
    }

    discard();
    const QString failure =
        cause.isEmpty()
            ? text(fault->key)
                  .replace(QLatin1String("{v1}"), StringsFunctions::FormatDigitGroups(fault->bytes))
            : text(QStringLiteral("DownloadInstCause")).replace(QLatin1String("{v1}"), cause);
    TextElements::MessageText() =
        (timedOut ? Connecting::TimeOutText() + QStringLiteral("\r\r") : QString()) + failure;
    const int answer = MessageBoxUnicode::MsgBoxW(
        TextElements::MessageText(), MessageBoxUnicode::YesNoCancel | MessageBoxUnicode::Question,
        title(TextElements::TitleQuestion));
    MessageBoxUnicode::SetMessageAnswer(qint16(answer));
    if (answer == MessageBoxUnicode::IdYes) {
        focus(window.OwnerWindow(), "CommandButton_About");
        focus(window.OwnerWindow(), "CommandButton_CheckVersion");
        Internet::DownloadWithBrowserDialog(URL);
    }
    return false;
}

} // namespace ProgramUpdate
