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

// What is wrong with the download (fileLength: the saved file's length, nothing when no file
// was saved), or nothing when the file is whole: its length is each one known of the length the
// server announced and the size the service offered.
std::optional<DownloadFault> downloadFault(std::optional<qint64> fileLength, std::optional<qint64> announced,
                                           qint32 installSize) {
    const QString unknown = QStringLiteral("DownloadInstNoLength");
    const std::optional<qint64> offered = installSize > 0 ? std::optional<qint64>(installSize) : std::nullopt;
    // Without a length from the server or the service a file cut short cannot be told from a
    // whole one; a server that sends none (a download that ends with the connection) is checked
    // against the offer alone.
    if (fileLength && !announced && !offered)
        return DownloadFault{unknown};
    const qint64 length = fileLength.value_or(0);
    for (const std::optional<qint64>& expected : {offered, announced}) {
        if (!expected)
            continue;
        if (length < *expected)
            return DownloadFault{QStringLiteral("DownloadInstFailed"), *expected - length};
        if (length > *expected)
            return DownloadFault{QStringLiteral("DownloadInstTooLong"), length - *expected};
    }
    if (!fileLength)
        return DownloadFault{unknown};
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
    if (!result.RefusedRedirect.isEmpty()) {
        if (!result.FileName.isEmpty())
            QFile::remove(result.FileName);
        refuse(QStringLiteral("UpdateRedirectRefused"), result.RefusedRedirect);
        return false;
    }
    const bool haveFile = !result.FileName.isEmpty() && result.ErrorText.isEmpty();
    const std::optional<qint64> fileLength =
        haveFile ? std::optional<qint64>(QFileInfo(result.FileName).size()) : std::nullopt;
    const std::optional<DownloadFault> fault =
        downloadFault(fileLength, announcedLength(result), InstallSize);

    if (!fault) {
        // The file's name came with the link: the path is a field of its line.
        TextElements::MessageText() =
            text(QStringLiteral("UpdateDownloaded"))
                .replace(QLatin1String("{v1}"), ShownText::FieldLine(result.FileName));
        MessageBoxUnicode::MsgBoxW(TextElements::MessageText(), MessageBoxUnicode::Information,
                                   title(TextElements::TitleInfo));
        DesktopServices::OpenUrl(QUrl::fromLocalFile(QFileInfo(result.FileName).absolutePath()));
        return true;
    }

    // Nothing incomplete stays behind for the user to start by mistake.
    if (!result.FileName.isEmpty())
        QFile::remove(result.FileName);
    TextElements::MessageText() =
        (timedOut ? Connecting::TimeOutText() + QStringLiteral("\r\r") : QString()) +
        text(fault->key).replace(QLatin1String("{v1}"), StringsFunctions::FormatDigitGroups(fault->bytes));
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
